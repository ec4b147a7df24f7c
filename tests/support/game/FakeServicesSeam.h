/*
 * Lets a test steer the game flow through its services and then check what the flow asked of them.
 * Queries answer from public fields that the test sets beforehand, one-off requests go to the
 * SeamTrace as text, and frequent updates bump a counter or change a field. Since traced calls
 * pass through SeamTrace::Record, a test can make them throw or block by name; the counted ones
 * leave no entry and can do neither.
 */
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "game/core/ServicesSeam.h"
#include "tests/support/game/SeamTrace.h"

namespace testsupport {

// Game services that record what the flow asks and answer from settable fields. Per-step calls are
// counted instead of traced.
class FakeServicesSeam final : public game::ServicesSeam {
public:
    // Keeps a pointer without owning it, so the trace must outlive this object.
    explicit FakeServicesSeam(SeamTrace& trace) : trace_(&trace) {}

    bool loadingBanks = false;
    bool syncPending = false;
    bool hasDevice = false;
    std::int32_t gameMode = 0;
    std::int32_t panelSequence = 0;
    std::int32_t runChoice = 3;
    bool optionScoreFlag = false;

    // Unlike the trace, these fields have no lock, so reading one while another thread makes the
    // matching call is a data race.
    int steps = 0;
    int vibrationUpdates = 0;
    int soundUpdates = 0;
    int achievementUpdates = 0;
    int touchUpdates = 0;
    int pointerChecks = 0;
    bool accessPointShown = false;
    double playTime = 0.0;
    fw::Vec2f screenShake{};

    void InitializeSound() override { trace_->Record("InitializeSound"); }
    void ShutdownSound() override { trace_->Record("ShutdownSound"); }
    // The number is part of the recorded name: LoadBank(2) matches "LoadBank 2" in FailOn, Hold or
    // Contains, while a bare "LoadBank" matches nothing.
    void LoadBank(std::int32_t bank) override { trace_->Record("LoadBank " + std::to_string(bank)); }
    bool IsLoadingBanks() override { return loadingBanks; }
    void UpdateSound() override { ++soundUpdates; }
    void PlaySound(std::int32_t number) override { trace_->Record("PlaySound " + std::to_string(number)); }
    void StopCurrentMusic() override { trace_->Record("StopCurrentMusic"); }

    void InitializePlatformServices(fw::iOSGameViewController&) override {
        trace_->Record("InitializePlatformServices");
    }
    void RequestTrackingAuthorization() override { trace_->Record("RequestTrackingAuthorization"); }
    // Only the latest value is kept; an earlier true is lost once false follows.
    void UpdatePlatformServices(bool show) override { accessPointShown = show; }
    bool IsSyncPending() override { return syncPending; }

    // steps counts calls of this method alone, so it equals the game's steps only while the flow
    // calls this once per step.
    void NotifyDeviceIfPending() override { ++steps; }
    bool HasActiveDevice() override { return hasDevice; }
    void UpdateDeviceVibration(float) override { ++vibrationUpdates; }
    void DetectPointerMotion(bool) override { ++pointerChecks; }
    void StopDeviceVibration() override { trace_->Record("StopDeviceVibration"); }

    void SizeDiscoveryArrays() override { trace_->Record("SizeDiscoveryArrays"); }
    void ClearRunSnapshot() override { trace_->Record("ClearRunSnapshot"); }
    void SelectGameMode(bool afterFloor) override { trace_->Record(Flagged("SelectGameMode", afterFloor)); }
    void ApplyStartMode(bool restart) override { trace_->Record(Flagged("ApplyStartMode", restart)); }
    void RecordRunEnd() override { trace_->Record("RecordRunEnd"); }
    void SaveProfile(bool keepRun, bool backup) override {
        trace_->Record(std::string("SaveProfile ") + (keepRun ? "1" : "0") + (backup ? " 1" : " 0"));
    }
    std::int32_t GameMode() override { return gameMode; }
    void SetReturningFlag() override { trace_->Record("SetReturningFlag"); }
    std::int32_t PanelSequence() override { return panelSequence; }
    std::int32_t RunChoice() override { return runChoice; }
    bool OptionScoreFlag() override { return optionScoreFlag; }
    // Sums in double to limit rounding drift over many small steps; each dt still carries its
    // float rounding, so compare with a tolerance.
    void AddPlayTime(float dt) override { playTime += static_cast<double>(dt); }
    fw::Vec2f GetScreenShake() override { return screenShake; }

    void UpdateAchievements(float) override { ++achievementUpdates; }
    void DrawAchievements(fw::QuadBatch& batch) override {
        // Recording comes first, so a draw set to fail throws before its painter touches the
        // batch.
        trace_->Record("DrawAchievements");
        trace_->Paint("DrawAchievements", batch);
    }
    void UpdateTouchAnimation(float) override { ++touchUpdates; }
    void DrawTouchControls(fw::QuadBatch& batch) override {
        trace_->Record("DrawTouchControls");
        trace_->Paint("DrawTouchControls", batch);
    }
    void ResetImpactFeedback() override { trace_->Record("ResetImpactFeedback"); }
    void TriggerShake(std::int32_t strengthLevel, std::int32_t durationLevel, std::int32_t channel, fw::Vec2f direction,
                      const void* owner) override {
        std::ostringstream call;
        // With levels 2 and 1, channel 0, direction (1, 0) and no owner this gives "TriggerShake 2
        // 1 0 (1, 0)". An owner adds " owned", without telling which one.
        call << "TriggerShake " << strengthLevel << ' ' << durationLevel << ' ' << channel << " (" << direction.X
             << ", " << direction.Y << ")" << (owner == nullptr ? "" : " owned");
        trace_->Record(call.str());
    }

private:
    static std::string Flagged(const char* call, bool flag) { return std::string(call) + (flag ? " 1" : " 0"); }

    SeamTrace* trace_;
};

}  // namespace testsupport
