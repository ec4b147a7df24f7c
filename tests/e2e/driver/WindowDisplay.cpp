/*
 * Each refresh runs the hook first and the SDL window second, so input the hook queues through
 * PushEvent is there when the window polls. A false from either one ends the refresh early and
 * leaves the frame count unchanged.
 */
#include "tests/e2e/driver/WindowDisplay.h"

#include <SDL2/SDL.h>

namespace e2e {

std::unique_ptr<WindowDisplay> WindowDisplay::TryCreate(std::int64_t maxFrames, std::string& reason) {
    platform::SdlDisplayDriver::Options options;
    options.width = Width;
    options.height = Height;
    options.maxFrames = maxFrames;
    std::unique_ptr<platform::SdlDisplayDriver> window = platform::SdlDisplayDriver::TryCreate(options, reason);
    if (!window) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<WindowDisplay>(new WindowDisplay(std::move(window)));
}

bool WindowDisplay::NextRefresh() {
    if (hook_ && !hook_()) {
        return false;
    }
    if (!window_->NextRefresh()) {
        return false;
    }
    ++frames_;
    return true;
}

bool WindowDisplay::PushEvent(const SDL_Event& event) const {
    // The window id sits in a different union member for each event type, so a copy is stamped by
    // type; other types keep the caller's id.
    SDL_Event copy = event;
    const Uint32 window = SDL_GetWindowID(window_->NativeWindow());
    switch (copy.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            copy.key.windowID = window;
            break;
        case SDL_MOUSEMOTION:
            copy.motion.windowID = window;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            copy.button.windowID = window;
            break;
        case SDL_MOUSEWHEEL:
            copy.wheel.windowID = window;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            copy.tfinger.windowID = window;
            break;
        default:
            break;
    }
    return SDL_PushEvent(&copy) == 1;
}

}  // namespace e2e
