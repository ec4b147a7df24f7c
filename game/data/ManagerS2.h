#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/data/RoomActor.h"

namespace game {

class Room;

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
    // Projectiles: the listed actors they test and hit, and the actors they release (placeholder
    // until the manager lands: a released actor is listed while fewer than 30 are).
    static constexpr std::int32_t MaxListed = 30;
    const std::vector<std::shared_ptr<RoomActor>>& ListedActors() const noexcept { return listedActors; }
    void AddItem(std::shared_ptr<RoomActor> actor, Room* room, std::int32_t flag) {
        if (actor != nullptr && static_cast<std::int32_t>(listedActors.size()) < MaxListed) {
            actor->Reset(true, room, flag);
            listedActors.push_back(std::move(actor));
        }
    }
    std::vector<std::shared_ptr<RoomActor>> listedActors;
};

}  // namespace game
