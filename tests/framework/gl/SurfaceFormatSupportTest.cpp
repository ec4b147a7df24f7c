/*
 * Follows a surface format from driver capabilities to an uploaded texture. Capability flags and
 * the major GL version are turned into a support record, and that record decides which format
 * codes are listed and which internal format, format and type a code maps to. The first two tests
 * feed in hand-made flags and set the bound API themselves; the fixture probes the real driver and
 * uploads small images, so GL itself judges the mapping. Probing needs a current context, and the
 * support record has to be derived after it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/gl/GfxCapabilities.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/GlEnumConversions.h"
#include "framework/gl/GlError.h"
#include "framework/gl/GlVersion.h"
#include "tests/support/GlTestContext.h"

namespace {

using fw::GfxCapabilities;
using fw::GlEntryPoints;
using fw::GlEnumConversions;
using fw::GlTextureFormat;
using fw::SurfaceFormatEntry;
using fw::SurfaceFormatSupport;
using testsupport::GlTestContext;

// Ties a capability to the support flag it should set. Pointers to members let one loop set a flag
// by table entry and another read back the whole set.
struct FlagPair {
    const char* name;
    bool GfxCapabilities::*capability;
    bool SurfaceFormatSupport::*support;
};

// A flag missing from this table is not covered by the test below, so a new pair of flags needs a
// row here.
const std::vector<FlagPair>& FlagPairs() {
    static const std::vector<FlagPair> pairs{
        {"Dxt1", &GfxCapabilities::Dxt1Textures, &SurfaceFormatSupport::Dxt1Textures},
        {"S3tc", &GfxCapabilities::S3tcTextures, &SurfaceFormatSupport::S3tcTextures},
        {"Pvrtc", &GfxCapabilities::PvrtcTextures, &SurfaceFormatSupport::PvrtcTextures},
        {"Etc1", &GfxCapabilities::Etc1Textures, &SurfaceFormatSupport::Etc1Textures},
        {"Etc2", &GfxCapabilities::Etc2Textures, &SurfaceFormatSupport::Etc2Textures},
        {"Atc", &GfxCapabilities::AtcTextures, &SurfaceFormatSupport::AtcTextures},
        {"Srgb", &GfxCapabilities::SrgbTextures, &SurfaceFormatSupport::SrgbTextures},
        {"Float", &GfxCapabilities::FloatTextures, &SurfaceFormatSupport::FloatTextures},
        {"HalfFloat", &GfxCapabilities::HalfFloatTextures, &SurfaceFormatSupport::HalfFloatTextures},
        {"Norm16", &GfxCapabilities::Norm16Textures, &SurfaceFormatSupport::Norm16Textures},
    };
    return pairs;
}

TEST(SurfaceFormatSupport, EachCapabilityFlagReachesItsOwnSupportFlagOnly) {
    testsupport::GlSlotsGuard guard;
    // The Gles2 flag depends on the bound API as well as on the version, so the API is fixed
    // before converting.
    GlEntryPoints::BoundApi = GlEntryPoints::ApiOpenGlEs;
    for (const FlagPair& set : FlagPairs()) {
        SCOPED_TRACE(set.name);
        // A new record for each pass, so that the flag set in the previous pass is gone.
        GfxCapabilities caps;
        caps.*set.capability = true;
        // Flags the table does not read must not leak into it.
        caps.NpotTextures = caps.Depth24 = caps.FramebufferCore = true;
        const SurfaceFormatSupport support = fw::ToSurfaceFormatSupport(caps, 3);
        for (const FlagPair& other : FlagPairs()) {
            // Comparing the member pointers is true only where both loops stand on the same row.
            // With ten rows that makes a hundred checks, ten of which expect true.
            EXPECT_EQ(support.*other.support, other.support == set.support) << other.name;
        }
        // The API is GL ES but the major version passed is 3, so the ES 2 flag must stay off.
        EXPECT_FALSE(support.Gles2);
    }
}

TEST(SurfaceFormatSupport, Gles2MeansTheEsApiAtMajorVersionTwo) {
    testsupport::GlSlotsGuard guard;
    struct Case {
        std::int32_t api;
        std::int32_t major;
        bool gles2;
    };
    // One case meets both conditions; the others break either the version or the API. Desktop GL 2
    // shows that the version alone is not enough.
    for (const Case& c : {Case{GlEntryPoints::ApiOpenGlEs, 2, true}, Case{GlEntryPoints::ApiOpenGlEs, 3, false},
                          Case{GlEntryPoints::ApiOpenGlEs, 1, false}, Case{GlEntryPoints::ApiOpenGl, 2, false}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.api << " major " << c.major);
        GlEntryPoints::BoundApi = c.api;
        GfxCapabilities caps;
        // Format 16 is the half-float case here, so its capability is turned on before the type is
        // looked up. The ES 2 extension has a type value of its own, different from the core
        // GL_HALF_FLOAT, and sending the wrong one makes the upload fail.
        caps.HalfFloatTextures = true;
        const SurfaceFormatSupport support = fw::ToSurfaceFormatSupport(caps, c.major);
        EXPECT_EQ(support.Gles2, c.gles2);
        EXPECT_EQ(GlEnumConversions::GetGlTextureFormat(16, support).Type,
                  c.gles2 ? 0x8D61u : static_cast<std::uint32_t>(GL_HALF_FLOAT));
    }
}

class SurfaceFormatUpload : public testsupport::GlTest {
protected:
    // The order matters: the base class goes first so that GL can be queried, the version is
    // needed by the probe, and the support record needs both the version and the probed flags.
    void SetUp() override {
        GlTest::SetUp();
        major_ = fw::GlVersion::Parse(GlEntryPoints::QueryString(GL_VERSION).value_or("")).Major;
        fw::ProbeCapabilities(caps_, major_);
        support_ = fw::ToSurfaceFormatSupport(caps_, major_);
    }

    // Uploads a 4x4 image of the format into a new texture; the debug callback fails the test on any
    // GL error, and CheckGlError must find none left behind.
    static void Upload4x4(std::int32_t code, const GlTextureFormat& gl) {
        SCOPED_TRACE(testing::Message() << "surface format " << code << " internal 0x" << std::hex
                                        << gl.InternalFormat << " format 0x" << gl.Format << " type 0x" << gl.Type);
        GLuint texture = 0;
        GlEntryPoints::glGenTextures(1, &texture);
        GlEntryPoints::glBindTexture(GL_TEXTURE_2D, texture);
        // For compressed formats the Format field holds a marker instead of a GL format, and the
        // marker selects the upload call.
        if (gl.Format == GlEnumConversions::CompressedFormat) {
            ASSERT_TRUE(GlEnumConversions::IsBlockCompressed(code));
            std::int32_t blockWidth = 0;
            std::int32_t blockHeight = 0;
            GlEnumConversions::GetBlockDimensions(code, blockWidth, blockHeight);
            // Block counts are rounded up per side. With 4-wide blocks (4 + 3) / 4 is 1, and with
            // 8-wide blocks (4 + 7) / 8 is 1 as well, so a partly covered block still counts. GL
            // refuses a compressed upload whose size is not exactly the number of blocks times the
            // bytes per block.
            const std::int32_t blocks = ((4 + blockWidth - 1) / blockWidth) * ((4 + blockHeight - 1) / blockHeight);
            const std::int32_t size = blocks * GlEnumConversions::FormatByteSize(code);
            const std::vector<std::uint8_t> data(static_cast<std::size_t>(size), 0x5A);
            GlEntryPoints::glCompressedTexImage2D(GL_TEXTURE_2D, 0, gl.InternalFormat, 4, 4, 0, size, data.data());
        } else {
            // Sixteen bytes a texel covers the widest format (four floats), whatever the row alignment.
            const std::vector<std::uint8_t> data(4 * 4 * 16, 0x3C);
            GlEntryPoints::glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.InternalFormat), 4, 4, 0, gl.Format,
                                        gl.Type, data.data());
        }
        EXPECT_NO_THROW(GlEnumConversions::CheckGlError());
        GlEntryPoints::glBindTexture(GL_TEXTURE_2D, 0);
        GlEntryPoints::glDeleteTextures(1, &texture);
    }

    // Filled by SetUp from top to bottom, each from the ones above it.
    std::int32_t major_ = 0;
    GfxCapabilities caps_;
    SurfaceFormatSupport support_;
};

TEST_F(SurfaceFormatUpload, EveryFormatTheDriverSupportsUploadsA4x4Texture) {
    const std::vector<SurfaceFormatEntry> entries = GlEnumConversions::ListSurfaceFormats(support_);
    std::vector<std::int32_t> codes;
    for (const SurfaceFormatEntry& entry : entries) {
        // The code is noted before the upload, so a failed upload still leaves the list complete
        // for the comparison below.
        codes.push_back(entry.Code);
        Upload4x4(entry.Code, entry.Gl);
    }
    // What this machine's driver offers: everything but the PVRTC and ATC families.
    std::vector<std::int32_t> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 30,
                                       33, 34, 35, 60, 70, 90, 91, 92, 93, 94, 95};
    // The comparison covers order as well as content. A driver with other capabilities gives
    // another list and fails here even if all its uploads succeed.
    EXPECT_EQ(codes, expected);
}

TEST_F(SurfaceFormatUpload, TheFourMendedFormatsUseWhatGlEsAccepts) {
    struct Case {
        std::int32_t code;
        std::uint32_t internalFormat;
        std::uint32_t format;
        std::uint32_t type;
    };
    SurfaceFormatSupport withSrgb = support_;
    // Forced on so that format 30 takes its sRGB mapping whatever the probe found. The other three
    // codes are mapped from the probed flags.
    withSrgb.SrgbTextures = true;
    const std::vector<Case> cases{
        {7, GL_RG8_SNORM, GL_RG, GL_BYTE},
        {8, GL_RGBA8_SNORM, GL_RGBA, GL_BYTE},
        {10, GL_RG16_EXT, GL_RG, GL_UNSIGNED_SHORT},
        {30, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const GlTextureFormat gl = GlEnumConversions::GetGlTextureFormat(c.code, withSrgb);
        EXPECT_EQ(gl.InternalFormat, c.internalFormat);
        EXPECT_EQ(gl.Format, c.format);
        EXPECT_EQ(gl.Type, c.type);
        // Matching the table is not enough; the driver has to accept the combination too.
        Upload4x4(c.code, gl);
    }
    // Without sRGB, format 30 is plain RGBA.
    SurfaceFormatSupport withoutSrgb = support_;
    withoutSrgb.SrgbTextures = false;
    Upload4x4(30, GlEnumConversions::GetGlTextureFormat(30, withoutSrgb));
}

// The combinations the mended formats replace: the driver refuses each, which is what the upload
// test above would catch, and CheckGlError reports it.
TEST_F(SurfaceFormatUpload, TheReplacedCombinationsAreRefused) {
    struct Case {
        std::int32_t code;
        GLint internalFormat;
        GLenum format;
        GLenum type;
    };
    // The first three use integer internal formats, which GL ES pairs with the _INTEGER formats
    // and not with GL_RG or GL_RGBA. The last pairs a three-channel internal format with
    // four-channel data.
    const std::vector<Case> cases{
        {7, GL_RG8I, GL_RG, GL_BYTE},
        {8, GL_RGBA8I, GL_RGBA, GL_BYTE},
        {10, GL_RG16UI, GL_RG, GL_UNSIGNED_SHORT},
        {30, GL_SRGB_EXT, GL_RGBA, GL_UNSIGNED_BYTE},
    };
    GLuint texture = 0;
    GlEntryPoints::glGenTextures(1, &texture);
    GlEntryPoints::glBindTexture(GL_TEXTURE_2D, texture);
    // 256 bytes are more than any of these 4x4 images needs, so the combination itself is what
    // gets refused.
    const std::vector<std::uint8_t> data(4 * 4 * 16, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Made anew for each case, so the count below covers a single upload.
        GlTestContext::ExpectedGlErrors expected;
        GlEntryPoints::glTexImage2D(GL_TEXTURE_2D, 0, c.internalFormat, 4, 4, 0, c.format, c.type, data.data());
        EXPECT_EQ(expected.Count(), 1);
        // GL keeps an error until it is read, so this check also stops it from reaching the next
        // case.
        EXPECT_THROW(GlEnumConversions::CheckGlError(), fw::GlError);
    }
    GlEntryPoints::glDeleteTextures(1, &texture);
}

}  // namespace
