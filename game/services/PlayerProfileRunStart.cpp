/*
 * Sets up a run, books its end and keeps the records that outlast it. SetRunEnd has to come before
 * RecordRunEnd, which files the score, picks the run flag to carry over and then treats the run as
 * a defeat or a completion by RunEnd.Kind. The next BeginRun still reads what that run left, its
 * RunEnded mark and currencies, before clearing them, and derives LastRunFlag from it. That flag,
 * together with RunEnd and LastRunOutcome, decides which lines are due between runs.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/menus/GameSettings.h"
#include "game/services/AchievementTracker.h"
#include "game/services/ConstantTables.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"

namespace game {

namespace {

// The wording between the two numbers of the completion texts and after the percentage.
constexpr const char* CountSeparator = " / ";
constexpr const char* PercentSuffix = "%";

constexpr std::int32_t BaseMaxHealth = 7;
constexpr std::int32_t BaseGuardCapacity = 3;
constexpr std::int32_t NormalSlotKind = 16;
constexpr std::int32_t BonusSlotKind = 20;
constexpr std::int32_t EventValueDivisor = 1300;
constexpr std::int32_t BonusStartCurrency = 500;
constexpr std::array<std::int32_t, 5> RandomPicks = {0, 2, 3, 5, 6};
// The room whose clearing completes the final stage for good.
constexpr std::int32_t FinalRoomIdentifier = 29;
constexpr std::int32_t StageUnlockKind = 5;

// The achievement that completing the stage of this game mode grants; -1 for the modes that are
// not stages.
std::int32_t StageAchievement(std::int32_t mode, std::int32_t roomIdentifier) noexcept {
    switch (mode) {
        case 0: return 9;
        case 2: return 10;
        case 3: return 11;
        case 5: return 20;
        case 6: return 26;
        // The last stage has two achievements: clearing room 29 gives 33, any other room 32.
        case 7: return roomIdentifier == FinalRoomIdentifier ? 33 : 32;
        default: return -1;
    }
}
// The flags that are never carried into the next run.
constexpr std::array<std::int32_t, 3> UncarriedRunFlags = {14, 39, 41};
// The ending lines' flags follow one another from story flag 13, the outcome lines' from 29.
constexpr std::int32_t FirstEndingLineFlag = 13;
constexpr std::int32_t EndingKind = 4;
constexpr float TrendLimit = 0.2f;
constexpr double ScoreBonus = static_cast<double>(4.0f / 3.0f);

template <typename Profile>
auto* OptionSelectionAt(Profile& profile, std::int32_t slot) noexcept {
    // The pointer type follows the profile, so a const profile yields pointers to const and one
    // helper serves both the reading and the changing method. Slots outside 0-10 give null.
    decltype(&profile.OptionSelection0) const selections[] = {
        &profile.OptionSelection0, &profile.OptionSelection1, &profile.OptionSelection2, &profile.OptionSelection3,
        &profile.OptionSelection4, &profile.OptionSelection5, &profile.OptionSelection6, &profile.OptionSelection7,
        &profile.OptionSelection8, &profile.OptionSelection9, &profile.OptionSelection10};
    return slot >= 0 && slot < 11 ? selections[slot] : nullptr;
}

// The count of found records and of records that exist in the four discovery groups; a group's
// order array marks with a negative entry a category that no record fills.
struct DiscoveryCounts {
    std::int32_t Found = 0;
    std::int32_t Total = 0;
};

DiscoveryCounts CountDiscovery(const PlayerProfile& profile) {
    DiscoveryCounts counts;
    const std::array<std::pair<const std::vector<std::int32_t>*, const std::vector<std::int32_t>*>, 4> groups = {{
        {&profile.DiscoveryGroup0, &profile.DiscoveryOrder0},
        {&profile.DiscoveryGroup1, &profile.DiscoveryOrder1},
        {&profile.DiscoveryGroup2, &profile.DiscoveryOrder2},
        {&profile.DiscoveryTemplates, &profile.DiscoveryTemplateOrder},
    }};
    for (const auto& [states, order] : groups) {
        counts.Total += static_cast<std::int32_t>(states->size());
        // A group with 10 states and 2 negative order entries adds 8 to the total.
        counts.Total -= static_cast<std::int32_t>(
            std::count_if(order->begin(), order->end(), [](std::int32_t v) { return v < 0; }));
        // State 2 marks a found record; other states count towards the total only.
        counts.Found += static_cast<std::int32_t>(std::count(states->begin(), states->end(), 2));
    }
    return counts;
}

std::string JoinCount(std::int32_t count, std::int32_t total) {
    return std::to_string(count) + CountSeparator + std::to_string(total);
}

void BuildCompletionTexts(PlayerProfile& profile) {
    const std::int32_t collected = MathUtil::PopCount32(profile.CollectibleBits);
    // The highest set bit of 0x8000 has index 15, so the text reads as a count out of 15.
    const std::int32_t slots = MathUtil::HighestBitIndex32(0x8000u);
    profile.CollectibleText = JoinCount(collected, slots);

    const DiscoveryCounts discovery = CountDiscovery(profile);
    profile.DiscoveryText = JoinCount(discovery.Found, discovery.Total);

    const auto unlocked =
        static_cast<std::int32_t>(std::count(profile.Achievements.begin(), profile.Achievements.end(), true));
    profile.AchievementText = JoinCount(unlocked, PlayerProfile::AchievementCount);

    // Whole per cent, the share taken in integers.
    const std::int64_t held = std::int64_t{collected} + discovery.Found + unlocked;
    const std::int64_t all = std::int64_t{slots} + discovery.Total + PlayerProfile::AchievementCount;
    // The division rounds down, so 33 of 200 shows 16% and 100% appears only when nothing is left.
    // With nothing to count it shows 0%.
    profile.CompletionText = std::to_string(all > 0 ? 100 * held / all : 0) + PercentSuffix;
}

// A least-squares slope over the non-zero recent scores against their order; a flat or falling
// trend switches the assistance on for the run.
void RunTrendTest(PlayerProfile& profile) {
    float sumK = 0.0f;
    float sumS = 0.0f;
    float sumKs = 0.0f;
    float sumSs = 0.0f;
    std::int32_t k = 0;
    for (const float s : profile.RecentRunScores) {
        // A zero score is passed over without using up a number: 0, 40, 0, 50 are numbered 1 for
        // the 40 and 2 for the 50.
        if (s == 0.0f) {
            continue;
        }
        ++k;
        const auto kf = static_cast<float>(k);
        sumK += kf;
        sumS += s;
        sumKs += kf * s;
        sumSs += s * s;
    }
    // Without a single non-zero score there is nothing to judge.
    if (sumK == 0.0f || sumSs == 0.0f) {
        return;
    }
    const auto n = static_cast<float>(profile.RecentRunScores.size());
    const double numerator = static_cast<double>(n) * static_cast<double>(sumKs) - static_cast<double>(sumK * sumS);
    const double denominator = static_cast<double>(n * sumSs) - static_cast<double>(sumK * sumK);
    // Scores that leave no spread decide nothing.
    if (denominator == 0.0) {
        return;
    }
    if (numerator / denominator <= static_cast<double>(TrendLimit)) {
        // RecordRunEnd adds one per finished run and BeginRun tests only from 3 on, so four more
        // runs must end before the next test.
        profile.TrendRunCount = -1;
        profile.AssistNoticePending = profile.AssistActive = true;
    }
}

// One held flag, from a random start, goes on into the next run.
void CarryRunFlag(PlayerProfile& profile) {
    profile.CarriedRunFlag = 0;
    // Needs option 23 and at least three held flags. The popcount includes flags that cannot be
    // carried.
    if (!profile.IsOptionBitActive(23) || MathUtil::PopCount64(profile.RunFlags) < 3) {
        return;
    }
    const std::int32_t r = RandomSource::Instance().NextBelow(PlayerProfile::RunFlagCount);
    for (std::int32_t k = 0; k < PlayerProfile::RunFlagCount; ++k) {
        // The walk goes upwards and wraps round, so a start at 43 tries 43, 44, 0, 1 and so on. It
        // can end without a find, for instance when the three held flags are exactly 14, 39 and
        // 41.
        const std::int32_t b = (r + k) % PlayerProfile::RunFlagCount;
        if (profile.IsRunFlagHeld(b) &&
            std::find(UncarriedRunFlags.begin(), UncarriedRunFlags.end(), b) == UncarriedRunFlags.end()) {
            profile.CarriedRunFlag = std::uint64_t{1} << b;
            return;
        }
    }
}

// A defeat eases the stages the run reached and, for the stage it fell in, the next run's counts;
// the records stay within -4..1.
void AdjustModeRecordsAfterDefeat(PlayerProfile& profile) noexcept {
    // Records 0 to 4 belong to stages 0, 2, 3, 5 and 6. Those of stages already passed rise first,
    // then that of the stage of the defeat falls. A defeat in stage 3 raises ModeRecord0 and
    // ModeRecord1 and lowers ModeRecord2. No record does both in one call, and ModeRecord4 is not
    // raised here.
    if (profile.ModeRecord0 < 1 && profile.GameMode >= 1) {
        ++profile.ModeRecord0;
    }
    if (profile.ModeRecord1 <= 0 && profile.GameMode >= 3) {
        ++profile.ModeRecord1;
    }
    if (profile.ModeRecord2 <= 0 && profile.GameMode >= 4) {
        ++profile.ModeRecord2;
    }
    if (profile.ModeRecord3 <= 0 && profile.GameMode >= 6) {
        ++profile.ModeRecord3;
    }
    struct Lowering {
        std::int32_t* Record;
        std::int32_t Mode;
    };
    for (const Lowering lowering :
         {Lowering{&profile.ModeRecord0, 0}, Lowering{&profile.ModeRecord1, 2}, Lowering{&profile.ModeRecord2, 3},
          Lowering{&profile.ModeRecord3, 5}, Lowering{&profile.ModeRecord4, 6}}) {
        // Lowering from -3 at the least gives -4 as the bottom, while the tests above raise
        // nothing beyond 1.
        if (*lowering.Record >= -3 && profile.GameMode == lowering.Mode) {
            --*lowering.Record;
        }
    }
}

void BookCompletedRun(PlayerProfile& profile) {
    AchievementTracker& achievements = AchievementTracker::Instance();
    // IncrementTally3 and AddTally4 feed the two sides of this comparison; both skip modes 1 and
    // 4.
    if (profile.RunTally3 == profile.RunTally4) {
        achievements.Unlock(30);
    }
    // ApplyRunFlag sets this condition, so 35 stands for a run completed without taking a run flag
    // there.
    if (!profile.RunConditionB) {
        achievements.Unlock(35);
    }
    if (!profile.RunConditionA) {
        achievements.Unlock(34);
    }
    if (profile.RunChoice >= 0 && profile.RunChoice <= 2) {
        // Choices 0, 1 and 2 give achievements 36, 37 and 38.
        achievements.Unlock(36 + profile.RunChoice);
    }
    if (profile.SelectionsActive) {
        const std::int32_t score = profile.ComputeOptionScore();
        if (score >= 3) {
            achievements.Unlock(40);
        }
        // A score of 5 or more unlocks both 40 and 41.
        if (score >= 5) {
            achievements.Unlock(41);
        }
    } else if (GameSettings::Instance().ScaledAmountAlt()) {
        // With the setting on and no selections active, a completed run lifts each record by one
        // until it stands at 1; a record at -4 takes five such runs.
        for (std::int32_t* record : {&profile.ModeRecord0, &profile.ModeRecord1, &profile.ModeRecord2,
                                     &profile.ModeRecord3, &profile.ModeRecord4}) {
            if (*record <= 0) {
                ++*record;
            }
        }
    }
}

}  // namespace

bool PlayerProfile::IsOptionBitActive(std::int32_t n) const noexcept {
    // Shifting a 32-bit value by a number outside this range would be undefined, so such an option
    // counts as not active.
    if (n < 0 || n >= 32) {
        return false;
    }
    const std::uint32_t bit = std::uint32_t{1} << n;
    // An option has to be both unlocked and enabled to count.
    return (UnlockedOptions & EnabledOptions & bit) != 0;
}

bool PlayerProfile::IsRunFlagHeld(std::int32_t n) const noexcept {
    // Numbers outside the range read as not held, which also keeps the shift valid.
    return n >= 0 && n < RunFlagCount && (RunFlags & (std::uint64_t{1} << n)) != 0;
}

// The order matters: leftovers of the previous run are read before they are cleared, health is
// filled after the maximum is settled, and the option bonuses come after the resets that would
// wipe them.
void PlayerProfile::BeginRun(bool counted) {
    RandomSource& random = RandomSource::Instance();
    RunSeed = random.Next();
    RunTime = DisplayTimer = 0.0f;
    RunTally0 = RunTally1 = RunTally2 = RunTally3 = RunTally4 = RunTally5 = 0;
    RunScore = 0.0f;
    // Only a counted start in stage 0 raises RunCount. The outcome begins at 0 and follows the
    // stages as ApplyStartMode enters them.
    if (counted && GameMode == 0) {
        ++RunCount;
        LastRunOutcome = 0;
    }
    // The area between runs is open once a run has started in it.
    if (GameMode == 1) {
        // SelectGameMode asks whether this area has been played before it chooses it over a new
        // run.
        SetModeOnePlayed();
    }

    AuxTimer = 0.0f;
    MaxHealth = BaseMaxHealth;
    GuardCapacity = BaseGuardCapacity;
    if (IsOptionBitActive(16)) {
        MaxHealth += 1;
    }
    if (IsOptionBitActive(17)) {
        MaxHealth += 2;
    }
    if (SelectionsActive) {
        // The selection replaces the maximum instead of lowering it: options 16 and 17 can bring
        // it to 10, yet selection 1 makes it 3 and selection 2 makes it 1.
        if (OptionSelection5 == 1) {
            MaxHealth = 3;
        } else if (OptionSelection5 == 2) {
            MaxHealth = 1;
        }
    }

    // The currencies left by the previous run, before they are cleared below.
    LastRunFlag = false;
    // RunEnded still belongs to the previous run here and is cleared further down, so LastRunFlag
    // is true for the first entry into mode 1 after a run's end and false for the next one unless
    // another run has ended.
    if (RunEnded && GameMode == 1) {
        if (IsOptionBitActive(20)) {
            // Left-over currencies of 2600 and 1300 give 3; what does not fill a full 1300 is
            // dropped.
            EventValue = static_cast<std::int32_t>((std::int64_t{BonusCurrency} + Currency) / EventValueDivisor);
        }
        LastRunFlag = true;
    }

    GuardPoints = 0;
    // Has to follow the options and selections above, which settle the maximum.
    Health = MaxHealth;
    BonusCurrency = Currency = UpgradeCurrency = 0;
    FloorNumber = 1;
    FloorCycle = 0;
    SpecialMeter = 0.0f;
    StatLevel0 = 10;
    Gauge = 0.0f;
    StatLevel1 = StatLevel2 = 0;
    RunFlags = 0;
    RunCounterA = 0;
    HealProgress = 0;

    // Lies between 0.3 and 0.7.
    RunRandomFactor = static_cast<float>(static_cast<double>(random.NextFloat()) * static_cast<double>(0.4f) +
                                         static_cast<double>(0.3f));
    RunRandomPick = 0;
    StreakCount = 0;
    // The draw is an index into the table, not the pick itself: drawing 1 gives 2.
    RunRandomPick =
        RandomPicks[static_cast<std::size_t>(random.NextBelow(static_cast<std::int32_t>(RandomPicks.size())))];

    StatLevel3 = StatLevel4 = StatLevel5 = StatLevel6 = 0;
    SlotId0 = SlotId1 = SlotId2 = 0;
    SlotKind = NormalSlotKind;
    if (SlotBonusFlag) {
        // Set ahead of the draws, which take the kind as their first argument.
        SlotKind = BonusSlotKind;
        // Each draw sees the ids drawn before it.
        ConstantTables& tables = ConstantTables::Instance();
        SlotId0 = tables.PickSlotId(SlotKind, SlotId0, SlotId1, SlotId2, true, false);
        SlotId1 = tables.PickSlotId(SlotKind, SlotId0, SlotId1, SlotId2, true, false);
        SlotId2 = tables.PickSlotId(SlotKind, SlotId0, SlotId1, SlotId2, true, false);
    }

    RederiveLevelEntries();
    std::fill(RunFlagLevels.begin(), RunFlagLevels.end(), -1);

    if (IsOptionBitActive(4) && GameMode != 1) {
        // Stored directly, so the starting sum does not count as a gain in RunTally1 or in the
        // lifetime total.
        BonusCurrency = BonusStartCurrency;
        // Nested on purpose of the result: option 2 starts on floor 2 only when option 4 is active
        // as well.
        if (IsOptionBitActive(2)) {
            FloorNumber = 2;
            FloorCycle = 0;
        }
    }

    ProgressStage = 1;
    RunChoice = NoRunChoice;
    RunUnlock = {};
    // RunEnded can be cleared only now, after the check for the previous run above.
    RunConditionA = RunConditionB = RunEnded = false;
    std::fill(LevelEntries.begin(), LevelEntries.end(), 0u);
    std::fill(RunMarkers.begin(), RunMarkers.end(), false);

    // The texts are built from the records as they stand at this moment; a later change to those
    // records does not alter them until they are built again.
    BuildCompletionTexts(*this);

    // Must precede the trend test, which may switch both back on for this run.
    AssistNoticePending = AssistActive = false;
    // The test is left out for uncounted starts, in the area between runs, with selections active,
    // and until at least three runs have been counted since the last reset of TrendRunCount.
    if (counted && GameMode != 1 && TrendRunCount >= 3 && FirstTalkDone() && !SelectionsActive) {
        RunTrendTest(*this);
    }
}

void PlayerProfile::RecordRunEnd() {
    TotalRunTime += static_cast<double>(RunTime);
    RunEnded = true;
    // The rotation brings the oldest score to the back, where the new one overwrites it: 10, 20,
    // 30 with a new 40 becomes 20, 30, 40. The trend test relies on this order from oldest to
    // newest.
    std::rotate(RecentRunScores.begin(), RecentRunScores.begin() + 1, RecentRunScores.end());
    RecentRunScores.back() = RunScore;
    TrendRunCount = MathUtil::WrappingAdd(TrendRunCount, 1);

    // Runs for defeats and completions alike, and while RunFlags still holds the flags of the
    // ended run.
    CarryRunFlag(*this);

    // Kind 0 is a completed run; any other kind is handled as a defeat.
    if (RunEnd.Kind != 0) {
        if (!SelectionsActive && GameSettings::Instance().ScaledAmountAlt()) {
            AdjustModeRecordsAfterDefeat(*this);
        }
    } else {
        BookCompletedRun(*this);
    }
}

void PlayerProfile::CheckModeAchievements(std::int32_t roomIdentifier) {
    AchievementTracker& achievements = AchievementTracker::Instance();
    // A stage completed for the first time is what the run unlocked (its achievement not yet held).
    const std::int32_t stageAchievement = StageAchievement(GameMode, roomIdentifier);
    // Has to look before the unlock further down, so that it sees whether the achievement was held
    // before this clear.
    if (stageAchievement >= 0 && !Achievements[static_cast<std::size_t>(stageAchievement)]) {
        RunUnlock = {StageUnlockKind, roomIdentifier};
    }
    // SetRunEnd sets both blocks, so once a run end is recorded neither 18 nor 19 is unlocked here
    // until they are cleared.
    if (!AchievementBlockA && GameMode != 4) {
        achievements.Unlock(18);
    }
    if (!AchievementBlockB) {
        achievements.Unlock(19);
    }
    if (stageAchievement >= 0) {
        achievements.Unlock(stageAchievement);
    }
    if (GameMode == 7 && roomIdentifier == FinalRoomIdentifier) {
        // A new threshold is drawn and its counter starts again from zero whenever the final room
        // is cleared.
        PlanThreshold = DrawPlanThreshold();
        PlanCounter = 0;
    }
    // Raises a capacity of 6 or less to 7 and leaves a higher one as it is.
    if (GameMode == 6 && UpgradeCapacity <= 6) {
        UpgradeCapacity = 7;
    }
    ++StatTotal0;
    RunTally0 = MathUtil::WrappingAdd(RunTally0, 1);
}

// Ends the streak too, which takes away the streak bonus that ComputeShotFactor gives under run
// flag 26.
void PlayerProfile::SetRunEnd(const RunEndRecord& record) noexcept {
    RunEnd = record;
    AchievementBlockA = AchievementBlockB = true;
    StreakCount = 0;
}

void PlayerProfile::AddRunScore(float amount) noexcept {
    // Under run flag 7 an amount of 30 adds 40. The bonus covers amounts added while the flag is
    // held, not the score gathered earlier.
    if (IsRunFlagHeld(7)) {
        RunScore = static_cast<float>(static_cast<double>(RunScore) + static_cast<double>(amount) * ScoreBonus);
    } else {
        RunScore += amount;
    }
}

void PlayerProfile::IncrementTally3() noexcept {
    // Nothing is counted between runs or in the introduction.
    if (GameMode != 1 && GameMode != 4) {
        RunTally3 = MathUtil::WrappingAdd(RunTally3, 1);
        ++StatTotal3;
    }
}

void PlayerProfile::AddTally4(std::int32_t n) noexcept {
    if (GameMode != 1 && GameMode != 4) {
        RunTally4 = MathUtil::WrappingAdd(RunTally4, n);
    }
}

// Unlike the two tallies above, this one counts in all modes.
void PlayerProfile::IncrementTally5() noexcept {
    RunCounterB = MathUtil::WrappingAdd(RunCounterB, 1);
    ++StatTotal4;
    RunTally5 = MathUtil::WrappingAdd(RunTally5, 1);
}

std::int32_t PlayerProfile::GetOptionSelection(std::int32_t slot) const noexcept {
    const std::int32_t* selection = OptionSelectionAt(*this, slot);
    // An unknown slot reads as 0, the same as a slot with nothing selected.
    return selection != nullptr ? *selection : 0;
}

std::int32_t PlayerProfile::CycleOptionSelection(std::int32_t slot) noexcept {
    std::int32_t* selection = OptionSelectionAt(*this, slot);
    if (selection == nullptr) {
        return 0;
    }
    // Slots 1 to 6 go through 0, 1, 2 and back to 0, the others switch between 0 and 1. A value
    // outside the cycle returns to 0.
    const bool threeWay = slot >= 1 && slot <= 6;
    if (threeWay) {
        *selection = *selection == 0 ? 1 : (*selection == 1 ? 2 : 0);
    } else {
        *selection = *selection == 0 ? 1 : 0;
    }
    return *selection;
}

// A value of 2 counts double, but only in slots 0 to 6. With values as CycleOptionSelection sets
// them the highest score is 17: six slots at 2 and five at 1.
std::int32_t PlayerProfile::ComputeOptionScore() const noexcept {
    std::int32_t score = 0;
    for (std::int32_t slot = 0; slot <= 10; ++slot) {
        const std::int32_t value = GetOptionSelection(slot);
        if (value == 1) {
            score += 1;
        } else if (value == 2 && slot <= 6) {
            score += 2;
        }
    }
    return score;
}

void PlayerProfile::UpdateBestOptionScore() noexcept {
    // Without active selections the stored best stays untouched, even if selections are still
    // filled in.
    if (SelectionsActive) {
        BestOptionScore = std::max(BestOptionScore, ComputeOptionScore());
    }
}

void PlayerProfile::MarkCollectionItem(std::int32_t itemType) {
    bool* const items[] = {&CollectionItem1, &CollectionItem2, &CollectionItem3, &CollectionItem4, &CollectionItem5};
    // Types 9 to 13 map in order to the five items, so type 11 marks CollectionItem3.
    if (itemType >= 9 && itemType <= 13) {
        *items[itemType - 9] = true;
    }
    // Tested for other types too, so a full set is also noticed when the call marks nothing.
    if (CountCollectionItems() == 5) {
        AchievementTracker::Instance().Unlock(39);
    }
}

std::int32_t PlayerProfile::CountCollectionItems() const noexcept {
    return static_cast<std::int32_t>(CollectionItem1) + static_cast<std::int32_t>(CollectionItem2) +
           static_cast<std::int32_t>(CollectionItem3) + static_cast<std::int32_t>(CollectionItem4) +
           static_cast<std::int32_t>(CollectionItem5);
}

// LastRunFlag limits this to the visit right after a finished run, and the count asks for at least
// two counted runs.
bool PlayerProfile::ShouldShowRepeatLine() const noexcept { return LastRunFlag && RunCount > 1 && !SeenLine35(); }

bool PlayerProfile::ShouldShowSecondRepeatLine() const noexcept {
    return LastRunFlag && RunCount > 2 && !SeenLine115();
}

namespace {

bool IsEndingLineDue(const PlayerProfile& profile, std::int32_t variant) {
    // The variant selects the story flag as well as the ending: variant 2 checks flag 15. A line
    // whose flag is already set is not due again.
    return profile.LastRunFlag && !profile.StoryFlag(FirstEndingLineFlag + variant) &&
           profile.RunEnd.Kind == EndingKind && profile.RunEnd.Variant == variant && profile.RunCount > 1;
}

bool IsOutcomeLineDue(const PlayerProfile& profile, std::int32_t outcome, bool shown) {
    // The kind test is the opposite of the one in IsEndingLineDue, so an outcome line and an
    // ending line are never due together.
    return profile.LastRunFlag && !shown && profile.LastRunOutcome == outcome && profile.RunEnd.Kind != EndingKind &&
           profile.RunCount > 1;
}

}  // namespace

bool PlayerProfile::ShouldShowEndingLine0() const noexcept { return IsEndingLineDue(*this, 0); }
bool PlayerProfile::ShouldShowEndingLine1() const noexcept { return IsEndingLineDue(*this, 1); }
bool PlayerProfile::ShouldShowEndingLine2() const noexcept { return IsEndingLineDue(*this, 2); }
bool PlayerProfile::ShouldShowEndingLine3() const noexcept { return IsEndingLineDue(*this, 3); }
bool PlayerProfile::ShouldShowEndingLine4() const noexcept { return IsEndingLineDue(*this, 4); }
// The outcome is the last stage entered, so these five follow the stages after the first; a run
// that got no further than stage 0 has no line here.
bool PlayerProfile::ShouldShowOutcomeLine2() const noexcept { return IsOutcomeLineDue(*this, 2, SeenLine86()); }
bool PlayerProfile::ShouldShowOutcomeLine3() const noexcept { return IsOutcomeLineDue(*this, 3, SeenLine87()); }
bool PlayerProfile::ShouldShowOutcomeLine5() const noexcept { return IsOutcomeLineDue(*this, 5, SeenLine88()); }
bool PlayerProfile::ShouldShowOutcomeLine6() const noexcept { return IsOutcomeLineDue(*this, 6, SeenLine89()); }
bool PlayerProfile::ShouldShowOutcomeLine7() const noexcept { return IsOutcomeLineDue(*this, 7, SeenLine90()); }

}  // namespace game
