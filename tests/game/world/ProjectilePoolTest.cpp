/*
 * Drives the player and enemy shot rings through spawning, updating, striking, exploding and
 * clearing, and pins down what each ring holds afterwards. A shot enters by Spawn, is advanced or
 * removed by Update and the collision calls, and may change rings when it is reflected. The
 * profile, the actor manager and the pickup pool are shared singletons, so tests that loop over
 * cases reset the world before each one. Tests whose shots emit other shots keep a
 * ProjectileDatabaseScope alive, because the emitted template is named by its index.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/world/Projectile.h"
#include "game/world/Weapon.h"
#include "tests/game/world/ProjectileFixture.h"

namespace game {
namespace {

constexpr float Frame = 1.0f / 60.0f;

using ProjectileRing = ProjectileFixture;

// Bought and switched on: option 9 lets strikes reflect shots.
void OfferReflection(std::uint32_t options) {
    PlayerProfile::Instance().UnlockedOptions |= options;
    PlayerProfile::Instance().EnabledOptions |= options;
}

void SpawnAt(ProjectilePool& pool, const ProjectileTemplate& t, fw::Vec2f at, std::int32_t carried = 0) {
    pool.Spawn(t, nullptr, at, {1.0f, 0.0f}, false, 0, carried, 0, false);
}

TEST_F(ProjectileRing, The351stShotReusesTheOldestWithoutItsRemoval) {
    ProjectileTemplate beam = QuietProjectileTemplate(0.0f, 0.0f);
    // A beam is used because a moving shot gives back no handle, and the handle is what shows that
    // the slot was reused.
    beam.stats.mode = ProjectileStats::Beam;
    beam.stats.expireEffect = beam.stats.impactEffect = 9;
    const ProjectileHandle first = Players().Spawn(beam, nullptr, {10.0f, 10.0f}, {1.0f, 0.0f}, false, 0, 0, 0, false);
    ASSERT_TRUE(first);
    const ProjectileTemplate shot = QuietProjectileTemplate(10.0f);
    for (std::int32_t k = 1; k < ProjectilePool::Capacity; ++k) {
        SpawnAt(Players(), shot, {static_cast<float>(k), 0.0f});
    }
    EXPECT_EQ(Players().Count(), 350);
    EXPECT_EQ(Players().Start(), 0);
    EXPECT_TRUE(first);

    // Shot 351 moves the start from 0 to 1 while the count stays 350, so the newest shot is active
    // number 349, in the place the beam had.
    SpawnAt(Players(), shot, {999.0f, 0.0f});
    EXPECT_EQ(Players().Count(), 350);
    EXPECT_EQ(Players().Start(), 1);
    EXPECT_FALSE(first) << "the recycled beam's handle reads empty";
    EXPECT_EQ(Players().Active(349).position, fw::Vec2f(999.0f, 0.0f));
    EXPECT_EQ(ShotLayer().Count(), 0) << "no removal effect";

    const ProjectileHandle second = Players().Spawn(beam, nullptr, {10.0f, 10.0f}, {1.0f, 0.0f}, false, 0, 0, 0, false);
    ASSERT_TRUE(second);
    ProjectileManager::Instance().ClearAll();
    EXPECT_FALSE(second);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_FALSE(Players().HasActive());
}

// Removal moves the last shot into the hole, so the loop must stay on that index or the moved shot
// would miss its update. Here x 0 goes to 1; index 1 expires and receives the shot from x 40,
// which goes to 41; x 20 goes to 21; then the shot at x 30 expires as the last one.
TEST_F(ProjectileRing, ARemovedShotsIndexIsVisitedAgainHoldingTheFormerLastShot) {
    const std::vector<float> lifetimes = {10.0f, 0.01f, 10.0f, 0.01f, 10.0f};
    for (std::size_t k = 0; k < lifetimes.size(); ++k) {
        SpawnAt(Enemies(), QuietProjectileTemplate(60.0f, lifetimes[k]), {10.0f * static_cast<float>(k), 0.0f});
    }
    Enemies().Update(nullptr, nullptr, Frame);
    ASSERT_EQ(Enemies().Count(), 3);
    // Every survivor moved exactly once (1 unit a frame), the last one into the first hole.
    EXPECT_EQ(Enemies().Active(0).position, fw::Vec2f(1.0f, 0.0f));
    EXPECT_EQ(Enemies().Active(1).position, fw::Vec2f(41.0f, 0.0f));
    EXPECT_EQ(Enemies().Active(2).position, fw::Vec2f(21.0f, 0.0f));
}

// With both rings full, a reflected shot still has to find a place among the player shots. The 700
// slots must hold the same 700 distinct objects afterwards, so the rings trade objects and none is
// lost or held twice.
TEST_F(ProjectileRing, AReflectedShotChangesRingsAndEveryRingKeepsItsObjects) {
    OfferReflection(1u << 9);
    ProjectileTemplate hostile = QuietProjectileTemplate(30.0f);
    hostile.stats.strikeResponse = 2;
    hostile.stats.reflectedDamage = 4.0f;
    const ProjectileTemplate own = QuietProjectileTemplate(30.0f);
    for (std::int32_t k = 0; k < ProjectilePool::Capacity; ++k) {
        SpawnAt(Players(), own, {0.0f, 5.0f});
        // Only shot 100 is in reach: it stands 5 units from the strike centre at x 205, inside the
        // radius of 8.
        SpawnAt(Enemies(), hostile, k == 100 ? fw::Vec2f{200.0f, 100.0f} : fw::Vec2f{20.0f, 20.0f});
    }
    std::set<const Projectile*> before;
    for (std::int32_t i = 0; i < ProjectilePool::Capacity; ++i) {
        before.insert(&Players().AtRingIndex(i));
        before.insert(&Enemies().AtRingIndex(i));
    }
    ASSERT_EQ(before.size(), 700u);

    const std::int32_t result = Enemies().CollideWithCircleTarget(false, {205.0f, 100.0f}, {1.0f, 0.0f}, 8.0f, {});
    EXPECT_EQ(result, 2);
    EXPECT_EQ(Enemies().Count(), 349);
    EXPECT_EQ(Players().Count(), 350);
    // The full player ring still counts 350, so the turned shot is its newest, number 349. It now
    // has the template's reflectedDamage and a speed of 200 instead of 30.
    const Projectile& turned = Players().Active(349);
    EXPECT_TRUE(turned.reflected);
    EXPECT_EQ(turned.stats.speed, 200.0f);
    EXPECT_EQ(turned.stats.damage, 4.0f);
    EXPECT_EQ(turned.position, fw::Vec2f(200.0f, 100.0f));

    std::set<const Projectile*> after;
    for (std::int32_t i = 0; i < ProjectilePool::Capacity; ++i) {
        after.insert(&Players().AtRingIndex(i));
        after.insert(&Enemies().AtRingIndex(i));
    }
    EXPECT_EQ(after, before);
}

// The result tells what the strike did: 0 for nothing touched, 1 for a shot destroyed, 2 for a
// shot reflected. Reflection needs both the option and strikeResponse 2; with the option off, the
// same shot is only destroyed.
TEST_F(ProjectileRing, AStrikeWithoutTheReflectOptionDestroysShotsWithoutTheirSubProjectiles) {
    const ProjectileDatabaseScope scope({QuietProjectileTemplate(10.0f)});
    struct Case {
        std::string name;
        std::uint32_t options;
        std::int32_t strikeResponse;
        std::int32_t result;
        std::int32_t enemiesLeft;
        std::int32_t playersAfter;
    };
    const std::vector<Case> cases = {
        {"reflect option off", 0, 2, 1, 0, 0},
        {"destroyable only", 1u << 9, 1, 1, 0, 0},
        {"reflectable", 1u << 9, 2, 2, 0, 1},
        {"not strikeable", 1u << 9, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // Without this the reflected shot left by the third case would spoil the fourth, which
        // expects an empty player ring.
        ResetWorld();
        OfferReflection(c.options);
        ProjectileTemplate t = QuietProjectileTemplate(10.0f);
        t.stats.strikeResponse = c.strikeResponse;
        t.stats.emitCount = 2;
        t.stats.emitTemplate = 0;
        t.stats.expireEffect = 6;
        SpawnAt(Enemies(), t, {100.0f, 100.0f});
        EXPECT_EQ(Enemies().CollideWithCircleTarget(true, {104.0f, 100.0f}, {1.0f, 0.0f}, 6.0f, {}), c.result) << c.name;
        EXPECT_EQ(Enemies().Count(), c.enemiesLeft) << c.name;
        EXPECT_EQ(Players().Count(), c.playersAfter) << c.name;
    }
}

// The reflect option is not switched on here: the explosion's own flag is enough, and it also
// turns strikeResponse 1, which a strike merely destroys. Response 0 stays hostile even inside the
// radius.
TEST_F(ProjectileRing, AnExplosionWithReflectionTurnsEveryStrikeableEnemyShotInItsRadius) {
    ProjectileTemplate bomb = QuietProjectileTemplate(0.0f, 0.01f);
    bomb.stats.explosionRadius = 30;
    bomb.stats.explosionReflects = true;
    SpawnAt(Players(), bomb, {100.0f, 100.0f});
    for (const std::int32_t response : {1, 2, 0}) {
        ProjectileTemplate t = QuietProjectileTemplate(0.0f);
        t.stats.strikeResponse = response;
        SpawnAt(Enemies(), t, {110.0f, 100.0f});
    }
    ProjectileTemplate far = QuietProjectileTemplate(0.0f);
    far.stats.strikeResponse = 2;
    SpawnAt(Enemies(), far, {200.0f, 100.0f});

    // The bomb's 0.01 s run out in this step. It leaves the player ring while the two turned shots
    // enter it, so the count is 2.
    Players().Update(nullptr, nullptr, Frame);
    ASSERT_EQ(Players().Count(), 2);
    for (std::int32_t n = 0; n < 2; ++n) {
        EXPECT_TRUE(Players().Active(n).reflected);
        EXPECT_GT(Players().Active(n).direction.X, 0.9f) << "pushed away from the explosion";
    }
    ASSERT_EQ(Enemies().Count(), 2);
    for (std::int32_t n = 0; n < 2; ++n) {
        EXPECT_FALSE(Enemies().Active(n).reflected);
    }
}

// One hit must yield one blast. With radius 12 the explosion does the harm and no direct hit is
// added; with radius 0 the hit itself does, so both cases expect a single entry and differ in its
// explosion flag.
TEST_F(ProjectileRing, AnExplosiveShotHurtsThroughItsExplosionOnly) {
    struct Case {
        std::int32_t radius;
        bool explosion;
    };
    for (const Case c : {Case{0, false}, Case{12, true}}) {
        ResetWorld();
        ProjectileTemplate t = QuietProjectileTemplate(0.0f);
        t.stats.explosionRadius = c.radius;
        t.stats.damage = 3.0f;

        Player player(100.0f, 100.0f);
        auto weapon = std::make_shared<Weapon>(-1, OwnerRef{OwnerRef::KindRoomObject, 8, nullptr});
        Enemies().Spawn(t, weapon, {101.0f, 100.0f}, {1.0f, 0.0f}, false, 0, 0, 0, false);
        EXPECT_TRUE(Enemies().CollideWithPlayer(player));
        EXPECT_EQ(PlayerProfile::Instance().LastHitSource.Id(), 8) << c.radius;
        EXPECT_EQ(Enemies().Count(), 0);

        auto actor = std::make_shared<ShotActor>(fw::Vec2f{200.0f, 100.0f}, CollisionBox(-6.0f, -6.0f, 12.0f, 12.0f));
        ASSERT_TRUE(ManagerS2::Instance().AddActor(actor, nullptr, 0));
        Players().Spawn(t, nullptr, {201.0f, 100.0f}, {1.0f, 0.0f}, false, 5, 0, 0, false);
        Players().CollideWithActor(actor);
        ASSERT_EQ(actor->blasts.size(), 1u) << c.radius;
        EXPECT_EQ(actor->blasts[0].explosion, c.explosion);
        EXPECT_EQ(actor->blasts[0].volley, 5);
        EXPECT_EQ(actor->blasts[0].damage, 3.0f * PlayerProfile::Instance().ComputeShotFactor());
    }
}

TEST_F(ProjectileRing, ADeflectingActorTurnsTheShotAndIsNotHitByItAgain) {
    auto actor = std::make_shared<ShotActor>(fw::Vec2f{200.0f, 100.0f}, CollisionBox(-6.0f, -6.0f, 12.0f, 12.0f));
    actor->deflectChance = 1.0f;
    SpawnAt(Players(), QuietProjectileTemplate(60.0f), {197.0f, 100.0f});
    Players().CollideWithActor(actor);
    ASSERT_EQ(Players().Count(), 1);
    const Projectile& shot = Players().Active(0);
    EXPECT_TRUE(shot.IsDeflectedBy(actor.get()));
    EXPECT_LT(shot.direction.X, -0.45f) << "turned back within 60 degrees";
    // With the chance at 0 a second contact could only be a hit, so an empty blast list proves
    // that the actor was skipped.
    actor->deflectChance = 0.0f;
    Players().CollideWithActor(actor);
    EXPECT_EQ(Players().Count(), 1);
    EXPECT_TRUE(actor->blasts.empty());
}

// Removing from a full ring frees one place, and the carrier's own sub-projectile fills it at
// once. The removed shot's data must outlive that spawn, or its carried value of 25 would be lost.
TEST_F(ProjectileRing, ARemovalThatRefillsAFullRingKeepsTheRemovedShotWhole) {
    const ProjectileDatabaseScope scope({QuietProjectileTemplate(10.0f)});
    ProjectileTemplate carrier = QuietProjectileTemplate(10.0f, 0.01f);
    carrier.stats.emitCount = 1;
    carrier.stats.emitTemplate = 0;
    SpawnAt(Players(), carrier, {50.0f, 50.0f}, 25);
    const ProjectileTemplate filler = QuietProjectileTemplate(0.0f);
    for (std::int32_t k = 1; k < ProjectilePool::Capacity; ++k) {
        SpawnAt(Players(), filler, {300.0f, 200.0f});
    }
    Players().Update(nullptr, nullptr, Frame);
    // The expired carrier's sub-projectile took the freed slot, and its value still dropped.
    EXPECT_EQ(Players().Count(), 350);
    std::int32_t valued = 0;
    const PickupRing& ring = PickupPool::Instance().Ring();
    for (std::int32_t i = 0; i < ring.Count(); ++i) {
        valued += ring.At(i).Kind() == 4 ? 1 : 0;
    }
    EXPECT_EQ(valued, 1);
}

// Template 0 emits itself and template 1 bursts into itself, so growth has to be bounded in two
// ways: by the ring's 350 places and by a limit on nested spawns.
TEST_F(ProjectileRing, ShotsThatSpawnThemselvesCannotStallAFrame) {
    ProjectileTemplate echo = QuietProjectileTemplate(10.0f);
    echo.stats.emitCount = 2;
    echo.stats.emitTemplate = 0;
    echo.stats.emitInterval = 0.0001f;
    ProjectileTemplate burst = QuietProjectileTemplate(0.0f, -1.0f);
    burst.stats.emitCount = 3;
    burst.stats.emitTemplate = 1;
    const ProjectileDatabaseScope scope({echo, burst});
    const ProjectileTemplateDatabase& table = ProjectileTemplateDatabase::Instance();

    SpawnAt(Enemies(), table.Get(0), {100.0f, 100.0f});
    // One frame spans about 166 intervals of 0.0001 s, so this single shot is due some 330 others.
    Enemies().Update(nullptr, nullptr, Frame);
    EXPECT_EQ(Enemies().Count(), 350);
    Enemies().Update(nullptr, nullptr, Frame);
    EXPECT_EQ(Enemies().Count(), 350);

    // A burst removed as it spawns that bursts again: the chain stops at its depth limit.
    ProjectileManager::Instance().ClearAll();
    Players().Spawn(table.Get(1), nullptr, {10.0f, 10.0f}, {1.0f, 0.0f}, false, 0, 0, 0, false);
    EXPECT_EQ(Players().Count(), 0);
}

// A releasing shot takes its actor from the weapon's supply when it spawns; with the supply used
// up, the second spawn adds no shot.
TEST_F(ProjectileRing, ShotsThatReleaseActorsWaitForTheSupplyAndSurviveARemoveAllOfOthers) {
    const SuppliedWeapon supplied({std::make_shared<TestRoomActor>(false)});
    const std::shared_ptr<Weapon>& weapon = supplied.weapon;
    ProjectileTemplate releaser = QuietProjectileTemplate(10.0f);
    releaser.stats.spawnActorCount = 1;
    releaser.stats.spawnActorKind = 0;
    releaser.stats.spawnActorId = 0;
    Enemies().Spawn(releaser, weapon, {50.0f, 50.0f}, {1.0f, 0.0f}, false, 0, 0, 0, false);
    Enemies().Spawn(releaser, weapon, {60.0f, 50.0f}, {1.0f, 0.0f}, false, 0, 0, 0, false);
    EXPECT_EQ(Enemies().Count(), 1) << "the supply holds one actor, already carried";
    EXPECT_TRUE(Enemies().AnyPendingDrops());
    SpawnAt(Enemies(), QuietProjectileTemplate(10.0f), {70.0f, 50.0f});

    // Passing false spares shots that still carry an actor, so only the plain one goes; true takes
    // the carrier as well, and its actor does not enter the world.
    EXPECT_EQ(Enemies().RemoveAll(false), 1);
    ASSERT_EQ(Enemies().Count(), 1);
    EXPECT_EQ(Enemies().RemoveAll(true), 1);
    EXPECT_EQ(Enemies().Count(), 0);
    EXPECT_EQ(ManagerS2::Instance().ActorCount(), 0) << "reason 3 releases nothing";
}

// The released actor is the very object from the supply, not a copy, and after an expiry it
// appears at the shot's own position.
TEST_F(ProjectileRing, AShotThatEndsReleasesItsActorsOneRadiusBack) {
    auto actor = std::make_shared<TestRoomActor>(false);
    actor->category = 1;
    actor->recordId = 2;
    const SuppliedWeapon supplied({actor});
    const std::shared_ptr<Weapon>& weapon = supplied.weapon;
    ProjectileTemplate releaser = QuietProjectileTemplate(0.0f, 0.01f);
    releaser.stats.spawnActorCount = 1;
    releaser.stats.spawnActorKind = 1;
    releaser.stats.spawnActorId = 2;
    Enemies().Spawn(releaser, weapon, {50.0f, 50.0f}, {1.0f, 0.0f}, false, 0, 0, 0, false);
    Enemies().Update(nullptr, nullptr, Frame);
    ASSERT_EQ(ManagerS2::Instance().ActorCount(), 1);
    EXPECT_EQ(ManagerS2::Instance().ActorAt(0), actor);
    // Expired (reason 2): released where it stood.
    EXPECT_EQ(actor->position, fw::Vec2f(50.0f, 50.0f));
    EXPECT_TRUE(actor->resetLive);
}

// Flagged shots stand on both sides of the plain one: when the first goes and the last fills its
// place, another flagged shot is there to clear.
TEST_F(ProjectileRing, RoomClearingRemovesOnlyFlaggedEnemyShotsWithoutExplosions) {
    ProjectileTemplate flagged = QuietProjectileTemplate(0.0f);
    flagged.stats.clearedWithRoom = true;
    flagged.stats.explosionRadius = 20;
    flagged.stats.explosionRingEffect = 4;
    SpawnAt(Enemies(), flagged, {10.0f, 10.0f});
    SpawnAt(Enemies(), QuietProjectileTemplate(0.0f), {20.0f, 10.0f});
    SpawnAt(Enemies(), flagged, {30.0f, 10.0f});
    ProjectileManager::Instance().RemoveFlaggedInPool1();
    ASSERT_EQ(Enemies().Count(), 1);
    EXPECT_EQ(Enemies().Active(0).position, fw::Vec2f(20.0f, 10.0f));
    EXPECT_EQ(ShotLayer().Count(), 0);
}

}  // namespace
}  // namespace game
