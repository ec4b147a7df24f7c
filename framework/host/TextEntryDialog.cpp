#include "framework/host/TextEntryDialog.h"

#include "framework/base/Errors.h"
#include "framework/host/DialogCompletion.h"
#include "platform/uikit/AlertView.h"

namespace fw {

struct TextEntryDialog::State {
    bool open = false;
    std::shared_ptr<DialogCompletion<Result>> pending;
    std::shared_ptr<platform::AlertView> alert;
};

TextEntryDialog::State& TextEntryDialog::Shared() {
    static State state;
    return state;
}

bool TextEntryDialog::IsOpen() noexcept { return Shared().open; }

void TextEntryDialog::SetIsOpen(bool open) noexcept { Shared().open = open; }

std::shared_ptr<platform::AlertView> TextEntryDialog::CurrentAlert() { return Shared().alert; }

std::future<TextEntryDialog::Result> TextEntryDialog::Show(const std::string& title, const std::string& description,
                                                           const std::string& defaultText, bool usePasswordMode) {
    State& state = Shared();
    if (state.open) {
        return DialogCompletion<Result>::Failed(GeneralError("a text-entry dialog is already open"));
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
    alert->message = description;
    alert->setAlertViewStyle(usePasswordMode ? platform::AlertViewStyle::SecureTextInput
                                             : platform::AlertViewStyle::PlainTextInput);
    alert->addButtonWithTitle(CancelCaption);
    alert->addButtonWithTitle(AcceptCaption);
    platform::AlertTextField* field = alert->textFieldAtIndex(0);
    field->autocapitalizationType = 1;
    field->autocorrectionType = 1;
    field->spellCheckingType = 2;
    field->text = defaultText;
    // The handler holds its own completion: a late dismissal of this alert completes this show's
    // result and can never reach a later dialog's.
    alert->setDismissedHandler([own = completion](platform::AlertView& view, std::int32_t button) {
        if (own->IsCompleted()) {
            return;
        }
        if (button == 0) {
            own->Complete(std::nullopt);
        } else {
            const platform::AlertTextField* text = view.textFieldAtIndex(0);
            own->Complete(text ? Result(text->text) : Result(std::string()));
        }
    });
    alert->setPresentedHandler([](platform::AlertView& view) {
        if (platform::AlertTextField* text = view.textFieldAtIndex(0)) {
            text->selectAll();
        }
    });
    alert->show();
    return future;
}

void TextEntryDialog::Cancel(Result result) {
    State& state = Shared();
    if (!state.open) {
        throw GeneralError("no text-entry dialog is open");
    }
    if (state.pending && !state.pending->IsCompleted()) {
        state.pending->Complete(std::move(result));
    }
    if (const auto alert = state.alert) {
        alert->dismissWithClickedButtonIndex(0, true);
    }
}

}  // namespace fw
