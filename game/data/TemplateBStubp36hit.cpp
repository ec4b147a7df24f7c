// Least bodies of the attack, phase and movement operations that the hit code calls, until the
// actor's attack and movement code provides them.
#include "game/data/TemplateB.h"
#include "game/services/PlayerProfile.h"

namespace game {

void TemplateB::ChoosePhase(bool) {}
void TemplateB::EnterPhaseB() {}
bool TemplateB::InterruptAttack(std::int32_t, float) { return false; }
void TemplateB::UpdateAttack(Player*, Room*, float, fw::Vec2f) {}
void TemplateB::DecideNextState(std::int32_t) {}

float TemplateB::ScaledMaxHealth() const {
    const PlayerProfile& profile = PlayerProfile::Instance();
    if (!profile.SelectionsActive) {
        return MaxHealth;
    }
    if (profile.OptionSelection3 == 1) {
        return MaxHealth * 1.5f;
    }
    return profile.OptionSelection3 == 2 ? MaxHealth * 2.0f : MaxHealth;
}

}  // namespace game
