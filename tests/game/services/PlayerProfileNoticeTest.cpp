/*
 * Tests for which states of a player's progress EvaluateBaseLevelNotice reports a notice in a
 * given room. One table drives it: each row starts from the same quiet profile, adds or removes
 * story flags, lets a function change further fields, and states the expected answer. Many rows
 * come in pairs, one where a condition raises the notice and one where a further story flag
 * silences it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "RunProfileFixture.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"

namespace game {
namespace {

using BaseLevelNotice = RunProfileTest;

// Story flags: 08 first talk (the world flag), 09 second talk, 10/11/12 lines 11/17/35, 18 first
// milestone, 21 line 62, 23 line 80, 27 line 84, 31 line 88, 15 line 41, 37 line 115, 38 secret
// found, 39/40 lines 36/37, 41 entry list opened.
TEST_F(BaseLevelNotice, RaisesWhileALineOfTheUnlockTalkIsPending) {
    using Setup = std::function<void(PlayerProfile&, Room&)>;
    const Setup none = [](PlayerProfile&, Room&) {};
    const auto found = [](std::size_t entry) {
        // State 2 means found. The entry must be below 7, the size the loop gives the array.
        return [entry](PlayerProfile& p, Room&) { p.DiscoveryTemplates[entry] = 2; };
    };
    const auto lastRun = [](std::uint32_t runs, std::int32_t outcome, std::int32_t endKind, std::int32_t variant) {
        // Captures by value, because the row calls this after lastRun has returned.
        return [=](PlayerProfile& p, Room&) {
            p.LastRunFlag = true;
            p.RunCount = runs;
            p.LastRunOutcome = outcome;
            p.RunEnd.Kind = endKind;
            p.RunEnd.Variant = variant;
        };
    };
    const auto secretSpot = [](std::uint8_t kind) {
        return [kind](PlayerProfile&, Room& r) {
            r.SetFeatureBCell(3, 4);
            // Kind 0 stands for an empty spot: the cell is set, but no notice may follow from it.
            r.featureBKind = kind;
        };
    };
    // Conditions stack, so a quiet row may need several flags: a third run wants 12 and 37, and a
    // run that ended in stage 5 wants 31 on top.
    const struct {
        const char* what;
        std::vector<std::int32_t> flags;  // set on top of the second talk and line 11
        Setup more;
        bool notice;
    } rows[] = {
        {"nothing pending", {}, none, false},
        {"nothing pending before the unlock character is revealed",
         {}, [](PlayerProfile& p, Room&) { p.ProgressStage = 0; }, false},
        {"the second talk not done", {-9}, none, true},
        {"line 11 not seen", {-10}, none, true},
        {"no option unlocked", {}, [](PlayerProfile& p, Room&) { p.UnlockedOptions = 0; }, true},
        {"the secret found", {38}, none, true},
        {"the secret found and line 36 seen", {38, 39}, none, false},
        {"line 36 seen in a room with a secret spot", {38, 39}, secretSpot(2), true},
        {"line 36 seen in a room with an empty secret spot", {38, 39}, secretSpot(0), false},
        {"line 37 seen, entry list never opened", {38, 39, 40}, none, true},
        {"line 37 seen, entry list opened", {38, 39, 40, 41}, secretSpot(2), false},
        {"a second run", {}, lastRun(2, 0, 0, 0), true},
        {"a second run, line 35 seen", {12}, lastRun(2, 0, 0, 0), false},
        {"a third run, line 35 seen", {12}, lastRun(3, 0, 0, 0), true},
        {"a third run, lines 35 and 115 seen", {12, 37}, lastRun(3, 0, 0, 0), false},
        {"a run ended in stage 5", {12, 37}, lastRun(3, 5, 0, 0), true},
        {"a run ended in stage 5, line 88 seen", {12, 37, 31}, lastRun(3, 5, 0, 0), false},
        {"ending 2 reached", {12, 37}, lastRun(3, 5, 4, 2), true},
        {"ending 2 reached, line 41 seen", {12, 37, 15}, lastRun(3, 5, 4, 2), false},
        {"the world flag set", {8}, none, true},
        {"the world flag set, line 17 seen", {8, 11}, none, false},
        {"the first milestone seen", {18}, none, true},
        {"the first milestone seen, line 62 seen", {18, 21}, none, false},
        {"the final actor found", {}, found(6), true},
        {"the final actor found, line 80 seen", {23}, found(6), false},
        {"the fourth actor found", {}, found(4), true},
        {"the fourth actor found, line 84 seen", {27}, found(4), false},
        {"an actor found that opens no line", {}, found(5), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows share one profile, so what one changed must be undone before the next.
        profile.ResetToDefaults();
        profile.DiscoveryTemplates.assign(7, 0);
        profile.LastRunFlag = false;
        profile.RunEnd = {};
        profile.LastRunOutcome = 0;
        profile.ProgressStage = 1;
        // With no option unlocked the notice would be raised anyway and hide what a row tests.
        profile.UnlockedOptions = 1;
        std::vector<std::int32_t> flags = {9, 10};
        for (const std::int32_t n : row.flags) {
            if (n < 0) {
                // A negative number takes a flag out of the base set: -9 removes 9, so the second
                // talk counts as not done.
                std::erase(flags, -n);
            } else {
                flags.push_back(n);
            }
        }
        for (const std::int32_t n : flags) {
            profile.SetStoryFlag(n);
        }
        Room room;
        // Runs after the base values are set, since some rows put ProgressStage or UnlockedOptions
        // back to 0.
        row.more(profile, room);
        EXPECT_EQ(profile.EvaluateBaseLevelNotice(room), row.notice);
    }
}

}  // namespace
}  // namespace game
