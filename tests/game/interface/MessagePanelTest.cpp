/*
 * Drives the shared UiManager's message panel in explicit time steps and checks its answers,
 * fades, sounds and drawing. A test opens a message by id, steps the timers, gives the first
 * (true) or second (false) answer, then reads the panel, the recorded sounds and the profile and
 * floor singletons the answer may have changed. Time passes only through the steps given to
 * UpdateMessagePanel, so the step sizes decide which phase is seen. Drawing also refreshes the
 * prompts' hover flags, so a moved pointer shows up only after another draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/services/PlayerProfile.h"
#include "tests/game/interface/PanelDrawFixture.h"

namespace game::interfacetest {
namespace {

using testsupport::QueuedQuad;
using Sounds = std::vector<std::int32_t>;

class MessagePanelTest : public PanelDrawTest {
protected:
    // Opens a message and lets it open fully (the opening sound is taken away).
    void OpenReady(std::int32_t message) {
        Ui().OpenMessagePanel(message);
        Ui().UpdateMessagePanel(0.5f);
        // A failure here returns from this helper only; the calling test carries on with a panel
        // that is not ready.
        ASSERT_TRUE(Ui().IsMessagePanelReady());
        TakeSounds();
    }
    std::vector<QueuedQuad> Draw() {
        return Queued([](fw::QuadBatch& b) { Ui().DrawMessagePanel(b); });
    }
    static const MessagePanelGroup& Panel() { return Ui().Message; }
};

TEST_F(MessagePanelTest, AFollowUpFadesOutThenInAndTheEndOfRunAnswerEndsTheRun) {
    OpenReady(1);
    // The return value tells whether the answer closes the panel: false here because a follow-up
    // is queued, true for the answer further down that ends the run.
    EXPECT_FALSE(Ui().HandleMessagePanelInput(true)) << "the question stays open for its follow-up";
    EXPECT_EQ(TakeSounds(), Sounds{29});
    EXPECT_FALSE(Ui().IsMessagePanelReady());
    // Two steps of 0.25 add up to exactly 0.5 in floating point, so the 0.5 s fade-out reaches
    // zero on the second step without going below it.
    Ui().UpdateMessagePanel(0.25f);
    EXPECT_EQ(Panel().MessageId, 1);
    Ui().UpdateMessagePanel(0.25f);
    EXPECT_EQ(Panel().MessageId, 2) << "a fade-out that lands on zero still switches";
    EXPECT_FALSE(Ui().IsMessagePanelReady());
    Ui().UpdateMessagePanel(0.5f);
    EXPECT_TRUE(Ui().IsMessagePanelReady());

    // Cleared first, so that the 0 expected below can only have been written by the answer.
    PlayerProfile::Instance().RunChoice = PlayerProfile::NoRunChoice;
    EXPECT_TRUE(Ui().HandleMessagePanelInput(false));
    EXPECT_EQ(PlayerProfile::Instance().RunChoice, 0);
    EXPECT_EQ(TakeSounds(), Sounds{29});
    EXPECT_TRUE(Floor::Instance().HasRunEnded());
    EXPECT_TRUE(Ui().IsMessagePanelClosing());
    Ui().UpdateMessagePanel(0.1f);
    EXPECT_FALSE(Ui().IsMessagePanelClosing());
}

TEST_F(MessagePanelTest, EachAnswerLeadsWhereItsMessageSays) {
    struct Case {
        std::int32_t message;
        bool first;
        bool closes;
        std::int32_t next;  // -1: no follow-up
        Sounds heard;
        std::int32_t runChoice;  // -1: the run goes on
    };
    // Each row reads message, answer, closes, follow-up, sounds, run choice. For example, {5,
    // false, false, 7, {29}, -1} says the second answer to message 5 keeps the panel open, queues
    // message 7 and plays 29. The second answer to 7 then closes the panel and ends the run with
    // choice 2.
    const Case cases[] = {
        {0, true, true, -1, {}, -1},          {0, false, true, -1, {159}, -1},
        {1, false, false, 3, {159}, -1},      {3, true, true, -1, {}, -1},
        {4, true, false, 5, {}, -1},          {4, false, false, 5, {}, -1},
        {5, true, false, 6, {29}, -1},        {5, false, false, 7, {29}, -1},
        {6, true, true, -1, {29}, 1},         {7, false, true, -1, {29}, 2},
        {14, false, true, -1, {159}, -1},     {15, true, true, -1, {}, -1},
        {16, false, true, -1, {}, -1},        {17, true, true, -1, {}, -1},
        {-3, false, true, -1, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.message << (c.first ? " first" : " second"));
        // The rows for messages 6 and 7 end the run, and without this reset their result would
        // leak into the rows after them.
        Floor::Instance().runEnded = false;
        PlayerProfile::Instance().RunChoice = PlayerProfile::NoRunChoice;
        OpenReady(c.message);
        EXPECT_EQ(Ui().HandleMessagePanelInput(c.first), c.closes);
        EXPECT_EQ(TakeSounds(), c.heard);
        if (c.next >= 0) {
            EXPECT_EQ(Panel().MessageNextId, c.next);
            // The full fade-out time is still on the timer because no update has run since the
            // answer.
            EXPECT_EQ(Panel().MessageOutTimer, 0.5f);
        } else {
            EXPECT_EQ(Panel().MessageOutTimer, 0.0f);
            EXPECT_EQ(Ui().MessageCloseTimer, 0.1f) << "a closing answer fades the panel out";
        }
        EXPECT_EQ(PlayerProfile::Instance().RunChoice, c.runChoice < 0 ? PlayerProfile::NoRunChoice : c.runChoice);
        EXPECT_EQ(Floor::Instance().HasRunEnded(), c.runChoice >= 0);
    }
}

TEST_F(MessagePanelTest, TheCollectionMessagesCloseAtOnceWithTheirSound) {
    for (std::int32_t message = 8; message <= 13; ++message) {
        for (const bool first : {true, false}) {
            OpenReady(message);
            EXPECT_TRUE(Ui().HandleMessagePanelInput(first)) << message;
            // Unlike the closing answers in the table above, which start a 0.1 s fade, these leave
            // no closing phase to wait for.
            EXPECT_FALSE(Ui().IsMessagePanelClosing()) << message << ": no closing fade";
            EXPECT_EQ(TakeSounds(), Sounds{143}) << message;
        }
    }
}

TEST_F(MessagePanelTest, TheExchangeMovesOnlyWhatTheStockHasRoomFor) {
    struct Case {
        const char* name;
        std::int32_t banked, pending, stock, capacity;
        std::int32_t stockAfter, pendingAfter, next;
        bool banking;
    };
    // The amount moved is the smaller of the banked points and the room left in the stock, and the
    // pending amount drops by the same number. With 30 banked, 5 pending and 40 of 50 in stock, 10
    // move: the stock reaches 50 and pending becomes 5 - 10 = -5, so a negative value is expected.
    // Message 16 follows when the banked points exceed the room, otherwise 15.
    const Case cases[] = {
        {"all of it fits", 3, 5, 40, 50, 43, 2, 15, true},
        {"the rest stays banked", 30, 5, 40, 50, 50, -5, 16, true},
        {"nothing to give", 0, 0, 40, 50, 40, 0, 15, false},
        {"only pending points", 0, 7, 40, 50, 40, 7, 15, true},
        {"a stock already full", 9, 0, 50, 50, 50, 0, 16, true},
    };
    PlayerProfile& profile = PlayerProfile::Instance();
    for (const Case& c : cases) {
        profile.UpgradePoints = c.banked;
        profile.UpgradeCurrency = c.pending;
        profile.PlanCounter = c.stock;
        profile.PlanThreshold = c.capacity;
        // Zeroed for each row, so a non-zero frame afterwards proves that this answer started the
        // banking popup. In these rows it starts when either the banked or the pending amount is
        // not zero.
        Ui().Hud.BankingFrame = 0;
        OpenReady(14);
        EXPECT_FALSE(Ui().HandleMessagePanelInput(true)) << c.name;
        EXPECT_EQ(TakeSounds(), Sounds{29}) << c.name;
        EXPECT_EQ(profile.PlanCounter, c.stockAfter) << c.name;
        EXPECT_EQ(profile.UpgradeCurrency, c.pendingAfter) << c.name;
        EXPECT_EQ(profile.UpgradePoints, c.banked) << c.name << ": the banking popup moves it";
        EXPECT_EQ(Ui().Hud.BankingFrame != 0, c.banking) << c.name;
        EXPECT_EQ(Panel().MessageNextId, c.next) << c.name;
        EXPECT_EQ(Panel().MessageOutTimer, 0.5f) << c.name;
    }
}

TEST_F(MessagePanelTest, QuestionsOpenWithOneSoundAndEveryOtherMessageWithAnother) {
    for (std::int32_t message = 0; message <= 16; ++message) {
        Ui().OpenMessagePanel(message);
        // The opening sound is not tied to the opening call: nothing is heard at 0.2 s. Two more
        // steps then take the panel to 0.55 s, and the single-entry list below also proves that
        // the sound does not repeat on a later step.
        Ui().UpdateMessagePanel(0.2f);
        EXPECT_TRUE(TakeSounds().empty()) << message;
        Ui().UpdateMessagePanel(0.05f);
        Ui().UpdateMessagePanel(0.3f);
        const bool question = message == 0 || message == 1 || message == 4 || message == 14;
        EXPECT_EQ(TakeSounds(), Sounds{question ? 160 : 145}) << message;
    }
}

TEST_F(MessagePanelTest, TheBodyAndPromptsShowOnceOpenAndHideWhileSwitching) {
    testsupport::FakeInputDevice& pad = UsePadWithPointer(fw::IntPoint2(450, 235));
    Ui().OpenMessagePanel(1);
    Ui().UpdateMessagePanel(0.12f);
    std::vector<QueuedQuad> quads = Draw();
    ASSERT_FALSE(quads.empty());
    // At 0.12 s the dim is at half of its 0.85 strength, a factor of 0.425.
    EXPECT_EQ(quads[0].Colour, SpriteAtlasCatalog::Instance().GetDarkColour() * (0.85f * 0.5f));
    EXPECT_EQ(DrawnText(), "") << "no body before the dim is full";

    Ui().UpdateMessagePanel(0.18f);  // 0.3 s: the body fades in
    // The returned quads are not needed; the call is made for the text and hover flags it leaves
    // behind.
    Draw();
    EXPECT_EQ(DrawnText(), "T195T196T197");
    EXPECT_EQ(TextAt("T195")->Y, 130.0f);
    EXPECT_FALSE(Ui().IsMessageFirstPromptHovered());
    EXPECT_TRUE(Ui().IsMessageSecondPromptHovered()) << "the second prompt sits at 231";
    pad.pointer = fw::IntPoint2(450, 210);
    Draw();
    EXPECT_TRUE(Ui().IsMessageFirstPromptHovered()) << "the first prompt sits at 207 with a pad";
    EXPECT_FALSE(Ui().IsMessageSecondPromptHovered());

    // Brings the open time to 0.12 + 0.18 + 0.2 = 0.5 s, the same time OpenReady allows before it
    // answers.
    Ui().UpdateMessagePanel(0.2f);
    Ui().HandleMessagePanelInput(true);
    Draw();
    EXPECT_FALSE(Ui().IsMessageFirstPromptHovered()) << "no prompts while the message switches";
    EXPECT_EQ(DrawnText(), "T195");
    // No update has run since the answer, so the fade-out still stands at full strength, hence the
    // factor of 1.
    EXPECT_EQ(Glyphs()[0].colour, Ui().Choice.PanelTextColor * 1.0f) << "the body starts fading out";

    // Message 2 is plain: one prompt, and in touch play it stands higher.
    Ui().UpdateMessagePanel(0.5f);
    // The previous step finishes the fade-out and switches to message 2; this one fades the new
    // message in so that its text and prompt can be drawn.
    Ui().UpdateMessagePanel(0.5f);
    UseTouch();
    Draw();
    EXPECT_EQ(DrawnText(), "T284T252");
    EXPECT_FALSE(Ui().IsMessageSecondPromptHovered());
}

TEST_F(MessagePanelTest, TheReelSceneScrollsTheOuterReelsDownAndTheMiddleOneUp) {
    Ui().OpenMessagePanel(8);
    // Set after opening and drawn before any update, so the rectangles below follow from these
    // offsets alone.
    Ui().Message.MessageReelOffsets = {10.0f, 20.0f, 30.0f};
    std::vector<QueuedQuad> quads = Draw();
    const auto& reels = Panel().MessageReelRects;
    ASSERT_EQ(reels[0], fw::IntRect(0, 1554, 8, 253));
    // Reels 228, 236, 244 across; their top at 8.
    const auto at = [&](const fw::IntRect& source) {
        // A missing piece yields an empty rectangle, which fails the comparison instead of calling
        // front() on an empty list.
        const auto found = WithSource(quads, source);
        return found.empty() ? fw::IntRect() : found.front().Destination();
    };
    // Each reel is a 253-high strip drawn in two pieces that wrap around. With offset 10 the outer
    // reel's first 243 rows start at 8 + 10 = 18, and its last 10 rows, from 1554 + 243 = 1797,
    // fill the gap at 8. The middle reel runs the other way: with offset 20 it starts at source
    // row 1574 on top, and the 20 rows skipped follow at 8 + 233 = 241.
    EXPECT_EQ(at(fw::IntRect(0, 1554, 8, 243)), fw::IntRect(228, 18, 8, 243)) << "drawn from the first frame";
    EXPECT_EQ(at(fw::IntRect(0, 1797, 8, 10)), fw::IntRect(228, 8, 8, 10));
    EXPECT_EQ(at(fw::IntRect(8, 1554, 8, 20)), fw::IntRect(236, 241, 8, 20));
    EXPECT_EQ(at(fw::IntRect(8, 1574, 8, 233)), fw::IntRect(236, 8, 8, 233));
    EXPECT_EQ(at(fw::IntRect(16, 1554, 8, 223)), fw::IntRect(244, 38, 8, 223));
    const fw::IntRect fill = SpriteAtlasCatalog::Instance().GetSolidTexel1();
    std::vector<std::int32_t> rims;
    for (const QueuedQuad& quad : WithSource(quads, fill)) {
        // The solid texel can fill other shapes too, so only quads one unit high count as rims.
        // They span three reels of 8 units and run inward from both ends: 8 to 10 at the top, and
        // from 8 + 253 - 1 = 260 up to 258 at the bottom.
        if (quad.Destination().Height == 1) {
            EXPECT_EQ(quad.Destination().Width, 24);
            rims.push_back(quad.Destination().Y);
        }
    }
    EXPECT_EQ(rims, (std::vector<std::int32_t>{8, 9, 10, 260, 259, 258}));
    EXPECT_EQ(DrawnText(), "") << "no body, and no prompt before the dim is full";

    Ui().UpdateMessagePanel(0.5f);
    for (std::size_t k = 0; k < 3; ++k) {
        // The same formula holds for all three reels, so the middle reel's opposite direction
        // comes from the drawing and not from how its offset advances.
        const double moved = static_cast<double>(k == 0 ? 10.0f : k == 1 ? 20.0f : 30.0f) +
                             0.5 * static_cast<double>(Panel().MessageReelSpeeds[k]);
        EXPECT_FLOAT_EQ(Panel().MessageReelOffsets[k], static_cast<float>(std::fmod(moved, 253.0))) << k;
    }
    Ui().Message.MessageReelOffsets[0] = 252.9f;
    Ui().UpdateMessagePanel(1.0f);
    EXPECT_LT(Panel().MessageReelOffsets[0], 253.0f) << "the offsets wrap at the reel's height";
    UsePadWithPointer(fw::IntPoint2(450, 240));
    Draw();
    EXPECT_EQ(DrawnText(), "T253");
    EXPECT_TRUE(Ui().IsMessageFirstPromptHovered()) << "the reel scene's prompt stands at 231";
}

TEST_F(MessagePanelTest, TheExchangeShowsTheSecondCurrencyAndEmptyTablesDrawWithoutFault) {
    OpenReady(14);
    const std::size_t withCounter = Draw().size();
    OpenReady(0);
    EXPECT_GT(withCounter, Draw().size()) << "of two questions, message 14 adds the second currency's counter";

    // These ids lie outside the range 0 to 16 used above. The lone prompt text also shows that no
    // body is drawn for them.
    for (const std::int32_t message : {17, -1, 1000}) {
        OpenReady(message);
        Draw();
        EXPECT_EQ(DrawnText(), "T252") << message << ": an unknown message offers the plain answer";
    }
}

}  // namespace
}  // namespace game::interfacetest
