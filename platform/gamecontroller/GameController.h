#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/gamecontroller/ControllerElements.h"

namespace platform {

// Stand-in for one connected game controller: its player index (-1 while unassigned) and the input
// profiles it offers, as the controller list last refreshed them. It has no value-changed handlers,
// no battery, light or haptics, and no snapshot or archiving support.
class GameController {
public:
    static constexpr std::int64_t UnassignedIndex = -1;

    std::int64_t playerIndex() const noexcept { return playerIndex_; }
    // The index stays with this object for as long as the list keeps it.
    void setPlayerIndex(std::int64_t index);

    // Absent when the controller does not offer the profile.
    const ExtendedGamepad* extendedGamepad() const noexcept { return extended_ ? &*extended_ : nullptr; }
    const BasicGamepad* gamepad() const noexcept { return basic_ ? &*basic_ : nullptr; }

    // Written by the controller sources.
    void SetExtendedGamepad(std::optional<ExtendedGamepad> profile) { extended_ = std::move(profile); }
    void SetGamepad(std::optional<BasicGamepad> profile) { basic_ = std::move(profile); }
    // Called after the index changes, so that a source can tell the hardware (a player light).
    void SetPlayerIndexListener(std::function<void(std::int64_t)> listener) { indexListener_ = std::move(listener); }

private:
    std::int64_t playerIndex_ = UnassignedIndex;
    std::optional<ExtendedGamepad> extended_;
    std::optional<BasicGamepad> basic_;
    std::function<void(std::int64_t)> indexListener_;
};

}  // namespace platform
