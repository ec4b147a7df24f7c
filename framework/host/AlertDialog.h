#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "framework/math/ArrayArg.h"

namespace platform {
class AlertView;
}

namespace fw {

// A modal message box with one to three buttons. At most one is open at a time. Show and Cancel are
// called on the main thread.
class AlertDialog {
public:
    using Result = std::optional<std::int32_t>;

    // Completes with the index of the tapped button. Fails with ArgumentNullError for missing
    // captions, ArgumentError for none or more than three, GeneralError while a message box is open;
    // a refused show leaves no dialog open.
    static std::future<Result> Show(const std::string& title, const std::string& text,
                                    ArrayArg<const std::string> buttons);
    // Completes the open dialog's result with the given one and closes its alert. GeneralError when
    // none is open.
    static void Cancel(Result result);

    static bool IsOpen() noexcept;
    // Sets or clears the flag without touching any alert.
    static void SetIsOpen(bool open) noexcept;

    static std::shared_ptr<platform::AlertView> CurrentAlert();

private:
    struct State;
    static State& Shared();
};

}  // namespace fw
