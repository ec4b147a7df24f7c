/*
 * Builds small tables in memory and feeds them to the real databases, so that weapon tests need no
 * data files. The fill helpers write their records, install a temporary reader that takes the
 * values back in the same order, read the payload and remove that reader again. Weapons go through
 * the content tools' writer and the database's own reader instead. Group and Weapon make the
 * records, WeaponPayload turns them into bytes and ReadWeapons loads those, which works only if
 * the ids they name exist in the databases behind the target.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/WeaponTemplate.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/world/ProjectileStats.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/WeaponTemplateWriter.h"

namespace game::weapontest {

using Bytes = std::vector<std::uint8_t>;

// Projectile and effect records have no file layout yet: their databases are filled in memory through
// stand-in readers (a projectile is its six stats the weapons read, an effect one int32).
inline void FillProjectiles(ProjectileTemplateDatabase& database, const std::vector<ProjectileStats>& records) {
    testsupport::DataFileWriter writer;
    writer.List(static_cast<std::int32_t>(records.size()));
    for (const ProjectileStats& s : records) {
        for (const std::int32_t v : {s.mode, s.emitCount, s.emitTemplate, s.spawnActorKind, s.spawnActorId, s.spawnActorCount}) {
            writer.Fields().WriteInt32(v);
        }
    }
    database.SetRecordReader([](ProjectileTemplate& record, fw::BinaryReader& reader, std::int32_t) {
        ProjectileStats& s = record.stats;
        for (std::int32_t* field : {&s.mode, &s.emitCount, &s.emitTemplate, &s.spawnActorKind, &s.spawnActorId, &s.spawnActorCount}) {
            *field = reader.ReadInt32();
        }
    });
    fw::BinaryReader reader(writer.Payload());
    database.Read(reader);
    database.SetRecordReader(nullptr);
}

inline void FillEffects(EffectDatabase& database, std::int32_t count) {
    testsupport::DataFileWriter writer;
    writer.List(count);
    for (std::int32_t i = 0; i < count; ++i) {
        writer.Fields().WriteInt32(i);
    }
    // The value is dropped, but it has to be consumed so that the next record starts at the right
    // byte.
    database.SetRecordReader([](Effect&, fw::BinaryReader& reader, std::int32_t) { reader.ReadInt32(); });
    fw::BinaryReader reader(writer.Payload());
    database.Read(reader);
    database.SetRecordReader(nullptr);
}

// The regular actors by group, each record its two weapon ids.
struct ActorWeapons {
    std::int32_t weaponIdA = -1;
    std::int32_t weaponIdB = -1;
};

inline void FillTemplatesB(TemplateBDatabase& database, const std::vector<std::vector<ActorWeapons>>& groups) {
    testsupport::DataFileWriter writer;
    // Three lists are written whatever the caller passes: a missing group becomes an empty list,
    // and groups after the third are ignored.
    for (std::size_t g = 0; g < 3; ++g) {
        const std::vector<ActorWeapons> none;
        const std::vector<ActorWeapons>& group = g < groups.size() ? groups[g] : none;
        writer.List(static_cast<std::int32_t>(group.size()));
        for (const ActorWeapons& actor : group) {
            writer.Fields().WriteInt32(actor.weaponIdA);
            writer.Fields().WriteInt32(actor.weaponIdB);
        }
    }
    database.SetRecordReader([](TemplateB& record, fw::BinaryReader& reader, std::int32_t) {
        record.WeaponIdA = reader.ReadInt32();
        record.WeaponIdB = reader.ReadInt32();
    });
    fw::BinaryReader reader(writer.Payload());
    database.Read(reader);
    database.SetRecordReader(nullptr);
}

// A weapon list as its file holds it, written by the content tools' writer.
inline Bytes WeaponPayload(const std::vector<WeaponTemplate>& records) {
    testsupport::DataFileWriter writer;
    writer.List(static_cast<std::int32_t>(records.size()));
    for (const WeaponTemplate& record : records) {
        // In the stream this label takes eight bytes, a length and seven letters. Tests that
        // compute offsets into the payload rely on that size.
        testsupport::WeaponTemplateWriter::Write(writer.Fields(), record, "dropped");
    }
    return writer.Payload();
}

inline void ReadWeapons(WeaponTemplateDatabase& database, const Bytes& payload) {
    fw::BinaryReader reader(payload);
    database.Read(reader);
}

// A group firing the given projectiles from point 0.
inline WeaponShotGroup Group(const std::vector<std::int32_t>& projectiles, float delay = 0.0f) {
    WeaponShotGroup group;
    group.Delay = delay;
    for (const std::int32_t p : projectiles) {
        group.Entries.push_back(WeaponShotEntry{p, 0});
    }
    return group;
}

// The default name takes seven bytes in the stream, which offset calculations count on as well.
// Fields other than the name and the groups keep their defaults.
inline WeaponTemplate Weapon(std::vector<WeaponShotGroup> groups, const std::string& name = "weapon") {
    WeaponTemplate record;
    record.Name = name;
    record.Groups = std::move(groups);
    return record;
}

}  // namespace game::weapontest
