#pragma once

#include <memory>

#include "platform/uikit/AlertPresenter.h"

struct SDL_Window;

namespace platform {

// Shows alerts as SDL message boxes over the desktop window. The message box is modal and returns
// with the tapped button, so the alert is answered before show returns. A message box has no text
// field: a text-entry alert keeps the text it was given. Closing the box counts as button 0.
class SdlAlertPresenter : public AlertPresenter {
public:
    explicit SdlAlertPresenter(SDL_Window* parent) noexcept : parent_(parent) {}

    void Present(const std::shared_ptr<AlertView>& alert) override;
    void Dismissed(AlertView&) override {}

private:
    SDL_Window* parent_;
};

}  // namespace platform
