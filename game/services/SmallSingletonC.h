#pragma once

#include <array>
#include <cstdint>

namespace game {

// Hit-stop: when a blow lands the caller picks a freeze and a slow-down duration, and for that long
// the floor's time step is first frozen, then slowed to a fifth. A running hit-stop is never
// restarted by a weaker request (only a forced one), though its selected durations can grow.
class SmallSingletonC {
public:
    // Seconds, by index 0..3.
    static constexpr std::array<float, 4> FreezeTable{0.0f, 0.05f, 0.1f, 0.2f};
    static constexpr std::array<float, 4> SlowTable{0.0f, 0.1f, 0.2f, 0.3f};
    static constexpr float SlowFactor = 0.2f;

    static SmallSingletonC& Instance();

    // Indexes outside 0..3 raise IndexOutOfRangeError before anything changes.
    void SelectEntries(std::int32_t freezeIndex, std::int32_t slowIndex, bool force);
    // The step to use this frame: 0 while frozen, dt x 0.2 while slowed, dt otherwise. Counts the
    // timer down; asked once per fixed step.
    float ScaleDeltaTime(float dt);

    // Remaining hit-stop time in seconds.
    float Timer = 0.0f;
    float SelectedFreeze = 0.0f;
    float SelectedSlow = 0.0f;
};

}  // namespace game
