/*
 * Turns each SDK call into a line of text and appends it to one process-wide list. The public
 * calls go through Record, which shares a mutex with Calls and Reset, so lines from several
 * threads are kept whole and in the order they took the lock.
 */
#include "platform/sdk/ConsentSdk.h"

#include <utility>

namespace platform {

namespace {

struct Recorded {
    std::mutex lock;
    std::vector<std::string> calls;
};

// Never destroyed: a tracking answer may still arrive on its thread while the program ends.
Recorded& Shared() {
    static Recorded* recorded = new Recorded;
    return *recorded;
}

}  // namespace

void ConsentSdk::Record(std::string call) {
    Recorded& recorded = Shared();
    std::lock_guard guard(recorded.lock);
    recorded.calls.push_back(std::move(call));
}

void ConsentSdk::Start() { Record("Start"); }

void ConsentSdk::SetTrackingConsent(bool consent) {
    Record(consent ? "SetTrackingConsent(true)" : "SetTrackingConsent(false)");
}

void ConsentSdk::SetApplicationId(const std::string& applicationId) { Record("SetApplicationId(" + applicationId + ")"); }

void ConsentSdk::Activate(const void* launchOptions) { Record(launchOptions == nullptr ? "Activate(null)" : "Activate(options)"); }

std::vector<std::string> ConsentSdk::Calls() {
    Recorded& recorded = Shared();
    std::lock_guard guard(recorded.lock);
    // The copy is made while the lock is held, so the caller can walk it while other threads go on
    // recording.
    return recorded.calls;
}

void ConsentSdk::Reset() {
    Recorded& recorded = Shared();
    std::lock_guard guard(recorded.lock);
    recorded.calls.clear();
}

}  // namespace platform
