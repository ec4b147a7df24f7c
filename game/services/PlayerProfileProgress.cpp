/*
 * Carries the run from stage to stage and keeps its timers, gauge, loaded level and three item
 * slots. ApplyStartMode maps the current GameMode to the next one and judges AuxTimer, fed by
 * AdvanceRunTimers, against the limit of the stage entered before it clears that timer. The gauge
 * has no fixed ceiling: GetGaugeThreshold works it out from the player's item and Level whenever
 * the gauge changes. Level and slots meet in LevelEntries, which holds a kind per loaded shot and
 * is filled with draws only while slot item 9 is held.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "game/data/WeaponTemplateDatabase.h"
#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/ConstantTables.h"
#include "game/services/MathUtil.h"
#include "game/services/PlatformServices.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SoundManager.h"
#include "game/world/Player.h"

namespace game {

namespace {

constexpr std::int32_t BetweenRuns = 1;
constexpr std::int32_t Introduction = 4;
constexpr std::int32_t IntroductionRunning = 1;
// The guide lets the gauge move once it has passed this state.
constexpr std::int32_t GuideGaugeState = 22;
constexpr std::int32_t SlotSound = 155;
// Slot item 9 gives loaded shots a special kind.
constexpr std::int32_t KindItem = 9;
constexpr std::int32_t OpenSlot = 1;
constexpr std::int32_t ClosedSlot = 0;
// Item kinds 43-51 stand for these slot ids.
constexpr std::int32_t FirstSlotItemKind = 43;
constexpr std::array<std::int32_t, 9> SlotIdOfItemKind = {2, 3, 4, 5, 6, 7, 8, 9, 1};

// The seconds a stage may take for its finish to count as quick, by the stage entered next; 0 where
// nothing is timed.
float StageTimeLimit(std::int32_t nextMode) noexcept {
    // The key is the stage being entered, so the value limits the one just left: entering 2 after
    // stage 0 allows stage 0 its 420 seconds.
    switch (nextMode) {
        case 2: return 420.0f;
        case 3: return 360.0f;
        case 5: return 390.0f;
        case 6: return 390.0f;
        case 7: return 450.0f;
        default: return 0.0f;
    }
}

void FinishIntroduction() {
    GameSettings& settings = GameSettings::Instance();
    // Any other tutorial state is left alone, so calling this again after completion neither
    // changes nor saves the settings.
    if (settings.TutorialMode() == IntroductionRunning) {
        settings.SetTutorialMode(PlayerProfile::IntroductionCompleted);
        settings.SetNeedsSave(true);
        settings.Save();
    }
}

void PlaySlotSound() { SoundManager::Instance().Play(SlotSound); }

// Kinds for the loaded shots from..to-1 that have an entry: 1 with the chance (a half under run
// flag 43, else a third), else 2.
void DrawLevelEntries(PlayerProfile& profile, std::int32_t from, std::int32_t to) {
    const float chance = profile.IsRunFlagHeld(43) ? 0.5f : 0.33333334f;
    RandomSource& random = RandomSource::Instance();
    // Both ends are held to the array, so Level may exceed its size; the shots beyond it simply
    // have no entry.
    const std::int32_t end = std::min(to, static_cast<std::int32_t>(profile.LevelEntries.size()));
    for (std::int32_t i = std::max(from, 0); i < end; ++i) {
        // With the chance at a third, a draw of 0.25 gives kind 1 and a draw of 0.6 gives kind 2.
        // An entry of 0 is never drawn; it means that the shot has no kind.
        const float r = random.NextFloat();
        profile.LevelEntries[static_cast<std::size_t>(i)] = chance >= r ? 1u : 2u;
    }
}

// Gives null outside 0-2. The callers below dereference the result untested, so they must keep k
// in that range.
std::int32_t* SlotIdAt(PlayerProfile& profile, std::int32_t k) noexcept {
    switch (k) {
        case 0: return &profile.SlotId0;
        case 1: return &profile.SlotId1;
        case 2: return &profile.SlotId2;
        default: return nullptr;
    }
}

}  // namespace

// The introduction comes before everything else, even a requested start. The area between runs is
// chosen only when no start is asked for, it has been played before and no run can be resumed; the
// other cases lead to the start stage.
void PlayerProfile::SelectGameMode(bool startRun) {
    if (GameSettings::Instance().TutorialMode() != IntroductionCompleted || !TutorialFinished()) {
        GameMode = Introduction;
    } else if (!startRun && ModeOnePlayed() && !CanResumeRun()) {
        GameMode = BetweenRuns;
    } else {
        // Must stay ahead of the restore, since afterwards it would overwrite any mode that the
        // snapshot brings back.
        GameMode = StartStage;
        if (CanResumeRun()) {
            RestoreRunSnapshot();
        }
    }
}

void PlayerProfile::ApplyStartMode(bool leaveIntroduction) {
    // This way out returns early, so LastRunOutcome and AuxTimer keep their values.
    if (leaveIntroduction) {
        if (GameMode == Introduction) {
            FinishIntroduction();
        }
        GameMode = BetweenRuns;
        return;
    }

    // Starting from the current mode lets an unlisted one stay as it is; it then also fails the
    // change test below and is not recorded as an outcome.
    std::int32_t next = GameMode;
    switch (GameMode) {
        case 0: next = 2; break;
        case BetweenRuns:
            next = StartStage;
            if (RunCount >= 2 && !PlatformRequestDone) {
                // Set before the call, so the request is not repeated on later starts while the
                // flag stays set.
                PlatformRequestDone = true;
                PlatformServices::Instance().ForwardedRequest();
            }
            break;
        case 2: next = 3; break;
        case 3: next = 5; break;
        case Introduction:
            next = 0;
            FinishIntroduction();
            break;
        case 5: next = 6; break;
        // Stage 7 follows stage 6 only with selections active and OptionSelection0 chosen;
        // otherwise the run ends here.
        case 6: next = SelectionsActive && OptionSelection0 != 0 ? 7 : BetweenRuns; break;
        case 7: next = BetweenRuns; break;
        default: break;
    }
    // The outcome follows the stages entered; leaving a run keeps the last one.
    if (next != GameMode && next != BetweenRuns) {
        // Going from 2 to 3 stores 3, while going from 7 to 1 leaves 7, which IsOutcomeLineDue
        // compares later.
        LastRunOutcome = next;
    }
    GameMode = next;

    // The stage just finished counts as quick within the limit of the stage entered; entering
    // stage 0 or leaving the run times nothing.
    const float limit = StageTimeLimit(next);
    // The limit must be above zero, or an untimed change with AuxTimer at 0 would pass. Leaving
    // stage 2 for stage 3 after 355 seconds counts against the limit of 360; after 361 it does
    // not.
    if (FirstTalkDone() && limit > 0.0f && AuxTimer <= limit) {
        AssistNoticePending = true;
    }
    // Cleared after the test above, so the next stage is timed from zero.
    AuxTimer = 0.0f;
}

// A hold stops RunTime and AuxTimer but not DisplayTimer. Between runs, or with no health left,
// none of the three moves.
void PlayerProfile::AdvanceRunTimers(float dt, bool hold) noexcept {
    if (GameMode == BetweenRuns || Health <= 0) {
        return;
    }
    DisplayTimer += dt;
    if (!hold) {
        RunTime += dt;
        AuxTimer += dt;
    }
}

float PlayerProfile::GetGaugeThreshold() const { return GetGaugeThreshold(Floor::Instance().GetPlayer()); }

// The item's interval shrinks when fewer shots are missing than one refill gives. With an interval
// of 2.0, a refill of 10, a capacity of 30 and Level 25, the share is 5 / 10 and the threshold
// 1.0. A Level above the capacity makes the result negative; AddGauge and SetGauge then end at 0.
float PlayerProfile::GetGaugeThreshold(const Player* player) const {
    if (player == nullptr) {
        return 0.0f;
    }
    const std::int32_t amount = player->ItemSecondaryValue();
    // An item that refills nothing has no room for a gauge.
    if (amount == 0) {
        return 0.0f;
    }
    const float interval = player->ItemScaledValue();
    const auto missing = static_cast<float>(std::int64_t{player->ItemPrimaryValue()} - Level);
    const float share = missing / static_cast<float>(amount);
    return share < 1.0f ? interval * share : interval;
}

void PlayerProfile::AddGauge(float amount) {
    // During the introduction the gauge stands still until the guide has passed its gauge state.
    if (GameMode == Introduction && GuidePresenter::Instance().GetState() <= GuideGaugeState) {
        return;
    }
    const float old = Gauge;
    const float ceiling = GetGaugeThreshold();
    Gauge += amount;
    if (ceiling < Gauge) {
        Gauge = ceiling;
    }
    // The lower bound comes last because the ceiling itself can be negative.
    if (Gauge < 0.0f) {
        Gauge = 0.0f;
    }
    // Reports the change that took effect, not the amount asked for: with a ceiling of 2.0, adding
    // 1.0 to 1.5 reports 0.5 and a full gauge.
    UiManager::Instance().AddGaugeGain(Gauge - old, Gauge == ceiling);
}

// Same bounds as AddGauge, but it also works during the introduction and reports nothing to the
// interface.
void PlayerProfile::SetGauge(float value) {
    const float ceiling = GetGaugeThreshold();
    Gauge = value;
    if (ceiling < Gauge) {
        Gauge = ceiling;
    }
    if (Gauge < 0.0f) {
        Gauge = 0.0f;
    }
}

// A rise draws kinds only for the shots added: going from 3 to 6 fills entries 3, 4 and 5 and
// keeps 0 to 2. A fall leaves the entries alone, so the remaining shots keep their kinds.
void PlayerProfile::SetLevel(std::int32_t n) {
    const std::int32_t loaded = std::max(n, 0);
    const std::int32_t old = Level;
    Level = loaded;
    if (loaded <= old) {
        return;
    }
    if (HasSlotItem(KindItem)) {
        DrawLevelEntries(*this, old, loaded);
    } else {
        // Without the item a rise wipes all entries, so kinds drawn while it was held do not
        // linger.
        std::fill(LevelEntries.begin(), LevelEntries.end(), 0u);
    }
}

// Draws anew for all loaded shots, including those that already had a kind. It reads the slots, so
// it must run after they have changed.
void PlayerProfile::RederiveLevelEntries() {
    std::fill(LevelEntries.begin(), LevelEntries.end(), 0u);
    if (HasSlotItem(KindItem) && Level >= 1) {
        DrawLevelEntries(*this, 0, Level);
    }
}

// The current shot is the last loaded one, entry Level - 1. The answer is 0 without slot item 9,
// with nothing loaded, or when Level exceeds the array.
std::uint32_t PlayerProfile::GetCurrentLevelEntry() const noexcept {
    const std::int64_t last = std::int64_t{Level} - 1;
    if (!HasSlotItem(KindItem) || last < 0 || last >= static_cast<std::int64_t>(LevelEntries.size())) {
        return 0;
    }
    return LevelEntries[static_cast<std::size_t>(last)];
}

std::int32_t PlayerProfile::GetEffectiveLevel() const noexcept {
    if (!IsRunFlagHeld(44)) {
        return Level;
    }
    // Each loaded shot needs 200 of the two currencies together: 500 + 300 allows 4 shots, so
    // Level 6 counts as 4. The sum is taken in 64 bits to avoid overflow.
    return static_cast<std::int32_t>(std::min<std::int64_t>(Level, (std::int64_t{BonusCurrency} + Currency) / 200));
}

void PlayerProfile::SetSlotKindAndIds(std::int32_t kind, std::int32_t id0, std::int32_t id1, std::int32_t id2) {
    SlotKind = kind;
    const std::array<std::int32_t, 3> ids = {id0, id1, id2};
    for (std::int32_t k = 0; k < 3; ++k) {
        // Compares with the old ids, so this loop has to run before the slots are overwritten. A
        // slot that is closed both before and after keeps its pulse state.
        if (ids[static_cast<std::size_t>(k)] != ClosedSlot || *SlotIdAt(*this, k) != ClosedSlot) {
            UiManager::Instance().ClearSlotPulse(k);
        }
    }
    SlotId0 = id0;
    SlotId1 = id1;
    SlotId2 = id2;
    RederiveLevelEntries();
}

// With a slot highlighted the id goes straight there, duplicates included. Otherwise the method
// finds a place: an opening takes the first closed slot, an item the first open one. With slots 5,
// 1, 0, item 7 lands in the second slot and an opening in the third.
void PlayerProfile::SetSlotId(std::int32_t id) {
    UiManager& ui = UiManager::Instance();
    const std::int32_t chosen = ui.GetHighlightedSlot();
    if (chosen >= 0 && chosen <= 2) {
        std::int32_t& slot = *SlotIdAt(*this, chosen);
        // Read before the assignment, because slot refers to the field that is about to change.
        const bool heldKindItem = slot == KindItem;
        slot = id;
        if (heldKindItem) {
            RederiveLevelEntries();
        }
        ui.ClearSlotPulse(chosen);
        PlaySlotSound();
        return;
    }

    std::int32_t target = -1;
    if (id == OpenSlot) {
        for (std::int32_t k = 0; k < 3 && target < 0; ++k) {
            target = *SlotIdAt(*this, k) == ClosedSlot ? k : -1;
        }
    } else {
        // An item already held changes nothing, and neither the sound nor the pulse call is made.
        if (HasSlotItem(id)) {
            return;
        }
        for (std::int32_t k = 0; k < 3 && target < 0; ++k) {
            target = *SlotIdAt(*this, k) == OpenSlot ? k : -1;
        }
        if (target < 0) {
            // Every slot in use: one of the occupied ones, chosen evenly, gives way.
            std::array<std::int32_t, 3> occupied{};
            std::int32_t count = 0;
            for (std::int32_t k = 0; k < 3; ++k) {
                if (*SlotIdAt(*this, k) != ClosedSlot) {
                    occupied[static_cast<std::size_t>(count++)] = k;
                }
            }
            if (count > 0) {
                target = occupied[static_cast<std::size_t>(RandomSource::Instance().NextBelow(count))];
            }
        }
    }
    // Reached without a target when an opening finds no closed slot, or when an item finds all
    // three closed.
    if (target < 0) {
        return;
    }
    *SlotIdAt(*this, target) = id;
    ui.ClearSlotPulse(target);
    PlaySlotSound();
}

// Narrower than SetSlotId: an item needs an open slot here, although SetSlotId would replace a
// held one when none is open.
bool PlayerProfile::CanAcceptSlotItem(std::int32_t id) const noexcept {
    if (id == OpenSlot) {
        return HasSlotItem(ClosedSlot);
    }
    return !HasSlotItem(id) && HasSlotItem(OpenSlot);
}

bool PlayerProfile::HoldsSlotItemOfKind(std::int32_t itemKind) const noexcept {
    const std::int32_t index = itemKind - FirstSlotItemKind;
    // Kind 43 gives index 0 and slot id 2, kind 50 gives index 7 and id 9; kind 51 wraps to id 1
    // at the table's end.
    const bool mapped = itemKind >= FirstSlotItemKind && index < static_cast<std::int32_t>(SlotIdOfItemKind.size());
    return HasSlotItem(mapped ? SlotIdOfItemKind[static_cast<std::size_t>(index)] : ClosedSlot);
}

namespace {

// 4/3 over the run weapon's shots per second (held to 1-40); none when the run has no weapon
// template.
std::optional<float> KindFactorBase(std::int32_t slotKind) {
    const std::span<const std::int32_t> table = ConstantTables::Instance().GetWeaponTemplateTable();
    if (slotKind < 0 || slotKind >= static_cast<std::int32_t>(table.size())) {
        return std::nullopt;
    }
    const std::int32_t w = table[static_cast<std::size_t>(slotKind)];
    const WeaponTemplateDatabase& weapons = WeaponTemplateDatabase::Instance();
    if (w < 0 || w >= weapons.Count()) {
        return std::nullopt;
    }
    // The lower bound also keeps the division away from zero. Four shots per second give about
    // 0.333; half a shot per second is raised to one and gives 1.333.
    const float rate = MathUtil::ClampFloat(weapons.Get(w).ShotsPerSecond, 1.0f, 40.0f);
    return 1.3333334f / rate;
}

}  // namespace

// Under run flag 43 this factor is halved while ComputeKindFactorB grows by half, so the two still
// add up to twice the base: from 0.333 they become about 0.167 and 0.5.
float PlayerProfile::ComputeKindFactorA() const {
    const std::optional<float> base = KindFactorBase(SlotKind);
    if (!base) {
        return 1.0f;
    }
    return IsRunFlagHeld(43) ? *base * 0.5f : *base;
}

float PlayerProfile::ComputeKindFactorB() const {
    const std::optional<float> base = KindFactorBase(SlotKind);
    if (!base) {
        return 1.0f;
    }
    return IsRunFlagHeld(43) ? *base + *base * 0.5f : *base;
}

}  // namespace game
