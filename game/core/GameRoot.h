#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>

#include "framework/host/GameHost.h"
#include "framework/host/KeyMaskSnapshot.h"
#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "game/core/GameSeams.h"
#include "game/core/TaskWorker.h"

namespace fw {
class DeviceSettingsManager;
class OffscreenTarget2D;
class QuadBatch;
class RenderDevice;
}

namespace game {

// The game object: owns the device manager, the sprite batch and the six layer targets, turns the
// host's frame time into its own fixed 1/60 s steps, runs the screen phase of the moment, and runs
// the slow work of a screen change as a task body on its one worker.
//
// Threads: everything runs on the main thread except the task bodies. A body reports through
// TaskError (stored, then flagged with a release store), LoadingData and the transition's
// load-finished signal. While a body runs the flow keeps the transition covered or the reveal
// waiting, and leaves the floor and the profile's run alone (asserted in debug builds).
class GameRoot : public fw::GameHost {
public:
    static constexpr double FixedStepSeconds = 1.0 / 60.0;
    static constexpr double MaxBankedSeconds = 8.0 / 60.0;
    static constexpr double SnapDistance = 0.0002;
    static constexpr std::int32_t SpriteLayerWidth = 480;
    static constexpr std::int32_t SpriteLayerHeight = 270;
    static constexpr std::int32_t TextLayerWidth = 1920;
    static constexpr std::int32_t TextLayerHeight = 1080;
    static constexpr std::int32_t BatchCapacity = 1024;
    static constexpr std::int32_t TitleMusic = 1;
    static constexpr std::int32_t F2Key = 113;
    // Frame lengths that common displays produce; a measured frame this close to one is taken as it.
    static constexpr std::array<double, 7> StandardFrameLengths = {1.0 / 60.0,  1.0 / 30.0,  1.0 / 120.0, 1.0 / 75.0,
                                                                   1.0 / 144.0, 1.0 / 165.0, 1.0 / 240.0};

    // The back-buffer rectangle of the composited image, shaken; empty until the layered draw sets it.
    static fw::IntRect ScreenRect;
    static bool IntegerScaling;
    static bool ShowFrameRate;
    static bool ExitFullScreenRequested;
    static bool DisplayChangeRequested;
    static bool FrameRateChangeRequested;

    // The width in pixels of the viewport the last frame was composited into.
    static std::int32_t PresentationWidth() noexcept { return presentationWidth_; }
    // The 16:9 rectangle of the game image in a viewport: letterboxed or pillarboxed, at a whole
    // multiple of 480x270 when integerScaling asks for one and the viewport holds at least one,
    // moved by shake (game units, scaled with the image).
    static fw::IntRect ComputeScreenRect(const fw::IntRect& viewport, bool integerScaling, fw::Vec2f shake);

    // The game on the process-wide singletons.
    GameRoot();
    explicit GameRoot(const GameSeams& seams);
    ~GameRoot() override;

    void StepFrame(float dt);
    void ApplyFrameRateMode();
    // The same for a given mode; a mode outside 0-6 changes nothing.
    void ApplyFrameRateMode(std::int32_t mode);

    // Clears TaskError and runs the body on the worker; the caller never waits for it.
    void StartBackgroundTask(void (GameRoot::*body)());
    void LoadGameData();
    void StartNewRunTask();
    void StartFloorTask();
    void LoadTextPanelTask();
    void EnterPanelScreenTask();

    std::int32_t Phase() const noexcept { return phase_; }
    bool LoadingData() const noexcept { return loadingData_.load(std::memory_order_acquire); }
    std::exception_ptr TaskError() const;
    double StepAccumulator() const noexcept { return stepAccumulator_; }
    std::int32_t SavedDisplayMode() const noexcept { return savedDisplayMode_; }
    std::int32_t DrawRate() const noexcept { return drawRate_; }
    fw::DeviceSettingsManager& DeviceManagerOf() const noexcept { return *deviceManager_; }
    fw::QuadBatch* Batch() const noexcept { return batch_.get(); }
    // Sprite layer n is target 2n, its text layer 2n + 1.
    const std::array<std::shared_ptr<fw::OffscreenTarget2D>, 6>& LayerTargets() const noexcept { return targets_; }
    // Waits for the worker to go idle, draining the main-thread queue meanwhile.
    void WaitForBackgroundTask();

protected:
    void Update(const fw::FrameTime& time) override;
    void Draw(const fw::FrameTime& time) override;
    void Initialize() override;
    void UnloadContent() override;
    void LoadContent() override;

private:
    void RunTask(void (GameRoot::*body)());
    void RunPhase(float dt);
    void RunLoadingPhase(float dt);
    void RunTitlePhase(float dt);
    void RunPlayPhase(float dt);
    void FinishFloor();
    void RunPanelPhase(float dt);
    void RunTextPanelPhase(float dt);
    void RunCommonTail(float dt);
    void EnterTitle();
    void ReturnToTitle();
    void PreparePanelScreen();
    void EnterPanelScreen();
    void PrepareRestart();
    void PrepareFloorChange();
    void ClearItemMarkers();
    void AssertNoTaskRunning() const;
    // A screen-change body may be running (or has failed) while the loading overlay shows: the flow
    // then leaves the floor and the profile's run to it.
    bool TaskMayRun() const;
    void BeginLayerBatch();
    void DrawLayerSprites(bool covered);
    void DrawTopLayerSprites(bool covered);
    void Composite(fw::RenderDevice& device);
    void FlashBars();
    void CountDrawRate(const fw::FrameTime& time);

    static std::int32_t presentationWidth_;

    GameSeams seams_;
    std::exception_ptr taskError_;
    std::atomic<bool> taskFailed_{false};
    std::unique_ptr<fw::DeviceSettingsManager> deviceManager_;
    std::unique_ptr<fw::QuadBatch> batch_;
    std::array<std::shared_ptr<fw::OffscreenTarget2D>, 6> targets_;
    std::int32_t savedDisplayMode_ = 2;
    fw::KeyMaskSnapshot previousKeyboard_{};
    fw::KeyMaskSnapshot currentKeyboard_{};
    std::int32_t phase_ = 0;
    std::atomic<bool> loadingData_{false};
    double stepAccumulator_ = 0.0;
    bool resetAccumulator_ = true;
    float drawRateTimer_ = 0.0f;
    std::int32_t drawFrameCount_ = 0;
    std::int32_t drawRate_ = 0;
    // The game's one worker; the destructor waits for it, so no body outlives the fields it uses.
    TaskWorker& worker_ = TaskWorker::Instance();
    // Which of the six targets this frame drew into: the composition leaves out the others.
    void BeginLayerTarget(fw::RenderDevice& device, std::size_t target, fw::PackedColor clear);
    void EndLayerTarget(const fw::RenderDevice& device, std::size_t target);
    std::array<bool, 6> layerDrawn_{};
    std::int64_t drawsBeforeTarget_ = 0;
};

}  // namespace game
