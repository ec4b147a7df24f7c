#pragma once

#include "game/data/EmptyDatabase.h"

namespace game {

// Placeholder until the content databases land: empty (see EmptyDatabase).
class ProjectileTemplateDatabase : public EmptyDatabase<ProjectileTemplateDatabase> {};

}  // namespace game
