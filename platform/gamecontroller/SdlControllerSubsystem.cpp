/*
 * Starts SDL's game-controller subsystem, can switch off its pad events, and undoes both on
 * destruction. A failed start is kept as a reason and leaves the destructor nothing to do.
 */
#include "platform/gamecontroller/SdlControllerSubsystem.h"

#include <SDL2/SDL.h>

#include "platform/gamecontroller/ControllerList.h"

namespace platform {

SdlControllerSubsystem::SdlControllerSubsystem(PadEvents events) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        const char* const error = SDL_GetError();
        reason_ = std::string("SDL game controllers could not start") +
                  (error != nullptr && *error != '\0' ? std::string(": ") + error : std::string());
        return;
    }
    started_ = true;
    if (events == PadEvents::Dropped) {
        // Both old states are read before either is switched off, because the settings are
        // process-wide and the destructor puts them back.
        joystickEvents_ = SDL_JoystickEventState(SDL_QUERY);
        controllerEvents_ = SDL_GameControllerEventState(SDL_QUERY);
        SDL_JoystickEventState(SDL_IGNORE);
        SDL_GameControllerEventState(SDL_IGNORE);
        eventsChanged_ = true;
    }
}

SdlControllerSubsystem::~SdlControllerSubsystem() {
    if (!started_) {
        return;
    }
    // Comes before the quit, while the subsystem is still held.
    if (eventsChanged_) {
        SDL_GameControllerEventState(controllerEvents_);
        SDL_JoystickEventState(joystickEvents_);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlControllerSubsystem::HandleDeviceEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEREMAPPED:
            // Called for its refresh alone; the returned list is not used.
            ControllerList::controllers();
            return true;
        default:
            return false;
    }
}

}  // namespace platform
