/*
 * Drives a picture story by clock and by press and checks its phases, sounds and drawing. A page
 * runs through phases 1 to 5: fade-in, pause, typing, hold and fade-out. Update moves the clock
 * on, while Advance stands for a press and cuts a phase short, except the pause. The tests call
 * Update once before the first press, since that call takes the story out of phase 0 and starts
 * page 0 with its sound.
 */
#include "game/menus/MenuSubPanel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "game/core/ContentNames.h"
#include "tests/game/menus/ScreenDrawFixture.h"

namespace game {
namespace {

using testsupport::QueuedQuad;

// A power of two keeps the summed time exact in a float, so a phase limit falls on a known step: 4
// s is exactly 256 steps.
constexpr float Step = 1.0f / 64.0f;

class MenuSubPanelTest : public screentest::ScreenDrawTest {
protected:
    void SetUp() override {
        ScreenDrawTest::SetUp();
        // Each started sound gets an instance of its own; stops are recorded by the sound they stop.
        panel.SetSounds(
            [this](std::int32_t sound) {
                sounds.push_back(sound);
                // The handle is a made-up pointer into instances, not a real audio object: sound
                // 66 becomes the address of instances[66], and the stop callback subtracts the
                // array's start to get 66 back. Sound numbers must stay below 128, the size of the
                // array.
                return FmodEventInstanceHandle{
                    reinterpret_cast<AudioKitEventInstance*>(&instances[static_cast<std::size_t>(sound)])};
            },
            [this](FmodEventInstanceHandle instance) {
                stopped.push_back(static_cast<std::int32_t>(reinterpret_cast<char*>(instance.handle) - instances.data()));
            });
    }

    void Steps(std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) {
            panel.Update(Step);
        }
    }
    // Leaves out sound 65, so that the tests compare just the pages' own sounds, from 66 for page
    // 0 to 71 for page 5.
    std::vector<std::int32_t> PageSounds() const {
        std::vector<std::int32_t> pages;
        for (const std::int32_t sound : sounds) {
            if (sound != 65) {
                pages.push_back(sound);
            }
        }
        return pages;
    }
    // The top of the continue prompt's right cap, or -1 when no prompt is drawn.
    static std::int32_t PromptTop(const std::vector<QueuedQuad>& quads) {
        const std::vector<QueuedQuad> caps = WithSource(quads, SpriteAtlasCatalog::Instance().GetPromptJoinGlyphs()[2]);
        return caps.empty() ? -1 : caps[0].Destination().Y;
    }

    std::array<char, 128> instances{};
    std::vector<std::int32_t> stopped;
    // Declared last, so it is destroyed before the array and the list that its sound callbacks
    // use.
    MenuSubPanel panel;
};

TEST_F(MenuSubPanelTest, TheStoryReadsItsCaptionsFromTheContentTables) {
    EXPECT_EQ(panel.TextIds, ContentNames::StoryTextIds);
    EXPECT_EQ(panel.TextAlignments, ContentNames::StoryTextAlignments);
    for (const std::int32_t id : ContentNames::StoryTextIds) {
        EXPECT_GE(id, ContentNames::DialogueTextEnd) << "clear of the dialogue lines' texts";
    }
    EXPECT_EQ(panel.PanelRects[5], fw::IntRect(480, 540, 480, 270));
}

TEST_F(MenuSubPanelTest, AdvanceHurriesEachPictureAndEachPictureHasItsOwnSound) {
    panel.Update(Step);
    EXPECT_EQ(panel.Phase, 1);
    EXPECT_EQ(panel.PhaseTimer, Step) << "the first start keeps the step's time";
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{66}));
    for (std::int32_t page = 0; page < MenuSubPanel::PageCount; ++page) {
        SCOPED_TRACE(page);
        // The first press skips the pause and goes from phase 1 straight to 3; the timer starts
        // from zero after a press.
        for (const std::int32_t phase : {3, 4, 5}) {
            panel.Advance();
            EXPECT_EQ(panel.Page, page);
            EXPECT_EQ(panel.Phase, phase);
            EXPECT_EQ(panel.PhaseTimer, 0.0f);
        }
        panel.Advance();
        EXPECT_EQ(panel.Page, page + 1) << "a press in the fade-out moves on at once";
    }
    EXPECT_TRUE(panel.IsFinished());
    EXPECT_EQ(PageSounds(), (std::vector<std::int32_t>{66, 67, 68, 69, 70, 71}));
    EXPECT_EQ(stopped, (std::vector<std::int32_t>{66, 67, 68, 69, 70, 71})) << "the last one too, at the end";
    panel.Update(10.0f);
    panel.Advance();
    EXPECT_EQ(panel.Page, MenuSubPanel::PageCount) << "a finished story stays finished";
    EXPECT_TRUE(Queued([&](fw::QuadBatch& b) { panel.Draw(b); }).empty());
    EXPECT_TRUE(DrawCommandList::Instance().Commands().empty());
}

TEST_F(MenuSubPanelTest, WithoutPressesEachPictureRunsItsFullTimeline) {
    panel.Update(Step);
    Steps(255);
    EXPECT_EQ(panel.Phase, 2) << "4 s of fade-in";
    panel.Advance();
    EXPECT_EQ(panel.Phase, 2) << "a press in the pause is ignored";
    Steps(16);
    ASSERT_EQ(panel.Phase, 3);
    EXPECT_EQ(panel.TypeTimer, 0.025f);
    // Six glyphs: (6 + 7) x 0.025 = 0.325 s.
    Steps(20);
    EXPECT_EQ(panel.Phase, 3);
    // 20 steps are 0.3125 s, just short of 0.325; the 21st makes 0.328 and ends the typing.
    Steps(1);
    EXPECT_EQ(panel.Phase, 4);
    Steps(384);
    EXPECT_EQ(panel.Phase, 5) << "6 s of hold";
    // The fade-out lasts 0.75 s: 47 steps reach 0.734 and the 48th ends the page.
    Steps(47);
    EXPECT_EQ(panel.Page, 0);
    Steps(1);
    EXPECT_EQ(panel.Page, 1);
    EXPECT_EQ(panel.Phase, 1);
    EXPECT_EQ(PageSounds(), (std::vector<std::int32_t>{66, 67}));
}

TEST_F(MenuSubPanelTest, ResetStartsTheStoryAgainAndTheTextColourCanBeRestored) {
    panel.Update(Step);
    panel.Advance();
    panel.TextColor = fw::PackedColor::White;
    panel.Reset();
    EXPECT_EQ(panel.Page, 0);
    EXPECT_EQ(panel.Phase, 0);
    EXPECT_EQ(panel.PhaseTimer, 0.0f);
    panel.ResetTextColor();
    EXPECT_EQ(panel.TextColor, fw::PackedColor::FromRgbaBytes(255, 173, 59, 255));
}

TEST_F(MenuSubPanelTest, VeilsFadeThePictureInAndOut) {
    panel.Update(Step);
    // With the first Update this makes 128 steps or 2 s, half of the 4 s fade-in, hence a veil at
    // 0.5.
    Steps(127);
    std::vector<QueuedQuad> quads = Queued([&](fw::QuadBatch& b) { panel.Draw(b); });
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].Source(), fw::IntRect(0, 0, 480, 270));
    EXPECT_EQ(quads[1].Source(), SpriteAtlasCatalog::Instance().GetSolidTexel6());
    EXPECT_EQ(quads[1].Destination(), fw::IntRect(0, 0, 480, 270));
    EXPECT_EQ(quads[1].Colour, Dark(0.5f));
    panel.Advance();
    panel.Advance();
    quads = Queued([&](fw::QuadBatch& b) { panel.Draw(b); });
    EXPECT_TRUE(WithSource(quads, SpriteAtlasCatalog::Instance().GetSolidTexel6()).empty()) << "no veil in the hold";
    panel.Advance();
    // 12 steps are 0.1875 s, a quarter of the 0.75 s fade-out, so the veil has reached 0.25.
    Steps(12);
    quads = Queued([&](fw::QuadBatch& b) { panel.Draw(b); });
    const std::vector<QueuedQuad> veils = WithSource(quads, SpriteAtlasCatalog::Instance().GetSolidTexel6());
    ASSERT_EQ(veils.size(), 1u);
    EXPECT_EQ(veils[0].Colour, Dark(0.25f));
}

TEST_F(MenuSubPanelTest, RightAlignedCaptionsAndTheirPromptRiseInTouchPlay) {
    panel.Update(Step);
    panel.Advance();
    panel.Advance();
    struct Case {
        std::int32_t page;
        bool touch;
        float captionY;
    };
    // Page 0 is left-aligned, page 1 right-aligned; one line of 10 units, 35 above the bottom.
    std::int32_t touchLeftPrompt = 0;
    // The order matters: the loop can only move forward through the pages, and the touch case of
    // page 1 compares its prompt with the one stored by the touch case of page 0. The expected 225
    // is 270 - 35 - 10.
    for (const Case& c : {Case{0, false, 225.0f}, Case{0, true, 225.0f}, Case{1, false, 225.0f},
                          Case{1, true, 215.0f}}) {
        SCOPED_TRACE(c.page * 2 + (c.touch ? 1 : 0));
        // Fade-out, next picture, typing, hold.
        while (panel.Page < c.page) {
            for (std::int32_t press = 0; press < 4; ++press) {
                panel.Advance();
            }
        }
        ASSERT_EQ(panel.Phase, 4);
        c.touch ? UseTouch() : UsePad();
        const std::vector<QueuedQuad> quads = Queued([&](fw::QuadBatch& b) { panel.Draw(b); });
        std::vector<TextRun> caption;
        for (const TextRun& run : Glyphs()) {
            if (run.colour == panel.TextColor) {
                caption.push_back(run);
            }
        }
        ASSERT_FALSE(caption.empty());
        EXPECT_EQ(caption.front().y, c.captionY);
        // Left-aligned text starts 8 units from the left edge. Right-aligned text ends 8 units
        // from the right one, at 480 - 8 = 472, so the last glyph's width of 4 is added to its x.
        EXPECT_EQ(c.page == 0 ? caption.front().x : caption.back().x + 4.0f, c.page == 0 ? 8.0f : 472.0f);
        const std::int32_t prompt = PromptTop(quads);
        if (!c.touch) {
            EXPECT_EQ(prompt, 250);
        } else if (c.page == 0) {
            touchLeftPrompt = prompt;
        } else {
            // The prompt rises by 5 where the caption rises by 10, from 225 to 215.
            EXPECT_EQ(prompt, touchLeftPrompt - 5);
        }
    }
}

}  // namespace
}  // namespace game
