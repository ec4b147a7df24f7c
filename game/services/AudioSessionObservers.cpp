#include "game/services/AudioSessionObservers.h"

#include <mutex>

#include "game/services/SoundManager.h"
#include "platform/avfoundation/AvAudioSession.h"
#include "platform/uikit/NotificationCenter.h"

namespace game {

namespace {

constexpr std::int64_t InterruptionBegan = static_cast<std::int64_t>(platform::AvAudioSession::InterruptionType::Began);

struct Registration {
    std::mutex lock;
    std::vector<platform::NotificationCenter::Token> tokens;
};

Registration& State() {
    static Registration registration;
    return registration;
}

}  // namespace

void AudioSessionObservers::Register(SoundManager& sound) {
    Registration& registration = State();
    std::lock_guard guard(registration.lock);
    if (!registration.tokens.empty()) {
        return;
    }
    platform::NotificationCenter& center = platform::NotificationCenter::Default();
    registration.tokens.push_back(center.AddObserver(
        platform::AvAudioSession::InterruptionNotification,
        [&sound](const std::string&, const platform::NotificationCenter::UserInfo& info) {
            const auto type = info.find(platform::AvAudioSession::InterruptionTypeKey);
            if (type != info.end() && type->second == InterruptionBegan) {
                sound.SuspendMixer();
            } else {
                sound.ResumeMixer();
            }
        }));
    registration.tokens.push_back(center.AddObserver(platform::AvAudioSession::MediaServicesWereResetNotification,
                                                     [&sound](const std::string&) { sound.ResumeMixer(); }));
}

void AudioSessionObservers::Unregister() {
    Registration& registration = State();
    std::lock_guard guard(registration.lock);
    for (const platform::NotificationCenter::Token token : registration.tokens) {
        platform::NotificationCenter::Default().RemoveObserver(token);
    }
    registration.tokens.clear();
}

bool AudioSessionObservers::IsRegistered() {
    Registration& registration = State();
    std::lock_guard guard(registration.lock);
    return !registration.tokens.empty();
}

}  // namespace game
