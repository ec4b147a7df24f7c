/*
 * Turns an on/off state given every step into single start and stop calls, by comparing it with
 * Playing from the previous Update.
 */
#include "game/data/SoundCue.h"

#include <utility>

#include "game/services/SoundManager.h"

namespace game {

SoundCue::SoundCue(std::int32_t soundNumber, std::string name) : Name(std::move(name)), SoundNumber(soundNumber) {}

void SoundCue::Update(bool on, bool letRing) {
    if (on && !Playing) {
        Instance = SoundManager::Instance().Play(SoundNumber);
    } else if (!on && !letRing && Playing) {
        Stop();
    }
    Playing = on;
}

void SoundCue::Stop() {
    SoundManager::Instance().StopInstance(Instance, false);
    Instance = FmodEventInstanceHandle::Empty;
}

void SoundCue::ForgetIfFinished() {
    // Playing stays as it is, so a sound that ends while still on is not started again before an
    // off step.
    if (!Instance.IsValid()) {
        Instance = FmodEventInstanceHandle::Empty;
    }
}

void SoundCue::Pause() {
    SoundManager::Instance().PauseInstance(Instance);
}

void SoundCue::Resume() {
    SoundManager::Instance().ResumeInstance(Instance);
}

}  // namespace game
