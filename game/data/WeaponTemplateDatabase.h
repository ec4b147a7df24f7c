#pragma once

#include "game/data/EmptyDatabase.h"

namespace game {

// Placeholder until the content databases land: empty (see EmptyDatabase).
class WeaponTemplateDatabase : public EmptyDatabase<WeaponTemplateDatabase> {};

}  // namespace game
