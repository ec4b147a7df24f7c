#pragma once

#include <array>
#include <cstdint>

#include "framework/math/Vec2f.h"

namespace game {

// What one firing step of a live weapon did: its state (0 nothing fired; the weapon sets the others
// when a group fires), the fired group's three values for the owner's own movement, the direction of
// that group's first shot before spread, and whether the group began a firing sequence.
struct FireResult {
    // A result with the state and everything else zero.
    explicit constexpr FireResult(std::int32_t value) noexcept : state(value) {}

    std::int32_t state = 0;
    std::array<float, 3> groupValues{};
    fw::Vec2f firstDirection;
    bool sequenceStart = false;

    bool operator==(const FireResult&) const = default;

    // Nothing fired; every firing step starts from a copy of it.
    static const FireResult None;
};

inline const FireResult FireResult::None{0};

}  // namespace game
