#pragma once

#include <cstdint>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/data/EffectDatabase.h"
#include "game/world/EffectPool.h"
#include "tools/writers/EffectRecordWriter.h"

namespace testsupport {

// Fills the effect database with count plain definitions (one 8x8 frame shown for a second) so that
// code spawning effects by number finds them. The live effects are cleared first: they point into the
// table they were spawned from. LoadPlainEffects(0) empties the table again.
inline void LoadPlainEffects(std::int32_t count) {
    game::EffectsManager::Instance().ClearAll();
    const std::vector<game::Effect> definitions(static_cast<std::size_t>(count), EffectRecordWriter::Simple(1, 1.0f));
    const std::vector<std::uint8_t> table = EffectRecordWriter::Table(definitions);
    fw::BinaryReader reader(table);
    game::EffectDatabase::Instance().Read(reader);
}

}  // namespace testsupport
