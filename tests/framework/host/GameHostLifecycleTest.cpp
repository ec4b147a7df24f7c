/*
 * Checks a game host from construction through start-up, running and disposal by comparing the
 * ordered call names that the game, its test platform, its device manager and its components write
 * into one shared trace. Tests often clear the trace after a setup step, so that the comparison
 * covers a single phase. The game's constructor already creates the platform, which is why
 * TestPlatform::Last() can be used before Run. Time comes from the fixture's clock, so a fixed
 * step falls due only once that clock has moved. The host instance, reader registry and audio
 * system are static state shared between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/audio/AudioController.h"
#include "framework/audio/SoundClip.h"
#include "framework/base/Errors.h"
#include "framework/content/AssetManager.h"
#include "framework/content/ReaderRegistry.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/DrawableComponentBase.h"
#include "framework/host/GamePlatformBase.h"
#include "tests/support/host/HostFixture.h"
#include "tests/support/host/RecordingGame.h"

namespace fw {
namespace {

using testsupport::RecordingGame;
using testsupport::TestPlatform;
using Calls = std::vector<std::string>;

using GameHostLifecycle = testsupport::HostFixture;

// The whole trace is compared, so an added, missing or reordered call fails the test. The first
// two entries come from the constructor. Run then creates the device before game.Initialize and
// finishes the screen change before game.LoadContent, and ticking starts last.
TEST_F(GameHostLifecycle, StartUpRunsInItsOrder) {
    RecordingGame game(trace, clock);
    // The event leaves no trace entry of its own, so the handler adds one, which pins it between
    // platform.CanRun and manager.DeviceReady.
    auto beforeCreate = game.Manager()->BeforeDeviceCreate().Subscribe(
        [this](const void*, const DeviceCreationArgs&) { trace.Add("manager.BeforeDeviceCreate"); });
    game.Run();
    EXPECT_EQ(trace.calls, (Calls{"platform.Create", "game.DeviceManagerRegistered", "platform.CanRun",
                                  "manager.BeforeDeviceCreate", "manager.DeviceReady", "platform.PrepareInitialize",
                                  "game.Initialize", "platform.BeginScreenChange(full)", "platform.EnterFullScreen",
                                  "platform.EndScreenChange(,1136,640)", "game.LoadContent", "game.BeginRun",
                                  "platform.StartTicking"}));
    EXPECT_TRUE(game.IsInitialized());
    EXPECT_TRUE(game.IsActive());
    // The size from the EndScreenChange entry has to reach the device's viewport too, not just the
    // platform.
    const ViewportValue& viewport = game.Device()->Viewport();
    EXPECT_EQ(viewport.GetX(), 0);
    EXPECT_EQ(viewport.GetY(), 0);
    EXPECT_EQ(viewport.GetWidth(), 1136);
    EXPECT_EQ(viewport.GetHeight(), 640);
    EXPECT_EQ(viewport.GetMinDepth(), 0.0f);
    EXPECT_EQ(viewport.GetMaxDepth(), 1.0f);
}

// Device creation reads the settings and profile after the handlers have run, so what a handler
// stores wins over the manager's own values. The profile also flows back: the handler writes 1,
// and the manager then reports 1 itself.
TEST_F(GameHostLifecycle, BeforeCreateHandlerCanSwapSettingsAndProfile) {
    RecordingGame game(trace, clock);
    auto replacement = std::make_shared<BackBufferSettings>();
    replacement->SetDepthFormat(static_cast<std::int32_t>(DepthBufferKind::Bits16));
    auto swap = game.Manager()->BeforeDeviceCreate().Subscribe([&](const void* sender, const DeviceCreationArgs& args) {
        EXPECT_EQ(sender, game.Manager());
        EXPECT_EQ(args.Info().Settings->GetDepthFormat(), static_cast<std::int32_t>(DepthBufferKind::Bits24));
        EXPECT_TRUE(args.Info().Settings->GetFullScreen());
        // The arguments are const, yet Info() hands out a record that can be written, and these
        // two writes are what the device is built from.
        args.Info().Settings = replacement;
        args.Info().Profile = 1;
    });
    game.Run();
    // The device holds this very object rather than a copy of its values. The test sets no width
    // on it, so 1136 is filled in during start-up, while the depth format chosen above is left
    // alone.
    EXPECT_EQ(game.Device()->SettingsObject(), replacement);
    EXPECT_EQ(game.Device()->Profile(), 1);
    EXPECT_EQ(game.Manager()->Profile(), 1);
    EXPECT_EQ(replacement->GetDepthFormat(), static_cast<std::int32_t>(DepthBufferKind::Bits16));
    EXPECT_EQ(replacement->GetWidth(), 1136);
}

// Profile 7 makes device creation fail, and the error leaves Run instead of being swallowed. The
// manager must then hold no device and announce none. The host stays uninitialised because
// game.Initialize comes after device creation.
TEST_F(GameHostLifecycle, FailedDeviceCreationLeavesNoDevice) {
    RecordingGame game(trace, clock);
    game.Manager()->SetProfile(7);
    EXPECT_THROW(game.Run(), InvalidOperationError);
    EXPECT_EQ(game.Manager()->Device(), nullptr);
    EXPECT_EQ(trace.CountOf("manager.DeviceReady"), 0u);
    EXPECT_FALSE(game.IsInitialized());
}

// The third constructor argument leaves out the device manager. Start-up then has no device,
// screen change or LoadContent entries, but Initialize, BeginRun and ticking remain. Device()
// throws in this state while DeviceManager() returns null, so the latter is the one to probe with.
TEST_F(GameHostLifecycle, GameWithoutDeviceManagerStartsWithoutDevice) {
    RecordingGame game(trace, clock, false);
    game.Run();
    EXPECT_EQ(trace.calls, (Calls{"platform.Create", "platform.CanRun", "platform.PrepareInitialize",
                                  "game.Initialize", "game.BeginRun", "platform.StartTicking"}));
    EXPECT_THROW(game.Device(), InvalidOperationError);
    EXPECT_EQ(game.DeviceManager(), nullptr);
    // Advancing by exactly one step makes one update due, and the draw follows it even though
    // there is no device.
    clock.Advance(GameHost::DefaultTargetElapsedTime);
    game.Tick();
    EXPECT_EQ(game.updates.size(), 1u);
    EXPECT_EQ(game.draws.size(), 1u);
}

// A refusal from CanRun skips initialisation and StartTicking, yet Run still calls BeginRun.
// RunOneFrame gives up earlier: after the refusal it reaches neither BeginRun, an update nor
// EndRun.
TEST_F(GameHostLifecycle, RunWhenThePlatformCannotRunSkipsInitialisation) {
    RecordingGame game(trace, clock);
    TestPlatform::Last()->canRun = false;
    trace.Clear();
    game.Run();
    EXPECT_EQ(trace.calls, (Calls{"platform.CanRun", "game.BeginRun"}));
    EXPECT_FALSE(game.IsInitialized());
    trace.Clear();
    game.RunOneFrame();
    EXPECT_EQ(trace.calls, (Calls{"platform.CanRun"}));
}

// The first Run does the initialisation, so the second shows the blocking mode alone. One update
// at time zero precedes RunBlocking, and the closing calls follow once the blocking call has
// returned.
TEST_F(GameHostLifecycle, SynchronousRunUpdatesOnceThenBlocksThenExits) {
    RecordingGame game(trace, clock);
    game.Run(RunMode::Asynchronous);
    trace.Clear();
    game.Run(RunMode::Synchronous);
    EXPECT_EQ(trace.calls, (Calls{"platform.CanRun", "game.BeginRun", "game.Update", "platform.RunBlocking",
                                  "game.EndRun", "game.OnExiting", "game.UnloadContent"}));
    ASSERT_EQ(game.updates.size(), 1u);
    EXPECT_EQ(game.updates[0].total, 0);
    EXPECT_EQ(game.updates[0].elapsed, 0);
}

// Run returns after starting the platform here, so the closing calls wait for the platform's
// loop-ended signal. They happen once: a repeated signal finds no run to end and adds nothing to
// the trace.
TEST_F(GameHostLifecycle, AsynchronousRunEndsWhenThePlatformLoopEnds) {
    RecordingGame game(trace, clock);
    int exiting = 0;
    auto onExiting = game.Exiting().Subscribe([&](const void* sender, const EventArgs&) {
        EXPECT_EQ(sender, &game);
        ++exiting;
    });
    game.Run();
    trace.Clear();
    TestPlatform::Last()->RaiseLoopEnded();
    EXPECT_EQ(trace.calls, (Calls{"game.EndRun", "game.OnExiting", "game.UnloadContent"}));
    EXPECT_EQ(exiting, 1);
    trace.Clear();
    TestPlatform::Last()->RaiseLoopEnded();
    EXPECT_TRUE(trace.calls.empty());
}

// The mode is examined after initialisation and BeginRun, so a bad value still leaves an
// initialised host behind. The message has to contain the rejected number.
TEST_F(GameHostLifecycle, UnknownRunModeFailsAfterStartingUp) {
    RecordingGame game(trace, clock);
    try {
        game.Run(static_cast<RunMode>(7));
        FAIL() << "expected an ArgumentError";
    } catch (const ArgumentError& error) {
        EXPECT_NE(std::string(error.what()).find('7'), std::string::npos);
    }
    EXPECT_TRUE(game.IsInitialized());
    EXPECT_EQ(trace.CountOf("game.BeginRun"), 1u);
}

TEST_F(GameHostLifecycle, RunOneFrameInitialisesOnceAndTicksBetweenBeginAndEndRun) {
    RecordingGame game(trace, clock);
    trace.Clear();
    // The timer starts inside the first call, so that tick waits for its step: let readings take time.
    clock.SetReadStep(1'000);
    game.RunOneFrame();
    const Calls first = trace.calls;
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(trace.CountOf("game.Initialize"), 1u);
    EXPECT_EQ(trace.CountOf("game.LoadContent"), 1u);
    EXPECT_EQ(first[first.size() - 1], "game.EndRun");
    EXPECT_EQ(game.updates.size(), 1u);
    trace.Clear();
    // Readings stop taking time and the clock moves by one whole step, so exactly one update is
    // due and the full trace can be compared. It holds no Initialize or LoadContent, since the
    // first call did both.
    clock.SetReadStep(0);
    clock.Advance(GameHost::DefaultTargetElapsedTime);
    game.RunOneFrame();
    EXPECT_EQ(trace.calls, (Calls{"platform.CanRun", "game.BeginRun", "game.Update", "game.BeginDraw", "game.Draw",
                                  "game.EndDraw", "platform.Present", "game.EndRun"}));
}

// Writes its name and the call into the shared trace, so that one list shows how component calls
// interleave with those of the host. The trace is borrowed and must outlive the component.
class RecordingComponent : public DrawableComponentBase {
public:
    RecordingComponent(GameHost& game, testsupport::CallTrace& trace, std::string name)
        : DrawableComponentBase(game), trace_(&trace), name_(std::move(name)) {}
    // Records before handing on to the base, so the trace shows "b.Initialize" ahead of
    // "b.LoadContent".
    void Initialize() override {
        trace_->Add(name_ + ".Initialize");
        DrawableComponentBase::Initialize();
    }
    void Update(const FrameTime&) override { trace_->Add(name_ + ".Update"); }
    void Draw(const FrameTime&) override { trace_->Add(name_ + ".Draw"); }

protected:
    void LoadContent() override { trace_->Add(name_ + ".LoadContent"); }
    // Runs during disposal, when the device manager should still be usable. The suffix turns a
    // wrong release order into a trace mismatch. The cast is valid only for components built on a
    // RecordingGame.
    void UnloadContent() override {
        auto* manager = static_cast<RecordingGame&>(Game()).Manager();
        trace_->Add(name_ + ".UnloadContent" + (manager && manager->IsDisposed() ? "(manager gone)" : ""));
    }

private:
    testsupport::CallTrace* trace_;
    std::string name_;
};

// Release goes from users to what they use: the component unloads first, then the content, the
// device manager and the platform go.
TEST_F(GameHostLifecycle, DisposalReleasesInOrder) {
    class TracingAssets final : public AssetManager {
    public:
        TracingAssets(ServiceRegistry* services, testsupport::CallTrace& trace) : AssetManager(services), trace_(&trace) {}

    protected:
        // Records before the base releases anything, so the entry marks the start of the content's
        // disposal.
        void DisposeCore(bool disposing) override {
            trace_->Add("content.Dispose");
            AssetManager::DisposeCore(disposing);
        }

    private:
        testsupport::CallTrace* trace_;
    };
    auto game = std::make_unique<RecordingGame>(trace, clock);
    game->SetContent(std::make_shared<TracingAssets>(&game->Services(), trace));
    auto component = std::make_shared<RecordingComponent>(*game, trace, "c");
    game->Components().Add(component);
    game->Run();
    // Counted after SetContent, so that the later drop by one stands for the disposal of the
    // content manager now in use.
    const std::size_t managersBefore = AssetManager::LiveManagerCount();
    // What the creator returns does not matter. The registry must be non-empty for the count of 0
    // after Dispose to prove that it was emptied.
    ReaderRegistry::AddCreator("reader", [] { return std::shared_ptr<TypeReader>(); });
    int disposedEvents = 0;
    auto onDisposed = game->Disposed().Subscribe([&](const void* sender, const EventArgs&) {
        EXPECT_EQ(sender, game.get());
        ++disposedEvents;
    });
    EXPECT_EQ(GameHost::Instance(), game.get());
    trace.Clear();
    game->Dispose();
    EXPECT_EQ(trace.calls,
              (Calls{"game.Dispose(true)", "c.UnloadContent", "content.Dispose", "manager.Dispose", "platform.Dispose"}));
    EXPECT_TRUE(component->IsDisposed());
    EXPECT_EQ(AssetManager::LiveManagerCount(), managersBefore - 1);
    // The game object outlives its Dispose, so its accessors can still be read: the manager is
    // reachable but disposed, its device is null, and the platform is no longer a service.
    EXPECT_TRUE(game->Manager()->IsDisposed());
    EXPECT_EQ(game->Manager()->Device(), nullptr);
    EXPECT_EQ(game->Services().GetService<GamePlatformBase>(), nullptr);
    EXPECT_EQ(ReaderRegistry::CreatorCount(), 0u);
    EXPECT_EQ(GameHost::Instance(), nullptr);
    EXPECT_EQ(disposedEvents, 1);

    // A second disposal releases nothing more but still reports itself.
    trace.Clear();
    game->Dispose();
    EXPECT_EQ(trace.CountOf("platform.Dispose"), 0u);
    EXPECT_EQ(disposedEvents, 2);
    EXPECT_THROW(game->Run(), ObjectDisposedError);
    EXPECT_THROW(game->Tick(), ObjectDisposedError);
}

// The error has to name the derived class rather than the host base. A substring search is used,
// so a namespace around the name does not matter.
TEST_F(GameHostLifecycle, DisposedHostNamesItsTypeInTheError) {
    RecordingGame game(trace, clock);
    game.Dispose();
    try {
        game.Run();
        FAIL() << "expected an ObjectDisposedError";
    } catch (const ObjectDisposedError& error) {
        EXPECT_NE(error.TypeName().find("RecordingGame"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("RecordingGame"), std::string::npos);
    }
}

// Dispose decides by the audio system state, not by whether a controller exists. The blocks cover
// no controller with the state unset, a controller with the state unset, which must survive, and
// an initialised state, where the controller goes.
TEST_F(GameHostLifecycle, AudioShutsDownOnlyOnceTheSoundLayerIsInitialised) {
    // The audio system mixes into memory, so no sound device is needed.
    SoundClip::ShutdownAudio();
    SoundClip::ResetAudioSystemForTests();
    AudioController::SetOutput(AudioController::Output::Loopback);
    {
        RecordingGame game(trace, clock);
        ASSERT_EQ(SoundClip::GetAudioSystemState(), AudioSystemState::NotInitialized);
        game.Dispose();
        EXPECT_FALSE(AudioController::HasInstance());
    }
    {
        // A controller that exists while the state reads 0 (a test reset) shows whether the host
        // looked at the state rather than at the controller.
        SoundClip::Initialize();
        ASSERT_TRUE(AudioController::HasInstance());
        SoundClip::ResetAudioSystemForTests();
        RecordingGame game(trace, clock);
        game.Dispose();
        EXPECT_TRUE(AudioController::HasInstance());
        // Dispose left the controller alone, so it is shut down here before the next block
        // initialises audio again.
        SoundClip::ShutdownAudio();
    }
    {
        SoundClip::Initialize();
        ASSERT_EQ(SoundClip::GetAudioSystemState(), AudioSystemState::Initialized);
        RecordingGame game(trace, clock);
        game.Dispose();
        EXPECT_FALSE(AudioController::HasInstance());
    }
    // State and output are static, so they are put back for tests that run later in the same
    // process.
    SoundClip::ResetAudioSystemForTests();
    AudioController::SetOutput(AudioController::Output::DefaultDevice);
}

// Destruction clears the static instance but does not run Dispose(true). Code that needs the
// ordered release must call Dispose before letting go of the host.
TEST_F(GameHostLifecycle, DestroyedWithoutDisposalOnlyForgetsTheInstance) {
    auto game = std::make_unique<RecordingGame>(trace, clock);
    game->Run();
    trace.Clear();
    game.reset();
    EXPECT_EQ(GameHost::Instance(), nullptr);
    EXPECT_EQ(trace.CountOf("game.Dispose(true)"), 0u);
}

// The constructor needs a registered platform and throws without one. The static instance must not
// be left pointing at a host that never finished construction.
TEST_F(GameHostLifecycle, ConstructionWithoutARegisteredPlatformFails) {
    TestPlatform::Uninstall();
    EXPECT_THROW(RecordingGame(trace, clock), InvalidOperationError);
    EXPECT_EQ(GameHost::Instance(), nullptr);
}

// The host passes the events on with the platform as sender, whereas Exiting and Disposed name the
// game. The repeated true raises nothing, so three calls give two events.
TEST_F(GameHostLifecycle, ActivationIsForwardedFromThePlatform) {
    RecordingGame game(trace, clock);
    std::vector<std::pair<std::string, const void*>> seen;
    auto a = game.Activated().Subscribe([&](const void* s, const EventArgs&) { seen.emplace_back("on", s); });
    auto d = game.Deactivated().Subscribe([&](const void* s, const EventArgs&) { seen.emplace_back("off", s); });
    TestPlatform* platform = TestPlatform::Last();
    platform->SetIsActive(true);
    platform->SetIsActive(true);
    platform->SetIsActive(false);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("on"), static_cast<const void*>(platform)));
    EXPECT_EQ(seen[1], std::make_pair(std::string("off"), static_cast<const void*>(platform)));
}

TEST_F(GameHostLifecycle, TimingSettingsAreChecked) {
    RecordingGame game(trace, clock);
    trace.Clear();
    for (const std::int64_t bad : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{5'000'001}}) {
        EXPECT_THROW(game.SetTargetElapsedTime(bad), ArgumentOutOfRangeError) << bad;
    }
    // Setting the value already in force skips the platform notification, hence the empty trace.
    // The refused values above must not notify it either.
    game.SetTargetElapsedTime(GameHost::DefaultTargetElapsedTime);
    EXPECT_TRUE(trace.calls.empty());
    game.SetTargetElapsedTime(333'333);
    EXPECT_EQ(game.TargetElapsedTime(), 333'333);
    EXPECT_EQ(trace.calls, (Calls{"platform.OnTargetElapsedTimeChanged"}));
    // The range is checked after the platform's adjustment: 333'333 - 333'333 gives 0, which is
    // refused although the argument itself is valid. The check runs even though the value is
    // unchanged, and a failure keeps the old target.
    TestPlatform::Last()->adjustment = -333'333;
    EXPECT_THROW(game.SetTargetElapsedTime(333'333), ArgumentOutOfRangeError);
    EXPECT_EQ(game.TargetElapsedTime(), 333'333);

    EXPECT_THROW(game.SetMaxElapsed(-1), ArgumentOutOfRangeError);
    // The cap may equal the target but not fall below it, so 333'332 is refused and 333'333
    // accepted.
    EXPECT_THROW(game.SetMaxElapsed(333'332), ArgumentOutOfRangeError);
    game.SetMaxElapsed(333'333);
    EXPECT_EQ(game.MaxElapsed(), 333'333);

    EXPECT_THROW(game.SetInactiveSleep(-1), ArgumentOutOfRangeError);
    game.SetInactiveSleep(0);
    EXPECT_EQ(game.InactiveSleep(), 0);
}

TEST_F(GameHostLifecycle, ContentAndDeviceManagerSetters) {
    RecordingGame game(trace, clock);
    EXPECT_THROW(game.SetContent(nullptr), ArgumentNullError);
    auto other = std::make_shared<AssetManager>(&game.Services());
    game.SetContent(other);
    EXPECT_EQ(&game.Content(), other.get());
    EXPECT_EQ(game.DeviceManager(), game.Manager());
    // A device manager can be set once. Even passing the one already in place is an error, and a
    // second manager fails in its constructor without displacing the registered service.
    EXPECT_THROW(game.SetDeviceManager(game.Manager()), InvalidOperationError);
    EXPECT_THROW(DeviceSettingsManager second(&game), ArgumentError);
    EXPECT_EQ(game.Services().GetService<DeviceManagerService>(), game.Manager());
    // Destroying the game runs no Dispose(true), so the replacement content is disposed by hand.
    other->Dispose();
}

TEST_F(GameHostLifecycle, ComponentsAddedAfterInitialisationJoinFromTheNextPass) {
    RecordingGame game(trace, clock);
    auto first = std::make_shared<RecordingComponent>(game, trace, "a");
    game.Components().Add(first);
    game.Run();
    EXPECT_EQ(trace.CountOf("a.Initialize"), 1u);
    EXPECT_EQ(trace.CountOf("a.LoadContent"), 1u);
    auto late = std::make_shared<RecordingComponent>(game, trace, "b");
    game.onUpdate = [&](RecordingGame&) {
        // The hook runs in every update, so this check keeps the component from being added twice.
        if (!game.Components().Contains(late)) {
            game.Components().Add(late);
        }
    };
    trace.Clear();
    clock.Advance(GameHost::DefaultTargetElapsedTime);
    game.Tick();
    // Added before the components' pass began, so it takes part in it.
    EXPECT_EQ(trace.calls, (Calls{"game.Update", "b.Initialize", "b.LoadContent", "a.Update", "b.Update", "game.BeginDraw",
                                  "game.Draw", "a.Draw", "b.Draw", "game.EndDraw", "platform.Present"}));
    trace.Clear();
    game.Components().Remove(first);
    clock.Advance(GameHost::DefaultTargetElapsedTime);
    game.Tick();
    EXPECT_EQ(trace.CountOf("a.Update"), 0u);
    EXPECT_EQ(trace.CountOf("b.Update"), 1u);
    EXPECT_EQ(trace.CountOf("a.Draw"), 0u);
    // Removal ends the component's updates and draws but does not dispose it; that stays with
    // whoever holds it.
    EXPECT_FALSE(first->IsDisposed());
}

}  // namespace
}  // namespace fw
