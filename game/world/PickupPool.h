#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/math/Vec2f.h"

namespace game {

// Placeholder until pickups land: the ring keeps what it is asked to spawn; nothing moves, is drawn
// or is collected.
class PickupRing {
public:
    struct SpawnRequest {
        std::int32_t Kind = 0;
        fw::Vec2f Position;
        fw::Vec2f Launch;
    };

    void Spawn(std::int32_t kind, fw::Vec2f position, fw::Vec2f launch) { spawns_.push_back({kind, position, launch}); }
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(spawns_.size()); }
    const std::vector<SpawnRequest>& Spawns() const noexcept { return spawns_; }
    void ClearSpawns() noexcept { spawns_.clear(); }

private:
    std::vector<SpawnRequest> spawns_;
};

class PickupPool {
public:
    static PickupPool& Instance() {
        static PickupPool instance;
        return instance;
    }

    PickupRing& Ring() noexcept { return ring_; }

    // Dropped pickups: the value of a pickup by kind (placeholder until pickups land).
    static constexpr std::array<std::int32_t, 5> Values{1, 2, 5, 10, 25};

private:
    PickupRing ring_;
};

}  // namespace game
