/*
 * Defines what a system must supply to run the host, with the common state kept in the base.
 * Create asks the registered factory for an object bound to one host, and PrepareInitialize makes
 * it active unless overridden. The host's loop asks CanUpdate and CanDraw before each update and
 * draw, and calls Exit when an exit was requested.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/base/ServiceObject.h"
#include "framework/host/EventArgs.h"
#include "framework/host/FrameTime.h"
#include "framework/host/RunMode.h"

namespace fw {

class GameHost;
class GameWindowBase;

// The host's link to the operating system: activation, the window, and the points of start-up, ticking
// and disposal at which the host hands over to the running system.
class GamePlatformBase : public ServiceObject {
public:
    using Factory = std::function<std::unique_ptr<GamePlatformBase>(GameHost&)>;

    // Throws ArgumentNullError on null. The host is not owned and has to outlive its use through
    // Host().
    explicit GamePlatformBase(GameHost* host);
    ~GamePlatformBase() override;

    // The platform of the running system, made by the factory that system registered.
    static std::unique_ptr<GamePlatformBase> Create(GameHost& host);
    // Must be called before Create, which throws without a factory; a later call replaces the
    // earlier one.
    static void SetFactory(Factory factory);
    static bool HasFactory();

    GameHost& Host() const noexcept { return *host_; }
    bool IsDisposed() const noexcept { return disposed_; }

    bool IsActive() const noexcept { return active_; }
    void SetIsActive(bool active);
    bool MouseVisible() const noexcept { return mouseVisible_; }
    void SetMouseVisible(bool visible);
    // Null until SetWindow has been given a window; the platform keeps its share of the ownership.
    GameWindowBase* Window() const noexcept { return window_.get(); }
    void SetWindow(std::shared_ptr<GameWindowBase> window);

    std::int64_t InactiveSleep() const noexcept { return inactiveSleep_; }

    HostEvent<>& LoopEnded() noexcept { return loopEnded_; }
    HostEvent<>& Activated() noexcept { return activated_; }
    HostEvent<>& Deactivated() noexcept { return deactivated_; }
    void RaiseLoopEnded() { loopEnded_.Raise(this, EventArgs::Empty()); }

    void Dispose();

    virtual RunMode PreferredRunMode() const = 0;
    virtual void PrepareInitialize();
    virtual bool CanRun() { return true; }
    virtual void Exit() = 0;
    virtual void RunBlocking() = 0;
    virtual void StartTicking() = 0;
    // False skips the update, but the loop has already counted its time.
    virtual bool CanUpdate(const FrameTime& time) = 0;
    virtual bool CanDraw(const FrameTime& time) = 0;
    virtual void EnterFullScreen() = 0;
    virtual void ExitFullScreen() = 0;
    virtual std::int64_t AdjustTargetElapsedTime(std::int64_t target) { return target; }
    virtual void BeginScreenChange(bool willBeFullScreen) = 0;
    virtual void EndScreenChange(const std::string& screenName, std::int32_t width, std::int32_t height) = 0;
    virtual void OnTargetElapsedTimeChanged() {}
    virtual void ResetElapsedTime() {}
    virtual void Present() {}
    virtual void MouseVisibleChanged() {}
    virtual void DisplaySettingsChanged() {}
    virtual void Log(const std::string&) {}

protected:
    // An override must call this version too: after Dispose returns, the destructor no longer
    // releases the base itself.
    virtual void DisposeCore(bool disposing);

private:
    void ReleaseBase() noexcept;

    GameHost* host_ = nullptr;
    std::shared_ptr<GameWindowBase> window_;
    HostEvent<> loopEnded_;
    HostEvent<> activated_;
    HostEvent<> deactivated_;
    std::int64_t inactiveSleep_ = 0;
    bool disposed_ = false;
    // Distinct from disposed_: this one tells the destructor that Dispose finished, the other
    // makes ReleaseBase do its work once.
    bool disposeCalled_ = false;
    bool active_ = false;
    bool mouseVisible_ = false;
};

}  // namespace fw
