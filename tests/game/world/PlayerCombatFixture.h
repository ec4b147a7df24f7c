/*
 * Builds the setting for the player's combat tests on top of PlayerTest: a floor to stand on,
 * shared managers emptied before and after, and short helpers. A test calls Make first, adds
 * actors if it needs them, then moves time on with Run and reads the results.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "PlayerFixture.h"
#include "StrikeActor.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Room.h"
#include "game/world/EffectPool.h"
#include "game/world/ProjectileManager.h"

namespace game::playertest {

// The player's fights: a level-2 room with solid ground on tile row 20, 200 plain effect
// definitions, empty shot rings and actor list, and actors that record what strikes them.
class PlayerCombat : public PlayerTest {
protected:
    static constexpr float Step = 1.0f / 60.0f;
    // The row's top is at 20 * 8 = 160, which puts a standing player at y = 152.
    static constexpr std::int32_t FloorRow = 20;
    // Standing on FloorRow: the feet (y + 8) rest on its top.
    static constexpr float StandY = FloorRow * 8.0f - 8.0f;

    void SetUp() override {
        PlayerTest::SetUp();
        LoadEffects(200);
        EffectPool::SetSoundPlayer([](std::int32_t) {});
        ProjectileManager::Instance().ClearAll();
        room.emplace(RunLevel, 0, 0);
        for (std::int32_t c = 0; c < CollisionBox::Columns; ++c) {
            room->SetTile(c, FloorRow, 32);
        }
    }
    void TearDown() override {
        // AddActor hands the manager a plain pointer to the room, so the actors are cleared while
        // the room still exists.
        ManagerS2::Instance().ClearActors();
        ProjectileManager::Instance().ClearAll();
        player.reset();
        room.reset();
        EffectPool::SetSoundPlayer(nullptr);
        PlayerTest::TearDown();
    }

    // The reference points into the fixture's optional; a later Make replaces the player behind
    // it.
    Player& Make(float x, float y) {
        player.reset();
        player.emplace(x, y);
        return *player;
    }
    // Needs a player from Make, as the optional is not checked. Sixty steps make one second.
    void Run(std::int32_t steps, Player::Actions actions = {}, fw::Vec2f move = {}, fw::Vec2f aim = {}) {
        for (std::int32_t i = 0; i < steps; ++i) {
            player->Update(Step, Step, move, aim, {}, actions, *room);
        }
    }
    std::shared_ptr<StrikeActor> AddActor(fw::Vec2f at) {
        auto actor = std::make_shared<StrikeActor>(at);
        EXPECT_TRUE(ManagerS2::Instance().AddActor(actor, &*room, 0));
        return actor;
    }
    void EnableOption(std::int32_t n) {
        profile.UnlockedOptions |= 1u << n;
        profile.EnabledOptions |= 1u << n;
    }
    // The one is widened to 64 bits first, so flags from 32 up can be set too.
    void HoldRunFlag(std::int32_t n) { profile.RunFlags |= std::uint64_t{1} << n; }

    static std::int32_t CountOf(const std::vector<std::int32_t>& types, std::int32_t type) {
        return static_cast<std::int32_t>(std::count(types.begin(), types.end(), type));
    }

    std::optional<Room> room;
    std::optional<Player> player;
};

}  // namespace game::playertest
