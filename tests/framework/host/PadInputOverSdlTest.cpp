#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "framework/host/PadInput.h"
#include "platform/backend/DisplayDriverChoice.h"
#include "platform/gamecontroller/ControllerList.h"
#include "platform/gamecontroller/SdlControllerSource.h"
#include "tests/support/VirtualPadFixture.h"

namespace {

// Gamepad state read from a virtual SDL controller (A, Start, the pad's up button and all six
// axes) through the real SDL game-controller path.
class PadInputOverSdl : public testsupport::VirtualPadFixture {
protected:
    void TearDown() override {
        platform::ControllerList::SetSource(nullptr);
        VirtualPadFixture::TearDown();
    }
};

TEST_F(PadInputOverSdl, VirtualControllerReachesThePadState) {
        platform::ControllerList::SetSource(source);
    ASSERT_EQ(source->Controllers().size(), 1u);
    const auto controller = source->Controllers().front();
    EXPECT_EQ(controller->playerIndex(), -1);
    EXPECT_NE(controller->extendedGamepad(), nullptr);

    SDL_JoystickSetVirtualButton(joystick, 0, SDL_PRESSED);  // A
    SDL_JoystickSetVirtualButton(joystick, 2, SDL_PRESSED);  // pad up
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    const fw::PadState state = fw::PadInput::GetStateWithDeadZone(0, fw::StickDeadZone::None);
    EXPECT_TRUE(state.Connected);
    EXPECT_EQ(controller->playerIndex(), 0);
    EXPECT_TRUE(state.IsButtonDown(fw::PadButton::FaceA | fw::PadButton::DirectionUp));
    EXPECT_TRUE(state.IsButtonUp(fw::PadButton::Menu));
    EXPECT_EQ(state.ThumbSticks.Left, fw::Vec2f(1.0f, 1.0f));  // up is positive
    EXPECT_EQ(state.Triggers.Right, 1.0f);
    EXPECT_TRUE(state.IsButtonDown(fw::PadButton::TriggerRight));
    EXPECT_EQ(fw::PadInput::GetCapabilities(0).Kind, fw::PadKind::Controller);

    // The same object stands for the controller from read to read, so its slot stays.
    EXPECT_EQ(source->Controllers().front(), controller);
}

// Nothing here starts SDL: the product's start-up does (the headless display, as on a machine
// without a screen), and pads plugged in and pulled out while it runs come and go in the pad input.
TEST(PadInputAtStartUp, PadsPluggedInWhileRunningReachThePadInput) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    platform::ControllerList::SetSource(nullptr);
    {
        platform::DisplayDriverChoice::Request request;
        request.forceHeadless = true;
        std::string notice;
        const auto display = platform::DisplayDriverChoice::Choose(request, notice);
        EXPECT_FALSE(fw::PadInput::GetState(0).Connected);

        testsupport::VirtualPad first;
        ASSERT_NE(first.joystick, nullptr) << SDL_GetError();
        SDL_JoystickSetVirtualButton(first.joystick, 0, SDL_PRESSED);  // A
        SDL_JoystickSetVirtualAxis(first.joystick, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MIN);
        fw::PadState state = fw::PadInput::GetStateWithDeadZone(0, fw::StickDeadZone::None);
        EXPECT_TRUE(state.Connected);
        EXPECT_TRUE(state.IsButtonDown(fw::PadButton::FaceA));
        EXPECT_EQ(state.ThumbSticks.Left.X, -1.0f);

        first.Unplug();
        EXPECT_FALSE(fw::PadInput::GetState(0).Connected);

        testsupport::VirtualPad second;
        ASSERT_NE(second.joystick, nullptr) << SDL_GetError();
        SDL_JoystickSetVirtualButton(second.joystick, 1, SDL_PRESSED);  // Start
        state = fw::PadInput::GetState(0);
        EXPECT_TRUE(state.Connected);
        EXPECT_TRUE(state.IsButtonDown(fw::PadButton::Menu));
        EXPECT_TRUE(state.IsButtonUp(fw::PadButton::FaceA));
        second.Unplug();
    }
    // The display's end stops what it started.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    EXPECT_FALSE(fw::PadInput::GetState(0).Connected);
}

}  // namespace
