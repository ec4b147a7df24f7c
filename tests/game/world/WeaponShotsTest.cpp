/*
 * Fires real weapons into the projectile rings and inspects the shots that come out: where they
 * start, which way they fly, whom they belong to and how long they keep their weapon alive. Make
 * writes a single record to the shared weapon table and builds a weapon from it; Fire advances
 * that weapon by one frame, and the tests then read the ring by index, oldest shot first.
 * Projectiles, weapon records and rings are process-wide state, so the fixture loads them before
 * each test and empties them afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/data/WeaponTemplateDatabase.h"
#include "game/world/Projectile.h"
#include "game/world/Weapon.h"
#include "tests/game/data/WeaponTestTables.h"
#include "tests/game/world/ProjectileFixture.h"

namespace game {
namespace {

// Seconds per step, used both for firing and for updating the ring.
constexpr float Frame = 1.0f / 60.0f;

// A weapon firing its groups into the rings: projectile 0 a plain shot, 1 a beam; the weapon table
// holds the test's records while the fixture lives.
class WeaponShots : public ProjectileFixture {
protected:
    // The base fixture is set up first. The order of the loaded list fixes the ids that the tests'
    // entries use.
    void SetUp() override {
        ProjectileFixture::SetUp();
        ProjectileTemplate beam = QuietProjectileTemplate(0.0f);
        beam.stats.mode = ProjectileStats::Beam;
        ProjectileDatabaseScope::Load({QuietProjectileTemplate(0.0f), beam});
    }
    // The reverse of SetUp: the world is reset while the weapon and projectile tables are still
    // filled, then the tables are emptied, then the base fixture goes.
    void TearDown() override {
        ResetWorld();
        weapontest::ReadWeapons(WeaponTemplateDatabase::Instance(), weapontest::WeaponPayload({}));
        ProjectileDatabaseScope::Load({});
        ProjectileFixture::TearDown();
    }

    // One group firing the entries (projectile, point) from the points.
    static std::shared_ptr<Weapon> Make(std::vector<fw::Vec2f> points, std::vector<WeaponShotEntry> entries,
                                        float spread = 0.0f) {
        // Each call replaces the whole weapon table, so the new record has id 0. The weapon is
        // made through make_shared because firing is refused for a weapon that no shared pointer
        // owns.
        WeaponShotGroup group;
        group.Entries = std::move(entries);
        group.Spread = spread;
        WeaponTemplate record = weapontest::Weapon({group});
        record.MuzzlePoints = std::move(points);
        weapontest::ReadWeapons(WeaponTemplateDatabase::Instance(), weapontest::WeaponPayload({record}));
        return std::make_shared<Weapon>(0, OwnerRef{OwnerRef::KindRoomObject, 3, nullptr});
    }

    static FireResult Fire(Weapon& weapon, bool trigger, fw::Vec2f position, ProjectilePool& pool = Enemies(),
                           std::int32_t carriedValue = 0, Room* room = nullptr, fw::Vec2f fallback = fw::Vec2f::Zero) {
        // Facing right leaves the muzzle points unturned, so a point (0, 10) simply adds 10 to Y.
        // The target lies to the right of the weapon in the tests that stay on its height.
        return weapon.Fire(trigger, &pool, room, carriedValue, 0, false, position, fallback, {1.0f, 0.0f},
                           {300.0f, 100.0f}, Frame);
    }
};

TEST_F(WeaponShots, ShotsLeaveTheirMuzzlePointsWithTheVolleyNumberAndOnlyTheFirstCarriesTheValue) {
    // Two points exist, so entries 0 and 1 name them directly, while 7 and -1 lie outside the list
    // on either side and may land on either point.
    const auto weapon = Make({{0.0f, 0.0f}, {0.0f, 10.0f}}, {{0, 0}, {0, 1}, {0, 7}, {0, -1}});
    ASSERT_EQ(Fire(*weapon, true, {100.0f, 100.0f}, Enemies(), 5).state, 1);
    ASSERT_EQ(Enemies().Count(), 4);
    EXPECT_EQ(Players().Count(), 0);
    EXPECT_EQ(Enemies().Active(0).position, (fw::Vec2f{100.0f, 100.0f}));
    EXPECT_EQ(Enemies().Active(1).position, (fw::Vec2f{100.0f, 110.0f}));
    // Points outside the list are drawn from it.
    for (const std::int32_t n : {2, 3}) {
        const fw::Vec2f at = Enemies().Active(n).position;
        EXPECT_TRUE(at == (fw::Vec2f{100.0f, 100.0f}) || at == (fw::Vec2f{100.0f, 110.0f})) << n;
    }
    for (std::int32_t n = 0; n < 4; ++n) {
        const Projectile& shot = Enemies().Active(n);
        EXPECT_EQ(shot.direction, (fw::Vec2f{1.0f, 0.0f}));
        // The value 5 is given to the volley once, not once per shot, so four shots do not
        // multiply it.
        EXPECT_EQ(shot.carriedValue, n == 0 ? 5 : 0);
        // All four shots of one group share a number, and numbering starts at 0 for a new weapon.
        EXPECT_EQ(shot.volleyId, 0);
        EXPECT_EQ(shot.owner, weapon);
        EXPECT_EQ(shot.WeaponOwner().Id(), 3);
    }
    Fire(*weapon, true, {100.0f, 100.0f}, Players());
    ASSERT_EQ(Players().Count(), 4) << "the player's weapon fires into the player's ring";
    // The number belongs to the weapon and not to the ring: its second volley is number 1 even
    // though it goes to another pool.
    EXPECT_EQ(Players().Active(0).volleyId, 1);
}

TEST_F(WeaponShots, SpreadTurnsEachShotWithinHalfTheSpreadEitherWay) {
    const auto weapon = Make({{0.0f, 0.0f}}, {{0, 0}}, 0.5f);
    for (std::int32_t step = 0; step < 40; ++step) {
        const FireResult result = Fire(*weapon, true, {100.0f, 100.0f});
        EXPECT_EQ(result.firstDirection, (fw::Vec2f{1.0f, 0.0f})) << "reported before the spread";
        // The newest shot is the last active one; 40 shots stay well below the ring's capacity, so
        // none is recycled.
        const fw::Vec2f d = Enemies().Active(Enemies().Count() - 1).direction;
        // A spread of 0.5 rad allows 0.25 rad to each side; the small extra absorbs rounding in
        // the turn and in atan2.
        EXPECT_LE(std::fabs(std::atan2(d.Y, d.X)), 0.25f + 1e-6f);
        EXPECT_NEAR(d.Length(), 1.0f, 1e-5f);
    }
}

TEST_F(WeaponShots, AShotWhoseMuzzlePointIsInAWallStartsAtTheFallback) {
    struct Case {
        bool withRoom;
        fw::Vec2f fallback;
        fw::Vec2f start;
    };
    // Tile column 13 (x 104 to 112) is solid; the muzzle point puts the shot at (108, 100).
    const std::vector<Case> cases = {
        {true, {90.0f, 100.0f}, {90.0f, 100.0f}},
        {true, fw::Vec2f::Zero, {108.0f, 100.0f}},   // no fallback: no check
        {false, {90.0f, 100.0f}, {108.0f, 100.0f}},  // no room: no check
    };
    const auto room = RoomWithColumn(13);
    for (const Case& c : cases) {
        // Emptying the ring for each case keeps indices 0 and 1 for the two shots fired next.
        ResetWorld();
        // From (100, 100) the points give (108, 100) inside the solid column and (60, 100) in the
        // open, so one volley shows that the wall check is made per shot.
        const auto weapon = Make({{8.0f, 0.0f}, {-40.0f, 0.0f}}, {{0, 0}, {0, 1}});
        Fire(*weapon, true, {100.0f, 100.0f}, Enemies(), 0, c.withRoom ? room.get() : nullptr, c.fallback);
        ASSERT_EQ(Enemies().Count(), 2);
        EXPECT_EQ(Enemies().Active(0).position, c.start);
        EXPECT_EQ(Enemies().Active(1).position, (fw::Vec2f{60.0f, 100.0f})) << "a free point keeps its start";
    }
}

TEST_F(WeaponShots, AnAttachedBeamFollowsItsMuzzleAndFadesWhenTheWeaponStops) {
    const auto weapon = Make({{0.0f, 0.0f}}, {{1, 0}});
    Fire(*weapon, true, {100.0f, 100.0f});
    ASSERT_EQ(Enemies().Count(), 1);
    // This reference is kept across later calls on purpose: it shows whether the same ring object
    // is moved, changed or left alone.
    Projectile& beam = Enemies().Active(0);
    EXPECT_EQ(beam.stats.mode, ProjectileStats::Beam);
    Fire(*weapon, true, {120.0f, 80.0f});
    EXPECT_EQ(Enemies().Count(), 1) << "moved, not fired again";
    // A held trigger carries the existing beam to the new muzzle position instead of spawning one
    // per step.
    EXPECT_EQ(beam.position, (fw::Vec2f{120.0f, 80.0f}));
    EXPECT_EQ(beam.stats.mode, ProjectileStats::Beam);

    // Released: the beam becomes a fading ray and stays behind; the next trigger fires a new beam.
    Fire(*weapon, false, {140.0f, 60.0f});
    EXPECT_EQ(beam.stats.mode, ProjectileStats::Ray);
    EXPECT_EQ(beam.position, (fw::Vec2f{120.0f, 80.0f}));
    Fire(*weapon, true, {140.0f, 60.0f});
    ASSERT_EQ(Enemies().Count(), 2);
    EXPECT_EQ(Enemies().Active(1).stats.mode, ProjectileStats::Beam);
    // The new beam takes over as the attached one, so the old ray is no longer moved along.
    EXPECT_EQ(beam.position, (fw::Vec2f{120.0f, 80.0f}));
}

TEST_F(WeaponShots, ABeamLostToARecycledSlotOrAClearedRingIsNotMovedOrReleased) {
    const auto weapon = Make({{0.0f, 0.0f}}, {{1, 0}});
    Fire(*weapon, true, {100.0f, 100.0f});
    // 350 shots of another owner recycle the beam's object.
    const ProjectileTemplate other = QuietProjectileTemplate(0.0f);
    // One beam plus a full ring's worth of shots is one too many, so the oldest object, the
    // beam's, now holds a foreign shot. The weapon has to notice this before touching it.
    for (std::int32_t n = 0; n < ProjectilePool::Capacity; ++n) {
        Enemies().Spawn(other, nullptr, {10.0f, 10.0f}, {0.0f, 1.0f}, false, 0, 0, 0, false);
    }
    Fire(*weapon, true, {120.0f, 80.0f});
    ASSERT_EQ(Enemies().Count(), ProjectilePool::Capacity);
    // The new beam in turn pushes out the oldest of the 350 foreign shots: 349 remain at indices 0
    // to 348 and the beam comes last, at 349.
    for (std::int32_t n = 0; n + 1 < ProjectilePool::Capacity; ++n) {
        EXPECT_EQ(Enemies().Active(n).position, (fw::Vec2f{10.0f, 10.0f})) << n;
        EXPECT_EQ(Enemies().Active(n).stats.mode, ProjectileStats::Moving) << n;
    }
    EXPECT_EQ(Enemies().Active(ProjectilePool::Capacity - 1).position, (fw::Vec2f{120.0f, 80.0f})) << "a new beam";

    ProjectileManager::Instance().ClearAll();
    Enemies().Spawn(other, nullptr, {10.0f, 10.0f}, {0.0f, 1.0f}, false, 0, 0, 0, false);
    // After clearing, the ring holds one foreign shot. Releasing the trigger must not turn that
    // shot into a ray, and the next trigger must add a beam next to it.
    Fire(*weapon, false, {120.0f, 80.0f});
    EXPECT_EQ(Enemies().Active(0).stats.mode, ProjectileStats::Moving);
    Fire(*weapon, true, {130.0f, 80.0f});
    ASSERT_EQ(Enemies().Count(), 2);
    EXPECT_EQ(Enemies().Active(0).position, (fw::Vec2f{10.0f, 10.0f}));
    EXPECT_EQ(Enemies().Active(1).position, (fw::Vec2f{130.0f, 80.0f}));
}

TEST_F(WeaponShots, AWeaponReplacedWhileItsShotsFlyLivesUntilTheyEnd) {
    std::shared_ptr<Weapon> held = Make({{0.0f, 0.0f}, {0.0f, 8.0f}}, {{0, 0}, {0, 1}});
    Fire(*held, true, {100.0f, 100.0f}, Players());
    // A weak pointer watches the first weapon without keeping it alive, so after the replacement
    // its shots are its last owners.
    const std::weak_ptr<Weapon> first = held;
    // Re-equipped while the shots fly.
    held = std::make_shared<Weapon>(0, OwnerRef{});
    Fire(*held, true, {100.0f, 100.0f}, Players());
    EXPECT_FALSE(first.expired());
    ASSERT_EQ(Players().Count(), 4);
    const auto room = RoomWithColumn(0);
    // 660 updates of 1/60 s make eleven seconds, by which time the four shots must have ended.
    for (std::int32_t frame = 0; frame < 60 * 11; ++frame) {
        Players().Update(room.get(), nullptr, Frame);
    }
    EXPECT_EQ(Players().Count(), 0);
    EXPECT_TRUE(first.expired()) << "the last shot let the old weapon go";
}

TEST_F(WeaponShots, AWeaponHeldOtherwiseThanByASharedPointerRefusesToFire) {
    weapontest::ReadWeapons(WeaponTemplateDatabase::Instance(), weapontest::WeaponPayload({[] {
        WeaponTemplate record = weapontest::Weapon({weapontest::Group({0})});
        record.MuzzlePoints = {{0.0f, 0.0f}};
        return record;
    }()}));
    // Shots share ownership of their weapon, which an object on the stack cannot offer. The call
    // has to throw before it spawns anything, hence the check for an empty ring.
    Weapon loose(0, OwnerRef{});
    EXPECT_THROW(Fire(loose, true, {100.0f, 100.0f}), fw::InvalidOperationError);
    EXPECT_EQ(Enemies().Count(), 0);
}

}  // namespace
}  // namespace game
