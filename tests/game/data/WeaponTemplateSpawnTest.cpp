#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/base/Errors.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/RoomActor.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/WeaponTemplate.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "tests/game/data/WeaponTestTables.h"
#include "tools/harness/TestRoomActor.h"

namespace game {
namespace {

using namespace weapontest;
// The table helper, not the live weapon that actor records hold.
using weapontest::Weapon;
using ActorList = WeaponTemplate::ActorList;

// A regular actor made ahead of time. Like a real clone, it makes its weapons, and they collect their
// own spawned actors.
class MadeActor : public TestRoomActor {
public:
    MadeActor(std::int32_t group, std::int32_t index) : group_(group), index_(index) {}
    std::int32_t GetCategory() const override { return group_; }
    std::int32_t GetRecordId() const override { return index_; }

    ActorList supply;

private:
    std::int32_t group_;
    std::int32_t index_;
};

// Projectiles:
//   0 plain                      1 releases two of actor 0/0
//   2 emits 3 (count 1)          3 releases one of actor 1/0
//   4 "emits" 3 with count 0     5 releases one of actor 1/1
//   6 releases one of actor 1/2  7 releases nothing (count -1)
// Weapons: 0 fires 0; 1 fires 2 (so also 3); 2 fires 5; 3 fires 6.
// Actors: 0/0 no weapons; 1/0 weapon A 1 (fires the 3 that releases it); 1/1 weapon B 3 (releases
// 1/2); 1/2 weapon A 2 (releases 1/1).
class WeaponTemplateSpawn : public ::testing::Test {
protected:
    void SetUp() override {
        FillProjectiles(ProjectileTemplateDatabase::Instance(),
                        {{},
                         {.spawnActorKind = 0, .spawnActorId = 0, .spawnActorCount = 2},
                         {.emitCount = 1, .emitTemplate = 3},
                         {.spawnActorKind = 1, .spawnActorId = 0, .spawnActorCount = 1},
                         {.emitCount = 0, .emitTemplate = 3},
                         {.spawnActorKind = 1, .spawnActorId = 1, .spawnActorCount = 1},
                         {.spawnActorKind = 1, .spawnActorId = 2, .spawnActorCount = 1},
                         {.spawnActorKind = 0, .spawnActorId = 0, .spawnActorCount = -1}});
        FillEffects(EffectDatabase::Instance(), 0);
        ReadWeapons(WeaponTemplateDatabase::Instance(),
                    WeaponPayload({Weapon({Group({0})}), Weapon({Group({2})}), Weapon({Group({5})}), Weapon({Group({6})})}));
        FillTemplatesB(TemplateBDatabase::Instance(), {{{}}, {{1, -1}, {-1, 3}, {2, -1}}});
        WeaponTemplate::SetSpawnedActorFunction([this](const TemplateB& prototype) { return Make(prototype); });
    }

    void TearDown() override {
        WeaponTemplate::SetSpawnedActorFunction(nullptr);
        FillTemplatesB(TemplateBDatabase::Instance(), {});
        ReadWeapons(WeaponTemplateDatabase::Instance(), WeaponPayload({}));
        FillProjectiles(ProjectileTemplateDatabase::Instance(), {});
    }

    std::shared_ptr<RoomActor> Make(const TemplateB& prototype) {
        const TemplateBDatabase& groups = TemplateBDatabase::Instance();
        for (std::int32_t g = 0; g < TemplateBDatabase::GroupCount; ++g) {
            for (std::int32_t i = 0; i < groups.Count(g); ++i) {
                if (&groups.Get(g, i) == &prototype) {
                    made.emplace_back(g, i);
                    auto actor = std::make_shared<MadeActor>(g, i);
                    for (const std::int32_t weapon : {prototype.WeaponIdA, prototype.WeaponIdB}) {
                        if (weapon >= 0) {
                            ActorList more = WeaponTemplateDatabase::Instance().Get(weapon).CollectSpawnedTemplates();
                            actor->supply.insert(actor->supply.end(), more.begin(), more.end());
                        }
                    }
                    return actor;
                }
            }
        }
        ADD_FAILURE() << "not a prototype of the database";
        return nullptr;
    }

    static std::vector<std::pair<std::int32_t, std::int32_t>> Kinds(const ActorList& actors) {
        std::vector<std::pair<std::int32_t, std::int32_t>> kinds;
        for (const auto& actor : actors) {
            kinds.emplace_back(actor->GetCategory(), actor->GetRecordId());
        }
        return kinds;
    }

    std::vector<std::pair<std::int32_t, std::int32_t>> made;
};

using Kind = std::pair<std::int32_t, std::int32_t>;

TEST_F(WeaponTemplateSpawn, UsesAProjectileDirectlyOrAsItsSubProjectile) {
    const ProjectileTemplateDatabase& projectiles = ProjectileTemplateDatabase::Instance();
    const WeaponTemplate emitter = Weapon({Group({0}), Group({2})});
    const WeaponTemplate silentEmitter = Weapon({Group({4})});
    for (const std::int32_t id : {0, 2, 3}) {
        EXPECT_TRUE(emitter.UsesProjectileId(id)) << id;
        EXPECT_TRUE(emitter.UsesProjectile(projectiles.Get(id))) << id;
    }
    for (const std::int32_t id : {1, 4, -1}) {
        EXPECT_FALSE(emitter.UsesProjectileId(id)) << id;
    }
    EXPECT_FALSE(emitter.UsesProjectile(projectiles.Get(1)));
    // A sub-projectile counts only while the emitter emits at least one.
    EXPECT_TRUE(silentEmitter.UsesProjectileId(4));
    EXPECT_FALSE(silentEmitter.UsesProjectileId(3));
    EXPECT_FALSE(silentEmitter.UsesProjectile(projectiles.Get(3)));
}

TEST_F(WeaponTemplateSpawn, AddsClonesUpToTheCount) {
    const auto present = [](std::int32_t g, std::int32_t i) { return std::make_shared<MadeActor>(g, i); };
    const ActorList two = {present(1, 1), present(0, 0), present(1, 1), present(1, 0)};
    const ActorList three = WeaponTemplate::AddSpawnedTemplates(two, 1, 1, 3, 0);
    ASSERT_EQ(three.size(), 5u);
    for (std::size_t k = 0; k < two.size(); ++k) {
        EXPECT_EQ(three[k], two[k]);
    }
    EXPECT_EQ(Kinds({three[4]}), (std::vector<Kind>{{1, 1}}));
    // 1/1's weapon B collected its own spawned actor 1/2, whose weapon released another 1/1 (by
    // projectile 5, not 0), whose weapon would have made 1/2 by projectile 6 again.
    EXPECT_EQ(made, (std::vector<Kind>{{1, 1}, {1, 2}, {1, 1}}));

    made.clear();
    EXPECT_EQ(WeaponTemplate::AddSpawnedTemplates(two, 1, 1, 2, 0), two);
    EXPECT_EQ(WeaponTemplate::AddSpawnedTemplates(two, 1, 1, 0, 0), two);
    EXPECT_EQ(WeaponTemplate::AddSpawnedTemplates(two, 1, 1, -5, 0), two);
    EXPECT_TRUE(made.empty());
    // Neither the same index of another group nor another index of the same group counts.
    EXPECT_EQ(Kinds(WeaponTemplate::AddSpawnedTemplates({present(1, 0), present(0, 0)}, 0, 0, 2, 1)),
              (std::vector<Kind>{{1, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(Kinds(WeaponTemplate::AddSpawnedTemplates({present(0, 0), present(1, 1)}, 1, 0, 2, 0)),
              (std::vector<Kind>{{0, 0}, {1, 1}, {1, 0}, {1, 0}}));
}

// 1/0's weapon A fires 2, whose sub-projectile 3 releases 1/0: such an actor is never made ahead of
// time, through either of its weapons.
TEST_F(WeaponTemplateSpawn, AnActorWhoseOwnWeaponFiresItsReleaserIsNeverMade) {
    EXPECT_TRUE(WeaponTemplate::AddSpawnedTemplates({}, 1, 0, 3, 3).empty());
    EXPECT_TRUE(WeaponTemplate::AddSpawnedTemplates({}, 1, 0, 3, 2).empty());
    EXPECT_TRUE(WeaponTemplate::AddSpawnedTemplates({}, 1, 1, 3, 6).empty());
    EXPECT_TRUE(made.empty());
    // Another projectile may release it.
    EXPECT_EQ(WeaponTemplate::AddSpawnedTemplates({}, 1, 0, 1, 5).size(), 1u);
}

TEST_F(WeaponTemplateSpawn, CollectsForEachEntryTheSubProjectilesActorsThenItsOwn) {
    // Entries: 1 (two of 0/0), 7 (none), 2 (emits 3: one of 1/0, but 1/0's own weapon fires 2 and 3),
    // 4 (emits nothing), 1 again (already two of 0/0), 6 (one of 1/2).
    const WeaponTemplate weapon = Weapon({Group({1, 7}), Group({2, 4}), Group({1, 6})});
    EXPECT_EQ(Kinds(weapon.CollectSpawnedTemplates()), (std::vector<Kind>{{0, 0}, {0, 0}, {1, 2}}));
    EXPECT_TRUE(Weapon({Group({0}), Group({-1})}).CollectSpawnedTemplates().empty());
}

// 1/1's weapon releases 1/2, whose weapon releases 1/1: each made actor's weapons collect their own
// actors, and the chain stops where it would repeat a (group, index, projectile) it is still making.
TEST_F(WeaponTemplateSpawn, ActorsThatReleaseEachOtherEndTheChain) {
    const ActorList actors = WeaponTemplateDatabase::Instance().Get(2).CollectSpawnedTemplates();
    ASSERT_EQ(Kinds(actors), (std::vector<Kind>{{1, 1}}));
    const auto& first = static_cast<const MadeActor&>(*actors[0]);
    ASSERT_EQ(Kinds(first.supply), (std::vector<Kind>{{1, 2}}));
    const auto& second = static_cast<const MadeActor&>(*first.supply[0]);
    EXPECT_TRUE(second.supply.empty());
    EXPECT_EQ(made, (std::vector<Kind>{{1, 1}, {1, 2}}));
    // Once the chain is done the same actors are made again.
    made.clear();
    WeaponTemplateDatabase::Instance().Get(2).CollectSpawnedTemplates();
    EXPECT_EQ(made.size(), 2u);
}

TEST_F(WeaponTemplateSpawn, RefusesToMakeActorsWithoutAFunction) {
    WeaponTemplate::SetSpawnedActorFunction(nullptr);
    EXPECT_THROW(WeaponTemplate::AddSpawnedTemplates({}, 0, 0, 1, 0), fw::InvalidOperationError);
    // Nothing due, nothing made.
    EXPECT_TRUE(WeaponTemplate::AddSpawnedTemplates({}, 0, 0, 0, 0).empty());
    EXPECT_THROW(Weapon({Group({1})}).CollectSpawnedTemplates(), fw::InvalidOperationError);
    // An actor that is no prototype of the database is an error too.
    EXPECT_THROW(WeaponTemplate::AddSpawnedTemplates({}, 0, 5, 1, 0), fw::IndexOutOfRangeError);
    WeaponTemplate::SetSpawnedActorFunction([](const TemplateB&) { return std::shared_ptr<RoomActor>(); });
    EXPECT_THROW(WeaponTemplate::AddSpawnedTemplates({}, 0, 0, 1, 0), fw::InvalidOperationError);
}

}  // namespace
}  // namespace game
