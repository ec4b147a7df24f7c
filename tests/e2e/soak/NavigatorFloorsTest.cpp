/*
 * Walks a navigator towards four rooms on each of six generated levels, twice over, and prints how
 * each walk went. The guided level is only booted and ended to start the first of these floors.
 * Room counts are printed, not asserted.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/floors/Floor.h"
#include "game/services/PlayerProfile.h"
#include "tests/e2e/soak/SoakFloors.h"

namespace e2e {
namespace {

class NavigatorFloors : public SoakFloors {};

// The generated levels, each floor from its own seed, the navigator walking on through the rooms.
TEST_F(NavigatorFloors, WalksThroughTheRoomsOfGeneratedFloors) {
    BootToGuidedLevel();
    if (HasFatalFailure()) {
        return;
    }
    game::PlayerProfile& profile = game::PlayerProfile::Instance();
    std::int32_t seed = 101;
    // The seed is handed over and then raised, so the floor being walked has seed - 1: the first
    // walk is on 101 while seed already holds 102.
    EndFloor(seed++);
    constexpr std::array<std::int32_t, 6> Levels{0, 2, 3, 5, 6, 7};
    for (int round = 0; round < 2; ++round) {
        for (const std::int32_t level : Levels) {
            SCOPED_TRACE("level " + std::to_string(level) + ", seed " + std::to_string(seed - 1));
            AwaitFloor(level);
            if (HasFatalFailure()) {
                return;
            }
            const auto started = std::chrono::steady_clock::now();
            Navigator navigator;
            Walk(navigator, 4, 7200);
            const game::Floor& floor = game::Floor::Instance();
            std::printf("level %d seed %d: %d rooms, door %d, given up %d, over %d, %.1f s\n", level, seed - 1,
                        navigator.RoomsEntered(), navigator.TargetSide(), navigator.DoorsGivenUp(),
                        floor.IsRunOver() ? 1 : 0,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            // These go into the profile before EndFloor, because the flow picks the next level
            // from it; after 7 comes 0 again.
            if (level == 6) {
                profile.SelectionsActive = true;
                profile.OptionSelection0 = 1;
            } else if (level == 7) {
                profile.GameMode = 1;
            }
            // A run that is over ends the test early without failing it.
            if (floor.IsRunOver()) {
                return;
            }
            EndFloor(seed++);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

}  // namespace
}  // namespace e2e
