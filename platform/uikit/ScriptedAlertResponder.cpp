/*
 * Keeps the open alerts in order of appearance and answers the newest. Present lists an alert
 * before notifying it, so that a scripted Tap can find it through LastOpen.
 */
#include "platform/uikit/ScriptedAlertResponder.h"

#include <algorithm>

#include "platform/uikit/AlertView.h"

namespace platform {

void ScriptedAlertResponder::Present(const std::shared_ptr<AlertView>& alert) {
    open_.push_back(alert);
    ++presented_;
    alert->NotifyPresented();
    if (!script_.empty()) {
        // Taken off the queue before the tap, so an alert presented during this dismissal gets the
        // next answer.
        const Answer answer = std::move(script_.front());
        script_.pop_front();
        Tap(answer.button, answer.typedText);
    }
}

void ScriptedAlertResponder::Dismissed(AlertView& alert) {
    std::erase_if(open_, [&alert](const std::shared_ptr<AlertView>& open) { return open.get() == &alert; });
}

bool ScriptedAlertResponder::Tap(std::int32_t button, const std::optional<std::string>& typedText) {
    // This shared copy keeps the alert alive if Dismissed drops the list's entry meanwhile.
    const auto alert = LastOpen();
    if (!alert) {
        return false;
    }
    if (typedText) {
        if (AlertTextField* field = alert->textFieldAtIndex(0)) {
            field->text = *typedText;
        }
    }
    alert->dismissWithClickedButtonIndex(button, true);
    return true;
}

std::shared_ptr<AlertView> ScriptedAlertResponder::LastOpen() const {
    return open_.empty() ? nullptr : open_.back();
}

}  // namespace platform
