/*
 * Walks GuidePresenter through its numbered states by events, triggers, steps and time, and checks
 * the panel, overlay and quads that result. Most tests place the guide in a state with
 * ResetForTests, make calls or pass time with Update, then read the state or the queued drawing.
 * The guide and the dialogue box are shared instances that work together: the guide opens lines in
 * the box, and some states wait until it is closed. Time is fed by hand, so the durations are
 * tested just before and just after their limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/menus/DialogueBox.h"
#include "game/menus/GameSettings.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/PlayerProfile.h"
#include "tests/game/menus/DialogueDrawFixture.h"

namespace game::dialoguetest {
namespace {

using testsupport::QueuedQuad;

// One outside call and the states it moves: every other state stays where it is.
struct OutsideCall {
    std::string name;
    std::function<void(GuidePresenter&)> call;
    // Pairs of the state before and the state after. A state without a pair must not move, so an
    // empty list means that the call changes none.
    std::vector<std::pair<std::int32_t, std::int32_t>> moves;
};

// An event pair jumps forward to its target from every state below it.
std::vector<std::pair<std::int32_t, std::int32_t>> JumpsTo(std::int32_t target) {
    std::vector<std::pair<std::int32_t, std::int32_t>> moves;
    // Stops below the target: JumpsTo(5) gives 0 to 5 through 4 to 5, while state 5 and those
    // after it get no pair and are expected to stay.
    for (std::int32_t from = 0; from < target; ++from) {
        moves.emplace_back(from, target);
    }
    return moves;
}

// The event rows jump over any distance, while the trigger rows move one state at a time and only
// from the states listed.
std::vector<OutsideCall> OutsideCalls() {
    auto event = [](std::int32_t type, std::int32_t kind) {
        // The pair is captured by value, because the call runs long after event has returned.
        return [type, kind](GuidePresenter& g) { g.OnEvent(type, kind); };
    };
    return {
        {"event (1, 3)", event(1, 3), JumpsTo(5)},
        {"event (2, 3)", event(2, 3), JumpsTo(9)},
        {"event (2, 2)", event(2, 2), JumpsTo(10)},
        {"event (3, 2)", event(3, 2), JumpsTo(13)},
        {"event (3, 1)", event(3, 1), JumpsTo(19)},
        {"event (3, 0)", event(3, 0), JumpsTo(22)},
        {"event (2, 0)", event(2, 0), JumpsTo(27)},
        {"event (1, 0)", event(1, 0), JumpsTo(29)},
        {"event (1, 1)", event(1, 1), {}},
        {"trigger", [](GuidePresenter& g) { g.AdvanceOnTrigger(); }, {{15, 16}, {27, 28}, {29, 30}, {30, 31}}},
        {"final trigger", [](GuidePresenter& g) { g.OnFinalTrigger(false); }, {{24, 25}}},
        {"suppressed final trigger", [](GuidePresenter& g) { g.OnFinalTrigger(true); }, {}},
        // Without the armed flag the player's own steps never move the guide.
        {"step five", [](GuidePresenter& g) { g.AdvanceStepFive(); }, {}},
        {"step six", [](GuidePresenter& g) { g.AdvanceStepSix(); }, {}},
        {"step seven", [](GuidePresenter& g) { g.AdvanceStepSeven(); }, {}},
    };
}

// Runs every call in every state, so an unwanted move fails as surely as a missing one.
TEST_F(DialogueDrawTest, EachOutsideCallMovesTheGuideOnlyFromItsStates) {
    for (const OutsideCall& c : OutsideCalls()) {
        for (std::int32_t state = 0; state <= GuidePresenter::FinalState; ++state) {
            // Reset for each combination, since the call before may have moved the guide and
            // opened a panel.
            GuidePresenter::ResetForTests(state);
            // Silences the guide for these many runs.
            GuidePresenter::Instance().SetSoundPlayer([](std::int32_t) {});
            // The box is not part of the guide's reset here, so a line opened by the previous call
            // is closed by hand.
            DialogueBox::Instance().Close();
            // Staying put is the default. A call has at most one pair for a state, so the order of
            // the pairs does not matter.
            std::int32_t expected = state;
            for (const auto& [from, to] : c.moves) {
                if (from == state) {
                    expected = to;
                }
            }
            c.call(GuidePresenter::Instance());
            EXPECT_EQ(GuidePresenter::Instance().GetState(), expected) << c.name << " in state " << state;
        }
    }
}

// The return value is narrower than the movement: the trigger also moves states 15, 27 and 30, but
// answers false there.
TEST_F(DialogueDrawTest, TheTriggerAnswersTrueOnlyOnTheStepFromTwentyNine) {
    for (std::int32_t state = 0; state <= GuidePresenter::FinalState; ++state) {
        GuidePresenter::ResetForTests(state);
        EXPECT_EQ(GuidePresenter::Instance().AdvanceOnTrigger(), state == 29) << state;
    }
}

// Going from 8 straight to 22 runs none of the steps between, so none of their lines open. A later
// event whose target is lower, 10 in this case, is ignored.
TEST_F(DialogueDrawTest, JumpsSkipTheStatesBetweenAndTheirLines) {
    GuidePresenter::ResetForTests(8);
    GuidePresenter& guide = GuidePresenter::Instance();
    guide.OnEvent(3, 0);
    EXPECT_EQ(guide.GetState(), 22);
    EXPECT_TRUE(DialogueBox::Instance().IsIdle()) << "no line of the skipped states";
    EXPECT_EQ(guide.GetPanelPhase(), GuidePresenter::Closing) << "the panel closes, shown or not";
    guide.OnEvent(2, 2);
    EXPECT_EQ(guide.GetState(), 22) << "never backwards";

    // State 12: the trigger closes the panel but the state waits for event (3, 2).
    GuidePresenter::ResetForTests(12);
    GuidePresenter& twelve = GuidePresenter::Instance();
    // Opens a panel first, so there is something for the trigger to close.
    twelve.ShowTopic(2);
    EXPECT_FALSE(twelve.AdvanceOnTrigger());
    EXPECT_EQ(twelve.GetState(), 12);
    EXPECT_EQ(twelve.GetPanelPhase(), GuidePresenter::Closing);
    twelve.OnEvent(3, 2);
    EXPECT_EQ(twelve.GetState(), 13);
}

// Event (1, 3) arms the flag and any other pair clears it; the three steps move only while it is
// armed and only from their own state, 5, 6 and 7.
TEST_F(DialogueDrawTest, ThePlayersOwnStepsNeedTheArmedFlagThatAnyOtherEventClears) {
    GuidePresenter::ResetForTests(4);
    GuidePresenter& guide = GuidePresenter::Instance();
    guide.OnEvent(1, 3);
    EXPECT_EQ(guide.GetState(), 5);
    EXPECT_TRUE(guide.IsEventArmed());
    EXPECT_EQ(guide.GetTopic(), 0);
    EXPECT_EQ(guide.GetPanelPhase(), GuidePresenter::Opening);
    // Step six belongs to state 6, so in state 5 it does nothing even though the flag is armed.
    guide.AdvanceStepSix();
    EXPECT_EQ(guide.GetState(), 5) << "steps go in order";
    guide.AdvanceStepFive();
    EXPECT_EQ(guide.GetState(), 6);
    EXPECT_EQ(guide.GetPanelPhase(), GuidePresenter::Closing);
    guide.AdvanceStepSix();
    EXPECT_EQ(guide.GetState(), 7);
    EXPECT_EQ(guide.GetTopic(), 1);
    // State 7 is past this event's target of 5, so the state stays and only the flag is set.
    guide.OnEvent(1, 3);
    EXPECT_TRUE(guide.IsEventArmed()) << "(1, 3) re-arms in any state";
    guide.OnEvent(4, 4);
    EXPECT_FALSE(guide.IsEventArmed());
    // The state is right but the flag was cleared just above, so the step is refused.
    guide.AdvanceStepSeven();
    EXPECT_EQ(guide.GetState(), 7);
    guide.OnEvent(1, 3);
    guide.AdvanceStepSeven();
    EXPECT_EQ(guide.GetState(), 8);
}

TEST_F(DialogueDrawTest, TheOpeningRunsFromTheCoverThroughSixtyFramesToTheFirstLine) {
    GuidePresenter& guide = GuidePresenter::Instance();
    EXPECT_FALSE(guide.IsIntroPlayed());
    // Two updates of 0.05 s together reach the end of state 0; one alone does not.
    guide.Update(0.05f);
    EXPECT_EQ(guide.GetState(), 0);
    guide.Update(0.05f);
    EXPECT_EQ(guide.GetState(), 1);
    EXPECT_EQ(sounds, std::vector<std::int32_t>({89}));
    // A frame lasts 0.08 s, so each update moves the intro by exactly one frame.
    for (std::int32_t frame = 1; frame <= 53; ++frame) {
        guide.Update(0.08f);
        EXPECT_EQ(guide.GetIntroFrame(), frame);
    }
    EXPECT_FALSE(guide.IsIntroPlayed());
    // The 54th frame marks the intro as played, although the animation and state 1 go on for six
    // more updates.
    guide.Update(0.08f);
    EXPECT_TRUE(guide.IsIntroPlayed());
    for (std::int32_t frame = 55; frame < 60; ++frame) {
        guide.Update(0.08f);
    }
    EXPECT_EQ(guide.GetState(), 1);
    // The 60th update, 4.8 s after the start of state 1, ends the animation; the frame number goes
    // back to -1.
    guide.Update(0.08f);
    EXPECT_EQ(guide.GetState(), 2);
    EXPECT_EQ(guide.GetIntroFrame(), -1);
    guide.Update(1.0f);
    // State 2 lasts two seconds: 1.99 s is still too early and the next 0.02 s passes the limit.
    guide.Update(0.99f);
    EXPECT_EQ(guide.GetState(), 2);
    guide.Update(0.02f);
    EXPECT_EQ(guide.GetState(), 3);
    EXPECT_EQ(DialogueBox::Instance().GetLineId(), 23);
    EXPECT_EQ(DialogueBox::Instance().GetSpeaker(), 2);
    // However much time passes, the timer stands still while the box is open; closing it lets the
    // next update move on.
    guide.Update(5.0f);
    EXPECT_EQ(guide.GetState(), 3) << "waits for the box";
    EXPECT_EQ(guide.GetStateTimer(), 0.0f);
    DialogueBox::Instance().Close();
    guide.Update(0.01f);
    EXPECT_EQ(guide.GetState(), 4);
    EXPECT_TRUE(guide.IsAwaitingAction());
}

TEST_F(DialogueDrawTest, FrameFiftyThreeFlashesUnlessFlashingIsReduced) {
    GameSettings& settings = GameSettings::Instance();
    // The settings object is shared with the other tests, so the value is kept here and put back
    // below.
    const bool saved = settings.ReduceFlashing();
    for (const bool reduce : {false, true}) {
        settings.SetReduceFlashing(reduce);
        GuidePresenter::ResetForTests(1);
        GuidePresenter& guide = GuidePresenter::Instance();
        for (std::int32_t frame = 1; frame <= 53; ++frame) {
            // Ends on frame 53, the single frame that flashes.
            guide.Update(0.08f);
        }
        // With reduced flashing the alpha is 0 on this frame, but the fade after it is the same in
        // both cases.
        EXPECT_EQ(guide.GetIntroFadeAlpha(), reduce ? 0.0f : 1.0f);
        const std::vector<QueuedQuad> quads = Queued([&guide](fw::QuadBatch& b) { guide.Draw(b, 0, 0); });
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(quads[0].Destination(), fw::IntRect(0, 0, 480, 270));
        // Frames are 80 wide and frame 53 starts at x 240, so frame 52 starts at 160: 160 + 50 =
        // 210 and 1232 + 150 = 1382. The single texel is stretched over the whole screen.
        EXPECT_EQ(quads[0].Source(), fw::IntRect(210, 1382, 1, 1)) << "texel (50, 150) of frame 52";
        EXPECT_EQ(quads[0].Colour, reduce ? SpriteAtlasCatalog::Instance().GetDarkColour() : fw::PackedColor::White);
        EXPECT_EQ(quads[1].Destination(), fw::IntRect(128, 0, 80, 240));
        EXPECT_EQ(quads[1].Source(), fw::IntRect(240, 1232, 80, 240)) << "frame 53";
        guide.Update(0.08f);
        // The fade takes 0.56 s, seven frames; after one of them a seventh is gone and about 0.857
        // is left.
        EXPECT_FLOAT_EQ(guide.GetIntroFadeAlpha(), 1.0f - 0.08f / 0.56f);
        EXPECT_EQ(Queued([&guide](fw::QuadBatch& b) { guide.Draw(b, 0, 0); }).size(), 1u) << "the fading cover";
        const std::vector<QueuedQuad> world = Queued([&guide](fw::QuadBatch& b) { guide.DrawIntroFrames(b, 5, 7); });
        ASSERT_EQ(world.size(), 1u);
        // The offset is added to the place used on screen: 128 + 5 = 133 and 0 + 7 = 7.
        EXPECT_EQ(world[0].Destination(), fw::IntRect(133, 7, 80, 240));
    }
    settings.SetReduceFlashing(saved);
    GuidePresenter::ResetForTests();
    // Before the intro the cover is drawn in the dark colour even though the fade alpha is 0.
    EXPECT_EQ(GuidePresenter::Instance().GetIntroFadeAlpha(), 0.0f);
    const std::vector<QueuedQuad> cover =
        Queued([](fw::QuadBatch& b) { GuidePresenter::Instance().Draw(b, 0, 0); });
    ASSERT_EQ(cover.size(), 1u);
    EXPECT_EQ(cover[0].Colour, SpriteAtlasCatalog::Instance().GetDarkColour());
}

// Step -1 is the pause, 0 the first glyph lit, 1 the gap and 2 the second glyph lit. Topic 1 has
// no gap and no second step, since its glyphs light together.
TEST_F(DialogueDrawTest, GlyphsLightOneAfterAnotherAndTopicOnesPairTogether) {
    GuidePresenter::ResetForTests(5);
    GuidePresenter& guide = GuidePresenter::Instance();
    guide.ShowTopic(0);
    struct Step {
        float dt;
        std::int32_t step;
    };
    // 1 s pause, glyph 0 lit 0.15 s, 0.5 s apart, glyph 1 lit 0.15 s, pause again.
    for (const Step s : {Step{0.5f, -1}, Step{0.49f, -1}, Step{0.02f, 0}, Step{0.12f, 0}, Step{0.03f, 1},
                         Step{0.47f, 1}, Step{0.03f, 2}, Step{0.12f, 2}, Step{0.03f, -1}, Step{0.97f, -1},
                         Step{0.03f, 0}}) {
        // The times add up to values close to each limit: 0.99 s still pauses and 1.01 s lights
        // glyph 0, 1.16 s is the gap, 1.66 s lights glyph 1, 1.81 s pauses again and 2.81 s starts
        // over.
        guide.Update(s.dt);
        EXPECT_EQ(guide.GetHighlightStep(), s.step);
    }
    GuidePresenter::ResetForTests(7);
    GuidePresenter& pair = GuidePresenter::Instance();
    pair.ShowTopic(1);
    pair.Update(1.0f);
    EXPECT_EQ(pair.GetHighlightStep(), 0);
    pair.Update(0.15f);
    EXPECT_EQ(pair.GetHighlightStep(), -1) << "both glyphs lit together, then the pause";

    GuidePresenter::ResetForTests(9);
    GuidePresenter& none = GuidePresenter::Instance();
    none.ShowTopic(3);
    none.Update(2.0f);
    EXPECT_EQ(none.GetHighlightStep(), -1) << "topic 3 shows no glyphs";
}

TEST_F(DialogueDrawTest, PanelsOpenAndCloseInThreeTenthsAndMoveUpInTouchPlay) {
    GuidePresenter::ResetForTests(5);
    GuidePresenter& guide = GuidePresenter::Instance();
    guide.ShowTopic(0);
    // Half of the 0.3 s opening, so the panel is drawn at half strength.
    guide.Update(0.15f);
    UsePad();
    std::vector<QueuedQuad> quads = Queued([&guide](fw::QuadBatch& b) { guide.Draw(b, 0, 0); });
    // Only emptiness is checked, because pad play adds glyph quads after the panel, which is
    // queued first.
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0].Destination(), fw::IntRect(414, 75, 60, 120));
    EXPECT_EQ(quads[0].Source(), fw::IntRect(384, 484, 60, 120));
    EXPECT_EQ(quads[0].Colour, fw::PackedColor::White * 0.5f) << "half open";
    UseTouch();
    quads = Queued([&guide](fw::QuadBatch& b) { guide.Draw(b, 0, 0); });
    ASSERT_EQ(quads.size(), 1u) << "no glyphs in touch play";
    // The same panel 40 higher, 75 - 40 = 35, with its size unchanged.
    EXPECT_EQ(quads[0].Destination(), fw::IntRect(414, 35, 60, 120));
    guide.Update(0.15f);
    EXPECT_EQ(guide.GetPanelPhase(), GuidePresenter::Shown);
    guide.CloseTopicPanel();
    guide.Update(0.3f);
    EXPECT_EQ(guide.GetPanelPhase(), GuidePresenter::Hidden);
    // The topic is kept while the panel closes and dropped once it is hidden.
    EXPECT_EQ(guide.GetTopic(), GuidePresenter::NoTopic);
    EXPECT_TRUE(Queued([&guide](fw::QuadBatch& b) { guide.Draw(b, 0, 0); }).empty());

    // Topic 6 rises 60 in touch play and carries the pulse mark; topic 4 shows the hand.
    guide.ShowTopic(6);
    guide.Update(0.3f);
    quads = Queued([&guide](fw::QuadBatch& b) { guide.Draw(b, 0, 0); });
    ASSERT_EQ(quads.size(), 2u);
    // Still in touch play: with the rise of 60 taken off, the panel would stand at y 67.
    EXPECT_EQ(quads[0].Destination(), fw::IntRect(414, 7, 60, 136));
    EXPECT_EQ(quads[1].Destination(), fw::IntRect(454, 16, 16, 16));
    guide.ShowTopic(4);
    guide.Update(0.3f);
    quads = Queued([&guide](fw::QuadBatch& b) { guide.Draw(b, 0, 0); });
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].Destination(), fw::IntRect(436, 71, 40, 75));
    EXPECT_EQ(quads[1].Source(), fw::IntRect(635, 488, 40, 75));
}

TEST_F(DialogueDrawTest, TheGaugeOverlayShowsItsMarkerAndText) {
    GuidePresenter::ResetForTests(22);
    GuidePresenter& guide = GuidePresenter::Instance();
    // Set after the reset and before the update, so that both sounds of the step into state 23 are
    // recorded in order.
    guide.SetSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });
    guide.Update(1.0f);
    EXPECT_EQ(guide.GetState(), 23);
    EXPECT_EQ(sounds, std::vector<std::int32_t>({219, DialogueBox::OpenSound}));
    EXPECT_EQ(DialogueBox::Instance().GetLineId(), 28);
    // The overlay takes the same 0.3 s to open as a topic panel.
    guide.Update(0.3f);
    EXPECT_EQ(guide.GetOverlayPhase(), GuidePresenter::Shown);
    const fw::PackedColor accent = SpriteAtlasCatalog::Instance().GetCyanColour();
    for (const bool touch : {false, true}) {
        touch ? UseTouch() : UsePad();
        const std::vector<QueuedQuad> quads = Queued([&guide](fw::QuadBatch& b) { guide.Draw(b, 0, 0); });
        ASSERT_EQ(quads.size(), 1u);
        // Touch play moves the marker 10 to the left and 46 up, from 101 to 55.
        EXPECT_EQ(quads[0].Destination(), fw::IntRect(touch ? 34 : 44, touch ? 55 : 101, 17, 52));
        EXPECT_EQ(quads[0].Colour, accent);
        EXPECT_EQ(DrawnText(), "Fill");
        // The text moves up by the same 46 as the marker, from 89 to 43.
        EXPECT_FLOAT_EQ(Glyphs().back().y, 99.0f - 10.0f + (touch ? -46.0f : 0.0f)) << "one line above 99";
    }
    DialogueBox::Instance().Close();
    guide.Update(0.01f);
    EXPECT_EQ(guide.GetState(), 24);
    // One call both closes the gauge overlay and starts topic 7 with its line, so the old overlay
    // is still fading while the new panel opens.
    guide.OnFinalTrigger(false);
    EXPECT_EQ(guide.GetState(), 25);
    EXPECT_EQ(guide.GetOverlayPhase(), GuidePresenter::Closing);
    EXPECT_EQ(guide.GetTopic(), 7);
    EXPECT_EQ(DialogueBox::Instance().GetLineId(), 29);
}

TEST_F(DialogueDrawTest, TheGuideFinishesOnceLineThirtyHasLeftItsFirstPage) {
    GuidePresenter::ResetForTests(30);
    GuidePresenter& guide = GuidePresenter::Instance();
    EXPECT_FALSE(guide.AdvanceOnTrigger());
    EXPECT_EQ(guide.GetState(), 31);
    DialogueBox& box = DialogueBox::Instance();
    EXPECT_EQ(box.GetLineId(), 30);
    EXPECT_FALSE(guide.IsFinished());
    Open(box);
    // Two calls are needed to reach page 1; after the first the guide is not finished yet.
    box.Advance();
    EXPECT_FALSE(guide.IsFinished());
    box.Advance();
    EXPECT_EQ(box.GetPage(), 1);
    EXPECT_TRUE(guide.IsFinished());
    box.Close();
    // In state 31 the answer depends on the open box, so closing it takes the answer back until
    // the next update reaches state 32.
    EXPECT_FALSE(guide.IsFinished());
    guide.Update(0.01f);
    EXPECT_EQ(guide.GetState(), 32);
    EXPECT_TRUE(guide.IsFinished());
}

TEST_F(DialogueDrawTest, TheStateQueriesGateActorsAndTheHud) {
    // The states in which actors are held; those not listed let them act.
    const std::vector<std::int32_t> still = {10, 11, 13, 15, 19, 20, 22, 23, 25};
    for (std::int32_t state = 0; state <= GuidePresenter::FinalState; ++state) {
        GuidePresenter::ResetForTests(state);
        const GuidePresenter& guide = GuidePresenter::Instance();
        const bool holds = std::find(still.begin(), still.end(), state) != still.end();
        EXPECT_EQ(guide.AllowsActorActions(), !holds) << state;
        // Strictly past: state 11 itself answers false, and the same goes for 22 below.
        EXPECT_EQ(guide.IsPast11(), state > 11) << state;
        EXPECT_EQ(guide.IsPast22(), state > 22) << state;
        EXPECT_EQ(guide.IsNotAt16(), state != 16) << state;
    }
    // Whether the guide is active depends on the profile's game mode, not on its state. The
    // profile is shared, so the mode ends at 0.
    PlayerProfile::Instance().GameMode = 4;
    EXPECT_TRUE(GuidePresenter::Instance().IsActive());
    PlayerProfile::Instance().GameMode = 0;
    EXPECT_FALSE(GuidePresenter::Instance().IsActive());
}

// Both kinds of input run through the same times, so the difference in frames comes from touch
// play alone.
TEST_F(DialogueDrawTest, TheHandAnimatesOnlyInTouchPlayHoldingItsEndFrames) {
    for (const bool touch : {false, true}) {
        touch ? UseTouch() : UsePad();
        GuidePresenter::ResetForTests(13);
        GuidePresenter& guide = GuidePresenter::Instance();
        guide.Update(1.0f);
        ASSERT_EQ(guide.GetState(), 14);
        guide.Update(0.5f);
        EXPECT_EQ(guide.GetHandFrame(), 0);
        // One second in state 14 ends the hold on frame 0; half of it was not enough.
        guide.Update(0.5f);
        EXPECT_EQ(guide.GetHandFrame(), touch ? 1 : 0);
        // After the hold the frames change quickly: 0.06 s is enough for the next one.
        guide.Update(0.06f);
        EXPECT_EQ(guide.GetHandFrame(), touch ? 2 : 0);
    }
}

}  // namespace
}  // namespace game::dialoguetest
