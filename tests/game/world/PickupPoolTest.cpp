/*
 * Follows pickups through the shared ring from spawn to credit: a launch along an eased path, then
 * homing on a target, then currency added to the shared profile. Small change skips the homing,
 * and the large pickup plays its frames in between. The tests step the ring by hand with UpdateAll
 * and read the result from the pickup, the ring and the profile. Launches are random, so tests
 * that need exact numbers copy the generator before spawning and repeat its draws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/base/Errors.h"
#include "game/core/EasingCurves.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"
#include "tests/support/game/EffectWorldScope.h"

namespace game {
namespace {

constexpr float Step = 1.0f / 60.0f;

// The shared ring starts empty and the shared profile with no currency; effect 42 exists for the large
// pickup's sparkle.
class PickupPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Emptying the ring credits whatever an earlier test left in it, so it has to come before
        // the currency is saved and zeroed.
        PickupPool::Instance().CollectAll();
        PlayerProfile& profile = PlayerProfile::Instance();
        savedCurrency_ = profile.Currency;
        savedSpecial_ = profile.SpecialPickupCount;
        profile.Currency = 0;
    }
    void TearDown() override {
        // Leftover pickups are credited here, before the saved amounts go back; the other way
        // round they would be added to the restored currency.
        PickupPool::Instance().CollectAll();
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.Currency = savedCurrency_;
        profile.SpecialPickupCount = savedSpecial_;
    }
    static PickupRing& Ring() { return PickupPool::Instance().Ring(); }
    static std::int32_t Currency() { return PlayerProfile::Instance().Currency; }

    testsupport::EffectWorldScope effectWorld{testsupport::EffectWorldScope::NumberedTypes(43)};
    std::int32_t savedCurrency_ = 0;
    std::int32_t savedSpecial_ = 0;
};

TEST_F(PickupPoolTest, SmallChangeIsCreditedWhereItsLaunchEnds) {
    // The copy must be taken before Spawn, which draws the distance factor first and the duration
    // second. Draws from 0 to 1 give a factor of 0.75 to 1.2 and a duration of 0.3 to 0.6 seconds.
    TinyMt32Generator replay = RandomSource::Instance().Generator();
    Ring().Spawn(0, {100.0f, 100.0f}, {1.0f, 0.0f});
    const float factor = 0.75f + 0.45f * replay.NextFloat();
    const float duration = 0.3f + 0.3f * replay.NextFloat();
    ASSERT_EQ(Ring().At(0).LaunchVector(), fw::Vec2f(factor, 0.0f));
    ASSERT_EQ(Ring().At(0).LaunchDuration(), duration);
    ASSERT_EQ(Ring().At(0).LaunchDistance(), 32.0f);

    std::int32_t steps = 0;
    float flown = 0.0f;
    // The longest launch, 0.6 s, takes about 36 steps, so the limit of 100 only stops a pickup
    // that never gets collected from hanging the test.
    while (Ring().Count() > 0 && steps < 100) {
        // Read before the update, because the pickup can no longer be reached through At(0) once
        // it has been collected.
        flown = Ring().At(0).LaunchTime();
        // Far from the target: it is collected where it is, never by homing.
        Ring().UpdateAll(Step, {300.0f, 200.0f});
        ++steps;
    }
    EXPECT_EQ(Currency(), 1);
    EXPECT_LT(flown, duration);
    // The step that collects it is the one that carries the launch time up to the duration; the
    // factor 1.0001 allows for float rounding.
    EXPECT_GE(flown + Step * 1.0001f, duration);
    EXPECT_GE(steps * Step, 0.3f - 1e-4f);
    EXPECT_LE(steps * Step, 0.6f + Step);
}

TEST_F(PickupPoolTest, LaunchesThenHomesInAndIsCollectedWithinTenUnits) {
    TinyMt32Generator replay = RandomSource::Instance().Generator();
    const fw::Vec2f origin(100.0f, 100.0f);
    const fw::Vec2f target(100.0f, 200.0f);
    Ring().Spawn(1, origin, {0.0f, -1.0f});
    const float factor = 0.75f + 0.45f * replay.NextFloat();
    const float duration = 0.3f + 0.3f * replay.NextFloat();

    // The reference stays on this slot for the whole flight, so the homing loop checks Count
    // before it reads the pickup again.
    const Pickup& pickup = Ring().At(0);
    std::vector<std::int32_t> launchFrames;
    float lastY = origin.Y;
    while (pickup.IsLaunching()) {
        Ring().UpdateAll(Step, target);
        const float t = pickup.LaunchTime();
        // The easing runs from 0 to 32 units and the factor scales it, so the real height lies
        // between 24 and 38.4 units.
        EXPECT_EQ(pickup.Position(), origin + fw::Vec2f(0.0f, -factor) * EasingQuart::EaseOut(t, 0.0f, 32.0f, duration));
        EXPECT_LE(pickup.Position().Y, lastY) << "rises all through its launch";
        EXPECT_GE(pickup.Position().Y, origin.Y - 32.0f * 1.2f);
        lastY = pickup.Position().Y;
        launchFrames.push_back(pickup.Frame());
    }
    EXPECT_EQ(pickup.Position().Y, origin.Y - 32.0f * factor) << "the whole distance at the end of the launch";
    // A frame every 0.1 s (six steps); the last of its seven frames is kept for the trail.
    ASSERT_GE(launchFrames.size(), 18u);
    // Index 4 is the fifth step, 5/60 = 0.083 s, still short of 0.1 s. Index 5 is the sixth step
    // and shows frame 1, index 11 the twelfth and shows frame 2. The shortest launch, 0.3 s, has
    // 18 steps, so these entries exist.
    EXPECT_EQ(launchFrames[4], 0);
    EXPECT_EQ(launchFrames[5], 1);
    EXPECT_EQ(launchFrames[11], 2);
    for (const std::int32_t frame : launchFrames) {
        EXPECT_LT(frame, 6);
    }
    EXPECT_EQ(pickup.HomingSpeed(), 0.0f);

    float speed = 0.0f;
    fw::Vec2f before = pickup.Position();
    while (Ring().Count() > 0) {
        before = pickup.Position();
        Ring().UpdateAll(Step, target);
        if (Ring().Count() == 0) {
            break;
        }
        // Each step adds 800 / 60 = 13.3, so the cap of 400 is reached after 30 steps. The sum is
        // built up in the same way as the pickup's own, as the next check compares floats exactly.
        speed = std::min(speed + 800.0f * Step, 400.0f);
        ASSERT_EQ(pickup.HomingSpeed(), speed);
        EXPECT_EQ(pickup.Frame(), 0);
        EXPECT_NEAR(pickup.TrailOffset().X, 0.0f, 1e-6f);
        // The target lies below, so the trail points up. It grows with speed to 5 units at 200 and
        // stays there: a speed of 100 gives -2.5.
        EXPECT_NEAR(pickup.TrailOffset().Y, std::min(speed / 200.0f, 1.0f) * -5.0f, 1e-5f) << "trails behind";
        // 100 is the collecting radius of 10 squared; a pickup still in the ring must be outside
        // it.
        EXPECT_GT(fw::Vec2f::DistanceSquared(pickup.Position(), target), 100.0f);
    }
    // Speeding up takes roughly 100 units of travel, and the shortest way to the radius is 100 +
    // 24 - 10 = 114.
    EXPECT_EQ(speed, 400.0f) << "reaches its top speed on the way";
    // The last position seen is at most one full-speed step, 6.7 units, outside the radius.
    EXPECT_LE(fw::Vec2f::Distance(before, target), 10.0f + 400.0f * Step);
    EXPECT_EQ(Currency(), PickupPool::ValueTable()[1]);
}

TEST_F(PickupPoolTest, TheLargePickupPlaysItsFramesOnceBeforeHoming) {
    const fw::Vec2f at(50.0f, 50.0f);
    Ring().Spawn(4, at, fw::Vec2f::Zero);
    // One second outlasts any launch, so a single update ends it, and the time left over is not
    // spent on frames. The zero direction keeps the pickup on its target.
    Ring().UpdateAll(1.0f, at);
    const Pickup& pickup = Ring().At(0);
    ASSERT_FALSE(pickup.IsLaunching());
    EXPECT_EQ(pickup.Frame(), 0) << "no frames while it flies";
    EXPECT_EQ(pickup.LaunchDistance(), 48.0f);
    for (std::int32_t frame = 1; frame <= 6; ++frame) {
        Ring().UpdateAll(0.1f, at);
        ASSERT_EQ(Ring().Count(), 1) << "not collected while its frames play, though it sits on the target";
        EXPECT_EQ(pickup.Frame(), frame);
        EXPECT_EQ(pickup.HomingSpeed(), 0.0f);
    }
    // Frame 6 is the last of the seven; only the step after it lets the pickup home in, and here
    // that collects it at once.
    Ring().UpdateAll(Step, at);
    EXPECT_EQ(Ring().Count(), 0);
    EXPECT_EQ(Currency(), 25);
    const EffectPool& world = EffectsManager::Instance().Layer(1);
    // One effect at the pickup's position shows that the sparkle is started once, on collection.
    ASSERT_EQ(world.Count(), 1);
    EXPECT_EQ(world.At(0).position, at);
}

TEST_F(PickupPoolTest, PickupsCollectedInOneStepAreEachCreditedOnce) {
    const fw::Vec2f at(80.0f, 60.0f);
    for (std::int32_t i = 0; i < 3; ++i) {
        Ring().Spawn(2, at, fw::Vec2f::Zero);
    }
    Ring().UpdateAll(1.0f, at);
    ASSERT_EQ(Ring().Count(), 3) << "the launch ends first";
    // All three leave the ring during one update. Skipping one as the others are removed, or
    // crediting one twice, would give something other than 15.
    Ring().UpdateAll(Step, at);
    EXPECT_EQ(Ring().Count(), 0);
    EXPECT_EQ(Currency(), 3 * 5);
}

TEST_F(PickupPoolTest, SpawningIntoAFullRingCreditsTheOldest) {
    // The start index depends on earlier tests, since emptying the ring does not move it back to
    // 0.
    const std::int32_t start = Ring().Start();
    for (std::int32_t i = 0; i < PickupRing::Capacity; ++i) {
        // X tells the pickups apart: the oldest is at 0 and the next at 1, which is how the later
        // check knows who became first.
        Ring().Spawn(3, {static_cast<float>(i % 300), 10.0f}, fw::Vec2f::Zero);
    }
    ASSERT_EQ(Ring().Count(), 400);
    EXPECT_EQ(Currency(), 0);

    // The newcomer is worth 5 and the oldest 10, so a currency of 10 tells which of them was
    // credited.
    Ring().Spawn(2, {7.0f, 7.0f}, fw::Vec2f::Zero);
    EXPECT_EQ(Ring().Count(), 400);
    EXPECT_EQ(Currency(), 10) << "the oldest is credited at once";
    EXPECT_EQ(Ring().Start(), (start + 1) % 400);
    EXPECT_EQ(Ring().At(0).Position(), fw::Vec2f(1.0f, 10.0f));
    EXPECT_EQ(Ring().At(399).Kind(), 2);
}

TEST_F(PickupPoolTest, CollectAllCreditsEveryPickupOnce) {
    PickupPool::Instance().CollectAll();
    EXPECT_EQ(Currency(), 0) << "an empty ring credits nothing";

    for (std::int32_t kind = 0; kind < PickupPool::KindCount; ++kind) {
        Ring().Spawn(kind, {20.0f, 20.0f}, {1.0f, 0.0f});
    }
    // Collecting must empty the ring without moving its start, and must credit pickups that are
    // still launching.
    const std::int32_t start = Ring().Start();
    PickupPool::Instance().CollectAll();
    EXPECT_EQ(Currency(), 1 + 2 + 5 + 10 + 25);
    EXPECT_EQ(Ring().Count(), 0);
    EXPECT_EQ(Ring().Start(), start);
    PickupPool::Instance().CollectAll();
    EXPECT_EQ(Currency(), 43);
}

TEST_F(PickupPoolTest, RefusesKindsOutsideTheTable) {
    Ring().Spawn(1, {1.0f, 1.0f}, fw::Vec2f::Zero);
    const TinyMt32Generator before = RandomSource::Instance().Generator();
    // The valid kinds are 0 to 4, so these are the nearest values on either side.
    for (const std::int32_t kind : {-1, 5}) {
        EXPECT_THROW(Ring().Spawn(kind, {1.0f, 1.0f}, fw::Vec2f::Zero), fw::ArgumentOutOfRangeError);
        EXPECT_THROW((void)PickupPool::SpriteFrames(kind), fw::ArgumentOutOfRangeError);
    }
    EXPECT_EQ(Ring().Count(), 1);
    TinyMt32Generator after = RandomSource::Instance().Generator();
    TinyMt32Generator expected = before;
    // Equal next draws mean the kind was checked before the generator was touched; otherwise a
    // refused spawn would shift every later random result.
    EXPECT_EQ(after.Next(), expected.Next()) << "no random draw for a refused spawn";
    // The index is checked against the one live pickup, not against the ring's capacity.
    EXPECT_THROW((void)Ring().At(1), fw::IndexOutOfRangeError);
}

}  // namespace
}  // namespace game
