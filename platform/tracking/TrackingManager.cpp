/*
 * Answers tracking-permission questions from the settings file. An answer stored in answered_
 * takes precedence over the file; until there is one, the file is read again for each query.
 * Requests run on worker_, which reads the status, asks if it is undetermined, stores the answer
 * and then calls the completion.
 */
#include "platform/tracking/TrackingManager.h"

#include <string>

#include "platform/storage/StandInSettings.h"

namespace platform {

TrackingManager& TrackingManager::Shared() {
    static TrackingManager manager;
    return manager;
}

std::optional<TrackingManager::Status> TrackingManager::ParseStatus(std::string_view text) {
    // The order must match the numbers of Status, since the index is cast to it: "denied" and "2"
    // both match at i = 2 and give Denied.
    constexpr std::string_view names[] = {"not-determined", "restricted", "denied", "authorized"};
    for (std::int32_t i = 0; i < 4; ++i) {
        if (text == names[i] || (text.size() == 1 && text[0] == static_cast<char>('0' + i))) {
            return static_cast<Status>(i);
        }
    }
    return std::nullopt;
}

TrackingManager::Status TrackingManager::ReadStatus(const char* key) {
    const std::optional<std::string> value = StandInSettings::ReadDefault().Get(key);
    if (!value) {
        return Status::Denied;
    }
    if (const std::optional<Status> status = ParseStatus(*value)) {
        return *status;
    }
    StandInSettings::ReportBadValue(key, *value, "not-determined, restricted, denied, authorized or 0-3");
    // A misspelt value counts as a refusal, just as a missing one does, but is reported.
    return Status::Denied;
}

TrackingManager::Status TrackingManager::AuthorizationStatus() const {
    const std::int32_t answered = answered_.load();
    return answered >= 0 ? static_cast<Status>(answered) : ReadStatus("tracking.status");
}

void TrackingManager::RequestAuthorization(std::function<void(Status)> completion) {
    worker_.Async([this, completion = std::move(completion)] {
        Status status = AuthorizationStatus();
        if (status == Status::NotDetermined) {
            prompts_.fetch_add(1);
            status = ReadStatus("tracking.answer");
            answered_.store(static_cast<std::int32_t>(status));
        }
        if (completion) {
            completion(status);
        }
    });
}

void TrackingManager::Reset() {
    // Waiting comes first, or a request still queued could store its answer after the clearing.
    worker_.WaitIdle();
    answered_.store(-1);
    prompts_.store(0);
}

}  // namespace platform
