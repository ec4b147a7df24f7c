/*
 * Runs the game from title to floor to floor by stepping frames while feeding keyboard and mouse
 * state. Play is the loop under the other steps: its condition often sets the input as well as
 * testing for the end. A test boots once, then repeats EndFloor or EndLevel, AwaitFloor and a
 * walk. The ASSERTs here return only from their own method, so callers check HasFatalFailure
 * before going on.
 */
#include "tests/e2e/soak/SoakFloors.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/graphics/RenderDevice.h"
#include "framework/host/KeyboardInput.h"
#include "framework/host/MouseFeed.h"
#include "game/core/ScreenTransition.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/Floor.h"
#include "game/menus/MenuScreen.h"
#include "game/services/FmodKitApi.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "platform/uikit/UIBundle.h"
#include "tests/support/game/SeededFloors.h"

namespace e2e {

// Keys of the default bindings; the attack is the primary mouse button.
constexpr std::int32_t ConfirmKey = 13;
constexpr std::int32_t UpKey = 87;
constexpr std::int32_t DownKey = 83;
constexpr std::int32_t LeftKey = 65;
constexpr std::int32_t RightKey = 68;
constexpr std::int32_t JumpKey = 32;

// Constructor and destructor are defined here because the header only forward-declares
// SeededFloors, and destroying the unique_ptr needs the complete type.
SoakFloors::SoakFloors() = default;
SoakFloors::~SoakFloors() = default;

void SoakFloors::SetUpScreen() {
    // Fresh storage: the run starts from the title into the introduction.
    if (const char* data = std::getenv("XDG_DATA_HOME")) {
        // Only this one folder is removed; with the variable unset nothing is.
        std::filesystem::remove_all(std::filesystem::path(data) / "stonewake");
    }
    platform::UIBundle::SetResourcePath(STONEWAKE_BUNDLE_DIR);
    game::FmodKitApi::SetLibraryPath(STONEWAKE_AUDIOKIT_LIBRARY);
}

game::GameSeams SoakFloors::MakeSeams() {
    game::GameSeams seams = game::ProductionSeams();
    // The wrapper is built around the production floors before the pointer is replaced. The seams
    // hold only a raw pointer, so floors_ must outlive the game that uses it.
    floors_ = std::make_unique<testsupport::SeededFloors>(*seams.floors);
    seams.floors = floors_.get();
    return seams;
}

void SoakFloors::TearDown() {
    // Goes through Hold so that an attack button still down gets its release before the game is
    // torn down.
    Hold(NavNone);
    fw::KeyboardInput::SetKeys(nullptr);
    GameRootFixture::TearDown();
    // Last, since the game root may use the seeded floors until its own teardown is done.
    floors_.reset();
}

// The condition runs before each refresh, so input it sets is in place for that step, and once
// more after the last one: a limit of 6 means at most 6 steps and 7 checks.
bool SoakFloors::Play(const std::function<bool()>& condition, int maxRefreshes) {
    for (int i = 0; i < maxRefreshes; ++i) {
        if (condition()) {
            return true;
        }
        StepFrame();
        // The worker's bodies get on between refreshes, as they would between real frames.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return condition();
}

// Six refreshes down and six up, so two presses in a row stay separate. The key replaces whatever
// keys were held.
void SoakFloors::Press(std::int32_t key) {
    fw::KeyboardInput::SetKeys(std::make_shared<const std::vector<std::int32_t>>(std::vector<std::int32_t>{key}));
    Play([] { return false; }, 6);
    fw::KeyboardInput::SetKeys(nullptr);
    Play([] { return false; }, 6);
}

void SoakFloors::BootToGuidedLevel() {
    game::ScreenTransition& transition = game::ScreenTransition::Instance();
    ASSERT_TRUE(Play([&] { return root->Phase() == 4 && transition.IsClear(); }, 20000)) << "no title";
    game::MenuScreen& title = game::MenuScreen::Instance();
    fw::KeyboardInput::SetKeys(std::make_shared<const std::vector<std::int32_t>>(std::vector<std::int32_t>{ConfirmKey}));
    // The key stays down until the bindings report an active device, rather than for a fixed time.
    ASSERT_TRUE(Play([] { return game::InputBindings::Instance().GetActiveDevice() != nullptr; }, 600));
    fw::KeyboardInput::SetKeys(nullptr);
    ASSERT_TRUE(Play([&] { return title.State == game::MenuScreen::StateMainList && transition.IsClear(); }, 600))
        << "the title card was never passed";
    // Stops as soon as the story is pending, so no further confirm is sent from here; three
    // presses are the limit.
    for (int press = 0; press < 3 && title.PendingState != game::MenuScreen::StateStory; ++press) {
        Press(ConfirmKey);
    }
    ASSERT_EQ(title.PendingState, game::MenuScreen::StateStory);
    int refresh = 0;
    ASSERT_TRUE(Play(
        [&] {
            ++refresh;
            // Taps confirm instead of holding it: down for refreshes 1 to 5, up for 6 to 11, down
            // again for 12 to 17.
            fw::KeyboardInput::SetKeys(
                refresh % 12 < 6
                    ? std::make_shared<const std::vector<std::int32_t>>(std::vector<std::int32_t>{ConfirmKey})
                    : nullptr);
            return root->Phase() == 5;
        },
        6000))
        << "no run started from the title";
    fw::KeyboardInput::SetKeys(nullptr);
    AwaitFloor(4);
}

void SoakFloors::EndFloor(std::int32_t seed) {
    Hold(NavNone);
    // The seed must be set before the floor ends, as the next floor is generated from it. The
    // current floor must have a player, which is dereferenced below.
    floors_->SetNextSeed(seed);
    // As the player's way out of a floor ends it: the floor's end, then the cover that lets the
    // old screen's sheets go.
    game::Floor& floor = game::Floor::Instance();
    const game::Player& player = *floor.GetPlayer();
    floor.EnterGameOver();
    game::ScreenTransition::Instance().StartCoverWithAnimationA(player.facing, player.GetPosition().X,
                                                                player.GetPosition().Y);
    // Waiting for the old floor to stop being ready keeps a following AwaitFloor from taking it
    // for the new one.
    ASSERT_TRUE(Play([] { return !game::Floor::Instance().IsReady(); }, 2000)) << "no next floor was started";
}

void SoakFloors::EndLevel(std::int32_t level, std::int32_t seed) {
    // The profile's game mode decides the level the flow starts.
    game::PlayerProfile& profile = game::PlayerProfile::Instance();
    // Levels 0, 2, 3 and 5 need no change to the profile; the other two are prepared before
    // EndFloor starts the flow.
    if (level == 6) {
        profile.SelectionsActive = true;
        profile.OptionSelection0 = 1;
    } else if (level == 7) {
        // Ended from the base level between runs: the next run's first stage follows.
        profile.GameMode = 1;
    }
    EndFloor(seed);
}

void SoakFloors::AwaitFloor(std::int32_t level) {
    game::Floor& floor = game::Floor::Instance();
    ASSERT_TRUE(Play([&] { return floor.IsReady(); }, 20000)) << "the floor never got ready";
    // Checked once the floor is ready, so a wrong turn in the level order shows here and not as an
    // odd failure during the walk.
    ASSERT_EQ(game::PlayerProfile::Instance().GameMode, level);
    ASSERT_NE(floor.GetPlayer(), nullptr);
    ASSERT_NE(floor.CurrentRoom(), nullptr);
    if (level == 4) {
        // The guided level holds its cover for the guide's introduction.
        return;
    }
    ASSERT_TRUE(Play([&] { return floor.GetPlayer()->IsOnGround() && game::ScreenTransition::Instance().IsClear(); },
                     2000))
        << "the player never landed in the open";
}

void SoakFloors::Walk(Navigator& navigator, std::int32_t rooms, int maxRefreshes) {
    game::Floor& floor = game::Floor::Instance();
    Play(
        [&] {
            // The room count alone is not enough: the walk goes on until the room transition is
            // over, so the caller finds the floor settled.
            if (navigator.RoomsEntered() >= rooms && floor.transitionPhase == 0) {
                return true;
            }
            Hold(navigator.Next(floor));
            return false;
        },
        maxRefreshes);
    // Play's result is dropped and running out of refreshes is no failure here; callers read
    // RoomsEntered to learn how far the walk got.
    Hold(NavNone);
}

void SoakFloors::Hold(NavActions actions) {
    std::vector<std::int32_t> keys;
    // The keyboard gets the complete set of held keys on each call, so leaving out an action
    // releases its key: left with jump gives 65 and 32, and a later NavNone gives null.
    const std::pair<NavAction, std::int32_t> map[] = {
        {NavLeft, LeftKey}, {NavRight, RightKey}, {NavUp, UpKey}, {NavDown, DownKey}, {NavJump, JumpKey}};
    for (const auto& [action, key] : map) {
        if (Holds(actions, action)) {
            keys.push_back(key);
        }
    }
    fw::KeyboardInput::SetKeys(keys.empty() ? nullptr
                                            : std::make_shared<const std::vector<std::int32_t>>(std::move(keys)));
    const bool attack = Holds(actions, NavAttack);
    // The mouse takes events, not a state, so one is sent only when the attack changes;
    // attackDown_ remembers the last one sent. Holding the attack over ten calls gives a single
    // ButtonDown.
    if (attack != attackDown_) {
        if (attack) {
            fw::MouseFeed::ButtonDown(fw::MouseFeed::PrimaryButton, 960, 540);
        } else {
            fw::MouseFeed::ButtonUp(fw::MouseFeed::PrimaryButton, 960, 540);
        }
        attackDown_ = attack;
    }
}

FloorCounts SoakFloors::Counts() const {
    FloorCounts counts;
    counts.registeredResources = root->Device()->RegisteredResourceCount();
    const game::SpriteAtlasCatalog& catalog = game::SpriteAtlasCatalog::Instance();
    for (std::int32_t set = 0; set < game::SpriteAtlasCatalog::SetCount; ++set) {
        // Each set has its own size, which bounds the index; only slots with a texture loaded are
        // counted.
        for (std::int32_t index = 0; index < game::SpriteAtlasCatalog::SetSizes[static_cast<std::size_t>(set)];
             ++index) {
            counts.atlasSheets += catalog.GetTexture(index, set) != nullptr ? 1 : 0;
        }
    }
    for (game::EffectPool& layer : game::EffectsManager::Instance().layers) {
        counts.effects += layer.Count();
    }
    game::ProjectileManager& projectiles = game::ProjectileManager::Instance();
    counts.projectiles = projectiles.playerPool.Count() + projectiles.enemyPool.Count();
    counts.pickups = game::PickupPool::Instance().Ring().Count();
    return counts;
}

std::size_t SoakFloors::ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    // The first two fields of statm are total and resident size in pages, hence the page size
    // factor: 25600 pages of 4096 bytes are 100 MiB. If the file can't be read, the result is 0.
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace e2e
