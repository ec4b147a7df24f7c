#pragma once

#include <array>
#include <cstdint>

namespace game {

class PlayerProfile;

// One gain of the floor meter as the interface shows it: the attack kind, the points it brought, and
// its short pop-up animation (frames 1-3, 0 when done).
struct GainRecord {
    std::int32_t Kind = 0;
    std::int32_t Amount = 0;
    bool Doubled = false;
    std::int32_t Frame = 0;
    float FrameTimer = 0.0f;

    // One frame every 0.05 s while the animation plays.
    void Update(float dt) noexcept;
};

// The run's floor meter. Hits on actors register gains that fill a points total; reaching the
// requirement of the current floor index raises the index by one, three seconds without a gain lose
// the step's progress, and a hit on the player halves the index. The floor index and its carry live
// in the player profile (FloorNumber, FloorCycle); this object moves them and keeps the gains and
// animation phases the HUD draws. Works only while option 2 is active and outside the guided
// introduction. Lives for the process; nothing resets it when a run starts. Game thread only.
class ModifierRegistry {
public:
    static constexpr std::int32_t KindCount = 4;
    static constexpr std::int32_t RecordsPerKind = 10;
    static constexpr std::int32_t RequirementCount = 20;
    // Seconds without a gain before the step's progress is lost.
    static constexpr float StepTime = 3.0f;

    using Records = std::array<std::array<GainRecord, RecordsPerKind>, KindCount>;

    static ModifierRegistry& Instance();

    // Works on the given profile, or the player profile's when none is given.
    explicit ModifierRegistry(PlayerProfile* profile = nullptr);

    // A gain of an attack kind 0-3 (IndexOutOfRangeError outside); doubled when the hit defeated the
    // actor (counts only under option 6).
    void RegisterGain(std::int32_t kind, bool doubled);
    // slowed: the world runs slower than the game; hold: the current room pauses the meter (with
    // option 5 both slow or stop the timer).
    void Update(bool slowed, bool hold, float dt);
    // Raises the floor index by n, at most to the cap.
    void AdvanceFloors(std::int32_t n);
    // After a hit on the player: the index drops by half (at least one), not below 0 (5 under run
    // flag 6).
    void ReplanFromCurrentFloor();
    void ClearCounts() noexcept;

    std::int32_t SumCountsA() const noexcept;
    std::int32_t SumCountsB() const noexcept;
    // The n-th record of the current / previous step, kind 0's first; an empty record past the end.
    GainRecord SummarizeA(std::int32_t n) const noexcept;
    GainRecord SummarizeB(std::int32_t n) const noexcept;
    // The requirement of the current index (0 at the cap) and of the one below it (0 outside).
    std::int32_t GetFloorEntryA() const;
    std::int32_t GetFloorEntryB() const;
    // The share of the step's three seconds already used; 1 at the cap.
    float GetRemainingFloorFactor() const;
    std::int32_t GetLastTotal() const noexcept { return lastTotal_; }
    void SetTimer(float seconds) noexcept { timer_ = seconds; }
    std::int32_t GetLevelUpPhase() const noexcept { return levelUpPhase_; }
    std::int32_t GetPulsePhase() const noexcept { return pulsePhase_; }
    std::int32_t GetDropPhase() const noexcept { return dropPhase_; }
    std::int32_t GetCapPhase() const noexcept { return capPhase_; }
    void ResetPhases() noexcept;

    // Points of the k-th gain of a kind within one step, and points needed to leave each floor index.
    const std::array<std::array<std::int32_t, RecordsPerKind>, KindCount>& GainTable() const noexcept {
        return gainTable_;
    }
    const std::array<std::int32_t, RequirementCount>& RequirementTable() const noexcept { return requirements_; }

private:
    PlayerProfile& Profile() const;
    bool MeterActive() const;
    std::int32_t FloorIndex() const;
    std::int32_t FloorIndexCap() const;
    // Ends the current step: its records become the previous ones and the total is kept.
    void EndStep();
    // The requirement of floor index i (IndexOutOfRangeError outside the table).
    std::int32_t Requirement(std::int32_t i) const;
    static GainRecord Summarize(const Records& records, const std::array<std::int32_t, KindCount>& counts,
                                std::int32_t n) noexcept;
    bool AdvancePhaseTimer(float dt) noexcept;

    PlayerProfile* profile_;
    Records current_{};
    Records previous_{};
    std::array<std::int32_t, KindCount> currentCounts_{};
    std::array<std::int32_t, KindCount> previousCounts_{};
    std::array<std::array<std::int32_t, RecordsPerKind>, KindCount> gainTable_{};
    std::array<std::int32_t, RequirementCount> requirements_{};
    std::int32_t lastTotal_ = 0;
    std::int32_t total_ = 0;
    float timer_ = 0.0f;
    float phaseTimer_ = 0.0f;
    std::int32_t levelUpPhase_ = 0;
    std::int32_t pulsePhase_ = 0;
    std::int32_t dropPhase_ = 0;
    std::int32_t capPhase_ = 0;
};

}  // namespace game
