// Clip and element operations of the featured actor that its hits call, with the least bodies that
// keep the hits whole until the clip machinery lands.
#include <cstddef>
#include <cstdint>

#include "game/data/TemplateA.h"
#include "game/services/PlayerProfile.h"

namespace game {

float TemplateA::ScaledMaxHealth() const {
    float m = static_cast<float>(SecondForm ? MaxHealth2 : MaxHealth1);
    const PlayerProfile& profile = PlayerProfile::Instance();
    if (profile.SelectionsActive) {
        if (RecordId == 6 && profile.DiscoveryTemplates.size() > 6 && profile.DiscoveryTemplates[6] == 2) {
            m *= 1.5f;
        }
        if (profile.OptionSelection3 == 1) {
            m *= 1.5f;
        } else if (profile.OptionSelection3 == 2) {
            m *= 2.0f;
        }
    }
    return m;
}

void TemplateA::PlayClip(std::int32_t clip) {
    CurrentClip = clip >= 0 && static_cast<std::size_t>(clip) < Clips.size() ? clip : -1;
}

void TemplateA::ResetAllWeapons() {
    for (Weapon* weapon : AllWeapons) {
        if (weapon != nullptr) {
            weapon->Reset();
        }
    }
}

void TemplateA::StopSounds() {
    for (SoundCue& cue : Cues) {
        cue.Stop();
    }
}

void TemplateA::ValidateSounds() {
    for (SoundCue& cue : Cues) {
        cue.ForgetIfFinished();
    }
}

}  // namespace game
