/*
 * Tests the two modal dialogs, one asking for text and one showing up to three buttons, whose Show
 * calls return a future with the answer. A scripted responder stands in for the user: a test taps
 * a button after Show, or queues an answer that is given while Show is still running. Each dialog
 * class keeps a static open flag and a current alert, so the fixture resets the flags around every
 * test. The cases look at results, refused calls, cancelling from code, and an old alert answered
 * after a newer one has opened.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/host/AlertDialog.h"
#include "framework/host/TextEntryDialog.h"
#include "platform/uikit/AlertView.h"
#include "platform/uikit/ScriptedAlertResponder.h"

namespace {

using fw::AlertDialog;
using fw::TextEntryDialog;

// Polls without blocking, so a test can assert that a dialog is still waiting for its answer.
template <class T>
bool Ready(std::future<T>& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// The span only views the caller's vector, so the tests keep their captions in named variables
// that outlive the call.
std::span<const std::string> Captions(const std::vector<std::string>& captions) { return captions; }

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        responder = std::make_shared<platform::ScriptedAlertResponder>();
        platform::AlertPresenter::SetCurrent(responder);
        Reset();
    }
    void TearDown() override {
        Reset();
        platform::AlertPresenter::SetCurrent(nullptr);
    }
    // The open flags are static; a test that leaves a dialog open would make the next Show fail.
    static void Reset() {
        TextEntryDialog::SetIsOpen(false);
        AlertDialog::SetIsOpen(false);
    }

    std::shared_ptr<platform::ScriptedAlertResponder> responder;
};

class TextEntryDialogTest : public DialogFixture {};
class AlertDialogTest : public DialogFixture {};

TEST_F(TextEntryDialogTest, AcceptYieldsTheFieldTextAndCancelButtonYieldsNothing) {
    auto future = TextEntryDialog::Show("Name", "Who are you?", "Ayla", false);
    EXPECT_TRUE(TextEntryDialog::IsOpen());
    EXPECT_FALSE(Ready(future));
    const auto alert = TextEntryDialog::CurrentAlert();
    EXPECT_EQ(alert->title, "Name");
    EXPECT_EQ(alert->message, "Who are you?");
    EXPECT_EQ(alert->alertViewStyle(), platform::AlertViewStyle::PlainTextInput);
    EXPECT_EQ(alert->buttonTitles().size(), 2u);
    // The preset text starts selected, so that typing replaces it.
    EXPECT_TRUE(alert->textFieldAtIndex(0)->allSelected);
    // Button 1 accepts. No text is passed with the tap, so the future yields the field's initial
    // content.
    ASSERT_TRUE(responder->Tap(1));
    EXPECT_EQ(future.get(), std::optional<std::string>("Ayla"));
    EXPECT_FALSE(TextEntryDialog::IsOpen());

    auto typed = TextEntryDialog::Show("Name", "", "x", true);
    EXPECT_EQ(TextEntryDialog::CurrentAlert()->alertViewStyle(), platform::AlertViewStyle::SecureTextInput);
    // Text given with the tap takes the place of the preset "x".
    responder->Tap(1, "secret");
    EXPECT_EQ(typed.get(), std::optional<std::string>("secret"));

    // A queued answer is consumed during Show, so get can be called on the returned future
    // directly without waiting for a tap. Button 0 cancels, and the text that comes with it is
    // discarded.
    responder->Script({0, "ignored"});
    EXPECT_EQ(TextEntryDialog::Show("Name", "", "x", false).get(), std::nullopt);
    EXPECT_FALSE(TextEntryDialog::IsOpen());
}

TEST_F(TextEntryDialogTest, SecondShowFailsWhileAMessageBoxCanStillOpen) {
    auto first = TextEntryDialog::Show("a", "b", "c", false);
    auto second = TextEntryDialog::Show("a", "b", "c", false);
    // The refused call does not throw from Show itself; the error is stored in its future and
    // comes out of get. The first dialog stays open and unaffected.
    EXPECT_THROW(second.get(), fw::GeneralError);
    EXPECT_TRUE(TextEntryDialog::IsOpen());
    // The open flags are separate for each dialog class, so a message box may open over a text
    // dialog.
    const std::vector<std::string> ok{"OK"};
    auto box = AlertDialog::Show("t", "m", Captions(ok));
    EXPECT_TRUE(AlertDialog::IsOpen());
    responder->Tap(0);  // the message box appeared last
    EXPECT_EQ(box.get(), 0);
    EXPECT_TRUE(TextEntryDialog::IsOpen());
    // The value handed to Cancel becomes the result in place of the field's text.
    TextEntryDialog::Cancel("from code");
    EXPECT_EQ(first.get(), std::optional<std::string>("from code"));
}

TEST_F(TextEntryDialogTest, CancelWithoutAnOpenDialogRaises) {
    EXPECT_THROW(TextEntryDialog::Cancel(std::nullopt), fw::GeneralError);
    EXPECT_THROW(AlertDialog::Cancel(3), fw::GeneralError);
}

TEST_F(AlertDialogTest, TheTappedButtonIsTheResult) {
    const std::vector<std::string> abc{"A", "B", "C"};
    // Three buttons are accepted, and the result is the zero-based index of the one tapped. Each
    // round can open a new box because the answer closed the last one.
    for (std::int32_t button : {0, 1, 2}) {
        auto future = AlertDialog::Show("title", "text", Captions(abc));
        EXPECT_EQ(AlertDialog::CurrentAlert()->buttonTitles(), abc);
        responder->Tap(button);
        EXPECT_EQ(future.get(), button);
        EXPECT_FALSE(AlertDialog::IsOpen());
    }
}

TEST_F(AlertDialogTest, BadCaptionListsFailAndLeaveTheDialogClosed) {
    // One more caption than the three a box can take.
    const std::vector<std::string> four{"1", "2", "3", "4"};
    const std::vector<std::string> none;
    auto tooMany = AlertDialog::Show("t", "m", Captions(four));
    EXPECT_THROW(tooMany.get(), fw::ArgumentError);
    EXPECT_FALSE(AlertDialog::IsOpen());
    auto empty = AlertDialog::Show("t", "m", Captions(none));
    EXPECT_THROW(empty.get(), fw::ArgumentError);
    // An absent list gives a different error from an empty one.
    auto missing = AlertDialog::Show("t", "m", std::nullopt);
    EXPECT_THROW(missing.get(), fw::ArgumentNullError);
    EXPECT_FALSE(AlertDialog::IsOpen());
    // The captions are checked before anything is shown, so none of the three refused calls
    // reaches the responder.
    EXPECT_EQ(responder->PresentedCount(), 0);

    const std::vector<std::string> two{"Yes", "No"};
    auto ok = AlertDialog::Show("t", "m", Captions(two));
    EXPECT_TRUE(AlertDialog::IsOpen());
    responder->Tap(1);
    EXPECT_EQ(ok.get(), 1);
}

TEST_F(AlertDialogTest, CancelResultWinsOverTheDismissingButton) {
    const std::vector<std::string> two{"Yes", "No"};
    auto future = AlertDialog::Show("t", "m", Captions(two));
    // The alert is kept in a local so that its visibility can still be checked after the cancel.
    const auto alert = AlertDialog::CurrentAlert();
    // 7 is not the index of either button, so getting it back shows that the dismissal caused by
    // the cancel did not supply the result.
    AlertDialog::Cancel(7);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_TRUE(responder->Open().empty());
    EXPECT_EQ(future.get(), 7);
    EXPECT_FALSE(AlertDialog::IsOpen());
}

TEST_F(AlertDialogTest, AnOldAlertNeverCompletesANewOne) {
    const std::vector<std::string> two{"Yes", "No"};
    auto first = AlertDialog::Show("first", "m", Captions(two));
    const auto firstAlert = AlertDialog::CurrentAlert();
    // Writing the flag directly lets a second box open while the first is still on screen.
    AlertDialog::SetIsOpen(false);
    auto second = AlertDialog::Show("second", "m", Captions(two));
    const auto secondAlert = AlertDialog::CurrentAlert();
    ASSERT_NE(firstAlert, secondAlert);

    // The first alert completes its own future with 1. It must touch neither the second future nor
    // the open flag, which by now belongs to the newer box.
    firstAlert->dismissWithClickedButtonIndex(1, false);
    EXPECT_EQ(first.get(), 1);
    EXPECT_FALSE(Ready(second));
    EXPECT_TRUE(AlertDialog::IsOpen());  // the late answer did not close the newer box

    secondAlert->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(second.get(), 0);
    EXPECT_FALSE(AlertDialog::IsOpen());
}

TEST_F(AlertDialogTest, ScriptedAnswersComeBeforeShowReturns) {
    // Queued before Show, so the future is already complete when it returns and no tap is needed.
    responder->Script({2, std::nullopt});
    const std::vector<std::string> abc{"A", "B", "C"};
    auto future = AlertDialog::Show("t", "m", Captions(abc));
    ASSERT_TRUE(Ready(future));
    EXPECT_EQ(future.get(), 2);
    EXPECT_FALSE(AlertDialog::IsOpen());
}

}  // namespace
