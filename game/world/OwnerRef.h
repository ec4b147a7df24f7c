#pragma once

#include <cstdint>

namespace game {

// Who caused a hit or owns a shot: owner kind (0 none, 5 room object, 6 timed hazard), owner id (-1
// none) and the owning object, if any. Placeholder until the player's companion types land: only the
// value itself.
struct OwnerRef {
    static constexpr std::int32_t KindNone = 0;
    static constexpr std::int32_t KindRoomObject = 5;
    static constexpr std::int32_t KindTimedHazard = 6;

    std::int32_t kind = KindNone;
    std::int32_t id = -1;
    const void* object = nullptr;

    bool operator==(const OwnerRef&) const = default;
};

}  // namespace game
