#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "framework/host/PadInput.h"
#include "platform/gamecontroller/ControllerList.h"
#include "platform/gamecontroller/SdlControllerSource.h"

namespace {

// Gamepad state read from a virtual SDL controller (A, Start, the pad's up button and all six
// axes) through the real SDL game-controller path.
class PadInputOverSdl : public ::testing::Test {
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
        platform::ControllerList::SetSource(nullptr);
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

}  // namespace
