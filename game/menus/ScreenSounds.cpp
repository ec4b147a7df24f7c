/*
 * Sends a start or stop to the function given through Set, or to the sound manager when that
 * function is empty. Player and stopper are chosen separately.
 */
#include "game/menus/ScreenSounds.h"

#include "game/services/SoundManager.h"

namespace game {

FmodEventInstanceHandle ScreenSounds::Play(std::int32_t sound) const {
    return player_ ? player_(sound) : SoundManager::Instance().Play(sound);
}

void ScreenSounds::Stop(FmodEventInstanceHandle instance) const {
    if (stopper_) {
        stopper_(instance);
    } else {
        SoundManager::Instance().StopInstance(instance, false);
    }
}

}  // namespace game
