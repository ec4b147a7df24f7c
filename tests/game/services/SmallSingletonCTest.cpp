#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/base/Errors.h"
#include "game/services/SmallSingletonC.h"

namespace game {
namespace {

// What ScaleDeltaTime gives step by step: 'F' frozen, 'S' slowed to a fifth, 'N' unchanged.
std::string Timeline(SmallSingletonC& hitStop, float dt, int steps) {
    std::string marks;
    for (int i = 0; i < steps; ++i) {
        const float scaled = hitStop.ScaleDeltaTime(dt);
        if (scaled == 0.0f) {
            marks += 'F';
        } else if (scaled == dt * 0.2f) {
            marks += 'S';
        } else {
            EXPECT_EQ(scaled, dt);
            marks += 'N';
        }
    }
    return marks;
}

// A forced (0.1, 0.3) hit-stop: 0.4 s in all, frozen while at least 0.2 s remains, then slowed until
// the timer runs out, then the plain step again with the selections cleared.
TEST(SmallSingletonC, ForcedHitStopTimeline) {
    SmallSingletonC hitStop;
    hitStop.SelectEntries(2, 3, true);
    EXPECT_EQ(hitStop.SelectedFreeze, 0.1f);
    EXPECT_EQ(hitStop.SelectedSlow, 0.3f);
    EXPECT_EQ(hitStop.Timer, 0.1f + 0.3f);
    // Timer after each step: 0.37 .. 0.22 frozen, 0.19 .. -0.02 slowed.
    EXPECT_EQ(Timeline(hitStop, 0.03f, 16), "FFFFFFSSSSSSSSNN");
    EXPECT_EQ(hitStop.SelectedFreeze, 0.0f);
    EXPECT_EQ(hitStop.SelectedSlow, 0.0f);
}

TEST(SmallSingletonC, WeakerRequestNeverRestartsARunningHitStop) {
    SmallSingletonC hitStop;
    hitStop.SelectEntries(3, 3, false);
    EXPECT_EQ(hitStop.Timer, 0.2f + 0.3f);
    hitStop.ScaleDeltaTime(0.1f);
    const float running = hitStop.Timer;

    hitStop.SelectEntries(1, 2, false);
    EXPECT_EQ(hitStop.Timer, running);
    EXPECT_EQ(hitStop.SelectedFreeze, 0.2f);
    EXPECT_EQ(hitStop.SelectedSlow, 0.3f);

    // Selections grow while running; the timer keeps counting.
    SmallSingletonC growing;
    growing.SelectEntries(1, 1, false);
    growing.ScaleDeltaTime(0.05f);
    growing.SelectEntries(3, 0, false);
    EXPECT_EQ(growing.SelectedFreeze, 0.2f);
    EXPECT_EQ(growing.SelectedSlow, 0.1f);
    EXPECT_FLOAT_EQ(growing.Timer, 0.1f);

    // A forced request restarts with its own values, smaller ones included.
    growing.SelectEntries(2, 1, true);
    EXPECT_EQ(growing.SelectedFreeze, 0.1f);
    EXPECT_EQ(growing.SelectedSlow, 0.1f);
    EXPECT_EQ(growing.Timer, 0.2f);
}

TEST(SmallSingletonC, IdleTimerPassesTheStepThrough) {
    SmallSingletonC hitStop;
    EXPECT_EQ(hitStop.ScaleDeltaTime(1.0f / 60.0f), 1.0f / 60.0f);
    hitStop.SelectEntries(0, 0, false);
    EXPECT_EQ(hitStop.Timer, 0.0f);
    EXPECT_EQ(hitStop.ScaleDeltaTime(0.25f), 0.25f);
}

TEST(SmallSingletonC, TableIndexOutsideTheTablesIsRefused) {
    SmallSingletonC hitStop;
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{-1, 0}, {4, 0}, {0, -1}, {0, 4}}) {
        EXPECT_THROW(hitStop.SelectEntries(a, b, true), fw::IndexOutOfRangeError) << a << ", " << b;
    }
    EXPECT_EQ(hitStop.Timer, 0.0f);
    EXPECT_EQ(hitStop.SelectedFreeze, 0.0f);
}

}  // namespace
}  // namespace game
