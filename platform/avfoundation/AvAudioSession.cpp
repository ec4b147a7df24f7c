/*
 * Forwards audio session events to the default notification centre through one shared object that
 * keeps no state.
 */
#include "platform/avfoundation/AvAudioSession.h"

#include "platform/uikit/NotificationCenter.h"

namespace platform {

AvAudioSession& AvAudioSession::SharedInstance() {
    static AvAudioSession session;
    return session;
}

void AvAudioSession::PostInterruption(InterruptionType type) {
    // The type travels as a 64-bit integer, 1 for began and 0 for ended, so observers must read it
    // as one.
    NotificationCenter::Default().Post(InterruptionNotification,
                                       {{InterruptionTypeKey, static_cast<std::int64_t>(type)}});
}

void AvAudioSession::PostMediaServicesWereReset() {
    NotificationCenter::Default().Post(MediaServicesWereResetNotification);
}

}  // namespace platform
