#pragma once

#include <cstdint>
#include <vector>

namespace game {

class SoundManager;

// The two audio-session observers of the platform services: an interruption that begins (type 1)
// suspends the sound manager's mixer, any other interruption notification (its end) resumes it,
// and a reset of the media services resumes it as well. They run on the thread that delivers the
// notification. Registering again for the same manager changes nothing; for another manager the
// observers move to it. Unregister is for tests.
class AudioSessionObservers {
public:
    static void Register(SoundManager& sound);
    static void Unregister();
    static bool IsRegistered();
};

}  // namespace game
