#pragma once

#include <cstdint>

namespace platform {

// Stand-in for the shared audio session: it only posts the session's two notifications to the
// default notification centre (platform/uikit), on the calling thread, which stands for the thread
// the platform delivers them on. Linux has no session to interrupt, so nothing posts them by itself:
// callers (tests, a desktop backend) say when an interruption begins or ends. No categories, modes,
// routes or activation.
class AvAudioSession {
public:
    // Posted when an interruption begins or ends; the user information holds the type under
    // InterruptionTypeKey.
    static constexpr const char* InterruptionNotification = "AVAudioSessionInterruptionNotification";
    static constexpr const char* InterruptionTypeKey = "AVAudioSessionInterruptionTypeKey";
    // Posted after the media services were reset; it carries nothing.
    static constexpr const char* MediaServicesWereResetNotification = "AVAudioSessionMediaServicesWereResetNotification";

    enum class InterruptionType : std::int64_t { Ended = 0, Began = 1 };

    static AvAudioSession& SharedInstance();

    void PostInterruption(InterruptionType type);
    void PostMediaServicesWereReset();
};

}  // namespace platform
