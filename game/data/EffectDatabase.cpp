#include "game/data/EffectDatabase.h"

#include <utility>

#include "game/core/ContentNames.h"

namespace game {

EffectDatabase::EffectDatabase(RecordReader<Effect> readRecord)
    : OneListDatabase(ContentNames::EffectDataFile, "effect", std::move(readRecord)) {}

EffectDatabase& EffectDatabase::Instance() {
    static EffectDatabase instance;
    return instance;
}

}  // namespace game
