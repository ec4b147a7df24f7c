/*
 * Runs a points meter whose level is the floor index kept in the player profile. RegisterGain adds
 * points and restarts a countdown; when the total reaches the requirement, EndStep archives the
 * records and the profile moves up by one. Update runs the countdown and the animation phases,
 * level-up ahead of pulse, drop and cap. EndStep clears the total and the phases, so its callers
 * save what they still need before it and set their own phase after it.
 */
#include "game/services/ModifierRegistry.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/base/Errors.h"
#include "game/services/BalanceData.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

// One animation frame of a gain record, and one step of the meter's phases.
constexpr float RecordFrameTime = 0.05f;
constexpr float PhaseFrameTime = 0.08f;
constexpr std::int32_t LastPulsePhase = 3;
constexpr std::int32_t LastDropPhase = 6;
constexpr std::int32_t LastCapPhase = 15;
constexpr std::int32_t LastLevelUpPhase = 4;

// Advances a looping phase: after its last value it returns to 0 (idle).
void StepPhase(std::int32_t& phase, std::int32_t last) noexcept { phase = phase >= last ? 0 : phase + 1; }

}  // namespace

void GainRecord::Update(float dt) noexcept {
    // StepPhase turns 0 into 1, so without this check a finished record would start again. A new
    // record starts at frame 1, goes through 2 and 3, and is done after 0.15 s.
    if (Frame < 1) {
        return;
    }
    FrameTimer += dt;
    if (FrameTimer >= RecordFrameTime) {
        FrameTimer -= RecordFrameTime;
        StepPhase(Frame, 3);
    }
}

ModifierRegistry& ModifierRegistry::Instance() {
    static ModifierRegistry instance;
    return instance;
}

ModifierRegistry::ModifierRegistry(PlayerProfile* profile) : profile_(profile) {
    for (auto& row : gainTable_) {
        row = BalanceData::ModifierGainTable;
    }
    requirements_ = BalanceData::ModifierRequirementTable;
}

PlayerProfile& ModifierRegistry::Profile() const { return profile_ != nullptr ? *profile_ : PlayerProfile::Instance(); }

bool ModifierRegistry::MeterActive() const {
    const PlayerProfile& profile = Profile();
    return profile.IsOptionBitActive(2) && profile.GameMode != 4;
}

std::int32_t ModifierRegistry::FloorIndex() const { return Profile().GetFloorIndex(); }

std::int32_t ModifierRegistry::FloorIndexCap() const {
    // The profile caps floor number x 10 + cycle; the index runs 10 below it.
    return Profile().GetFloorCap() - 10;
}

std::int32_t ModifierRegistry::Requirement(std::int32_t i) const {
    if (i < 0 || i >= RequirementCount) {
        throw fw::IndexOutOfRangeError("floor index " + std::to_string(i) + " has no requirement");
    }
    return requirements_[static_cast<std::size_t>(i)];
}

void ModifierRegistry::RegisterGain(std::int32_t kind, bool doubled) {
    if (!MeterActive()) {
        return;
    }
    const std::int32_t i = FloorIndex();
    if (i >= FloorIndexCap()) {
        return;
    }
    // A kind outside the range raises only while the meter is active and below the cap; otherwise
    // the call has already returned.
    if (kind < 0 || kind >= KindCount) {
        throw fw::IndexOutOfRangeError("gain kind " + std::to_string(kind) + " is outside 0.." +
                                       std::to_string(KindCount - 1));
    }
    doubled = doubled && Profile().IsOptionBitActive(6);
    const auto k = static_cast<std::size_t>(kind);
    const std::int32_t c = currentCounts_[k];
    const std::int32_t requirement = Requirement(i);
    // c counts this kind's gains in the step and picks the table column. After ten, or at an entry
    // below 1, nothing is recorded and c stays put, so the kind earns no more in this step, yet
    // the timer still restarts.
    if (c < RecordsPerKind) {
        const std::int32_t v = gainTable_[k][static_cast<std::size_t>(c)];
        if (v >= 1) {
            std::int32_t g = doubled ? 2 * v : v;
            total_ += g;
            // Only the share the step needed counts, so the total meets the requirement exactly.
            if (total_ > requirement) {
                const std::int32_t excess = total_ - requirement;
                total_ -= excess;
                g -= excess;
            }
            current_[k][static_cast<std::size_t>(c)] = GainRecord{kind, g, doubled, 1, 0.0f};
            currentCounts_[k] += 1;
        }
    }
    timer_ = StepTime;
    if (total_ >= requirement) {
        EndStep();
        levelUpPhase_ = 1;
        PlayerProfile& target = Profile();
        target.SetFloorCycle(target.FloorCycle + 1);
    }
}

void ModifierRegistry::EndStep() {
    // The swap leaves old records in current_, but the zeroed counts keep them from being read
    // until new gains overwrite them.
    std::swap(current_, previous_);
    std::swap(currentCounts_, previousCounts_);
    phaseTimer_ = 0.0f;
    levelUpPhase_ = 0;
    pulsePhase_ = 0;
    dropPhase_ = 0;
    capPhase_ = 0;
    lastTotal_ = total_;
    ClearCounts();
}

void ModifierRegistry::AdvanceFloors(std::int32_t n) {
    const std::int32_t i = FloorIndex();
    const std::int32_t cap = FloorIndexCap();
    // With index 17, cap 19 and n = 5, n becomes 2. At the cap it becomes 0 and nothing changes.
    if (i + n >= cap) {
        n = cap - i;
    }
    if (n >= 1) {
        EndStep();
        levelUpPhase_ = 1;
        PlayerProfile& profile = Profile();
        profile.SetFloorCycle(profile.FloorCycle + n);
    }
}

void ModifierRegistry::ReplanFromCurrentFloor() {
    PlayerProfile& profile = Profile();
    const std::int32_t t = profile.FloorNumber * 10 + profile.FloorCycle;
    const std::int32_t i = t - 10;
    // From floor 2, cycle 4, t is 24 and i is 14; the drop of 7 gives 17, stored as floor 1, cycle
    // 7. Index 0 or 1 drops by 1, and the lower limits below then apply.
    const std::int32_t drop = i > 1 ? i / 2 : 1;
    std::int32_t next = t - drop;
    if (profile.IsRunFlagHeld(6)) {
        next = next > 14 ? next : 15;
    } else {
        next = std::max(next, 10);
    }
    profile.SetFloorCycle(next % 10);
    profile.FloorNumber = next / 10;

    // Both values are read before EndStep clears them. The profile has already moved, so when the
    // cap phase was running, GetFloorEntryA below gives the requirement of the lower index.
    const bool capRunning = capPhase_ >= 1;
    const std::int32_t total = total_;
    EndStep();
    pulsePhase_ = 1;
    lastTotal_ = capRunning ? GetFloorEntryA() : total;
    timer_ = 0.0f;
}

void ModifierRegistry::ClearCounts() noexcept {
    currentCounts_.fill(0);
    total_ = 0;
}

void ModifierRegistry::ResetPhases() noexcept {
    levelUpPhase_ = 0;
    capPhase_ = 0;
}

// One timer serves all phase sequences. It allows one phase per call and carries the rest over: at
// 0.07 s, a dt of 0.03 gives true and leaves 0.02.
bool ModifierRegistry::AdvancePhaseTimer(float dt) noexcept {
    phaseTimer_ += dt;
    if (phaseTimer_ < PhaseFrameTime) {
        return false;
    }
    phaseTimer_ -= PhaseFrameTime;
    return true;
}

void ModifierRegistry::Update(bool slowed, bool hold, float dt) {
    // An expired timer is no longer above 0, so the loss happens once, until a gain or SetTimer
    // starts it again.
    if (timer_ > 0.0f) {
        if (Profile().IsOptionBitActive(5) && slowed) {
            if (!hold) {
                timer_ -= 0.75f * dt;
            }
        } else {
            timer_ -= dt;
        }
        if (timer_ <= 0.0f) {
            // The step's progress is lost; at the cap there is nothing to lose and no drop to show.
            if (FloorIndex() < FloorIndexCap()) {
                EndStep();
                dropPhase_ = 1;
            }
            ClearCounts();
        }
    }

    const auto updateHeld = [dt](Records& records, const std::array<std::int32_t, KindCount>& counts) {
        for (std::size_t k = 0; k < records.size(); ++k) {
            for (std::int32_t n = 0; n < counts[k] && n < RecordsPerKind; ++n) {
                records[k][static_cast<std::size_t>(n)].Update(dt);
            }
        }
    };
    // Records of the current step advance only when no phase is running. The cap phase stays at 15
    // instead of returning to 0, so it holds them back until EndStep or ResetPhases clears it.
    if (levelUpPhase_ == 0) {
        if (pulsePhase_ >= 1) {
            if (AdvancePhaseTimer(dt)) {
                StepPhase(pulsePhase_, LastPulsePhase);
            }
        } else if (dropPhase_ >= 1) {
            if (AdvancePhaseTimer(dt)) {
                StepPhase(dropPhase_, LastDropPhase);
            }
        } else if (capPhase_ >= 1) {
            if (AdvancePhaseTimer(dt)) {
                capPhase_ = std::min(capPhase_ + 1, LastCapPhase);
            }
        } else {
            updateHeld(current_, currentCounts_);
        }
        return;
    }
    // The finished step's records play out first: phase 1 lasts until each of them is at frame 0,
    // then phase 2 begins and the phase timer below runs in the same call.
    if (levelUpPhase_ == 1) {
        updateHeld(previous_, previousCounts_);
        for (std::size_t k = 0; k < previous_.size(); ++k) {
            for (std::int32_t n = 0; n < previousCounts_[k] && n < RecordsPerKind; ++n) {
                if (previous_[k][static_cast<std::size_t>(n)].Frame >= 1) {
                    return;
                }
            }
        }
        levelUpPhase_ = 2;
    }
    if (AdvancePhaseTimer(dt)) {
        levelUpPhase_ += 1;
        if (capPhase_ >= 1) {
            capPhase_ = std::min(capPhase_ + 1, LastCapPhase);
        }
        // At the cap, the cap phase starts together with level-up phase 3 and advances beside it.
        // It has reached 3 when the level-up ends, and the cap branch above carries on from there.
        if (levelUpPhase_ == 3 && FloorIndex() >= FloorIndexCap()) {
            capPhase_ = 1;
        }
        if (levelUpPhase_ > LastLevelUpPhase) {
            levelUpPhase_ = 0;
        }
    }
}

std::int32_t ModifierRegistry::SumCountsA() const noexcept {
    std::int32_t sum = 0;
    for (const std::int32_t count : currentCounts_) {
        sum += count;
    }
    return sum;
}

std::int32_t ModifierRegistry::SumCountsB() const noexcept {
    std::int32_t sum = 0;
    for (const std::int32_t count : previousCounts_) {
        sum += count;
    }
    return sum;
}

GainRecord ModifierRegistry::Summarize(const Records& records, const std::array<std::int32_t, KindCount>& counts,
                                       std::int32_t n) noexcept {
    if (n < 0) {
        return {};
    }
    // n runs through the kinds as one list: with counts 2 and 3, n = 3 skips kind 0's two records
    // and returns record 1 of kind 1.
    for (std::size_t k = 0; k < records.size(); ++k) {
        const std::int32_t count = std::min(counts[k], RecordsPerKind);
        if (n < count) {
            return records[k][static_cast<std::size_t>(n)];
        }
        n -= count;
    }
    return {};
}

GainRecord ModifierRegistry::SummarizeA(std::int32_t n) const noexcept { return Summarize(current_, currentCounts_, n); }

GainRecord ModifierRegistry::SummarizeB(std::int32_t n) const noexcept {
    return Summarize(previous_, previousCounts_, n);
}

std::int32_t ModifierRegistry::GetFloorEntryA() const {
    const std::int32_t i = FloorIndex();
    return i >= 0 && i < FloorIndexCap() ? Requirement(i) : 0;
}

std::int32_t ModifierRegistry::GetFloorEntryB() const {
    const std::int32_t below = FloorIndex() - 1;
    return below >= 0 && below < FloorIndexCap() ? Requirement(below) : 0;
}

float ModifierRegistry::GetRemainingFloorFactor() const {
    // The value grows as time runs out: 0 right after a gain, 0.75 with 0.75 s left.
    return FloorIndex() < FloorIndexCap() ? 1.0f - timer_ / StepTime : 1.0f;
}

}  // namespace game
