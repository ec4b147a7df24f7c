/*
 * Declares the game class that a concrete game derives from, overriding the protected hooks for
 * its own loading, updating and drawing. Public calls configure the step lengths, start or end a
 * run and give access to services, components, content and the device. The host owns its component
 * list and platform, shares the content manager and only borrows the device manager and provider.
 * Configure it before Run, and call Dispose for an orderly release, because the destructor alone
 * does not dispose the components.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/base/Event.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/host/DrawableComponent.h"
#include "framework/host/EventArgs.h"
#include "framework/host/FrameTime.h"
#include "framework/host/GameTimer.h"
#include "framework/host/HostClock.h"
#include "framework/host/HostComponentList.h"
#include "framework/host/OrderedFilterList.h"
#include "framework/host/RunMode.h"
#include "framework/host/UpdatableComponent.h"

namespace fw {

class AssetManager;
class DeviceProviderService;
class DeviceSettingsManager;
class GamePlatformBase;
class GameWindowBase;
class RenderDevice;

// The framework's game class. The platform calls Tick once per display frame; each tick measures real
// time and runs zero or more fixed (or one variable) updates and at most one draw.
class GameHost {
public:
    using LaunchArgumentMap = std::map<std::string, std::string>;

    // In ticks of 100 ns: 166,667 is about 16.67 ms, or 60 updates a second.
    static constexpr std::int64_t DefaultTargetElapsedTime = 166'667;

    GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;
    virtual ~GameHost();

    static GameHost* Instance() noexcept;

    void Run();
    void Run(RunMode mode);
    void RunOneFrame();
    void Tick();
    void Exit();
    void SkipDraw() noexcept { suppressDraw_ = true; }
    void ResetElapsedTime();
    void Dispose();
    void Log(const std::string&) {}

    std::int64_t TargetElapsedTime() const noexcept { return targetElapsedTime_; }
    void SetTargetElapsedTime(std::int64_t ticks);
    std::int64_t MaxElapsed() const noexcept { return maxElapsed_; }
    void SetMaxElapsed(std::int64_t ticks);
    std::int64_t InactiveSleep() const noexcept { return inactiveSleep_; }
    void SetInactiveSleep(std::int64_t ticks);
    bool FixedStep() const noexcept { return fixedStep_; }
    void SetFixedStep(bool fixedStep) noexcept { fixedStep_ = fixedStep; }

    bool IsActive() const;
    bool MouseVisible() const;
    void SetMouseVisible(bool visible);
    GameWindowBase* Window() const;

    ServiceRegistry& Services() noexcept { return services_; }
    // Like Content, throws ObjectDisposedError after Dispose instead of answering an empty result.
    HostComponentList& Components();
    AssetManager& Content() const;
    void SetContent(std::shared_ptr<AssetManager> content);
    const LaunchArgumentMap& LaunchArguments() const noexcept { return launchArguments_; }
    void SetLaunchArguments(LaunchArgumentMap arguments) { launchArguments_ = std::move(arguments); }
    bool IsInitialized() const noexcept { return initialized_; }
    bool IsDisposed() const noexcept { return disposed_; }

    // Throws when no device provider is registered; null means that the provider has no device
    // yet.
    RenderDevice* Device();
    DeviceSettingsManager* DeviceManager();
    void SetDeviceManager(DeviceSettingsManager* manager);

    // The clock the loop reads and sleeps on; the system clock unless a test puts its own here.
    HostClock& Clock() const noexcept { return *clock_; }
    // Keeps only a pointer, so the clock must outlive its use here. Set it before Run, which
    // builds the timer from the clock current at that moment.
    void SetClock(HostClock& clock) noexcept { clock_ = &clock; }

    // The update-lag counter of the fixed-step loop.
    std::int32_t Lag() const noexcept { return lag_; }
    std::int64_t AccumulatedTicks() const noexcept { return accumulated_; }
    const FrameTime& Time() const noexcept { return frameTime_; }

    HostEvent<>& Activated() noexcept { return activated_; }
    HostEvent<>& Deactivated() noexcept { return deactivated_; }
    HostEvent<>& Disposed() noexcept { return disposedEvent_; }
    HostEvent<>& Exiting() noexcept { return exiting_; }

    // Hands the device's full-screen flag and back-buffer size to the platform (at start-up, and
    // from the device manager whenever the game sets the flag) and resets the viewport to the
    // back buffer.
    void SyncScreenSettings(RenderDevice& device);

protected:
    GamePlatformBase& Platform() const;

    // An override must call this version, or the host's parts are not released and IsDisposed
    // stays false.
    virtual void DisposeCore(bool disposing);
    virtual bool BeginDraw() { return true; }
    virtual void EndDraw();
    virtual void BeginRun() {}
    virtual void EndRun() {}
    virtual void LoadContent() {}
    virtual void UnloadContent() {}
    // Initialises the components and then calls LoadContent if there is a device. An override that
    // leaves out the base call loses both.
    virtual void Initialize();
    virtual void Draw(const FrameTime& time);
    virtual void Update(const FrameTime& time);
    virtual void OnExiting(const void* sender, const EventArgs& args);
    // Raises the public event, and so does OnDeactivated; an override must call the base for
    // subscribers to be told.
    virtual void OnActivated(const void* sender, const EventArgs& args);
    virtual void OnDeactivated(const void* sender, const EventArgs& args);

private:
    void CheckNotDisposed() const;
    void DoInitialize();
    void DoUpdate(const FrameTime& time);
    void DoDraw(const FrameTime& time);
    void DoExiting();
    void OnPlatformLoopEnded(const void* sender);
    void InitializeComponents();
    void RebuildComponentLists();
    void ClearComponentLists();
    void ListComponent(const HostComponentList::Item& component);
    void UnlistComponent(const HostComponentList::Item& component);
    void OnComponentAdded(const ComponentEventArgs& args);
    void OnComponentRemoved(const ComponentEventArgs& args);
    DeviceProviderService* FindDeviceProvider();
    void RunUpdateSteps();
    void FinishUpdateSteps(std::int32_t steps);
    void WaitForDueStep();

    // Both lists are filled from components_ during initialisation, and stay empty until then.
    OrderedFilterList<DrawableComponent> drawables_;
    OrderedFilterList<UpdatableComponent> updatables_;
    // Declared before the content manager and the platform, so it is destroyed after them; the
    // content manager is given its address.
    ServiceRegistry services_;
    std::unique_ptr<HostComponentList> components_;
    std::shared_ptr<AssetManager> content_;
    std::unique_ptr<GamePlatformBase> platform_;
    // Cached lookups, not owned. DisposeCore clears both, as the objects may not outlast it.
    DeviceSettingsManager* deviceManager_ = nullptr;
    DeviceProviderService* deviceProvider_ = nullptr;
    LaunchArgumentMap launchArguments_;
    HostEvent<> activated_;
    HostEvent<> deactivated_;
    HostEvent<> disposedEvent_;
    HostEvent<> exiting_;
    // The handlers behind these subscriptions capture the host, so DisposeCore resets them before
    // the objects they listen to go.
    Subscription platformActivated_;
    Subscription platformDeactivated_;
    Subscription platformLoopEnded_;
    Subscription componentAdded_;
    Subscription componentRemoved_;
    FrameTime frameTime_;
    HostClock* clock_ = &SystemHostClock::Instance();
    // Empty until the first run; each Run replaces it, so time is measured anew.
    std::optional<GameTimer> gameTimer_;
    // Set only after DoInitialize returns, so a start that threw is tried again by the next run.
    bool initialized_ = false;
    bool fixedStep_ = true;
    std::int64_t targetElapsedTime_ = DefaultTargetElapsedTime;
    // The constructor replaces both zeros, with 20 ms for the sleep and 500 ms for the limit.
    std::int64_t inactiveSleep_ = 0;
    std::int64_t maxElapsed_ = 0;
    bool shouldExit_ = false;
    bool suppressDraw_ = false;
    bool disposed_ = false;
    std::int64_t accumulated_ = 0;
    std::int64_t previousTicks_ = 0;
    std::int32_t lag_ = 0;
};

}  // namespace fw
