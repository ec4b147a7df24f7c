/*
 * Plays the endings of a text panel screen and checks its phases, timers, sounds and drawn quads.
 * Open chooses the ending and starts its music, and the first Update leaves phase 0. Each of the
 * two pictures, pages 0 and 1, then passes through fade-in (1), pause (2), typing (3) and hold
 * (4). The first picture fades to the second in phase 7, while the second dims (5), shows the roll
 * (6) and fades out (7) to page 2, the end. Time moves with Update and Confirm jumps ahead; the
 * roll itself lives in the TextOverlayPanel singleton.
 */
#include "game/menus/TextPanelScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/core/TextOverlayPanel.h"
#include "tests/game/menus/ScreenDrawFixture.h"

namespace game {
namespace {

using testsupport::QueuedQuad;

// An exact binary fraction, so that timers land on their thresholds.
constexpr float Step = 1.0f / 64.0f;

class TextPanelScreenTest : public screentest::ScreenDrawTest {
protected:
    void SetUp() override {
        ScreenDrawTest::SetUp();
        screen.SetSounds(Recorder());
    }

    // Sixty-four steps make one second. One long Update is no substitute where typing sounds are
    // counted, because a call plays at most one.
    void Steps(std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) {
            screen.Update(false, Step);
        }
    }
    // Confirms until the screen is in the phase (at most a dozen presses).
    void ConfirmUntil(std::int32_t page, std::int32_t phase) {
        // The condition is tested first, so nothing is pressed if the phase is already reached.
        // The limit ends the loop when presses are ignored, as in the pause.
        for (std::int32_t i = 0; i < 12 && !(screen.Page == page && screen.Phase == phase); ++i) {
            screen.Confirm();
        }
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_EQ(screen.Page, page);
        ASSERT_EQ(screen.Phase, phase);
    }
    std::vector<QueuedQuad> Veils(const std::vector<QueuedQuad>& quads) const {
        // The veil is recognised by its source, the solid texel stretched over the screen.
        return WithSource(quads, SpriteAtlasCatalog::Instance().GetSolidTexel7());
    }
    // The strengths come from timer fractions, so a channel may round to a neighbouring value.
    static void ExpectColourNear(fw::PackedColor actual, fw::PackedColor expected) {
        EXPECT_NEAR(actual.R(), expected.R(), 1);
        EXPECT_NEAR(actual.G(), expected.G(), 1);
        EXPECT_NEAR(actual.B(), expected.B(), 1);
        EXPECT_NEAR(actual.A(), expected.A(), 1);
    }

    TextPanelScreen screen;
};

TEST_F(TextPanelScreenTest, ConfirmHurriesEveryStepOfBothPicturesAndTheRoll) {
    screen.Open(0);
    // Open leaves the screen in phase 0, where Confirm does nothing; one update is needed to start
    // the fade-in.
    screen.Update(false, Step);
    ASSERT_EQ(screen.Phase, 1);
    struct Press {
        std::int32_t page;
        std::int32_t phase;
    };
    // Fade-in to typing, whole caption, fade-out to the next picture, and on the last picture the
    // dim, the roll, its cut and the final fade.
    const std::vector<Press> timeline = {{0, 3}, {0, 4}, {0, 7}, {1, 1}, {1, 3},
                                         {1, 4}, {1, 5}, {1, 6}, {1, 7}, {2, 1}};
    // A press during the fade-in goes from phase 1 straight to 3, so the pause never appears in
    // the list. The phase timer must restart at 0 with each jump, or the next phase would be cut
    // short.
    for (std::size_t i = 0; i < timeline.size(); ++i) {
        SCOPED_TRACE(i);
        screen.Confirm();
        EXPECT_EQ(screen.Page, timeline[i].page);
        EXPECT_EQ(screen.Phase, timeline[i].phase);
        EXPECT_EQ(screen.PhaseTimer, 0.0f);
        // Typing begins with one whole glyph step of 0.025 s already on its timer.
        if (timeline[i].phase == 3) {
            EXPECT_EQ(screen.TypeTimer, 0.025f);
        }
        // The panel is shared and may still hold an earlier roll, so entering phase 6 has to
        // rewind it.
        if (timeline[i].phase == 6) {
            const TextOverlayPanel& roll = TextOverlayPanel::Instance();
            EXPECT_TRUE(roll.PanelMode());
            EXPECT_EQ(roll.ScrollY(), TextOverlayPanel::PanelStart);
            EXPECT_FALSE(roll.IsFinished());
        }
    }
    EXPECT_TRUE(screen.IsAtEnd());
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{19})) << "the music once, no sound per picture";
}

TEST_F(TextPanelScreenTest, PressesBeforeTheStartAndInThePauseAreIgnored) {
    screen.Open(1);
    screen.Confirm();
    EXPECT_EQ(screen.Phase, 0);
    // The step that leaves phase 0 already counts towards the fade, so 256 / 64 = 4 s is exact.
    Steps(256);
    ASSERT_EQ(screen.Phase, 2) << "the fade-in lasts 4 s";
    Steps(3);
    screen.Confirm();
    EXPECT_EQ(screen.Phase, 2);
    // The ignored press must not restart the timer either: 3 steps before it and 13 after make 16
    // / 64 = 0.25 s.
    EXPECT_EQ(screen.PhaseTimer, 3 * Step);
    Steps(13);
    EXPECT_EQ(screen.Phase, 3) << "the pause lasts 0.25 s";
}

TEST_F(TextPanelScreenTest, TypingEndsSevenGlyphStepsAfterTheLastGlyphWithOneTypingSoundAStepAtMost) {
    UsePad();
    screen.Open(0);
    screen.Update(false, Step);
    ConfirmUntil(0, 3);
    sounds.clear();
    // Six glyphs: (6 + 7) x 0.025 = 0.325 s, passed at the 21st step of 1/64 s.
    Steps(20);
    EXPECT_EQ(screen.Phase, 3);
    const std::size_t typed = sounds.size();
    // Twenty steps last 0.3125 s, or 12.5 glyph steps. With the one already on the timer that
    // makes 13.5, hence 13 or 14 sounds.
    EXPECT_GE(typed, 13u);
    EXPECT_LE(typed, 14u);
    Steps(1);
    EXPECT_EQ(screen.Phase, 4);
    sounds.clear();
    screen.Confirm();
    screen.Confirm();
    ASSERT_EQ(screen.Page, 1);
    ASSERT_EQ(screen.Phase, 1);
    screen.Confirm();
    ASSERT_EQ(screen.Phase, 3);
    // Half a second covers twenty glyph steps in a single call.
    screen.Update(false, 0.5f);
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{65})) << "a long step types once";
}

TEST_F(TextPanelScreenTest, WithoutPressesTheHoldsLeadToTheNextPictureThenToTheRollAndItsEnd) {
    screen.Open(2);
    screen.Update(false, Step);
    ConfirmUntil(0, 4);
    // Stops one step short of 640 / 64 = 10 s, to pin the moment at which the hold ends.
    Steps(639);
    EXPECT_EQ(screen.Phase, 4);
    Steps(1);
    EXPECT_EQ(screen.Phase, 7) << "10 s of hold, then the fade to the second picture";
    // Each fade between phases lasts 48 / 64 = 0.75 s.
    Steps(48);
    EXPECT_EQ(screen.Page, 1);
    EXPECT_EQ(screen.Phase, 1);
    ConfirmUntil(1, 4);
    Steps(640);
    EXPECT_EQ(screen.Phase, 5) << "after the last picture's hold the screen dims for the roll";
    Steps(48);
    EXPECT_EQ(screen.Phase, 6);
    // The roll holds a second, then runs 4270 units at 24 a second.
    screen.Update(false, 200.0f);
    // The roll needs 1 + 4270 / 24, about 179 s, so a single update of 200 s runs past its end.
    EXPECT_EQ(screen.Phase, 7) << "the roll's own end starts the final fade";
    // The time left over from that update is not carried on: the final fade still takes its full
    // 48 steps.
    Steps(47);
    EXPECT_FALSE(screen.IsAtEnd());
    Steps(1);
    EXPECT_TRUE(screen.IsAtEnd());
    EXPECT_EQ(screen.Page, 2);
}

TEST_F(TextPanelScreenTest, EachEndingPlaysItsMusicAndKindThreeNothingAtAll) {
    for (const auto& [kind, music] : {std::pair{0, 19}, std::pair{1, 20}, std::pair{2, 21}}) {
        sounds.clear();
        screen.Open(kind);
        EXPECT_EQ(sounds, (std::vector<std::int32_t>{music}));
        EXPECT_FALSE(screen.IsAtEnd());
    }
    // Tries a kind on either side of the range 0 to 2.
    for (const std::int32_t kind : {3, -1}) {
        sounds.clear();
        screen.Open(kind);
        EXPECT_TRUE(sounds.empty());
        EXPECT_TRUE(screen.IsAtEnd()) << "no pictures: the game moves on at once";
        EXPECT_TRUE(Queued([&](fw::QuadBatch& b) { screen.Draw(b); }).empty());
        EXPECT_TRUE(DrawCommandList::Instance().Commands().empty());
    }
}

TEST_F(TextPanelScreenTest, ThePictureEmergesFromTheVeilOverFourSeconds) {
    screen.Open(1);
    Steps(64);
    const std::vector<QueuedQuad> quads = Queued([&](fw::QuadBatch& b) { screen.Draw(b); });
    // The order matters: the picture is queued first and the veil over it.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].Source(), fw::IntRect(0, 270, 480, 270));
    EXPECT_EQ(quads[0].Destination(), fw::IntRect(0, 0, 480, 270));
    EXPECT_EQ(quads[0].Colour, fw::PackedColor::White);
    EXPECT_EQ(quads[1].Source(), SpriteAtlasCatalog::Instance().GetSolidTexel7());
    EXPECT_EQ(quads[1].Destination(), fw::IntRect(0, 0, 480, 270));
    // One second of four has passed, so the veil is at 1 - 1/4 = 0.75.
    ExpectColourNear(quads[1].Colour, Dark(0.75f));
    EXPECT_TRUE(DrawCommandList::Instance().Commands().empty()) << "no caption before the typing";
}

TEST_F(TextPanelScreenTest, TheCaptionSitsRightAlignedAboveTheBottomAndRisesInTouchPlay) {
    screen.Open(0);
    screen.Update(false, Step);
    ConfirmUntil(0, 4);
    // The same screen is drawn twice without an update, so the input mode must be read while
    // drawing.
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch);
        touch ? UseTouch() : UsePad();
        Queued([&](fw::QuadBatch& b) { screen.Draw(b); });
        std::string caption;
        float right = 0.0f;
        float y = 0.0f;
        for (const TextRun& run : Glyphs()) {
            // The colour separates the caption's glyphs from the prompt's.
            if (run.colour == screen.TextColor) {
                caption += run.text;
                // Glyphs are 4 units wide, so the last one's right edge is the caption's: 480 - 8
                // = 472.
                right = run.x + 4.0f;
                y = run.y;
            }
        }
        EXPECT_EQ(caption, SixGlyphs);
        EXPECT_EQ(right, 472.0f) << "box 180 wide, 8 from the right edge";
        // One line of 10 units, 35 above the bottom; 10 more in touch play.
        EXPECT_EQ(y, touch ? 215.0f : 225.0f);
    }
}

TEST_F(TextPanelScreenTest, TheFinalFadeDarkensOnFromTheRollsVeil) {
    UsePad();
    screen.Open(0);
    screen.Update(false, Step);
    ConfirmUntil(1, 5);
    Steps(24);
    std::vector<QueuedQuad> veils = Veils(Queued([&](fw::QuadBatch& b) { screen.Draw(b); }));
    ASSERT_EQ(veils.size(), 1u);
    // Half of the 48 dimming steps give half of the roll's veil, 0.8 / 2 = 0.4.
    ExpectColourNear(veils[0].Colour, Dark(0.4f));
    screen.Confirm();
    ASSERT_EQ(screen.Phase, 6);
    // Past the roll's one-second hold its first lines have come up the screen.
    screen.Update(false, 10.0f);
    ASSERT_EQ(screen.Phase, 6);
    const std::vector<QueuedQuad> rolling = Queued([&](fw::QuadBatch& b) { screen.Draw(b); });
    veils = Veils(rolling);
    ASSERT_EQ(veils.size(), 1u);
    ExpectColourNear(veils[0].Colour, Dark(0.8f));
    EXPECT_FALSE(DrawCommandList::Instance().Commands().empty()) << "the roll's text over the veil";
    screen.Confirm();
    ASSERT_EQ(screen.Phase, 7);
    veils = Veils(Queued([&](fw::QuadBatch& b) { screen.Draw(b); }));
    ASSERT_EQ(veils.size(), 1u);
    // The final fade has to start at the roll's 0.8; starting from 0 would flash the picture
    // bright.
    ExpectColourNear(veils[0].Colour, Dark(0.8f));
    EXPECT_TRUE(DrawCommandList::Instance().Commands().empty()) << "no caption or prompt after the roll";
    Steps(24);
    veils = Veils(Queued([&](fw::QuadBatch& b) { screen.Draw(b); }));
    ASSERT_EQ(veils.size(), 1u);
    // Half of the fade covers half of what is left: 0.8 + 0.2 / 2 = 0.9.
    ExpectColourNear(veils[0].Colour, Dark(0.9f));
}

TEST_F(TextPanelScreenTest, FadingToTheSecondPictureFadesTheCaptionAndKeepsThePrompt) {
    UsePad();
    screen.Open(0);
    screen.Update(false, Step);
    ConfirmUntil(0, 7);
    // Half of the 48 fade steps, so the veil and the caption both stand at 0.5.
    Steps(24);
    const std::vector<QueuedQuad> quads = Queued([&](fw::QuadBatch& b) { screen.Draw(b); });
    const std::vector<QueuedQuad> veils = Veils(quads);
    ASSERT_EQ(veils.size(), 1u);
    ExpectColourNear(veils[0].Colour, Dark(0.5f));
    bool halfCaption = false;
    bool prompt = false;
    for (const TextRun& run : Glyphs()) {
        // "a" is the first glyph of the caption and "N" that of the prompt text "Next".
        halfCaption = halfCaption || (run.text == "a" && run.colour == screen.TextColor * 0.5f);
        prompt = prompt || run.text == "N";
    }
    EXPECT_TRUE(halfCaption);
    EXPECT_TRUE(prompt);
    const fw::IntRect rightCap = SpriteAtlasCatalog::Instance().GetPromptJoinGlyphs()[2];
    const std::vector<QueuedQuad> caps = WithSource(quads, rightCap);
    ASSERT_EQ(caps.size(), 1u);
    // The prompt's right cap ends 6 units from the screen's right edge, 480 - 6 = 474.
    EXPECT_EQ(caps[0].Destination().X + caps[0].Destination().Width, 474);
    EXPECT_EQ(caps[0].Destination().Y, 250);
}

}  // namespace
}  // namespace game
