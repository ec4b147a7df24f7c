#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "platform/gamecontroller/SdlControllerSource.h"

namespace testsupport {

// A virtual SDL controller with A, Start and the pad's up button (virtual buttons 0, 1, 2) and all
// six axes, plugged in for as long as the object lives (or until Unplug). Needs SDL's joysticks
// started.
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

    // True when the pad was plugged in and SDL let it go.
    bool Unplug() {
        if (joystick == nullptr) {
            return false;
        }
        // Device indices move as pads come and go; the instance stays.
        const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == instance) {
                return SDL_JoystickDetachVirtual(device) == 0;
            }
        }
        return false;
    }

    SDL_Joystick* joystick = nullptr;
};

// One virtual pad, read through SDL's real game-controller path, and a controller source over it.
class VirtualPadFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        virtualPad = std::make_unique<VirtualPad>();
        joystick = virtualPad->joystick;
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        source.reset();
        virtualPad.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    std::unique_ptr<VirtualPad> virtualPad;
    SDL_Joystick* joystick = nullptr;
    std::shared_ptr<platform::SdlControllerSource> source = std::make_shared<platform::SdlControllerSource>();
};

}  // namespace testsupport
