/*
 * Checks button prompts and action glyphs: their frame, glyph, label, measured width and pointer
 * hit area for pad, keyboard and touch play. Each test first chooses the device and the prompt
 * style, because drawing and measuring both depend on them, then draws and compares the queued
 * quads in order and the label's glyphs. A prompt is anchored at its right edge and grows
 * leftward, so most expected positions are x minus a width. Prompts by column take the glyph
 * directly, while those by action id find it through the stored bindings, which some tests
 * overwrite to reach other glyphs or bad codes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/services/InputStateValue.h"
#include "tests/game/interface/InterfaceDrawFixture.h"

namespace game::interfacetest {
namespace {

using fw::IntPoint2;
using fw::IntRect;
using fw::PackedColor;
using testsupport::QueuedQuad;

const IntRect LeftCap(1044, 156, 3, 14);
// One column wide and stretched to the frame's inner width; it is the same texture column as the
// left cap's third, 1044 + 2.
const IntRect Middle(1046, 156, 1, 14);
const IntRect RightCap(1047, 156, 3, 14);
const PackedColor FrameRed = PackedColor::FromRgbaBytes(201, 48, 56, 255);
const PackedColor Dark = PackedColor::FromRgbaBytes(31, 24, 51, 255);

// Filled by position in the braces below, so the order destination, source, colour must stay.
struct ExpectedQuad {
    IntRect destination;
    IntRect source;
    PackedColor colour;
};

// Compares by index, so the drawing order is part of the expectation: a later quad covers an
// earlier one where they overlap.
void ExpectQuads(const std::vector<QueuedQuad>& quads, const std::vector<ExpectedQuad>& expected) {
    ASSERT_EQ(quads.size(), expected.size());
    for (std::size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(quads[i].Destination(), expected[i].destination);
        EXPECT_EQ(quads[i].Source(), expected[i].source);
        EXPECT_EQ(quads[i].Colour, expected[i].colour);
    }
}

class UiManagerPromptTest : public InterfaceDrawTest {
protected:
    // Draws one prompt with its right edge at x and returns its width and whether the pointer is
    // over it. The frame and glyph quads go to the member, replacing those of the previous call.
    std::pair<std::int32_t, bool> Prompt(std::int32_t x, std::int32_t y, std::int32_t column, const std::string& label,
                                         std::optional<IntPoint2> pointer = std::nullopt, bool raised = false,
                                         bool compact = false) {
        std::pair<std::int32_t, bool> result;
        // Queued hands back the quads, so the prompt's own result has to leave the lambda through
        // the captured variable.
        quads = Queued([&](fw::QuadBatch& b) {
            result = UiManager::Instance().DrawButtonPrompt(b, x, y, column, label, pointer, raised, compact);
        });
        return result;
    }
    // The glyph quad (the one not of the frame), if any.
    const QueuedQuad* GlyphQuad() const {
        // The glyph is told from the frame by its source rectangle alone, so this works for
        // whatever glyph the device and style select. The pointer refers into quads and is stale
        // after the next Prompt.
        for (const QueuedQuad& quad : quads) {
            const IntRect source = quad.Source();
            if (source != LeftCap && source != Middle && source != RightCap) {
                return &quad;
            }
        }
        return nullptr;
    }

    std::vector<QueuedQuad> quads;
};

// With width 25 the frame runs from 175 to 200. The middle starts at 177 and is 25 - 4 = 21 wide,
// so it overlaps each cap by one column. The glyph follows the left cap at 178, and the label
// comes 3 after its end, 178 + 9 + 3 = 190, one unit above the frame's top.
TEST_F(UiManagerPromptTest, APadPromptLaysOutRightToLeftFromX) {
    UsePad();
    GameSettings::Instance().SetPromptStyle(0);
    // "Go": 8 units wide, 10 high; glyph 9 wide: 9 + 8 + 3 + 3 + 2.
    const auto [width, hovered] = Prompt(200, 50, 0, "Go");
    EXPECT_EQ(width, 25);
    EXPECT_FALSE(hovered);
    ExpectQuads(quads, {
                           {IntRect(197, 50, 3, 14), RightCap, FrameRed},
                           {IntRect(177, 50, 21, 14), Middle, FrameRed},
                           {IntRect(178, 50, 9, 12), IntRect(1120, 98, 9, 12), Dark},
                           {IntRect(175, 50, 3, 14), LeftCap, FrameRed},
                       });
    const auto glyphs = Glyphs();
    ASSERT_EQ(DrawnText(), "Go");
    EXPECT_EQ(glyphs[0].x, 190.0f);
    EXPECT_EQ(glyphs[0].y, 49.0f);
    EXPECT_EQ(glyphs[0].colour, Dark);
    EXPECT_EQ(glyphs[0].scale, 1.0f);
}

// Without a glyph the width is the label plus 8: 16 + 8 = 24 at scale 2, and 8 + 8 = 16 when
// compact. The frame height goes from 14 to 24 unless compact. A raised prompt moves up by 5 + 6 =
// 11, from 50 to 39, and its label moves along. The label starts at the left cap's end, 200 - 24 +
// 3 = 179.
TEST_F(UiManagerPromptTest, TouchPlayShowsATallerFrameAndTheLabelAtTwiceTheSize) {
    UseTouch();
    // Scale 2: 16 wide, 20 high; the frame grows by trunc(21 / 2) = 10; no glyph, the label 3 left.
    struct Case {
        bool raised;
        bool compact;
        std::int32_t width;
        std::int32_t top;
        std::int32_t height;
        float labelX;
        float scale;
    };
    const std::vector<Case> cases = {
        {false, false, 24, 50, 24, 179.0f, 2.0f},
        {true, false, 24, 39, 24, 179.0f, 2.0f},  // raised by trunc(10 / 2) + 6
        {false, true, 16, 50, 14, 187.0f, 1.0f},  // compact keeps the small label
        {true, true, 16, 50, 14, 187.0f, 1.0f},   // and is never raised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raised << c.compact);
        const auto [width, hovered] = Prompt(200, 50, 0, "Go", std::nullopt, c.raised, c.compact);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(GlyphQuad(), nullptr);
        ExpectQuads(quads, {
                               {IntRect(197, c.top, 3, c.height), RightCap, FrameRed},
                               {IntRect(200 - c.width + 2, c.top, c.width - 4, c.height), Middle, FrameRed},
                               {IntRect(200 - c.width, c.top, 3, c.height), LeftCap, FrameRed},
                           });
        const auto glyphs = Glyphs();
        ASSERT_FALSE(glyphs.empty());
        EXPECT_EQ(glyphs[0].x, c.labelX);
        // The label keeps its one-unit offset above the frame in each case, raised or not.
        EXPECT_EQ(glyphs[0].y, static_cast<float>(c.top - 1));
        EXPECT_EQ(glyphs[0].scale, c.scale);
    }
}

// The measure takes no raised flag because raising moves a prompt only vertically. The columns
// cover ordinary glyphs, the row's last one at 16, the glyphless 4 and both sides out of range,
// since a missing glyph has to be left out of the measure as well as the drawing.
TEST_F(UiManagerPromptTest, DrawnWidthEqualsTheMeasuredWidthInEveryLayout) {
    for (const bool touch : {false, true}) {
        for (const std::int32_t style : {0, 1, 2}) {
            for (const std::int32_t column : {0, 1, 2, 3, 4, 16, 17, -1}) {
                for (const bool raised : {false, true}) {
                    for (const bool compact : {false, true}) {
                        SCOPED_TRACE(testing::Message() << "touch " << touch << " style " << style << " column "
                                                        << column << " raised " << raised << " compact " << compact);
                        // Device and style must be in place before the measure, or it would
                        // describe another layout than the one drawn next.
                        touch ? UseTouch() : UsePad();
                        GameSettings::Instance().SetPromptStyle(style);
                        const std::int32_t measured = UiManager::Instance().MeasureButtonPrompt(column, "Back", compact);
                        const auto [width, hovered] = Prompt(300, 100, column, "Back", std::nullopt, raised, compact);
                        EXPECT_EQ(width, measured);
                        // The frame spans exactly [x - width, x): closed on the left, nothing past x.
                        std::int32_t left = 300;
                        // Starting at 0 makes a prompt that queued nothing fail the right edge
                        // check.
                        std::int32_t right = 0;
                        for (const QueuedQuad& quad : quads) {
                            left = std::min(left, quad.Destination().X);
                            right = std::max(right, quad.Destination().X + quad.Destination().Width);
                        }
                        EXPECT_EQ(left, 300 - width);
                        EXPECT_EQ(right, 300);
                    }
                }
            }
        }
    }
}

// Losing the glyph takes exactly its width off the frame, 25 - 9 = 16, and the label then starts
// right after the left cap at 184 + 3 = 187.
TEST_F(UiManagerPromptTest, ColumnFourAndColumnsPastTheRowShowNoGlyph) {
    UsePad();
    GameSettings::Instance().SetPromptStyle(0);
    // Columns from a bindings file or a capture may lie anywhere: no glyph, the label moves 3 left.
    for (const std::int32_t column : {4, 17, 99, -1}) {
        SCOPED_TRACE(column);
        const auto [width, hovered] = Prompt(200, 50, column, "Go");
        EXPECT_EQ(width, 16);
        EXPECT_EQ(GlyphQuad(), nullptr);
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_EQ(quads[2].Destination(), IntRect(184, 50, 3, 14)) << "the left cap closes the frame at x - width";
        EXPECT_EQ(Glyphs()[0].x, 187.0f);
    }
    // This glyph is 11 wide instead of 9, so the prompt measures 16 + 11 = 27.
    const auto [width, hovered] = Prompt(200, 50, 16, "Go");
    ASSERT_NE(GlyphQuad(), nullptr) << "16 is the row's last glyph";
    EXPECT_EQ(GlyphQuad()->Source(), IntRect(1334, 98, 11, 12));
    EXPECT_EQ(width, 27);
}

// Style 2 takes its glyphs from another texture row, 10 wide at a pitch of 11. With a pad, columns
// 0 and 1 exchange their glyphs there and column 2 keeps its own; a keyboard uses the same row
// without the exchange.
TEST_F(UiManagerPromptTest, StyleTwoSwapsConfirmAndBackOnlyWithAPad) {
    const IntRect style0[] = {IntRect(1120, 98, 9, 12), IntRect(1130, 98, 9, 12), IntRect(1140, 98, 9, 12)};
    const IntRect style2[] = {IntRect(1120, 114, 10, 12), IntRect(1131, 114, 10, 12), IntRect(1142, 114, 10, 12)};
    struct Case {
        const char* device;
        std::int32_t style;
        std::int32_t column;
        std::optional<IntRect> glyph;
    };
    const std::vector<Case> cases = {
        {"pad", 0, 0, style0[0]},      {"pad", 0, 1, style0[1]},      {"pad", 0, 2, style0[2]},
        {"pad", 2, 0, style2[1]},      {"pad", 2, 1, style2[0]},      {"pad", 2, 2, style2[2]},
        {"keyboard", 2, 0, style2[0]}, {"keyboard", 2, 1, style2[1]}, {"touch", 2, 0, std::nullopt},
        {"touch", 0, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << " style " << c.style << " column " << c.column);
        // Made a string so that the comparisons below look at the characters and not at pointer
        // values.
        const std::string device = c.device;
        if (device == "touch") {
            UseTouch();
        } else {
            UsePad(device == "pad" ? InputDeviceInterface::KindPad : InputDeviceInterface::KindKeyboard);
        }
        GameSettings::Instance().SetPromptStyle(c.style);
        Prompt(200, 50, c.column, "Go");
        const QueuedQuad* glyph = GlyphQuad();
        if (!c.glyph) {
            EXPECT_EQ(glyph, nullptr);
            continue;
        }
        // Stops the test before a missing glyph is dereferenced.
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->Source(), *c.glyph);
    }
}

// The right and bottom edges are outside: x 199 and y 63 are the last units that count, while 200
// and 64 miss.
TEST_F(UiManagerPromptTest, ThePointerIsOverThePromptFromXMinusWidth) {
    UsePad();
    GameSettings::Instance().SetPromptStyle(0);
    // The prompt covers (175, 50, 25, 14).
    struct Case {
        IntPoint2 pointer;
        bool over;
    };
    const std::vector<Case> cases = {
        {IntPoint2(175, 50), true},  {IntPoint2(174, 50), false}, {IntPoint2(199, 63), true},
        {IntPoint2(200, 50), false}, {IntPoint2(180, 64), false}, {IntPoint2(180, 49), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.X << "," << c.pointer.Y);
        const auto [width, hovered] = Prompt(200, 50, 0, "Go", c.pointer);
        EXPECT_EQ(hovered, c.over);
        for (const QueuedQuad& quad : quads) {
            // Hovering turns the frame parts white; the glyph is skipped by its source because it
            // does not carry the frame's colour.
            if (quad.Source() != IntRect(1120, 98, 9, 12)) {
                EXPECT_EQ(quad.Colour, c.over ? PackedColor::White : FrameRed);
            }
        }
    }
    // A raised touch prompt is hovered where it is drawn.
    UseTouch();
    // The raised frame covers y 39 to 62, so 39 is over it and 63 is not, although an unraised
    // frame from 50 to 73 would contain 63.
    EXPECT_TRUE(Prompt(200, 50, 0, "Go", IntPoint2(176, 39), true).second);
    EXPECT_FALSE(Prompt(200, 50, 0, "Go", IntPoint2(176, 63), true).second);
}

// Centring truncates: 100 - 9 / 2 gives 96, and 60 - 6 gives 54. The shadow is three dark copies,
// one unit right, one diagonal and one down, queued before the gold glyph so that it stays on top.
TEST_F(UiManagerPromptTest, TheActionGlyphIsCentredAndShadowedUnlessAsked) {
    UsePad();
    GameSettings::Instance().SetPromptStyle(0);
    const PackedColor gold = PackedColor::FromRgbaBytes(255, 173, 59, 255);
    // Action 24 is binding 4, pad button A by default: glyph (1120, 98, 9, 12) centred on (100, 60).
    const IntRect a(1120, 98, 9, 12);
    ExpectQuads(Queued([&](fw::QuadBatch& b) { UiManager::Instance().DrawActionGlyph(b, 24, 100, 60, gold, Dark, false); }),
                {
                    {IntRect(97, 54, 9, 12), a, Dark},
                    {IntRect(97, 55, 9, 12), a, Dark},
                    {IntRect(96, 55, 9, 12), a, Dark},
                    {IntRect(96, 54, 9, 12), a, gold},
                });
    ExpectQuads(Queued([&](fw::QuadBatch& b) { UiManager::Instance().DrawActionGlyph(b, 24, 100, 60, gold, Dark, true); }),
                {{IntRect(96, 54, 9, 12), a, gold}});
    // The glyph follows the binding and does not exchange confirm and back.
    InputBindings::Instance().PadBindings[4] = InputStateValue(PadCode::B);
    // Button B keeps the second glyph of the style 2 row, at 1131, where a column prompt with a
    // pad would show the first. Being 10 wide it starts at 100 - 5 = 95.
    GameSettings::Instance().SetPromptStyle(2);
    ExpectQuads(Queued([&](fw::QuadBatch& b) { UiManager::Instance().DrawActionGlyph(b, 24, 100, 60, gold, Dark, true); }),
                {{IntRect(95, 54, 10, 12), IntRect(1131, 114, 10, 12), gold}});
}

TEST_F(UiManagerPromptTest, ActionsOutsideTheRebindableRangeOrBadButtonsDrawNothing) {
    UsePad();
    GameSettings::Instance().SetPromptStyle(0);
    UiManager& ui = UiManager::Instance();
    // With action 24 at binding 4, these ids would land on bindings -1 and 12, just outside the
    // range on either side.
    for (const std::int32_t id : {19, 32}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Queued([&](fw::QuadBatch& b) { ui.DrawActionGlyph(b, id, 100, 60, Dark, Dark, false); }).empty());
        // Starts true so that the false checked below must come from the call. The pointer is put
        // where a drawn prompt would lie.
        bool hovered = true;
        EXPECT_TRUE(Queued([&](fw::QuadBatch& b) {
                        hovered = ui.DrawActionPrompt(b, 200, 50, id, "Go", FrameRed, IntPoint2(190, 55));
                    }).empty());
        EXPECT_FALSE(hovered);
        EXPECT_EQ(DrawnText(), "");
        EXPECT_EQ(ui.MeasureActionGlyph(id, true), 0);
    }
    // A stored binding past the glyph row.
    for (const std::int32_t code : {17, -3, 1000}) {
        SCOPED_TRACE(code);
        InputBindings::Instance().PadBindings[4] = InputStateValue(code);
        EXPECT_TRUE(Queued([&](fw::QuadBatch& b) { ui.DrawActionGlyph(b, 24, 100, 60, Dark, Dark, false); }).empty());
        EXPECT_EQ(ui.MeasureActionGlyph(24, true), 0);
    }
    // In touch play no glyph is drawn.
    InputBindings::Instance().PadBindings[4] = InputStateValue(PadCode::A);
    UseTouch();
    EXPECT_TRUE(Queued([&](fw::QuadBatch& b) { ui.DrawActionGlyph(b, 24, 100, 60, Dark, Dark, false); }).empty());
}

// With a pad the flag adds one unit to the 9-wide glyph. The key frame is 23 wide with or without
// it, and touch play measures like the keyboard.
TEST_F(UiManagerPromptTest, TheActionGlyphMeasuresThePadGlyphOrTheKeyFrame) {
    UiManager& ui = UiManager::Instance();
    GameSettings::Instance().SetPromptStyle(0);
    UsePad();
    EXPECT_EQ(ui.MeasureActionGlyph(24, false), 9);
    EXPECT_EQ(ui.MeasureActionGlyph(24, true), 10);
    // Without a pad: the key's name (4 units a letter) in a frame of two 4-unit caps, less one.
    InputBindings::Instance().KeyBindings[4].DisplayName = "Jump";
    for (const bool keyboard : {false, true}) {
        keyboard ? UsePad(InputDeviceInterface::KindKeyboard) : UseTouch();
        EXPECT_EQ(ui.MeasureActionGlyph(24, false), 16 + 4 + 4 - 1);
        EXPECT_EQ(ui.MeasureActionGlyph(24, true), 23);
    }
}

// The geometry equals that of the column prompt above, but the frame colour comes from the caller
// and the glyph is queued after the whole frame instead of before its left cap.
TEST_F(UiManagerPromptTest, AnActionPromptWithAPadCarriesTheBoundGlyph) {
    UsePad();
    GameSettings::Instance().SetPromptStyle(0);
    const PackedColor blue = PackedColor::FromRgbaBytes(35, 54, 99, 255);
    bool hovered = true;
    std::vector<QueuedQuad> drawn = Queued([&](fw::QuadBatch& b) {
        hovered = UiManager::Instance().DrawActionPrompt(b, 200, 50, 24, "Go", blue, std::nullopt);
    });
    EXPECT_FALSE(hovered);
    ExpectQuads(drawn, {
                           {IntRect(197, 50, 3, 14), RightCap, blue},
                           {IntRect(177, 50, 21, 14), Middle, blue},
                           {IntRect(175, 50, 3, 14), LeftCap, blue},
                           {IntRect(178, 50, 9, 12), IntRect(1120, 98, 9, 12), Dark},
                       });
    ASSERT_EQ(DrawnText(), "Go");
    EXPECT_EQ(Glyphs()[0].x, 190.0f);
    EXPECT_EQ(Glyphs()[0].y, 49.0f);
    // Hovered from its left edge: the frame turns white.
    drawn = Queued([&](fw::QuadBatch& b) {
        // The top left corner of the frame counts as inside.
        hovered = UiManager::Instance().DrawActionPrompt(b, 200, 50, 24, "Go", blue, IntPoint2(175, 50));
    });
    EXPECT_TRUE(hovered);
    EXPECT_EQ(drawn[0].Colour, PackedColor::White);
}

// The label's width is added to x, so the right edge is 210 and the 19-wide frame starts at 191.
// The middle begins directly after the left cap at 194 and overlaps only the right cap. The label
// sits at 191 + 5 = 196.
TEST_F(UiManagerPromptTest, AnActionPromptInTouchPlayMovesRightByItsLabel) {
    UseTouch();
    const PackedColor blue = PackedColor::FromRgbaBytes(35, 54, 99, 255);
    // Scale 1.3: "Go" 10 wide (10.4 truncated), 13 high, so 2 units taller; right edge 200 + 10.
    bool hovered = false;
    const std::vector<QueuedQuad> drawn = Queued([&](fw::QuadBatch& b) {
        // y 65 is the last row of the 16-unit frame and would miss one of 14, so this also proves
        // that the hit area grows with the label.
        hovered = UiManager::Instance().DrawActionPrompt(b, 200, 50, 24, "Go", blue, IntPoint2(192, 65));
    });
    EXPECT_TRUE(hovered);
    ExpectQuads(drawn, {
                           {IntRect(207, 50, 3, 16), RightCap, PackedColor::White},
                           {IntRect(194, 50, 14, 16), Middle, PackedColor::White},
                           {IntRect(191, 50, 3, 16), LeftCap, PackedColor::White},
                       });
    ASSERT_EQ(DrawnText(), "Go");
    EXPECT_EQ(Glyphs()[0].x, 196.0f);
    EXPECT_FLOAT_EQ(Glyphs()[0].scale, 1.3f);
    EXPECT_FALSE(Queued([&](fw::QuadBatch& b) {
                     // The hit area starts at 192 here: a pointer on the left cap's first column,
                     // 191, does not count as over.
                     hovered = UiManager::Instance().DrawActionPrompt(b, 200, 50, 24, "Go", blue, IntPoint2(191, 55));
                 }).empty());
    EXPECT_FALSE(hovered);
}

// Runs without the fixture, on the manager as it stands. The first comparison ties the size to the
// shared rectangle; the second pins the numbers, so a change of that rectangle's size cannot pass
// unnoticed.
TEST(UiManagerCorner, TheCornerButtonIsTheMinimapFramesSizeAtItsPlace) {
    const UiManager& ui = UiManager::Instance();
    EXPECT_EQ(ui.GetCornerButtonRect(),
              IntRect(413, 14, ui.Shared.CornerButtonRect.Width, ui.Shared.CornerButtonRect.Height));
    EXPECT_EQ(ui.GetCornerButtonRect(), IntRect(413, 14, 57, 57));
}

}  // namespace
}  // namespace game::interfacetest
