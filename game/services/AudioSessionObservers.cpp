/*
 * Ties one sound manager's mixer to the audio session: interruptions and media-service resets
 * reach it as suspend and resume calls. Register and Unregister change one process-wide
 * registration under its mutex, while the callbacks take no lock and go straight to the manager.
 * They hold it by reference, so it has to outlive its registration.
 */
#include "game/services/AudioSessionObservers.h"

#include <cstdio>
#include <exception>
#include <mutex>

#include "game/services/SoundManager.h"
#include "platform/avfoundation/AvAudioSession.h"
#include "platform/uikit/NotificationCenter.h"

namespace game {

namespace {

constexpr std::int64_t InterruptionBegan = static_cast<std::int64_t>(platform::AvAudioSession::InterruptionType::Began);

struct Registration {
    std::mutex lock;
    SoundManager* sound = nullptr;
    std::vector<platform::NotificationCenter::Token> tokens;
};

// Callers hold the registration's lock. Clearing the manager along with the tokens lets a later
// Register for the same manager add its observers again instead of returning early.
void RemoveObservers(Registration& registration) {
    for (const platform::NotificationCenter::Token token : registration.tokens) {
        platform::NotificationCenter::Default().RemoveObserver(token);
    }
    registration.tokens.clear();
    registration.sound = nullptr;
}

// Built on first use and shared by the whole process; the language makes that first construction
// thread-safe.
Registration& State() {
    static Registration registration;
    return registration;
}

// A notification thread has no caller to hand a kit failure to: it is logged and the mixer stays
// as it was.
template <typename Call>
void OnNotificationThread(const char* what, Call call) {
    try {
        call();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "stonewake: the mixer could not be %s: %s\n", what, error.what());
    }
}

}  // namespace

void AudioSessionObservers::Register(SoundManager& sound) {
    Registration& registration = State();
    std::lock_guard guard(registration.lock);
    if (registration.sound == &sound) {
        return;
    }
    // The old observers go first, so that one notification does not drive two managers.
    RemoveObservers(registration);
    registration.sound = &sound;
    platform::NotificationCenter& center = platform::NotificationCenter::Default();
    registration.tokens.push_back(center.AddObserver(
        platform::AvAudioSession::InterruptionNotification,
        [&sound](const std::string&, const platform::NotificationCenter::UserInfo& info) {
            const auto type = info.find(platform::AvAudioSession::InterruptionTypeKey);
            // A notification without the type key counts as an end and resumes the mixer.
            if (type != info.end() && type->second == InterruptionBegan) {
                OnNotificationThread("suspended", [&sound] { sound.SuspendMixer(); });
            } else {
                OnNotificationThread("resumed", [&sound] { sound.ResumeMixer(); });
            }
        }));
    registration.tokens.push_back(center.AddObserver(
        platform::AvAudioSession::MediaServicesWereResetNotification, [&sound](const std::string&) {
            OnNotificationThread("resumed", [&sound] { sound.ResumeMixer(); });
        }));
}

void AudioSessionObservers::Unregister() {
    Registration& registration = State();
    std::lock_guard guard(registration.lock);
    RemoveObservers(registration);
}

bool AudioSessionObservers::IsRegistered() {
    Registration& registration = State();
    std::lock_guard guard(registration.lock);
    return !registration.tokens.empty();
}

}  // namespace game
