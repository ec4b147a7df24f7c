#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/audio/VideoHost.h"
#include "framework/base/Event.h"
#include "framework/base/ScreenOrientation.h"
#include "framework/host/GamePlatformBase.h"

namespace platform {
class DisplayLink;
class MPMoviePlayerViewController;
class Window;
}  // namespace platform

namespace fw {

class iOSGameView;
class iOSGameViewController;

// The platform of this system: the application window with the game view's controller, one host
// tick per display-link frame, activation from the application's notifications, rotations passed on
// to the touch panel and the device manager.
//
// Unlike the system it imitates, a frame's error is not swallowed here: it ends the run loop, and
// the application then terminates in order, so the game gets its exit path (see OnWillTerminate).
class IosHostPlatform : public GamePlatformBase, public VideoHost {
public:
    explicit IosHostPlatform(GameHost* host);
    ~IosHostPlatform() override;

    // Makes every host constructed from now on get an IosHostPlatform.
    static void Install();

    // The display link's frame interval for a target step: round(seconds x 60), at least 1 (the
    // fixed-step loop runs several updates in a tick when the step is shorter than a refresh).
    static std::int32_t FrameIntervalFor(std::int64_t targetElapsedTicks);

    RunMode PreferredRunMode() const override { return RunMode::Asynchronous; }
    void PrepareInitialize() override;
    void Exit() override {}
    void RunBlocking() override;
    void StartTicking() override { RunHost(); }
    bool CanUpdate(const FrameTime&) override { return !playingVideo_; }
    bool CanDraw(const FrameTime&) override { return !playingVideo_; }
    // A desktop window switches to full screen and back; the phone's one window has nothing to do.
    void EnterFullScreen() override;
    void ExitFullScreen() override;
    void BeginScreenChange(bool) override {}
    void EndScreenChange(const std::string&, std::int32_t, std::int32_t) override {}
    void OnTargetElapsedTimeChanged() override { StartDisplayLink(); }

    void StartDisplayLink();
    void RunHost();
    void HostTick();
    void AddLifecycleObservers();

    // The movie player's side: while the flag is up a frame only runs the movie (no update, no
    // present); the movie view is presented over the game view until dismissed.
    bool IsPlayingVideo() const override { return playingVideo_; }
    void SetIsPlayingVideo(bool playing) override { playingVideo_ = playing; }
    void PresentMovieView(platform::MPMoviePlayerViewController& view) override { movieView_ = &view; }
    void DismissMovieView() override { movieView_ = nullptr; }
    platform::MPMoviePlayerViewController* PresentedMovieView() const noexcept { return movieView_; }
    iOSGameViewController& ViewController() const;
    iOSGameView& GameView() const;
    platform::Window* PlatformWindow() const noexcept { return window_.get(); }
    const std::shared_ptr<platform::DisplayLink>& CurrentDisplayLink() const noexcept { return displayLink_; }
    ScreenOrientation CurrentOrientation() const;

    void OnOrientationChanged();
    void OnBecameActive();
    void OnResignActive();
    // The game's exit path: inactive, then the end of its run (its exiting and unload steps). The
    // application's delegate disposes the host afterwards.
    void OnWillTerminate();

protected:
    void DisposeCore(bool disposing) override;

private:
    // The display's modes as the platform reports them at start-up become the adapter's.
    static void HandDisplayModesToAdapter();
    void ConnectInput();
    void RemoveLifecycleObservers();
    void StopDisplayLink();

    std::shared_ptr<iOSGameViewController> viewController_;
    platform::MPMoviePlayerViewController* movieView_ = nullptr;
    std::shared_ptr<platform::Window> window_;
    // The notification centre's observer tokens (its Token type, checked where they are made).
    std::vector<std::uint64_t> observers_;
    std::shared_ptr<platform::DisplayLink> displayLink_;
    Subscription rotation_;
    bool playingVideo_ = false;
    bool loopEnded_ = false;
};

}  // namespace fw
