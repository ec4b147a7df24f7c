/*
 * Carries the game object from construction to teardown and turns the host's uneven frame times
 * into fixed steps. Construction checks the seams and sets the asset root, Initialize brings up
 * sound, settings and platform services, and LoadContent makes the batch and the layer targets
 * that drawing needs. Update banks elapsed time and spends it in whole steps through StepFrame.
 * Teardown waits for the worker before anything is released.
 */
#include "game/core/GameRoot.h"

#include <cmath>

#include "framework/base/Errors.h"
#include "framework/content/AssetManager.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/DeviceSettingsManager.h"
#include "framework/host/IosHostPlatform.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/math/PackedColor.h"
#include "game/core/ContentNames.h"
#include "game/core/CoreContentSeam.h"
#include "game/core/MenusSeam.h"
#include "game/core/ScreenTransition.h"
#include "game/core/ServicesSeam.h"
#include "game/menus/GameSettings.h"

namespace game {

fw::IntRect GameRoot::ScreenRect{};
bool GameRoot::IntegerScaling = false;
bool GameRoot::ShowFrameRate = false;
bool GameRoot::ExitFullScreenRequested = false;
bool GameRoot::DisplayChangeRequested = false;
bool GameRoot::FrameRateChangeRequested = false;

GameRoot::GameRoot() : GameRoot(ProductionSeams()) {}

GameRoot::GameRoot(const GameSeams& seams)
    : seams_(seams), deviceManager_(std::make_unique<fw::DeviceSettingsManager>(this)) {
    // Checked once here, because the other methods dereference the seams without testing them.
    if (!seams_.services || !seams_.data || !seams_.world || !seams_.floors || !seams_.ui || !seams_.menus ||
        !seams_.content || !seams_.transition) {
        throw fw::ArgumentNullError("every seam of the game object is needed");
    }
    Content().SetAssetRoot(ContentNames::ContentRoot);
}

GameRoot::~GameRoot() { WaitForBackgroundTask(); }

std::exception_ptr GameRoot::TaskError() const {
    // The pointer is read only after the acquire load sees the flag, so the worker's write to it
    // is complete by then; before that the answer is null.
    return taskFailed_.load(std::memory_order_acquire) ? taskError_ : nullptr;
}

void GameRoot::Initialize() {
    seams_.services->InitializeSound();
    IntegerScaling = seams_.menus->Settings().PixelPerfectScaling();
    seams_.menus->BuildOptionValueTexts();
    auto* platform = Services().GetService<fw::IosHostPlatform>();
    if (platform == nullptr) {
        throw fw::InvalidOperationError("the game needs the iOS host platform in its services");
    }
    seams_.services->InitializePlatformServices(platform->ViewController());
    // The menus and panels take their pointer from touches: a desktop mouse's primary button has to
    // arrive as one, or nothing could be clicked.
    fw::TouchInputFacade::SetMouseAsTouch(true);
    fw::GameHost::Initialize();
}

void GameRoot::LoadContent() {
    fw::RenderDevice* device = Device();
    if (device == nullptr) {
        throw fw::InvalidOperationError("the game's content needs a graphics device");
    }
    const std::shared_ptr<fw::RenderDevice> owner = device->GetRenderDevice();
    batch_ = std::make_unique<fw::QuadBatch>(owner, BatchCapacity);
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        // Even targets hold sprites and odd ones text at four times the size in each direction, a
        // factor Composite relies on.
        const bool sprite = i % 2 == 0;
        targets_[i] = std::make_shared<fw::OffscreenTarget2D>(owner, sprite ? SpriteLayerWidth : TextLayerWidth,
                                                              sprite ? SpriteLayerHeight : TextLayerHeight);
    }
    seams_.content->SetUpAtlas(&Services(), Content().AssetRoot(), device);
    seams_.content->EnsureTexture(1, 3);
    seams_.services->ResetImpactFeedback();
}

void GameRoot::UnloadContent() {
    // A body still loading would race the release below.
    WaitForBackgroundTask();
    seams_.services->ShutdownSound();
    seams_.content->UnloadAtlas(true);
    for (const std::shared_ptr<fw::OffscreenTarget2D>& target : targets_) {
        if (target && !target->IsDisposed()) {
            target->Dispose();
        }
    }
    if (seams_.services->HasActiveDevice()) {
        seams_.services->StopDeviceVibration();
    }
}

void GameRoot::WaitForBackgroundTask() { worker_.WaitIdle(); }

void GameRoot::Update(const fw::FrameTime& time) {
    // Elapsed counts units of 100 ns: 166,667 of them make about 0.01667 s.
    double dt = static_cast<double>(time.Elapsed) * 1e-7;
    if (!(dt <= MaxBankedSeconds)) {
        // A long stall (or a time that is not a number) counts as one ordinary frame.
        dt = FixedStepSeconds;
    }
    dt = std::max(dt, 0.0);
    for (const double length : StandardFrameLengths) {
        // Snapping keeps measuring noise from building up into a missed or doubled step: 0.0165 s
        // lies 0.00017 from 1/60 and is taken as 1/60.
        if (std::fabs(dt - length) < SnapDistance) {
            dt = length;
        }
    }
    stepAccumulator_ += dt;
    // An overfull bank is thrown away, not caught up, and this call then runs no step: 0.13 s on
    // top of 0.01 s left over exceeds 8/60. The first call also starts from an empty bank.
    if (stepAccumulator_ > MaxBankedSeconds || resetAccumulator_) {
        stepAccumulator_ = 0.0;
        resetAccumulator_ = false;
    }
    // A 1/30 s frame runs two steps, while 1/120 s frames run one step every second call.
    while (stepAccumulator_ >= FixedStepSeconds) {
        stepAccumulator_ -= FixedStepSeconds;
        StepFrame(static_cast<float>(FixedStepSeconds));
    }
    fw::GameHost::Update(time);
}

void GameRoot::ApplyFrameRateMode() { ApplyFrameRateMode(seams_.menus->Settings().FrameRateMode()); }

void GameRoot::ApplyFrameRateMode(std::int32_t mode) {
    static constexpr std::array<double, 6> TargetSeconds = {1.0 / 60.0,  1.0 / 60.0,  1.0 / 75.0,
                                                            1.0 / 144.0, 1.0 / 165.0, 1.0 / 240.0};
    if (mode < 0 || mode > 6) {
        return;
    }
    // Mode 0 paces by vertical sync and modes 1 to 5 by the fixed step. Mode 6 turns both off, has
    // no table entry and leaves the target time as it was.
    deviceManager_->SetVerticalSync(mode == 0);
    SetFixedStep(mode >= 1 && mode <= 5);
    if (mode <= 5) {
        // Whole milliseconds, rounded to the nearest.
        const auto milliseconds =
            static_cast<std::int64_t>(TargetSeconds[static_cast<std::size_t>(mode)] * 1000.0 + 0.5);
        // 1/144 s is 6.94 ms, rounds to 7 and becomes 70,000 units of 100 ns.
        SetTargetElapsedTime(milliseconds * 10'000);
    }
}

}  // namespace game
