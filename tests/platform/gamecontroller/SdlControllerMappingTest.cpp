/*
 * Checks the conversion of raw SDL readings into an ExtendedGamepad. Each mapping test fills a
 * plain SdlControllerReadings and passes it to ToExtendedGamepad, so no controller is needed;
 * elements left unset must read as released. The last test asks the live source for its list
 * without starting SDL.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/gamecontroller/SdlControllerMapping.h"
#include "platform/gamecontroller/SdlControllerSource.h"

namespace {

using platform::SdlControllerMapping;
using platform::SdlControllerReadings;

// SDL's axes run from -32768 to 32767 with y growing downwards. Both ends must reach exactly 1 or
// -1 although the range is uneven, and y changes sign: -32768 becomes 1, and 16384 about -0.5.
TEST(SdlControllerMapping, AxesScaleWithYUp) {
    SdlControllerReadings readings;
    readings.axes[SDL_CONTROLLER_AXIS_LEFTX] = 32767;
    readings.axes[SDL_CONTROLLER_AXIS_LEFTY] = -32768;  // pushed up
    readings.axes[SDL_CONTROLLER_AXIS_RIGHTX] = -32768;
    readings.axes[SDL_CONTROLLER_AXIS_RIGHTY] = 16384;
    readings.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] = 32767;
    // 1000 of 32767 is about 0.03: enough for a value above zero, too little to count as pressed.
    readings.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = 1000;
    const platform::ExtendedGamepad pad = SdlControllerMapping::ToExtendedGamepad(readings);
    EXPECT_EQ(pad.leftThumbstick.xAxis.value, 1.0f);
    EXPECT_EQ(pad.leftThumbstick.yAxis.value, 1.0f);
    EXPECT_TRUE(pad.leftThumbstick.up.isPressed);
    EXPECT_EQ(pad.rightThumbstick.xAxis.value, -1.0f);
    EXPECT_LT(pad.rightThumbstick.yAxis.value, -0.49f);
    EXPECT_EQ(pad.leftTrigger.value, 1.0f);
    EXPECT_TRUE(pad.leftTrigger.isPressed);
    EXPECT_FALSE(pad.rightTrigger.isPressed);
    EXPECT_GT(pad.rightTrigger.value, 0.0f);
}

TEST(SdlControllerMapping, ButtonsLandOnTheirElements) {
    SdlControllerReadings readings;
    readings.buttons[SDL_CONTROLLER_BUTTON_A] = true;
    readings.buttons[SDL_CONTROLLER_BUTTON_START] = true;
    readings.buttons[SDL_CONTROLLER_BUTTON_BACK] = true;
    readings.buttons[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER] = true;
    readings.buttons[SDL_CONTROLLER_BUTTON_DPAD_LEFT] = true;
    const platform::ExtendedGamepad pad = SdlControllerMapping::ToExtendedGamepad(readings);
    EXPECT_TRUE(pad.buttonA.isPressed);
    EXPECT_EQ(pad.buttonA.value, 1.0f);
    EXPECT_FALSE(pad.buttonB.isPressed);
    EXPECT_TRUE(pad.buttonMenu.isPressed);
    EXPECT_TRUE(pad.buttonOptions.isPressed);
    EXPECT_TRUE(pad.rightShoulder.isPressed);
    EXPECT_FALSE(pad.leftShoulder.isPressed);
    EXPECT_TRUE(pad.dpad.left.isPressed);
    // The pad's direction buttons also drive its axis, so left alone gives -1.
    EXPECT_EQ(pad.dpad.xAxis.value, -1.0f);
}

TEST(SdlControllerSource, ReportsNothingWithoutTheSubsystem) {
    platform::SdlControllerSource source;
    EXPECT_TRUE(source.Controllers().empty());
}

}  // namespace
