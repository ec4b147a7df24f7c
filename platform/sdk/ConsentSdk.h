#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Stand-in for the analytics and social-network SDKs linked with the game: of them the game only
// passes on the tracking consent, in four calls. Each call is recorded as one line ("Start",
// "SetTrackingConsent(true)", "SetApplicationId(<id>)", "Activate(null)"); nothing is sent
// anywhere. Any thread.
class ConsentSdk {
public:
    static void Start();
    static void SetTrackingConsent(bool consent);
    static void SetApplicationId(const std::string& applicationId);
    // The launch options; the game passes none.
    static void Activate(const void* launchOptions);

    static std::vector<std::string> Calls();
    // No calls recorded (tests).
    static void Reset();

private:
    static void Record(std::string call);
};

}  // namespace platform
