#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "framework/host/PadInput.h"
#include "platform/backend/DisplayDriverChoice.h"
#include "platform/gamecontroller/ControllerList.h"
#include "platform/gamecontroller/SdlControllerSource.h"

namespace {

// A virtual SDL controller with A, Start and the pad's up button and all six axes, plugged in for
// as long as the object lives (or until Unplug). Needs SDL's joysticks started.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = 3;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_A) | (1u << SDL_CONTROLLER_BUTTON_START) |
                           (1u << SDL_CONTROLLER_BUTTON_DPAD_UP);
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
        desc.name = "stonewake test pad";
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        if (device >= 0) {
            joystick = SDL_JoystickOpen(device);
        }
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void Unplug() {
        if (joystick == nullptr) {
            return;
        }
        // Device indices move as pads come and go; the instance stays.
        const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == instance) {
                SDL_JoystickDetachVirtual(device);
                break;
            }
        }
    }

    SDL_Joystick* joystick = nullptr;
};

// Gamepad state read from a virtual SDL controller through the real SDL game-controller path.
class PadInputOverSdl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        pad = std::make_unique<VirtualPad>();
        ASSERT_NE(pad->joystick, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        platform::ControllerList::SetSource(nullptr);
        source.reset();
        pad.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    std::unique_ptr<VirtualPad> pad;
    std::shared_ptr<platform::SdlControllerSource> source = std::make_shared<platform::SdlControllerSource>();
};

TEST_F(PadInputOverSdl, VirtualControllerReachesThePadState) {
    SDL_Joystick* const joystick = pad->joystick;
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

        VirtualPad first;
        ASSERT_NE(first.joystick, nullptr) << SDL_GetError();
        SDL_JoystickSetVirtualButton(first.joystick, 0, SDL_PRESSED);  // A
        SDL_JoystickSetVirtualAxis(first.joystick, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MIN);
        fw::PadState state = fw::PadInput::GetStateWithDeadZone(0, fw::StickDeadZone::None);
        EXPECT_TRUE(state.Connected);
        EXPECT_TRUE(state.IsButtonDown(fw::PadButton::FaceA));
        EXPECT_EQ(state.ThumbSticks.Left.X, -1.0f);

        first.Unplug();
        EXPECT_FALSE(fw::PadInput::GetState(0).Connected);

        VirtualPad second;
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
