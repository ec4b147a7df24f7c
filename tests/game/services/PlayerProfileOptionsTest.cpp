/*
 * Tests the profile's rules in memory: buying and switching options, collectibles, discovery
 * states, story gates, a hidden input sequence, the plan counter and run markers. Buying options
 * and adding collectibles also earn achievements, which are marked on the profile singleton, so
 * the fixture works on that instance and resets it before and after each test. The Floor
 * singleton, which the story table fills, is cleared afterwards. The last two tests use a local
 * PlayerProfile instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/BalanceData.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"

namespace game {
namespace {

// Lists the numbers in rising order, so the expected lists must be sorted too.
std::vector<std::int32_t> HeldAchievements(const PlayerProfile& profile) {
    std::vector<std::int32_t> held;
    for (std::int32_t n = 0; n < PlayerProfile::AchievementCount; ++n) {
        if (profile.Achievements[static_cast<std::size_t>(n)]) {
            held.push_back(n);
        }
    }
    return held;
}

// The achievement rules unlock through the tracker, which marks the profile singleton: these tests
// work on it, reset.
class ProfileOptions : public testing::Test {
protected:
    ProfileOptions() : profile(PlayerProfile::Instance()) { profile.ResetToDefaults(); }
    // Both singletons outlive the test; rooms left by the story table would otherwise still be
    // there for a later one.
    ~ProfileOptions() override {
        Floor& floor = Floor::Instance();
        floor.rooms.reset();
        floor.currentRoomX = floor.currentRoomY = 0;
        floor.floorVariant = 0;
        profile.ResetToDefaults();
    }

    PlayerProfile& profile;
};

TEST_F(ProfileOptions, CompletingTheFourthGroupUnlocksFourAchievementsInOneCall) {
    const ConstantTables& tables = ConstantTables::Instance();
    profile.UnlockOptions(tables.GetOptionGroupMask(0) | tables.GetOptionGroupMask(1) | tables.GetOptionGroupMask(2));
    const std::uint32_t fourth = tables.GetOptionGroupMask(3);
    // For 0b1100, the inverse plus one ends in 0100, and the two share only 0b0100.
    const std::uint32_t last = fourth & (~fourth + 1);  // its lowest bit
    profile.UnlockOptions(fourth & ~last);
    EXPECT_EQ(HeldAchievements(profile), (std::vector<std::int32_t>{3, 4, 5}));
    // Clears what was earned, so the last option has to bring back 3, 4 and 5 along with 6: the
    // rule looks at the number of whole groups, not just at the newest one.
    profile.Achievements.fill(false);

    profile.UnlockOptions(last);

    EXPECT_EQ(HeldAchievements(profile), (std::vector<std::int32_t>{3, 4, 5, 6}));
    EXPECT_EQ(profile.EnabledOptions, profile.UnlockedOptions);
}

TEST_F(ProfileOptions, ToggleRemoveAndTheActiveTests) {
    profile.UnlockOptions(0b110u | (1u << 30));
    profile.ToggleOptions(0b010u);
    EXPECT_EQ(profile.EnabledOptions, 0b100u | (1u << 30));
    // One of the two is on: both go off.
    profile.ToggleOptions(0b110u);
    EXPECT_EQ(profile.EnabledOptions, 1u << 30);
    // Neither of the two is on now, so both go on. Bit 30 is outside the mask and stays as it was.
    profile.ToggleOptions(0b110u);
    EXPECT_EQ(profile.EnabledOptions, 0b110u | (1u << 30));

    profile.EnabledOptions |= 1u << 7;  // switched on but never bought
    // Active means bought and enabled, so 7 fails. 31 is a valid number that is not set, while -1
    // and 32 are out of range and must answer false.
    const struct {
        std::int32_t n;
        bool active;
    } cases[] = {{1, true}, {2, true}, {0, false}, {7, false}, {30, true}, {31, false}, {-1, false}, {32, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(profile.IsOptionActive(c.n), c.active) << c.n;
    }
    EXPECT_TRUE(profile.IsOptionActive30());
    EXPECT_TRUE(profile.IsOptionActive2());
    EXPECT_FALSE(profile.IsOptionActive7());

    // Takes the bits out of both masks. Bit 7 was not named and stays enabled.
    profile.RemoveOptions(0b010u | (1u << 30));
    EXPECT_EQ(profile.UnlockedOptions, 0b100u);
    EXPECT_EQ(profile.EnabledOptions, 0b100u | (1u << 7));
}

TEST_F(ProfileOptions, CollectibleGroupsBringTheirAchievements) {
    // Each group has five bits, 0-4, 5-9 and 10-14, for achievements 23, 24 and 25. 0x3C0 has bits
    // 6 to 9, and bit 5 makes it 0x3E0, the whole second group; 0x07 with bit 4 still lacks bit 3.
    const struct {
        const char* what;
        std::uint32_t held;
        std::uint32_t added;
        std::vector<std::int32_t> achievements;
    } cases[] = {
        {"the last of group 1", 0x0Fu, 1u << 4, {23}},
        {"group 1 not yet whole", 0x07u, 1u << 4, {}},
        {"nothing added to a whole group", 0x1Fu, 0u, {}},
        {"the last of group 2", 0x3C0u, 1u << 5, {24}},
        {"the last of group 3", 0x3C00u, 1u << 14, {25}},
        // A value with bits of two groups counts for the group whose range the value falls in.
        {"the last bits of groups 1 and 2 at once", 0x0Fu | 0x3C0u, (1u << 4) | (1u << 5), {24}},
    };
    for (const auto& c : cases) {
        profile.ResetToDefaults();
        profile.CollectibleBits = c.held;
        // In the last row the added value is 0x30, above the first group's highest value 0x1F, so
        // only the second group earns its achievement though both are now whole.
        profile.AddCollectibleBits(c.added);
        EXPECT_EQ(profile.CollectibleBits, c.held | c.added) << c.what;
        EXPECT_EQ(HeldAchievements(profile), c.achievements) << c.what;
    }
    profile.CollectibleBits = 1u << 7;
    EXPECT_TRUE(profile.HasCollectible(7));
    // Numbers wrap at 32: 39 - 32 = 7, the bit that is set.
    EXPECT_TRUE(profile.HasCollectible(39));
    EXPECT_FALSE(profile.HasCollectible(8));
}

TEST_F(ProfileOptions, TheStageMissesACollectible) {
    // A stage looks at the same place in each group of five: mode 3 at bits 2, 7 and 12, mode 6 at
    // 4, 9 and 14. Modes 1 and 7 report nothing missing even with no bits held, and neither does a
    // profile without the collectibles flag.
    const struct {
        bool shown;
        std::int32_t mode;
        std::uint32_t bits;
        bool missing;
    } cases[] = {
        {true, 3, (1u << 2) | (1u << 7), true},
        {true, 3, (1u << 2) | (1u << 7) | (1u << 12), false},
        {false, 3, 0u, false},
        {true, 1, 0u, false},
        {true, 0, (1u << 0) | (1u << 5) | (1u << 10), false},
        {true, 6, (1u << 4) | (1u << 9), true},
        {true, 6, (1u << 4) | (1u << 9) | (1u << 14), false},
        {true, 7, 0u, false},
    };
    for (const auto& c : cases) {
        profile.ResetToDefaults();
        if (c.shown) {
            profile.SetCollectiblesFlag();
        }
        profile.GameMode = c.mode;
        profile.CollectibleBits = c.bits;
        EXPECT_EQ(profile.StageHasMissingCollectible(), c.missing) << c.mode << " " << c.bits;
    }
    profile.GameMode = 0;
}

TEST_F(ProfileOptions, DiscoveryIsNeverLowered) {
    profile.DiscoveryGroup0.assign(3, 0);
    profile.DiscoveryGroup2.assign(3, 0);
    profile.DiscoveryTemplates.assign(7, 0);
    // The steps build on one another. A lower state is ignored, as are indexes 3 and -1, and
    // groups 3 and 5 leave the checked arrays alone. Group 4 is DiscoveryTemplates, where state 3
    // is refused, so entry 5 stays at 1.
    const struct {
        std::int32_t group, index, state;
    } steps[] = {{0, 1, 2}, {0, 1, 1}, {0, 2, 1}, {0, 2, 0}, {0, 3, 2}, {0, -1, 2},
                 {2, 0, 2}, {3, 0, 2}, {5, 0, 2}, {4, 6, 2}, {4, 5, 1}, {4, 5, 3}};
    for (const auto& s : steps) {
        profile.SetDiscoveryState(s.group, s.index, s.state);
    }
    EXPECT_EQ(profile.DiscoveryGroup0, (std::vector<std::int32_t>{0, 2, 1}));
    EXPECT_EQ(profile.DiscoveryGroup2, (std::vector<std::int32_t>{2, 0, 0}));
    EXPECT_EQ(profile.DiscoveryTemplates, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 1, 2}));
    EXPECT_TRUE(profile.IsTemplateFound6());
    EXPECT_FALSE(profile.IsTemplateFound5());
    // Leaves entries 0 to 5, so asking for entry 6 must answer false and not read past the end.
    profile.DiscoveryTemplates.resize(6);
    EXPECT_FALSE(profile.IsTemplateFound6());
}

// The flags and values of one row of the story table.
struct StoryState {
    std::vector<std::int32_t> flags;
    // Does nothing by default, so a row can list flags alone and the loop can call it without a
    // check.
    std::function<void(PlayerProfile&, Floor&)> more = [](PlayerProfile&, Floor&) {};
};

struct StoryAnswers {
    // Rows fill these by position, so the order must stay: the progress gate, story gates A, B and
    // C, then whether a line is pending.
    bool gate, a, b, c, pending;
};

TEST_F(ProfileOptions, TheProgressGateStoryGatesAndPendingLine) {
    // Rows from "talked": the first talks done, options bought, nothing pending.
    const std::vector<std::int32_t> talked = {8, 9, 10, 11, 34, 35};
    const auto with = [&](std::vector<std::int32_t> more) {
        std::vector<std::int32_t> flags = talked;
        flags.insert(flags.end(), more.begin(), more.end());
        return flags;
    };
    const auto found = [](std::vector<std::int32_t> entries) {
        return [entries](PlayerProfile& p, Floor&) {
            for (const std::int32_t k : entries) {
                p.DiscoveryTemplates[static_cast<std::size_t>(k)] = 2;
            }
        };
    };
    const auto lastRun = [](std::uint32_t runs, std::int32_t outcome, std::int32_t endKind, std::int32_t variant) {
        return [=](PlayerProfile& p, Floor&) {
            p.LastRunFlag = true;
            p.RunCount = runs;
            p.LastRunOutcome = outcome;
            p.RunEnd.Kind = endKind;
            p.RunEnd.Variant = variant;
        };
    };
    const auto secretSpot = [](std::int32_t kind) {
        return [kind](PlayerProfile&, Floor& floor) {
            // EvaluateUnlockState is given no room, so the spot must be in the room at the current
            // position, cell (1, 0) of this 2 x 2 floor.
            floor.rooms.emplace(2, 2);
            auto room = std::make_unique<Room>();
            room->featureBCell = {3, 4};
            room->featureBKind = static_cast<std::uint8_t>(kind);
            floor.rooms->At(1, 0) = std::move(room);
            floor.currentRoomX = 1;
            floor.currentRoomY = 0;
        };
    };
    // The answers move separately. Flag 18 opens the progress gate and makes a line pending; with
    // 21 and 22 added, both go back to false and gate C opens.
    const struct {
        const char* what;
        StoryState state;
        bool stageZero;
        StoryAnswers answers;
    } rows[] = {
        {"a new profile", {{}}, true, {true, true, true, false, false}},
        {"the first talks done", {talked}, false, {false, false, false, false, false}},
        {"actor 4 found before line 85", {talked, found({4})}, false, {true, false, false, false, true}},
        {"actor 4 found after lines 84 and 85", {with({27, 28}), found({4})}, false, {false, false, false, false, false}},
        {"first milestone seen", {with({18})}, false, {true, false, false, false, true}},
        {"first milestone, lines 62 and 63 seen", {with({18, 21, 22})}, false, {false, false, false, true, false}},
        {"the final actor found", {with({22, 36}), found({6})}, false, {true, true, true, true, true}},
        {"the final actor found and both met", {with({22, 36, 23, 25, 26}), found({6})}, false,
         {false, false, false, true, false}},
        {"the final actor met in the other variant", {with({22, 36, 23, 26}), found({6})}, false,
         {false, true, false, true, false}},
        {"the final actor met, second variant",
         {with({22, 36, 23, 26}),
          [&](PlayerProfile& p, Floor& f) {
              found({6})(p, f);
              // The loop sets variant 1, where the same flags open gates A and C only. Variant 2
              // opens the progress gate as well.
              f.floorVariant = 2;
          }},
         false, {true, true, false, true, false}},
        {"the final stage before the first talk", {{9, 10, 34, 35}, [](PlayerProfile& p, Floor&) { p.GameMode = 7; }},
         false, {false, false, false, false, false}},
        {"an assist notice waiting", {talked, [](PlayerProfile& p, Floor&) { p.AssistNoticePending = true; }}, false,
         {false, false, false, true, false}},
        {"nothing bought", {talked, [](PlayerProfile& p, Floor&) { p.UnlockedOptions = 0; }}, false,
         {false, false, false, false, true}},
        {"line 11 not seen", {{8, 9, 11, 34, 35}}, false, {false, false, false, false, true}},
        {"a second run", {talked, lastRun(2, 0, 0, 0)}, false, {false, false, false, false, true}},
        {"a second run, line 35 seen", {with({12}), lastRun(2, 0, 0, 0)}, false, {false, false, false, false, false}},
        {"a third run, line 35 seen", {with({12}), lastRun(3, 0, 0, 0)}, false, {false, false, false, false, true}},
        {"two items, one line", {talked, [](PlayerProfile& p, Floor&) {
                                     p.CollectionItem2 = p.CollectionItem4 = true;
                                     // The counter is held against the number of items: two items
                                     // with one line heard leave a line pending, and a counter of
                                     // 2 settles it.
                                     p.DialogueCounter = 1;
                                 }},
         false, {false, false, false, false, true}},
        {"two items, two lines", {talked, [](PlayerProfile& p, Floor&) {
                                      p.CollectionItem2 = p.CollectionItem4 = true;
                                      p.DialogueCounter = 2;
                                  }},
         false, {false, false, false, false, false}},
        {"the secret found", {with({38})}, false, {false, false, false, false, true}},
        {"line 36 seen, no secret spot here", {with({38, 39})}, false, {false, false, false, false, false}},
        {"line 36 seen in a room with a secret spot", {with({38, 39}), secretSpot(1)}, false,
         {false, false, false, false, true}},
        {"line 36 seen in a room with an empty secret spot", {with({38, 39}), secretSpot(0)}, false,
         {false, false, false, false, false}},
        {"line 37 seen", {with({38, 39, 40})}, false, {false, false, false, false, true}},
        {"line 17 not seen", {{8, 9, 10, 34, 35}}, false, {false, false, false, false, true}},
        {"a run ended in stage 5", {with({12, 37}), lastRun(3, 5, 0, 0)}, false, {false, false, false, false, true}},
        {"a run ended in stage 5, line 88 seen", {with({12, 37, 31}), lastRun(3, 5, 0, 0)}, false,
         {false, false, false, false, false}},
        {"ending 2", {with({12, 37, 13}), lastRun(3, 5, 4, 2)}, false, {false, false, false, false, true}},
        {"ending 2, line 41 seen", {with({12, 37, 15}), lastRun(3, 5, 4, 2)}, false,
         {false, false, false, false, false}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        profile.ResetToDefaults();
        profile.DiscoveryTemplates.assign(7, 0);
        profile.GameMode = 0;
        profile.AssistNoticePending = false;
        profile.LastRunFlag = false;
        profile.RunEnd = {};
        profile.LastRunOutcome = 0;
        profile.ProgressStage = row.stageZero ? 0 : 1;
        // One option is bought, since an empty mask alone makes a line pending.
        profile.UnlockedOptions = 1;
        Floor& floor = Floor::Instance();
        // Drops the room of an earlier row, so only rows that use secretSpot have a spot.
        floor.rooms.reset();
        floor.floorVariant = 1;
        for (const std::int32_t n : row.state.flags) {
            profile.SetStoryFlag(n);
        }
        // Comes last, because some rows override the values above, such as UnlockedOptions or
        // floorVariant.
        row.state.more(profile, floor);
        EXPECT_EQ(profile.IsProgressGateOpen(), row.answers.gate);
        EXPECT_EQ(profile.IsStoryGateA(), row.answers.a);
        EXPECT_EQ(profile.IsStoryGateB(), row.answers.b);
        EXPECT_EQ(profile.IsStoryGateC(), row.answers.c);
        EXPECT_EQ(profile.EvaluateUnlockState(), row.answers.pending);
    }
    profile.GameMode = 0;
    profile.AssistNoticePending = false;
    profile.LastRunFlag = false;
    profile.ProgressStage = 0;
}

TEST_F(ProfileOptions, TheHiddenSequenceTogglesTheSlotBonusAndRestartsOnAWrongPress) {
    PlayerProfile local;
    const auto& sequence = BalanceData::HiddenInputSequence;
    // Feeds the codes from the first index up to, but not including, the second and returns the
    // answer to the last one.
    const auto press = [&](std::int32_t from, std::int32_t to) {
        bool completed = false;
        for (std::int32_t k = from; k < to; ++k) {
            completed = local.AdvanceInputSequence(sequence[static_cast<std::size_t>(k)]);
        }
        return completed;
    };
    ASSERT_TRUE(press(0, 10));
    EXPECT_TRUE(local.SlotBonusFlag);
    EXPECT_EQ(local.InputSequenceState, 0);

    // A wrong press at state 6 starts again from nothing; the first code there starts at state 1.
    press(0, 6);
    EXPECT_FALSE(local.AdvanceInputSequence(5));
    EXPECT_EQ(local.InputSequenceState, 0);
    // State 4 expects another code, but a first code pressed there counts as a new start, giving 1
    // and not 0.
    press(0, 4);
    EXPECT_FALSE(local.AdvanceInputSequence(sequence[0]));
    EXPECT_EQ(local.InputSequenceState, 1);
    // Codes 1 to 8 lead from state 1 to state 9, one short of the end.
    EXPECT_FALSE(press(1, 9));
    EXPECT_TRUE(local.AdvanceInputSequence(sequence[9]));
    EXPECT_FALSE(local.SlotBonusFlag) << "a second completion toggles it back";

    // State 1 does not restart on the first code (it is not the expected one there).
    EXPECT_FALSE(local.AdvanceInputSequence(sequence[0]));
    EXPECT_FALSE(local.AdvanceInputSequence(sequence[0]));
    EXPECT_EQ(local.InputSequenceState, 0);

    // 10 is past the last index, 9, but this press still completes and switches the bonus on. At
    // 11 the press is refused and the state stays.
    local.InputSequenceState = 10;
    EXPECT_TRUE(local.AdvanceInputSequence(4));
    EXPECT_TRUE(local.SlotBonusFlag);
    local.InputSequenceState = 11;
    EXPECT_FALSE(local.AdvanceInputSequence(sequence[0]));
    EXPECT_EQ(local.InputSequenceState, 11);
}

TEST_F(ProfileOptions, ThePlanAndTheRunMarkers) {
    PlayerProfile local;
    local.ResetPlan();
    EXPECT_GE(local.PlanThreshold, 30);
    EXPECT_LE(local.PlanThreshold, 119);
    EXPECT_EQ(local.PlanCounter, 0);
    // 25 is below the smallest threshold, 30, and 225 is above the largest, 119, so the counter
    // must end at the threshold whatever was drawn.
    local.AddPlanProgress(25);
    local.AddPlanProgress(200);
    EXPECT_EQ(local.PlanCounter, local.PlanThreshold);
    // The counter is at least 30 here, so a plain 32-bit sum would overflow; it must stay at the
    // threshold all the same.
    local.AddPlanProgress(0x7FFF'FFFF);
    EXPECT_EQ(local.PlanCounter, local.PlanThreshold);

    local.RunMarkers.assign(3, false);
    // Only 1 lies inside the three markers. -1 and 3 are ignored when set and answer false when
    // asked.
    for (const std::int32_t n : {-1, 1, 3}) {
        local.SetRunMarker(n);
    }
    EXPECT_EQ(local.RunMarkers, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(local.IsRunMarkerSet(1));
    EXPECT_FALSE(local.IsRunMarkerSet(3));
    EXPECT_FALSE(local.IsRunMarkerSet(-1));
}

}  // namespace
}  // namespace game
