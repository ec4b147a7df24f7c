#pragma once

#include <cstdint>

namespace game {

// The actor manager. Placeholder until it lands: it lists no actors and pools no helper objects, so
// stopping their sounds, clearing the actors and clearing markers do nothing.
class ManagerS2 {
public:
    static ManagerS2& Instance() {
        static ManagerS2 instance;
        return instance;
    }

    // Called when a run or floor ends.
    void StopAllSounds() {}
    void ClearActors() {}
    void ClearMarkers() {}
    // Actors listed in the current room (none until the manager lands).
    std::int32_t ObjectCount() const noexcept { return 0; }

    // A hit on the player: every listed actor reacts to it (none are listed here); counted.
    void NotifyPlayerHit() noexcept { ++playerHitNotices; }
    std::int32_t playerHitNotices = 0;
};

}  // namespace game
