#include "tests/e2e/driver/WindowDisplay.h"

#include <SDL2/SDL.h>

#include "framework/host/HidKeyMap.h"
#include "framework/host/KeyboardKey.h"

namespace e2e {

namespace {

// The physical key (USB HID usage, which SDL's scancodes are) that the framework maps onto the key;
// 0 when none does. The lowest usage wins where two do (Enter and the keypad's Enter).
std::int32_t UsageOfKey(std::int32_t key) {
    for (std::int32_t usage = 1; usage < SDL_NUM_SCANCODES; ++usage) {
        if (static_cast<std::int32_t>(fw::HidKeyMap::KeyFromUsage(usage)) == key) {
            return usage;
        }
    }
    return 0;
}

}  // namespace

std::unique_ptr<WindowDisplay> WindowDisplay::TryCreate(std::int64_t maxFrames, std::string& reason) {
    platform::SdlDisplayDriver::Options options;
    options.width = Width;
    options.height = Height;
    options.maxFrames = maxFrames;
    std::unique_ptr<platform::SdlDisplayDriver> window = platform::SdlDisplayDriver::TryCreate(options, reason);
    if (!window) {
        return nullptr;
    }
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

bool WindowDisplay::PushKey(std::int32_t key, bool down) const {
    const std::int32_t usage = UsageOfKey(key);
    if (usage == 0) {
        return false;
    }
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.windowID = SDL_GetWindowID(window_->NativeWindow());
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = 0;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(usage);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    event.key.keysym.mod = KMOD_NONE;
    return SDL_PushEvent(&event) == 1;
}

}  // namespace e2e
