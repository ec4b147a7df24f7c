// Effect definition tables from arbitrary bytes taken as the inflated effect file, read into the
// game's own effect database. Every failure must be one of the framework's errors, leave the records
// read before in place and allocate nothing by a count the bytes do not back. A table that reads
// must write back to bytes that read to the same bytes again, and each definition must spawn, run
// and chain its follow-ups in a live ring without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/data/EffectDatabase.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/EffectRecordWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Written(const game::EffectDatabase& effects) {
    testsupport::DataFileWriter writer;
    writer.List(effects.Count());
    for (std::int32_t i = 0; i < effects.Count(); ++i) {
        testsupport::EffectRecordWriter::Write(writer.Fields(), effects.Get(i));
    }
    return writer.Payload();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static game::EffectPool& pool = [] () -> game::EffectPool& {
        game::EffectPool::SetSoundPlayer([](std::int32_t) {});
        return game::EffectsManager::Instance().Layer(1);
    }();
    game::EffectDatabase& effects = game::EffectDatabase::Instance();
    const Bytes before = Written(effects);
    try {
        fw::BinaryReader reader(std::span<const std::uint8_t>(data, size));
        effects.Read(reader);
    } catch (const fw::Error&) {
        if (Written(effects) != before) {
            std::abort();
        }
        return 0;
    }

    const Bytes once = Written(effects);
    {
        game::EffectDatabase again;
        fw::BinaryReader reader(once);
        again.Read(reader);
        if (Written(again) != once) {
            std::abort();
        }
    }

    // The first byte picks the level, so the wrapping levels run too.
    game::PlayerProfile::Instance().Level = size > 0 ? data[0] % 8 : 1;
    pool.Clear();
    const std::int32_t spawned = effects.Count() < game::EffectPool::Capacity ? effects.Count() : game::EffectPool::Capacity;
    for (std::int32_t type = 0; type < spawned; ++type) {
        pool.SpawnDirect(type, {100.0f, 100.0f}, {1.0f, -1.0f}, 0.5f, type % 2 == 0 ? 0.0f : 0.3f, false, 0);
    }
    for (int pass = 0; pass < 4; ++pass) {
        try {
            pool.Update(0.1f, nullptr);
        } catch (const fw::Error&) {
            // A follow-up naming no definition.
        }
        if (pool.Count() < 0 || pool.Count() > game::EffectPool::Capacity) {
            std::abort();
        }
    }
    pool.Clear();
    return 0;
}
