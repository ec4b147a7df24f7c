// Projectile template tables from arbitrary bytes taken as the inflated projectile file, read into
// the game's own projectile database and checked against a small effect table and no regular actors,
// as the start-up load checks them. Every failure must be one of the framework's errors. A table that
// reads and passes the check must write back to bytes that read to the same bytes again, and every
// template must spawn and fly a few frames in a live ring without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/world/EffectPool.h"
#include "game/world/ProjectileManager.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/EffectRecordWriter.h"
#include "tools/writers/ProjectileTemplateWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Written(const game::ProjectileTemplateDatabase& templates) {
    testsupport::DataFileWriter writer;
    writer.List(templates.Count());
    for (std::int32_t i = 0; i < templates.Count(); ++i) {
        testsupport::ProjectileTemplateWriter::Write(writer.Fields(), templates.Get(i));
    }
    return writer.Payload();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        game::EffectPool::SetSoundPlayer([](std::int32_t) {});
        std::vector<game::Effect> effects;
        for (std::int32_t i = 0; i < 160; ++i) {
            effects.push_back(testsupport::EffectRecordWriter::Simple(2, 0.05f));
        }
        const std::vector<std::uint8_t> table = testsupport::EffectRecordWriter::Table(effects);
        fw::BinaryReader reader(table);
        game::EffectDatabase::Instance().Read(reader);
        return true;
    }();
    (void)ready;
    game::ProjectileTemplateDatabase& templates = game::ProjectileTemplateDatabase::Instance();
    try {
        fw::BinaryReader reader(std::span<const std::uint8_t>(data, size));
        templates.Read(reader);
        templates.CheckReferences(game::EffectDatabase::Instance(), game::TemplateBDatabase::Instance());
    } catch (const fw::Error&) {
        return 0;
    }
    const Bytes once = Written(templates);
    {
        game::ProjectileTemplateDatabase again;
        fw::BinaryReader reader(once);
        again.Read(reader);
        if (Written(again) != once) {
            std::abort();
        }
    }
    game::ProjectileManager& shots = game::ProjectileManager::Instance();
    shots.ClearAll();
    for (std::int32_t i = 0; i < templates.Count() && i < 64; ++i) {
        shots.PoolOfKind(i % 2).Spawn(templates.Get(i), nullptr, {100.0f, 100.0f}, {1.0f, 0.5f}, false, i, 0, 0, false);
    }
    for (int pass = 0; pass < 4; ++pass) {
        shots.playerPool.Update(nullptr, nullptr, 0.1f);
        shots.enemyPool.Update(nullptr, nullptr, 0.1f);
        if (shots.playerPool.Count() > game::ProjectilePool::Capacity ||
            shots.enemyPool.Count() > game::ProjectilePool::Capacity) {
            std::abort();
        }
    }
    shots.ClearAll();
    return 0;
}
