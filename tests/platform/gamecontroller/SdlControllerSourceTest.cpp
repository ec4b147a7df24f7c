/*
 * Runs the controller source against a virtual joystick that the shared fixture provides, so SDL's
 * own path is used without hardware. The tests change the joystick through SDL and then ask the
 * source for its list again.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "platform/gamecontroller/SdlControllerSource.h"
#include "tests/support/VirtualPadFixture.h"

namespace {

class SdlControllerSourceTest : public testsupport::VirtualPadFixture {};

TEST_F(SdlControllerSourceTest, ControllersKeepTheirObjectAndReadTheirState) {
    ASSERT_EQ(source->Controllers().size(), 1u);
    const auto controller = source->Controllers().front();
    EXPECT_EQ(controller->playerIndex(), -1);
    SDL_JoystickSetVirtualButton(joystick, 1, SDL_PRESSED);  // Start
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, SDL_JOYSTICK_AXIS_MAX);  // pulled down
    // The list is asked for again after the inputs change. It must return the same object, or
    // callers holding a controller would lose it.
    ASSERT_EQ(source->Controllers().front(), controller);
    const platform::ExtendedGamepad* pad = controller->extendedGamepad();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->buttonMenu.isPressed);
    EXPECT_FALSE(pad->buttonA.isPressed);
    EXPECT_EQ(pad->rightThumbstick.yAxis.value, -1.0f);
    controller->setPlayerIndex(2);
    // Reading the index back from SDL shows that the setter reaches the device and not just the
    // wrapper.
    EXPECT_EQ(SDL_JoystickGetPlayerIndex(joystick), 2);
}

TEST_F(SdlControllerSourceTest, DetachedControllersLeaveTheList) {
    ASSERT_EQ(source->Controllers().size(), 1u);
    ASSERT_TRUE(virtualPad->Unplug());
    EXPECT_TRUE(source->Controllers().empty());
}

}  // namespace
