#pragma once

#include <cstdint>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/data/EffectDatabase.h"
#include "game/world/Effect.h"
#include "game/world/EffectPool.h"
#include "tools/writers/EffectRecordWriter.h"

namespace testsupport {

// For tests of world objects that spawn effects: while it lives, the effect database holds the given
// definitions (read through their records, as the game's data load reads them), the effect layers
// start empty and finished effects play no sound. Afterwards the layers and the database are empty.
class EffectWorldScope {
public:
    explicit EffectWorldScope(const std::vector<game::Effect>& definitions) {
        Load(definitions);
        game::EffectsManager::Instance().ClearAll();
        game::EffectPool::SetSoundPlayer([](std::int32_t) {});
    }
    ~EffectWorldScope() {
        game::EffectPool::SetSoundPlayer(nullptr);
        game::EffectsManager::Instance().ClearAll();
        Load({});
    }
    EffectWorldScope(const EffectWorldScope&) = delete;
    EffectWorldScope& operator=(const EffectWorldScope&) = delete;

    // count one-frame definitions whose texture index is their type, so tests can tell them apart.
    static std::vector<game::Effect> NumberedTypes(std::int32_t count) {
        std::vector<game::Effect> definitions;
        for (std::int32_t type = 0; type < count; ++type) {
            definitions.push_back(EffectRecordWriter::Simple(1, 1.0f));
            definitions.back().textureIndex = type;
        }
        return definitions;
    }
    static void Load(const std::vector<game::Effect>& definitions) {
        const std::vector<std::uint8_t> table = EffectRecordWriter::Table(definitions);
        fw::BinaryReader reader(table);
        game::EffectDatabase::Instance().Read(reader);
    }
};

}  // namespace testsupport
