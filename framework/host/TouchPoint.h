#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "framework/host/TouchPointState.h"
#include "framework/math/Vec2f.h"

namespace fw {

// One touch as the touch panel reports it, in display pixels, with its state before the last update
// or ageing. Ids: 1 for a mouse acting as a touch, 2 upward for touches.
struct TouchPoint {
    std::int32_t Id = 0;
    Vec2f Position;
    Vec2f PreviousPosition;
    TouchPointState State = TouchPointState::None;
    TouchPointState PreviousState = TouchPointState::None;
    float Pressure = 0.0f;
    float PreviousPressure = 0.0f;
    Vec2f Velocity;
    Vec2f PressPosition;
    std::int64_t PressTimestamp = 0;
    std::int64_t Timestamp = 0;
    bool SameFrameRelease = false;

    constexpr TouchPoint() noexcept = default;
    // The full form: a location created Pressed remembers where and when it was pressed.
    TouchPoint(std::int32_t id, TouchPointState state, TouchPointState previousState, std::int64_t timestamp,
               Vec2f position, Vec2f previousPosition) noexcept;
    TouchPoint(std::int32_t id, TouchPointState state, Vec2f position) noexcept
        : TouchPoint(id, state, TouchPointState::None, 0, position, Vec2f::Zero) {}
    TouchPoint(std::int32_t id, TouchPointState state, Vec2f position, TouchPointState previousState,
               Vec2f previousPosition) noexcept
        : TouchPoint(id, state, previousState, 0, position, previousPosition) {}
    TouchPoint(std::int32_t id, TouchPointState state, Vec2f position, std::int64_t timestamp) noexcept
        : TouchPoint(id, state, TouchPointState::None, timestamp, position, Vec2f::Zero) {}

    // Merges a newer event for the same touch into this one.
    void UpdateFrom(const TouchPoint& newer) noexcept;
    // In place: the current values become the previous ones; a state other than Moved becomes
    // Released when the touch was released within its press frame, else Moved.
    void Age() noexcept;
    TouchPoint AsMoved() const noexcept;
    // This touch as it was before its last change; false, with the empty location, when it has no
    // previous state.
    bool TryGetPrevious(TouchPoint& previous) const noexcept;

    // Id and the two positions; the states are not compared.
    bool Equals(const TouchPoint& other) const noexcept;
    bool EqualsObject(const std::any& other) const noexcept;
    // Id, both states and both positions.
    static bool OperatorEqual(const TouchPoint& a, const TouchPoint& b) noexcept;
    static bool OperatorNotEqual(const TouchPoint& a, const TouchPoint& b) noexcept { return !OperatorEqual(a, b); }
    std::int32_t HashCode() const noexcept { return Id; }
    std::string ToString() const;

    friend bool operator==(const TouchPoint& a, const TouchPoint& b) noexcept { return OperatorEqual(a, b); }
};

const char* TouchPointStateName(TouchPointState state) noexcept;

}  // namespace fw
