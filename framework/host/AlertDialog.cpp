/*
 * Shows a message box and reports the tapped button through a future. Show checks its arguments,
 * registers a new alert with the shared dialog state, fills the alert in and shows it; the future
 * is completed later, either by the dismissal handler or by Cancel. Refusals arrive through the
 * future as well, not as exceptions thrown by Show.
 */
#include "framework/host/AlertDialog.h"

#include <vector>

#include "framework/base/Errors.h"
#include "framework/host/DialogState.h"
#include "platform/uikit/AlertView.h"

namespace fw {

struct AlertDialog::State : DialogState<Result> {};

AlertDialog::State& AlertDialog::Shared() {
    static State state;
    return state;
}

bool AlertDialog::IsOpen() noexcept { return Shared().IsOpen(); }

void AlertDialog::SetIsOpen(bool open) noexcept { Shared().SetIsOpen(open); }

std::shared_ptr<platform::AlertView> AlertDialog::CurrentAlert() { return Shared().CurrentAlert(); }

std::future<AlertDialog::Result> AlertDialog::Show(const std::string& title, const std::string& text,
                                                   ArrayArg<const std::string> buttons) {
    State& state = Shared();
    // The open check comes first, so a call with missing captions during an open dialog reports
    // GeneralError, not ArgumentNullError.
    if (state.IsOpen()) {
        return DialogCompletion<Result>::Failed(GeneralError("a message box is already open"));
    }
    if (!buttons) {
        return DialogCompletion<Result>::Failed(ArgumentNullError("buttons"));
    }
    const std::vector<std::string> captions(buttons->begin(), buttons->end());
    // The refusals above and here return before state.Open, so they leave the shared state as it
    // was.
    if (captions.empty() || captions.size() > 3) {
        return DialogCompletion<Result>::Failed(ArgumentError("a message box has one to three buttons"));
    }
    auto alert = std::make_shared<platform::AlertView>();
    auto completion = state.Open(alert);
    std::future<Result> future = completion->Future();
    alert->title = title;
    alert->message = text;
    // Captions are added in the caller's order, which is what ties the reported button index to
    // the caller's array: with "Yes" and "No", tapping "No" gives 1.
    for (const std::string& caption : captions) {
        alert->addButtonWithTitle(caption);
    }
    // The handler holds its own completion: a late dismissal of this alert completes this show's
    // result and can never reach a later dialog's.
    alert->setDismissedHandler([own = completion](platform::AlertView&, std::int32_t button) {
        // Cancel may already have completed this result before the alert reports its dismissal,
        // and a result can be completed only once.
        if (!own->IsCompleted()) {
            own->Complete(button);
        }
    });
    alert->show();
    return future;
}

void AlertDialog::Cancel(Result result) { Shared().Cancel(std::move(result), "no message box is open"); }

}  // namespace fw
