#pragma once

#include <cstdint>

namespace game {

// Placeholder until the player profile lands: the in-memory fields the frame flow reads and writes,
// with run bookkeeping that does nothing and a save that writes no file yet.
class PlayerProfile {
public:
    static constexpr std::int32_t NoRunChoice = 3;

    static PlayerProfile& Instance() {
        static PlayerProfile instance;
        return instance;
    }

    // Sizes the discovery arrays from the databases' counts; the placeholder databases are empty.
    void SizeDiscoveryArrays() {}
    void ClearRunSnapshot() {}
    // Chooses the game mode for a new game from the title (false) or after a finished floor (true).
    void SelectGameMode(bool) {}
    // Prepares the next floor (false) or a restart (true).
    void ApplyStartMode(bool) {}
    void RecordRunEnd() {}
    void Save(bool, bool) { ++saveCount_; }
    std::int32_t SaveCount() const noexcept { return saveCount_; }

    std::int32_t GetGameMode() const noexcept { return GameMode; }
    void AddPlayTime(float dt) { TotalPlayTime += static_cast<double>(dt); }

    std::int32_t GameMode = 0;
    bool ReturningFlag = false;
    std::int32_t PanelSequence = 0;
    std::int32_t RunChoice = NoRunChoice;
    double TotalPlayTime = 0.0;
    bool OptionScoreFlag = false;

private:
    std::int32_t saveCount_ = 0;
};

}  // namespace game
