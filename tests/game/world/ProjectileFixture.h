#pragma once

#include <gtest/gtest.h>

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
#include "tests/support/game/ProjectileTestTemplates.h"
#include "tests/support/game/TestRoomActor.h"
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
        ManagerS2::Instance().listedActors.clear();
        Floor::Instance().SetPlayer(nullptr);
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.Level = 1;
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
