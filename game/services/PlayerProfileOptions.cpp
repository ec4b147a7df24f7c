/*
 * Applies the rules by which progress in the profile changes, and answers whether a talk or story
 * step is still waiting. Options and collectibles are bit masks: a change sets bits, then compares
 * them with group masks and reports full groups to AchievementTracker. Discovery changes go
 * through one bounds-checked lookup and can only move an entry forward. The gate queries combine
 * those discovery entries with story flags, and in places the current floor or room, without
 * changing the profile. The rest keeps the plan counter, the run markers and a hidden input
 * sequence.
 */
#include <algorithm>
#include <array>
#include <cstddef>

#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/AchievementTracker.h"
#include "game/services/BalanceData.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {

// The collectible bits of each stage (0, 2, 3, 5, 6), one per group of five.
constexpr std::uint32_t StageCollectibleMask(std::int32_t k) noexcept {
    // For k = 1 this gives bits 1, 6 and 11, or 0x842. k is a position from 0 to 4, not the stage
    // number.
    return (1u << k) | (1u << (k + 5)) | (1u << (k + 10));
}

constexpr std::int32_t FoundState = 2;
constexpr std::int32_t SeenState = 1;
constexpr std::int32_t FeaturedDiscoveryGroup = 4;
constexpr std::int32_t FinalStage = 7;
// The floor variant that pairs with the first of the two meeting flags.
constexpr std::int32_t SecondFloorVariant = 2;
constexpr std::int32_t SequenceCompleteSound = 84;

bool EntryIsFound(const std::vector<std::int32_t>& states, std::int32_t k) noexcept {
    return k >= 0 && static_cast<std::size_t>(k) < states.size() && states[static_cast<std::size_t>(k)] == FoundState;
}

}  // namespace

std::int32_t PlayerProfile::CountCompleteOptionGroups() const {
    const ConstantTables& tables = ConstantTables::Instance();
    std::int32_t count = 0;
    for (std::int32_t g = 0; g < ConstantTables::OptionGroupCount; ++g) {
        const std::uint32_t mask = tables.GetOptionGroupMask(g);
        // Every bit of the mask must be unlocked: with a mask of 0b111, having 0b101 does not
        // count. Switching an option off makes no difference, as EnabledOptions is not consulted.
        count += (UnlockedOptions & mask) == mask ? 1 : 0;
    }
    return count;
}

// New options are enabled at once. All complete groups are reported on each call, including those
// reported before, so a mask of 0 works as a plain recheck, which ReadRecord uses.
void PlayerProfile::UnlockOptions(std::uint32_t mask) {
    UnlockedOptions |= mask;
    EnabledOptions |= mask;
    const std::int32_t complete = CountCompleteOptionGroups();
    for (std::int32_t c = 0; c < complete; ++c) {
        AchievementTracker::Instance().Unlock(OptionGroupAchievements[static_cast<std::size_t>(c)]);
    }
}

void PlayerProfile::ToggleOptions(std::uint32_t mask) noexcept {
    // The mask acts as a unit: if any of its bits is on, all go off. With 0b01 enabled, toggling
    // 0b11 gives 0, and toggling again gives 0b11.
    if ((EnabledOptions & mask) == 0) {
        EnabledOptions |= mask;
    } else {
        EnabledOptions &= ~mask;
    }
}

void PlayerProfile::RemoveOptions(std::uint32_t mask) noexcept {
    UnlockedOptions &= ~mask;
    EnabledOptions &= ~mask;
}

bool PlayerProfile::IsOptionActive(std::int32_t n) const noexcept { return IsOptionBitActive(n); }

void PlayerProfile::AddCollectibleBits(std::uint32_t bits) {
    CollectibleBits |= bits;
    // The group is the one the added value lies in, as a single bit of it would.
    for (std::int32_t group = 0; group < 3; ++group) {
        const std::uint32_t low = 1u << (5 * group);
        // Group 1 spans 32 to 512, so 0x40 falls in it and only that group is checked. Zero, or a
        // value above the third group, reaches no check.
        if (bits >= low && bits <= low << 4) {
            if ((CollectibleBits & CollectibleGroupMask(group)) == CollectibleGroupMask(group)) {
                AchievementTracker::Instance().Unlock(FirstCollectibleAchievement + group);
            }
            return;
        }
    }
}

bool PlayerProfile::StageHasMissingCollectible() const noexcept {
    if (!CollectiblesFlag()) {
        return false;
    }
    constexpr std::array<std::int32_t, 5> Stages = {0, 2, 3, 5, 6};
    const auto stage = std::find(Stages.begin(), Stages.end(), GameMode);
    if (stage == Stages.end()) {
        return false;
    }
    // The position in Stages picks the mask: mode 5 is at position 3 and so needs bits 3, 8 and
    // 13.
    const std::uint32_t mask = StageCollectibleMask(static_cast<std::int32_t>(stage - Stages.begin()));
    return (CollectibleBits & mask) != mask;
}

// The discovery entry of a record, or none for an unknown group or an index past its list.
std::int32_t* PlayerProfile::DiscoveryEntry(std::int32_t group, std::int32_t index) noexcept {
    std::vector<std::int32_t>* states = nullptr;
    switch (group) {
        case 0: states = &DiscoveryGroup0; break;
        case 1: states = &DiscoveryGroup1; break;
        case 2: states = &DiscoveryGroup2; break;
        case FeaturedDiscoveryGroup: states = &DiscoveryTemplates; break;
        default: return nullptr;
    }
    // The negative test guards the cast, which would otherwise yield a huge index. The returned
    // pointer is valid only until its list is resized, so callers use it at once.
    if (index < 0 || static_cast<std::size_t>(index) >= states->size()) {
        return nullptr;
    }
    return &(*states)[static_cast<std::size_t>(index)];
}

void PlayerProfile::SetDiscoveryState(std::int32_t group, std::int32_t index, std::int32_t state) noexcept {
    std::int32_t* const found = DiscoveryEntry(group, index);
    if (found == nullptr) {
        return;
    }
    std::int32_t& entry = *found;
    // States only rise: seen does not lower a found entry, and any value other than 1 or 2 is
    // ignored.
    if (state == FoundState) {
        entry = FoundState;
    } else if (state == SeenState && entry != FoundState) {
        entry = SeenState;
    }
}

void PlayerProfile::MarkRecordFound(std::int32_t group, std::int32_t index) noexcept {
    const std::int32_t* const entry = DiscoveryEntry(group, index);
    if (entry == nullptr) {
        return;
    }
    // Checked before the state is set, since afterwards every entry would look found. Group 1,
    // index 8 is recorded as {2, 8}; an entry found earlier leaves RunUnlock alone.
    if (*entry != FoundState) {
        // Unlock kinds 1-3 are the regular groups 0-2, kind 4 the featured actors.
        RunUnlock = {group == FeaturedDiscoveryGroup ? FeaturedDiscoveryGroup : group + 1, index};
    }
    SetDiscoveryState(group, index, FoundState);
}

bool PlayerProfile::IsTemplateFound(std::int32_t k) const noexcept { return EntryIsFound(DiscoveryTemplates, k); }

bool PlayerProfile::IsProgressGateOpen() const {
    const bool finalFound = IsTemplateFound(6);
    // In the final stage, or once template 6 is found, this branch decides alone and the earlier
    // talk conditions no longer count. In the final stage without that find the gate is closed.
    if (GameMode == FinalStage || finalFound) {
        const bool met = Floor::Instance().floorVariant == SecondFloorVariant ? MetFlag1() : MetFlag2();
        return !met && finalFound;
    }
    if (!FirstTalkDone()) {
        return true;
    }
    if (!SeenLine85() && IsTemplateFound(4)) {
        return true;
    }
    return FirstMilestoneSeen() && !SeenLine63();
}

bool PlayerProfile::IsStoryGateA() const noexcept {
    if (!KindOneStoryDone()) {
        return true;
    }
    return !MetFlag1() && IsTemplateFound(6);
}

bool PlayerProfile::IsStoryGateB() const noexcept {
    if (!KindTwoStoryDone()) {
        return true;
    }
    return !MetFlag2() && IsTemplateFound(6);
}

bool PlayerProfile::IsStoryGateC() const noexcept {
    if (AssistNoticePending) {
        return true;
    }
    if (!StartRoomFlag2() && StartRoomFlag3()) {
        return true;
    }
    return !StartRoomFlag4() && IsTemplateFound(6);
}

bool PlayerProfile::EvaluateUnlockState() const {
    const auto flag = [this](std::int32_t n) { return storyFlags_[static_cast<std::size_t>(n)]; };
    if (ProgressStage == 0) {
        return false;
    }
    if (!flag(9) || (!flag(27) && IsTemplateFound(4)) || !flag(10) || UnlockedOptions == 0) {
        return true;
    }
    if (ShouldShowRepeatLine() || ShouldShowSecondRepeatLine()) {
        return true;
    }
    const std::int32_t items = CountCollectionItems();
    // For up to five items this holds when the count exceeds DialogueCounter: 3 items with a
    // counter of 2 leave a line pending, with a counter of 3 they do not.
    if ((items > 0 && DialogueCounter < 1) || (items > 1 && DialogueCounter <= 1) ||
        (items > 2 && DialogueCounter < 3) || (items > 3 && DialogueCounter <= 3) ||
        (items > 4 && DialogueCounter <= 4)) {
        return true;
    }
    if (flag(38) && !flag(39)) {
        return true;
    }
    // Flags 38 to 41 form a chain in which each set flag waits for the next. This step also needs
    // a current room with the feature, so without a room it is passed over.
    if (flag(39) && !flag(40)) {
        const Room* room = Floor::Instance().CurrentRoom();
        if (room != nullptr && room->FeatureBKind() != 0) {
            return true;
        }
    }
    if ((flag(40) && !flag(41)) || (flag(8) && !flag(11)) || (!flag(23) && IsTemplateFound(6)) ||
        (flag(18) && !flag(21))) {
        return true;
    }
    // The lines of how the last run ended: the stage it ended in, or one of the endings.
    return ShouldShowOutcomeLine2() || ShouldShowOutcomeLine3() || ShouldShowOutcomeLine5() ||
           ShouldShowOutcomeLine6() || ShouldShowOutcomeLine7() || ShouldShowEndingLine0() ||
           ShouldShowEndingLine1() || ShouldShowEndingLine2() || ShouldShowEndingLine3() || ShouldShowEndingLine4();
}

void PlayerProfile::ResetPlan() {
    PlanThreshold = DrawPlanThreshold();
    PlanCounter = 0;
}

void PlayerProfile::AddPlanProgress(std::int32_t n) noexcept {
    // Added in 64 bits so the sum cannot overflow before it is capped: 8 plus 5 with a threshold
    // of 10 stores 10.
    const std::int64_t sum = static_cast<std::int64_t>(PlanCounter) + n;
    PlanCounter = static_cast<std::int32_t>(std::min<std::int64_t>(sum, PlanThreshold));
}

bool PlayerProfile::IsRunMarkerSet(std::int32_t n) const noexcept {
    return n >= 0 && static_cast<std::size_t>(n) < RunMarkers.size() && RunMarkers[static_cast<std::size_t>(n)];
}

void PlayerProfile::SetRunMarker(std::int32_t n) noexcept {
    if (n >= 0 && static_cast<std::size_t>(n) < RunMarkers.size()) {
        RunMarkers[static_cast<std::size_t>(n)] = true;
    }
}

bool PlayerProfile::AdvanceInputSequence(std::int32_t input) {
    constexpr auto& Sequence = BalanceData::HiddenInputSequence;
    constexpr auto Length = static_cast<std::int32_t>(Sequence.size());
    // A state outside 0 to Length ignores input and stays as it is.
    if (InputSequenceState > Length || InputSequenceState < 0) {
        return false;
    }
    if (InputSequenceState < Length) {
        if (input == Sequence[static_cast<std::size_t>(InputSequenceState)]) {
            ++InputSequenceState;
        } else {
            // A wrong input that equals the first one counts as a new start once two or more steps
            // had matched: at state 3 it leads to 1, at state 1 to 0.
            InputSequenceState = InputSequenceState >= 2 && input == Sequence[0] ? 1 : 0;
        }
        if (InputSequenceState < Length) {
            return false;
        }
    }
    // Back to the start so the sequence can be entered again; completing it a second time turns
    // the bonus off.
    InputSequenceState = 0;
    SlotBonusFlag = !SlotBonusFlag;
    SoundManager::Instance().Play(SequenceCompleteSound);
    return true;
}

}  // namespace game
