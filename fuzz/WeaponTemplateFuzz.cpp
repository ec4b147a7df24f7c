// Weapon template tables from arbitrary bytes taken as the inflated weapon file, read into the game's
// own weapon database against a small projectile table (plain shots, sub-projectiles, actors
// released on removal, a projectile that emits itself) and a small effect table. Every failure must
// be one of the framework's errors and nothing may allocate by a count the bytes do not back. A
// table that reads must write back to bytes that read to the same bytes again, and each record's
// queries run: aim directions for every point and mode, upgrade scaling, projectile use, and the
// actors made ahead of time by a spawned-actor function that, like a real clone, collects the spawned
// actors of the actor's own weapons (regular actors whose weapons name the records just read).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/RoomActor.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/WeaponTemplate.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/services/PlayerProfile.h"
#include "tools/harness/TestRoomActor.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/WeaponTemplateWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class FuzzActor : public game::TestRoomActor {
public:
    FuzzActor(std::int32_t group, std::int32_t index) : group_(group), index_(index) {}
    std::int32_t GetCategory() const override { return group_; }
    std::int32_t GetRecordId() const override { return index_; }
    game::WeaponTemplate::ActorList supply;

private:
    std::int32_t group_;
    std::int32_t index_;
};

template <typename Database, typename Reader>
void Fill(Database& database, Reader reader, const Bytes& payload) {
    database.SetRecordReader(reader);
    fw::BinaryReader bytes(payload);
    database.Read(bytes);
    database.SetRecordReader(nullptr);
}

Bytes Ints(const std::vector<std::vector<std::int32_t>>& lists, std::size_t perRecord) {
    testsupport::DataFileWriter writer;
    for (const auto& list : lists) {
        writer.List(static_cast<std::int32_t>(list.size() / perRecord));
        for (const std::int32_t v : list) {
            writer.Fields().WriteInt32(v);
        }
    }
    return writer.Payload();
}

std::shared_ptr<game::RoomActor> MakeActor(const game::TemplateB& prototype) {
    const game::TemplateBDatabase& groups = game::TemplateBDatabase::Instance();
    for (std::int32_t g = 0; g < game::TemplateBDatabase::GroupCount; ++g) {
        for (std::int32_t i = 0; i < groups.Count(g); ++i) {
            if (&groups.Get(g, i) == &prototype) {
                auto actor = std::make_shared<FuzzActor>(g, i);
                if (prototype.WeaponIdA >= 0) {
                    actor->supply = game::WeaponTemplateDatabase::Instance().Get(prototype.WeaponIdA).CollectSpawnedTemplates();
                }
                return actor;
            }
        }
    }
    std::abort();
}

// The game's projectile, effect and regular actor databases, filled once. Each released actor comes
// one at a time and has one weapon, so the actors made ahead of time stay few.
bool FillTables() {
    // Projectiles, six int32 each: mode, emit count, emit template, spawn group, index and count.
    Fill(game::ProjectileTemplateDatabase::Instance(),
         [](game::ProjectileTemplate& record, fw::BinaryReader& reader, std::int32_t) {
             game::ProjectileStats& s = record.stats;
             for (std::int32_t* field : {&s.mode, &s.emitCount, &s.emitTemplate, &s.spawnActorKind, &s.spawnActorId,
                                         &s.spawnActorCount}) {
                 *field = reader.ReadInt32();
             }
         },
         Ints({{0, 0, 0, 0, 0, 0,      // 0 plain
                1, 0, 0, 0, 0, 1,      // 1 releases 0/0
                0, 1, 3, 0, 0, 0,      // 2 emits 3
                2, 0, 0, 0, 1, 1,      // 3 releases 0/1
                0, 2, 5, 1, 0, 1,      // 4 emits 5, releases 1/0
                0, 1, 5, 0, 1, 1}},    // 5 emits itself, releases 0/1
              6));
    Fill(game::EffectDatabase::Instance(), [](game::Effect&, fw::BinaryReader& reader, std::int32_t) { reader.ReadInt32(); },
         Ints({{0, 0}}, 1));
    // Regular actors: their weapon A ids (weapon B none).
    Fill(game::TemplateBDatabase::Instance(),
         [](game::TemplateB& record, fw::BinaryReader& reader, std::int32_t) {
             record.WeaponIdA = reader.ReadInt32();
             record.WeaponIdB = -1;
         },
         Ints({{0, 1}, {2}, {}}, 1));
    game::WeaponTemplate::SetSpawnedActorFunction(MakeActor);
    game::PlayerProfile::Instance().StatLevel1 = 3;
    game::PlayerProfile::Instance().StatLevel2 = 4;
    return true;
}

Bytes Written(const game::WeaponTemplateDatabase& weapons) {
    testsupport::DataFileWriter writer;
    writer.List(weapons.Count());
    for (std::int32_t i = 0; i < weapons.Count(); ++i) {
        testsupport::WeaponTemplateWriter::Write(writer.Fields(), weapons.Get(i));
    }
    return writer.Payload();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool filled = FillTables();
    (void)filled;
    game::WeaponTemplateDatabase& weapons = game::WeaponTemplateDatabase::Instance();
    try {
        fw::BinaryReader reader(std::span<const std::uint8_t>(data, size));
        weapons.Read(reader);
    } catch (const fw::Error&) {
        return 0;
    }

    const Bytes once = Written(weapons);
    {
        game::WeaponTemplateDatabase again;
        fw::BinaryReader reader(once);
        again.Read(reader);
        if (Written(again) != once) {
            std::abort();
        }
    }

    const game::ProjectileTemplateDatabase& projectiles = game::ProjectileTemplateDatabase::Instance();
    for (std::int32_t i = 0; i < weapons.Count(); ++i) {
        const game::WeaponTemplate& weapon = weapons.Get(i);
        weapon.GetScaledCount();
        weapon.GetScaledAmount();
        weapon.GetScaledInterval();
        for (std::int32_t p = 0; p < projectiles.Count(); ++p) {
            weapon.UsesProjectile(projectiles.Get(p));
            weapon.UsesProjectileId(p);
        }
        const auto points = static_cast<std::int32_t>(weapon.MuzzlePoints.size());
        for (std::int32_t point = -1; point <= points; ++point) {
            weapon.GetAimDirection(point, {1.0f, -2.0f}, {30.0f, 40.0f}, {-5.0f, 2.5f});
        }
        try {
            weapon.CollectSpawnedTemplates();
        } catch (const fw::Error&) {
            // An actor's weapon id past the records read.
        }
    }
    return 0;
}
