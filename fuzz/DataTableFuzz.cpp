// The content databases' Read on arbitrary bytes taken as an inflated table: each database with its
// own record readers, then the three-list and interval-bound paths again with stand-in records of a
// few fields, so that counts meet records. Every failure must be one of the framework's errors;
// nothing may allocate by a count the bytes do not back.
#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/WeaponTemplateDatabase.h"

namespace {

template <typename Database>
void ReadAll(Database& database, std::span<const std::uint8_t> bytes) {
    try {
        fw::BinaryReader reader(bytes);
        database.Read(reader);
    } catch (const fw::Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    game::EffectDatabase effects;
    game::ProjectileTemplateDatabase projectiles;
    game::WeaponTemplateDatabase weapons;
    game::TemplateBDatabase templatesB;
    game::TemplateADatabase templatesA;
    ReadAll(effects, bytes);
    ReadAll(projectiles, bytes);
    ReadAll(weapons, bytes);
    ReadAll(templatesB, bytes);
    ReadAll(templatesA, bytes);

    game::WeaponTemplateDatabase standInWeapons([](game::WeaponTemplate& record, fw::BinaryReader& reader, std::int32_t) {
        record.Interval = reader.ReadSingle();
        reader.ReadString();
    });
    ReadAll(standInWeapons, bytes);
    if (standInWeapons.Count() > 0) {
        standInWeapons.ValueBand(standInWeapons.Get(standInWeapons.Count() - 1).Interval);
    }
    game::TemplateBDatabase standInB([](game::TemplateB& record, fw::BinaryReader& reader, std::int32_t) {
        record.CategoryValue = reader.ReadInt32();
        reader.ReadBoolean();
    });
    ReadAll(standInB, bytes);
    for (std::int32_t g = 0; g < game::TemplateBDatabase::GroupCount; ++g) {
        if (standInB.Count(g) > 0) {
            standInB.Get(g, standInB.Count(g) - 1);
        }
    }
    return 0;
}
