/*
 * Checks which unlock pair reaches the screens shown after a run. Finding an actor or completing a
 * stage leaves a pair in the profile's RunUnlock, and the floor's RecordRunUnlock then puts that
 * pair into PanelSequence, which the screens read. The first test drives this path through a table
 * of actions, and the second follows it across the start of a new run.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "RunProfileFixture.h"
#include "game/floors/Floor.h"
#include "game/services/PlayerProfile.h"

namespace game {
namespace {

using RunUnlock = RunProfileTest;
using Pair = std::array<std::int32_t, 2>;

// What a run did, then the floor's run end: the pair the screens after the run read.
TEST_F(RunUnlock, TheFloorHandsTheRunsLatestFirstFindOrFirstStageToTheScreens) {
    using Run = std::function<void(PlayerProfile&)>;
    // The first number of a pair is 1, 2 or 3 for groups 0, 1 and 2, 4 for group 4 and 5 for a
    // stage; the second is the index or room number passed in. {0, 0} means no unlock, so a find
    // at index 0 of group 0 still differs from it as {1, 0}.
    const struct {
        const char* what;
        Run run;
        Pair panelSequence;
    } rows[] = {
        {"nothing found", [](PlayerProfile&) {}, {0, 0}},
        {"a regular actor of group 1 found", [](PlayerProfile& p) { p.MarkRecordFound(1, 3); }, {2, 3}},
        {"a regular actor of group 0 found", [](PlayerProfile& p) { p.MarkRecordFound(0, 0); }, {1, 0}},
        {"a featured actor found", [](PlayerProfile& p) { p.MarkRecordFound(4, 5); }, {4, 5}},
        {"an actor found before", [](PlayerProfile& p) { p.DiscoveryGroup2[1] = 2, p.MarkRecordFound(2, 1); }, {0, 0}},
        {"an actor only seen before", [](PlayerProfile& p) { p.DiscoveryGroup2[1] = 1, p.MarkRecordFound(2, 1); },
         {3, 1}},
        {"an index past the list", [](PlayerProfile& p) { p.MarkRecordFound(0, 8); }, {0, 0}},
        {"an unknown group", [](PlayerProfile& p) { p.MarkRecordFound(3, 1); }, {0, 0}},
        {"two finds: the later one", [](PlayerProfile& p) { p.MarkRecordFound(4, 2), p.MarkRecordFound(0, 6); },
         {1, 6}},
        {"stage 3 completed for the first time",
         [](PlayerProfile& p) { p.GameMode = 3, p.CheckModeAchievements(14); }, {5, 14}},
        {"stage 3 completed again", [](PlayerProfile& p) {
             // The achievement has to be set before the check, because a stage whose achievement
             // is already held gives no unlock.
             p.GameMode = 3, p.Achievements[11] = true, p.CheckModeAchievements(14);
         },
         {0, 0}},
        {"the final room completed for the first time after the other one",
         [](PlayerProfile& p) { p.GameMode = 7, p.Achievements[32] = true, p.CheckModeAchievements(29); }, {5, 29}},
        {"the boss found, then its stage completed",
         [](PlayerProfile& p) { p.GameMode = 0, p.MarkRecordFound(4, 1), p.CheckModeAchievements(7); }, {5, 7}},
        {"a room of the base level is no stage", [](PlayerProfile& p) { p.GameMode = 1, p.CheckModeAchievements(3); },
         {0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        StartFreshRun();
        for (auto* states : {&profile.DiscoveryGroup0, &profile.DiscoveryGroup1, &profile.DiscoveryGroup2,
                             &profile.DiscoveryTemplates}) {
            // Seven entries make 6 the last valid index, so the row that passes 8 expects no
            // unlock.
            states->assign(7, 0);
        }
        profile.PanelSequence = {3, 9};  // the previous run's unlock
        row.run(profile);
        Floor::Instance().RecordRunUnlock();
        EXPECT_EQ(profile.PanelSequence, row.panelSequence);
    }
}

TEST_F(RunUnlock, ANewRunForgetsTheLastRunsFindButTheScreensKeepItUntilTheRunEnds) {
    profile.DiscoveryTemplates.assign(3, 0);
    profile.MarkRecordFound(4, 2);
    EXPECT_EQ(profile.DiscoveryTemplates[2], 2);
    Floor::Instance().RecordRunUnlock();

    profile.BeginRun(true);
    EXPECT_EQ(profile.RunUnlock, (Pair{0, 0}));
    EXPECT_EQ(profile.PanelSequence, (Pair{4, 2})) << "the title menu still shows the last run";
    // The new run found nothing, so its end replaces {4, 2} with {0, 0}.
    Floor::Instance().RecordRunUnlock();
    EXPECT_EQ(profile.PanelSequence, (Pair{0, 0}));
}

}  // namespace
}  // namespace game
