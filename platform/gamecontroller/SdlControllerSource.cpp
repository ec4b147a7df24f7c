/*
 * Keeps one open SDL handle and one GameController per attached pad, and rereads them on each call
 * of Controllers. A call lets SDL update its state, drops detached pads, opens new ones and then
 * rebuilds the profiles. Entries stay in the order in which they were opened, and SDL's instance
 * id ties a pad to its entry.
 */
#include "platform/gamecontroller/SdlControllerSource.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/gamecontroller/SdlControllerMapping.h"

namespace platform {
namespace {

SdlControllerReadings Read(SDL_GameController* handle) {
    SdlControllerReadings readings;
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        readings.buttons[static_cast<std::size_t>(b)] =
            SDL_GameControllerGetButton(handle, static_cast<SDL_GameControllerButton>(b)) != 0;
    }
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        readings.axes[static_cast<std::size_t>(a)] =
            SDL_GameControllerGetAxis(handle, static_cast<SDL_GameControllerAxis>(a));
    }
    return readings;
}

}  // namespace

SdlControllerSource::~SdlControllerSource() { CloseAll(); }

std::vector<std::shared_ptr<GameController>> SdlControllerSource::Controllers() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        // SDL was shut down under us: the handles are gone with it.
        for (Entry& entry : entries_) {
            entry.controller->SetPlayerIndexListener(nullptr);
        }
        entries_.clear();
        return {};
    }
    // Must come first: the attachment checks and readings below are only as fresh as this update.
    SDL_GameControllerUpdate();
    DropDetached();
    OpenNew();
    std::vector<std::shared_ptr<GameController>> result;
    result.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        entry.controller->SetExtendedGamepad(SdlControllerMapping::ToExtendedGamepad(Read(entry.handle)));
        result.push_back(entry.controller);
    }
    return result;
}

void SdlControllerSource::DropDetached() {
    std::erase_if(entries_, [](const Entry& entry) {
        if (SDL_GameControllerGetAttached(entry.handle)) {
            return false;
        }
        // Callers may still hold the controller, and its listener holds the raw handle, so the
        // listener has to go before the handle is closed.
        entry.controller->SetPlayerIndexListener(nullptr);
        SDL_GameControllerClose(entry.handle);
        return true;
    });
}

void SdlControllerSource::OpenNew() {
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
        if (!SDL_IsGameController(device)) {
            continue;
        }
        // Device indexes shift as pads come and go, while an instance id lasts for one connection.
        // A pad plugged in again gets a new id, and so a new controller without a player index.
        const std::int32_t id = SDL_JoystickGetDeviceInstanceID(device);
        const bool known =
            std::any_of(entries_.begin(), entries_.end(), [id](const Entry& entry) { return entry.instanceId == id; });
        if (known || id < 0) {
            continue;
        }
        SDL_GameController* handle = SDL_GameControllerOpen(device);
        // Nothing is recorded, so the next call tries this pad again.
        if (handle == nullptr) {
            continue;
        }
        auto controller = std::make_shared<GameController>();
        controller->SetPlayerIndexListener([handle](std::int64_t index) {
            // Indexes 0 to 3 are passed on; others, such as 4 or the unassigned -1, become -1,
            // which clears SDL's player index.
            const int light = index >= 0 && index <= 3 ? static_cast<int>(index) : -1;
            SDL_GameControllerSetPlayerIndex(handle, light);
        });
        entries_.push_back(Entry{id, handle, std::move(controller)});
    }
}

void SdlControllerSource::CloseAll() noexcept {
    // The handles end with the subsystem, so they may be closed only while it still runs.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        for (Entry& entry : entries_) {
            entry.controller->SetPlayerIndexListener(nullptr);
            SDL_GameControllerClose(entry.handle);
        }
    }
    entries_.clear();
}

}  // namespace platform
