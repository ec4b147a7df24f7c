/*
 * Checks PlayerProfile: its defaults, reset, discovery arrays, resumable run, counters and
 * numbered story flags, and also TimeParts. Most tests act on a local profile, fill it by hand or
 * through its methods, then compare fields. Where record categories matter, Databases encodes them
 * as bytes and lets the two database classes parse them, and SizeDiscoveryArrays takes its counts
 * and order from the result. Some effects land outside the local profile: achievements go to the
 * PlayerProfile singleton, room activations are counted by the Floor singleton, and the tutorial
 * mode lives in GameSettings. Tests that touch those clear, difference or restore them, since the
 * singletons outlive a test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/floors/Floor.h"
#include "game/menus/GameSettings.h"
#include "game/services/AchievementTracker.h"
#include "game/services/PlayerProfile.h"
#include "game/services/TimeParts.h"

namespace game {
namespace {

using Categories = std::vector<std::int32_t>;

// Records that hold nothing but their category value, as an int32 each.
void ReadCategory(auto& record, fw::BinaryReader& reader, std::int32_t) { record.CategoryValue = reader.ReadInt32(); }

// Writes one section as the record count followed by the records, so {1, 0} becomes the int32
// values 2, 1, 0. An empty list still writes its count of 0, which keeps the sections after it in
// place.
void FillSection(fw::BinaryWriter& writer, const Categories& categories) {
    writer.WriteInt32(static_cast<std::int32_t>(categories.size()));
    for (const std::int32_t category : categories) {
        writer.WriteInt32(category);
    }
}

// The two actor databases with records of the given category values, read like a data file.
struct Databases {
    // The group database takes three sections from one stream, so they must be written in the
    // order group 0, 1, 2; the template database takes a single section from a stream of its own.
    // A record's index is its position in the list, its category the value there. The lambdas give
    // ReadCategory, a template through its auto parameter, a concrete record type for each
    // database.
    Databases(const Categories& group0, const Categories& group1, const Categories& group2, const Categories& featured)
        : groups([](TemplateB& r, fw::BinaryReader& reader, std::int32_t i) { ReadCategory(r, reader, i); }),
          templates([](TemplateA& r, fw::BinaryReader& reader, std::int32_t i) { ReadCategory(r, reader, i); }) {
        std::vector<std::uint8_t> b;
        fw::BinaryWriter writer(b);
        FillSection(writer, group0);
        FillSection(writer, group1);
        FillSection(writer, group2);
        fw::BinaryReader groupReader(b);
        groups.Read(groupReader);
        std::vector<std::uint8_t> a;
        fw::BinaryWriter featuredWriter(a);
        FillSection(featuredWriter, featured);
        fw::BinaryReader featuredReader(a);
        templates.Read(featuredReader);
    }

    TemplateBDatabase groups;
    TemplateADatabase templates;
};

// Covers the state right after construction, before SizeDiscoveryArrays has run. Whole vectors are
// compared where size and fill both matter, such as 45 levels of -1.
TEST(PlayerProfile, ConstructionSetsTheDefaults) {
    const PlayerProfile profile;
    for (const bool achievement : profile.Achievements) {
        EXPECT_FALSE(achievement);
    }
    EXPECT_EQ(profile.Achievements.size(), 42u);
    EXPECT_EQ(profile.OptionSelection0, 1);
    EXPECT_EQ(profile.OptionSelection10, 0);
    EXPECT_EQ(profile.UpgradeCapacity, 6);
    // The threshold is drawn at random, so its range is checked and not one value.
    EXPECT_GE(profile.PlanThreshold, 30);
    EXPECT_LE(profile.PlanThreshold, 119);
    EXPECT_EQ(profile.RunFlagLevels, std::vector<std::int32_t>(45, -1));
    EXPECT_EQ(profile.LevelEntries, std::vector<std::uint32_t>(26, 0u));
    EXPECT_EQ(profile.GameMode, 0);
    // Construction ends with an uncounted run start.
    EXPECT_EQ(profile.Health, 7);
    EXPECT_EQ(profile.FloorNumber, 1);
    EXPECT_EQ(profile.RunCount, 0u);
    EXPECT_EQ(profile.RunChoice, 3);
    EXPECT_FALSE(profile.SelectionsActive);
    EXPECT_FALSE(profile.HasSavedRun);
    EXPECT_EQ(profile.Snapshot.GameMode, RunSnapshot::EmptyMode);
    for (std::int32_t n = 0; n < PlayerProfile::StoryFlagCount; ++n) {
        EXPECT_FALSE(profile.StoryFlag(n)) << n;
    }
    // Both arrays get their length from the databases, so a profile that was never sized has no
    // elements to index.
    EXPECT_TRUE(profile.DiscoveryGroup0.empty());
    EXPECT_TRUE(profile.RunMarkers.empty());
}

// Repeats the construction because one draw says little about the ends of the range. Both ends are
// inclusive, which leaves 90 possible values for the 500 draws.
TEST(PlayerProfile, PlanThresholdIsDrawnIn30To119) {
    for (int k = 0; k < 500; ++k) {
        PlayerProfile profile;
        EXPECT_GE(profile.PlanThreshold, 30);
        EXPECT_LE(profile.PlanThreshold, 119);
    }
}

// Separates what ResetToDefaults clears, the lasting progress and the saved run, from what it must
// leave alone: the run in progress and the order arrays. Each field gets a value other than its
// default first, since a field left at its default would pass whether or not the reset reached it.
TEST(PlayerProfile, ResetKeepsTheRunAndTheOrderArrays) {
    const Databases databases({1, 0}, {0}, {2, 1, 0}, {0, 1});
    PlayerProfile profile;
    // Sizing must come first: it gives RunMarkers its three elements, one per record of group 2,
    // and the write to RunMarkers[1] below relies on that.
    profile.SizeDiscoveryArrays(databases.groups, databases.templates);

    profile.DiscoveryGroup0 = {2, 1};
    profile.DiscoveryTemplates = {2, 2};
    profile.UnlockedOptions = 0xFFu;
    profile.EnabledOptions = 0x0Fu;
    profile.UpgradeCapacity = 7;
    profile.CarriedRunFlag = 1u << 3;
    profile.SetStoryFlag(12);
    profile.CollectionItem3 = true;
    profile.OptionSelection0 = 2;
    profile.OptionSelection4 = 2;
    profile.BestOptionScore = 5;
    profile.Achievements[41] = true;
    profile.SecondaryFlags[9] = true;
    profile.RecentRunScores[4] = 3.5f;
    profile.StatTotal4 = 9;
    profile.TotalPlayTime = 100.0;
    profile.ModeRecord2 = -3;
    profile.MenuFlagA = true;
    profile.HasSavedRun = true;
    profile.Snapshot.GameMode = 3;
    // From here on the fields belong to the current run. Health 4, GameMode 5 and level 1 differ
    // from the 7, 0 and -1 that construction leaves, so a reset that also began a new run would be
    // noticed.
    profile.Health = 4;
    profile.GameMode = 5;
    profile.RunFlags = 0x10;
    profile.RunFlagLevels[4] = 1;
    profile.RunMarkers[1] = true;
    profile.StreakCount = 6;
    // Copied before the reset, to compare with afterwards. The order arrays come from the
    // databases and hold no progress, so clearing them would lose the category lookup until the
    // next sizing.
    const std::vector<std::int32_t> order0 = profile.DiscoveryOrder0;
    const std::vector<std::int32_t> order2 = profile.DiscoveryOrder2;

    profile.ResetToDefaults();

    // The entries go back to 0 but the array keeps its two elements, so indexing by record stays
    // valid without another sizing.
    EXPECT_EQ(profile.DiscoveryGroup0, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(profile.DiscoveryTemplates, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(profile.DiscoveryOrder0, order0);
    EXPECT_EQ(profile.DiscoveryOrder2, order2);
    EXPECT_EQ(profile.UnlockedOptions, 0u);
    EXPECT_EQ(profile.EnabledOptions, 0u);
    EXPECT_EQ(profile.UpgradeCapacity, 6);
    EXPECT_EQ(profile.CarriedRunFlag, 0u);
    EXPECT_FALSE(profile.StoryFlag(12));
    EXPECT_FALSE(profile.CollectionItem3);
    EXPECT_EQ(profile.OptionSelection0, 1);
    EXPECT_EQ(profile.OptionSelection4, 0);
    EXPECT_EQ(profile.BestOptionScore, 0);
    EXPECT_FALSE(profile.Achievements[41]);
    EXPECT_FALSE(profile.SecondaryFlags[9]);
    EXPECT_EQ(profile.RecentRunScores[4], 0.0f);
    EXPECT_EQ(profile.StatTotal4, 0u);
    EXPECT_EQ(profile.TotalPlayTime, 0.0);
    EXPECT_EQ(profile.ModeRecord2, 0);
    EXPECT_FALSE(profile.MenuFlagA);
    EXPECT_FALSE(profile.HasSavedRun);
    EXPECT_EQ(profile.Snapshot.GameMode, RunSnapshot::EmptyMode);
    // The run goes on untouched.
    EXPECT_EQ(profile.Health, 4);
    EXPECT_EQ(profile.GameMode, 5);
    EXPECT_EQ(profile.RunFlags, 0x10u);
    EXPECT_EQ(profile.RunFlagLevels[4], 1);
    EXPECT_TRUE(profile.RunMarkers[1]);
    EXPECT_EQ(profile.StreakCount, 6);
}

TEST(PlayerProfile, DiscoveryArraysTakeTheDatabaseCounts) {
    // Group 0 names its categories out of order, group 2 twice names category 1 and never 2.
    const Databases databases({2, 0, 1}, {}, {1, 1, 3, 0}, {1, 0});
    // An order array is the inverse of its group's category list: the element at a category holds
    // the index of the record naming it. In group 0, record 0 names category 2, record 1 names 0
    // and record 2 names 1, which gives {1, 2, 0}. In group 2, records 0 and 1 both name category
    // 1, so index 1 replaces index 0 there.
    PlayerProfile profile;
    profile.SizeDiscoveryArrays(databases.groups, databases.templates);
    EXPECT_EQ(profile.DiscoveryGroup0, (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_TRUE(profile.DiscoveryGroup1.empty());
    EXPECT_EQ(profile.DiscoveryGroup2, (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(profile.DiscoveryTemplates, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(profile.DiscoveryOrder0, (std::vector<std::int32_t>{1, 2, 0}));
    EXPECT_TRUE(profile.DiscoveryOrder1.empty());
    // The later of two records wins; a category no record names stays empty (-1, never record 0).
    EXPECT_EQ(profile.DiscoveryOrder2, (std::vector<std::int32_t>{3, 1, -1, 2}));
    EXPECT_EQ(profile.DiscoveryTemplateOrder, (std::vector<std::int32_t>{1, 0}));
    // The run markers follow the count of group 2, which has four records here, and not the number
    // of distinct categories, which is three.
    EXPECT_EQ(profile.RunMarkers, std::vector<bool>(4, false));

    // A second sizing discards what the first held.
    profile.DiscoveryGroup0 = {2, 2, 2};
    profile.RunMarkers[0] = true;
    // Group 0 shrinks from three records to one while group 1 grows from none to two, so both
    // directions are covered, as is a template array that becomes empty.
    const Databases smaller({0}, {0, 1}, {0}, {});
    profile.SizeDiscoveryArrays(smaller.groups, smaller.templates);
    EXPECT_EQ(profile.DiscoveryGroup0, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(profile.DiscoveryGroup1, (std::vector<std::int32_t>{0, 0}));
    EXPECT_TRUE(profile.DiscoveryTemplates.empty());
    EXPECT_TRUE(profile.DiscoveryTemplateOrder.empty());
    EXPECT_EQ(profile.RunMarkers, std::vector<bool>{false});
}

// A category has to lie between 0 and its own group's record count minus 1, because it is used as
// an index into an order array of that length. The test also requires a failed sizing to leave the
// earlier arrays as they were.
TEST(PlayerProfile, ACategoryOutsideItsGroupIsAnErrorThatChangesNothing) {
    const Databases good({0, 1}, {0}, {0}, {0});
    // Each row differs from the good databases in one list, so the row's name tells which check
    // failed. In {0, 2} there are two records, so 1 is the highest category allowed and 2 is
    // refused.
    struct Case {
        const char* name;
        Categories group0, group1, group2, featured;
    };
    const std::vector<Case> cases = {
        {"group 0 past the end", {0, 2}, {0}, {0}, {0}},
        {"group 1 negative", {0, 1}, {-1}, {0}, {0}},
        {"group 2 past the end", {0, 1}, {0}, {1}, {0}},
        {"featured past the end", {0, 1}, {0}, {0}, {5}},
    };
    for (const Case& c : cases) {
        const Databases bad(c.group0, c.group1, c.group2, c.featured);
        PlayerProfile profile;
        profile.SizeDiscoveryArrays(good.groups, good.templates);
        // A non-zero entry makes a partial update visible: arrays that had been resized or zeroed
        // before the throw would no longer read {0, 2}. The featured row matters most here, since
        // its three groups are valid and the error comes from the other database.
        profile.DiscoveryGroup0[1] = 2;
        EXPECT_THROW(profile.SizeDiscoveryArrays(bad.groups, bad.templates), fw::IndexOutOfRangeError) << c.name;
        EXPECT_EQ(profile.DiscoveryGroup0, (std::vector<std::int32_t>{0, 2})) << c.name;
        EXPECT_EQ(profile.DiscoveryOrder1, (std::vector<std::int32_t>{0})) << c.name;
        EXPECT_EQ(profile.RunMarkers.size(), 1u) << c.name;
    }
}

// The product path: the start-up load sizes the singleton from the loaded singletons, which are
// empty until records of their kinds can be read.
TEST(PlayerProfile, SizingFromTheLoadedDatabases) {
    // Sizes are compared with the counts the singletons report, not with fixed numbers, so the
    // test holds whether or not records have been loaded in this process.
    PlayerProfile profile;
    profile.SizeDiscoveryArrays();
    EXPECT_EQ(profile.DiscoveryGroup0.size(), static_cast<std::size_t>(TemplateBDatabase::Instance().Count(0)));
    EXPECT_EQ(profile.DiscoveryTemplates.size(), static_cast<std::size_t>(TemplateADatabase::Instance().Count()));
    EXPECT_EQ(profile.RunMarkers.size(), static_cast<std::size_t>(TemplateBDatabase::Instance().Count(2)));
}

TEST(PlayerProfile, ClearingTheSnapshotEndsTheResumableRun) {
    GameSettings& settings = GameSettings::Instance();
    // Remembered because the settings are a singleton shared with other tests; the last line of
    // this test puts the mode back. EXPECT checks let the test run on after a failure, so that
    // line is still reached.
    const std::int32_t tutorial = settings.TutorialMode();
    PlayerProfile profile;
    profile.HasSavedRun = true;
    RunSnapshot& snapshot = profile.Snapshot;
    // Builds a small saved run by hand: a room position, all five cell layers, a health and a
    // mode, next to the HasSavedRun flag set above.
    snapshot.RoomX = snapshot.RoomY = 0;
    snapshot.CellLayerA.emplace(1, 1);
    snapshot.CellLayerB.emplace(1, 1);
    snapshot.CellFlags.emplace(1, 1);
    snapshot.CellLayerC.emplace(1, 1);
    snapshot.CellContents.emplace(1, 1);
    snapshot.Health = 3;
    snapshot.GameMode = 2;

    settings.SetTutorialMode(2);
    EXPECT_TRUE(profile.HasResumableRun());
    EXPECT_TRUE(profile.CanResumeRun());
    EXPECT_EQ(profile.GetSnapshot(), profile.Snapshot);
    // Not while the guided introduction is under way.
    settings.SetTutorialMode(1);
    // The saved run itself still counts as resumable; the tutorial mode of 1 makes CanResumeRun
    // alone refuse it. With mode 2 both agree again.
    EXPECT_TRUE(profile.HasResumableRun());
    EXPECT_FALSE(profile.CanResumeRun());
    settings.SetTutorialMode(2);

    profile.ClearRunSnapshot();
    EXPECT_FALSE(profile.CanResumeRun());
    EXPECT_FALSE(profile.HasSavedRun);
    // Comparing with a default snapshot covers the cell layers, the room and the health too, not
    // just the mode that marks it empty.
    EXPECT_EQ(profile.Snapshot, RunSnapshot());
    settings.SetTutorialMode(tutorial);
}

// Parts are cut towards zero and not rounded, so 59.999 seconds stay 59 seconds and 999
// milliseconds. For a negative time every non-zero part carries the sign.
TEST(PlayerProfile, TimePartsTruncateEachPart) {
    // In each row the total equals minutes * 60000 + seconds * 1000 + milliseconds. For -61.25
    // that is -60000 - 1000 - 250 = -61250.
    struct Case {
        float seconds;
        std::int32_t minutes, wholeSeconds, milliseconds, total;
    };
    const std::vector<Case> cases = {
        {125.5f, 2, 5, 500, 125500},     {0.0f, 0, 0, 0, 0},
        {59.999f, 0, 59, 999, 59999},    {3600.25f, 60, 0, 250, 3600250},
        {-61.25f, -1, -1, -250, -61250},
    };
    for (const Case& c : cases) {
        const TimeParts parts(c.seconds);
        EXPECT_EQ(parts.Minutes, c.minutes) << c.seconds;
        EXPECT_EQ(parts.Seconds, c.wholeSeconds) << c.seconds;
        EXPECT_EQ(parts.Milliseconds, c.milliseconds) << c.seconds;
        EXPECT_EQ(parts.TotalMilliseconds(), c.total) << c.seconds;
    }
}

// Several readers have names unlike the field or setter behind them, so the pairs are checked
// together here: a setter or field is changed and the matching reader must follow.
TEST(PlayerProfile, CountersAndOneWayFlags) {
    PlayerProfile profile;
    for (int k = 0; k < 12; ++k) {
        profile.IncrementStreak();
    }
    // Twelve increments end at 10, so the streak stops at a ceiling and does not go on counting.
    EXPECT_EQ(profile.StreakCount, 10);
    profile.IncrementDialogueCounter();
    profile.IncrementDialogueCounter();
    EXPECT_EQ(profile.CollectionLinesShown(), 2);

    profile.AchievementBlockB = true;
    profile.RunCounterB = 7;
    // Clearing the block also puts its counter back to 0; the two are set beforehand so that both
    // effects show.
    profile.ClearAchievementBlockB();
    EXPECT_FALSE(profile.AchievementBlockB);
    EXPECT_EQ(profile.RunCounterB, 0);

    profile.AssistNoticePending = true;
    EXPECT_TRUE(profile.MilestonePending());
    profile.ClearAssistNotice();
    EXPECT_FALSE(profile.StartRoomFlag1());

    profile.SetSeenLine112();
    EXPECT_TRUE(profile.ProgressLineShown);
    profile.SetChestPromptAccepted();
    EXPECT_TRUE(profile.SecondaryFlags[0]);
    // The neighbouring flag is checked as well, to show that accepting the prompt sets index 0
    // alone of these two.
    EXPECT_FALSE(profile.SecondaryFlags[1]);
    profile.ProgressStage = 1;
    EXPECT_EQ(profile.SpeakerOneRevealed(), 1);
    profile.SelectionsActive = true;
    EXPECT_TRUE(profile.OptionScoreFlag());

    // Flag numbers run from 0 to 41, so 42 is the first one too high. Reading and setting both
    // refuse a bad number by throwing.
    EXPECT_THROW(profile.StoryFlag(42), fw::IndexOutOfRangeError);
    EXPECT_THROW(profile.SetStoryFlag(-1), fw::IndexOutOfRangeError);
}

// Setting a flag by number: 7 and 38 unlock achievements 7 and 22, 8, 34 and 35 make the floor
// re-activate the current room's objects, every other flag is only stored.
TEST(PlayerProfile, StoryFlagSettersAndTheirSideEffects) {
    // The tracker marks its unlocks in the profile singleton.
    std::array<bool, PlayerProfile::AchievementCount>& held = PlayerProfile::Instance().Achievements;
    for (std::int32_t n = 0; n < PlayerProfile::StoryFlagCount; ++n) {
        PlayerProfile profile;
        // Emptied on every pass because unlocks go to the shared singleton and not to the local
        // profile. Without this, achievement 7 from flag 7 would still be held when the later
        // flags are checked.
        held = {};
        // The floor's count keeps growing over the whole process, so the difference across the
        // call is what gets compared.
        const std::int32_t activationsBefore = Floor::Instance().activateCount;
        profile.SetStoryFlag(n);
        // Reads back all the flags, so a setter that also touched another number would fail here,
        // not just one that missed its own.
        for (std::int32_t m = 0; m < PlayerProfile::StoryFlagCount; ++m) {
            EXPECT_EQ(profile.StoryFlag(m), m == n) << n << " " << m;
        }
        // Gathering the numbers of the held achievements lets one comparison catch both a missing
        // unlock and an unexpected one, and a failure prints which.
        std::vector<std::int32_t> unlocked;
        for (std::int32_t a = 0; a < PlayerProfile::AchievementCount; ++a) {
            if (held[static_cast<std::size_t>(a)]) {
                unlocked.push_back(a);
            }
        }
        const std::vector<std::int32_t> expected = n == 7    ? std::vector<std::int32_t>{7}
                                                   : n == 38 ? std::vector<std::int32_t>{22}
                                                             : std::vector<std::int32_t>{};
        EXPECT_EQ(unlocked, expected) << n;
        // Flags 8, 34 and 35 must cause exactly one activation, the others none; a second
        // activation for one setting would fail too.
        EXPECT_EQ(Floor::Instance().activateCount - activationsBefore, n == 8 || n == 34 || n == 35 ? 1 : 0) << n;
    }
}

// The names the dialogue, menus and floors use for the numbered flags.
TEST(PlayerProfile, StoryFlagNamesReadTheirNumbers) {
    // Pairs a flag number with a named reader and a named setter. The std::function members accept
    // pointers to member functions and call them on the profile passed in. A number may appear
    // twice, as 8 does, when several names stand for the same flag.
    struct Case {
        std::int32_t number;
        std::function<bool(const PlayerProfile&)> read;
        std::function<void(PlayerProfile&)> set;
    };
    const std::vector<Case> cases = {
        {0, &PlayerProfile::ModeOnePlayed, &PlayerProfile::SetModeOnePlayed},
        {2, &PlayerProfile::TutorialFinished, &PlayerProfile::SetTutorialFinished},
        {7, &PlayerProfile::MilestoneFlag, &PlayerProfile::SetMilestoneFlagAndUnlockAchievement},
        {8, &PlayerProfile::FirstTalkDone, &PlayerProfile::SetWorldFlagAndRefresh},
        {8, &PlayerProfile::ObjectRoomsFlag, &PlayerProfile::MarkFirstTalkDone},
        {9, &PlayerProfile::CollectiblesFlag, &PlayerProfile::SetSecondTalkDone},
        {12, &PlayerProfile::SeenLine35, &PlayerProfile::SetSeenLine35},
        {13, &PlayerProfile::SeenLine39, &PlayerProfile::SetSeenLine39},
        {17, &PlayerProfile::SeenLine43, &PlayerProfile::SetSeenLine43},
        {19, &PlayerProfile::SeenLine47, &PlayerProfile::SetSeenLine47},
        {20, &PlayerProfile::SeenLine45, &PlayerProfile::SetSeenLine45},
        {22, &PlayerProfile::StartRoomFlag3, &PlayerProfile::SetSeenLine63},
        {23, &PlayerProfile::ExtraModeFlag, &PlayerProfile::SetSeenLine80},
        {25, &PlayerProfile::MetFlag1, &PlayerProfile::SetSeenLine82},
        {29, &PlayerProfile::SeenLine86, &PlayerProfile::SetSeenLine86},
        {33, &PlayerProfile::SeenLine90, &PlayerProfile::SetSeenLine90},
        {34, &PlayerProfile::ObjectRoomsFlagB, &PlayerProfile::MarkKindOneStoryDone},
        {35, &PlayerProfile::KindTwoStoryDone, &PlayerProfile::MarkKindTwoStoryDone},
        {36, &PlayerProfile::StartRoomFlag2, &PlayerProfile::SetSeenLine106},
        {37, &PlayerProfile::SeenLine115, &PlayerProfile::SetSeenLine115},
        {38, &PlayerProfile::SecretFoundFlag, &PlayerProfile::SetSecretFoundAndUnlockAchievement},
        {40, &PlayerProfile::SeenLine37, &PlayerProfile::SetSeenLine37},
        {41, &PlayerProfile::EntryListOpened, &PlayerProfile::SetEntryListOpened},
    };
    for (const Case& c : cases) {
        // A fresh profile per row lets the reader be seen going from false to true, so a reader
        // tied to another flag cannot pass because of an earlier row.
        PlayerProfile profile;
        EXPECT_FALSE(c.read(profile)) << c.number;
        c.set(profile);
        EXPECT_TRUE(c.read(profile)) << c.number;
        for (std::int32_t m = 0; m < PlayerProfile::StoryFlagCount; ++m) {
            // Checks the name against the number: reader and setter could agree with each other
            // and still both use the wrong flag, which the two checks above would not notice.
            EXPECT_EQ(profile.StoryFlag(m), m == c.number) << c.number << " " << m;
        }
    }
}

}  // namespace
}  // namespace game
