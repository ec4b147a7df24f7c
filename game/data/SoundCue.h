#pragma once

#include <cstdint>
#include <string>

#include "game/services/FmodEventInstanceHandle.h"

namespace game {

// A sound of a featured actor that an event track starts and stops through the sound manager.
class SoundCue {
public:
    std::string Name;
    // A number for SoundManager::Play.
    std::int32_t SoundNumber = 0;
    // The playing instance; empty when none.
    FmodEventInstanceHandle Instance;
    bool Playing = false;

    SoundCue(std::int32_t soundNumber, std::string name);

    // Starts the sound when on and not playing yet; stops it (letting it fade) when off and not
    // letRing. Afterwards Playing = on, so with letRing the sound plays on untracked.
    void Update(bool on, bool letRing);
    // Lets the sound fade out and forgets it.
    void Stop();
    // Forgets an instance the kit has freed.
    void ForgetIfFinished();
    void Pause();
    void Resume();

    std::int32_t GetSoundNumber() const noexcept { return SoundNumber; }
    const std::string& GetName() const noexcept { return Name; }
};

}  // namespace game
