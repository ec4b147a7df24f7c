// The base-level notice, before the profile weighs its conditions.
#include "game/services/PlayerProfile.h"

namespace game {

bool PlayerProfile::EvaluateBaseLevelNotice(const Room&) const { return false; }

}  // namespace game
