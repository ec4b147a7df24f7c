#pragma once

#include <memory>

namespace platform {

class AlertView;

// Puts alerts in front of the user. The desktop backend installs a message-box presenter over its
// window; until then, and in tests, the scripted responder answers.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    virtual void Present(const std::shared_ptr<AlertView>& alert) = 0;
    // The alert was dismissed (by a tap or from code) and leaves the screen.
    virtual void Dismissed(AlertView& alert) = 0;

    static std::shared_ptr<AlertPresenter> Current();
    // None restores the scripted responder.
    static void SetCurrent(std::shared_ptr<AlertPresenter> presenter);
};

}  // namespace platform
