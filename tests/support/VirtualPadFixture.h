#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "platform/gamecontroller/SdlControllerSource.h"

namespace testsupport {

// A virtual SDL controller with A, Start and the pad's up button (virtual buttons 0, 1, 2) and all
// six axes, read through SDL's real game-controller path, and a controller source over it.
class VirtualPadFixture : public ::testing::Test {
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

}  // namespace testsupport
