/*
 * Checks the GlEnumConversions tables that turn the framework's integer codes into GL constants,
 * sizes and component counts, without a GL context. Surface format results depend on a
 * SurfaceFormatSupport value as well as on the code, so the tests pass different capability sets
 * and compare the outcome with one shared table of expected triples. The other conversions depend
 * on their arguments alone and are compared with literal lists indexed by code. Codes outside a
 * table are tested too, because some functions throw and others return a default.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlEnumConversions.h"

namespace fw {
namespace {

// Dxt1Textures and Gles2 are left at their defaults: S3tcTextures alone must be enough for the
// DXT1 codes, and the ES 2 tests switch Gles2 on themselves.
SurfaceFormatSupport Everything() {
    SurfaceFormatSupport s;
    s.S3tcTextures = s.PvrtcTextures = s.Etc1Textures = s.Etc2Textures = s.AtcTextures = true;
    s.SrgbTextures = s.FloatTextures = s.HalfFloatTextures = s.Norm16Textures = true;
    return s;
}

// One expected row: a surface format code and the three values GL needs to create a texture of
// that format.
struct TripleCase {
    std::int32_t code;
    std::uint32_t internalFormat;
    std::uint32_t format;
    std::uint32_t type;
};

// Short alias that keeps the table narrow. Compressed rows carry this marker in the format column,
// since compressed uploads in GL take only an internal format.
constexpr std::uint32_t C = GlEnumConversions::CompressedFormat;

// Built once and shared by the desktop and ES 2 tests, so a new format is added in one place.
// Codes 18 and 19 expect the same triple, which means a triple cannot be turned back into a unique
// code.
const std::vector<TripleCase>& TriplesWithEveryCapability() {
    static const std::vector<TripleCase> cases{
        {0, 0x1908, 0x1908, 0x1401},  {1, 0x1907, 0x1907, 0x8363},  {2, 0x1908, 0x1908, 0x8034},
        {3, 0x1908, 0x1908, 0x8033},  {4, 0x83F0, C, 0x1401},       {5, 0x83F2, C, 0x1401},
        {6, 0x83F3, C, 0x1401},       {7, 0x8F95, 0x8227, 0x1400},  {8, 0x8F97, 0x1908, 0x1400},
        {10, 0x822C, 0x8227, 0x1403}, {11, 0x805B, 0x1908, 0x1403}, {12, 0x1909, 0x1909, 0x1401},
        {13, 0x822E, 0x1903, 0x1406}, {14, 0x8230, 0x8227, 0x1406}, {15, 0x8814, 0x1908, 0x1406},
        {16, 0x822D, 0x1903, 0x140B}, {17, 0x822F, 0x8227, 0x140B}, {18, 0x881A, 0x1908, 0x140B},
        {19, 0x881A, 0x1908, 0x140B}, {30, 0x8C43, 0x1908, 0x1401}, {33, 0x8C4C, C, 0x1401},
        {34, 0x8C4E, C, 0x1401},      {35, 0x8C4F, C, 0x1401},      {50, 0x8C01, C, 0x1401},
        {51, 0x8C00, C, 0x1401},      {52, 0x8C03, C, 0x1401},      {53, 0x8C02, C, 0x1401},
        {60, 0x8D64, C, 0x1401},      {70, 0x83F1, C, 0x1401},      {80, 0x8C93, C, 0x1401},
        {81, 0x87EE, C, 0x1401},      {90, 0x9274, C, 0x1401},      {91, 0x9275, C, 0x1401},
        {92, 0x9276, C, 0x1401},      {93, 0x9277, C, 0x1401},      {94, 0x9278, C, 0x1401},
        {95, 0x9279, C, 0x1401},
    };
    return cases;
}

TEST(GlEnumConversions, SurfaceFormatTriplesWithEveryCapability) {
    for (const TripleCase& c : TriplesWithEveryCapability()) {
        SCOPED_TRACE(c.code);
        std::uint32_t internalFormat = 0, format = 0, type = 0;
        GlEnumConversions::GetGlTextureFormat(c.code, Everything(), internalFormat, format, type);
        EXPECT_EQ(internalFormat, c.internalFormat);
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(type, c.type);
    }
}

// Covers gaps in the numbering as well as codes below and above the table. All of them are refused
// even with the full capability set.
TEST(GlEnumConversions, FormatsWithoutTripleAreNotSupportedAndLeaveDefaults) {
    for (const std::int32_t code : {9, 20, 21, 31, 32, 22, 36, 100, -1}) {
        SCOPED_TRACE(code);
        // Starting from 7, a value no row uses, proves that the function writes its outputs before
        // it throws. What it leaves is the same triple as for code 0.
        std::uint32_t internalFormat = 7, format = 7, type = 7;
        EXPECT_THROW(GlEnumConversions::GetGlTextureFormat(code, Everything(), internalFormat, format, type),
                     NotSupportedError);
        EXPECT_EQ(internalFormat, 0x1908u);
        EXPECT_EQ(format, 0x1908u);
        EXPECT_EQ(type, 0x1401u);
    }
}

// The two lists together hold the 37 codes of the expected table: 29 need some capability and 8 do
// not. Code 30 is in the second list because it falls back to a plain format instead of being
// refused.
TEST(GlEnumConversions, MissingCapabilityRefusesItsFormats) {
    const SurfaceFormatSupport none;
    for (const std::int32_t code : {4, 5, 6, 10, 11, 13, 14, 15, 16, 17, 18, 19, 33, 34, 35, 50, 51, 52, 53, 60,
                                    70, 80, 81, 90, 91, 92, 93, 94, 95}) {
        SCOPED_TRACE(code);
        EXPECT_THROW(GlEnumConversions::GetGlTextureFormat(code, none), NotSupportedError);
    }
    for (const std::int32_t code : {0, 1, 2, 3, 7, 8, 12, 30}) {
        SCOPED_TRACE(code);
        EXPECT_NO_THROW(GlEnumConversions::GetGlTextureFormat(code, none));
    }
}

// Only code 16 changes its type on ES 2; code 17 is also a half float but keeps 0x140B. The last
// check clears the flag again to show that the flag alone makes the difference.
TEST(GlEnumConversions, HalfFloatRedPicksTheExtensionTypeOnEs2) {
    SurfaceFormatSupport s = Everything();
    s.Gles2 = true;
    EXPECT_EQ(GlEnumConversions::GetGlTextureFormat(16, s).Type, 0x8D61u);
    EXPECT_EQ(GlEnumConversions::GetGlTextureFormat(17, s).Type, 0x140Bu);
    s.Gles2 = false;
    EXPECT_EQ(GlEnumConversions::GetGlTextureFormat(16, s).Type, 0x140Bu);
}

// On an ES 2 context only two rows change: red half floats take the extension's type, and sRGB with
// alpha takes the extension's unsized GL_SRGB_ALPHA_EXT (ES 2 refuses GL_SRGB8_ALPHA8 with GL_RGBA).
// Mesa always answers with a 3.x context, so the ES 2 rows are checked here, on the conversion.
TEST(GlEnumConversions, Es2RowsWithEveryCapability) {
    SurfaceFormatSupport es2 = Everything();
    es2.Gles2 = true;
    // Rows are taken by value, so the two ES 2 differences can be patched in without changing the
    // static table that other tests read.
    for (TripleCase c : TriplesWithEveryCapability()) {
        SCOPED_TRACE(c.code);
        if (c.code == 16) c.type = 0x8D61;
        if (c.code == 30) c = {30, 0x8C42, 0x8C42, 0x1401};
        const GlTextureFormat gl = GlEnumConversions::GetGlTextureFormat(c.code, es2);
        EXPECT_EQ(gl.InternalFormat, c.internalFormat);
        EXPECT_EQ(gl.Format, c.format);
        EXPECT_EQ(gl.Type, c.type);
    }
    // Without sRGB support the ES 2 special case must not apply either, and code 30 gives the same
    // plain triple as on desktop.
    es2.SrgbTextures = false;
    const GlTextureFormat plain = GlEnumConversions::GetGlTextureFormat(30, es2);
    EXPECT_EQ(plain.InternalFormat, 0x1908u);
    EXPECT_EQ(plain.Format, 0x1908u);
    EXPECT_EQ(plain.Type, 0x1401u);
}

// Without sRGB support, codes 33, 34 and 35 resolve to the internal formats of codes 4, 5 and 6,
// so textures still load but are sampled without sRGB decoding. S3TC support is still needed for
// that; once both are present, code 33 gets its own sRGB format.
TEST(GlEnumConversions, SrgbFormatsFallBack) {
    SurfaceFormatSupport s;
    const GlTextureFormat plain = GlEnumConversions::GetGlTextureFormat(30, s);
    EXPECT_EQ(plain.InternalFormat, 0x1908u);
    EXPECT_EQ(plain.Format, 0x1908u);
    EXPECT_EQ(plain.Type, 0x1401u);
    s.S3tcTextures = true;
    EXPECT_EQ(GlEnumConversions::GetGlTextureFormat(33, s).InternalFormat, 0x83F0u);
    EXPECT_EQ(GlEnumConversions::GetGlTextureFormat(34, s).InternalFormat, 0x83F2u);
    EXPECT_EQ(GlEnumConversions::GetGlTextureFormat(35, s).InternalFormat, 0x83F3u);
    s.SrgbTextures = true;
    EXPECT_EQ(GlEnumConversions::GetGlTextureFormat(33, s).InternalFormat, 0x8C4Cu);
}

// Some drivers offer DXT1 without the rest of S3TC. Codes 4, 33 and 70 must then work, with 33
// falling back to 0x83F0 because sRGB is missing, while 5, 6, 34 and 35 still need the full
// S3tcTextures flag.
TEST(GlEnumConversions, Dxt1OnlyDriverStoresTheDxt1FamilyButNotDxt3OrDxt5) {
    SurfaceFormatSupport s;
    s.Dxt1Textures = true;
    EXPECT_TRUE(fw::SupportsDxt1(s));
    EXPECT_EQ(GlEnumConversions::GetGlTextureFormat(4, s).InternalFormat, 0x83F0u);
    EXPECT_EQ(GlEnumConversions::GetGlTextureFormat(33, s).InternalFormat, 0x83F0u);
    EXPECT_EQ(GlEnumConversions::GetGlTextureFormat(70, s).InternalFormat, 0x83F1u);
    for (const std::int32_t code : {5, 6, 34, 35}) {
        EXPECT_ANY_THROW(GlEnumConversions::GetGlTextureFormat(code, s)) << code;
    }
}

TEST(GlEnumConversions, ListSurfaceFormatsFollowsSupport) {
    const std::vector<SurfaceFormatEntry> basic = GlEnumConversions::ListSurfaceFormats(SurfaceFormatSupport{});
    std::vector<std::int32_t> codes;
    for (const SurfaceFormatEntry& e : basic) {
        codes.push_back(e.Code);
    }
    // The comparison fixes the order as well as the contents. These are the same 8 codes that need
    // no capability in the test above.
    EXPECT_EQ(codes, (std::vector<std::int32_t>{0, 1, 2, 3, 7, 8, 12, 30}));

    const std::vector<SurfaceFormatEntry> all = GlEnumConversions::ListSurfaceFormats(Everything());
    // Even with every capability, the five known codes named at the end of this line have no GL
    // triple, so they are left out of the list instead of making it throw.
    EXPECT_EQ(all.size(), GlEnumConversions::KnownSurfaceFormats().size() - 5);  // 9, 20, 21, 31, 32
    // Each listed entry must agree with a direct lookup, so that the list and the single
    // conversion cannot drift apart.
    for (const SurfaceFormatEntry& e : all) {
        const GlTextureFormat direct = GlEnumConversions::GetGlTextureFormat(e.Code, Everything());
        EXPECT_EQ(direct.InternalFormat, e.Gl.InternalFormat);
        EXPECT_EQ(direct.Format, e.Gl.Format);
        EXPECT_EQ(direct.Type, e.Gl.Type);
    }
}

// The size is per block, and an uncompressed pixel counts as a 1 by 1 block. An 8 by 8 image in
// code 4 has four 4 by 4 blocks of 8 bytes, so it takes 32 bytes. Codes 50 and 51 both use 8
// bytes, but 50 spreads them over 8 by 4 pixels, so it has half the bits per pixel.
TEST(GlEnumConversions, ByteSizesAndBlocks) {
    struct Case {
        std::int32_t code, bytes, blockWidth, blockHeight;
    };
    const std::vector<Case> cases{{0, 4, 1, 1},   {1, 2, 1, 1},   {4, 8, 4, 4},  {5, 16, 4, 4},  {9, 4, 1, 1},
                                  {12, 1, 1, 1},  {15, 16, 1, 1}, {20, 4, 1, 1}, {32, 4, 1, 1},  {35, 16, 4, 4},
                                  {50, 8, 8, 4},  {51, 8, 4, 4},  {52, 8, 8, 4}, {53, 8, 4, 4},  {60, 8, 4, 4},
                                  {70, 8, 4, 4},  {81, 16, 4, 4}, {90, 8, 4, 4}, {95, 16, 4, 4}, {18, 8, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GlEnumConversions::FormatByteSize(c.code), c.bytes);
        std::int32_t w = 0, h = 0;
        GlEnumConversions::GetBlockDimensions(c.code, w, h);
        EXPECT_EQ(w, c.blockWidth);
        EXPECT_EQ(h, c.blockHeight);
    }
    // Having a GL triple does not imply having a byte size: code 19 converts to a texture format
    // but throws here. The reverse holds for code 9, which has a size but no triple.
    EXPECT_THROW(GlEnumConversions::FormatByteSize(19), ArgumentError);
    EXPECT_THROW(GlEnumConversions::FormatByteSize(22), ArgumentError);
    EXPECT_THROW(GlEnumConversions::FormatByteSize(-5), ArgumentError);
    std::int32_t w = 0, h = 0;
    // Unlike the byte size, block dimensions never fail on these inputs: an unknown code is
    // treated as uncompressed and gives 1 by 1.
    GlEnumConversions::GetBlockDimensions(1234, w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}

TEST(GlEnumConversions, BlockCompressedCodes) {
    std::vector<std::int32_t> compressed;
    // Scanning a range wider than the table on both sides catches codes wrongly reported as
    // compressed, not just missing ones. The result matches the rows marked with the compressed
    // format in the triple table.
    for (std::int32_t code = -2; code < 200; ++code) {
        if (GlEnumConversions::IsBlockCompressed(code)) {
            compressed.push_back(code);
        }
    }
    EXPECT_EQ(compressed, (std::vector<std::int32_t>{4, 5, 6, 33, 34, 35, 50, 51, 52, 53, 60, 70, 80, 81, 90, 91,
                                                     92, 93, 94, 95}));
}

// A code is the index into these lists, and source and destination factors share one mapping. The
// order is not GL's own: code 0 gives 0x0001 and code 1 gives 0x0000, so a code cannot be passed
// to GL unconverted.
TEST(GlEnumConversions, BlendFactorsAndEquations) {
    const std::vector<std::uint32_t> factors{0x0001, 0x0000, 0x0300, 0x0301, 0x0302, 0x0303, 0x0306,
                                             0x0307, 0x0304, 0x0305, 0x8001, 0x8002, 0x0308};
    for (std::int32_t code = 0; code < 13; ++code) {
        EXPECT_EQ(GlEnumConversions::ToGlSourceBlend(code), factors[static_cast<std::size_t>(code)]);
        EXPECT_EQ(GlEnumConversions::ToGlDestinationBlend(code), factors[static_cast<std::size_t>(code)]);
    }
    EXPECT_THROW(GlEnumConversions::ToGlSourceBlend(13), ArgumentOutOfRangeError);
    EXPECT_THROW(GlEnumConversions::ToGlDestinationBlend(-1), ArgumentOutOfRangeError);

    const std::vector<std::uint32_t> equations{0x8006, 0x800A, 0x800B, 0x8007, 0x8008};
    for (std::int32_t code = 0; code < 5; ++code) {
        EXPECT_EQ(GlEnumConversions::ToGlBlendEquation(code), equations[static_cast<std::size_t>(code)]);
    }
    // Unknown equations raise ArgumentError, while unknown factors above raise
    // ArgumentOutOfRangeError.
    EXPECT_THROW(GlEnumConversions::ToGlBlendEquation(5), ArgumentError);
    EXPECT_THROW(GlEnumConversions::ToGlBlendEquation(-1), ArgumentError);
}

// Code 0 and every out-of-range code tried here give 0x0207, which is GL_ALWAYS. This conversion
// does not throw, so a bad code lets the comparison pass instead of stopping the draw.
TEST(GlEnumConversions, CompareFunctionsDefaultToAlways) {
    const std::vector<std::uint32_t> compares{0x0207, 0x0200, 0x0201, 0x0203, 0x0202, 0x0206, 0x0204, 0x0205};
    for (std::int32_t code = 0; code < 8; ++code) {
        EXPECT_EQ(GlEnumConversions::ToGlCompare(code), compares[static_cast<std::size_t>(code)]);
    }
    EXPECT_EQ(GlEnumConversions::ToGlCompare(9), 0x0207u);
    EXPECT_EQ(GlEnumConversions::ToGlCompare(-3), 0x0207u);
}

TEST(GlEnumConversions, VertexElementTables) {
    const std::vector<std::int32_t> counts{1, 2, 3, 4, 4, 4, 2, 4, 2, 4, 2, 4};
    // These are sizes of whole elements, not of components: code 3 has 4 components of 4 bytes, 16
    // in all, while code 4 packs its 4 components into 4 bytes.
    const std::vector<std::int32_t> bytes{4, 8, 12, 16, 4, 4, 4, 8, 4, 8, 4, 8};
    const std::vector<std::uint32_t> glTypes{0x1406, 0x1406, 0x1406, 0x1406, 0x1402, 0x1402,
                                             0x1402, 0x1402, 0x1402, 0x1402, 0x1406, 0x1406};
    for (std::int32_t code = 0; code < 12; ++code) {
        const auto i = static_cast<std::size_t>(code);
        EXPECT_EQ(GlEnumConversions::ElementComponentCount(code), counts[i]);
        EXPECT_EQ(GlEnumConversions::ElementByteSize(code), bytes[i]);
        EXPECT_EQ(GlEnumConversions::ElementGlType(code), glTypes[i]);
    }
    // An unknown code has size 0 here, but the component count and the GL type throw for it, so a
    // caller adding up sizes gets no error.
    EXPECT_EQ(GlEnumConversions::ElementByteSize(12), 0);
    EXPECT_EQ(GlEnumConversions::ElementByteSize(-1), 0);
    EXPECT_THROW(GlEnumConversions::ElementComponentCount(12), ArgumentError);
    EXPECT_THROW(GlEnumConversions::ElementGlType(-1), ArgumentError);

    // The four attribute variants agree on codes 0 to 3, 6 and 7. They differ only in how they
    // read the byte codes 4 and 5 (0x1401, 0x1400 or 0x1406) and, in the unsigned variant, codes 8
    // and 9, which become 0x1403.
    const std::vector<std::uint32_t> attrib{0x1406, 0x1406, 0x1406, 0x1406, 0x1401,
                                            0x1401, 0x1402, 0x1402, 0x1402, 0x1402};
    const std::vector<std::uint32_t> attribUnsigned{0x1406, 0x1406, 0x1406, 0x1406, 0x1401,
                                                    0x1401, 0x1402, 0x1402, 0x1403, 0x1403};
    const std::vector<std::uint32_t> attribSigned{0x1406, 0x1406, 0x1406, 0x1406, 0x1400,
                                                  0x1400, 0x1402, 0x1402, 0x1402, 0x1402};
    const std::vector<std::uint32_t> attribFloatBytes{0x1406, 0x1406, 0x1406, 0x1406, 0x1406,
                                                      0x1406, 0x1402, 0x1402, 0x1402, 0x1402};
    for (std::int32_t code = 0; code < 10; ++code) {
        const auto i = static_cast<std::size_t>(code);
        EXPECT_EQ(GlEnumConversions::ElementAttribType(code), attrib[i]);
        EXPECT_EQ(GlEnumConversions::ElementAttribTypeUnsigned(code), attribUnsigned[i]);
        EXPECT_EQ(GlEnumConversions::ElementAttribTypeSigned(code), attribSigned[i]);
        EXPECT_EQ(GlEnumConversions::ElementAttribTypeFloatBytes(code), attribFloatBytes[i]);
    }
    // The attribute tables end at code 9, two short of the element tables above, so codes 10 and
    // 11 have a size and a GL type but no attribute type.
    EXPECT_THROW(GlEnumConversions::ElementAttribType(10), ArgumentError);
    EXPECT_THROW(GlEnumConversions::ElementAttribTypeUnsigned(10), ArgumentError);
    EXPECT_THROW(GlEnumConversions::ElementAttribTypeSigned(-1), ArgumentError);
    EXPECT_THROW(GlEnumConversions::ElementAttribTypeFloatBytes(11), ArgumentError);
}

// Either argument can make an element normalized: a first argument of 1 does so with format 0, and
// formats 8 and 9 do so with a first argument of 0. Format 6 and the pair 2, 4 show that other
// values do not.
TEST(GlEnumConversions, NormalizedElementsAndSwapIntervals) {
    EXPECT_TRUE(GlEnumConversions::IsElementNormalized(1, 0));
    EXPECT_TRUE(GlEnumConversions::IsElementNormalized(0, 8));
    EXPECT_TRUE(GlEnumConversions::IsElementNormalized(0, 9));
    EXPECT_FALSE(GlEnumConversions::IsElementNormalized(0, 6));
    EXPECT_FALSE(GlEnumConversions::IsElementNormalized(2, 4));

    // Only codes 3 and 2 are special, giving no wait and two refreshes. The others tried,
    // including a negative one, give an interval of 1.
    EXPECT_EQ(GlEnumConversions::ToSwapInterval(3), 0);
    EXPECT_EQ(GlEnumConversions::ToSwapInterval(2), 2);
    EXPECT_EQ(GlEnumConversions::ToSwapInterval(0), 1);
    EXPECT_EQ(GlEnumConversions::ToSwapInterval(1), 1);
    EXPECT_EQ(GlEnumConversions::ToSwapInterval(-7), 1);
}

}  // namespace
}  // namespace fw
