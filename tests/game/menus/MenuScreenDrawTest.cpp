/*
 * Checks what the title menu queues for drawing, and how drawing also updates the highlight and
 * the dialog hovers. A test picks a language and an input device, sets the menu's fields directly,
 * then calls Draw and compares the returned quads by position: scene first, then entries, then a
 * dialog if one is open. The language, profile and transition are shared singletons, so the
 * fixture puts them in a known state before a test and restores the language and resets the
 * profile afterwards. Expected label positions are worked out from the catalog's source rectangles
 * rather than written as fixed numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "game/core/ScreenTransition.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/menus/GameSettings.h"
#include "game/menus/MenuScreen.h"
#include "game/services/PlayerProfile.h"
#include "tests/game/interface/InterfaceDrawFixture.h"

namespace game::interfacetest {
namespace {

using testsupport::QueuedQuad;

// Each strip is 4 units wide, so 120 of them span the 480-unit screen.
constexpr std::int32_t SkyStrips = 120;
// Index of the first menu entry's quad on the main list: 120 strips, 8 further scene quads (120 to
// 127), then the drips from 128 on. Adding or removing a scene layer shifts every index the tests
// use.
constexpr std::int32_t SceneQuads = SkyStrips + 8 + MenuScreen::DripCount;

// The interface fixture's device and sheets (the title art shares sheet (3, 2) with the prompts) and a
// fresh title menu on its main list.
class MenuScreenDrawTest : public InterfaceDrawTest {
protected:
    void SetUp() override {
        InterfaceDrawTest::SetUp();
        // Kept before a test changes it, because the settings singleton outlives the fixture.
        language_ = GameSettings::Instance().Language();
        PlayerProfile::Instance().ResetToDefaults();
        ScreenTransition::Instance().SetState(0);
        menu = std::make_unique<MenuScreen>();
        menu->Reset();
    }
    void TearDown() override {
        // A failed assertion in the helper returns from the helper only, so the rest of the
        // teardown still runs.
        SelectLanguage(language_);
        menu.reset();
        PlayerProfile::Instance().ResetToDefaults();
        InterfaceDrawTest::TearDown();
    }

    // Repeats the request until the settings report the wanted language, at most 16 times, and
    // does nothing if it is already selected. The assertion turns a language that never took
    // effect into a failure here instead of a puzzling mismatch in the quads.
    static void SelectLanguage(std::int32_t id) {
        GameSettings& settings = GameSettings::Instance();
        for (int i = 0; i < 16 && settings.Language() != id; ++i) {
            settings.SetLanguage(id);
        }
        ASSERT_EQ(settings.Language(), id);
    }
    // Makes a fake mouse the active device and returns a reference for moving its pointer between
    // draws. The bindings own the device after the move, so the reference must not be used once
    // another device has replaced it. An empty optional means there is no pointer.
    FakeInputDevice& UseMouse(std::optional<fw::IntPoint2> pointer) {
        auto device = std::make_unique<FakeInputDevice>(false, InputDeviceInterface::KindKeyboard);
        device->pointer = pointer;
        FakeInputDevice& raw = *device;
        InputBindings::Instance().SetActiveDevice(std::move(device));
        return raw;
    }
    // Runs one real menu draw and returns its quads. The call also applies pointer hover to the
    // cursor and dialog flags, so some tests call it only for that effect.
    std::vector<QueuedQuad> Draw() {
        return Queued([&](fw::QuadBatch& b) { menu->Draw(b); });
    }
    // The label image of an entry for the language and the profile as they are.
    static fw::IntRect Label(std::int32_t entry) {
        // A language's row holds a frame at index 1 that no entry uses here: entry 0 takes frame
        // 0, entry 1 frame 2 and entry 2 frame 3.
        const auto& rows = SpriteAtlasCatalog::Instance().GetLanguageLabelFrames();
        return rows[static_cast<std::size_t>(GameSettings::Instance().Language())][static_cast<std::size_t>(
            entry == 0 ? 0 : entry + 1)];
    }

    std::unique_ptr<MenuScreen> menu;

private:
    std::int32_t language_ = 0;
};

TEST_F(MenuScreenDrawTest, TheTitleCardShowsItsBackdropEmblemAndTheLogoOfTheLanguage) {
    menu->ResetToTitleCard();
    struct Case {
        std::int32_t language;
        std::size_t logo;
        std::int32_t x;
        std::int32_t y;
    };
    // Languages 0 and 10 expect the same logo and position. The others each have their own art
    // rectangle, drawn unscaled.
    for (const Case c : {Case{0, 1, 129, 65}, Case{7, 2, 158, 60}, Case{8, 5, 144, 82}, Case{9, 4, 153, 70},
                         Case{11, 3, 158, 62}, Case{10, 1, 129, 65}}) {
        SCOPED_TRACE(c.language);
        SelectLanguage(c.language);
        const std::vector<QueuedQuad> quads = Draw();
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_EQ(quads[0].Destination(), fw::IntRect(0, 0, 480, 270));
        EXPECT_EQ(quads[0].Source(), menu->TitleArtRects[0]);
        EXPECT_EQ(quads[1].Destination(), fw::IntRect(168, 58, 143, 143));
        const fw::IntRect logo = menu->TitleArtRects[c.logo];
        EXPECT_EQ(quads[2].Source(), logo);
        EXPECT_EQ(quads[2].Destination(), fw::IntRect(c.x, c.y, logo.Width, logo.Height));
        EXPECT_TRUE(Glyphs().empty());
    }
}

TEST_F(MenuScreenDrawTest, TheTitleCardPromptIsShadowedTwiceAndHiddenWhileAPassIsPending) {
    menu->ResetToTitleCard();
    menu->BlinkOn = true;
    Draw();
    std::vector<TextRun> runs = Glyphs();
    ASSERT_FALSE(runs.empty());
    // The same text is queued three times, so pass k starts at glyph k * length: a shadow, a
    // second shadow one unit left and one down, and the white text last, on top.
    ASSERT_EQ(runs.size() % 3, 0u);
    const std::size_t length = runs.size() / 3;
    EXPECT_EQ(runs[0].colour, MenuScreen::PromptShadowColor);
    EXPECT_FLOAT_EQ(runs[0].y, 204.0f);
    EXPECT_FLOAT_EQ(runs[length].x, runs[0].x - 1.0f);
    EXPECT_FLOAT_EQ(runs[length].y, 205.0f);
    EXPECT_EQ(runs[2 * length].colour, fw::PackedColor::White);
    EXPECT_FLOAT_EQ(runs[2 * length].y, 204.0f);

    // BlinkOn is still true, so only the pending state can be hiding the prompt.
    menu->PendingState = MenuScreen::StateMainList;
    Draw();
    EXPECT_TRUE(Glyphs().empty());
}

TEST_F(MenuScreenDrawTest, TheSceneLayersItsStripsAnimationsAndBobbingDrips) {
    SelectLanguage(0);
    UsePad();
    menu->Animators[2].Frame = 9;
    menu->DripPhases.fill(0.0f);
    // A quarter turn (pi / 2), where the sine is 1; the other drips stay at phase 0.
    menu->DripPhases[3] = 1.5707964f;
    const std::vector<QueuedQuad> quads = Draw();
    // One label quad for each of the three entries follows the scene.
    ASSERT_EQ(quads.size(), static_cast<std::size_t>(SceneQuads + 3));
    for (std::int32_t i = 0; i < SkyStrips; ++i) {
        ASSERT_EQ(quads[static_cast<std::size_t>(i)].Destination(), fw::IntRect(4 * i, 0, 4, 270));
    }
    EXPECT_EQ(quads[120].Destination(), fw::IntRect(0, 46, 480, 224));
    EXPECT_EQ(quads[121].Destination(), fw::IntRect(0, 42, 480, 228));
    EXPECT_EQ(quads[122].Source(), fw::IntRect(224, 1952, 224, 96));
    EXPECT_EQ(quads[122].Destination(), fw::IntRect(129, -39, 224, 96));
    EXPECT_EQ(quads[125].Destination(), fw::IntRect(0, 0, 480, 270));
    // Drip 3 at the top of its swing is 3 units below its rest.
    EXPECT_EQ(quads[128 + 3].Destination(), fw::IntRect(181, 59, 11, 25));
    // Phase 0 leaves drip 0 at its rest position.
    EXPECT_EQ(quads[128 + 0].Destination(), fw::IntRect(138, 75, 2, 4));
}

TEST_F(MenuScreenDrawTest, EntriesKeepTheirLastRowInBothLayoutsAndDoubleRightAlignedInTouchPlay) {
    struct Case {
        std::int32_t language;
        bool touch;
        std::int32_t lastTop;
    };
    for (const Case c : {Case{0, false, 243}, Case{7, false, 244}, Case{0, true, 243}, Case{7, true, 244}}) {
        SCOPED_TRACE(std::to_string(c.language) + (c.touch ? " touch" : ""));
        SelectLanguage(c.language);
        c.touch ? UseTouch() : UsePad();
        const std::vector<QueuedQuad> quads = Draw();
        ASSERT_EQ(quads.size(), static_cast<std::size_t>(SceneQuads + 3));
        const fw::IntRect source = Label(2);
        const std::int32_t scale = c.touch ? 2 : 1;
        // Bottom of the language's label row on the sheet; the rows are 32 apart, so language 7
        // gives 1035 + 224 = 1259.
        const std::int32_t rowBottom = c.language == 11 ? 1771 : 1035 + 32 * c.language;
        const std::int32_t width = scale * source.Width;
        const std::int32_t height = scale * source.Height;
        // Touch play puts the right edge at 463, the mirror of the left margin of 17 in the other
        // layout.
        const std::int32_t x = c.touch ? 480 - 17 - width : 17;
        // A label whose source ends exactly on the row bottom ends 12 below the entry's top: 243 +
        // 12 = 255 for language 0. One reaching 2 pixels past the row ends 2 units lower. That
        // offset is not doubled in touch play, though the size is.
        const std::int32_t y = c.lastTop + 12 - height + (source.Y + source.Height - rowBottom);
        EXPECT_EQ(quads.back().Source(), source);
        EXPECT_EQ(quads.back().Destination(), fw::IntRect(x, y, width, height));
        EXPECT_EQ(quads.back().Colour, MenuScreen::EntryColor);
    }
}

TEST_F(MenuScreenDrawTest, TheHighlightedEntryFlashesThenRestsOnAWhiteBar) {
    SelectLanguage(0);
    UsePad();
    const fw::IntRect source = Label(0);
    // Entry tops are 19 apart: 186 + 19 = 205 for entry 0, and 186 + 3 * 19 = 243 for the last, as
    // the layout test expects for language 0.
    const fw::IntRect label(17, 186 + 19 + 12 - source.Height + (source.Y + source.Height - 1035), source.Width,
                            source.Height);
    const fw::IntRect hit(label.X - 2, label.Y - 2, label.Width + 4, label.Height + 4);
    const fw::IntRect white = SpriteAtlasCatalog::Instance().GetSolidTexel3();
    struct Case {
        std::int32_t frame;
        std::vector<std::pair<fw::IntRect, fw::IntRect>> quads;
        fw::PackedColor lastColour;
    };
    // Frame 1 shows the bare label, frames 2 and 3 only a bar, first wide and low, then narrow and
    // tall. Frame 0 is the resting state, where the bar must come before the label or it would
    // cover it.
    const std::vector<Case> cases = {
        {1, {{label, source}}, fw::PackedColor::White},
        {2, {{fw::IntRect(hit.X - 6, hit.Y + 3, hit.Width + 12, hit.Height - 6), white}}, fw::PackedColor::White},
        {3, {{fw::IntRect(hit.X + 1, hit.Y - 1, hit.Width - 2, hit.Height + 2), white}}, fw::PackedColor::White},
        {0, {{hit, white}, {label, source}}, MenuScreen::EntryHighlightTextColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        menu->SelectFlashFrame = c.frame;
        const std::vector<QueuedQuad> quads = Draw();
        // The 2 are the labels of the entries that are not highlighted; the highlighted one adds
        // one or two quads.
        ASSERT_EQ(quads.size(), static_cast<std::size_t>(SceneQuads) + 2 + c.quads.size());
        for (std::size_t i = 0; i < c.quads.size(); ++i) {
            EXPECT_EQ(quads[SceneQuads + i].Destination(), c.quads[i].first);
            EXPECT_EQ(quads[SceneQuads + i].Source(), c.quads[i].second);
        }
        EXPECT_EQ(quads[SceneQuads + c.quads.size() - 1].Colour, c.lastColour);
    }
}

TEST_F(MenuScreenDrawTest, AMovingMouseClearsTheHighlightAndRestingOnAnEntrySelectsIt) {
    SelectLanguage(0);
    // A point away from the entries, so the draw has to drop the highlight that the reset put on
    // an entry.
    FakeInputDevice& mouse = UseMouse(fw::IntPoint2(400, 20));
    Draw();
    EXPECT_EQ(menu->Cursor, MenuScreen::CursorNone);

    const fw::IntRect source = Label(1);
    const std::int32_t top = 186 + 2 * 19;
    // The label's top left corner, which lies inside the hit area because that reaches 2 units
    // further out.
    mouse.pointer = fw::IntPoint2(17, top + 12 - source.Height + (source.Y + source.Height - 1035));
    Draw();
    EXPECT_EQ(menu->Cursor, MenuScreen::CursorOptions);
    // The pointer has not moved since the last draw; the selection must hold.
    Draw();
    EXPECT_EQ(menu->Cursor, MenuScreen::CursorOptions);

    // Behind a dialog the entries take no hover.
    menu->Cursor = MenuScreen::CursorPlay;
    menu->OldSaveOpen = true;
    // One unit to the right is a real movement but still on the options entry, so only the open
    // dialog can keep the cursor on play.
    mouse.pointer = fw::IntPoint2(18, mouse.pointer->Y);
    Draw();
    EXPECT_EQ(menu->Cursor, MenuScreen::CursorPlay);
}

TEST_F(MenuScreenDrawTest, EachEntryTakesThePointerInTheAreaItReportsInBothLayouts) {
    SelectLanguage(0);
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "pad");
        touch ? UseTouch() : UsePad();
        // With no highlight each entry is exactly one quad, so entry n sits at SceneQuads + n.
        menu->Cursor = MenuScreen::CursorNone;
        const std::vector<QueuedQuad> quads = Draw();
        ASSERT_EQ(quads.size(), static_cast<std::size_t>(SceneQuads + 3));
        for (std::int32_t entry = 0; entry < 3; ++entry) {
            const std::optional<fw::IntRect> area = menu->EntryHitArea(entry);
            ASSERT_TRUE(area.has_value());
            const fw::IntRect label = quads[static_cast<std::size_t>(SceneQuads + entry)].Destination();
            EXPECT_EQ(*area, fw::IntRect(label.X - 2, label.Y - 2, label.Width + 4, label.Height + 4));
        }
    }
    EXPECT_FALSE(menu->EntryHitArea(-1).has_value());
    EXPECT_FALSE(menu->EntryHitArea(3).has_value());

    // A mouse resting on an area's corner highlights that entry.
    FakeInputDevice& mouse = UseMouse(std::nullopt);
    // Asked for after the mouse became the active device, since the entry layout depends on the
    // device.
    const fw::IntRect credits = menu->EntryHitArea(MenuScreen::CursorCredits).value();
    mouse.pointer = fw::IntPoint2(credits.X, credits.Y);
    Draw();
    EXPECT_EQ(menu->Cursor, MenuScreen::CursorCredits);
}

TEST_F(MenuScreenDrawTest, WithBothDialogsDueOnlyTheNoticeAndItsOnePromptAreDrawn) {
    SelectLanguage(0);
    FakeInputDevice& mouse = UseMouse(fw::IntPoint2(240, 213));
    menu->NoticeOpen = true;
    menu->OldSaveOpen = true;
    // A stale hover that the draw has to clear, as the notice offers only the confirm prompt.
    menu->DialogBackHover = true;
    const std::vector<QueuedQuad> quads = Draw();
    ASSERT_GT(quads.size(), static_cast<std::size_t>(SceneQuads + 4));
    // The dimming quad follows the three labels and covers the whole screen, so the dialog is
    // drawn over a darkened menu.
    const QueuedQuad& dim = quads[SceneQuads + 3];
    EXPECT_EQ(dim.Destination(), fw::IntRect(0, 0, 480, 270));
    EXPECT_EQ(dim.Colour, SpriteAtlasCatalog::Instance().GetDarkColour() * 0.85f);
    EXPECT_TRUE(menu->DialogConfirmHover);
    EXPECT_FALSE(menu->DialogBackHover);
    const std::size_t noticeQuads = quads.size();

    menu->NoticeOpen = false;
    // 24 units lower, on the back prompt. OldSaveOpen is still set, so closing the notice is
    // enough to bring up the second dialog.
    mouse.pointer = fw::IntPoint2(240, 237);
    const std::vector<QueuedQuad> oldSave = Draw();
    EXPECT_GT(oldSave.size(), noticeQuads);
    EXPECT_FALSE(menu->DialogConfirmHover);
    EXPECT_TRUE(menu->DialogBackHover);

    // Without a pointer nothing is hovered.
    mouse.pointer.reset();
    Draw();
    EXPECT_FALSE(menu->DialogConfirmHover);
    EXPECT_FALSE(menu->DialogBackHover);
}

// Neither the main list nor the title card may queue a partial picture once the catalog's content
// is unloaded.
TEST_F(MenuScreenDrawTest, NothingIsDrawnWithoutTheTitleArt) {
    SpriteAtlasCatalog::Instance().UnloadContent(true);
    EXPECT_TRUE(Draw().empty());
    menu->ResetToTitleCard();
    EXPECT_TRUE(Draw().empty());
}

}  // namespace
}  // namespace game::interfacetest
