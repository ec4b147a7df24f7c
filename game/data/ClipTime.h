#pragma once

namespace game {

// Authored animation data counts in frames of 0.05 s. Durations are frames (as float) times this
// constant in single precision; event-track key times take the product in double precision.
struct ClipTime {
    static constexpr float FrameSeconds = 0.05f;

    static constexpr double FrameToSeconds(double frame) noexcept { return frame * static_cast<double>(FrameSeconds); }
};

}  // namespace game
