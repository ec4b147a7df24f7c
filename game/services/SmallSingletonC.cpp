/*
 * Keeps one hit-stop at a time: SelectEntries sets the durations and the timer, and ScaleDeltaTime
 * counts the timer down and scales the step by what is left.
 */
#include "game/services/SmallSingletonC.h"

#include <algorithm>

#include "framework/base/Errors.h"

namespace game {

namespace {

float Entry(const std::array<float, 4>& table, std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(table.size())) {
        throw fw::IndexOutOfRangeError("hit-stop table index out of range");
    }
    return table[static_cast<std::size_t>(index)];
}

}  // namespace

SmallSingletonC& SmallSingletonC::Instance() {
    static SmallSingletonC instance;
    return instance;
}

void SmallSingletonC::SelectEntries(std::int32_t freezeIndex, std::int32_t slowIndex, bool force) {
    const float freeze = Entry(FreezeTable, freezeIndex);
    const float slow = Entry(SlowTable, slowIndex);
    if (force) {
        SelectedFreeze = freeze;
        SelectedSlow = slow;
        Timer = SelectedFreeze + SelectedSlow;
        return;
    }
    SelectedFreeze = std::max(SelectedFreeze, freeze);
    SelectedSlow = std::max(SelectedSlow, slow);
    // A running timer keeps its remaining time even when the durations above have just grown.
    if (!(Timer > 0.0f)) {
        Timer = SelectedFreeze + SelectedSlow;
    }
}

float SmallSingletonC::ScaleDeltaTime(float dt) {
    if (!(Timer > 0.0f)) {
        SelectedFreeze = 0.0f;
        SelectedSlow = 0.0f;
        return dt;
    }
    // With freeze 0.1 and slow 0.3 the timer starts at 0.4: steps return 0 until less than 0.2 is
    // left, then a fifth of dt.
    Timer -= dt;
    // Frozen while at least (slow - freeze) remains, slowed for the rest.
    if (static_cast<double>(SelectedSlow) - static_cast<double>(SelectedFreeze) <= static_cast<double>(Timer)) {
        return 0.0f;
    }
    return dt * SlowFactor;
}

}  // namespace game
