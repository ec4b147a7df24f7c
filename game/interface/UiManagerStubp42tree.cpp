// The panel sound pair the modifier board's branch brings (its definition is kept at merge): the
// hook, when set, takes every panel sound in place of the sound manager.
#include <utility>

#include "game/interface/UiManager.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {

std::function<void(std::int32_t)>& PanelSoundHook() {
    static std::function<void(std::int32_t)> hook;
    return hook;
}

}  // namespace

void UiManager::SetPanelSoundPlayer(std::function<void(std::int32_t)> player) { PanelSoundHook() = std::move(player); }

void UiManager::PlayPanelSound(std::int32_t sound) {
    if (const auto& hook = PanelSoundHook()) {
        hook(sound);
        return;
    }
    SoundManager::Instance().Play(sound);
}

}  // namespace game
