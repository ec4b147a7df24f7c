#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gamecontroller/ControllerSource.h"
#include "platform/gamecontroller/GameController.h"

struct _SDL_GameController;

namespace platform {

// The desktop's game controllers through SDL. It reports nothing until the SDL game-controller
// subsystem has been initialised (the desktop backend does that). Controllers that SDL can open are
// opened when first seen and dropped when detached; every read refreshes their state. Each offers
// the extended profile. It does not rumble and does not read sensors or touchpads.
class SdlControllerSource : public ControllerSource {
public:
    SdlControllerSource() = default;
    SdlControllerSource(const SdlControllerSource&) = delete;
    SdlControllerSource& operator=(const SdlControllerSource&) = delete;
    ~SdlControllerSource() override;

    std::vector<std::shared_ptr<GameController>> Controllers() override;

private:
    struct Entry {
        std::int32_t instanceId;
        _SDL_GameController* handle;
        std::shared_ptr<GameController> controller;
    };

    void DropDetached();
    void OpenNew();
    void CloseAll() noexcept;

    std::vector<Entry> entries_;
};

}  // namespace platform
