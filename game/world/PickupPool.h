#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/math/Vec2f.h"
#include "game/core/FrameStrip.h"
#include "game/world/Pickup.h"

namespace fw {
class QuadBatch;
}

namespace game {

// The ring of 400 pickups, all made up front: spawning never allocates. Active pickups are slots
// start .. start + count - 1 (modulo 400). A full ring credits its oldest pickup to make room, so no
// currency is ever lost.
class PickupRing {
public:
    static constexpr std::int32_t Capacity = 400;

    PickupRing();
    PickupRing(const PickupRing&) = delete;
    PickupRing& operator=(const PickupRing&) = delete;

    // ArgumentOutOfRangeError for a kind outside 0-4, before anything changes.
    void Spawn(std::int32_t kind, fw::Vec2f position, fw::Vec2f launch);
    // One fixed step of every active pickup toward the target; the collected ones are credited and
    // leave the ring (the order of the others is not kept).
    void UpdateAll(float dt, fw::Vec2f target);
    void DrawAll(fw::QuadBatch& batch, fw::Vec2f offset);
    // Credits every active pickup and empties the ring.
    void CollectAll();

    std::int32_t Count() const noexcept { return count_; }
    std::int32_t Start() const noexcept { return start_; }
    // Active pickup i (0 the oldest until pickups are collected); IndexOutOfRangeError outside
    // 0..Count - 1.
    const Pickup& At(std::int32_t i) const;

private:
    Pickup& Slot(std::int32_t i) noexcept { return slots_[static_cast<std::size_t>(i % Capacity)]; }

    std::unique_ptr<std::array<Pickup, Capacity>> storage_;
    std::array<Pickup, Capacity>& slots_;
    std::int32_t count_ = 0;
    std::int32_t start_ = 0;
};

// The game's pickups: the ring, each kind's sprite frames on the player's sheet and each kind's
// worth.
class PickupPool {
public:
    static constexpr std::int32_t KindCount = Pickup::KindCount;
    // A kind worth this much is not currency: it counts one special pickup instead. No kind is
    // special in the value table.
    static constexpr std::int32_t SpecialValue = 2147483647;

    static PickupPool& Instance();

    PickupRing& Ring() noexcept { return ring_; }
    void CollectAll() { ring_.CollectAll(); }

    // ArgumentOutOfRangeError for a kind outside 0-4.
    static const FrameStrip& SpriteFrames(std::int32_t kind);
    // Worth by kind: 1, 2, 5, 10, 25. Spills and drops pay out in these denominations, so every kind
    // is worth at least 1.
    static const std::array<std::int32_t, KindCount>& ValueTable() noexcept;
    // Adds a collected pickup's worth to the profile.
    static void Credit(const Pickup& pickup);

private:
    PickupRing ring_;
};

}  // namespace game
