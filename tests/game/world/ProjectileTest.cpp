/*
 * Follows single shots through repeated updates and checks how they move, turn, end and pay out. A
 * test typically sets a few fields on a quiet template, spawns one shot and steps its ring by
 * hand, with a room for walls or a player to aim at where needed. Rays are followed through a
 * handle, moving shots through the ring's newest entry. Looping tests reset the world before each
 * case, so that entry is the shot just spawned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game/world/Projectile.h"
#include "game/world/Weapon.h"
#include "tests/game/world/ProjectileFixture.h"

namespace game {
namespace {

constexpr float Frame = 1.0f / 60.0f;

using LiveProjectile = ProjectileFixture;

// Spawns one moving shot in the pool and answers it (moving shots have no handle, so the pool's
// newest active shot).
Projectile& SpawnMoving(ProjectilePool& pool, const ProjectileTemplate& t, fw::Vec2f at, fw::Vec2f heading) {
    pool.Spawn(t, nullptr, at, heading, false, 0, 0, 0, false);
    // A new shot is appended last. The template must survive its own spawn: with a negative
    // lifetime this index could be -1 or name another shot.
    return pool.Active(pool.Count() - 1);
}

TEST_F(LiveProjectile, AShotOfTwentyUnitsAFrameStopsAtTheFirstSampleThatTouchesAWall) {
    const auto room = RoomWithColumn(20);  // solid from x 160 to 168
    struct Case {
        float startX;
        std::int32_t bounces;
    };
    // At 1200 units a second a step is 20 units, more than the wall's 8. From x 130 the frames end
    // at 150 and 170, so a test at frame ends alone would jump the wall; samples in between have
    // to find it. Starting at 133.5 shifts those samples, and contact must still fall between 158
    // and 159.
    for (const Case c : {Case{130.0f, 0}, Case{133.5f, 0}, Case{130.0f, 1}}) {
        ResetWorld();
        ProjectileTemplate t = QuietProjectileTemplate(1200.0f);
        t.stats.impactEffect = 5;
        t.stats.bounces = c.bounces;
        Projectile& shot = SpawnMoving(Players(), t, {c.startX, 100.0f}, {1.0f, 0.0f});
        for (int frame = 0; frame < 3 && Players().Count() == 1; ++frame) {
            Players().Update(room.get(), nullptr, Frame);
            if (Players().Count() == 1) {
                EXPECT_LE(shot.position.X, 158.0f) << c.startX;
            }
        }
        if (c.bounces == 0) {
            // Removed (reason 0, the impact effect) at the contact point, never past the wall.
            EXPECT_EQ(Players().Count(), 0) << c.startX;
            ASSERT_EQ(ShotLayer().Count(), 1);
            EXPECT_GE(ShotLayer().At(0).position.X, 158.0f);
            EXPECT_LE(ShotLayer().At(0).position.X, 159.0f);
        } else {
            ASSERT_EQ(Players().Count(), 1);
            EXPECT_LT(shot.direction.X, 0.0f);
            EXPECT_EQ(shot.stats.bounces, 0);
            EXPECT_LE(shot.position.X, 158.0f);
        }
    }
}

// Lifetime 0 sets no time limit, so such a shot ends when its speed reaches zero, even with
// reverseAtStop. With a lifetime it turns round, and its acceleration changes sign too; otherwise
// it would slow down and stop again at once.
TEST_F(LiveProjectile, AShotThatStopsEndsWithoutLifetimeAndTurnsBackWithOne) {
    struct Case {
        std::string name;
        float lifetime;
        bool reverseAtStop;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"no lifetime", 0.0f, false, true},
        {"no lifetime, reversing", 0.0f, true, true},
        {"lifetime, reversing", 5.0f, true, false},
    };
    for (const Case& c : cases) {
        ResetWorld();
        ProjectileTemplate t = QuietProjectileTemplate(30.0f, c.lifetime);
        t.stats.acceleration = -60.0f;
        t.stats.reverseAtStop = c.reverseAtStop;
        Projectile& shot = SpawnMoving(Enemies(), t, {100.0f, 100.0f}, {1.0f, 0.0f});
        // 30 units/s at -60 units/s^2 passes zero within 0.5 s.
        for (int frame = 0; frame < 35; ++frame) {
            Enemies().Update(nullptr, nullptr, Frame);
        }
        EXPECT_EQ(Enemies().Count(), c.removed ? 0 : 1) << c.name;
        if (!c.removed) {
            EXPECT_LT(shot.direction.X, 0.0f) << c.name;
            EXPECT_GT(shot.stats.speed, 0.0f) << c.name;
            EXPECT_GT(shot.stats.acceleration, 0.0f) << c.name;
        }
    }
}

// The flip is already due at spawn, so the sign changes in the first frame although the period is
// 0.5 s. The negative Y shows that the flip comes before the turn.
TEST_F(LiveProjectile, TurnFlippingChangesTheTurnSignInTheFirstUpdate) {
    ProjectileTemplate t = QuietProjectileTemplate(10.0f);
    t.stats.turnRate = 1.0f;
    t.stats.turnFlipPeriod = 0.5f;
    Projectile& shot = SpawnMoving(Players(), t, {100.0f, 100.0f}, {1.0f, 0.0f});
    Players().Update(nullptr, nullptr, Frame);
    EXPECT_EQ(shot.stats.turnRate, -1.0f);
    EXPECT_LT(shot.direction.Y, 0.0f);
}

TEST_F(LiveProjectile, OnTheWrappingLevelsAShotLeavesThePlayfieldTwiceAndEndsAtTheThird) {
    for (const std::int32_t level : {6, 7, 5}) {
        ResetWorld();
        PlayerProfile::Instance().GameMode = level;
        ProjectileTemplate t = QuietProjectileTemplate(600.0f, 0.0f);
        t.stats.impactEffect = 3;
        Projectile& shot = SpawnMoving(Players(), t, {330.0f, 100.0f}, {1.0f, 0.0f});
        std::int32_t frames = 0;
        // The limit of 200 frames is for level 5, where the shot flies on and the loop would not
        // finish.
        while (Players().Count() == 1 && frames < 200) {
            Players().Update(nullptr, nullptr, Frame);
            ++frames;
        }
        if (level == 5) {
            EXPECT_EQ(Players().Count(), 1) << "no wrapping on level 5";
            EXPECT_GT(shot.position.X, 336.0f);
            continue;
        }
        // 10 units a frame: out in frame 1, again in frame 35, and the third exit in frame 68.
        EXPECT_EQ(frames, 68) << level;
        EXPECT_EQ(Players().Count(), 0);
        EXPECT_EQ(ShotLayer().Count(), 1) << "removed with the impact effect (reason 0)";
    }
}

TEST_F(LiveProjectile, VariantsApplyInTurnAndANextIndexLoopsThemForEver) {
    ProjectileTemplate t = QuietProjectileTemplate(10.0f);
    ProjectileVariant fast;
    fast.absolute = true;
    fast.keepDirection = true;
    fast.delay = 0.1f;
    fast.stats = t.stats;
    fast.stats.speed = 50.0f;
    ProjectileVariant slow = fast;
    slow.stats.speed = 20.0f;
    // Sends the shot back to entry 0 after this one. Because both entries are absolute, the speed
    // alternates between 50 and 20 and does not add up.
    slow.nextIndex = 0;
    t.variants = std::vector<ProjectileVariant>{fast, slow};
    Projectile& shot = SpawnMoving(Players(), t, {100.0f, 100.0f}, {1.0f, 0.0f});
    std::vector<float> speeds;
    for (int step = 0; step < 6; ++step) {
        Players().Update(nullptr, nullptr, 0.1f);
        speeds.push_back(shot.stats.speed);
    }
    EXPECT_EQ(speeds, (std::vector<float>{50.0f, 20.0f, 50.0f, 20.0f, 50.0f, 20.0f}));

    // A reflected shot stops following them, unless it was spawned as reflected.
    shot.Reflect({-1.0f, 0.0f});
    Players().Update(nullptr, nullptr, 0.1f);
    EXPECT_EQ(shot.variantIndex, -1);
    Players().Spawn(t, nullptr, {50.0f, 50.0f}, {1.0f, 0.0f}, true, 0, 0, Projectile::LaunchAsReflected, false);
    Projectile& kept = Players().Active(Players().Count() - 1);
    Players().Update(nullptr, nullptr, 0.1f);
    EXPECT_EQ(kept.stats.speed, 50.0f);
}

// Aiming wins over keepDirection. The step takes the shot from (100, 100) to (101, 100), right in
// line with the player at (101, 200), so its heading becomes (0, 1) and its angle a quarter turn.
TEST_F(LiveProjectile, AVariantCanAimAtThePlayer) {
    ProjectileTemplate t = QuietProjectileTemplate(10.0f);
    ProjectileVariant aim;
    aim.keepDirection = true;
    aim.aimAtPlayer = true;
    aim.delay = 0.05f;
    aim.stats = t.stats;
    aim.stats.speed = 0.0f;
    t.variants = std::vector<ProjectileVariant>{aim};
    // The shot moves 1 unit before the step applies.
    Player player(101.0f, 200.0f);
    Projectile& shot = SpawnMoving(Enemies(), t, {100.0f, 100.0f}, {1.0f, 0.0f});
    Enemies().Update(nullptr, &player, 0.1f);
    EXPECT_NEAR(shot.direction.X, 0.0f, 1e-6f);
    EXPECT_NEAR(shot.direction.Y, 1.0f, 1e-6f);
    EXPECT_NEAR(shot.stats.angle, std::numbers::pi_v<float> / 2.0f, 1e-6f);
}

// A ray looks for actors once, in its first update, and that update uses up no life. Its length is
// 100 because the actor at x 200 stops it before the wall at 320.
TEST_F(LiveProjectile, ARayWorksInItsFirstUpdateOnlyAndKeepsItsLifeThere) {
    const auto room = RoomWithColumn(40);  // far wall at x 320
    ProjectileTemplate t = QuietProjectileTemplate(0.0f, 0.5f);
    t.stats.mode = ProjectileStats::Ray;
    auto actor = std::make_shared<ShotActor>(fw::Vec2f{200.0f, 100.0f}, CollisionBox(-8.0f, -8.0f, 16.0f, 16.0f));
    ASSERT_TRUE(ManagerS2::Instance().AddActor(actor, nullptr, 0));
    const ProjectileHandle ray = Players().Spawn(t, nullptr, {100.0f, 100.0f}, {1.0f, 0.0f}, false, 0, 0, 0, false);
    ASSERT_TRUE(ray);
    Players().Update(room.get(), nullptr, Frame);
    EXPECT_EQ(ray.Get()->lifeLeft, 0.5f);
    // Cut at the actor's box: the closest point of the ray to its centre, then within its reach.
    EXPECT_NEAR(ray.Get()->beamLength, 100.0f, 0.01f);
    Players().CollideWithActor(actor);
    EXPECT_EQ(actor->pushes, 1);

    // Off the line of the ray: a new actor test would let the ray run on towards the wall, so an
    // unchanged 100 shows that none took place.
    actor->position = {300.0f, 150.0f};
    Players().Update(room.get(), nullptr, Frame);
    EXPECT_NEAR(ray.Get()->beamLength, 100.0f, 0.01f) << "no actor test after the first update";
    EXPECT_NEAR(ray.Get()->lifeLeft, 0.5f - Frame, 1e-6f);
    // Eleven frames use about 0.18 s of the 0.5 s, so the ray turns inactive while its handle is
    // still valid and life remains.
    for (int frame = 0; frame < 10; ++frame) {
        Players().Update(room.get(), nullptr, Frame);
    }
    EXPECT_FALSE(ray.Get()->IsRayActive());
    actor->position = {200.0f, 100.0f};
    Players().CollideWithActor(actor);
    EXPECT_EQ(actor->pushes, 1) << "a faded ray hits nothing";
}

// Shots share ownership of the weapon. As removed shots stay in the ring for reuse, removal has to
// let go of the pointer itself, or the weapon would live on until the slot is used again.
TEST_F(LiveProjectile, AWeaponThatWentAwayStaysAliveForItsShots) {
    ProjectileTemplate t = QuietProjectileTemplate(100.0f, 0.1f);
    t.stats.removeSound2 = 7;
    std::weak_ptr<Weapon> watch;
    {
        auto weapon = std::make_shared<Weapon>(-1, OwnerRef{OwnerRef::KindRoomObject, 4, nullptr});
        watch = weapon;
        Enemies().Spawn(t, weapon, {100.0f, 100.0f}, {1.0f, 0.0f}, false, 0, 0, 0, false);
    }
    ASSERT_FALSE(watch.expired()) << "the shot holds its weapon after the owner let it go";
    EXPECT_EQ(Enemies().Active(0).WeaponOwner().Id(), 4);
    for (int frame = 0; frame < 10; ++frame) {
        Enemies().Update(nullptr, nullptr, Frame);
    }
    EXPECT_EQ(Enemies().Count(), 0);
    EXPECT_TRUE(watch.expired()) << "a removed shot lets its weapon go";
}

// The largest kind that fits is taken first and may repeat: 25 gives one kind 4, 38 gives 4, 3 and
// 1, and 9 gives 2, 1 and 1. A value of 1 is too small for a valued pickup and is dropped.
TEST_F(LiveProjectile, DroppedPickupsSplitTheCarriedValueByTheLargestValuesFirst) {
    struct Case {
        std::int32_t carried;
        std::vector<std::int32_t> kinds;
    };
    for (const Case& c : {Case{1, {}}, Case{38, {4, 3, 1}}, Case{25, {4}}, Case{9, {2, 1, 1}}}) {
        ResetWorld();
        Projectile& shot = SpawnMoving(Players(), QuietProjectileTemplate(10.0f), {50.0f, 60.0f}, {1.0f, 0.0f});
        shot.carriedValue = c.carried;
        shot.DropPickups();
        const PickupRing& ring = PickupPool::Instance().Ring();
        std::vector<std::int32_t> valued;
        std::int32_t plain = 0;
        for (std::int32_t i = 0; i < ring.Count(); ++i) {
            const Pickup& pickup = ring.At(i);
            // Kind 0 pickups come on top of the value, 4 to 7 of them, even when nothing else
            // drops.
            if (pickup.Kind() == 0) {
                ++plain;
            } else {
                valued.push_back(pickup.Kind());
            }
            EXPECT_EQ(pickup.Position(), fw::Vec2f(50.0f, 60.0f));
            // Launched backwards within 80 degrees.
            EXPECT_LT(pickup.LaunchVector().X, 0.0f);
        }
        EXPECT_EQ(valued, c.kinds) << c.carried;
        EXPECT_GE(plain, 4);
        EXPECT_LE(plain, 7);
        // Zero afterwards, so the same shot cannot pay out its value twice.
        EXPECT_EQ(shot.carriedValue, 0);
    }
}

}  // namespace
}  // namespace game
