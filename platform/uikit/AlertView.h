#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class AlertViewStyle : std::int32_t {
    Default = 0,
    SecureTextInput = 1,
    PlainTextInput = 2,
};

// The text field of a text-entry alert: its text, three input traits and whether all of its text is
// selected. It has no cursor, no editing events and no keyboard of its own.
struct AlertTextField {
    std::string text;
    std::int32_t autocapitalizationType = 0;
    std::int32_t autocorrectionType = 0;
    std::int32_t spellCheckingType = 0;
    bool allSelected = false;

    void selectAll() { allSelected = true; }
};

class AlertPresenter;

// Stand-in for the platform's alert view: a title, a message, up to a few buttons and, in the two
// text-input styles, one text field. Showing hands it to the current presenter (a desktop message
// box, or a scripted responder in tests and headless runs); the presenter reports the tapped
// button through dismissWithClickedButtonIndex. It has no animations, accessory views, keyboard
// handling or more than one text field.
class AlertView : public std::enable_shared_from_this<AlertView> {
public:
    std::string title;
    std::string message;

    AlertViewStyle alertViewStyle() const noexcept { return style_; }
    void setAlertViewStyle(AlertViewStyle style);
    // Returns the new button's index.
    std::int32_t addButtonWithTitle(const std::string& caption);
    const std::vector<std::string>& buttonTitles() const noexcept { return buttons_; }
    // The field at the index in a text-input style; none otherwise.
    AlertTextField* textFieldAtIndex(std::int32_t index);

    // Called once the alert has appeared, and when it has been dismissed with the button index.
    void setPresentedHandler(std::function<void(AlertView&)> handler) { presented_ = std::move(handler); }
    void setDismissedHandler(std::function<void(AlertView&, std::int32_t)> handler) {
        dismissed_ = std::move(handler);
    }

    void show();
    bool isVisible() const noexcept { return visible_; }
    // Closes a visible alert as if the button had been tapped; a closed alert ignores it.
    void dismissWithClickedButtonIndex(std::int32_t index, bool animated);

    // Presenters call this once the alert is on screen.
    void NotifyPresented();

private:
    AlertViewStyle style_ = AlertViewStyle::Default;
    std::vector<std::string> buttons_;
    std::optional<AlertTextField> field_;
    std::function<void(AlertView&)> presented_;
    std::function<void(AlertView&, std::int32_t)> dismissed_;
    std::shared_ptr<AlertPresenter> presenter_;
    bool visible_ = false;
};

}  // namespace platform
