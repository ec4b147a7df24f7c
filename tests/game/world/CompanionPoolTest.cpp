#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/base/Errors.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "game/world/Player.h"
#include "game/world/Shockwave.h"
#include "game/world/SlashEffect.h"
#include "tests/support/game/EffectWorldScope.h"

namespace game {
namespace {

constexpr float Step = 1.0f / 60.0f;

AnimatedStrip ShockwaveStrip() {
    return AnimatedStrip{MakeStrip(3, 32, 16, 1344, 142), 0, fw::Vec2f(16.0f, 8.0f), 0.0667f};
}

AnimatedStrip SlashStrip() {
    return AnimatedStrip{MakeStrip(3, 48, 32, 928, 96), 0, fw::Vec2f(17.0f, 16.0f), 0.1f};
}

// Every effect type up to 42 exists (the type is kept in its texture index, to tell them apart), and
// the world layer is empty.
class CompanionFixture : public ::testing::Test {
protected:
    void SetUp() override { PlayerProfile::Instance().GameMode = 1; }

    testsupport::EffectWorldScope effectWorld{testsupport::EffectWorldScope::NumberedTypes(43)};

    // The types of the world layer's effects, oldest first.
    static std::vector<std::int32_t> WorldEffects() {
        const EffectPool& layer = EffectsManager::Instance().Layer(1);
        std::vector<std::int32_t> types;
        for (std::int32_t i = 0; i < layer.Count(); ++i) {
            types.push_back(layer.At(i).definition->textureIndex);
        }
        return types;
    }
};

using ShockwaveTest = CompanionFixture;

// A solid floor whose top is y 160; the shockwave runs along it at y 151.
Room FlatRoom() {
    Room room;
    for (std::int32_t x = 0; x < 42; ++x) {
        room.SetTile(x, 20, 32);
    }
    return room;
}

TEST_F(ShockwaveTest, EndsAgainstItsReachAWallOrAnEdge) {
    struct Case {
        const char* name;
        std::int32_t direction;
        std::int32_t wallColumn;  // -1 none
        std::int32_t groundFrom, groundTo;
        std::int32_t steps;
        float endX;
    };
    // From x 100: after 17 steps it has run 42.5 units, past its reach of 40 (about 0.28 s).
    const Case cases[] = {
        {"flat ground right", 1, -1, 0, 41, 17, 142.5f},
        {"flat ground left", 0, -1, 0, 41, 17, 57.5f},
        {"a wall at x 120", 1, 15, 0, 41, 5, 112.5f},
        {"the ground ends at x 112", 1, -1, 0, 13, 1, 102.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectsManager::Instance().ClearAll();
        Room room;
        for (std::int32_t x = c.groundFrom; x <= c.groundTo; ++x) {
            room.SetTile(x, 20, 32);
        }
        if (c.wallColumn >= 0) {
            for (std::int32_t y = 0; y < 20; ++y) {
                room.SetTile(c.wallColumn, y, 32);
            }
        }
        Player player(0.0f, 0.0f);
        ShockwavePool pool;
        pool.Add(ShockwaveStrip(), c.direction, 100.0f, 151.0f);
        std::int32_t steps = 0;
        float lastX = 0.0f;
        while (pool.Count() > 0 && steps < 100) {
            lastX = pool.At(0).Position().X;
            pool.Update(Step, room, player);
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
        const std::vector<std::int32_t> effects = WorldEffects();
        ASSERT_FALSE(effects.empty());
        // The last dust marks where it ended; it is flipped the way the shockwave ran.
        const EffectPool& layer = EffectsManager::Instance().Layer(1);
        const Effect& last = layer.At(layer.Count() - 1);
        EXPECT_EQ(effects.back(), Shockwave::TrailEffect);
        EXPECT_NEAR(last.position.X, c.endX, 1e-3f) << "previous x " << lastX;
        EXPECT_EQ(last.flip, c.direction);
    }
}

TEST_F(ShockwaveTest, TrailsDustEveryTenthOfASecond) {
    Room room = FlatRoom();
    Player player(0.0f, 0.0f);
    ShockwavePool pool;
    pool.Add(ShockwaveStrip(), 1, 100.0f, 151.0f);
    std::vector<std::int32_t> dustAtStep;
    for (std::int32_t step = 1; pool.Count() > 0; ++step) {
        const std::int32_t before = EffectsManager::Instance().Layer(1).Count();
        pool.Update(Step, room, player);
        if (EffectsManager::Instance().Layer(1).Count() > before) {
            dustAtStep.push_back(step);
        }
    }
    // Two trail puffs near 0.1 s and 0.2 s, then the puff where it ends.
    ASSERT_EQ(dustAtStep.size(), 3u);
    EXPECT_NEAR(dustAtStep[0], 6, 1);
    EXPECT_NEAR(dustAtStep[1], 12, 1);
    EXPECT_EQ(dustAtStep[2], 17);
}

TEST_F(ShockwaveTest, AnimatesThroughItsStripAndTakesTheCurrentStrikeId) {
    Room room = FlatRoom();
    Player player(0.0f, 0.0f);
    ShockwavePool pool;
    const std::int32_t id = Shockwave::NextStrikeId();
    EXPECT_EQ(Shockwave::CurrentStrikeId(), id);
    pool.Add(ShockwaveStrip(), 1, 100.0f, 151.0f);
    EXPECT_EQ(pool.At(0).StrikeId(), id);
    EXPECT_EQ(Shockwave::NextStrikeId(), id == 2147483647 ? -2147483648 : id + 1);

    std::vector<std::int32_t> frames;
    for (std::int32_t i = 0; i < 13; ++i) {
        pool.Update(Step, room, player);
        frames.push_back(pool.At(0).Frame());
    }
    // 0.0667 s a frame (a little over four steps), looping over three frames.
    EXPECT_EQ(frames, (std::vector<std::int32_t>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0}));
}

TEST(ShockwavePool, AnEleventhShockwaveReplacesTheOldest) {
    ShockwavePool pool;
    for (std::int32_t i = 0; i < 11; ++i) {
        pool.Add(ShockwaveStrip(), 1, static_cast<float>(i), 0.0f);
    }
    ASSERT_EQ(pool.Count(), 10);
    for (std::int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(pool.At(i).StartX(), static_cast<float>(i + 1)) << "live shockwave " << i;
    }
    EXPECT_THROW((void)pool.At(10), fw::IndexOutOfRangeError);
    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
}

TEST(SlashEffect, MirrorsBackwardSwingsVertically) {
    struct Case {
        float angle;
        std::int32_t mirror;
    };
    for (const Case c : {Case{0.0f, 0}, Case{1.57f, 0}, Case{1.5701f, 2}, Case{-1.57f, 0}, Case{-1.5701f, 2},
                         Case{3.14f, 2}}) {
        SlashEffect slash;
        slash.Init(SlashStrip(), c.angle);
        EXPECT_EQ(slash.Mirror(), c.mirror) << c.angle;
    }
}

TEST(SlashPool, ASlashEndsOnceItsStripHasPlayedAndLeavesTheOthers) {
    SlashPool pool;
    pool.Add(SlashStrip(), 0.0f);
    pool.Update(0.15f);  // first slash on frame 1
    pool.Add(SlashStrip(), 0.5f);
    std::vector<std::int32_t> counts;
    for (std::int32_t i = 0; i < 4; ++i) {
        pool.Update(0.1f);
        counts.push_back(pool.Count());
    }
    // The first ends as its frame reaches 3, the second 0.1 s later.
    EXPECT_EQ(counts, (std::vector<std::int32_t>{2, 1, 0, 0}));

    // An empty strip ends at its first frame change instead of running for ever.
    SlashEffect empty;
    empty.Init(AnimatedStrip{}, 0.0f);
    EXPECT_TRUE(empty.Update(0.0f));
}

}  // namespace
}  // namespace game
