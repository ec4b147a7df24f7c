#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "game/floors/Floor.h"
#include "tests/e2e/soak/SoakFloors.h"

// The soak measures resident memory: the address sanitizer's quarantine of freed blocks (256 MiB by
// default) would hide any growth, so this program keeps it small. The environment still decides.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

namespace e2e {
namespace {

// Rounds over the generated levels: two in the test run, many more with --long.
int rounds = 2;

// The generated levels in the order a run meets them, each floor started by ending the one before.
constexpr std::array<std::int32_t, 6> Levels{0, 2, 3, 5, 6, 7};
// Refreshes the navigator gets to walk from the start room into a neighbour (a minute of game time).
constexpr int WalkRefreshes = 3600;
// Resident memory may move this much after the first round. Read at the end of a round it varies by
// up to about 130 MiB either way from round to round and run to run (seen over 24 floors: 690, 682,
// 683, 559 MiB): the sanitizer's allocator hands freed pages back to the system on a timer and the GL
// driver grows and trims its caches, both bounded. What stays behind for good - rooms, sheets, GL
// resources, actors - is caught exactly by the counts above and by the leak check at exit; this
// bound catches growth beyond that noise, and the long run (--long) sets twenty rounds against it.
constexpr std::size_t ResidentTolerance = 160u << 20;

class Soak : public SoakFloors {};

TEST_F(Soak, GeneratedFloorsComeAndGoWithoutLeavingAnythingBehind) {
    BootToGuidedLevel();
    if (HasFatalFailure()) {
        return;
    }
    std::map<std::int32_t, FloorCounts> firstCounts;
    std::size_t residentAfterWarmUp = 0;
    std::size_t residentPeak = 0;
    std::int32_t seed = 1;
    std::int32_t floorsWalked = 0;
    std::int32_t floorsPlayed = 0;
    EndFloor(seed++);
    for (int round = 0; round < rounds && !HasFatalFailure(); ++round) {
        for (const std::int32_t level : Levels) {
            SCOPED_TRACE("round " + std::to_string(round) + ", level " + std::to_string(level) + ", seed " +
                         std::to_string(seed - 1));
            AwaitFloor(level);
            if (HasFatalFailure()) {
                return;
            }
            // The same level comes up with the same resources and the rings as empty as the first time.
            const FloorCounts counts = Counts();
            const auto [first, isFirst] = firstCounts.try_emplace(level, counts);
            if (!isFirst) {
                EXPECT_EQ(counts.registeredResources, first->second.registeredResources);
                EXPECT_EQ(counts.atlasSheets, first->second.atlasSheets);
            }
            EXPECT_EQ(counts.projectiles, 0);
            EXPECT_EQ(counts.pickups, 0);

            // The player walks from the start room into a neighbour.
            game::Floor& floor = game::Floor::Instance();
            Navigator navigator;
            Walk(navigator, 1, WalkRefreshes);
            EXPECT_GE(navigator.RoomsEntered(), 1)
                << "the player never left the start room (" << floor.CurrentRoomX() << ", " << floor.CurrentRoomY()
                << "), heading for door " << navigator.TargetSide();
            floorsWalked += navigator.RoomsEntered() >= 1 ? 1 : 0;
            ++floorsPlayed;
            EXPECT_FALSE(floor.IsRunOver());

            EndLevel(level, seed++);
            if (HasFatalFailure()) {
                return;
            }
        }
        const std::size_t resident = ResidentBytes();
        std::printf("soak: round %d, resident %zu MiB\n", round, resident >> 20);
        residentPeak = std::max(residentPeak, resident);
        if (round == 0) {
            residentAfterWarmUp = resident;
        } else {
            EXPECT_LE(resident, residentAfterWarmUp + ResidentTolerance)
                << "resident memory grew from " << (residentAfterWarmUp >> 20) << " MiB to " << (resident >> 20)
                << " MiB";
        }
    }
    std::printf("soak: %d floors, walked out of the start room on %d; resident %zu MiB after the first round, peak "
                "%zu MiB\n",
                floorsPlayed, floorsWalked, residentAfterWarmUp >> 20, residentPeak >> 20);
}

}  // namespace
}  // namespace e2e

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--long") == 0) {
            e2e::rounds = 20;
        }
    }
    return RUN_ALL_TESTS();
}
