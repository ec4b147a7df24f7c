/*
 * Checks glyph lookup and text measuring on small fonts built without a texture. Text is turned
 * into code points, each code point into a glyph index, falling back to the default character, and
 * the glyph's bearings and cropping then add up to a size. Lookup relies on the character list
 * being in strictly ascending order, and a missing character without a default raises an error
 * that names it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/base/Errors.h"
#include "framework/graphics/GlyphFont.h"

using namespace fw;

namespace {

// Glyphs of 6 x 8 texels with the given bearings; cropping height 8 unless the character is 'T'
// (tall: 20).
GlyphFont MakeFont(const std::u16string& characters, std::optional<char16_t> defaultCharacter = std::nullopt,
                   float left = 1.0f, float right = 1.0f) {
    std::vector<IntRect> bounds;
    std::vector<IntRect> croppings;
    std::vector<Vec3f> kerning;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Glyphs lie side by side, so glyph i starts at x = i * 6.
        bounds.push_back(IntRect{static_cast<std::int32_t>(i) * 6, 0, 6, 8});
        croppings.push_back(IntRect{0, 2, 6, characters[i] == u'T' ? 20 : 8});
        kerning.push_back(Vec3f(left, 6.0f, right));
    }
    const std::vector<char16_t> list(characters.begin(), characters.end());
    // The 10 is the line height seen in the measuring tests, and 2 is the extra space between
    // neighbouring characters.
    return GlyphFont(nullptr, bounds, croppings, list, 10, 2.0f, kerning, defaultCharacter);
}

TEST(GlyphFont, CharactersFormRangesForLookup) {
    const GlyphFont font = MakeFont(u"ABCab");
    // The list forms two ranges, A to C and a to b; b is one past the start of the second, which
    // begins at index 3, so it gives 4.
    EXPECT_EQ(font.FindGlyph(U'b'), 4);
    EXPECT_EQ(font.FindGlyph(U'C'), 2);
    EXPECT_EQ(font.FindGlyph(U'D'), -1);
    // A code point above 16 bits must be compared whole, not cut down to a char16_t.
    EXPECT_EQ(font.FindGlyph(U'\U0001F600'), -1);
    // A duplicate and a descending pair are both refused.
    EXPECT_THROW(MakeFont(u"AA"), InvalidOperationError);
    EXPECT_THROW(MakeFont(u"BA"), InvalidOperationError);
    EXPECT_EQ(font.GetGlyphMap().at(u'a').BoundsInTexture.X, 18);
}

TEST(GlyphFont, TheDefaultCharacterStandsInForMissingOnes) {
    const GlyphFont font = MakeFont(u"?AB", u'?');
    EXPECT_EQ(font.ResolveGlyph(U'Z'), 0);
    EXPECT_EQ(font.Measure("Z"), font.Measure("?"));
    GlyphFont plain = MakeFont(u"AB");
    EXPECT_THROW(plain.Measure("AZ"), ArgumentError);
    // The font has no Z, so the call fails and the default stays unset.
    EXPECT_THROW(plain.SetDefaultCharacter(u'Z'), ArgumentError);
    EXPECT_FALSE(plain.GetDefaultCharacter().has_value());
    EXPECT_THROW(MakeFont(u"AB", u'Z'), ArgumentError);
}

// The message names the whole text and the code point in hex ('x' is U+0078, not its decimal 120).
TEST(GlyphFont, AMissingCharacterErrorNamesTheTextAndTheCodePointInHex) {
    const GlyphFont plain = MakeFont(u"AB");
    // Returns the error's text. When nothing is thrown it returns a text that fails the searches
    // below.
    const auto message = [](auto&& measure) {
        try {
            measure();
        } catch (const ArgumentError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    const std::string fromText = message([&] { plain.Measure("ABxA"); });
    EXPECT_NE(fromText.find("\"ABxA\""), std::string::npos) << fromText;
    // The space after the digits makes sure that the number ends there.
    EXPECT_NE(fromText.find("U+0078 "), std::string::npos) << fromText;
    const std::u32string builder = U"A\U0001F600";
    const std::string fromBuilder = message([&] { plain.MeasureBuilder(builder); });
    // The UTF-32 text is quoted as UTF-8, where U+1F600 takes four bytes.
    EXPECT_NE(fromBuilder.find("\"A\xF0\x9F\x98\x80\""), std::string::npos) << fromBuilder;
    EXPECT_NE(fromBuilder.find("U+1F600 "), std::string::npos) << fromBuilder;
    const std::string single = message([&] { plain.ResolveGlyph(U'\u00e9'); });
    EXPECT_NE(single.find("U+00E9 "), std::string::npos) << single;
}

TEST(GlyphFont, MeasuringFollowsTheLayoutRules) {
    const GlyphFont font = MakeFont(u"ABT");
    EXPECT_EQ(font.Measure(""), Vec2f(0, 0));
    // A line break ends one line and starts another, so the height is 10 + 10, even with no
    // glyphs.
    EXPECT_EQ(font.Measure("\n"), Vec2f(0, 20));
    // A carriage return adds no width and no line, but the text is not empty, so one line height
    // counts.
    EXPECT_EQ(font.Measure("\r"), Vec2f(0, 10));
    // A: 1 + 6, width 8 with its right bearing; B: + 1 + 2 + 1 + 6 = 17, width 18.
    EXPECT_EQ(font.Measure("A"), Vec2f(8, 10));
    EXPECT_EQ(font.Measure("AB"), Vec2f(18, 10));
    EXPECT_EQ(font.Measure("AB\nA"), Vec2f(18, 20));
    // Only the last line grows to a tall glyph's cropping height.
    EXPECT_EQ(font.Measure("T\nA"), Vec2f(8, 20));
    EXPECT_EQ(font.Measure("A\nT"), Vec2f(8, 30));
    const std::u32string builder = U"AB";
    EXPECT_EQ(font.MeasureBuilder(builder), font.Measure("AB"));
}

TEST(GlyphFont, NegativeBearingsNeitherStartBeforeZeroNorShrinkTheWidth) {
    const GlyphFont font = MakeFont(u"A", std::nullopt, -3.0f, -2.0f);
    // The left bearing of -3 is held at 0 at the start of the line, and the right bearing of -2 is
    // not subtracted, so the width stays 6.
    EXPECT_EQ(font.Measure("A"), Vec2f(6, 10));
    const TextSource source = TextSource::FromString("AxA");
    EXPECT_EQ(source.Length(), 3);
    EXPECT_EQ(source.GetChar(1), U'x');
    EXPECT_THROW(source.GetChar(3), IndexOutOfRangeError);
}

TEST(GlyphFont, ShortListsAreRefused) {
    const std::vector<IntRect> one{IntRect{0, 0, 1, 1}};
    const std::vector<char16_t> two{u'A', u'B'};
    const std::vector<Vec3f> kerning(2);
    // Two characters and two kerning entries come with one rectangle each for bounds and cropping,
    // which the constructor must reject.
    EXPECT_THROW(GlyphFont(nullptr, one, one, two, 10, 0.0f, kerning, std::nullopt), ArgumentOutOfRangeError);
}

}  // namespace
