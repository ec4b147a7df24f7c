#pragma once

#include <cstdint>

#include "framework/math/Vec2f.h"

namespace fw {
class QuadBatch;
class iOSGameViewController;
}  // namespace fw

namespace game {

// What the game core uses of the game services: sound, platform services, the active input device,
// the profile, achievements, touch controls and the impact feedback.
class ServicesSeam {
public:
    virtual ~ServicesSeam() = default;

    virtual void InitializeSound() = 0;
    virtual void ShutdownSound() = 0;
    virtual void LoadBank(std::int32_t bank) = 0;
    virtual bool IsLoadingBanks() = 0;
    virtual void UpdateSound() = 0;
    virtual void PlaySound(std::int32_t number) = 0;
    // Stops the current music with its fade-out.
    virtual void StopCurrentMusic() = 0;

    virtual void InitializePlatformServices(fw::iOSGameViewController& viewController) = 0;
    virtual void RequestTrackingAuthorization() = 0;
    // Every step, with whether the game-service access point may show.
    virtual void UpdatePlatformServices(bool showAccessPoint) = 0;
    virtual bool IsSyncPending() = 0;

    virtual void NotifyDeviceIfPending() = 0;
    virtual bool HasActiveDevice() = 0;
    virtual void UpdateDeviceVibration(float dt) = 0;
    virtual void DetectPointerMotion(bool platformActive) = 0;
    virtual void StopDeviceVibration() = 0;

    virtual void SizeDiscoveryArrays() = 0;
    virtual void ClearRunSnapshot() = 0;
    virtual void SelectGameMode(bool afterFloor) = 0;
    virtual void ApplyStartMode(bool restart) = 0;
    virtual void RecordRunEnd() = 0;
    virtual void SaveProfile(bool keepRun, bool backup) = 0;
    virtual std::int32_t GameMode() = 0;
    virtual void SetReturningFlag() = 0;
    virtual std::int32_t PanelSequence() = 0;
    virtual std::int32_t RunChoice() = 0;
    virtual bool OptionScoreFlag() = 0;
    virtual void AddPlayTime(float dt) = 0;
    // The screen shake of the composited image, in game units (shake channel 1).
    virtual fw::Vec2f GetScreenShake() = 0;

    virtual void UpdateAchievements(float dt) = 0;
    virtual void DrawAchievements(fw::QuadBatch& batch) = 0;
    virtual void UpdateTouchAnimation(float dt) = 0;
    virtual void DrawTouchControls(fw::QuadBatch& batch) = 0;
    // Clears a hit-stop left without time and settles the shake channels (content load).
    virtual void ResetImpactFeedback() = 0;
    virtual void TriggerShake(std::int32_t strengthLevel, std::int32_t durationLevel, std::int32_t channel,
                              fw::Vec2f direction, const void* owner) = 0;
};

}  // namespace game
