/*
 * Shows an alert as a modal SDL message box and reports the chosen button back to it. The call
 * blocks until the box closes, and a replacement function can stand in for SDL's.
 */
#include "platform/backend/sdl/SdlAlertPresenter.h"

#include <SDL2/SDL.h>

#include <utility>
#include <vector>

#include "platform/uikit/AlertView.h"

namespace platform {
namespace {

SdlAlertPresenter::MessageBoxFunction& MessageBox() {
    static SdlAlertPresenter::MessageBoxFunction show;
    return show;
}

}  // namespace

void SdlAlertPresenter::SetMessageBoxFunction(MessageBoxFunction show) { MessageBox() = std::move(show); }

void SdlAlertPresenter::Present(const std::shared_ptr<AlertView>& alert) {
    const auto& titles = alert->buttonTitles();
    std::vector<SDL_MessageBoxButtonData> buttons;
    buttons.reserve(titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        Uint32 flags = 0;
        // The first button answers Escape and the last answers Return; a lone button answers both.
        if (i == 0) {
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        if (i + 1 == titles.size()) {
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        // The button id is its index, so pressed can go straight to the alert. The text is
        // borrowed from titles, not copied.
        buttons.push_back(SDL_MessageBoxButtonData{flags, static_cast<int>(i), titles[i].c_str()});
    }
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.window = parent_;
    data.title = alert->title.c_str();
    data.message = alert->message.c_str();
    data.numbuttons = static_cast<int>(buttons.size());
    data.buttons = buttons.empty() ? nullptr : buttons.data();
    // Comes before the box because showing it blocks.
    alert->NotifyPresented();
    int pressed = -1;
    const int shown = MessageBox() ? MessageBox()(data, pressed) : SDL_ShowMessageBox(&data, &pressed);
    // A box that failed or closed without a button counts as button 0, so the alert is still
    // dismissed.
    if (shown != 0 || pressed < 0) {
        pressed = 0;
    }
    alert->dismissWithClickedButtonIndex(pressed, false);
}

}  // namespace platform
