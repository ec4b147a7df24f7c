/*
 * Feeds made-up finger events to the on-screen controls and checks the pad, pointer and meter
 * states that come back. Events go into the static touch facade. A later GetPadState or
 * ProcessTouches call turns them into buttons, stick or pointer, so the order of events and
 * readings matters in these tests. Elapsed time reaches the controls through UpdateAnimation.
 * Bindings, dialogue box, floor and player profile are shared singletons, so the fixture puts them
 * back to a known state around a test.
 */
#include "game/services/TouchControls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "framework/base/Errors.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/TouchInputState.h"
#include "game/floors/Floor.h"
#include "game/menus/DialogueBox.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"
#include "tests/framework/host/TouchTestWindow.h"

namespace game {
namespace {

using fw::ButtonPressState;
using fw::TouchPointState;
using fw::Vec2f;

// A 960x540 screen showing the game picture whole: one game unit is 2 pixels. Laid out there, the
// face buttons sit at (780, 340), (840, 400), (780, 460) and (720, 400), the small ones at (150, 64)
// and (102, 164), the stick rests at (160, 400); the corner button spans pixels 826-940 x 28-142.
class TouchControlsTest : public ::testing::Test {
protected:
    // Client area and display have the same size, so a touch at (300, 200) arrives as (300, 200)
    // with no scaling to allow for. With no player and no open dialogue, nothing can be interacted
    // with unless a test arranges it.
    void SetUp() override {
        window->client = fw::IntRect{0, 0, 960, 540};
        fw::TouchInputFacade::SetPrimaryWindow(window);
        fw::TouchInputFacade::SetDisplayWidth(960);
        fw::TouchInputFacade::SetDisplayHeight(540);
        fw::TouchInputState::SetCurrentTimestamp(0);
        InputBindings::ResetForTests();
        DialogueBox::Instance().Close();
        Floor::Instance().SetPlayer(nullptr);
    }
    void TearDown() override {
        fw::TouchInputFacade::SetPrimaryWindow(nullptr);
        DialogueBox::Instance().Close();
        Floor::Instance().SetPlayer(nullptr);
        PlayerProfile& profile = PlayerProfile::Instance();
        // SetUp does not touch the profile, so zeroing it here is what keeps the meter test's
        // options and full meter from reaching the next test.
        profile.UnlockedOptions = 0;
        profile.EnabledOptions = 0;
        profile.SpecialMeter = 0.0f;
        InputBindings::ResetForTests();
    }

    static void Touch(std::int32_t finger, TouchPointState state, float x, float y) {
        fw::TouchInputFacade::AddEvent(finger, state, Vec2f(x, y));
    }

    std::shared_ptr<fw::testsupport::TouchTestWindow> window = std::make_shared<fw::testsupport::TouchTestWindow>();
    // Fixture members are built before SetUp runs, so the picture rectangle and width are passed
    // in directly instead of relying on the display size set there. The bindings reset in SetUp
    // still count, because button codes are looked up when asked for.
    TouchControls controls{fw::IntRect(0, 0, 960, 540), 960};
};

TEST_F(TouchControlsTest, ButtonsAreHitByTheirCentreTheirReachAndTheCornerRectangle) {
    struct Case {
        Vec2f at;
        std::int32_t button;
    };
    // Button 8 means nothing was hit. (835, 340) is 55 pixels from the centre of button 0 and
    // about 60.2 from that of button 1, so button 0 wins. (826, 60) lies exactly on the corner
    // button's left edge, which counts as outside.
    for (const Case c : {Case{{780, 340}, 0}, Case{{840, 400}, 1}, Case{{780, 460}, 2}, Case{{720, 400}, 3},
                         Case{{150, 64}, 4}, Case{{102, 164}, 5},
                         // Outside every hit circle but within a face button's reach: the nearest wins.
                         Case{{835, 340}, 0}, Case{{780, 515}, 2},
                         // Strictly inside the corner button only.
                         Case{{900, 60}, 7}, Case{{826, 60}, 8},
                         Case{{500, 300}, 8}, Case{{100, 400}, 8}}) {
        EXPECT_EQ(controls.HitTest(c.at), c.button) << c.at.X << "," << c.at.Y;
    }
    EXPECT_EQ(controls.GetButtonRect(0), fw::IntRect(730, 290, 100, 100));
    EXPECT_EQ(controls.GetButtonRect(4), fw::IntRect(110, 24, 80, 80));
    EXPECT_EQ(controls.StickOrigin(), Vec2f(160, 400));
    // Button 6 is the one a flick presses; it has no place on the screen and so no rectangle.
    EXPECT_THROW(controls.GetButtonRect(6), fw::IndexOutOfRangeError);
}

TEST_F(TouchControlsTest, TheButtonsPressTheCodesOfTheirActionsBindings) {
    // Default pad bindings: Y, right trigger, A, X, Start, left trigger, right shoulder, B, none.
    const std::int32_t defaults[] = {3, 6, 0, 2, 14, 7, 4, 1, 16, 16};
    // The loop runs past the real buttons on purpose: 8, the "nothing hit" result, and 9 must both
    // give the "none" code 16.
    for (std::int32_t button = 0; button < 10; ++button) {
        EXPECT_EQ(controls.ButtonToPadCode(button), defaults[button]) << button;
    }
    // PadBindings is indexed by action, not by button: button 0 takes its code from entry 6.
    InputBindings::Instance().PadBindings[6] = InputStateValue(1);
    EXPECT_EQ(controls.ButtonToPadCode(0), 1) << "a rebinding moves the button with its action";
}

TEST_F(TouchControlsTest, APressInTheRightHalfThatHitsNothingStartsNoStick) {
    Touch(1, TouchPointState::Pressed, 600, 100);
    fw::PadState pad = controls.GetPadState(false, 0.0f);
    EXPECT_EQ(controls.StickTouch(), -1);
    EXPECT_EQ(controls.MenuTouch(), -1);
    EXPECT_TRUE(controls.HeldButtons().empty());
    EXPECT_EQ(pad.Buttons.Bits, fw::PadButton::None);

    // In menu mode the same press becomes the followed touch, and a second one does not replace it.
    Touch(2, TouchPointState::Pressed, 600, 120);
    controls.GetPadState(true, 0.0f);
    // The identifier is read back rather than compared with finger number 2; the test only needs
    // it to be valid and to stay the same when another finger lands.
    const std::int32_t followed = controls.MenuTouch();
    EXPECT_GE(followed, 0);
    Touch(3, TouchPointState::Pressed, 650, 120);
    controls.GetPadState(true, 0.0f);
    EXPECT_EQ(controls.MenuTouch(), followed);
    // A play-mode reading lets it go.
    controls.GetPadState(false, 0.0f);
    EXPECT_EQ(controls.MenuTouch(), -1);
}

TEST_F(TouchControlsTest, AFaceButtonIsHeldUntilItsTouchLetsGo) {
    Touch(1, TouchPointState::Pressed, 780, 460);
    EXPECT_EQ(controls.GetPadState(false, 0.0f).Buttons.FaceA(), ButtonPressState::Pressed);
    // No event is added between these two readings: a held button has to persist from the earlier
    // press, not depend on fresh input.
    EXPECT_EQ(controls.GetPadState(false, 0.0f).Buttons.FaceA(), ButtonPressState::Pressed) << "still held";
    Touch(1, TouchPointState::Released, 780, 460);
    EXPECT_EQ(controls.GetPadState(false, 0.0f).Buttons.FaceA(), ButtonPressState::Released);

    // The second button of the diamond is the right trigger.
    Touch(2, TouchPointState::Pressed, 840, 400);
    // Button 1 is bound to code 6, a trigger, so it shows up as a full analogue value and not
    // among the button bits.
    EXPECT_EQ(controls.GetPadState(false, 0.0f).Triggers.Right, 1.0f);
}

TEST_F(TouchControlsTest, TheInteractionButtonNeedsSomethingToUseExceptDuringADialogueLine) {
    Touch(1, TouchPointState::Pressed, 720, 400);
    EXPECT_EQ(controls.GetPadState(false, 0.0f).Buttons.FaceX(), ButtonPressState::Released);
    // The press is refused outright, so the touch is not recorded as holding button 3 either.
    EXPECT_FALSE(controls.HeldButtons().contains(3)) << "nothing to interact with";
    Touch(1, TouchPointState::Released, 720, 400);
    // This reading takes in the release, so finger 1 is gone before the next part presses the same
    // spot.
    controls.GetPadState(false, 0.0f);

    Player player(100.0f, 100.0f);
    // This flag alone is enough to make CanInteract true, without placing any object near the
    // player.
    player.zoneMilestoneLine = true;
    Floor::Instance().SetPlayer(&player);
    EXPECT_TRUE(controls.CanInteract());
    Touch(2, TouchPointState::Pressed, 720, 400);
    EXPECT_EQ(controls.GetPadState(false, 0.0f).Buttons.FaceX(), ButtonPressState::Pressed);
    Touch(2, TouchPointState::Released, 720, 400);
    controls.GetPadState(false, 0.0f);
    // The floor was given the address of a local variable, so it is cleared before the player goes
    // out of scope. It also leaves nothing to interact with, so the button 3 press below can come
    // only from the dialogue line.
    Floor::Instance().SetPlayer(nullptr);

    // A dialogue line takes a press anywhere as button 3 and reads no further touch in that call.
    DialogueBox::Instance().ShowLine(0);
    Touch(3, TouchPointState::Pressed, 100, 500);
    // This press is in the left half, where it could start the stick; StickTouch staying at -1
    // shows that reading stopped after the first press.
    Touch(4, TouchPointState::Pressed, 120, 380);
    const fw::PadState pad = controls.GetPadState(false, 0.0f);
    EXPECT_EQ(pad.Buttons.FaceX(), ButtonPressState::Pressed);
    EXPECT_EQ(controls.StickTouch(), -1) << "the second press was not read";
}

TEST_F(TouchControlsTest, TheStickGivesADirectionInMenusOnlyPastEightTenths) {
    Touch(1, TouchPointState::Pressed, 100, 400);
    controls.GetPadState(true, 0.0f);
    // The checks below mean nothing without a stick in use, so the test stops here if the press
    // did not start one.
    ASSERT_GE(controls.StickTouch(), 0);

    // Up and right at 45 degrees: both components about 0.707, no direction.
    Touch(1, TouchPointState::Moved, 130, 370);
    // The stick is measured from where the finger landed, not from its resting place at (160,
    // 400). From (100, 400) to (130, 370) is (30, -30) pixels, which becomes (0.707, 0.707) at
    // length 1 with Y pointing up. Measured from the resting place, X would be negative.
    fw::PadState pad = controls.GetPadState(true, 0.0f);
    EXPECT_NEAR(pad.ThumbSticks.Left.X, 0.7071f, 1e-4f);
    EXPECT_NEAR(pad.ThumbSticks.Left.Y, 0.7071f, 1e-4f);
    EXPECT_EQ(pad.DirectionPad, fw::PadDirectionPad{});

    // Now 60 pixels straight up, giving (0, 1): Y is past 0.8, so the up direction is pressed as
    // well.
    Touch(1, TouchPointState::Moved, 100, 340);
    pad = controls.GetPadState(true, 0.0f);
    EXPECT_EQ(pad.DirectionPad, fw::PadDirectionPad(ButtonPressState::Pressed, ButtonPressState::Released,
                                                    ButtonPressState::Released, ButtonPressState::Released));
    // In play the stick is the left stick alone.
    pad = controls.GetPadState(false, 0.0f);
    EXPECT_EQ(pad.ThumbSticks.Left, Vec2f(0, 1));
    EXPECT_EQ(pad.DirectionPad, fw::PadDirectionPad{});
}

TEST_F(TouchControlsTest, AFlickPressesItsButtonForOneReading) {
    struct Case {
        float stepSeconds;
        bool flick;
    };
    // 150 pixels (a sixth of the width) in 0.05 s is a flick; over 1.5 s it is a drag.
    for (const Case c : {Case{1.0f / 60.0f, true}, Case{0.5f, false}}) {
        // A fresh object per case keeps the first case's samples and elapsed time out of the
        // second.
        TouchControls flicked(fw::IntRect(0, 0, 960, 540), 960);
        Touch(1, TouchPointState::Pressed, 100, 300);
        flicked.GetPadState(false, 0.0f);
        for (const float x : {150.0f, 200.0f}) {
            flicked.UpdateAnimation(c.stepSeconds);
            Touch(1, TouchPointState::Moved, x, 300);
            flicked.GetPadState(false, 0.0f);
        }
        // The third step completes the stroke's time: 3 x 1/60 = 0.05 s or 3 x 0.5 = 1.5 s. The
        // positions are identical in both cases, so only the time decides.
        flicked.UpdateAnimation(c.stepSeconds);
        Touch(1, TouchPointState::Released, 250, 300);
        // With the default bindings the flick is the right shoulder.
        EXPECT_EQ(flicked.GetPadState(false, 0.0f).Buttons.ShoulderRight(),
                  c.flick ? ButtonPressState::Pressed : ButtonPressState::Released)
            << c.stepSeconds;
        // Last position minus first, 250 - 100 = 150, kept after the release and for a slow drag
        // as well.
        EXPECT_EQ(flicked.GetSwipeVector(), Vec2f(150, 0));
        // The finger is already up when the flick is recognised, so no release event will end the
        // press; the next reading has to drop it by itself.
        EXPECT_EQ(flicked.GetPadState(false, 0.0f).Buttons.ShoulderRight(), ButtonPressState::Released);
    }
}

TEST_F(TouchControlsTest, SixtyOneSamplesKeepTheNewestSixty) {
    for (std::int32_t i = 0; i < 61; ++i) {
        controls.AddSwipeSample(Vec2f(static_cast<float>(i), 0));
    }
    EXPECT_EQ(controls.SampleCount(), 60);
    // Index 0 is the oldest sample kept. Of the values 0 to 60, the 61st addition pushes out 0,
    // leaving 1 at the front and 60 at index 59.
    EXPECT_EQ(controls.SwipeSample(0), Vec2f(1, 0));
    EXPECT_EQ(controls.SwipeSample(59), Vec2f(60, 0));
    TouchControls empty(fw::IntRect(0, 0, 960, 540), 960);
    empty.AddSwipeSample(Vec2f(0, 0));
    EXPECT_FALSE(empty.IsSwipe()) << "one sample is never a flick";
}

TEST_F(TouchControlsTest, TheMenuPointerFollowsOneTouchFromPressToRelease) {
    EXPECT_EQ(controls.ProcessTouches(false), fw::PointerSnapshot()) << "disabled: the zero pointer";
    Touch(1, TouchPointState::Pressed, 300, 200);
    Touch(2, TouchPointState::Pressed, 500, 250);
    fw::PointerSnapshot pointer = controls.ProcessTouches(true);
    EXPECT_EQ(pointer.Position(), fw::IntPoint2(300, 200));
    EXPECT_EQ(pointer.Button1(), ButtonPressState::Pressed);
    Touch(2, TouchPointState::Moved, 510, 260);
    // Fractions are cut off, not rounded: 310.7 becomes 310.
    Touch(1, TouchPointState::Moved, 310.7f, 205.2f);
    pointer = controls.ProcessTouches(true);
    EXPECT_EQ(pointer.Position(), fw::IntPoint2(310, 205)) << "the second finger is not followed";
    Touch(1, TouchPointState::Released, 320, 210);
    pointer = controls.ProcessTouches(true);
    // The release still moves the pointer to where the finger lifted, so a menu sees the final
    // position together with the button going up.
    EXPECT_EQ(pointer.Position(), fw::IntPoint2(320, 210));
    EXPECT_EQ(pointer.Buttons, 0);
    EXPECT_EQ(controls.MenuTouch(), -1);

    TouchControls unplaced;
    Touch(3, TouchPointState::Pressed, 300, 200);
    EXPECT_EQ(unplaced.ProcessTouches(true), fw::PointerSnapshot()) << "no screen yet: no touch is mapped";
    EXPECT_EQ(unplaced.GetPadState(false, 0.0f).Buttons.Bits, fw::PadButton::None);
}

TEST_F(TouchControlsTest, TheFullMeterPlaysOnceThenLoopsFromFrameEight) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // MeterOption is a bit number, not a mask. The option has to be both unlocked and enabled
    // before a full meter animates.
    profile.UnlockedOptions = 1u << TouchControls::MeterOption;
    profile.EnabledOptions = 0;
    profile.SpecialMeter = 100.0f;
    controls.UpdateAnimation(0.01f);
    EXPECT_EQ(controls.MeterStep(), 0) << "the option is not enabled";

    profile.EnabledOptions = 1u << TouchControls::MeterOption;
    // One update below full comes first, so that the animation starts from the meter filling up;
    // the first full update already shows step 2.
    profile.SpecialMeter = 50.0f;
    controls.UpdateAnimation(0.01f);
    profile.SpecialMeter = 100.0f;
    controls.UpdateAnimation(0.01f);
    EXPECT_EQ(controls.MeterStep(), 2);
    std::vector<std::int32_t> steps;
    for (int i = 0; i < 12; ++i) {
        // Each 0.05 s update moves on one step. Nine updates reach step 11, and the tenth returns
        // to 8, so the repeating part is the four steps 8 to 11.
        controls.UpdateAnimation(0.05f);
        steps.push_back(controls.MeterStep());
    }
    // Twelve frames in the sequence: 3 to 11, then 8 onward again.
    EXPECT_EQ(steps, (std::vector<std::int32_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 8, 9, 10}));
}

}  // namespace
}  // namespace game
