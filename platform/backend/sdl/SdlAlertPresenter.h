#pragma once

#include <SDL2/SDL_messagebox.h>

#include <functional>
#include <memory>

#include "platform/uikit/AlertPresenter.h"

namespace platform {

// Shows alerts as SDL message boxes over the desktop window. The message box is modal and returns
// with the tapped button, so the alert is answered before show returns. A message box has no text
// field: a text-entry alert keeps the text it was given. Closing the box counts as button 0.
class SdlAlertPresenter : public AlertPresenter {
public:
    explicit SdlAlertPresenter(SDL_Window* parent) noexcept : parent_(parent) {}

    void Present(const std::shared_ptr<AlertView>& alert) override;
    void Dismissed(AlertView&) override {}

    // What opens the message box: SDL_ShowMessageBox's signature. Tests put a recorder in its place,
    // since a real box waits for a person; none restores SDL's.
    using MessageBoxFunction = std::function<int(const SDL_MessageBoxData&, int& pressed)>;
    static void SetMessageBoxFunction(MessageBoxFunction show);

private:
    SDL_Window* parent_;
};

}  // namespace platform
