#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"

namespace game {

// The profile offers its game mode so far; the option selections, run flags and health are read here
// once the profile holds them, until then they stay at their starting values (no selections in
// force, no run flags, full health).
ConstantTables::ProfileFacts ConstantTables::ReadPlayerProfile() {
    ProfileFacts facts;
    facts.GameMode = PlayerProfile::Instance().GameMode;
    return facts;
}

}  // namespace game
