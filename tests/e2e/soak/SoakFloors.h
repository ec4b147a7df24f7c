#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "game/core/GameSeams.h"
#include "tests/e2e/driver/NavActions.h"
#include "tests/e2e/driver/Navigator.h"
#include "tests/support/game/GameRootFixture.h"

namespace testsupport {
class SeededFloors;
}  // namespace testsupport

namespace e2e {

// What the soak watches from floor to floor.
struct FloorCounts {
    std::size_t registeredResources = 0;
    std::int32_t atlasSheets = 0;
    std::int32_t effects = 0;
    std::int32_t projectiles = 0;
    std::int32_t pickups = 0;
};

// The product's game object on the headless platform and the generated sample bundle, each floor
// generated from a seed of the test's, played display refresh by display refresh through the real
// keyboard and mouse, the navigator choosing the keys.
class SoakFloors : public testsupport::GameRootFixture {
protected:
    SoakFloors();
    ~SoakFloors() override;
    void SetUpScreen() override;
    game::GameSeams MakeSeams() override;
    void TearDown() override;

    // Display refreshes until the condition holds (false when it never did).
    bool Play(const std::function<bool()>& condition, int maxRefreshes);
    // From the title card through the intro story to the guided level's floor.
    void BootToGuidedLevel();
    // Ends the floor's run as its end does and lets the flow start the level that follows the
    // profile's game mode, each next floor from the next seed.
    void EndFloor(std::int32_t seed);
    // Waits for the started floor: ready, the player landed, the cover lifted.
    void AwaitFloor(std::int32_t level);
    // The navigator walks until it has entered rooms more rooms or the refreshes ran out.
    void Walk(Navigator& navigator, std::int32_t rooms, int maxRefreshes);
    // Holds the actions on the keyboard and the mouse.
    void Hold(NavActions actions);
    void Press(std::int32_t key);

    FloorCounts Counts() const;
    static std::size_t ResidentBytes();

    // Level after level: ends the floor of a generated level so that the flow starts the level that
    // follows it in a run (0, 2, 3, 5, 6, 7, then 0 again), that floor from the seed.
    void EndLevel(std::int32_t level, std::int32_t seed);

private:
    std::unique_ptr<testsupport::SeededFloors> floors_;
    bool attackDown_ = false;
};

}  // namespace e2e
