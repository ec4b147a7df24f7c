#include "framework/host/AlertDialog.h"

#include <vector>

#include "framework/base/Errors.h"
#include "framework/host/DialogCompletion.h"
#include "platform/uikit/AlertView.h"

namespace fw {

struct AlertDialog::State {
    bool open = false;
    std::shared_ptr<DialogCompletion<Result>> pending;
    std::shared_ptr<platform::AlertView> alert;
};

AlertDialog::State& AlertDialog::Shared() {
    static State state;
    return state;
}

bool AlertDialog::IsOpen() noexcept { return Shared().open; }

void AlertDialog::SetIsOpen(bool open) noexcept { Shared().open = open; }

std::shared_ptr<platform::AlertView> AlertDialog::CurrentAlert() { return Shared().alert; }

std::future<AlertDialog::Result> AlertDialog::Show(const std::string& title, const std::string& text,
                                                   ArrayArg<const std::string> buttons) {
    State& state = Shared();
    if (state.open) {
        return DialogCompletion<Result>::Failed(GeneralError("a message box is already open"));
    }
    if (!buttons) {
        return DialogCompletion<Result>::Failed(ArgumentNullError("buttons"));
    }
    const std::vector<std::string> captions(buttons->begin(), buttons->end());
    if (captions.empty() || captions.size() > 3) {
        return DialogCompletion<Result>::Failed(ArgumentError("a message box has one to three buttons"));
    }
    state.open = true;
    auto completion = std::make_shared<DialogCompletion<Result>>([](const DialogCompletion<Result>* done) {
        if (Shared().pending.get() == done) {
            Shared().open = false;
        }
    });
    state.pending = completion;
    std::future<Result> future = completion->Future();

    auto alert = std::make_shared<platform::AlertView>();
    state.alert = alert;
    alert->title = title;
    alert->message = text;
    for (const std::string& caption : captions) {
        alert->addButtonWithTitle(caption);
    }
    // The handler holds its own completion: a late dismissal of this alert completes this show's
    // result and can never reach a later dialog's.
    alert->setDismissedHandler([own = completion](platform::AlertView&, std::int32_t button) {
        if (!own->IsCompleted()) {
            own->Complete(button);
        }
    });
    alert->show();
    return future;
}

void AlertDialog::Cancel(Result result) {
    State& state = Shared();
    if (!state.open) {
        throw GeneralError("no message box is open");
    }
    if (state.pending && !state.pending->IsCompleted()) {
        state.pending->Complete(result);
    }
    if (const auto alert = state.alert) {
        alert->dismissWithClickedButtonIndex(0, true);
    }
}

}  // namespace fw
