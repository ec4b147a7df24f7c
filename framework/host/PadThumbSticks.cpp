/*
 * Shapes raw stick positions with a dead zone and derives direction flags from them. The
 * constructor does both at once: ApplyDeadZone picks the per-axis, radial or unshaped path for
 * each stick, while StickFlags looks at the unshaped input. The shaping helpers do not limit their
 * result; ApplyDeadZone does that afterwards.
 */
#include "framework/host/PadThumbSticks.h"

#include "framework/host/InputTextParts.h"
#include "framework/math/FloatHash.h"
#include "framework/math/FloatMath.h"

namespace fw {
namespace {

// NaN passes through unchanged: neither comparison holds for it.
float ClampUnit(float value) noexcept {
    if (value < -1.0f) {
        return -1.0f;
    }
    if (value > 1.0f) {
        return 1.0f;
    }
    return value;
}

// The comparisons are strict, so a stick exactly at the threshold sets nothing. With threshold
// 0.24, a stick at (0.3, -0.5) gives right and down together.
PadButton StickFlags(Vec2f stick, float threshold, PadButton left, PadButton right, PadButton down, PadButton up) {
    PadButton flags = PadButton::None;
    if (stick.X < -threshold) {
        flags |= left;
    }
    if (stick.X > threshold) {
        flags |= right;
    }
    if (stick.Y < -threshold) {
        flags |= down;
    }
    if (stick.Y > threshold) {
        flags |= up;
    }
    return flags;
}

}  // namespace

PadThumbSticks::PadThumbSticks(Vec2f left, Vec2f right, StickDeadZone leftMode, StickDeadZone rightMode) noexcept
    : Left(ApplyDeadZone(leftMode, LeftDeadZone, left)), Right(ApplyDeadZone(rightMode, RightDeadZone, right)) {
    // Uses the parameters, not Left and Right, so the flags do not depend on the chosen mode.
    StickButtons = StickFlags(left, LeftDeadZone, PadButton::LeftStickLeft, PadButton::LeftStickRight,
                              PadButton::LeftStickDown, PadButton::LeftStickUp) |
                   StickFlags(right, RightDeadZone, PadButton::RightStickLeft, PadButton::RightStickRight,
                              PadButton::RightStickDown, PadButton::RightStickUp);
}

Vec2f PadThumbSticks::ApplyDeadZone(StickDeadZone mode, float deadZone, Vec2f value) noexcept {
    switch (mode) {
        case StickDeadZone::PerAxis: {
            const Vec2f shaped = PerAxisDeadZone(value, deadZone);
            return {ClampUnit(shaped.X), ClampUnit(shaped.Y)};
        }
        case StickDeadZone::Radial: {
            Vec2f shaped = RadialDeadZone(value, deadZone);
            const float squared = shaped.LengthSquared();
            // Limits the length rather than each axis, which keeps the direction. A left stick at
            // (1, 1) is shaped to about (1.09, 1.09) and ends near (0.707, 0.707).
            if (squared > 1.0f) {
                const float inverse = 1.0f / FloatMath::Sqrt(squared);
                shaped = shaped * inverse;
            }
            return shaped;
        }
        // Applies no dead zone, only the limit of -1 to 1 for each axis.
        default:
            return {ClampUnit(value.X), ClampUnit(value.Y)};
    }
}

Vec2f PadThumbSticks::PerAxisDeadZone(Vec2f value, float deadZone) noexcept {
    return {AxisDeadZone(value.X, deadZone), AxisDeadZone(value.Y, deadZone)};
}

// Rescales what lies beyond the dead zone so that output starts at 0 and reaches 1 at full
// deflection: 0.62 with dead zone 0.24 gives 0.38 / 0.76 = 0.5. NaN fails both comparisons and
// yields 0. The dead zone must be below 1, or the range is not positive.
float PadThumbSticks::AxisDeadZone(float value, float deadZone) noexcept {
    const double range = 1.0 - static_cast<double>(deadZone);
    if (value < -deadZone) {
        const float numerator = value + deadZone;
        return static_cast<float>(static_cast<double>(numerator) / range);
    }
    if (value > deadZone) {
        const float numerator = value - deadZone;
        return static_cast<float>(static_cast<double>(numerator) / range);
    }
    return 0.0f;
}

Vec2f PadThumbSticks::RadialDeadZone(Vec2f value, float deadZone) noexcept {
    const float length = value.Length();
    // Written as a negation so that a NaN length also returns zero. With a dead zone of 0 or more
    // it also keeps a zero length out of the division below.
    if (!(length > deadZone)) {
        return Vec2f::Zero;
    }
    const auto wide = [](float f) { return static_cast<double>(f); };
    const float scaled = static_cast<float>((wide(length) - wide(deadZone)) / (1.0 - wide(deadZone)));
    // Scales both axes alike: (0.3, 0.4) has length 0.5, which dead zone 0.24 turns into about
    // 0.342, giving roughly (0.205, 0.274).
    const float factor = scaled / length;
    return value * factor;
}

bool PadThumbSticks::EqualsObject(const std::any& other) const noexcept {
    const auto* sticks = std::any_cast<PadThumbSticks>(&other);
    return sticks != nullptr && OperatorEqual(*this, *sticks);
}

std::int32_t PadThumbSticks::GetHashCode() const noexcept {
    // StickButtons is left out, matching OperatorEqual, which compares only the two positions.
    return HashCombine397(Left.GetHashCode(), Right.GetHashCode());
}

std::string PadThumbSticks::ToString() const {
    return "{Left:" + Left.ToString() + " Right:" + Right.ToString() + InputTextParts::Close;
}

}  // namespace fw
