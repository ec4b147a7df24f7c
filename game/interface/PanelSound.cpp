// The in-game panels' sounds: through the sound manager, or to a player a test put in its place.
#include <functional>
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
