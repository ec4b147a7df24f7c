/*
 * Checks a colour type that packs four 8-bit channels into one 32-bit word with red in the low
 * byte: named constants, channel access, clamping constructors, alpha and blend arithmetic, and
 * conversions to floats, bytes, hash and text. NamedCases holds the colours in ARGB notation,
 * FromArgb turns that into the packed word, and the first test walks the list beside the type's
 * own table by index. The arithmetic tests mostly send their results through ExpectChannels,
 * running one expectation through several equivalent calls. The tests share no mutable state, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "framework/math/PackedColor.h"
#include "framework/math/Vec3f.h"
#include "framework/math/Vec4f.h"

namespace {

using fw::PackedColor;

// The 32-bit limits serve twice: as the harshest inputs for the integer clamps, and as the
// expected hashes at the sign boundary.
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
// NaN compares false with every number, so a clamp built from comparisons can let it through; the
// tests below expect it to end as 0 in a channel.
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// Expected channels as plain ints in r, g, b, a order, so a case can be written as a braced list
// such as {255, 0, 128, 7}.
struct Rgba {
    int r, g, b, a;
};

// Uses non-fatal checks, so one wrong channel does not hide the other three. A failure is reported
// at these lines and not at the caller, which is why the looping tests add a SCOPED_TRACE naming
// the case.
void ExpectChannels(PackedColor color, Rgba expected) {
    EXPECT_EQ(color.R(), expected.r);
    EXPECT_EQ(color.G(), expected.g);
    EXPECT_EQ(color.B(), expected.b);
    EXPECT_EQ(color.A(), expected.a);
}

// Assigns the fields by name, so the vector overloads get x, y, z, w as r, g, b, a without leaning
// on a constructor's argument order.
fw::Vec4f V4(float x, float y, float z, float w) {
    fw::Vec4f v;
    v.X = x;
    v.Y = y;
    v.Z = z;
    v.W = w;
    return v;
}

// Named colours as the usual 0xAARRGGBB notation, in entry order.
struct NamedCase {
    // Spelled exactly like the constant, since the macro below makes both from one token.
    std::string_view name;
    PackedColor constant;
    std::uint32_t argb;
};

// Stringises the token for the name and also looks it up as a PackedColor member, so the two
// cannot drift apart. The short macro name is undefined again right after the table.
#define C(name, argb) NamedCase{#name, PackedColor::name, argb}
// Position matters: entry i is compared with entry i of PackedColor::NamedColors(), so a new
// colour must go in at the same place in both lists. Aqua and Cyan share one value, as do Fuchsia
// and Magenta, so for those pairs the name check is what notices a swap.
const NamedCase NamedCases[] = {
    C(Transparent, 0x00000000),
    C(AliceBlue, 0xFFF0F8FF),
    C(AntiqueWhite, 0xFFFAEBD7),
    C(Aqua, 0xFF00FFFF),
    C(Aquamarine, 0xFF7FFFD4),
    C(Azure, 0xFFF0FFFF),
    C(Beige, 0xFFF5F5DC),
    C(Bisque, 0xFFFFE4C4),
    C(Black, 0xFF000000),
    C(BlanchedAlmond, 0xFFFFEBCD),
    C(Blue, 0xFF0000FF),
    C(BlueViolet, 0xFF8A2BE2),
    C(Brown, 0xFFA52A2A),
    C(BurlyWood, 0xFFDEB887),
    C(CadetBlue, 0xFF5F9EA0),
    C(Chartreuse, 0xFF7FFF00),
    C(Chocolate, 0xFFD2691E),
    C(Coral, 0xFFFF7F50),
    C(CornflowerBlue, 0xFF6495ED),
    C(Cornsilk, 0xFFFFF8DC),
    C(Crimson, 0xFFDC143C),
    C(Cyan, 0xFF00FFFF),
    C(DarkBlue, 0xFF00008B),
    C(DarkCyan, 0xFF008B8B),
    C(DarkGoldenrod, 0xFFB8860B),
    C(DarkGray, 0xFFA9A9A9),
    C(DarkGreen, 0xFF006400),
    C(DarkKhaki, 0xFFBDB76B),
    C(DarkMagenta, 0xFF8B008B),
    C(DarkOliveGreen, 0xFF556B2F),
    C(DarkOrange, 0xFFFF8C00),
    C(DarkOrchid, 0xFF9932CC),
    C(DarkRed, 0xFF8B0000),
    C(DarkSalmon, 0xFFE9967A),
    C(DarkSeaGreen, 0xFF8FBC8B),
    C(DarkSlateBlue, 0xFF483D8B),
    C(DarkSlateGray, 0xFF2F4F4F),
    C(DarkTurquoise, 0xFF00CED1),
    C(DarkViolet, 0xFF9400D3),
    C(DeepPink, 0xFFFF1493),
    C(DeepSkyBlue, 0xFF00BFFF),
    C(DimGray, 0xFF696969),
    C(DodgerBlue, 0xFF1E90FF),
    C(Firebrick, 0xFFB22222),
    C(FloralWhite, 0xFFFFFAF0),
    C(ForestGreen, 0xFF228B22),
    C(Fuchsia, 0xFFFF00FF),
    C(Gainsboro, 0xFFDCDCDC),
    C(GhostWhite, 0xFFF8F8FF),
    C(Gold, 0xFFFFD700),
    C(Goldenrod, 0xFFDAA520),
    C(Gray, 0xFF808080),
    C(Green, 0xFF008000),
    C(GreenYellow, 0xFFADFF2F),
    C(Honeydew, 0xFFF0FFF0),
    C(HotPink, 0xFFFF69B4),
    C(IndianRed, 0xFFCD5C5C),
    C(Indigo, 0xFF4B0082),
    C(Ivory, 0xFFFFFFF0),
    C(Khaki, 0xFFF0E68C),
    C(Lavender, 0xFFE6E6FA),
    C(LavenderBlush, 0xFFFFF0F5),
    C(LawnGreen, 0xFF7CFC00),
    C(LemonChiffon, 0xFFFFFACD),
    C(LightBlue, 0xFFADD8E6),
    C(LightCoral, 0xFFF08080),
    C(LightCyan, 0xFFE0FFFF),
    C(LightGoldenrodYellow, 0xFFFAFAD2),
    C(LightGray, 0xFFD3D3D3),
    C(LightGreen, 0xFF90EE90),
    C(LightPink, 0xFFFFB6C1),
    C(LightSalmon, 0xFFFFA07A),
    C(LightSeaGreen, 0xFF20B2AA),
    C(LightSkyBlue, 0xFF87CEFA),
    C(LightSlateGray, 0xFF778899),
    C(LightSteelBlue, 0xFFB0C4DE),
    C(LightYellow, 0xFFFFFFE0),
    C(Lime, 0xFF00FF00),
    C(LimeGreen, 0xFF32CD32),
    C(Linen, 0xFFFAF0E6),
    C(Magenta, 0xFFFF00FF),
    C(Maroon, 0xFF800000),
    C(MediumAquamarine, 0xFF66CDAA),
    C(MediumBlue, 0xFF0000CD),
    C(MediumOrchid, 0xFFBA55D3),
    C(MediumPurple, 0xFF9370DB),
    C(MediumSeaGreen, 0xFF3CB371),
    C(MediumSlateBlue, 0xFF7B68EE),
    C(MediumSpringGreen, 0xFF00FA9A),
    C(MediumTurquoise, 0xFF48D1CC),
    C(MediumVioletRed, 0xFFC71585),
    C(MidnightBlue, 0xFF191970),
    C(MintCream, 0xFFF5FFFA),
    C(MistyRose, 0xFFFFE4E1),
    C(Moccasin, 0xFFFFE4B5),
    C(EmberOrange, 0xFFE73C00),
    C(NavajoWhite, 0xFFFFDEAD),
    C(Navy, 0xFF000080),
    C(OldLace, 0xFFFDF5E6),
    C(Olive, 0xFF808000),
    C(OliveDrab, 0xFF6B8E23),
    C(Orange, 0xFFFFA500),
    C(OrangeRed, 0xFFFF4500),
    C(Orchid, 0xFFDA70D6),
    C(PaleGoldenrod, 0xFFEEE8AA),
    C(PaleGreen, 0xFF98FB98),
    C(PaleTurquoise, 0xFFAFEEEE),
    C(PaleVioletRed, 0xFFDB7093),
    C(PapayaWhip, 0xFFFFEFD5),
    C(PeachPuff, 0xFFFFDAB9),
    C(Peru, 0xFFCD853F),
    C(Pink, 0xFFFFC0CB),
    C(Plum, 0xFFDDA0DD),
    C(PowderBlue, 0xFFB0E0E6),
    C(Purple, 0xFF800080),
    C(Red, 0xFFFF0000),
    C(RosyBrown, 0xFFBC8F8F),
    C(RoyalBlue, 0xFF4169E1),
    C(SaddleBrown, 0xFF8B4513),
    C(Salmon, 0xFFFA8072),
    C(SandyBrown, 0xFFF4A460),
    C(SeaGreen, 0xFF2E8B57),
    C(SeaShell, 0xFFFFF5EE),
    C(Sienna, 0xFFA0522D),
    C(Silver, 0xFFC0C0C0),
    C(SkyBlue, 0xFF87CEEB),
    C(SlateBlue, 0xFF6A5ACD),
    C(SlateGray, 0xFF708090),
    C(Snow, 0xFFFFFAFA),
    C(SpringGreen, 0xFF00FF7F),
    C(SteelBlue, 0xFF4682B4),
    C(Tan, 0xFFD2B48C),
    C(Teal, 0xFF008080),
    C(Thistle, 0xFFD8BFD8),
    C(Tomato, 0xFFFF6347),
    C(Turquoise, 0xFF40E0D0),
    C(Violet, 0xFFEE82EE),
    C(Wheat, 0xFFF5DEB3),
    C(White, 0xFFFFFFFF),
    C(WhiteSmoke, 0xFFF5F5F5),
    C(Yellow, 0xFFFFFF00),
    C(YellowGreen, 0xFF9ACD32),
};
#undef C

// 0xAARRGGBB to the packed layout, red in the low byte.
std::uint32_t FromArgb(std::uint32_t argb) {
    // Alpha and green already sit in their final bytes and are kept by the mask; red and blue
    // trade places. 0xFFE73C00 keeps 0xFF003C00, red 0xE7 moves down to the low byte and blue 0x00
    // moves up, giving 0xFF003CE7.
    return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

// Compares the table entry and the static constant separately with the same literal, so a fault in
// either one is reported by itself.
TEST(PackedColor, NamedColorsHaveTheirValuesInEntryOrder) {
    const auto& table = PackedColor::NamedColors();
    // Fixes the total, so dropping a colour from both lists at once still fails. Both size checks
    // are fatal because the loop indexes NamedCases by the other table's size and would run past
    // its end if they differed.
    ASSERT_EQ(std::size(NamedCases), 142u);
    ASSERT_EQ(table.size(), std::size(NamedCases));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const NamedCase& expected = NamedCases[i];
        SCOPED_TRACE(testing::Message() << "entry " << i << " " << expected.name);
        EXPECT_EQ(table[i].Name, expected.name);
        EXPECT_EQ(table[i].Color.PackedValue, FromArgb(expected.argb));
        EXPECT_EQ(expected.constant.PackedValue, FromArgb(expected.argb));
    }
}

// Spot checks with hand-written positions and packed words that bypass FromArgb and NamedCases, so
// a mistake in those helpers cannot cancel out a matching mistake in the type.
TEST(PackedColor, NamedColorAnchors) {
    const auto& table = PackedColor::NamedColors();
    EXPECT_EQ(table[0].Color, PackedColor::Transparent);
    EXPECT_EQ(PackedColor::Transparent.PackedValue, 0u);
    EXPECT_EQ(table[1].Color, PackedColor::AliceBlue);
    EXPECT_EQ(table[8].Color, PackedColor::Black);
    EXPECT_EQ(PackedColor::Black.PackedValue, 0xFF000000u);
    // Entry 34 is DarkSeaGreen, 0xFF8FBC8B in ARGB. Its red and blue differ, so the packed
    // 0xFF8BBC8F shows that the two were swapped.
    EXPECT_EQ(table[34].Color.PackedValue, 0xFF8BBC8Fu);
    EXPECT_EQ(table[95].Name, "EmberOrange");
    EXPECT_EQ(PackedColor::EmberOrange.PackedValue, 0xFF003CE7u);
    EXPECT_EQ(table[138].Color, PackedColor::White);
    EXPECT_EQ(PackedColor::White.PackedValue, 0xFFFFFFFFu);
    EXPECT_EQ(table[141].Color, PackedColor::YellowGreen);
}

// Ties the numeric layout to the memory layout. Red is the lowest byte of 0x04030201, and it comes
// first in memory on a little-endian machine, which the byte checks rely on.
TEST(PackedColor, BytesInMemoryAreRedGreenBlueAlpha) {
    const PackedColor color = PackedColor::FromRgbaBytes(1, 2, 3, 4);
    EXPECT_EQ(color.PackedValue, 0x04030201u);
    unsigned char bytes[4];
    // The copy below reads sizeof bytes from the object, so the object must be exactly those four
    // bytes, with no padding or extra field.
    static_assert(sizeof(PackedColor) == 4);
    std::memcpy(bytes, &color, sizeof bytes);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[3], 4);
    // A value-initialised colour is all zero bits, the same word as Transparent.
    EXPECT_EQ(PackedColor{}.PackedValue, 0u);
    EXPECT_EQ(PackedColor(0x12345678u).PackedValue, 0x12345678u);
}

// The setters are applied in sequence to one colour, so each result also shows that earlier
// channels survived. Clearing green in 0xFFFFFFFF gives 0xFFFF00FF; setting the other three then
// gives 0x56340012 with green still 0.
TEST(PackedColor, ChannelSettersReplaceOneByte) {
    PackedColor color = PackedColor::White;
    color.SetG(0);
    EXPECT_EQ(color.PackedValue, 0xFFFF00FFu);
    color.SetR(0x12);
    color.SetB(0x34);
    color.SetA(0x56);
    EXPECT_EQ(color.PackedValue, 0x56340012u);
    ExpectChannels(color, {0x12, 0x00, 0x34, 0x56});
    // Writing the word directly must show up in the getters at once, so the channels cannot be
    // cached apart from PackedValue. The low byte 0xD4 reads back as red.
    color.PackedValue = 0xA1B2C3D4u;
    ExpectChannels(color, {0xD4, 0xC3, 0xB2, 0xA1});
}

// Out-of-range integers must saturate and not wrap into a byte. Plain narrowing would turn 256
// into 0 and -1 into 255, the opposite of the results expected here.
TEST(PackedColor, IntegerChannelsClampTo0Through255) {
    struct Case {
        std::int32_t r, g, b, a;
        Rgba expected;
    };
    const Case cases[] = {
        {300, -5, 128, 7, {255, 0, 128, 7}},
        {0, 255, 1, 254, {0, 255, 1, 254}},
        {256, 0, 0, 0, {255, 0, 0, 0}},
        {Max, Min, Min, Max, {255, 0, 0, 255}},
        {-1, -1, -1, -1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b << "," << c.a);
        ExpectChannels(PackedColor::FromRgbaInts(c.r, c.g, c.b, c.a), c.expected);
        // The three-channel form takes no alpha and must give 255, whatever alpha the row holds.
        ExpectChannels(PackedColor::FromRgbInts(c.r, c.g, c.b), {c.expected.r, c.expected.g, c.expected.b, 255});
    }
}

// Channels are scaled by 255 and the fraction is dropped, not rounded: 0.5 gives 127.5 and so 127,
// and 0.999 gives 254.745 and so 254. Values beyond the range, infinities included, end at 0 or
// 255, and NaN ends at 0.
TEST(PackedColor, FloatChannelsTruncateThenClamp) {
    struct Case {
        float r, g, b, a;
        Rgba expected;
    };
    // The values near 0 show where truncation bites: 0.004 * 255 is 1.02 and gives 1, while 0.003
    // * 255 is 0.765 and gives 0. -0.001 and 1.001 lie just outside the range and must land on the
    // ends.
    const Case cases[] = {
        {1.0f, 0.5f, 0.0f, 1.0f, {255, 127, 0, 255}},
        {0.999f, 0.004f, 0.003f, 0.1f, {254, 1, 0, 25}},
        {2.0f, -1.0f, Nan, 1.0f, {255, 0, 0, 255}},
        {Inf, -Inf, 1e30f, -1e30f, {255, 0, 255, 0}},
        {-0.001f, 1.001f, 0.2f, Nan, {0, 255, 51, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b << "," << c.a);
        ExpectChannels(PackedColor::FromRgbaFloats(c.r, c.g, c.b, c.a), c.expected);
        // The vector overloads must agree with the scalar ones, with X, Y, Z, W read as red,
        // green, blue, alpha.
        ExpectChannels(PackedColor::FromRgbaFloats(V4(c.r, c.g, c.b, c.a)), c.expected);
        const Rgba opaque{c.expected.r, c.expected.g, c.expected.b, 255};
        ExpectChannels(PackedColor::FromRgbFloats(c.r, c.g, c.b), opaque);
        fw::Vec3f rgb;
        rgb.X = c.r;
        rgb.Y = c.g;
        rgb.Z = c.b;
        ExpectChannels(PackedColor::FromRgbFloats(rgb), opaque);
    }
}

// The new alpha replaces the old one and is not multiplied with it: the base alpha 40 leaves no
// trace in the results. Integer and float alphas follow the same clamping and truncation as the
// constructors, so 0.5 gives 127.
TEST(PackedColor, WithAlphaKeepsTheColourAndClampsAlpha) {
    const PackedColor base = PackedColor::FromRgbaBytes(10, 20, 30, 40);
    ExpectChannels(PackedColor::WithAlphaInt(base, 128), {10, 20, 30, 128});
    ExpectChannels(PackedColor::WithAlphaInt(PackedColor::White, 300), {255, 255, 255, 255});
    ExpectChannels(PackedColor::WithAlphaInt(PackedColor::White, -1), {255, 255, 255, 0});
    ExpectChannels(PackedColor::WithAlphaInt(base, Min), {10, 20, 30, 0});
    ExpectChannels(PackedColor::WithAlphaFloat(base, 0.5f), {10, 20, 30, 127});
    ExpectChannels(PackedColor::WithAlphaFloat(base, Nan), {10, 20, 30, 0});
    ExpectChannels(PackedColor::WithAlphaFloat(base, Inf), {10, 20, 30, 255});
}

TEST(PackedColor, PremultiplyScalesTheColourByAlpha) {
    // Each colour channel becomes channel * alpha / 255 in integer arithmetic: 128 * 128 / 255 is
    // 64.25, stored as 64. Alpha itself is stored unscaled.
    ExpectChannels(PackedColor::PremultiplyInts(255, 128, 0, 128), {128, 64, 0, 128});
    // An alpha of 510 would double the colour to 510, so both colour and alpha have to saturate at
    // 255.
    ExpectChannels(PackedColor::PremultiplyInts(255, 255, 255, 510), {255, 255, 255, 255});
    // A negative alpha makes the products zero or negative, for example 200 * -3 / 255 = -2, and
    // these clamp to 0.
    ExpectChannels(PackedColor::PremultiplyInts(100, 200, 50, -3), {0, 0, 0, 0});
    // The 32-bit products wrap rather than overflow: MAX * 2 is -2, which divides to 0.
    ExpectChannels(PackedColor::PremultiplyInts(Max, Min, 65536 * 16, 2), {0, 0, 255, 2});
    // The float form multiplies by alpha, scales and truncates: 0.5 * 0.5 * 255 is 63.75, so green
    // is 63. In the next case a NaN channel becomes 0 without spoiling its neighbours.
    ExpectChannels(PackedColor::PremultiplyFloats(V4(1.0f, 0.5f, 0.0f, 0.5f)), {127, 63, 0, 127});
    ExpectChannels(PackedColor::PremultiplyFloats(V4(1.0f, 1.0f, Nan, 1.0f)), {255, 255, 0, 255});
}

// Alpha is scaled like the colour channels, so 0.5 turns an opaque 255 into 127. Doubling gives
// 400, 200, 100 and 510, of which the first and last saturate.
TEST(PackedColor, MultiplyScalesEveryChannelIncludingAlpha) {
    // No channel is 0, which the infinity row needs: 0 * infinity is NaN and would not give 255.
    const PackedColor color = PackedColor::FromRgbaBytes(200, 100, 50, 255);
    struct Case {
        float scale;
        Rgba expected;
    };
    const Case cases[] = {
        {0.5f, {100, 50, 25, 127}}, {2.0f, {255, 200, 100, 255}}, {0.0f, {0, 0, 0, 0}},
        {-1.0f, {0, 0, 0, 0}},      {Nan, {0, 0, 0, 0}},          {Inf, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        ExpectChannels(color * c.scale, c.expected);
        ExpectChannels(c.scale * color, c.expected);
        ExpectChannels(PackedColor::MultiplyScalar(color, c.scale), c.expected);
        PackedColor inPlace = color;
        // Source and result are the same object, so storing the result must not disturb channels
        // still to be read.
        PackedColor::MultiplyScalarRef(inPlace, c.scale, inPlace);
        ExpectChannels(inPlace, c.expected);
    }
}

// Each channel, alpha included, is from + (to - from) * amount with the amount held to 0 through 1
// and the fraction dropped. White to black at 0.25 is 255 - 63.75 = 191.25, stored as 191; 0 to 3
// at 0.1 is 0.3, stored as 0.
TEST(PackedColor, InterpolationClampsTheAmountAndTruncates) {
    const PackedColor black = PackedColor::Black;
    const PackedColor white = PackedColor::White;
    struct Case {
        PackedColor from;
        PackedColor to;
        float amount;
        Rgba expected;
    };
    const Case cases[] = {
        {black, white, 0.5f, {127, 127, 127, 255}},
        {black, white, 3.0f, {255, 255, 255, 255}},
        {black, white, -1.0f, {0, 0, 0, 255}},
        // Interior end points show the amount clamp itself, not just the channel clamp.
        {PackedColor::FromRgbInts(50, 100, 150), PackedColor::FromRgbInts(100, 100, 100), 2.0f, {100, 100, 100, 255}},
        {PackedColor::FromRgbInts(50, 100, 150), PackedColor::FromRgbInts(100, 100, 100), -0.5f, {50, 100, 150, 255}},
        {white, black, 0.25f, {191, 191, 191, 255}},
        {PackedColor::Transparent, white, 0.5f, {127, 127, 127, 127}},
        {PackedColor::FromRgbaBytes(10, 200, 0, 0), PackedColor::FromRgbaBytes(20, 100, 3, 0), 0.1f, {11, 190, 0, 0}},
        // NaN survives the clamp and truncates to 0 in every channel.
        {white, white, Nan, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.ToString() << " " << c.to.ToString() << " " << c.amount);
        ExpectChannels(PackedColor::Lerp(c.from, c.to, c.amount), c.expected);
        // The weighted variant must give the same channels as Lerp for every row, the clamped and
        // NaN amounts included.
        ExpectChannels(PackedColor::LerpWeighted(c.from, c.to, c.amount), c.expected);
        // The output aliases the start colour here and the end colour in the second call, so the
        // by-reference forms must cope with either input being overwritten.
        PackedColor out = c.from;
        PackedColor::LerpRef(out, c.to, c.amount, out);
        ExpectChannels(out, c.expected);
        out = c.to;
        PackedColor::LerpWeightedRef(c.from, out, c.amount, out);
        ExpectChannels(out, c.expected);
    }
}

// Channels become value / 255. The comparisons are exact and the expected values come from one
// float division, so a conversion that rounds differently, even in the last bit, can fail.
TEST(PackedColor, ConvertsToFloatVectors) {
    const fw::Vec4f white = PackedColor::White.ToVec4f();
    EXPECT_EQ(white.X, 1.0f);
    EXPECT_EQ(white.Y, 1.0f);
    EXPECT_EQ(white.Z, 1.0f);
    EXPECT_EQ(white.W, 1.0f);
    const fw::Vec4f clear = PackedColor::Transparent.ToVec4f();
    EXPECT_EQ(clear.X, 0.0f);
    EXPECT_EQ(clear.W, 0.0f);

    const PackedColor color = PackedColor::FromRgbaBytes(51, 102, 7, 128);
    const fw::Vec3f rgb = color.ToVec3f();
    EXPECT_EQ(rgb.X, 51.0f / 255.0f);
    EXPECT_EQ(rgb.Y, 102.0f / 255.0f);
    EXPECT_EQ(rgb.Z, 7.0f / 255.0f);
    EXPECT_EQ(color.ToVec4f().W, 128.0f / 255.0f);

    // Deconstruct is chosen by the type and number of the arguments: floats receive scaled
    // channels, bytes the raw ones, and the three-argument forms leave out alpha.
    float r = 0, g = 0, b = 0, a = 0;
    color.Deconstruct(r, g, b, a);
    EXPECT_EQ(r, 51.0f / 255.0f);
    EXPECT_EQ(a, 128.0f / 255.0f);
    float r3 = 0, g3 = 0, b3 = 0;
    color.Deconstruct(r3, g3, b3);
    EXPECT_EQ(g3, 102.0f / 255.0f);
    EXPECT_EQ(b3, 7.0f / 255.0f);

    // No scaling here: the bytes come back exactly as given to FromRgbaBytes.
    std::uint8_t rb = 0, gb = 0, bb = 0, ab = 0;
    color.Deconstruct(rb, gb, bb, ab);
    EXPECT_EQ(rb, 51);
    EXPECT_EQ(gb, 102);
    EXPECT_EQ(bb, 7);
    EXPECT_EQ(ab, 128);
    std::uint8_t r8 = 0, g8 = 0, b8 = 0;
    color.Deconstruct(r8, g8, b8);
    EXPECT_EQ(b8, 7);
}

// Equality goes by the packed bits, so two names for 0xFF00FFFF are equal.
TEST(PackedColor, EqualityAndHash) {
    EXPECT_TRUE(PackedColor::Aqua == PackedColor::Cyan);
    EXPECT_TRUE(PackedColor::Aqua.Equals(PackedColor::Cyan));
    EXPECT_TRUE(PackedColor::Red != PackedColor::Lime);
    EXPECT_FALSE(PackedColor::Red == PackedColor::Lime);
    EXPECT_TRUE(PackedColor::Red.EqualsObject(std::any(PackedColor::FromRgbInts(255, 0, 0))));
    // The boxed comparison needs the right type as well as the right bits: a bare integer holding
    // the same word is not equal, and neither is an empty std::any.
    EXPECT_FALSE(PackedColor::Red.EqualsObject(std::any(PackedColor::Red.PackedValue)));
    EXPECT_FALSE(PackedColor::Red.EqualsObject(std::any()));

    // The hash is the packed word read as a signed 32-bit number: 0xFFFFFFFF is -1 and 0x80000000
    // is the lowest value.
    EXPECT_EQ(PackedColor::White.GetHashCode(), -1);
    EXPECT_EQ(PackedColor::Transparent.GetHashCode(), 0);
    EXPECT_EQ(PackedColor(0x80000000u).GetHashCode(), Min);
    EXPECT_EQ(PackedColor(0x7FFFFFFFu).GetHashCode(), Max);
}

// Channels of one, two and three digits show that the text is plain decimal without padding, in
// red, green, blue, alpha order.
TEST(PackedColor, TextForms) {
    const PackedColor color = PackedColor::FromRgbaBytes(1, 22, 255, 0);
    EXPECT_EQ(color.ToString(), "{R:1 G:22 B:255 A:0}");
    EXPECT_EQ(color.DebugText(), "1 22 255 0");
}

}  // namespace
