#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/dispatch/DispatchQueue.h"

namespace platform {

// Stand-in for the tracking-authorisation manager. The status comes from the settings key
// "tracking.status" (not-determined, restricted, denied, authorized or 0-3; default denied). A
// request while the status is not determined "asks the user", whose answer is the key
// "tracking.answer" (default denied) and stands for the rest of the process; otherwise it answers
// the status without asking. The completion runs on a background thread, not the main thread.
// Nothing is shown and nothing is tracked.
class TrackingManager {
public:
    enum class Status : std::int32_t { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

    static TrackingManager& Shared();

    TrackingManager() = default;
    TrackingManager(const TrackingManager&) = delete;
    TrackingManager& operator=(const TrackingManager&) = delete;

    Status AuthorizationStatus() const;
    void RequestAuthorization(std::function<void(Status)> completion);
    // How often a request asked the user.
    std::int32_t PromptsShown() const noexcept { return prompts_.load(); }
    // Blocks until every request so far has completed.
    void WaitIdle() { worker_.WaitIdle(); }
    // Forgets the answer and the prompt count (tests).
    void Reset();

    static std::optional<Status> ParseStatus(std::string_view text);

private:
    static Status ReadStatus(const char* key);

    // -1 while no request was answered.
    std::atomic<std::int32_t> answered_{-1};
    std::atomic<std::int32_t> prompts_{0};
    SerialQueue worker_;
};

}  // namespace platform
