#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "platform/gamecontroller/SdlControllerSource.h"

namespace {

// A virtual SDL controller with A, Start and the pad's up button and all six axes, read through
// SDL's game-controller path.
class SdlControllerSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = 3;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_A) | (1u << SDL_CONTROLLER_BUTTON_START) |
                           (1u << SDL_CONTROLLER_BUTTON_DPAD_UP);
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
        desc.name = "stonewake test pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
    }
    void TearDown() override {
            source.reset();
        if (joystick != nullptr) {
            SDL_JoystickClose(joystick);
        }
        if (device >= 0) {
            SDL_JoystickDetachVirtual(device);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    int device = -1;
    SDL_Joystick* joystick = nullptr;
    std::shared_ptr<platform::SdlControllerSource> source = std::make_shared<platform::SdlControllerSource>();
};

TEST_F(SdlControllerSourceTest, ControllersKeepTheirObjectAndReadTheirState) {
    ASSERT_EQ(source->Controllers().size(), 1u);
    const auto controller = source->Controllers().front();
    EXPECT_EQ(controller->playerIndex(), -1);
    SDL_JoystickSetVirtualButton(joystick, 1, SDL_PRESSED);  // Start
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTY, SDL_JOYSTICK_AXIS_MAX);  // pulled down
    ASSERT_EQ(source->Controllers().front(), controller);
    const platform::ExtendedGamepad* pad = controller->extendedGamepad();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->buttonMenu.isPressed);
    EXPECT_FALSE(pad->buttonA.isPressed);
    EXPECT_EQ(pad->rightThumbstick.yAxis.value, -1.0f);
    controller->setPlayerIndex(2);
    EXPECT_EQ(SDL_JoystickGetPlayerIndex(joystick), 2);
}

TEST_F(SdlControllerSourceTest, DetachedControllersLeaveTheList) {
    ASSERT_EQ(source->Controllers().size(), 1u);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    device = -1;
    EXPECT_TRUE(source->Controllers().empty());
}

}  // namespace
