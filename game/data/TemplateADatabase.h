#pragma once

#include "game/data/EmptyDatabase.h"

namespace game {

// Placeholder until the content databases land: empty (see EmptyDatabase).
class TemplateADatabase : public EmptyDatabase<TemplateADatabase> {};

}  // namespace game
