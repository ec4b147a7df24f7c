#pragma once

#include <memory>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/host/DialogCompletion.h"

namespace platform {
class AlertView;
}

namespace fw {

// Closes an alert as if its first button were tapped.
void DismissDialogAlert(platform::AlertView& alert);

// What one kind of modal dialog keeps between its shows: whether one is open, the completion of the
// latest show and its alert. Each dialog kind has one, on the main thread.
template <class T>
class DialogState {
public:
    bool IsOpen() const noexcept { return open_; }
    void SetIsOpen(bool open) noexcept { open_ = open; }
    const std::shared_ptr<platform::AlertView>& CurrentAlert() const noexcept { return alert_; }

    // Marks the dialog open for a show of the given alert and answers that show's completion, which
    // marks the dialog closed when it completes while it is still the latest.
    std::shared_ptr<DialogCompletion<T>> Open(std::shared_ptr<platform::AlertView> alert) {
        open_ = true;
        auto completion = std::make_shared<DialogCompletion<T>>([this](const DialogCompletion<T>* done) {
            if (pending_.get() == done) {
                open_ = false;
            }
        });
        pending_ = completion;
        alert_ = std::move(alert);
        return completion;
    }

    // Completes the open show with the given result and closes its alert; GeneralError with the
    // given message when none is open.
    void Cancel(T result, const char* noneOpenMessage) {
        if (!open_) {
            throw GeneralError(noneOpenMessage);
        }
        if (pending_ && !pending_->IsCompleted()) {
            pending_->Complete(std::move(result));
        }
        if (const auto alert = alert_) {
            DismissDialogAlert(*alert);
        }
    }

private:
    bool open_ = false;
    std::shared_ptr<DialogCompletion<T>> pending_;
    std::shared_ptr<platform::AlertView> alert_;
};

}  // namespace fw
