#pragma once

#include "game/data/EmptyDatabase.h"

namespace game {

// Placeholder until the content databases land: empty (see EmptyDatabase).
class EffectDatabase : public EmptyDatabase<EffectDatabase> {};

}  // namespace game
