/*
 * Shows a text prompt through a platform alert and hands the answer back as a future. Show
 * registers the alert with the shared state, fills it in, attaches its handlers and only then
 * presents it. The result arrives later, either from the dismissal handler or through Cancel. All
 * the static methods work on one State, which is how a second Show can be refused while a dialog
 * is open.
 */
#include "framework/host/TextEntryDialog.h"

#include "framework/base/Errors.h"
#include "framework/host/DialogState.h"
#include "platform/uikit/AlertView.h"

namespace fw {

struct TextEntryDialog::State : DialogState<Result> {};

TextEntryDialog::State& TextEntryDialog::Shared() {
    // A function-local static is created on first use and shared by all callers.
    static State state;
    return state;
}

bool TextEntryDialog::IsOpen() noexcept { return Shared().IsOpen(); }

void TextEntryDialog::SetIsOpen(bool open) noexcept { Shared().SetIsOpen(open); }

std::shared_ptr<platform::AlertView> TextEntryDialog::CurrentAlert() { return Shared().CurrentAlert(); }

std::future<TextEntryDialog::Result> TextEntryDialog::Show(const std::string& title, const std::string& description,
                                                           const std::string& defaultText, bool usePasswordMode) {
    State& state = Shared();
    if (state.IsOpen()) {
        // The refusal is returned as a future, and the dialog already open is left alone.
        return DialogCompletion<Result>::Failed(GeneralError("a text-entry dialog is already open"));
    }
    auto alert = std::make_shared<platform::AlertView>();
    auto completion = state.Open(alert);
    std::future<Result> future = completion->Future();
    alert->title = title;
    alert->message = description;
    // The style is what gives the alert its text field, so it must be set before textFieldAtIndex
    // is called.
    alert->setAlertViewStyle(usePasswordMode ? platform::AlertViewStyle::SecureTextInput
                                             : platform::AlertViewStyle::PlainTextInput);
    // Order matters: Cancel is added first and becomes button 0, which the dismissal handler reads
    // as cancel.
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
        // The result may already have been completed, for example by Cancel, and must not be
        // completed twice.
        if (own->IsCompleted()) {
            return;
        }
        if (button == 0) {
            own->Complete(std::nullopt);
        } else {
            const platform::AlertTextField* text = view.textFieldAtIndex(0);
            // Accepting without a field still gives a present string, so callers can tell it from
            // a cancel, which gives nullopt.
            own->Complete(text ? Result(text->text) : Result(std::string()));
        }
    });
    alert->setPresentedHandler([](platform::AlertView& view) {
        if (platform::AlertTextField* text = view.textFieldAtIndex(0)) {
            // With the default text selected, typing replaces it.
            text->selectAll();
        }
    });
    // Shown last, so both handlers are in place before the alert can be presented or dismissed.
    alert->show();
    return future;
}

void TextEntryDialog::Cancel(Result result) { Shared().Cancel(std::move(result), "no text-entry dialog is open"); }

}  // namespace fw
