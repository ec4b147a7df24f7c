#pragma once

#include <cstdint>

#include "framework/host/GestureKind.h"
#include "framework/math/Vec2f.h"

namespace fw {

// One recognised gesture. The second position and movement are used by pinches only.
struct GestureEvent {
    GestureKind Kind = GestureKind::None;
    std::int64_t Timestamp = 0;
    Vec2f Position;
    Vec2f Position2;
    Vec2f Delta;
    Vec2f Delta2;

    constexpr GestureEvent() noexcept = default;
    constexpr GestureEvent(GestureKind kind, std::int64_t timestamp, Vec2f position, Vec2f position2, Vec2f delta,
                           Vec2f delta2) noexcept
        : Kind(kind), Timestamp(timestamp), Position(position), Position2(position2), Delta(delta), Delta2(delta2) {}
};

}  // namespace fw
