/*
 * Builds the single store of player progress, returns its saved part to defaults, and fits its
 * discovery arrays to the loaded content. Construction applies the defaults and then starts an
 * uncounted run, while the discovery arrays are still empty. Sizing comes later, once the
 * databases are filled, and starts every discovery state at 0 again, so it has to precede anything
 * that records discoveries. A reset after that keeps the array lengths. Story flags go through a
 * range check, and setting some of them also reaches the achievement tracker or the current floor.
 */
#include "game/services/PlayerProfile.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/base/Errors.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/floors/Floor.h"
#include "game/menus/GameSettings.h"
#include "game/services/AchievementTracker.h"
#include "game/services/MathUtil.h"
#include "game/services/RandomSource.h"

namespace game {

namespace {

// Discovery states of one group, all 0, and its order array: entry v holds the index of the record
// whose category value is v (the later one when two share a value), -1 where none does.
struct DiscoveryGroup {
    std::vector<std::int32_t> States;
    std::vector<std::int32_t> Order;
};

// States is indexed by record and Order by category value. With count 3 and category values 2, 0,
// 2 the loop writes Order[2] = 0, Order[0] = 1, then Order[2] = 2, giving {1, -1, 2}. A count of 0
// gives two empty arrays.
template <typename CategoryOf>
DiscoveryGroup SizeGroup(std::int32_t count, CategoryOf categoryOf, const char* what) {
    DiscoveryGroup group{std::vector<std::int32_t>(static_cast<std::size_t>(count), 0),
                         std::vector<std::int32_t>(static_cast<std::size_t>(count), -1)};
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t category = categoryOf(i);
        if (category < 0 || category >= count) {
            throw fw::IndexOutOfRangeError(std::string(what) + " record " + std::to_string(i) + " has category value " +
                                           std::to_string(category) + " outside 0.." + std::to_string(count - 1));
        }
        group.Order[static_cast<std::size_t>(category)] = i;
    }
    return group;
}

}  // namespace

PlayerProfile& PlayerProfile::Instance() {
    // Constructed on the first call. Nothing the constructor runs may call Instance(), because
    // re-entering this initialisation is undefined behaviour.
    static PlayerProfile instance;
    return instance;
}

PlayerProfile::PlayerProfile() {
    // One level per run flag, the count being the index of the highest bit of 2^45.
    RunFlagLevels.assign(static_cast<std::size_t>(MathUtil::HighestBitIndex64(std::uint64_t{1} << RunFlagCount)), -1);
    LevelEntries.assign(LevelEntryCount, 0u);
    // ResetToDefaults does not touch these four values, so a later reset of the progress leaves
    // them as they are.
    GameMode = 0;
    SelectionsActive = false;
    SlotBonusFlag = false;
    InputSequenceState = 0;
    ResetToDefaults();
    BeginRun(false);
}

void PlayerProfile::ResetToDefaults() {
    LegacySave = false;
    UnlockedOptions = 0;
    UpgradeCapacity = 6;
    UpgradePoints = 0;
    EnabledOptions = 0;
    CarriedRunFlag = 0;

    storyFlags_.fill(false);
    CollectionItem1 = CollectionItem2 = CollectionItem3 = CollectionItem4 = CollectionItem5 = false;
    ProgressLineShown = false;
    MenuFlagA = false;
    PlatformRequestDone = false;
    DialogueCounter = 0;
    PlanCounter = 0;
    TrendRunCount = 0;
    ModeRecord0 = ModeRecord1 = ModeRecord2 = ModeRecord3 = ModeRecord4 = 0;

    RunCount = 0;
    TotalRunTime = 0.0;
    TotalPlayTime = 0.0;
    StatTotal0 = StatTotal1 = StatTotal2 = StatTotal3 = StatTotal4 = 0;
    CollectibleBits = 0;

    // Overwrites in place instead of clearing, so each array keeps one entry per record and the
    // indices in the order arrays stay valid.
    for (std::vector<std::int32_t>* states :
         {&DiscoveryGroup0, &DiscoveryGroup1, &DiscoveryGroup2, &DiscoveryTemplates}) {
        std::fill(states->begin(), states->end(), 0);
    }
    RecentRunScores.fill(0.0f);

    OptionSelection0 = 1;
    OptionSelection1 = OptionSelection2 = OptionSelection3 = OptionSelection4 = OptionSelection5 = 0;
    OptionSelection6 = OptionSelection7 = OptionSelection8 = OptionSelection9 = OptionSelection10 = 0;
    BestOptionScore = 0;

    // Drawn anew on each reset, so two resets can leave different thresholds.
    PlanThreshold = DrawPlanThreshold();

    Achievements.fill(false);
    SecondaryFlags.fill(false);

    // Both parts go together: HasResumableRun needs the flag as well as data in the snapshot.
    HasSavedRun = false;
    Snapshot = RunSnapshot();
}

// A draw of 0 gives 30 and a draw of 89 gives 119.
std::int32_t PlayerProfile::DrawPlanThreshold() { return 30 + RandomSource::Instance().NextBelow(90); }

void PlayerProfile::SizeDiscoveryArrays() {
    SizeDiscoveryArrays(TemplateBDatabase::Instance(), TemplateADatabase::Instance());
}

void PlayerProfile::SizeDiscoveryArrays(const TemplateBDatabase& groups, const TemplateADatabase& templates) {
    // Everything is made first and stored at the end, so a record with a bad category value leaves
    // the arrays as they were.
    std::array<DiscoveryGroup, TemplateBDatabase::GroupCount> sized;
    for (std::int32_t g = 0; g < TemplateBDatabase::GroupCount; ++g) {
        sized[static_cast<std::size_t>(g)] = SizeGroup(
            groups.Count(g), [&](std::int32_t i) { return groups.Get(g, i).CategoryValue; }, "regular actor group");
    }
    DiscoveryGroup featured = SizeGroup(
        templates.Count(), [&](std::int32_t i) { return templates.Get(i).CategoryValue; }, "featured actor");
    // One marker per record of group 2, all unset.
    std::vector<bool> markers(static_cast<std::size_t>(groups.Count(2)), false);

    // Moving vectors does not throw, so from here on all nine arrays are replaced together.
    DiscoveryGroup0 = std::move(sized[0].States);
    DiscoveryOrder0 = std::move(sized[0].Order);
    DiscoveryGroup1 = std::move(sized[1].States);
    DiscoveryOrder1 = std::move(sized[1].Order);
    DiscoveryGroup2 = std::move(sized[2].States);
    DiscoveryOrder2 = std::move(sized[2].Order);
    DiscoveryTemplates = std::move(featured.States);
    DiscoveryTemplateOrder = std::move(featured.Order);
    RunMarkers = std::move(markers);
}

void PlayerProfile::ClearRunSnapshot() {
    HasSavedRun = false;
    Snapshot = RunSnapshot();
}

bool PlayerProfile::CanResumeRun() const {
    return HasResumableRun() && GameSettings::Instance().TutorialMode() == IntroductionCompleted;
}

bool PlayerProfile::StoryFlag(std::int32_t number) const {
    if (number < 0 || number >= StoryFlagCount) {
        throw fw::IndexOutOfRangeError("story flag " + std::to_string(number));
    }
    return storyFlags_[static_cast<std::size_t>(number)];
}

void PlayerProfile::SetStoryFlag(std::int32_t number) {
    if (number < 0 || number >= StoryFlagCount) {
        throw fw::IndexOutOfRangeError("story flag " + std::to_string(number));
    }
    // Stored before the effects below, so code they reach already reads the flag as set. There is
    // no early exit for a flag that was set before: its effect runs again.
    storyFlags_[static_cast<std::size_t>(number)] = true;
    switch (number) {
        case 7: AchievementTracker::Instance().Unlock(7); break;
        case 38: AchievementTracker::Instance().Unlock(22); break;
        case 8:
        case 34:
        case 35:
            // The flags open rooms' objects; the current room shows them at once.
            Floor::Instance().ActivateCurrentRoomObjects();
            break;
        default: break;
    }
}

void PlayerProfile::IncrementStreak() noexcept {
    if (StreakCount < StreakLimit) {
        ++StreakCount;
    }
}

void PlayerProfile::MarkAchievementEntry(std::int32_t n) {
    if (n < 0) {
        throw fw::IndexOutOfRangeError("achievement " + std::to_string(n) + " is negative");
    }
    // Only records the entry, without calling the tracker: 41 is marked, 42 is ignored.
    if (n < AchievementCount) {
        Achievements[static_cast<std::size_t>(n)] = true;
    }
}

void PlayerProfile::ClearAchievementBlockB() noexcept {
    AchievementBlockB = false;
    RunCounterB = 0;
}

}  // namespace game
