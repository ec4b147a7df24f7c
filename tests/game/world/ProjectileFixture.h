#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "game/world/Weapon.h"
#include "tests/game/data/WeaponTestTables.h"
#include "tests/support/game/ProjectileTestTemplates.h"
#include "tools/harness/TestRoomActor.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/EffectRecordWriter.h"
#include "tools/writers/ProjectileTemplateWriter.h"

namespace game {

// An actor that records the projectile hits it takes.
class ShotActor : public TestRoomActor {
public:
    struct Blast {
        bool explosion;
        bool strong;
        std::int32_t volley;
        float damage;
    };
    ShotActor(fw::Vec2f at, CollisionBox box) {
        position = at;
        hurtBox = box;
    }
    void BlastHit(bool explosion, bool strong, std::int32_t volley, float damage, float, float, fw::Vec2f,
                  float) override {
        blasts.push_back({explosion, strong, volley, damage});
    }
    bool PushHit(float, float, float, fw::Vec2f) override {
        ++pushes;
        return true;
    }
    float DeflectChance() const override { return deflectChance; }

    std::vector<Blast> blasts;
    std::int32_t pushes = 0;
    float deflectChance = 0.0f;
};

// The game's projectile table holds the records (read through their file layout) while the scope
// lives, and is empty afterwards.
class ProjectileDatabaseScope {
public:
    explicit ProjectileDatabaseScope(const std::vector<ProjectileTemplate>& records) { Load(records); }
    ~ProjectileDatabaseScope() { Load({}); }
    ProjectileDatabaseScope(const ProjectileDatabaseScope&) = delete;
    ProjectileDatabaseScope& operator=(const ProjectileDatabaseScope&) = delete;

    static void Load(const std::vector<ProjectileTemplate>& records) {
        testsupport::DataFileWriter writer;
        writer.List(static_cast<std::int32_t>(records.size()));
        for (const ProjectileTemplate& record : records) {
            testsupport::ProjectileTemplateWriter::Write(writer.Fields(), record);
        }
        const std::vector<std::uint8_t> payload = writer.Payload();
        fw::BinaryReader reader(payload);
        ProjectileTemplateDatabase::Instance().Read(reader);
    }
};

// A weapon whose projectile releases the given actors, which make up its supply: while the scope
// lives the regular-actor table holds a record for each actor's kind and id, the projectile table one
// template per actor releasing it, and the weapon table one record firing them all.
class SuppliedWeapon {
public:
    explicit SuppliedWeapon(const std::vector<std::shared_ptr<RoomActor>>& actors) {
        using namespace weapontest;
        std::vector<std::vector<ActorWeapons>> groups(TemplateBDatabase::GroupCount);
        std::vector<ProjectileTemplate> releasers;
        WeaponShotGroup group;
        for (const std::shared_ptr<RoomActor>& actor : actors) {
            auto& records = groups[static_cast<std::size_t>(actor->GetCategory())];
            records.resize(std::max(records.size(), static_cast<std::size_t>(actor->GetRecordId()) + 1));
            ProjectileTemplate releaser = QuietProjectileTemplate();
            releaser.stats.spawnActorKind = actor->GetCategory();
            releaser.stats.spawnActorId = actor->GetRecordId();
            releaser.stats.spawnActorCount = 1;
            group.Entries.push_back(WeaponShotEntry{static_cast<std::int32_t>(releasers.size()), 0});
            releasers.push_back(releaser);
        }
        FillTemplatesB(TemplateBDatabase::Instance(), groups);
        ProjectileDatabaseScope::Load(releasers);
        ReadWeapons(WeaponTemplateDatabase::Instance(), WeaponPayload({weapontest::Weapon({group})}));
        std::size_t next = 0;
        WeaponTemplate::SetSpawnedActorFunction([actors, next](const TemplateB&) mutable { return actors.at(next++); });
        weapon = std::make_shared<game::Weapon>(0, OwnerRef{});
    }
    ~SuppliedWeapon() {
        using namespace weapontest;
        WeaponTemplate::SetSpawnedActorFunction(nullptr);
        ReadWeapons(WeaponTemplateDatabase::Instance(), WeaponPayload({}));
        ProjectileDatabaseScope::Load({});
        FillTemplatesB(TemplateBDatabase::Instance(), {});
    }
    SuppliedWeapon(const SuppliedWeapon&) = delete;
    SuppliedWeapon& operator=(const SuppliedWeapon&) = delete;

    std::shared_ptr<game::Weapon> weapon;
};

// The effect table holds 160 plain definitions (so every fixed effect number exists), both rings, the
// effect layers, the pickup ring and the actor list start and end empty, and the profile plays
// level 1 with no slot items, options or run flags.
class ProjectileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<Effect> definitions;
        for (std::int32_t i = 0; i < 160; ++i) {
            definitions.push_back(testsupport::EffectRecordWriter::Simple(2, 0.05f, 8 + i % 4, 8));
        }
        const std::vector<std::uint8_t> table = testsupport::EffectRecordWriter::Table(definitions);
        fw::BinaryReader reader(table);
        EffectDatabase::Instance().Read(reader);
        EffectPool::SetSoundPlayer([](std::int32_t) {});
        ResetWorld();
    }
    void TearDown() override {
        ResetWorld();
        EffectPool::SetSoundPlayer(nullptr);
        const std::vector<std::uint8_t> table = testsupport::EffectRecordWriter::Table({});
        fw::BinaryReader reader(table);
        EffectDatabase::Instance().Read(reader);
    }

    static void ResetWorld() {
        ProjectileManager::Instance().ClearAll();
        EffectsManager::Instance().ClearAll();
        PickupPool::Instance().CollectAll();
        ManagerS2::Instance().ClearActors();
        Floor::Instance().SetPlayer(nullptr);
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.GameMode = 1;
        profile.SlotId0 = profile.SlotId1 = profile.SlotId2 = 0;
        profile.UnlockedOptions = profile.EnabledOptions = 0;
        profile.RunFlags = 0;
    }

    static ProjectilePool& Players() { return ProjectileManager::Instance().playerPool; }
    static ProjectilePool& Enemies() { return ProjectileManager::Instance().enemyPool; }
    static EffectPool& ShotLayer() { return EffectsManager::Instance().Layer(3); }

    // A room with a solid column of tiles at tile x (all rows).
    static std::unique_ptr<Room> RoomWithColumn(std::int32_t column) {
        auto room = std::make_unique<Room>(1, 0, 0);
        for (std::int32_t y = 0; y < Room::TileRows; ++y) {
            room->SetTile(column, y, 32);
        }
        return room;
    }
};

}  // namespace game
