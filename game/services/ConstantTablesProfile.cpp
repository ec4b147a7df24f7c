/*
 * Copies run and health fields of the PlayerProfile singleton into one struct; it asks Instance()
 * directly, so a profile given through SetRuleSources is not used here.
 */
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"

namespace game {

ConstantTables::ProfileFacts ConstantTables::ReadPlayerProfile() {
    const PlayerProfile& profile = PlayerProfile::Instance();
    ProfileFacts facts;
    facts.GameMode = profile.GameMode;
    facts.SelectionsActive = profile.SelectionsActive;
    facts.OptionSelection2 = profile.OptionSelection2;
    facts.RunFlags = profile.RunFlags;
    facts.Health = profile.Health;
    facts.MaxHealth = profile.MaxHealth;
    return facts;
}

}  // namespace game
