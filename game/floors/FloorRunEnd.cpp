// The end of a run as the screens after it see it.
#include "game/floors/Floor.h"
#include "game/services/PlayerProfile.h"

namespace game {

void Floor::RecordRunUnlock() {
    PlayerProfile& profile = PlayerProfile::Instance();
    // Written at every run end, so a run that unlocked nothing never shows the last one's unlock.
    profile.PanelSequence = profile.RunUnlock;
}

}  // namespace game
