/*
 * Builds, starts and tears down a game. The constructor creates the content manager and the
 * platform. Run or RunOneFrame initialises once: the device, then the components, which are sorted
 * into one list for updates and one for drawing that component events keep current. Update and
 * Draw visit those lists. When a run's loop ends, EndRun is followed by the exiting event and
 * content unloading. Dispose releases the parts in a fixed order, after which their accessors
 * throw.
 */
#include "framework/host/GameHost.h"

#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeinfo>

#include "framework/audio/AudioSystem.h"
#include "framework/base/Disposable.h"
#include "framework/base/Errors.h"
#include "framework/base/Ticks.h"
#include "framework/content/AssetManager.h"
#include "framework/content/ReaderRegistry.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/DeviceSettingsManager.h"
#include "framework/host/GamePlatformBase.h"
#include "framework/host/GameWindowBase.h"
#include "framework/host/HostFactsBinding.h"
#include "framework/host/PerFrameUpkeep.h"

namespace fw {
namespace {

// The host constructed last, not owned; its disposal, destruction or failed construction clears
// it.
GameHost* instance = nullptr;

// Falls back to the raw name if demangling fails. The demangled buffer comes from malloc, so free
// must release it.
std::string TypeNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// The four Watch functions turn an argument-free handler into a subscriber, so a list can learn
// that its filter answer or sort key changed.
Subscription WatchVisible(DrawableComponent& item, std::function<void()> handler) {
    return item.VisibleChanged().Subscribe([handler = std::move(handler)](const void*, const EventArgs&) { handler(); });
}

Subscription WatchDrawOrder(DrawableComponent& item, std::function<void()> handler) {
    return item.DrawOrderChanged().Subscribe(
        [handler = std::move(handler)](const void*, const EventArgs&) { handler(); });
}

Subscription WatchEnabled(UpdatableComponent& item, std::function<void()> handler) {
    return item.EnabledChanged().Subscribe([handler = std::move(handler)](const void*, const EventArgs&) { handler(); });
}

Subscription WatchUpdateOrder(UpdatableComponent& item, std::function<void()> handler) {
    return item.UpdateOrderChanged().Subscribe(
        [handler = std::move(handler)](const void*, const EventArgs&) { handler(); });
}

// Compares instead of subtracting, which could overflow: -2147483648 against 1 gives -1, while
// their difference does not fit in 32 bits.
std::int32_t CompareOrder(std::int32_t a, std::int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

GameHost::GameHost()
    : drawables_([](const DrawableComponent& c) { return c.Visible(); }, WatchVisible,
                 [](const DrawableComponent& a, const DrawableComponent& b) {
                     return CompareOrder(a.DrawOrder(), b.DrawOrder());
                 },
                 WatchDrawOrder),
      updatables_([](const UpdatableComponent& c) { return c.Enabled(); }, WatchEnabled,
                  [](const UpdatableComponent& a, const UpdatableComponent& b) {
                      return CompareOrder(a.UpdateOrder(), b.UpdateOrder());
                  },
                  WatchUpdateOrder),
      inactiveSleep_(20 * TicksPerMillisecond),
      maxElapsed_(500 * TicksPerMillisecond) {
    // Set before the platform is created, so code that runs during construction can already find
    // this host.
    instance = this;
    // The layers below the host read the screen and the bundle through the facts handed in here.
    InstallHostFacts();
    components_ = std::make_unique<HostComponentList>();
    try {
        content_ = std::make_shared<AssetManager>(&services_);
        platform_ = GamePlatformBase::Create(*this);
        if (!platform_) {
            throw InvalidOperationError("the platform factory answered no platform");
        }
    } catch (...) {
        // A host that failed to construct must not stay reachable as the current one.
        instance = nullptr;
        throw;
    }
    // Dispatched virtually, so that the game's overrides are what run.
    platformActivated_ = platform_->Activated().Subscribe(
        [this](const void* sender, const EventArgs& args) { OnActivated(sender, args); });
    platformDeactivated_ = platform_->Deactivated().Subscribe(
        [this](const void* sender, const EventArgs& args) { OnDeactivated(sender, args); });
    // Registers a plain pointer; platform_ keeps the ownership.
    services_.AddService<GamePlatformBase>(platform_.get());
    PerFrameUpkeep::Update();
}

GameHost::~GameHost() {
    if (!disposed_) {
        // Destruction without Dispose releases nothing that needs another object.
        disposed_ = true;
        if (instance == this) {
            instance = nullptr;
        }
    }
    platformLoopEnded_.Reset();
    platformActivated_.Reset();
    platformDeactivated_.Reset();
}

GameHost* GameHost::Instance() noexcept { return instance; }

void GameHost::CheckNotDisposed() const {
    if (disposed_) {
        // The type is taken from the object, so the message names the game's derived class.
        throw ObjectDisposedError(TypeNameOf(typeid(*this)));
    }
}

// Throws once Dispose has released the platform, so IsActive, MouseVisible and Window report a
// disposed host instead of following a null pointer.
GamePlatformBase& GameHost::Platform() const {
    if (!platform_) {
        throw ObjectDisposedError(TypeNameOf(typeid(*this)));
    }
    return *platform_;
}

HostComponentList& GameHost::Components() {
    if (!components_) {
        throw ObjectDisposedError(TypeNameOf(typeid(*this)));
    }
    return *components_;
}

AssetManager& GameHost::Content() const {
    if (!content_) {
        throw ObjectDisposedError(TypeNameOf(typeid(*this)));
    }
    return *content_;
}

// Null is refused because Content takes an empty pointer to mean a disposed host.
void GameHost::SetContent(std::shared_ptr<AssetManager> content) {
    if (!content) {
        throw ArgumentNullError("content");
    }
    content_ = std::move(content);
}

void GameHost::SetTargetElapsedTime(std::int64_t ticks) {
    GamePlatformBase& platform = Platform();
    // The platform may change the requested step, so the checks use the adjusted value. Under the
    // initial limit of 500 ms, an adjusted step of 600 ms throws.
    const std::int64_t adjusted = platform.AdjustTargetElapsedTime(ticks);
    if (adjusted <= 0) {
        throw ArgumentOutOfRangeError("the target elapsed time must be greater than zero");
    }
    if (adjusted > maxElapsed_) {
        throw ArgumentOutOfRangeError("the target elapsed time cannot be greater than the maximum elapsed time");
    }
    if (adjusted == targetElapsedTime_) {
        return;
    }
    // Stored first, so a platform that reads TargetElapsedTime during the call below gets the new
    // step.
    targetElapsedTime_ = adjusted;
    platform.OnTargetElapsedTimeChanged();
}

void GameHost::SetMaxElapsed(std::int64_t ticks) {
    if (ticks < 0) {
        throw ArgumentOutOfRangeError("the maximum elapsed time cannot be negative");
    }
    // Keeps the limit at or above one step: with the default step of 166,667 ticks, a limit of
    // 100,000 is refused. To lower both, lower the step first; to raise both, raise the limit
    // first.
    if (ticks < targetElapsedTime_) {
        throw ArgumentOutOfRangeError("the maximum elapsed time cannot be below the target elapsed time");
    }
    maxElapsed_ = ticks;
}

void GameHost::SetInactiveSleep(std::int64_t ticks) {
    if (ticks < 0) {
        throw ArgumentOutOfRangeError("the inactive sleep cannot be negative");
    }
    inactiveSleep_ = ticks;
}

bool GameHost::IsActive() const { return Platform().IsActive(); }

bool GameHost::MouseVisible() const { return Platform().MouseVisible(); }

void GameHost::SetMouseVisible(bool visible) { Platform().SetMouseVisible(visible); }

GameWindowBase* GameHost::Window() const { return Platform().Window(); }

void GameHost::Run() { Run(Platform().PreferredRunMode()); }

void GameHost::Run(RunMode mode) {
    CheckNotDisposed();
    GamePlatformBase& platform = Platform();
    // When the platform cannot run, no loop starts and initialized_ stays unset, so a later run
    // can still initialise.
    if (!platform.CanRun()) {
        BeginRun();
        gameTimer_.emplace(*clock_);
        return;
    }
    if (!initialized_) {
        DoInitialize();
        initialized_ = true;
    }
    BeginRun();
    gameTimer_.emplace(*clock_);
    switch (mode) {
        case RunMode::Asynchronous:
            // Subscribed before ticking starts, so an early end of the loop is not missed. EndRun
            // and DoExiting then run from OnPlatformLoopEnded.
            platformLoopEnded_ = platform.LoopEnded().Subscribe(
                [this](const void* sender, const EventArgs&) { OnPlatformLoopEnded(sender); });
            platform.StartTicking();
            return;
        case RunMode::Synchronous:
            // Asks for one update with zero total and elapsed time before the blocking loop.
            DoUpdate(FrameTime());
            platform.RunBlocking();
            EndRun();
            DoExiting();
            return;
    }
    throw ArgumentError("unknown run mode " + std::to_string(static_cast<std::int32_t>(mode)));
}

// Ends an asynchronous run as the synchronous branch does, dropping the subscription first so that
// a second event cannot exit twice.
void GameHost::OnPlatformLoopEnded(const void*) {
    CheckNotDisposed();
    platformLoopEnded_.Reset();
    EndRun();
    DoExiting();
}

// Runs one tick between BeginRun and EndRun, and quietly does nothing after disposal or when the
// platform cannot run. The timer is made only with the first initialisation, so later calls keep
// using it.
void GameHost::RunOneFrame() {
    if (!platform_ || !platform_->CanRun()) {
        return;
    }
    if (!initialized_) {
        DoInitialize();
        gameTimer_.emplace(*clock_);
        initialized_ = true;
    }
    BeginRun();
    Tick();
    EndRun();
}

// Only sets flags; no event, unloading or disposal happens during this call.
void GameHost::Exit() {
    shouldExit_ = true;
    suppressDraw_ = true;
}

void GameHost::DoExiting() {
    // Handlers run before UnloadContent, so they come ahead of the game's unloading.
    OnExiting(this, EventArgs::Empty());
    UnloadContent();
}

void GameHost::EndDraw() { Platform().Present(); }

// Visits visible components only, as the list filters on Visible. A game that overrides this must
// call it to have its components drawn; the same holds for Update.
void GameHost::Draw(const FrameTime& time) {
    drawables_.VisitFiltered<const FrameTime>(
        [](DrawableComponent& component, const FrameTime& t) { component.Draw(t); }, time);
}

void GameHost::Update(const FrameTime& time) {
    updatables_.VisitFiltered<const FrameTime>(
        [](UpdatableComponent& component, const FrameTime& t) { component.Update(t); }, time);
}

void GameHost::OnExiting(const void* sender, const EventArgs& args) { exiting_.Raise(sender, args); }

void GameHost::OnActivated(const void* sender, const EventArgs& args) {
    CheckNotDisposed();
    activated_.Raise(sender, args);
}

void GameHost::OnDeactivated(const void* sender, const EventArgs& args) {
    CheckNotDisposed();
    deactivated_.Raise(sender, args);
}

// Initialisation.

void GameHost::DoInitialize() {
    CheckNotDisposed();
    // The manager is asked first: a game without one has no device provider to ask for a device.
    if (DeviceSettingsManager* manager = DeviceManager(); manager != nullptr && Device() == nullptr) {
        manager->CreateDevice();
    }
    Platform().PrepareInitialize();
    Initialize();
    // Lists the components present by now. The subscriptions come after, or a component added
    // during initialisation would be initialised and listed by the event as well.
    RebuildComponentLists();
    componentAdded_ = components_->ComponentAdded().Subscribe(
        [this](const void*, const ComponentEventArgs& args) { OnComponentAdded(args); });
    componentRemoved_ = components_->ComponentRemoved().Subscribe(
        [this](const void*, const ComponentEventArgs& args) { OnComponentRemoved(args); });
}

void GameHost::Initialize() {
    DeviceManager();
    // Without a device there are no screen settings to hand over yet.
    if (DeviceProviderService* provider = FindDeviceProvider(); provider != nullptr && provider->Device() != nullptr) {
        SyncScreenSettings(*provider->Device());
    }
    InitializeComponents();
    // Looked up afresh, since a component may have registered the provider while initialising.
    deviceProvider_ = FindDeviceProvider();
    if (deviceProvider_ != nullptr && deviceProvider_->Device() != nullptr) {
        LoadContent();
    }
}

// The mode change and the viewport reset stay between the begin and end calls. A back buffer of
// 800 by 480 gives a viewport of that size at 0, 0.
void GameHost::SyncScreenSettings(RenderDevice& device) {
    GamePlatformBase& platform = Platform();
    const BackBufferSettings& settings = device.Settings();
    platform.BeginScreenChange(settings.GetFullScreen());
    if (settings.GetFullScreen()) {
        platform.EnterFullScreen();
    } else {
        platform.ExitFullScreen();
    }
    device.SetViewport(ViewportValue(0, 0, settings.GetWidth(), settings.GetHeight()));
    device.ApplyViewport();
    platform.EndScreenChange(std::string(), settings.GetWidth(), settings.GetHeight());
}

void GameHost::InitializeComponents() {
    HostComponentList& components = Components();
    // Count is read on each pass, so components appended by an initialising component are reached
    // too.
    for (std::int32_t index = 0; index < components.Count(); ++index) {
        // Held for the call: the component may remove itself while it initialises.
        const HostComponentList::Item component = components.At(index);
        if (component) {
            component->Initialize();
        }
    }
}

void GameHost::RebuildComponentLists() {
    // Emptied first, so that a rebuild does not list a component twice.
    ClearComponentLists();
    HostComponentList& components = Components();
    for (std::int32_t index = 0; index < components.Count(); ++index) {
        ListComponent(components.At(index));
    }
}

void GameHost::ClearComponentLists() {
    updatables_.Clear();
    drawables_.Clear();
}

// A component goes on both lists, one or neither, by the interfaces it implements. The casts share
// ownership, and a null item fails both.
void GameHost::ListComponent(const HostComponentList::Item& component) {
    if (auto updatable = std::dynamic_pointer_cast<UpdatableComponent>(component)) {
        updatables_.Add(std::move(updatable));
    }
    if (auto drawable = std::dynamic_pointer_cast<DrawableComponent>(component)) {
        drawables_.Add(std::move(drawable));
    }
}

void GameHost::UnlistComponent(const HostComponentList::Item& component) {
    if (auto updatable = std::dynamic_pointer_cast<UpdatableComponent>(component)) {
        updatables_.Remove(updatable);
    }
    if (auto drawable = std::dynamic_pointer_cast<DrawableComponent>(component)) {
        drawables_.Remove(drawable);
    }
}

// Initialised before it is listed, so the lists cannot update or draw it earlier. If Initialize
// throws, it is not listed.
void GameHost::OnComponentAdded(const ComponentEventArgs& args) {
    if (args.Component()) {
        args.Component()->Initialize();
    }
    ListComponent(args.Component());
}

void GameHost::OnComponentRemoved(const ComponentEventArgs& args) { UnlistComponent(args.Component()); }

// Device lookup.

DeviceProviderService* GameHost::FindDeviceProvider() { return services_.GetService<DeviceProviderService>(); }

// Throws when no provider is registered, but answers null when the provider has no device yet;
// DoInitialize relies on that difference.
RenderDevice* GameHost::Device() {
    if (deviceProvider_ == nullptr) {
        deviceProvider_ = FindDeviceProvider();
        if (deviceProvider_ == nullptr) {
            throw InvalidOperationError("no graphics device service is registered");
        }
    }
    return deviceProvider_->Device();
}

// Null when no manager is registered or the service is of another type. Null is not remembered, so
// the next call looks again.
DeviceSettingsManager* GameHost::DeviceManager() {
    if (deviceManager_ == nullptr) {
        deviceManager_ = dynamic_cast<DeviceSettingsManager*>(services_.GetService<DeviceManagerService>());
    }
    return deviceManager_;
}

// Once a manager is known, even one found through DeviceManager, a further call throws, also for
// the same pointer.
void GameHost::SetDeviceManager(DeviceSettingsManager* manager) {
    if (deviceManager_ != nullptr) {
        throw InvalidOperationError("a graphics device manager is already registered");
    }
    deviceManager_ = manager;
}

// Disposal.

void GameHost::Dispose() {
    DisposeCore(true);
    disposedEvent_.Raise(this, EventArgs::Empty());
}

// With disposing false, only the disposed mark and the current-host pointer change. With true,
// components go first, then content, the device manager and the platform.
void GameHost::DisposeCore(bool disposing) {
    if (disposed_) {
        return;
    }
    if (disposing) {
        // Dropped first, so that list changes during the teardown no longer reach the handlers.
        componentAdded_.Reset();
        componentRemoved_.Reset();
        if (components_) {
            for (std::int32_t index = 0; index < components_->Count(); ++index) {
                const HostComponentList::Item component = components_->At(index);
                if (auto* disposable = dynamic_cast<Disposable*>(component.get())) {
                    disposable->Dispose();
                }
            }
        }
        components_.reset();
        if (content_) {
            content_->Dispose();
            content_.reset();
        }
        // DeviceManager also searches the registry, so a manager that was never asked for before
        // is disposed too.
        if (DeviceSettingsManager* manager = DeviceManager()) {
            manager->Dispose();
            deviceManager_ = nullptr;
        }
        deviceProvider_ = nullptr;
        if (platform_) {
            platformActivated_.Reset();
            platformDeactivated_.Reset();
            platformLoopEnded_.Reset();
            // Removed while the platform still exists, so the registry does not keep a pointer to
            // a destroyed one.
            services_.RemoveService<GamePlatformBase>();
            platform_->Dispose();
            platform_.reset();
        }
        ReaderRegistry::ClearCreatorTable();
        if (AudioSystem::Instance().State() == AudioSystemState::Initialized) {
            AudioSystem::Instance().Shutdown();
        }
    }
    // Set last, so CheckNotDisposed still passes while the components dispose.
    disposed_ = true;
    // A newer host may have become the current one and must then stay so.
    if (instance == this) {
        instance = nullptr;
    }
}

}  // namespace fw
