/*
 * Runs the iOS host platform against a simulated application, screen and run loop, checking the
 * path from a display-link tick to a presented frame. StepFrame advances one tick by hand: the
 * game updates and draws, the view presents, and work queued by other threads is drained on the
 * main thread. Activity, a playing video and termination each stop that path, and the tests show
 * it by comparing update and present counts before and after. Several pieces of state are static,
 * such as the application, the main screen and the dispatch, so order and clean-up matter.
 */
#include <gtest/gtest.h>

#include <GLES3/gl32.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <thread>

#include "framework/audio/MoviePlayer.h"
#include "framework/audio/VideoClip.h"
#include "framework/base/Errors.h"
#include "framework/content/AssetManager.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/PlatformGlContext.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/IosHostPlatform.h"
#include "framework/host/MainThreadDispatch.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/iOSGameView.h"
#include "framework/host/iOSGameViewController.h"
#include "framework/resources/Texture2DObject.h"
#include "platform/eagl/EAGLContext.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/InputEventSink.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/UIBundle.h"
#include "tests/support/AssetBundleFolder.h"
#include "tools/writers/AssetTestReaders.h"
#include "tools/writers/MediaFileWriter.h"
#include "tests/support/host/ViewHostFixture.h"
#include "tools/writers/AssetWriter.h"

namespace fw {
namespace {

using testsupport::ViewGame;
using testsupport::ViewHostFixture;

// F is a plain function type, such as GLboolean(GLuint), so the returned pointer can be called at
// once.
template <typename F>
F* GlFunction(const char* name) {
    return GlEntryPoints::LoadFunction<F>(name, true);
}

// Asks about the framebuffer bound at the moment, so the caller binds the one it means first. A GL
// query that fails leaves its output alone, and starting at -1 keeps such a failure apart from 0,
// which means nothing is attached.
GLint AttachmentName(GLenum attachment) {
    GLint name = -1;
    GlFunction<void(GLenum, GLenum, GLenum, GLint*)>("glGetFramebufferAttachmentParameteriv")(
        GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    return name;
}

TEST(IosHostPlatformFrameInterval, RoundsTheTargetStepToWholeRefreshesOfAtLeastOne) {
    // A refresh at 60 Hz lasts about 166,667 ticks. 83,334 ticks is just over half a refresh and
    // rounds up to 1, while 83,333 rounds down to 0 and is then raised to 1. Zero and negative
    // steps are raised the same way.
    const struct {
        std::int64_t ticks;
        std::int32_t interval;
    } cases[] = {
        {166'667, 1}, {333'333, 2}, {500'000, 3}, {250'000, 1},  // 1.4999999999999998 refreshes
        {83'334, 1},  {83'333, 1},  {70'000, 1},  {40'000, 1},   // shorter than a refresh: never 0
        {0, 1},       {-5, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IosHostPlatform::FrameIntervalFor(c.ticks), c.interval) << c.ticks << " ticks";
    }
}

// The base fixture supplies MakeGame, Platform, StepFrame, the game and the backend that counts
// presented frames.
class IosHostPlatformTest : public ViewHostFixture {};

TEST_F(IosHostPlatformTest, EachDepthKindGivesACompleteFramebuffer) {
    const DepthBufferKind kinds[] = {DepthBufferKind::None, DepthBufferKind::Bits16, DepthBufferKind::Bits24,
                                     DepthBufferKind::Bits24Stencil8};
    for (const DepthBufferKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        ViewGame& g = MakeGame(kind);
        g.Run();
        iOSGameView& view = Platform().GameView();
        // GL calls act on the current context, so the view's own must be current before its
        // framebuffer is bound and questioned.
        view.MakeCurrent();
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, view.Framebuffer());
        EXPECT_EQ(GlEntryPoints::glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(AttachmentName(GL_COLOR_ATTACHMENT0), static_cast<GLint>(view.ColorRenderbuffer()));
        if (kind == DepthBufferKind::None) {
            EXPECT_EQ(view.DepthRenderbuffer(), 0u);
            EXPECT_EQ(AttachmentName(GL_DEPTH_ATTACHMENT), 0);
        } else {
            EXPECT_NE(view.DepthRenderbuffer(), 0u);
            EXPECT_EQ(AttachmentName(GL_DEPTH_ATTACHMENT), static_cast<GLint>(view.DepthRenderbuffer()));
        }
        // Depth and stencil share one packed renderbuffer in the last kind, so both attachments
        // must report the same name. The other kinds have no stencil at all.
        const GLint stencil = kind == DepthBufferKind::Bits24Stencil8 ? static_cast<GLint>(view.DepthRenderbuffer()) : 0;
        EXPECT_EQ(AttachmentName(GL_STENCIL_ATTACHMENT), stencil);
        // Each pass makes a new game, so the old one is taken down first and the static background
        // context cleared, leaving the next kind to start from nothing.
        game->Dispose();
        game.reset();
        MainThreadDispatch::SetBackgroundContext(nullptr);
    }
}

TEST_F(IosHostPlatformTest, BackBufferSizeIsOrderedByTheWindowOrientation) {
    // A portrait screen: the platform starts in portrait.
    platform::Screen::Main().SetBounds(90.0, 160.0);
    // The screen bounds are set before this call because the platform takes its starting
    // orientation from them. 90 by 160 points give a back buffer of 180 by 320 pixels, a scale of
    // two.
    ViewGame& g = MakeGame();
    g.Run();
    RenderDevice& device = *g.Device();
    iOSGameView& view = Platform().GameView();
    EXPECT_EQ(device.Settings().GetWidth(), 180);
    EXPECT_EQ(device.Settings().GetHeight(), 320);
    EXPECT_EQ(device.DefaultFramebuffer, view.Framebuffer());
    EXPECT_EQ(device.Viewport().GetWidth(), 180);
    EXPECT_EQ(device.Viewport().GetHeight(), 320);

    // The same layer in a landscape window orientation is written the long side across.
    Platform().ViewController().SetInterfaceOrientation(3);
    // The layout pass applies the new orientation: the sides swap to 320 by 180, and the device's
    // settings, viewport and default framebuffer must all follow together.
    view.LayoutIfNeeded();
    EXPECT_EQ(device.Settings().GetWidth(), 320);
    EXPECT_EQ(device.Settings().GetHeight(), 180);
    EXPECT_EQ(device.Viewport().GetWidth(), 320);
    EXPECT_EQ(device.Viewport().GetHeight(), 180);
    EXPECT_EQ(device.DefaultFramebuffer, view.Framebuffer());
}

TEST_F(IosHostPlatformTest, IncompleteFramebufferRaisesAndTheNextRebuildCleansUp) {
    ViewGame& g = MakeGame(DepthBufferKind::Bits16);
    g.Run();
    iOSGameView& view = Platform().GameView();
    const platform::Rect frame = view.Frame();
    // A zero-sized layer gives the renderbuffers no storage, which makes the framebuffer
    // incomplete. The good frame was copied beforehand so that it can be put back.
    view.SetFrame(platform::Rect{0.0, 0.0, 0.0, 0.0});
    // Caught by hand because the message matters too: it must contain the GL status number.
    try {
        view.LayoutIfNeeded();
        ADD_FAILURE() << "an empty layer gave a complete framebuffer";
    } catch (const InvalidOperationError& error) {
        EXPECT_NE(std::string(error.what()).find(std::to_string(GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT)),
                  std::string::npos)
            << error.what();
    }
    // The view keeps the names of the failed objects after throwing, which is what lets the next
    // rebuild delete them.
    const GLuint failedFramebuffer = view.Framebuffer();
    const GLuint failedColour = view.ColorRenderbuffer();
    const GLuint failedDepth = view.DepthRenderbuffer();
    EXPECT_NE(failedFramebuffer, 0u);
    EXPECT_NE(failedColour, 0u);

    view.SetFrame(frame);
    view.LayoutIfNeeded();
    GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, view.Framebuffer());
    EXPECT_EQ(GlEntryPoints::glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    auto* isFramebuffer = GlFunction<GLboolean(GLuint)>("glIsFramebuffer");
    auto* isRenderbuffer = GlFunction<GLboolean(GLuint)>("glIsRenderbuffer");
    // Names may be handed out again; any that was not is gone.
    if (failedFramebuffer != view.Framebuffer()) {
        EXPECT_FALSE(isFramebuffer(failedFramebuffer));
    }
    for (const GLuint name : {failedColour, failedDepth}) {
        if (name != view.ColorRenderbuffer() && name != view.DepthRenderbuffer()) {
            EXPECT_FALSE(isRenderbuffer(name)) << name;
        }
    }
}

TEST_F(IosHostPlatformTest, PresentedFrameShowsTheClearColour) {
    ViewGame& g = MakeGame();
    g.Run();
    const std::int64_t before = backend->PresentedFrames();
    // One step must draw once and present once; the counts are read around it because starting the
    // game may already have presented frames.
    StepFrame();
    EXPECT_EQ(g.draws, 1);
    EXPECT_EQ(backend->PresentedFrames(), before + 1);
    const platform::PresentedFrame frame = backend->LastFrame();
    ASSERT_EQ(frame.Width, 320);
    ASSERT_EQ(frame.Height, 180);
    // Two opposite corners and the centre catch a frame that is only partly cleared or has the
    // wrong size. The last valid pixel is 319, 179 in a frame of 320 by 180.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{319, 179}, std::pair{160, 90}}) {
        EXPECT_EQ(frame.PixelAt(x, y), 0x00FF00FFu) << x << "," << y;
    }
}

TEST_F(IosHostPlatformTest, NothingTicksOrPresentsWhileInactive) {
    ViewGame& g = MakeGame();
    g.Run();
    platform::Application& application = platform::Application::Shared();
    application.BecomeActive();
    StepFrame();
    // Counts are taken after one active step, so they start from a game known to be running.
    const int updates = g.updates;
    const int draws = g.draws;
    const std::int64_t presented = backend->PresentedFrames();

    application.ResignActive();
    EXPECT_FALSE(Platform().IsActive());
    StepFrame();
    StepFrame();
    EXPECT_EQ(g.updates, updates);
    EXPECT_EQ(g.draws, draws);
    EXPECT_EQ(backend->PresentedFrames(), presented);

    application.BecomeActive();
    EXPECT_TRUE(Platform().IsActive());
    StepFrame();
    // A step may run several updates, so they are only required to grow, while a step presents
    // exactly one frame.
    EXPECT_GT(g.updates, updates);
    EXPECT_EQ(backend->PresentedFrames(), presented + 1);
}

TEST_F(IosHostPlatformTest, VideoStartedDuringTheTickSkipsBothPresents) {
    ViewGame& g = MakeGame();
    g.Run();
    StepFrame();
    const std::int64_t presented = backend->PresentedFrames();
    // The flag goes up in the middle of a tick, after the platform has already decided to run it,
    // so the check before presenting must look again. The hook stays installed but is not called
    // in the next step, because no update runs while the video plays.
    g.onUpdate = [this] { Platform().SetIsPlayingVideo(true); };
    StepFrame();
    EXPECT_EQ(backend->PresentedFrames(), presented);
    const int updates = g.updates;
    StepFrame();
    EXPECT_EQ(g.updates, updates);
    EXPECT_EQ(backend->PresentedFrames(), presented);
}

TEST_F(IosHostPlatformTest, NewTargetStepReplacesTheLinkAndShortStepsRunSeveralUpdates) {
    ViewGame& g = MakeGame();
    g.Run();
    // Holding a reference keeps the old link alive after it is replaced, so its validity can still
    // be asked.
    const std::shared_ptr<platform::DisplayLink> first = Platform().CurrentDisplayLink();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->FrameInterval(), 1);

    g.SetTargetElapsedTime(333'333);
    const std::shared_ptr<platform::DisplayLink> second = Platform().CurrentDisplayLink();
    EXPECT_EQ(second->FrameInterval(), 2);
    EXPECT_FALSE(first->IsValid());
    // If the old link stayed in the run loop beside the new one, each refresh could tick the game
    // twice.
    EXPECT_EQ(platform::RunLoop::Main().LinkCount(), 1u);

    // A 4 ms step: one refresh of 1/60 s runs four updates instead of none.
    g.SetTargetElapsedTime(40'000);
    EXPECT_EQ(Platform().CurrentDisplayLink()->FrameInterval(), 1);
    const int updates = g.updates;
    StepFrame();
    // A refresh of about 16.7 ms holds four whole steps of 4 ms with some time left over.
    // Carried-over time may add another, hence at least four.
    EXPECT_GE(g.updates - updates, 4);
}

TEST_F(IosHostPlatformTest, QueuedWorkRunsAfterTheTickOnTheBackgroundContextAndIsSeenByTheView) {
    ViewGame& g = MakeGame();
    g.Run();
    // Both contexts matter here: work from other threads runs on this one, and the view draws with
    // its own.
    const auto background = MainThreadDispatch::BackgroundContext();
    ASSERT_TRUE(background);
    std::atomic<bool> onBackground{false};
    GLuint texture = 0;
    std::thread loader([&] {
        MainThreadDispatch::RunOnMainThread([&] {
            onBackground = platform::EAGLContext::CurrentContext() == background.get();
            GlEntryPoints::glGenTextures(1, &texture);
            // Generating a name is not enough for glIsTexture to recognise it; the name must also
            // have been bound once.
            GlEntryPoints::glBindTexture(GL_TEXTURE_2D, texture);
            const std::uint8_t pixel[4] = {1, 2, 3, 4};
            GlEntryPoints::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        });
    });
    // Waits until the work is really queued. A step taken earlier could find the queue empty and
    // leave the loader's work undone.
    while (MainThreadDispatch::QueuedCount() == 0) {
        std::this_thread::yield();
    }
    EXPECT_EQ(texture, 0u);
    // The step comes before the join because this thread is the one that drains the queue. Joining
    // first could leave both threads waiting for each other.
    StepFrame();
    loader.join();
    EXPECT_TRUE(onBackground);
    ASSERT_NE(texture, 0u);
    // The frame ends on the view's context, which sees the texture.
    EXPECT_TRUE(Platform().GameView().GlContext()->IsCurrent());
    // The name was made on the background context, so finding it here shows that the two contexts
    // share their objects.
    EXPECT_TRUE(GlFunction<GLboolean(GLuint)>("glIsTexture")(texture));
}

TEST_F(IosHostPlatformTest, WorkerLoadCompletesOnlyAfterATickDrainsTheDispatch) {
    ViewGame& g = MakeGame();
    g.Run();
    ::testsupport::RegisterTestReaders();
    ::testsupport::AssetBundleFolder bundle;
    ::testsupport::AssetWriter writer;
    // The value AddReader returns goes ahead of the object's data, so the loader knows what reads
    // it; 55 is the payload expected back.
    writer.WriteVarInt(writer.AddReader("TestResourceReader")).WriteInt32(55);
    bundle.Write("res.asset", writer.Build());
    std::atomic<bool> finished{false};
    std::shared_ptr<::testsupport::TestResource> loaded;
    std::thread worker([&] {
        // Load does not return on the worker until the main thread has run its queued part, which
        // is why finished is still false before the step.
        loaded = g.Content().Load<std::shared_ptr<::testsupport::TestResource>>("res");
        finished = true;
    });
    while (MainThreadDispatch::QueuedCount() == 0) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(finished);
    StepFrame();
    worker.join();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->payload, 55);
    // The resource notes the thread that filled it. It must be this one, although the load was
    // requested on the worker.
    EXPECT_EQ(loaded->filledOn, std::this_thread::get_id());
}

TEST_F(IosHostPlatformTest, TextureMadeOnAWorkerCompletesWhenTicksDrainTheDispatch) {
    ViewGame& g = MakeGame();
    g.Run();
    const std::shared_ptr<RenderDevice> device = g.manager.Device()->GetRenderDevice();
    const std::array<std::uint32_t, 4> texels{0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80808080u};
    std::atomic<bool> finished{false};
    std::unique_ptr<Texture2DObject> texture;
    std::thread worker([&] {
        // The texture is built in a local and handed over only after its data is written, so the
        // outer pointer stays null while either piece of work is waiting.
        auto made = std::make_unique<Texture2DObject>(device, 2, 2);
        made->WriteData(std::span<const std::uint32_t>(texels));
        texture = std::move(made);
        finished = true;
    });
    // Storage and upload are two pieces of GL work: each waits for a tick to drain it.
    for (int tick = 0; tick < 8 && !finished; ++tick) {
        // The worker either queues more work or finishes without queuing again, so the wait has to
        // watch for both.
        while (!finished && MainThreadDispatch::QueuedCount() == 0) {
            std::this_thread::yield();
        }
        if (!finished) {
            EXPECT_EQ(texture, nullptr);
            StepFrame();
        }
    }
    worker.join();
    ASSERT_NE(texture, nullptr);
    std::array<std::uint32_t, 4> readBack{};
    // Reading back on this thread shows that the upload reached the texture unchanged, with the
    // four texels in the same order.
    texture->ReadData(std::span<std::uint32_t>(readBack));
    EXPECT_EQ(readBack, texels);
}

TEST_F(IosHostPlatformTest, DeviceMainThreadIsTheOneTheDispatchRecorded) {
    ViewGame& g = MakeGame();
    g.Run();
    RenderDevice* device = g.manager.Device();
    ASSERT_NE(device, nullptr);
    EXPECT_NO_THROW(device->EnsureMainThread());
    std::thread([&] { EXPECT_THROW(device->EnsureMainThread(), InvalidOperationError); }).join();
    // Frames run on another thread from now on: the device follows the dispatch, not its creator.
    std::thread([&] {
        // The helper thread takes over as main thread. The device is not told, so it passes only
        // if it asks the dispatch each time.
        MainThreadDispatch::RecordMainThread();
        EXPECT_NO_THROW(device->EnsureMainThread());
    }).join();
    // The thread that created the device is now refused like any other.
    EXPECT_THROW(device->EnsureMainThread(), InvalidOperationError);
    // Takes the role back, since the rest of the test run and the game's clean-up happen on this
    // thread.
    MainThreadDispatch::RecordMainThread();
    EXPECT_NO_THROW(device->EnsureMainThread());
}

TEST_F(IosHostPlatformTest, AVideoRunsInPlaceOfTheGameUntilItEnds) {
    ViewGame& g = MakeGame();
    g.Run();
    platform::Application::Shared().BecomeActive();
    StepFrame();
    ::testsupport::MediaFileWriter::Video clip;
    clip.seconds = 0.25;
    clip.withSound = false;
    std::filesystem::create_directories(platform::UIBundle::ResourcePath() + "/music");
    ::testsupport::MediaFileWriter::WriteVideo(platform::UIBundle::ResourcePath() + "/music/intro.mkv", clip);
    // The clip's stated length of 250 ms matches the quarter second of the file written above,
    // which has no sound track.
    const auto video = std::make_shared<VideoClip>("music/intro.mkv", 250.0f);
    MoviePlayer player(&Platform());
    const int updates = g.updates;
    const std::int64_t presented = backend->PresentedFrames();

    player.Play(video);
    EXPECT_TRUE(Platform().IsPlayingVideo());
    EXPECT_EQ(Platform().PresentedMovieView(), video->MovieView());
    int heldFrames = 0;
    // The limit of 120 steps, two seconds at 60 frames a second, ends the loop if the video never
    // stops. Each pass checks the counts before stepping, so updates or presents made by the
    // previous step are caught.
    for (; heldFrames < 120 && Platform().IsPlayingVideo(); ++heldFrames) {
        EXPECT_EQ(g.updates, updates);
        EXPECT_EQ(backend->PresentedFrames(), presented);
        StepFrame();
    }
    EXPECT_FALSE(Platform().IsPlayingVideo());
    EXPECT_EQ(Platform().PresentedMovieView(), nullptr);
    EXPECT_EQ(player.State(), MediaPlaybackState::Stopped);
    // A quarter second at 60 frames a second, give or take the frames that open and close it.
    EXPECT_GE(heldFrames, 12);
    EXPECT_LE(heldFrames, 20);
    StepFrame();
    EXPECT_GT(g.updates, updates);
    // The count was taken before playback, so just one present in total also covers the step on
    // which the video ended.
    EXPECT_EQ(backend->PresentedFrames(), presented + 1);
}

TEST_F(IosHostPlatformTest, TerminationGivesTheGameItsExitPath) {
    ViewGame& g = MakeGame();
    int exiting = 0;
    // The subscription is kept in a local so that it is still listening when the application
    // terminates.
    Subscription watch = g.Exiting().Subscribe([&](const void*, const EventArgs&) { ++exiting; });
    g.Run();
    platform::Application::Shared().BecomeActive();
    platform::Application::Shared().Terminate();
    EXPECT_EQ(exiting, 1);
    EXPECT_FALSE(Platform().IsActive());
    // Termination also takes the display link out of the run loop, so the later step has nothing
    // to call and the update count stands still.
    EXPECT_EQ(platform::RunLoop::Main().LinkCount(), 0u);
    const int updates = g.updates;
    StepFrame();
    EXPECT_EQ(g.updates, updates);
}

TEST_F(IosHostPlatformTest, ExitLeavesTheApplicationRunningAndBlockingRunsAreRefused) {
    MakeGame();
    // Exit is a request that this platform does not turn into ending the application. RunBlocking
    // is refused because the run loop drives the frames and there is no loop here to block in.
    Platform().Exit();
    EXPECT_FALSE(platform::Application::Shared().IsTerminated());
    EXPECT_THROW(Platform().RunBlocking(), NotSupportedError);
}

TEST_F(IosHostPlatformTest, ViewAndControllerRefuseAMissingPlatform) {
    // An explicit null is an error, unlike the controller's constructor without arguments, which
    // the rotation tests below use.
    EXPECT_THROW(iOSGameViewController(nullptr), ArgumentNullError);
    EXPECT_THROW(iOSGameView(nullptr, platform::Rect{}), ArgumentNullError);
}

TEST_F(IosHostPlatformTest, LoadedViewFrameFollowsTheInterfaceOrientation) {
    MakeGame();
    platform::Screen::Main().SetBounds(375.0, 667.0);
    for (const auto& [orientation, width, height] :
         {std::tuple{3, 667.0, 375.0}, std::tuple{4, 667.0, 375.0}, std::tuple{1, 375.0, 667.0}}) {
        iOSGameViewController controller(&Platform());
        // The orientation is set before View is first asked for, because the view gets its frame
        // when it is loaded. For 3 and 4 the portrait bounds of 375 by 667 are swapped to 667 by
        // 375.
        controller.SetInterfaceOrientation(orientation);
        const platform::Rect& frame = controller.View()->Frame();
        EXPECT_EQ(frame.Width, width) << orientation;
        EXPECT_EQ(frame.Height, height) << orientation;
        EXPECT_EQ(controller.View()->AutoresizingMask(), 18u);
    }
}

TEST_F(IosHostPlatformTest, ViewTouchesAndDriverInputReachTheInputDevicesWhileThePlatformLives) {
    MakeGame();
    EXPECT_TRUE(platform::InputEventSink::HasHandler());
    iOSGameView& view = Platform().GameView();
    const auto touch = std::make_shared<platform::Touch>();
    touch->X = 10.0;
    touch->Y = 20.0;
    touch->TouchPhase = platform::Touch::Began;
    // The view passes the touch on to the shared input state, so it appears in the facade without
    // a frame being stepped.
    view.TouchesBegan({touch});
    TouchPointList touches = TouchInputFacade::GetState();
    ASSERT_EQ(touches.Count(), 1);
    EXPECT_EQ(touches.At(0).State, TouchPointState::Pressed);
    // The same touch object is reused, so the release is matched to the press and one point
    // changes state. It stays in the list as Released for this reading.
    touch->TouchPhase = platform::Touch::Ended;
    view.TouchesEnded({touch});
    EXPECT_EQ(TouchInputFacade::GetState().At(0).State, TouchPointState::Released);

    // The driver input handler belongs to the platform, so it must be gone once the game is.
    // Otherwise later input would call into a destroyed object.
    game->Dispose();
    game.reset();
    EXPECT_FALSE(platform::InputEventSink::HasHandler());
}

TEST(iOSGameViewControllerAnswers, RotationAnswersFollowTheSupportedOrientations) {
    iOSGameViewController controller;
    controller.SetSupportedOrientations(ScreenOrientation::Default);
    // 24 is 8 + 16, which sets bits 3 and 4, the same two orientations the table below allows.
    EXPECT_EQ(controller.SupportedInterfaceOrientations(), 24);
    for (const auto& [interface, allowed] :
         {std::pair{1, false}, std::pair{2, false}, std::pair{3, true}, std::pair{4, true}, std::pair{0, true},
          std::pair{9, true}}) {
        EXPECT_EQ(controller.ShouldAutorotateToInterfaceOrientation(interface), allowed) << interface;
    }
    controller.SetSupportedOrientations(ScreenOrientation::Portrait);
    // Number 0 was accepted under Default but is refused here, so an unknown orientation is not
    // let through without regard to the setting.
    EXPECT_FALSE(controller.ShouldAutorotateToInterfaceOrientation(0));
    EXPECT_TRUE(controller.ShouldAutorotateToInterfaceOrientation(1));
}

TEST(iOSGameViewControllerAnswers, SizeTransitionReportsARotationOnlyForANewSize) {
    iOSGameViewController controller;
    controller.SetView(std::make_shared<platform::View>(platform::Rect{0.0, 0.0, 200.0, 100.0}));
    int rotations = 0;
    Subscription watch = controller.OrientationChanged().Subscribe([&](const void*, const EventArgs&) { ++rotations; });
    platform::TransitionCoordinator coordinator;
    // The view is already 200 by 100, so this transition changes nothing and must stay silent. The
    // next one swaps the sides and reports once.
    controller.ViewWillTransitionToSize(platform::Size{200.0, 100.0}, coordinator);
    EXPECT_EQ(rotations, 0);
    controller.ViewWillTransitionToSize(platform::Size{100.0, 200.0}, coordinator);
    EXPECT_EQ(rotations, 1);
}

}  // namespace
}  // namespace fw
