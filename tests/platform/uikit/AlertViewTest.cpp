/*
 * Tests an alert's life from show to dismissal without a screen. The alert goes to the current
 * presenter, here a scripted responder that either taps a button when the test asks or plays back
 * answers queued beforehand. The outcome comes back through the alert's dismissed handler, so the
 * tests judge it by the button index and field text seen there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/uikit/AlertView.h"
#include "platform/uikit/ScriptedAlertResponder.h"

namespace {

using platform::AlertView;
using platform::AlertViewStyle;

// The current presenter is shared by the process, so each test installs a fresh responder and
// clears it afterwards; otherwise a later test could meet the answers or open alerts of an earlier
// one.
class AlertViewTest : public ::testing::Test {
protected:
    void SetUp() override { platform::AlertPresenter::SetCurrent(responder); }
    void TearDown() override { platform::AlertPresenter::SetCurrent(nullptr); }

    std::shared_ptr<platform::ScriptedAlertResponder> responder = std::make_shared<platform::ScriptedAlertResponder>();
};

TEST_F(AlertViewTest, TextFieldExistsOnlyInTheTextStyles) {
    auto alert = std::make_shared<AlertView>();
    EXPECT_EQ(alert->textFieldAtIndex(0), nullptr);
    alert->setAlertViewStyle(AlertViewStyle::PlainTextInput);
    ASSERT_NE(alert->textFieldAtIndex(0), nullptr);
    EXPECT_EQ(alert->textFieldAtIndex(1), nullptr);
    EXPECT_EQ(alert->textFieldAtIndex(-1), nullptr);
    // Typed text has to survive a change from one text style to another, though the field
    // disappears again under Default.
    alert->textFieldAtIndex(0)->text = "kept";
    alert->setAlertViewStyle(AlertViewStyle::SecureTextInput);
    EXPECT_EQ(alert->textFieldAtIndex(0)->text, "kept");
    alert->setAlertViewStyle(AlertViewStyle::Default);
    EXPECT_EQ(alert->textFieldAtIndex(0), nullptr);
}

TEST_F(AlertViewTest, DismissalReachesItsHandlerOnce) {
    auto alert = std::make_shared<AlertView>();
    EXPECT_EQ(alert->addButtonWithTitle("No"), 0);
    EXPECT_EQ(alert->addButtonWithTitle("Yes"), 1);
    std::vector<std::int32_t> dismissed;
    int presented = 0;
    alert->setDismissedHandler([&](AlertView&, std::int32_t button) { dismissed.push_back(button); });
    alert->setPresentedHandler([&](AlertView&) { ++presented; });
    alert->dismissWithClickedButtonIndex(1, false);  // not shown yet: ignored
    alert->show();
    alert->show();  // already visible: shown once
    EXPECT_EQ(presented, 1);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(responder->LastOpen(), alert);
    EXPECT_TRUE(responder->Tap(1));
    EXPECT_FALSE(alert->isVisible());
    // The tap has already dismissed the alert, so this second dismissal must not add a 0 to the
    // list.
    alert->dismissWithClickedButtonIndex(0, true);
    EXPECT_EQ(dismissed, std::vector<std::int32_t>{1});
    // With no alert open there is nothing to tap, and Tap answers false.
    EXPECT_FALSE(responder->Tap(0));
}

TEST_F(AlertViewTest, ScriptedAnswersTypeAndTapInOrder) {
    // Queued before any alert is shown; each show takes the next answer. The first replaces the
    // field's text, while the second has no text and leaves "default" in place.
    responder->Script({1, "typed"});
    responder->Script({0, std::nullopt});
    std::vector<std::string> texts;
    for (int i = 0; i < 2; ++i) {
        auto alert = std::make_shared<AlertView>();
        alert->setAlertViewStyle(AlertViewStyle::PlainTextInput);
        alert->textFieldAtIndex(0)->text = "default";
        alert->setDismissedHandler([&](AlertView& view, std::int32_t button) {
            texts.push_back(std::to_string(button) + ":" + view.textFieldAtIndex(0)->text);
        });
        alert->show();
    }
    // Both dismissals have arrived without a call to Tap, so the queued answers alone closed the
    // alerts.
    EXPECT_EQ(texts, (std::vector<std::string>{"1:typed", "0:default"}));
    EXPECT_TRUE(responder->Open().empty());
    EXPECT_EQ(responder->PresentedCount(), 2);
}

}  // namespace
