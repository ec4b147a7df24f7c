#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class AlertView;
}

namespace fw {

template <class T>
class DialogCompletion;

// A modal dialog asking for one line of text, with a cancel and an accept button. At most one is
// open at a time. Show and Cancel are called on the main thread.
class TextEntryDialog {
public:
    using Result = std::optional<std::string>;

    static constexpr const char* CancelCaption = "Cancel";
    static constexpr const char* AcceptCaption = "OK";

    // Completes with the entered text on accept, with nothing on cancel. Fails with GeneralError
    // when a text-entry dialog is already open.
    static std::future<Result> Show(const std::string& title, const std::string& description,
                                    const std::string& defaultText, bool usePasswordMode);
    // Completes the open dialog's result with the given one and closes its alert. GeneralError when
    // none is open.
    static void Cancel(Result result);

    static bool IsOpen() noexcept;
    // Sets or clears the flag without touching any alert.
    static void SetIsOpen(bool open) noexcept;

    // The alert of the latest show, for tests and the desktop backend.
    static std::shared_ptr<platform::AlertView> CurrentAlert();

private:
    struct State;
    static State& Shared();
};

}  // namespace fw
