/*
 * Checks which line each trigger picks from the player's progress, the game mode and the random
 * source. A test sets profile flags, calls a trigger through Talk and compares the line id and
 * often the speaker. Small talk is random, so the fixture keeps a copy of the seeded generator and
 * makes the same draws on it to predict the result. The copy must make the same draws in the same
 * order as the game, including draws whose result is thrown away. Profile, floor, dialogue box and
 * random source are singletons, which is why state is rebuilt before each test and before each
 * table case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/menus/DialogueBox.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/TinyMt32Generator.h"

namespace game {
namespace {

// A fresh profile with its discovery arrays sized, a fresh dialogue box and a seeded random source
// whose draws a replay copy predicts.
class DialogueTriggersTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerProfile& p = profile();
        p.ResetToDefaults();
        // Seven entries make indices 0 to 6 valid. Found and the milestone cases index this vector
        // directly, and the highest they use is 6.
        p.DiscoveryTemplates.assign(7, 0);
        DialogueBox::ResetForTests();
        Box().SetSoundPlayer([](std::int32_t) {});
        Seed(20240611);
        // The variant is kept in the Floor singleton, which a profile reset does not touch, so it
        // is cleared here and again in TearDown.
        SetVisitorVariant(0);
    }
    void TearDown() override {
        profile().ResetToDefaults();
        DialogueBox::ResetForTests();
        SetVisitorVariant(0);
    }

    static PlayerProfile& profile() { return PlayerProfile::Instance(); }
    static DialogueBox& Box() { return DialogueBox::Instance(); }
    static void SetVisitorVariant(std::int32_t variant) { Floor::Instance().specialRoomValue = variant; }
    static void Found(std::int32_t entry) { profile().DiscoveryTemplates[static_cast<std::size_t>(entry)] = 2; }

    void Seed(std::int32_t seed) {
        RandomSource::Instance().Generator() = TinyMt32Generator(seed);
        // The copy is taken straight after seeding, so both generators stand at the same position.
        // Seeding one without the other would make all later predictions wrong.
        replay = RandomSource::Instance().Generator();
    }
    // The next draw in [min, max) the game's source will make.
    std::int32_t Next(std::int32_t min, std::int32_t max) { return replay.NextInRange(min, max); }

    // Runs a trigger and answers the line shown; the box is closed again for the next talk.
    static std::int32_t Talk(const std::function<void(DialogueBox&)>& trigger) {
        // Close makes the box idle at once, so the check after the trigger proves that this
        // trigger showed a line and not an earlier one.
        Box().Close();
        trigger(Box());
        EXPECT_FALSE(Box().IsIdle());
        return Box().GetLineId();
    }
    static std::int32_t Host() { return Talk([](DialogueBox& b) { b.TriggerMainSpeakerLine(); }); }
    static std::int32_t Unlock(const Room* room = nullptr) {
        return Talk([room](DialogueBox& b) { b.TriggerUnlockTalkLine(room); });
    }
    static std::int32_t Milestone() { return Talk([](DialogueBox& b) { b.TriggerMilestoneLine(); }); }

    // The starting value is never used for a prediction, because SetUp replaces it through Seed.
    TinyMt32Generator replay{1};
};

TEST_F(DialogueTriggersTest, TheHostSaysLineZeroUntilTheFirstTalkThenHisOneTimeLinesThenSmallTalk) {
    EXPECT_EQ(Host(), 0);
    EXPECT_EQ(Host(), 0) << "every time until text 9 is read";
    EXPECT_EQ(Box().GetSpeaker(), 0);
    profile().MarkFirstTalkDone();
    // Two one-time lines are now due together. They come out in the order 85, 63, and each counts
    // as said once shown, so the third talk falls through to small talk.
    Found(4);
    profile().SetFirstMilestoneSeen();
    EXPECT_EQ(Host(), 85);
    EXPECT_EQ(Host(), 63);
    // The draw covers 1 to 9. No mode one run has started in this profile, so a 3 is spoken as 4.
    const std::int32_t r = Next(1, 10);
    EXPECT_EQ(Host(), r == 3 ? 4 : r);
    // Compares the next raw output of both generators. They match only if the game drew once in
    // all, so the calls that gave fixed lines must not have drawn.
    EXPECT_EQ(RandomSource::Instance().Generator().Next(), replay.Next()) << "exactly one draw";
}

TEST_F(DialogueTriggersTest, AThreeBecomesFourUntilAModeOneRunHasStarted) {
    // A seed whose first draw is 3.
    std::int32_t seed = 1;
    // Searches for a suitable seed instead of fixing one, so the test does not depend on a known
    // generator sequence.
    while (TinyMt32Generator(seed).NextInRange(1, 10) != 3) {
        ++seed;
    }
    profile().MarkFirstTalkDone();
    Seed(seed);
    EXPECT_EQ(Host(), 4);
    profile().SetModeOnePlayed();
    // Seeding again repeats the same first draw of 3, so the changed flag alone accounts for the
    // different line.
    Seed(seed);
    EXPECT_EQ(Host(), 3);
}

TEST_F(DialogueTriggersTest, InModeSevenTheHostConversationIsAVisitorsLine) {
    struct Case {
        std::int32_t variant;
        bool d6;
        std::int32_t speaker;
        std::vector<std::int32_t> lines;
    };
    // Variant 2 brings speaker 4, and variants 0 and 1 bring speaker 5. With entry 6 found, the
    // speaker's one-time line, 82 or 83, comes before 105.
    for (const Case& c : {Case{2, false, 4, {105, 105}}, Case{2, true, 4, {82, 105}}, Case{1, false, 5, {105, 105}},
                          Case{0, true, 5, {83, 105}}}) {
        // The framework runs SetUp once for a test, so each case calls it again to drop the flags
        // and seen lines of the case before.
        SetUp();
        profile().GameMode = 7;
        SetVisitorVariant(c.variant);
        if (c.d6) {
            Found(6);
        }
        for (const std::int32_t line : c.lines) {
            EXPECT_EQ(Host(), line) << c.variant << " " << c.d6;
            EXPECT_EQ(Box().GetSpeaker(), c.speaker);
        }
    }
    // D6 alone leads there in any mode.
    SetUp();
    Found(6);
    SetVisitorVariant(2);
    EXPECT_EQ(Host(), 82);
}

TEST_F(DialogueTriggersTest, TheVisitorsTellTheirStoriesThenOneTimeLinesThenSmallTalk) {
    EXPECT_EQ(Talk([](DialogueBox& b) { b.TriggerRoomKindLine(); }), 103);
    EXPECT_TRUE(profile().KindOneStoryDone());
    EXPECT_EQ(Box().GetSpeaker(), 4);
    Found(6);
    EXPECT_EQ(Talk([](DialogueBox& b) { b.TriggerRoomKindLine(); }), 82);
    // Draws 91 to 96, as the upper bound is excluded. The two sides use separate generators, so
    // the order in which they are evaluated does not matter.
    EXPECT_EQ(Talk([](DialogueBox& b) { b.TriggerRoomKindLine(); }), Next(91, 97));

    // The second visitor repeats 104 until the story's own page sets the flag.
    EXPECT_EQ(Talk([](DialogueBox& b) { b.TriggerRoomKindTwoLine(); }), 104);
    EXPECT_EQ(Talk([](DialogueBox& b) { b.TriggerRoomKindTwoLine(); }), 104);
    EXPECT_EQ(Box().GetSpeaker(), 5);
    profile().MarkKindTwoStoryDone();
    EXPECT_EQ(Talk([](DialogueBox& b) { b.TriggerRoomKindTwoLine(); }), 83);
    EXPECT_EQ(Talk([](DialogueBox& b) { b.TriggerRoomKindTwoLine(); }), Next(97, 103));
}

TEST_F(DialogueTriggersTest, TheProgressReportIsTwelveOnceThenThirteenOrFourteenWithD6) {
    auto report = [] { return Talk([](DialogueBox& b) { b.TriggerProgressLine(); }); };
    EXPECT_EQ(report(), 112);
    EXPECT_TRUE(profile().SeenLine112());
    EXPECT_EQ(report(), 113);
    Found(6);
    EXPECT_EQ(report(), 114);
    EXPECT_EQ(Box().GetSpeaker(), 0);
}

TEST_F(DialogueTriggersTest, MilestoneLinesFollowTheModeAndClearThePendingFlag) {
    struct Case {
        std::string name;
        std::int32_t mode;
        std::function<void(PlayerProfile&)> before;
        std::int32_t line;  // -1: the default draw
    };
    const std::vector<Case> cases = {
        {"first in mode 0", 0, [](PlayerProfile& p) { p.AssistNoticePending = true; }, 44},
        {"second in mode 0", 0,
         [](PlayerProfile& p) {
             p.AssistNoticePending = true;
             p.SetFirstMilestoneSeen();
         },
         45},
        {"first in mode 2", 2, [](PlayerProfile& p) { p.AssistNoticePending = true; }, 46},
        {"second in mode 2", 2,
         [](PlayerProfile& p) {
             p.AssistNoticePending = true;
             p.SetFirstMilestoneSeen();
         },
         47},
        {"pending, all seen", 0,
         [](PlayerProfile& p) {
             p.AssistNoticePending = true;
             p.SetFirstMilestoneSeen();
             p.SetSeenLine45();
         },
         -1},
        {"after line 63", 0, [](PlayerProfile& p) { p.SetSeenLine63(); }, 106},
        {"D6", 0, [](PlayerProfile& p) { p.DiscoveryTemplates[6] = 2; }, 81},
    };
    for (const Case& c : cases) {
        SetUp();
        profile().GameMode = c.mode;
        c.before(profile());
        // The default line is drawn first even when a fixed line replaces it, so the copy must
        // draw in each case. Other modes than 0 draw a second time from 53 to 56, and that later
        // value is the default there.
        std::int32_t firstDraw = Next(48, 53);
        if (c.mode != 0) {
            firstDraw = Next(53, 57);
        }
        EXPECT_EQ(Milestone(), c.line < 0 ? firstDraw : c.line) << c.name;
        // Holds for the cases that never set the notice as well: after the trigger nothing is
        // pending, whichever line won.
        EXPECT_FALSE(profile().MilestonePending()) << c.name;
        EXPECT_EQ(Box().GetSpeaker(), 3);
        EXPECT_EQ(RandomSource::Instance().Generator().Next(), replay.Next()) << c.name << ": the default's draws only";
    }
    SetUp();
    profile().AssistNoticePending = true;
    Next(48, 53);
    Milestone();
    EXPECT_TRUE(profile().FirstMilestoneSeen());
    EXPECT_TRUE(profile().SeenLine45()) << "line 44 also marks 45";
    // This talk draws twice: the default, skipped here, and then the small talk from 57 to 61 that
    // is shown.
    Next(48, 53);
    EXPECT_EQ(Milestone(), Next(57, 62)) << "nothing pending: small talk after the default draw";
}

TEST_F(DialogueTriggersTest, TheUnlockSpeakerWalksHisRulesInOrder) {
    EXPECT_EQ(profile().SpeakerOneRevealed(), 1) << "a new profile counts as revealed";
    profile().ProgressStage = 0;
    EXPECT_EQ(Unlock(), Next(18, 23)) << "not revealed yet";
    EXPECT_EQ(Box().GetSpeaker(), 1);
    profile().ProgressStage = 1;
    EXPECT_EQ(Unlock(), 10);
    EXPECT_EQ(Unlock(), 10) << "until text 30 is read";
    profile().SetSecondTalkDone();
    EXPECT_EQ(Unlock(), 11);
    EXPECT_EQ(Unlock(), 11) << "again while no option is unlocked";
    profile().UnlockedOptions = 1;
    profile().LastRunFlag = true;
    profile().RunCount = 3;
    EXPECT_EQ(Unlock(), 35);
    EXPECT_EQ(Unlock(), 115);
    profile().CollectionItem1 = profile().CollectionItem2 = profile().CollectionItem3 = true;
    profile().CollectionItem4 = profile().CollectionItem5 = true;
    // All five items are owned at once, yet each talk gives a single line, in rising order. The
    // counter checked below keeps the place and ends at 5.
    for (const std::int32_t line : {107, 108, 109, 110, 111}) {
        EXPECT_EQ(Unlock(), line);
    }
    EXPECT_EQ(profile().CollectionLinesShown(), 5);
    profile().SetSecretFoundAndUnlockAchievement();
    EXPECT_EQ(Unlock(), 36);

    Room plain;
    Room featured;
    featured.SetFeatureBCell(3, 4);
    featured.featureBKind = 2;
    // A fresh profile with the earlier rules already met or marked as seen, so the walk gets as
    // far as the rule for a featured room.
    SetUp();
    profile().ProgressStage = 1;
    profile().SetSecondTalkDone();
    profile().SetSeenLine11();
    profile().UnlockedOptions = 1;
    profile().SetSeenLine36();
    EXPECT_EQ(Unlock(), Next(12, 17)) << "rule 12 needs a room";
    EXPECT_EQ(Unlock(&plain), Next(12, 17)) << "rule 12 needs a room with a feature";
    EXPECT_EQ(Unlock(&featured), 37);
    EXPECT_EQ(Unlock(&featured), 38);
    EXPECT_EQ(Unlock(), 38) << "repeats until the entry list is opened";
    profile().SetEntryListOpened();
    profile().MarkFirstTalkDone();
    // From here each condition is switched on just before its talk and gives one line once: 17,
    // 80, 62 and 84. With all of them said, small talk from 12 to 16 is what remains.
    EXPECT_EQ(Unlock(), 17);
    Found(6);
    EXPECT_EQ(Unlock(), 80);
    profile().SetFirstMilestoneSeen();
    EXPECT_EQ(Unlock(), 62);
    Found(4);
    EXPECT_EQ(Unlock(), 84);
    EXPECT_EQ(Unlock(), Next(12, 17));
}

TEST_F(DialogueTriggersTest, LastRunLinesComeOutcomeFirstThenEnding) {
    profile().ProgressStage = 1;
    profile().SetSecondTalkDone();
    profile().SetSeenLine11();
    profile().UnlockedOptions = 1;
    profile().SetSeenLine35();
    profile().SetSeenLine115();
    profile().MarkFirstTalkDone();
    profile().SetSeenLine17();
    profile().LastRunFlag = true;
    profile().RunCount = 2;
    profile().LastRunOutcome = 5;
    EXPECT_EQ(Unlock(), 88);
    EXPECT_TRUE(profile().SeenLine88());
    profile().RunEnd.Kind = 4;
    profile().RunEnd.Variant = 2;
    EXPECT_EQ(Unlock(), 41);
    EXPECT_TRUE(profile().SeenLine41());
    // Both last-run lines are used up, so small talk returns. The prediction also shows that
    // neither of them took a draw.
    EXPECT_EQ(Unlock(), Next(12, 17));
}

}  // namespace
}  // namespace game
