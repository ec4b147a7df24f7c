#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/AlertPresenter.h"

namespace platform {

// Answers alerts from a script: each scripted answer taps a button (after typing its text, if any)
// as soon as an alert appears. Without a script an alert stays open until Tap or code dismisses it.
class ScriptedAlertResponder : public AlertPresenter {
public:
    struct Answer {
        std::int32_t button = 0;
        std::optional<std::string> typedText;
    };

    void Present(const std::shared_ptr<AlertView>& alert) override;
    void Dismissed(AlertView& alert) override;

    void Script(Answer answer) { script_.push_back(std::move(answer)); }
    // Taps a button of the alert that appeared last and is still open; false when none is.
    bool Tap(std::int32_t button, const std::optional<std::string>& typedText = std::nullopt);
    std::shared_ptr<AlertView> LastOpen() const;
    const std::vector<std::shared_ptr<AlertView>>& Open() const noexcept { return open_; }
    std::int32_t PresentedCount() const noexcept { return presented_; }

private:
    std::deque<Answer> script_;
    std::vector<std::shared_ptr<AlertView>> open_;
    std::int32_t presented_ = 0;
};

}  // namespace platform
