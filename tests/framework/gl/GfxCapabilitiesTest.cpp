/*
 * Checks how the capability record follows from the bound API, the major version, the extension
 * list and the loaded entry points. A table of cases first runs the probe against fake GL
 * functions and compares the whole record with the expected one. A second test probes the real
 * driver, compares the flags with its extension string and then uses each offered feature once.
 * The probe reads the static state of GlEntryPoints, so slots, API and extensions must be set
 * before it is called and reset between cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/gl/GfxCapabilities.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/GlVersion.h"
#include "tests/support/GlTestContext.h"

namespace {

using fw::GfxCapabilities;
using fw::GlEntryPoints;

// Writes the record as name=value pairs, so that a failed comparison shows which field differs.
// The table test compares records through this text alone: a field added to GfxCapabilities goes
// unchecked there until it is added here too.
std::string Describe(const GfxCapabilities& c) {
    std::ostringstream out;
    out << "Npot=" << c.NpotTextures << " Aniso=" << c.AnisotropicFilter << " Depth24=" << c.Depth24
        << " Packed=" << c.PackedDepthStencil << " NonLinear=" << c.NonLinearDepth << " Dxt1=" << c.Dxt1Textures
        << " S3tc=" << c.S3tcTextures << " Pvrtc=" << c.PvrtcTextures << " Etc1=" << c.Etc1Textures
        << " Etc2=" << c.Etc2Textures << " Atc=" << c.AtcTextures << " MaxLevel=" << c.TextureLevelLimit
        << " Srgb=" << c.SrgbTextures << " Array=" << c.ArrayTextures << " DepthClamp=" << c.DepthClamp
        << " VertexSampling=" << c.VertexSampling << " Float=" << c.FloatTextures << " Half=" << c.HalfFloatTextures
        << " Norm16=" << c.Norm16Textures << " AnisoLimit=" << c.AnisotropyLimit << " Samples=" << c.SampleLimit
        << " Divisor=" << c.AttribDivisor << " BaseInstance=" << c.BaseInstanceDraws
        << " PerTargetBlend=" << c.PerTargetBlend << " FboCore=" << c.FramebufferCore
        << " FboExt=" << c.FramebufferExt << " FboMultisample=" << c.FramebufferMultisample;
    return out.str();
}

// GL slots are plain function pointers with no room for a context argument, so the log of queries
// has to be static.
struct Queries {
    static inline std::vector<GLenum> asked;
    // Logs each query, then answers 16 for 0x84FF and 8 for 0x8D57; these are the values the cases
    // expect in AnisotropyLimit and SampleLimit. The -1 for other names would stand out if it
    // reached the record.
    static void GL_APIENTRY GetIntegerv(GLenum name, GLint* value) {
        asked.push_back(name);
        *value = name == 0x84FF ? 16 : name == 0x8D57 ? 8 : -1;
    }
    // This function and the next have empty bodies because the table needs them just to fill their
    // slots.
    static void GL_APIENTRY Divisor(GLuint, GLuint) {}
    static void GL_APIENTRY DrawBaseInstance(GLenum, GLsizei, GLenum, const void*, GLsizei, GLuint) {}
};

// One row of the table: the GL state to set up and the complete record the probe must produce from
// it. The rows are brace-initialised by position, so the field order matters.
struct Case {
    const char* label;
    bool es;
    int major;
    std::vector<std::string> extensions;
    // When false, the two instancing slots stay cleared, whatever the version says.
    bool instancingLoaded;
    GfxCapabilities expected;
};

// Starts from a default record and lets the row set what differs. SampleLimit is filled in here
// because the probe asks for it in every case and the fake answers 8, even for GL ES 1.
GfxCapabilities Expect(auto&& fill) {
    GfxCapabilities caps;
    caps.SampleLimit = 8;
    fill(caps);
    return caps;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // The version alone brings ETC2, both float formats and framebuffer objects. The two
    // instancing flags come from the filled slots; this is the one row that fills them.
    cases.push_back({"GL ES 3 without extensions", true, 3, {}, true, Expect([](GfxCapabilities& c) {
                         c.Etc2Textures = c.FloatTextures = c.HalfFloatTextures = c.FramebufferCore = true;
                         c.AttribDivisor = c.BaseInstanceDraws = true;
                     })});
    // The half-float extension does not bring full floats with it. FramebufferCore is set from GL
    // ES 2 on without an extension.
    cases.push_back({"GL ES 2 with half floats", true, 2, {"GL_OES_texture_half_float"}, false,
                     Expect([](GfxCapabilities& c) { c.HalfFloatTextures = c.FramebufferCore = true; })});
    // The norm16 name is in the list, yet the flag stays off because the major version is 2; the
    // next row has the same name with version 3.
    cases.push_back({"GL ES 2 with floats; norm16 needs GL ES 3", true, 2,
                     {"GL_OES_texture_float", "GL_EXT_texture_norm16"}, false,
                     Expect([](GfxCapabilities& c) { c.FloatTextures = c.FramebufferCore = true; })});
    // Also shows that version 3 does not imply instancing: with the slots empty, AttribDivisor and
    // BaseInstanceDraws stay off.
    cases.push_back({"GL ES 3 with norm16", true, 3, {"GL_EXT_texture_norm16"}, false, Expect([](GfxCapabilities& c) {
                         c.Etc2Textures = c.FloatTextures = c.HalfFloatTextures = c.FramebufferCore = true;
                         c.Norm16Textures = true;
                     })});
    // DXT1 does not imply the rest of S3TC, while the rows below show that S3TC does imply DXT1.
    cases.push_back({"DXT1 alone", true, 2, {"GL_EXT_texture_compression_dxt1"}, false,
                     Expect([](GfxCapabilities& c) { c.Dxt1Textures = c.FramebufferCore = true; })});
    // Any one of these names is enough. Names are compared with regard to case, so the upper-case
    // and lower-case spellings are separate entries.
    for (const char* name : {"GL_EXT_texture_compression_s3tc", "GL_OES_texture_compression_S3TC", "GL_S3_s3tc",
                             "GL_WEBGL_compressed_texture_s3tc"}) {
        cases.push_back({name, true, 2, {name}, false, Expect([](GfxCapabilities& c) {
                             c.S3tcTextures = c.Dxt1Textures = c.FramebufferCore = true;
                         })});
    }
    // Four alternative names for one flag. The GL ES 3 row above leaves it unset, so the version
    // does not bring it.
    for (const char* name : {"GL_OES_texture_npot", "GL_ARB_texture_non_power_of_two", "GL_IMG_texture_npot",
                             "GL_NV_texture_npot_2D_mipmap"}) {
        cases.push_back({name, true, 2, {name}, false,
                         Expect([](GfxCapabilities& c) { c.NpotTextures = c.FramebufferCore = true; })});
    }
    for (const char* name : {"GL_ATI_texture_compression_atitc", "GL_AMD_compressed_ATC_texture"}) {
        cases.push_back({name, true, 2, {name}, false,
                         Expect([](GfxCapabilities& c) { c.AtcTextures = c.FramebufferCore = true; })});
    }
    // These names set the multisample flag but not the sample limit, which is 8 in the other rows
    // as well.
    for (const char* name : {"GL_EXT_framebuffer_multisample", "GL_APPLE_framebuffer_multisample",
                             "GL_EXT_multisampled_render_to_texture", "GL_ANGLE_framebuffer_multisample"}) {
        cases.push_back({name, true, 2, {name}, false,
                         Expect([](GfxCapabilities& c) { c.FramebufferMultisample = c.FramebufferCore = true; })});
    }
    // The 16 is the fake's answer to 0x84FF. Rows without this extension keep the default limit
    // because the query is not made.
    cases.push_back({"anisotropic filtering reads its limit", true, 2, {"GL_EXT_texture_filter_anisotropic"}, false,
                     Expect([](GfxCapabilities& c) {
                         c.AnisotropicFilter = c.FramebufferCore = true;
                         c.AnisotropyLimit = 16;
                     })});
    // Nine names, each with a flag of its own; FramebufferCore is added by version 2. The sRGB
    // name begins with the whole S3TC name, yet S3tcTextures must stay off, so a prefix match
    // would fail this row.
    cases.push_back({"single-name families", true, 2,
                     {"GL_OES_depth24", "GL_OES_packed_depth_stencil", "GL_NV_depth_nonlinear",
                      "GL_APPLE_texture_max_level", "GL_IMG_texture_compression_pvrtc",
                      "GL_OES_compressed_ETC1_RGB8_texture", "GL_EXT_texture_compression_s3tc_srgb", "GL_EXT_depth_clamp",
                      "GL_EXT_framebuffer_object"},
                     false, Expect([](GfxCapabilities& c) {
                         c.Depth24 = c.PackedDepthStencil = c.NonLinearDepth = c.TextureLevelLimit = true;
                         c.PvrtcTextures = c.Etc1Textures = c.SrgbTextures = c.DepthClamp = true;
                         c.FramebufferExt = c.FramebufferCore = true;
                     })});
    // The three near misses are wrong case, one extra letter and a trailing space. Only the flag
    // that version 2 brings is left.
    cases.push_back({"names match whole and by case", true, 2,
                     {"gl_oes_depth24", "GL_OES_depth24x", "GL_EXT_texture_filter_anisotropic "}, false,
                     Expect([](GfxCapabilities& c) { c.FramebufferCore = true; })});
    // Major version 4 would pass every GL ES version test, so this row shows that the API is
    // checked as well. The float, half-float, norm16 and OES framebuffer names are ignored too,
    // and just the EXT framebuffer name counts.
    cases.push_back({"desktop GL takes nothing from the version", false, 4,
                     {"GL_OES_texture_float", "GL_OES_texture_half_float", "GL_EXT_texture_norm16",
                      "GL_OES_framebuffer_object", "GL_EXT_framebuffer_object"},
                     false, Expect([](GfxCapabilities& c) { c.FramebufferExt = true; })});
    // Below version 2 the framebuffer flag depends on the extension; the next row drops the name
    // and the flag goes with it.
    cases.push_back({"GL ES 1 with the framebuffer-object extension", true, 1, {"GL_OES_framebuffer_object"}, false,
                     Expect([](GfxCapabilities& c) { c.FramebufferCore = true; })});
    cases.push_back({"GL ES 1 without it", true, 1, {}, false, Expect([](GfxCapabilities&) {})});
    return cases;
}

TEST(GfxCapabilities, ProbeFollowsEveryRule) {
    testsupport::GlSlotsGuard guard;
    GlEntryPoints::ClearSlots();
    GlEntryPoints::glGetIntegerv = &Queries::GetIntegerv;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.label);
        GlEntryPoints::BoundApi = c.es ? GlEntryPoints::ApiOpenGlEs : GlEntryPoints::ApiOpenGl;
        GlEntryPoints::Extensions = c.extensions;
        // Both slots were cleared beforehand, so skipping this leaves them unloaded for the probe.
        if (c.instancingLoaded) {
            GlEntryPoints::glVertexAttribDivisor = &Queries::Divisor;
            GlEntryPoints::glDrawElementsInstancedBaseInstance = &Queries::DrawBaseInstance;
        }
        // The log is static and would otherwise still hold the queries of the previous case.
        Queries::asked.clear();
        GfxCapabilities caps;
        fw::ProbeCapabilities(caps, c.major);
        EXPECT_EQ(Describe(caps), Describe(c.expected));
        // The anisotropy limit is asked for only when the extension is there.
        const std::vector<GLenum> expectedQueries =
            c.expected.AnisotropicFilter ? std::vector<GLenum>{0x84FF, 0x8D57} : std::vector<GLenum>{0x8D57};
        // Comparing the whole list also fixes the order, anisotropy before samples, and rules out
        // repeated queries.
        EXPECT_EQ(Queries::asked, expectedQueries);
        // Drops the instancing functions so that they do not leak into the next case. That empties
        // the integer query as well, and the probe needs it, so it is put back at once. API and
        // extensions are overwritten at the top of the loop.
        GlEntryPoints::ClearSlots();
        GlEntryPoints::glGetIntegerv = &Queries::GetIntegerv;
    }
}

// A separate suite name is needed because GoogleTest does not allow TEST and TEST_F in the same
// suite.
class GfxCapabilitiesOnDriver : public testsupport::GlTest {};

TEST_F(GfxCapabilitiesOnDriver, FlagsMatchTheExtensionStringAndWhatTheDriverAccepts) {
    // The probe does not work out the version itself, so the major number is parsed from the
    // driver's version string first.
    const fw::GlVersion version = fw::GlVersion::Parse(GlEntryPoints::QueryString(GL_VERSION).value_or(""));
    GfxCapabilities caps;
    fw::ProbeCapabilities(caps, version.Major);

    const auto has = [](const char* name) { return GlEntryPoints::HasExtension(name); };
    // Equality checks both directions: a flag set without its extension fails just like an
    // extension that is missed.
    EXPECT_EQ(caps.S3tcTextures, has("GL_EXT_texture_compression_s3tc"));
    EXPECT_EQ(caps.Etc1Textures, has("GL_OES_compressed_ETC1_RGB8_texture"));
    EXPECT_EQ(caps.AnisotropicFilter, has("GL_EXT_texture_filter_anisotropic"));
    EXPECT_EQ(caps.Depth24, has("GL_OES_depth24"));
    EXPECT_EQ(caps.PackedDepthStencil, has("GL_OES_packed_depth_stencil"));
    EXPECT_EQ(caps.Norm16Textures, has("GL_EXT_texture_norm16"));
    EXPECT_EQ(caps.DepthClamp, has("GL_EXT_depth_clamp"));
    EXPECT_EQ(caps.BaseInstanceDraws, has("GL_EXT_base_instance"));

    const bool es3 = version.Major >= 3;
    // The same implication as in the table: full S3TC support includes DXT1.
    EXPECT_EQ(caps.Dxt1Textures, caps.S3tcTextures || has("GL_EXT_texture_compression_dxt1"));
    EXPECT_EQ(caps.Etc2Textures, es3);
    EXPECT_EQ(caps.FloatTextures, es3 || has("GL_OES_texture_float"));
    EXPECT_EQ(caps.HalfFloatTextures, es3 || has("GL_OES_texture_half_float"));
    if (es3) {
        // What every OpenGL ES 3 driver must offer.
        EXPECT_TRUE(caps.FramebufferCore);
        EXPECT_GE(caps.SampleLimit, 4);
        EXPECT_TRUE(caps.AttribDivisor);
    }
    // Features the framework never uses, whatever the driver.
    EXPECT_FALSE(caps.ArrayTextures);
    EXPECT_FALSE(caps.VertexSampling);
    EXPECT_FALSE(caps.PerTargetBlend);
    if (caps.AnisotropicFilter) {
        EXPECT_GE(caps.AnisotropyLimit, 2);
    }

    // Each reported feature is really accepted: any GL error fails the test through the debug
    // callback. A feature the driver does not offer is listed, and the test then skips rather than
    // pass as if it had been checked.
    GLuint texture = 0;
    // One texture and one renderbuffer stay bound for all the features below. Each upload or
    // storage call simply redefines the bound object.
    GlEntryPoints::glGenTextures(1, &texture);
    GlEntryPoints::glBindTexture(GL_TEXTURE_2D, texture);
    // Sixteen bytes cover the largest upload below: a 4x4 DXT5 or ETC2 RGBA block, or one texel of
    // four 32-bit floats. The contents do not matter.
    const std::vector<std::uint8_t> block(16, 0x55);
    GLuint renderbuffer = 0;
    GlEntryPoints::glGenRenderbuffers(1, &renderbuffer);
    GlEntryPoints::glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // Pairs a flag the probe reported with a call that needs it. The calls capture locals by
    // reference, so the list must not outlive this test.
    struct Feature {
        const char* name;
        bool offered;
        std::function<void()> accept;
    };
    const std::vector<Feature> features{
        {"DXT1 textures", caps.Dxt1Textures,
         [&] {
             // The 4x4 image is a single block, and the size passed must match the format exactly:
             // 8 bytes for DXT1.
             GlEntryPoints::glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 4, 4, 0, 8,
                                                   block.data());
         }},
        {"S3TC textures", caps.S3tcTextures,
         [&] {
             // A DXT5 block takes 16 bytes, twice that of DXT1, because it stores alpha as well.
             GlEntryPoints::glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 4, 4, 0, 16,
                                                   block.data());
         }},
        {"ETC1 textures", caps.Etc1Textures,
         [&] { GlEntryPoints::glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_ETC1_RGB8_OES, 4, 4, 0, 8, block.data()); }},
        {"ETC2 textures", caps.Etc2Textures,
         [&] {
             GlEntryPoints::glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA8_ETC2_EAC, 4, 4, 0, 16,
                                                   block.data());
         }},
        {"float textures", caps.FloatTextures,
         [&] { GlEntryPoints::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 1, 1, 0, GL_RGBA, GL_FLOAT, block.data()); }},
        {"half-float textures", caps.HalfFloatTextures,
         [&] {
             GlEntryPoints::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, 1, 1, 0, GL_RGBA, GL_HALF_FLOAT, block.data());
         }},
        {"16-bit normalised textures", caps.Norm16Textures,
         [&] {
             GlEntryPoints::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16_EXT, 1, 1, 0, GL_RGBA, GL_UNSIGNED_SHORT,
                                         block.data());
         }},
        {"anisotropic filtering", caps.AnisotropicFilter,
         [&] {
             // Uses the reported limit itself, the highest value the driver claims to take.
             GlEntryPoints::TexParameterFloat(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                                              static_cast<float>(caps.AnisotropyLimit));
         }},
        {"24-bit depth", caps.Depth24,
         [] { GlEntryPoints::glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 8, 8); }},
        {"packed depth and stencil", caps.PackedDepthStencil,
         [] { GlEntryPoints::glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 8, 8); }},
        {"multisampling", caps.SampleLimit > 0,
         [&] { GlEntryPoints::glRenderbufferStorageMultisample(GL_RENDERBUFFER, caps.SampleLimit, GL_RGBA8, 8, 8); }},
        {"depth clamp", caps.DepthClamp,
         [] {
             // Switched off again at once so that the state does not stay on in the context.
             GlEntryPoints::glEnable(GL_DEPTH_CLAMP_EXT);
             GlEntryPoints::glDisable(GL_DEPTH_CLAMP_EXT);
         }},
    };
    std::string missing;
    for (const Feature& feature : features) {
        SCOPED_TRACE(feature.name);
        if (feature.offered) {
            feature.accept();
        } else {
            // The first name goes in bare and later ones get a comma in front, as in "ETC1
            // textures, depth clamp".
            missing += missing.empty() ? feature.name : std::string(", ") + feature.name;
        }
    }
    // Clean-up comes before the error check, so errors from deleting are seen too, and before the
    // skip, which returns from the test.
    GlEntryPoints::glDeleteRenderbuffers(1, &renderbuffer);
    GlEntryPoints::glDeleteTextures(1, &texture);
    EXPECT_EQ(GlEntryPoints::glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    if (!missing.empty()) {
        // Reached after the offered features have been tried, so a failure among them is still
        // reported.
        GTEST_SKIP() << "the driver does not offer: " << missing;
    }
}

}  // namespace
