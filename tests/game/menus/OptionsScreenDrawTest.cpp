#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/ContentNames.h"
#include "game/core/TextTables.h"
#include "game/menus/OptionsScreen.h"
#include "game/services/InputStateValue.h"
#include "tests/game/interface/InterfaceDrawFixture.h"
#include "tools/writers/LanguageFileWriter.h"

namespace game::interfacetest {
namespace {

using fw::IntRect;
using testsupport::QueuedQuad;

// The interface fixture's device, sheets and font (10-unit lines, letters 4 units wide), language 0,
// and a fresh options screen whose sounds are dropped. The text tables keep the first language 0 any
// test of the program read, so these tests check where texts go, never what they say.
class OptionsScreenDrawTest : public InterfaceDrawTest {
protected:
    void SetUp() override {
        InterfaceDrawTest::SetUp();
        const std::vector<testsupport::LanguageFileWriter::Entry> texts = {
            {1, 0, "Lang"},  {1, 1, "English"}, {1, 3, "Shake"}, {1, 5, "Panel"}, {1, 6, "Timer"}, {1, 49, "On"},
            {1, 50, "Off"},  {1, 51, "Game"},   {1, 53, "Sound"}, {1, 54, "Keys"}, {1, 55, "Help"}, {1, 56, "Back"},
            {1, 42, "Reset"}, {1, 22, "Music"}, {1, 23, "Sfx"},   {1, 59, "Tut"},  {1, 86, "Notes"}};
        bundle_.Write(ContentNames::LanguageFilePath(0), testsupport::LanguageFileWriter::FromEntries(9, texts).Build());
        TextTables::Instance().LoadLanguage(0);
        saved_ = std::make_unique<GameSettings>(GameSettings::Instance());
        options.SetSoundPlayer([](std::int32_t) {});
    }
    void TearDown() override {
        GameSettings::Instance() = *saved_;
        InterfaceDrawTest::TearDown();
    }

    std::vector<QueuedQuad> Draw() {
        return Queued([this](fw::QuadBatch& b) { options.Draw(b); });
    }
    static std::vector<QueuedQuad> WithSource(const std::vector<QueuedQuad>& quads, const IntRect& source) {
        std::vector<QueuedQuad> found;
        std::copy_if(quads.begin(), quads.end(), std::back_inserter(found),
                     [&](const QueuedQuad& q) { return q.Source() == source; });
        return found;
    }
    static void PointAt(std::int32_t x, std::int32_t y) {
        auto device = std::make_unique<FakeInputDevice>(true, InputDeviceInterface::KindKeyboard);
        device->pointer = fw::IntPoint2(x, y);
        InputBindings::Instance().SetActiveDevice(std::move(device));
    }

    OptionsScreen options;

private:
    std::unique_ptr<GameSettings> saved_;
};

TEST_F(OptionsScreenDrawTest, ThePanelTakesTheLayoutOfTheInputInUse) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const IntRect leftFrame = catalog.GetOptionsFrames()[0];
    const IntRect rightFrame = catalog.GetOptionsFrames()[2];
    struct Case {
        bool pad;
        IntRect left;
        IntRect right;
        float tabBarX;
        std::size_t separators;
    };
    for (const Case& c : {Case{false, IntRect(38, 56, 48, 170), IntRect(395, 56, 47, 170), 40.0f, 2},
                          Case{true, IntRect(88, 64, 48, 138), IntRect(345, 64, 47, 138), 90.0f, 3}}) {
        if (c.pad) {
            UsePad();
        } else {
            UseTouch();
        }
        const std::vector<QueuedQuad> quads = Draw();
        ASSERT_FALSE(quads.empty());
        EXPECT_EQ(quads[0].Destination(), IntRect(0, 0, 480, 270)) << "the dim comes first";
        const std::vector<QueuedQuad> lefts = WithSource(quads, leftFrame);
        ASSERT_EQ(lefts.size(), 1u) << c.pad;
        EXPECT_EQ(lefts[0].Destination(), c.left);
        EXPECT_EQ(lefts[0].Colour, options.TextColor);
        const std::vector<QueuedQuad> rights = WithSource(quads, rightFrame);
        ASSERT_EQ(rights.size(), 1u);
        EXPECT_EQ(rights[0].Destination(), c.right);
        // The tab bar leads the text: three headers without a pad, four with one.
        ASSERT_FALSE(Glyphs().empty());
        EXPECT_EQ(Glyphs()[0].x, c.tabBarX);
        const std::string text = DrawnText();
        EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '|')), c.separators);
        // The pad's tab glyphs flank the headers only with a pad.
        const std::vector<QueuedQuad> glyphs = WithSource(quads, options.TabGlyphRects[1][1]);
        EXPECT_EQ(glyphs.size(), c.pad ? 1u : 0u);
    }
}

TEST_F(OptionsScreenDrawTest, VolumesShowTenSegmentsAndTheSlideFrameShowsNoRows) {
    GameSettings& settings = GameSettings::Instance();
    settings.SetMusicVolume(0);
    settings.SetSoundVolume(10);
    options.NextTab();
    ASSERT_EQ(options.Tab, 3);
    PointAt(5, 5);
    // Right after the tab change: frame, headers and prompts, no rows, and the pointer is not taken.
    const FrameStrip& bar = SpriteAtlasCatalog::Instance().GetPromptJoinGlyphs();
    const auto selectionBars = [&](const std::vector<QueuedQuad>& drawn) {
        const std::vector<QueuedQuad> middles = WithSource(drawn, bar[1]);
        return std::count_if(middles.begin(), middles.end(),
                             [](const QueuedQuad& q) { return q.Destination().Width == 400 - 20; });
    };
    std::vector<QueuedQuad> quads = Draw();
    EXPECT_TRUE(WithSource(quads, options.VolumeSegmentRects[0]).empty());
    EXPECT_EQ(selectionBars(quads), 0);
    EXPECT_FALSE(WithSource(quads, bar[2]).empty()) << "the back prompt is drawn";
    EXPECT_EQ(options.PointerLastSeen, fw::IntPoint2::Zero);

    options.SlideOffset = 2;
    quads = Draw();
    const std::vector<QueuedQuad> empty = WithSource(quads, options.VolumeSegmentRects[1]);
    const std::vector<QueuedQuad> filled = WithSource(quads, options.VolumeSegmentRects[0]);
    EXPECT_EQ(empty.size(), 10u);
    EXPECT_EQ(filled.size(), 10u);
    // The music row is selected: all its segments take the selected text colour.
    for (const QueuedQuad& q : empty) {
        EXPECT_EQ(q.Colour, options.SelectedTextColor);
    }
    for (const QueuedQuad& q : filled) {
        EXPECT_EQ(q.Colour, options.TextColor);
    }
    EXPECT_EQ(selectionBars(quads), 1);
    EXPECT_EQ(options.PointerLastSeen, fw::IntPoint2(5, 5));
}

TEST_F(OptionsScreenDrawTest, AMovedPointerSelectsTheRowUnderItAndARestingOneDoesNot) {
    // Touch layout: headers at scale 1.5 are 15 units high, so rows start at 50 - 18 + 15 + 7 = 54,
    // 20 apart; tab 1's third row is option 4.
    PointAt(200, 54 + 2 * 20 + 5);
    Draw();
    EXPECT_EQ(options.OptionId, 4);
    EXPECT_GT(options.NoteFlashTimer, 0.0f);
    options.OptionId = 1;
    Draw();
    EXPECT_EQ(options.OptionId, 1) << "the pointer has not moved since the last frame";
    EXPECT_EQ(options.HoveredControl, 0) << "without a pad the value arrows are not offered";
}

// The hit areas the screen answers are where its draw takes the pointer, in both layouts: a pointer
// in a header's middle hovers that tab, in the back prompt's middle the back control, and on an option
// value's middle it selects the row; in touch play a tap there steps the value up.
TEST_F(OptionsScreenDrawTest, ItsHitAreasAreWhereTheDrawTakesThePointer) {
    GameSettings::Instance().SetMusicVolume(4);
    const auto pointAt = [](bool pad, fw::IntPoint2 point) {
        auto device = std::make_unique<FakeInputDevice>(
            !pad, pad ? InputDeviceInterface::KindPad : InputDeviceInterface::KindKeyboard);
        device->pointer = point;
        InputBindings::Instance().SetActiveDevice(std::move(device));
    };
    const auto middle = [](const IntRect& r) { return fw::IntPoint2(r.X + r.Width / 2, r.Y + r.Height / 2); };
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "touch");
        pointAt(pad, fw::IntPoint2(0, 0));
        EXPECT_FALSE(options.TabHitArea(2).has_value()) << "tab 2 has no header";
        EXPECT_EQ(options.TabHitArea(4).has_value(), pad) << "tab 4's header shows only with a pad";
        for (const std::int32_t tab : {1, 3, 4, 5}) {
            const std::optional<IntRect> header = options.TabHitArea(tab);
            if (!header) {
                continue;
            }
            pointAt(pad, middle(*header));
            Draw();
            EXPECT_EQ(options.HoveredTab, tab);
        }
        pointAt(pad, middle(options.BackPromptHitArea()));
        Draw();
        EXPECT_EQ(options.HoveredControl, 5);

        options.Tab = 3;
        options.OptionId = 14;
        EXPECT_FALSE(options.OptionValueHitArea(1).has_value()) << "an option of another tab";
        const std::optional<IntRect> bar = options.OptionValueHitArea(13);
        ASSERT_TRUE(bar.has_value());
        pointAt(pad, middle(*bar));
        Draw();
        EXPECT_EQ(options.OptionId, 13);
        if (!pad) {
            EXPECT_FALSE(options.HandleInput(true));
            EXPECT_EQ(GameSettings::Instance().MusicVolume(), 5);
        }
        options.ResetView();
    }
}

TEST_F(OptionsScreenDrawTest, BindingsSharingAPadButtonShowInTheConflictColour) {
    UsePad();
    InputBindings& bindings = InputBindings::Instance();
    for (std::int32_t slot = 0; slot < InputBindings::ActionCount; ++slot) {
        bindings.PadBindings[static_cast<std::size_t>(slot)] = InputStateValue(slot);
    }
    bindings.PadBindings[1] = InputStateValue(PadCode::A);
    bindings.PadBindings[2] = InputStateValue(PadCode::Start);
    // Style 1 keeps the prompts' glyphs (back 1, reset 2) off the ones the rows show.
    GameSettings::Instance().SetPromptStyle(1);
    options.Tab = 4;
    options.OptionId = 16;
    options.PreviousOptionId = 16;
    EXPECT_TRUE(options.IsPadButtonShared(20));
    EXPECT_TRUE(options.IsPadButtonShared(21));
    EXPECT_FALSE(options.IsPadButtonShared(22));

    const auto& glyphs = SpriteAtlasCatalog::Instance().GetPromptGlyphRows()[static_cast<std::size_t>(
        GameSettings::Instance().PromptStyle())];
    const std::vector<QueuedQuad> quads = Draw();
    // With a pad seven binding rows fit below the three options: rows 20-22 are shown.
    const std::vector<QueuedQuad> shared = WithSource(quads, glyphs[0]);
    ASSERT_EQ(shared.size(), 2u);
    for (const QueuedQuad& q : shared) {
        EXPECT_EQ(q.Colour, options.ConflictColor);
    }
    const std::vector<QueuedQuad> own = WithSource(quads, glyphs[PadCode::Start]);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].Colour, options.TextColor);
    EXPECT_TRUE(WithSource(quads, glyphs[3]).empty()) << "row 23 lies below the shown rows";

    // Scrolled one row: the up arrow takes the text colour, the down arrow the accent colour.
    const FrameStrip& arrows = SpriteAtlasCatalog::Instance().GetArrowGlyphs();
    std::vector<QueuedQuad> scrolled = Draw();
    EXPECT_EQ(WithSource(scrolled, arrows[2])[0].Colour, options.AccentColor);
    EXPECT_EQ(WithSource(scrolled, arrows[3])[0].Colour, options.TextColor);
    options.ScrollOffset = -1;
    scrolled = Draw();
    EXPECT_EQ(WithSource(scrolled, arrows[2])[0].Colour, options.TextColor);
    EXPECT_EQ(WithSource(scrolled, arrows[3])[0].Colour, options.AccentColor);
}

}  // namespace
}  // namespace game::interfacetest
