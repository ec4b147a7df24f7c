#pragma once

#include <cstdint>

namespace fw {

// Gesture kinds as flags; the enabled set combines them, each recognised gesture carries one.
enum class GestureKind : std::int32_t {
    None = 0,
    Tap = 1,
    DragEnded = 2,
    Flick = 4,
    FreeDrag = 8,
    Hold = 16,
    HorizontalDrag = 32,
    Pinch = 64,
    PinchEnded = 128,
    DoubleTap = 256,
    VerticalDrag = 512,
};

constexpr GestureKind operator|(GestureKind a, GestureKind b) noexcept {
    return static_cast<GestureKind>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr GestureKind operator&(GestureKind a, GestureKind b) noexcept {
    return static_cast<GestureKind>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

}  // namespace fw
