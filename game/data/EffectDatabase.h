#pragma once

#include "game/data/OneListDatabase.h"
#include "game/data/RecordReader.h"
#include "game/world/Effect.h"

namespace game {

// The effect definitions, one list indexed by the effect numbers that other records carry.
class EffectDatabase : public OneListDatabase<Effect> {
public:
    // Reads records with Effect::Read unless given another reader.
    explicit EffectDatabase(RecordReader<Effect> readRecord = nullptr);

    static EffectDatabase& Instance();
};

}  // namespace game
