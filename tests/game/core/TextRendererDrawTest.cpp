/*
 * Checks the draw commands TextRenderer queues for known text, and the sizes, counts and bounds it
 * reports. The fixture parses a small synthetic font; a test draws with it, and the queue is
 * compared glyph by glyph with expected positions and source rectangles. Positions and boxes are
 * passed in units, queued commands are in pixels, four to a unit, and measured sizes come back in
 * units. The command list keeps its contents between draws, so it is cleared before each new
 * comparison.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "framework/base/Utf8.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/ContentNames.h"
#include "game/core/DrawCommandList.h"
#include "game/core/TextRenderer.h"
#include "game/menus/GameSettings.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tools/writers/AssetWriter.h"
#include "tools/writers/FontFileWriter.h"

namespace game {
namespace {

using testsupport::FontFileWriter;

// The synthetic font: line height 10; every glyph 5x8 texels at (8 i, 0) of page 0, placed 1 pixel
// down and advancing 6, except the space (no texels, advance 4) and W (100 texels wide, advance
// 100). A before B kerns by -2.
constexpr std::u32string_view FontCharacters = U"AB?!0123456789-\u3002\u300C";
constexpr std::int32_t LineHeight = 10;

// Gives a character's texel rectangle, used both to write the font and to check the draws. A
// character other than W or space must be in FontCharacters, since its index sets the column: the
// question mark has index 2, so X is 16.
fw::IntRect SourceOf(char32_t c) {
    if (c == U'W') {
        return fw::IntRect(0, 16, 100, 8);
    }
    if (c == U' ') {
        return fw::IntRect(0, 24, 0, 0);
    }
    return fw::IntRect(static_cast<std::int32_t>(8 * FontCharacters.find(c)), 0, 5, 8);
}

// Leaving out the question mark does not move the other glyphs, because SourceOf takes columns
// from the full FontCharacters string.
std::vector<FontFileWriter::Char> FontChars(bool withQuestionMark) {
    std::vector<FontFileWriter::Char> chars;
    auto add = [&](char32_t c, std::int16_t offsetY, std::int16_t advance) {
        const fw::IntRect s = SourceOf(c);
        chars.push_back({static_cast<std::uint32_t>(c), static_cast<std::uint16_t>(s.X),
                         static_cast<std::uint16_t>(s.Y), static_cast<std::uint16_t>(s.Width),
                         static_cast<std::uint16_t>(s.Height), 0, offsetY, advance, 0, 15});
    };
    for (const char32_t c : FontCharacters) {
        if (c != U'?' || withQuestionMark) {
            add(c, 1, 6);
        }
    }
    add(U' ', 0, 4);
    add(U'W', 1, 100);
    return chars;
}

// One expected command: the glyph's character, its position in text-layer pixels and the rows of
// its source that survive clipping.
struct Expected {
    char32_t c;
    float x;
    float y;
    std::int32_t top = 0;
    std::int32_t rows = 8;
};

class TextRendererDrawTest : public testsupport::ContentDeviceFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        font = MakeFont(true);
        DrawCommandList::Instance().Clear();
        DrawCommandList::Instance().SetLayer(0);
    }
    void TearDown() override {
        DrawCommandList::Instance().Clear();
        SetLanguage(0);
        // The font holds page textures loaded through the fixture's manager, so it is released
        // before the fixture is torn down.
        font.reset();
        ContentDeviceFixture::TearDown();
    }

    // Writes one white page to the bundle, then parses font bytes held in memory. The page is
    // looked up as FontPageName(name, 0), not as page.png, so the asset must be written before
    // Parse runs. The two names keep the pages of the full and the bare font apart.
    std::shared_ptr<TextRenderer> MakeFont(bool withQuestionMark) {
        const std::string name = withQuestionMark ? "Test" : "Bare";
        bundle_.Write(ContentNames::FontPageName(name, 0) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(
                          0, 256, 32, {std::vector<std::uint8_t>(256 * 32 * 4, 255)}, {}));
        FontFileWriter::Common common;
        common.lineHeight = LineHeight;
        const std::vector<std::uint8_t> bytes = FontFileWriter()
                                                    .AddCommon(common)
                                                    .AddPages({"page.png"})
                                                    .AddChars(FontChars(withQuestionMark))
                                                    .AddKerning({{U'A', U'B', -2}})
                                                    .Bytes();
        auto made = std::make_shared<TextRenderer>(name);
        fw::BinaryReader reader(bytes);
        made->Parse(reader, manager_.get());
        return made;
    }

    // Tries at most 12 times to set the language. The assertion returns from this helper only, so
    // the caller carries on after a failure.
    static void SetLanguage(std::int32_t id) {
        GameSettings& settings = GameSettings::Instance();
        for (int i = 0; i < 12 && settings.Language() != id; ++i) {
            settings.SetLanguage(id);
        }
        ASSERT_EQ(settings.Language(), id);
    }

    static std::vector<DrawCommand> Queued() {
        const auto commands = DrawCommandList::Instance().Commands();
        return std::vector<DrawCommand>(commands.begin(), commands.end());
    }

    // Compares the whole queue in draw order. The size assertion returns on a mismatch, which
    // keeps queued[i] in range. Clipping shows in the source: top 3 and rows 5 turn A's rectangle
    // (0, 0, 5, 8) into (0, 3, 5, 5).
    static void ExpectCommands(const std::vector<Expected>& expected, float scale = 1.0f) {
        const std::vector<DrawCommand> queued = Queued();
        ASSERT_EQ(queued.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            const Expected& e = expected[i];
            fw::IntRect source = SourceOf(e.c);
            source.Y += e.top;
            source.Height = e.rows;
            EXPECT_EQ(queued[i].source, source);
            EXPECT_FLOAT_EQ(queued[i].position.X, e.x);
            EXPECT_FLOAT_EQ(queued[i].position.Y, e.y);
            EXPECT_EQ(queued[i].scale, scale);
            EXPECT_NE(queued[i].texture, nullptr);
        }
    }

    std::shared_ptr<TextRenderer> font;
};

// One DrawString call and the glyphs it should queue. Entries are filled in by position, so the
// field order matters. An empty box sets no limit, and a zero height leaves the lines uncut;
// alignment is 0 for left, 1 for centre and 2 for right; a negative reveal shows the whole text.
struct LayoutCase {
    const char* name;
    std::string text;
    fw::Vec2f position;
    fw::Vec2f box;
    std::int32_t alignment;
    float reveal;
    float scroll;
    float scale;
    std::int32_t language;
    std::vector<Expected> expected;
};

std::string Utf8(std::u32string_view text) { return fw::utf8::Encode(text); }

TEST_F(TextRendererDrawTest, GoldenCommandLists) {
    const std::string stop = Utf8(U"AAA!");
    const std::string noEnd = Utf8(U"AA\u300CA");
    // A box 9 units wide gives 36 pixels: the third B of AAA BBB would end at 39, so the line
    // breaks at the space. In 5 units, or 20 pixels, a fourth A would end at 23. Scroll 1 lifts A
    // from y 1 to -3, so three rows are cut and five remain at 0. Centred, AA is 6 + 5 = 11 pixels
    // wide, and (240 - 11) / 2 = 114.5 is cut to 114.
    const std::vector<LayoutCase> cases = {
        {"pen starts at four times the position; kerning",
         "AB",
         {10, 20},
         {},
         0,
         -1,
         0,
         1,
         0,
         {{U'A', 40, 81}, {U'B', 44, 81}}},
        {"leading line feed", "\nA", {}, {}, 0, -1, 0, 1, 0, {{U'A', 0, 11}}},
        {"two line feeds leave an empty line, no kerning across",
         "A\n\nB",
         {},
         {},
         0,
         -1,
         0,
         1,
         0,
         {{U'A', 0, 1}, {U'B', 0, 21}}},
        {"carriage return changes nothing, kerning included",
         "A\rB",
         {},
         {},
         0,
         -1,
         0,
         1,
         0,
         {{U'A', 0, 1}, {U'B', 4, 1}}},
        {"no box: one line, alignment off", "AA", {}, {}, 1, -1, 0, 1, 0, {{U'A', 0, 1}, {U'A', 6, 1}}},
        {"wrap at a space: the space is not drawn",
         "AAA BBB",
         {},
         {9, 0},
         0,
         -1,
         0,
         1,
         0,
         {{U'A', 0, 1}, {U'A', 6, 1}, {U'A', 12, 1}, {U'B', 0, 11}, {U'B', 6, 11}, {U'B', 12, 11}}},
        {"a space that fits is drawn",
         "A B",
         {},
         {9, 0},
         0,
         -1,
         0,
         1,
         0,
         {{U'A', 0, 1}, {U' ', 6, 0, 0, 0}, {U'B', 10, 1}}},
        {"wrap inside a long word",
         "AAAAAA",
         {},
         {5, 0},
         0,
         -1,
         0,
         1,
         0,
         {{U'A', 0, 1}, {U'A', 6, 1}, {U'A', 12, 1}, {U'A', 0, 11}, {U'A', 6, 11}, {U'A', 12, 11}}},
        {"never before the third character",
         "AAAA",
         {},
         {1, 0},
         0,
         -1,
         0,
         1,
         0,
         {{U'A', 0, 1}, {U'A', 6, 1}, {U'A', 0, 11}, {U'A', 0, 21}}},
        {"top clipping cuts the glyph to the box", "A", {}, {0, 5}, 0, -1, 1, 1, 0, {{U'A', 0, 0, 3, 5}}},
        {"bottom clipping; a glyph below the box is not drawn",
         "A\nB",
         {},
         {0, 2},
         0,
         -1,
         0,
         1,
         0,
         {{U'A', 0, 1, 0, 7}}},
        {"a glyph above the box is not drawn", "A", {}, {0, 5}, 0, -1, 3, 1, 0, {}},
        {"centre: a 100-pixel line in 240 moves by 70", "W", {}, {60, 0}, 1, -1, 0, 1, 0, {{U'W', 70, 1, 0, 8}}},
        {"centre truncates the offset", "AA", {}, {60, 0}, 1, -1, 0, 1, 0, {{U'A', 114, 1}, {U'A', 120, 1}}},
        {"right alignment", "W", {}, {60, 0}, 2, -1, 0, 1, 0, {{U'W', 140, 1, 0, 8}}},
        {"reveal 0 shows nothing", "AAA", {}, {}, 0, 0.0f, 0, 1, 0, {}},
        {"reveal 0.06 lifts the two shown characters",
         "AAA",
         {},
         {},
         0,
         0.06f,
         0,
         1,
         0,
         {{U'A', 0, -3}, {U'A', 6, -11}}},
        {"scale 2 scales offsets, advances and kerning", "AB", {}, {}, 0, -1, 0, 2, 0, {{U'A', 0, 2}, {U'B', 8, 2}}},
        {"language 0 breaks by width only",
         stop,
         {},
         {5, 0},
         0,
         -1,
         0,
         1,
         0,
         {{U'A', 0, 1}, {U'A', 6, 1}, {U'A', 12, 1}, {U'!', 0, 11}}},
    };
    // Width alone would leave the exclamation mark by itself on the second line. In these
    // languages it may not start a line, so the third A moves down with it.
    for (const std::int32_t language : {7, 8, 9, 11}) {
        SetLanguage(language);
        DrawCommandList::Instance().Clear();
        font->DrawString(stop, {}, {5, 0}, fw::PackedColor::White, 0, -1, 0, 1);
        SCOPED_TRACE(language);
        ExpectCommands({{U'A', 0, 1}, {U'A', 6, 1}, {U'A', 0, 11}, {U'!', 6, 11}});
    }
    SetLanguage(8);
    DrawCommandList::Instance().Clear();
    // The bracket fits as the third glyph but the A after it does not, and a line may not end with
    // the bracket, so the break goes in front of it.
    font->DrawString(noEnd, {}, {5, 0}, fw::PackedColor::White, 0, -1, 0, 1);
    ExpectCommands({{U'A', 0, 1}, {U'A', 6, 1}, {U'\u300C', 0, 11}, {U'A', 6, 11}});

    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetLanguage(c.language);
        DrawCommandList::Instance().Clear();
        font->DrawString(c.text, c.position, c.box, fw::PackedColor::White, c.alignment, c.reveal, c.scroll, c.scale);
        ExpectCommands(c.expected, c.scale);
        // Counting and measuring follow the same layout.
        if (c.reveal < 0 && c.position == fw::Vec2f() && c.alignment == 0) {
            // CountVisibleGlyphs takes no position, alignment or reveal, so only cases without
            // them are compared. A space that is laid out counts, giving 3 for "A B"; a glyph
            // wholly outside the box does not.
            EXPECT_EQ(font->CountVisibleGlyphs(c.text, c.box, c.scroll, c.scale),
                      static_cast<std::int32_t>(c.expected.size()));
        }
    }
}

TEST_F(TextRendererDrawTest, CommandsCarryColourAndLayer) {
    // The layer is set before drawing because a command takes the layer current when it is queued.
    DrawCommandList::Instance().SetLayer(2);
    const auto colour = fw::PackedColor::FromRgbaBytes(1, 2, 3, 4);
    font->DrawString("AB", {}, TextRenderer::NoLimits, colour, 0, -1, 0, 1);
    for (const DrawCommand& command : Queued()) {
        EXPECT_EQ(command.colour, colour);
        EXPECT_EQ(command.GetLayer(), 2);
        EXPECT_EQ(command.texture, font->GetPage(0));
    }
}

// The two integers are a start and an end in code points, and an end of 0 means the end of the
// text. Sizes are pixels divided by 4, and even an empty range is one line high: 10 / 4 = 2.5.
TEST_F(TextRendererDrawTest, MeasureAgreesWithTheDraws) {
    const fw::Vec2f none = TextRenderer::NoLimits;
    EXPECT_EQ(font->MeasureString("AB", 1, 1, false, none, 1), fw::Vec2f(0, 2.5f)) << "an empty range";
    EXPECT_EQ(font->MeasureString("A\nB", 0, 0, false, none, 1), fw::Vec2f(1.25f, 5.0f));
    // The wrapped text: right edge of the widest line, two lines.
    EXPECT_EQ(font->MeasureString("AAA BBB", 0, 0, false, {9, 0}, 1), fw::Vec2f(4.25f, 5.0f));
    EXPECT_EQ(font->MeasureString("AAA BBB", 0, 0, true, {9, 0}, 1), fw::Vec2f(4.5f, 2.5f)) << "first line alone";
    // The advance counts, except for the last glyph of the text, whose edge does.
    EXPECT_EQ(font->MeasureString("AB", 0, 0, false, none, 1), fw::Vec2f((6 - 2 + 5) / 4.0f, 2.5f));
    EXPECT_EQ(font->MeasureString("ABA", 0, 2, false, none, 1), fw::Vec2f((6 - 2 + 6) / 4.0f, 2.5f));
    EXPECT_EQ(font->MeasureString("AB", 0, 0, false, none, 2), fw::Vec2f((12 - 4 + 10) / 4.0f, 5.0f));
    EXPECT_EQ(font->MeasureString({}, 0, 0, false, none, 1), fw::Vec2f(0, 2.5f));
    EXPECT_THROW(font->MeasureString("AB", -1, 0, false, none, 1), fw::IndexOutOfRangeError);
    // Code points, not bytes.
    EXPECT_EQ(font->MeasureString(Utf8(U"\u3002A"), 1, 0, false, none, 1), fw::Vec2f(1.25f, 2.5f));
}

// DrawStringGetBounds draws into the batch it is given, so its calls sit between Begin and End.
// The bounds are whole units: -3 to 7.25 is 10.25 across and comes back as 10, and the two lines,
// 5 units down, as 4.
TEST_F(TextRendererDrawTest, LineBoxesCoverTheDrawnLines) {
    fw::QuadBatch batch(device_, 64);
    batch.Begin();
    const fw::IntRect bounds =
        font->DrawStringGetBounds(batch, "AAA BBB", {}, {9, 0}, fw::PackedColor::Black, 0, -1, 0, 1);
    batch.End();
    // Glyphs 0..17 pixels = 0..4.25 units, 3 units of margin; line tops 0 and 2.5, height 2.5.
    EXPECT_EQ(bounds, fw::IntRect(-3, 0, 10, 4));
    font->DrawString("AAA BBB", {}, {9, 0}, fw::PackedColor::White, 0, -1, 0, 1);
    for (const DrawCommand& command : Queued()) {
        EXPECT_GE(command.position.X / 4, bounds.X);
        EXPECT_LE((command.position.X + static_cast<float>(command.source.Width)) / 4, bounds.X + bounds.Width);
    }
    batch.Begin();
    EXPECT_EQ(font->DrawStringGetBounds(batch, "AAA", {}, {}, fw::PackedColor::Black, 0, 0.0f, 0, 1),
              fw::IntRect::Empty)
        << "nothing revealed, no box";
    batch.End();
}

TEST_F(TextRendererDrawTest, NumbersDrawTheirDigitsAndAMinusSign) {
    font->DrawNumber(0, {1, 2}, fw::PackedColor::White, 1);
    ExpectCommands({{U'0', 4, 9}});
    DrawCommandList::Instance().Clear();
    font->DrawNumber(1234, {}, fw::PackedColor::White, 1);
    ExpectCommands({{U'1', 0, 1}, {U'2', 6, 1}, {U'3', 12, 1}, {U'4', 18, 1}});
    // The last digit counts its full advance too: 4 * 6 / 4 = 6, where its right edge would give
    // 23 / 4 = 5.75.
    EXPECT_FLOAT_EQ(font->MeasureNumber(1234, 1), 6.0f);
    DrawCommandList::Instance().Clear();
    font->DrawNumber(-40, {}, fw::PackedColor::White, 1);
    ExpectCommands({{U'-', 0, 1}, {U'4', 6, 1}, {U'0', 12, 1}});
    DrawCommandList::Instance().Clear();
    // The smallest value has no positive counterpart in 32 bits, so plain negation would overflow.
    // It has ten digits and a sign: 11 glyphs, each 12 pixels at scale 2.
    font->DrawNumber(INT32_MIN, {}, fw::PackedColor::White, 1);
    EXPECT_EQ(DrawCommandList::Instance().Count(), 11);
    EXPECT_FLOAT_EQ(font->MeasureNumber(INT32_MIN, 2), 11 * 12 / 4.0f);
}

// Z is in neither font. The question mark takes its place and advance, and A and B are no longer
// neighbours, so they do not kern: 6 + 6 + 5 = 17 pixels.
TEST_F(TextRendererDrawTest, AMissingCharacterDrawsTheQuestionMarkOrNothing) {
    font->DrawString("AZB", {}, TextRenderer::NoLimits, fw::PackedColor::White, 0, -1, 0, 1);
    ExpectCommands({{U'A', 0, 1}, {U'?', 6, 1}, {U'B', 12, 1}});
    EXPECT_EQ(font->MeasureString("AZB", 0, 0, false, TextRenderer::NoLimits, 1).X, 17 / 4.0f);

    // With no question mark to fall back on, Z draws nothing and takes no room: 6 + 5 = 11 pixels.
    const std::shared_ptr<TextRenderer> bare = MakeFont(false);
    DrawCommandList::Instance().Clear();
    bare->DrawString("AZA", {}, TextRenderer::NoLimits, fw::PackedColor::White, 0, -1, 0, 1);
    ExpectCommands({{U'A', 0, 1}, {U'A', 6, 1}});
    EXPECT_EQ(bare->MeasureString("AZA", 0, 0, false, TextRenderer::NoLimits, 1).X, 11 / 4.0f);
}

// Unload drops the page textures but keeps the glyph table, so counting still works while nothing
// is queued.
TEST_F(TextRendererDrawTest, GlyphsOfAnUnloadedPageAreLeftOut) {
    font->Unload();
    font->DrawString("AB", {}, TextRenderer::NoLimits, fw::PackedColor::White, 0, -1, 0, 1);
    font->DrawNumber(12, {}, fw::PackedColor::White, 1);
    EXPECT_EQ(DrawCommandList::Instance().Count(), 0);
    EXPECT_EQ(font->CountVisibleGlyphs("AB", TextRenderer::NoLimits, 0, 1), 2);
}

// In language 8 DrawString would move the third A down with the exclamation mark. DrawCharacters
// goes by width alone, so the mark starts the second line.
TEST_F(TextRendererDrawTest, CharacterArraysWrapWithoutBreakTables) {
    SetLanguage(8);
    const std::u32string text = U"AAA!";
    font->DrawCharacters(text, {}, {5, 0}, fw::PackedColor::White, 0, 1);
    ExpectCommands({{U'A', 0, 1}, {U'A', 6, 1}, {U'A', 12, 1}, {U'!', 0, 11}});
    // The width is the largest advance, with no edge correction.
    EXPECT_EQ(font->MeasureCharacters(text, 0, 0, 0, 1), fw::Vec2f(6.0f, 2.5f));
}

}  // namespace
}  // namespace game
