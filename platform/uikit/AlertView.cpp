/*
 * Holds an alert's state and passes it between the game and whichever presenter is installed. show
 * hands the alert to the presenter, which calls NotifyPresented and later
 * dismissWithClickedButtonIndex; that tells the presenter first and the game's handler last.
 */
#include "platform/uikit/AlertView.h"

#include "platform/uikit/AlertPresenter.h"
#include "platform/uikit/ScriptedAlertResponder.h"

namespace platform {
namespace {

std::shared_ptr<AlertPresenter>& Installed() {
    static std::shared_ptr<AlertPresenter> presenter;
    return presenter;
}

}  // namespace

std::shared_ptr<AlertPresenter> AlertPresenter::Current() {
    auto& presenter = Installed();
    if (!presenter) {
        presenter = std::make_shared<ScriptedAlertResponder>();
    }
    return presenter;
}

void AlertPresenter::SetCurrent(std::shared_ptr<AlertPresenter> presenter) { Installed() = std::move(presenter); }

void AlertView::setAlertViewStyle(AlertViewStyle style) {
    style_ = style;
    if (style == AlertViewStyle::Default) {
        field_.reset();
    } else if (!field_) {
        // An existing field is kept, so switching between the two text styles does not lose its
        // text.
        field_.emplace();
    }
}

std::int32_t AlertView::addButtonWithTitle(const std::string& caption) {
    buttons_.push_back(caption);
    return static_cast<std::int32_t>(buttons_.size() - 1);
}

AlertTextField* AlertView::textFieldAtIndex(std::int32_t index) {
    return index == 0 && field_ ? &*field_ : nullptr;
}

void AlertView::show() {
    if (visible_) {
        return;
    }
    // Set before presenting because a presenter may answer at once, and a dismissal is ignored
    // while the alert is not visible.
    visible_ = true;
    presenter_ = AlertPresenter::Current();
    // The presenter may answer at once, which drops its reference; keep this alert alive meanwhile.
    const auto self = shared_from_this();
    presenter_->Present(self);
}

void AlertView::NotifyPresented() {
    if (presented_) {
        presented_(*this);
    }
}

void AlertView::dismissWithClickedButtonIndex(std::int32_t index, bool) {
    if (!visible_) {
        return;
    }
    // Cleared before the callbacks, so a nested dismissal does nothing and the handler may show
    // the alert again.
    visible_ = false;
    if (const auto presenter = std::move(presenter_)) {
        presenter->Dismissed(*this);
    }
    if (dismissed_) {
        dismissed_(*this, index);
    }
}

}  // namespace platform
