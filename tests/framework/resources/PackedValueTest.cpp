/*
 * Pins the bit layout and rounding of the packed texel and vertex formats. Values go in through
 * constructors, PackVec4 or SetPackedValue, and the tests compare the raw integer, the unpacked
 * floats, the hash or the text. Expected integers are mostly written in hex so that each channel's
 * place can be read off, and in the multi-channel signed, 16-bit and half formats the first
 * component sits in the lowest bits. Out-of-range inputs and ties appear throughout, since
 * clamping and round-half-to-even decide the stored bits there.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "framework/resources/PackedAlphaUnorm8.h"
#include "framework/resources/PackedHalf1.h"
#include "framework/resources/PackedHalf2.h"
#include "framework/resources/PackedHalf4.h"
#include "framework/resources/PackedSInt16x2.h"
#include "framework/resources/PackedSInt16x4.h"
#include "framework/resources/PackedSnorm16x2.h"
#include "framework/resources/PackedSnorm16x4.h"
#include "framework/resources/PackedSnorm8x2.h"
#include "framework/resources/PackedSnorm8x4.h"
#include "framework/resources/PackedUInt8x4.h"
#include "framework/resources/PackedUnorm1010102.h"
#include "framework/resources/PackedUnorm16x2.h"
#include "framework/resources/PackedUnorm16x4.h"
#include "framework/resources/PackedUnorm4444.h"
#include "framework/resources/PackedUnorm5551.h"
#include "framework/resources/PackedUnorm565.h"

namespace fw {
namespace {

// Compares exactly, without tolerance, so expected values have to be built with the same float
// arithmetic as the unpacking, for example 3 * (1.0f / 15.0f).
void ExpectVec4(const Vec4f& v, float x, float y, float z, float w) {
    EXPECT_EQ(v.X, x);
    EXPECT_EQ(v.Y, y);
    EXPECT_EQ(v.Z, z);
    EXPECT_EQ(v.W, w);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(PackedValue, AlphaRoundsHalfToEvenAndClamps) {
    // 0.5 x 255 is 127.5, a tie that goes to the even 128.
    EXPECT_EQ(PackedAlphaUnorm8(0.5f).GetPackedValue(), 128);
    EXPECT_EQ(PackedAlphaUnorm8(2.0f).GetPackedValue(), 255);
    EXPECT_EQ(PackedAlphaUnorm8(-1.0f).GetPackedValue(), 0);
    // NaN is stored as 0, a defined result where a plain conversion to integer would have none.
    EXPECT_EQ(PackedAlphaUnorm8(kNaN).GetPackedValue(), 0);
    PackedAlphaUnorm8 alpha(0.5f);
    EXPECT_EQ(alpha.UnpackAlpha(), 128.0f / 255.0f);
    // The format has no colour, so the other three components unpack as 0.
    ExpectVec4(alpha.UnpackVec4(), 0, 0, 0, 128.0f / 255.0f);
    alpha.PackVec4(Vec4f{1, 1, 1, 0.2f});  // only alpha counts
    EXPECT_EQ(alpha.GetPackedValue(), 51);
}

TEST(PackedValue, Unorm565ConstructorRoundsPackVec4Truncates) {
    const PackedUnorm565 white(1, 1, 1);
    EXPECT_EQ(white.GetPackedValue(), 0xFFFF);
    const Vec3f unpacked = white.UnpackVec3();
    EXPECT_EQ(unpacked.X, 1.0f);
    EXPECT_EQ(unpacked.Y, 1.0f);
    EXPECT_EQ(unpacked.Z, 1.0f);
    // Without an alpha channel the unpacked W is 1, not 0.
    ExpectVec4(PackedUnorm565(0, 0, 0).UnpackVec4(), 0, 0, 0, 1);

    // 0.99 x 31 is 30.69: the constructor rounds it to 31, while PackVec4 below cuts it to 30. The
    // shift by 11 leaves just the red field.
    EXPECT_EQ(PackedUnorm565(0.99f, 0, 0).GetPackedValue() >> 11, 31);
    PackedUnorm565 truncated;
    truncated.PackVec4(Vec4f{0.99f, 0, 0, 0});
    EXPECT_EQ(truncated.GetPackedValue() >> 11, 30);
    // Red in the top bits, green in the middle six, blue at the bottom.
    EXPECT_EQ(PackedUnorm565(0, 1, 0).GetPackedValue(), 0x07E0);
    EXPECT_EQ(PackedUnorm565(0, 0, 1).GetPackedValue(), 0x001F);
    // 10 x (1/31 as a float) is not 10/31 rounded: the scale is a multiplication.
    PackedUnorm565 ten;
    ten.SetPackedValue(10 << 11);
    EXPECT_EQ(ten.UnpackVec3().X, 10.0f * (1.0f / 31.0f));
}

TEST(PackedValue, Unorm565PackVec4SaturatesInsteadOfWrapping) {
    PackedUnorm565 value;
    value.PackVec4(Vec4f{-0.1f, 1.5f, 2.0f, 0});
    // Each channel is limited before it is shifted into place; an unlimited 1.5 in green would
    // spill into the red bits.
    EXPECT_EQ(value.GetPackedValue(), (0 << 11) | (63 << 5) | 31);
    value.PackVec4(Vec4f{kNaN, -3.0f, 0.5f, 0});
    EXPECT_EQ(value.GetPackedValue(), 15);  // truncate(15.5)
}

TEST(PackedValue, Unorm5551AlphaIsOneRoundedBit) {
    // Alpha has a single bit at the top. 0.5 is a tie between 0 and 1 and goes to the even 0,
    // while 0.51 sets the bit.
    EXPECT_EQ(PackedUnorm5551(0, 0, 0, 0.5f).GetPackedValue() & 0x8000, 0);
    EXPECT_EQ(PackedUnorm5551(0, 0, 0, 0.51f).GetPackedValue() & 0x8000, 0x8000);
    EXPECT_EQ(PackedUnorm5551(1, 0, 0, 0).GetPackedValue(), 31 << 10);
    EXPECT_EQ(PackedUnorm5551(0, 1, 0, 0).GetPackedValue(), 31 << 5);
    ExpectVec4(PackedUnorm5551(1, 0, 1, 1).UnpackVec4(), 1, 0, 1, 1);
}

TEST(PackedValue, Unorm4444ChannelPlacement) {
    EXPECT_EQ(PackedUnorm4444(1, 0, 0, 0).GetPackedValue(), 0x0F00);
    EXPECT_EQ(PackedUnorm4444(0, 1, 0, 0).GetPackedValue(), 0x00F0);
    EXPECT_EQ(PackedUnorm4444(0, 0, 1, 0).GetPackedValue(), 0x000F);
    EXPECT_EQ(PackedUnorm4444(0, 0, 0, 1).GetPackedValue(), 0xF000);
    PackedUnorm4444 v;
    // The nibbles from the top are alpha 5, red 10, green 3 and blue 12, which unpack in the order
    // red, green, blue, alpha.
    v.SetPackedValue(0x5A3C);
    ExpectVec4(v.UnpackVec4(), 10 * (1.0f / 15.0f), 3 * (1.0f / 15.0f), 12 * (1.0f / 15.0f), 5 * (1.0f / 15.0f));
}

TEST(PackedValue, SignedNormalisedBytes) {
    const PackedSnorm8x4 value(-1, 1, 0, -0.5f);
    // From the lowest byte up: -1 gives -127 or 0x81, 1 gives 0x7F, 0 gives 0x00, and -0.5 gives
    // -63.5, which rounds to the even -64 or 0xC0.
    EXPECT_EQ(value.GetPackedValue(), 0xC0007F81u);
    ExpectVec4(value.UnpackVec4(), -1, 1, 0, -64.0f / 127.0f);
    PackedSnorm8x2 mostNegative;
    // Packing stops at -127, so 0x80 can only come from raw data. It unpacks to slightly below -1
    // and is not clamped.
    mostNegative.SetPackedValue(0x8080);
    const Vec2f v = mostNegative.UnpackVec2();
    EXPECT_EQ(v.X, -128.0f / 127.0f);
    EXPECT_EQ(v.Y, -128.0f / 127.0f);
    EXPECT_EQ(PackedSnorm8x2(3, -3).GetPackedValue(), 0x817F);
    ExpectVec4(PackedSnorm8x2(1, -1).UnpackVec4(), 1, -1, 0, 1);
}

TEST(PackedValue, SignedNormalisedShortsClampAfterRounding) {
    EXPECT_EQ(PackedSnorm16x2(-2, 2).GetPackedValue(), 0x7FFF8001u);
    // 1e20 is far beyond any integer type involved, so it must be limited before the conversion to
    // an integer.
    EXPECT_EQ(PackedSnorm16x2(1e20f, -1e20f).GetPackedValue(), 0x80017FFFu);
    PackedSnorm16x4 v;
    // Read from the lowest 16 bits up, the words are 0x8000, 0, 0x7FFF and 0.
    v.SetPackedValue(0x0000'7FFF'0000'8000ull);
    ExpectVec4(v.UnpackVec4(), -32768.0f / 32767.0f, 0, 1, 0);
    EXPECT_EQ(PackedSnorm16x4(0, 0, 0, -1).GetPackedValue(), 0x8001'0000'0000'0000ull);
}

TEST(PackedValue, SignedShortIntegers) {
    const PackedSInt16x2 value(-1.5f, 40000);
    // -1.5 rounds to the even -2, stored as 0xFFFE in the low half, and 40000 stops at 32767 or
    // 0x7FFF.
    EXPECT_EQ(value.GetPackedValue(), 0x7FFFFFFEu);
    const Vec2f v = value.UnpackVec2();
    EXPECT_EQ(v.X, -2.0f);
    EXPECT_EQ(v.Y, 32767.0f);
    // Unlike the normalised formats, the plain integer one uses the full negative range, so -40000
    // stops at -32768.
    ExpectVec4(PackedSInt16x4(1, -1, -40000, 2.5f).UnpackVec4(), 1, -1, -32768, 2);
    ExpectVec4(value.UnpackVec4(), -2, 32767, 0, 1);
}

TEST(PackedValue, UnsignedNormalisedShorts) {
    // 0.5 x 65535 is 32767.5, and the even neighbour is 32768.
    EXPECT_EQ(PackedUnorm16x4(0.5f, 0, 0, 0).GetPackedValue(), 32768u);
    EXPECT_EQ(PackedUnorm16x4(0, 2, -1, 1).GetPackedValue(), 0xFFFF'0000'FFFF'0000ull);
    EXPECT_EQ(PackedUnorm16x2(0.5f, 1).GetPackedValue(), 0xFFFF8000u);
    ExpectVec4(PackedUnorm16x2(1, 0).UnpackVec4(), 1, 0, 0, 1);
}

TEST(PackedValue, Unorm1010102AndBytes) {
    // Three ten-bit fields start at bits 0, 10 and 20, and two bits of alpha sit on top, so alpha
    // can only be 0, 1/3, 2/3 or 1.
    EXPECT_EQ(PackedUnorm1010102(1, 0, 1, 1).GetPackedValue(), 0x3FFu | (0x3FFu << 20) | (3u << 30));
    ExpectVec4(PackedUnorm1010102(0, 1, 0, 1.0f / 3.0f).UnpackVec4(), 0, 1, 0, 1.0f / 3.0f);
    // Both 1.5 and 2.5 round to the even 2, 300 stops at 255, and -4 becomes 0.
    EXPECT_EQ(PackedUInt8x4(1.5f, 2.5f, 300, -4).GetPackedValue(), 0x00FF0202u);
    ExpectVec4(PackedUInt8x4(7, 8, 9, 10).UnpackVec4(), 7, 8, 9, 10);
}

TEST(PackedValue, HalfFormats) {
    EXPECT_EQ(PackedHalf1(1.0f).GetPackedValue(), 0x3C00);
    ExpectVec4(PackedHalf1(-2.0f).UnpackVec4(), -2, 0, 0, 1);
    EXPECT_EQ(PackedHalf2(1.0f, -2.0f).GetPackedValue(), 0xC0003C00u);
    ExpectVec4(PackedHalf2(0.5f, 0.25f).UnpackVec4(), 0.5f, 0.25f, 0, 1);
    const PackedHalf4 four(1, 2, 0.5f, -1);
    EXPECT_EQ(four.GetPackedValue(), 0xBC00'3800'4000'3C00ull);
    ExpectVec4(four.UnpackVec4(), 1, 2, 0.5f, -1);
    PackedHalf1 fromVec;
    fromVec.PackVec4(Vec4f{3, 9, 9, 9});
    EXPECT_EQ(fromVec.UnpackFloat(), 3.0f);
    // One million is above the largest half, 65504, and turns into infinity instead of stopping
    // there.
    EXPECT_TRUE(std::isinf(PackedHalf1(1e6f).UnpackFloat()));
}

TEST(PackedValue, PackVec4UsesTheTypesOwnChannels) {
    const Vec4f v{0.25f, 0.5f, 0.75f, 1.0f};
    PackedUnorm16x2 two;
    two.PackVec4(v);
    // A two-channel format takes X and Y and must ignore Z and W.
    EXPECT_EQ(two.GetPackedValue(), PackedUnorm16x2(0.25f, 0.5f).GetPackedValue());
    PackedUnorm4444 four;
    four.PackVec4(v);
    EXPECT_EQ(four.GetPackedValue(), PackedUnorm4444(0.25f, 0.5f, 0.75f, 1.0f).GetPackedValue());
    PackedSnorm8x2 snorm;
    snorm.PackVec4(v);
    EXPECT_EQ(snorm, PackedSnorm8x2(Vec2f{0.25f, 0.5f}));
}

TEST(PackedValue, EqualityHashAndLayout) {
    PackedHalf2 half;
    half.SetPackedValue(0x12345678u);
    PackedUnorm16x2 unorm;
    unorm.SetPackedValue(0x12345678u);
    // Equal bits are not enough: values of different packed types are unequal.
    EXPECT_FALSE(half.EqualsAny(unorm));
    PackedHalf2 sameBits;
    sameBits.SetPackedValue(0x12345678u);
    EXPECT_TRUE(half.EqualsAny(sameBits));
    EXPECT_TRUE(half == sameBits);
    EXPECT_FALSE(half != sameBits);

    PackedHalf4 wide;
    wide.SetPackedValue(0x0000000F'000000F0ull);
    // Both 32-bit halves count towards the hash: 0xF and 0xF0 combine to 0xFF.
    EXPECT_EQ(wide.GetHashCode(), 0xFF);
    PackedSnorm8x2 bytes;
    bytes.SetPackedValue(0x8181);
    // A 16-bit value with its top bit set gives a positive hash, while a 32-bit one with all bits
    // set reads as -1 below.
    EXPECT_EQ(bytes.GetHashCode(), 0x8181);
    PackedUInt8x4 high;
    high.SetPackedValue(0xFFFFFFFFu);
    EXPECT_EQ(high.GetHashCode(), -1);

    // Arrays are laid out like GL texel data.
    const std::array<PackedUnorm565, 2> texels{PackedUnorm565(1, 0, 0), PackedUnorm565(0, 0, 1)};
    // The copy below relies on two texels being two 16-bit words with no padding or hidden
    // members.
    static_assert(sizeof(texels) == 4);
    std::uint16_t raw[2];
    std::memcpy(raw, texels.data(), sizeof raw);
    EXPECT_EQ(raw[0], 0xF800);
    EXPECT_EQ(raw[1], 0x001F);
    static_assert(sizeof(PackedHalf4) == 8 && sizeof(PackedAlphaUnorm8) == 1 && sizeof(PackedSnorm8x2) == 2);
}

TEST(PackedValue, TextForms) {
    EXPECT_EQ(PackedUInt8x4(255, 0, 0, 255).ToText(), "FF0000FF");
    // The hex form prints the whole packed integer with leading zeros, 16 digits for 64 bits, so
    // the last component comes first. The half and 565 forms below print unpacked numbers instead.
    EXPECT_EQ(PackedSInt16x4(-1, 0, 0, 0).ToText(), "000000000000FFFF");
    EXPECT_EQ(PackedSnorm8x2(1, -1).ToText(), "817F");
    EXPECT_EQ(PackedHalf1(0.5f).ToText(), "0.5");
    EXPECT_EQ(PackedHalf2(0.5f, 2).ToText(), "{X:0.5 Y:2}");
    EXPECT_EQ(PackedUnorm565(1, 1, 1).ToText(), "{X:1 Y:1 Z:1}");
    EXPECT_EQ(PackedHalf4(1, 2, 3, 4).ToText(), "{X:1 Y:2 Z:3 W:4}");
}

}  // namespace
}  // namespace fw
