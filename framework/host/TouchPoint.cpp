/*
 * Holds the state changes of a single touch and its comparisons and text form. UpdateFrom merges a
 * newer event and Age steps the touch on once it has been reported; both first save the current
 * values as the previous ones, which TryGetPrevious later rebuilds into a touch. SameFrameRelease
 * links the two: UpdateFrom sets it to postpone a release and Age then delivers it.
 */
#include "framework/host/TouchPoint.h"

#include "framework/math/FloatText.h"

namespace fw {

TouchPoint::TouchPoint(std::int32_t id, TouchPointState state, TouchPointState previousState, std::int64_t timestamp,
                       Vec2f position, Vec2f previousPosition) noexcept
    : Id(id),
      Position(position),
      PreviousPosition(previousPosition),
      State(state),
      PreviousState(previousState),
      Timestamp(timestamp) {
    // UpdateFrom leaves these two fields alone, so they describe the original press for the whole
    // touch.
    if (state == TouchPointState::Pressed) {
        PressPosition = position;
        PressTimestamp = timestamp;
    }
}

void TouchPoint::UpdateFrom(const TouchPoint& newer) noexcept {
    PreviousPosition = Position;
    PreviousState = State;
    PreviousPressure = Pressure;
    Position = newer.Position;
    // A move does not change the state, so a press followed by moves is still reported as Pressed
    // until it is aged.
    if (newer.State == TouchPointState::Released) {
        State = TouchPointState::Released;
    }
    Pressure = newer.Pressure;
    const Vec2f delta = Position - PreviousPosition;
    // Wrapping difference: timestamps are game times, far from the ends of the range.
    const auto dt = static_cast<std::int64_t>(static_cast<std::uint64_t>(newer.Timestamp) -
                                              static_cast<std::uint64_t>(Timestamp));
    // Events with equal stamps keep the old velocity, which also avoids dividing by zero.
    // Otherwise the velocity moves 45% of the way to the newest speed: from rest, 30 pixels in
    // 166'667 ticks is about 1800 pixels per second and gives about 810.
    if (dt > 0) {
        const float seconds = static_cast<float>(static_cast<double>(dt) * 1e-7);
        const Vec2f instant = delta * (1.0f / seconds);
        Velocity = Velocity + (instant - Velocity) * 0.45f;
    }
    // A tap that begins and ends in one frame stays Pressed for now. Otherwise the press would be
    // overwritten before a read could report it.
    if (PreviousState == TouchPointState::Pressed && State == TouchPointState::Released && dt == 0) {
        SameFrameRelease = true;
        State = TouchPointState::Pressed;
    }
    // Must come last, as dt above needs the old stamp.
    Timestamp = newer.Timestamp;
}

void TouchPoint::Age() noexcept {
    PreviousPosition = Position;
    PreviousState = State;
    PreviousPressure = Pressure;
    // A same-frame tap thus goes from Pressed to Released and is removed at the next ageing. A
    // touch already Moved only gets its previous values refreshed, so its movement reads as zero
    // until a new event.
    if (State != TouchPointState::Moved) {
        State = SameFrameRelease ? TouchPointState::Released : TouchPointState::Moved;
    }
}

TouchPoint TouchPoint::AsMoved() const noexcept {
    TouchPoint moved = *this;
    moved.PreviousPosition = Position;
    moved.PreviousState = State;
    moved.PreviousPressure = Pressure;
    moved.State = TouchPointState::Moved;
    return moved;
}

// Position, state and pressure go back one step; time, velocity and press data stay as they are
// now. The result has no previous state itself, so asking it again answers false.
bool TouchPoint::TryGetPrevious(TouchPoint& previous) const noexcept {
    if (PreviousState == TouchPointState::None) {
        previous = TouchPoint();
        previous.Id = -1;
        return false;
    }
    previous = *this;
    previous.State = PreviousState;
    previous.Position = PreviousPosition;
    previous.Pressure = PreviousPressure;
    previous.PreviousState = TouchPointState::None;
    previous.PreviousPosition = Vec2f::Zero;
    previous.PreviousPressure = 0.0f;
    return true;
}

// Looser than OperatorEqual: a Pressed and a Moved touch with equal id and positions are equal
// here but not there.
bool TouchPoint::Equals(const TouchPoint& other) const noexcept {
    return Id == other.Id && Position.Equals(other.Position) && PreviousPosition.Equals(other.PreviousPosition);
}

bool TouchPoint::EqualsObject(const std::any& other) const noexcept {
    // The pointer form of any_cast yields null for an empty value or another type instead of
    // throwing.
    const auto* point = std::any_cast<TouchPoint>(&other);
    return point != nullptr && Equals(*point);
}

bool TouchPoint::OperatorEqual(const TouchPoint& a, const TouchPoint& b) noexcept {
    return a.Id == b.Id && a.State == b.State && a.Position == b.Position && a.PreviousState == b.PreviousState &&
           a.PreviousPosition == b.PreviousPosition;
}

const char* TouchPointStateName(TouchPointState state) noexcept {
    switch (state) {
        case TouchPointState::None: return "None";
        case TouchPointState::Moved: return "Moved";
        case TouchPointState::Pressed: return "Pressed";
        case TouchPointState::Released: return "Released";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "Unknown";
}

std::string TouchPoint::ToString() const {
    return "{Id:" + std::to_string(Id) + " State:" + TouchPointStateName(State) + " Position:" + Position.ToString() +
           " Pressure:" + FloatText(Pressure) + " PreviousState:" + TouchPointStateName(PreviousState) +
           " PreviousPosition:" + PreviousPosition.ToString() + " PreviousPressure:" + FloatText(PreviousPressure) +
           "}";
}

}  // namespace fw
