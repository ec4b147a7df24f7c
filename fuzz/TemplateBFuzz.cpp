// Regular actor tables from arbitrary bytes taken as the inflated regular actor file, read into the
// game's own database: three groups, the 28 animation slots, sound numbers, easing values and
// non-finite speeds and times. Every failure must be one of the framework's errors and nothing may
// allocate by a count the bytes do not back. A table that reads must write back to bytes that read
// to the same bytes again; each record then clones (weapon ids 0 and 1 exist, with one and three
// shot groups) and its clone steps through every animation slot.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/TemplateB.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/WeaponTemplate.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/TemplateBWriter.h"
#include "tools/writers/WeaponTemplateWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Written(const game::TemplateBDatabase& database) {
    std::vector<std::vector<const game::TemplateB*>> groups(game::TemplateBDatabase::GroupCount);
    for (std::int32_t g = 0; g < game::TemplateBDatabase::GroupCount; ++g) {
        for (std::int32_t i = 0; i < database.Count(g); ++i) {
            groups[static_cast<std::size_t>(g)].push_back(&database.Get(g, i));
        }
    }
    return testsupport::TemplateBWriter::Table(groups);
}

// One plain projectile, one effect, and weapons 0 (one group) and 1 (three groups).
bool FillTables() {
    testsupport::DataFileWriter projectiles;
    projectiles.List(1).Fields().WriteInt32(0);
    game::ProjectileTemplateDatabase::Instance().SetRecordReader(
        [](game::ProjectileTemplate&, fw::BinaryReader& reader, std::int32_t) { reader.ReadInt32(); });
    fw::BinaryReader projectileReader(projectiles.Payload());
    game::ProjectileTemplateDatabase::Instance().Read(projectileReader);

    testsupport::DataFileWriter effects;
    effects.List(1).Fields().WriteInt32(0);
    game::EffectDatabase::Instance().SetRecordReader(
        [](game::Effect&, fw::BinaryReader& reader, std::int32_t) { reader.ReadInt32(); });
    fw::BinaryReader effectReader(effects.Payload());
    game::EffectDatabase::Instance().Read(effectReader);

    testsupport::DataFileWriter weapons;
    weapons.List(2);
    for (const std::size_t groups : {1u, 3u}) {
        game::WeaponTemplate weapon;
        weapon.Name = "weapon";
        for (std::size_t g = 0; g < groups; ++g) {
            game::WeaponShotGroup group;
            group.Entries.push_back(game::WeaponShotEntry{0, 0});
            weapon.Groups.push_back(group);
        }
        testsupport::WeaponTemplateWriter::Write(weapons.Fields(), weapon);
    }
    fw::BinaryReader weaponReader(weapons.Payload());
    game::WeaponTemplateDatabase::Instance().Read(weaponReader);
    return true;
}

bool WeaponExists(std::int32_t id) { return id < game::WeaponTemplateDatabase::Instance().Count(); }

void Play(game::TemplateB& actor) {
    for (std::int32_t slot = -1; slot <= game::TemplateB::NoIntro; ++slot) {
        actor.SetAnimation(slot);
        actor.AnimationLength(slot);
        for (const std::int32_t side : {0, 2, 4}) {
            actor.WallSide = side;
            actor.PhaseB = side == 4;
            actor.FramesOf(actor.ResolveAnimationVariant());
        }
        actor.DisplayAnimation = slot;
        for (int step = 0; step < 3; ++step) {
            actor.UpdateAnimation(0.07f);
        }
        actor.GetDisplayFrames();
    }
    actor.GetSizeClass();
    actor.GetOwnerRef();
    actor.GetHealthFraction();
    actor.CanBeInterrupted();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool filled = FillTables();
    (void)filled;
    game::TemplateBDatabase database;
    try {
        fw::BinaryReader reader(std::span<const std::uint8_t>(data, size));
        database.Read(reader);
    } catch (const fw::Error&) {
        return 0;
    }

    const Bytes once = Written(database);
    {
        game::TemplateBDatabase again;
        fw::BinaryReader reader(once);
        again.Read(reader);
        if (Written(again) != once) {
            std::abort();
        }
    }

    for (std::int32_t g = 0; g < game::TemplateBDatabase::GroupCount; ++g) {
        for (std::int32_t i = 0; i < database.Count(g); ++i) {
            const game::TemplateB& prototype = database.Get(g, i);
            if (!WeaponExists(prototype.WeaponIdA) || !WeaponExists(prototype.WeaponIdB)) {
                continue;
            }
            const std::shared_ptr<game::TemplateB> actor = game::TemplateB::Clone(prototype, i % 2 == 0, 10.0f, 20.0f);
            Play(*actor);
        }
    }
    return 0;
}
