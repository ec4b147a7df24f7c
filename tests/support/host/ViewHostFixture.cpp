#include "tests/support/host/ViewHostFixture.h"

#include <GLES3/gl32.h>

#include <string>
#include <unistd.h>

#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/MainThreadDispatch.h"
#include "framework/host/PointerInput.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/iOSGameView.h"
#include "platform/eagl/EAGLContext.h"
#include "platform/eagl/EglBackend.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/NotificationCenter.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/UIBundle.h"
#include "tests/support/GlDebugText.h"

namespace fw::testsupport {

namespace {

// Called by GL for each debug message. Those for which GlApiErrorText gives no text are dropped,
// and the rest fail the running test without stopping it.
void GL_APIENTRY FailOnGlError(GLenum source, GLenum type, GLuint id, GLenum, GLsizei length, const GLchar* message,
                               const void*) {
    const std::optional<std::string> error = ::testsupport::GlApiErrorText(source, type, length, message);
    if (!error) {
        return;
    }
    const std::string& text = *error;
    ADD_FAILURE() << "GL error " << id << ": " << text;
}

}  // namespace

void ViewGame::Update(const FrameTime& time) {
    ++updates;
    if (onUpdate) {
        onUpdate();
    }
    GameHost::Update(time);
}

void ViewGame::Draw(const FrameTime& time) {
    ++draws;
    // Without a device the draw is still counted, but nothing is cleared.
    if (RenderDevice* device = Device()) {
        // A clear acts on whichever framebuffer is bound, so the view's own is bound first.
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, device->DefaultFramebuffer);
        GlEntryPoints::glClearColor(ClearColour[0], ClearColour[1], ClearColour[2], ClearColour[3]);
        GlEntryPoints::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    GameHost::Draw(time);
}

void ViewHostFixture::SetUp() {
    // Made before the slots are cleared and released last in TearDown, so its lifetime spans every
    // change to them.
    slots_ = std::make_unique<::testsupport::GlSlotsGuard>();
    GlEntryPoints::ClearSlots();
    GlEntryPoints::Extensions.clear();
    platform::HeadlessEglBackend::Options options;
    // MakeGame relies on this: a context without the debug flag need not report any messages.
    options.debugContexts = true;
    backend = std::make_shared<platform::HeadlessEglBackend>(options);
    backend->SetCaptureFrames(true);
    platform::EglBackend::Install(backend);
    platform::Application::Shared().Reset();
    platform::NotificationCenter::Default().Reset();
    platform::RunLoop::Main().Reset();
    // At scale 2 this makes a screen of 320 by 180 pixels.
    platform::Screen::Main().SetBounds(160.0, 90.0);
    platform::Screen::Main().SetScale(2.0);
    savedDirectory_ = std::filesystem::current_path();
    bundle_ = std::filesystem::temp_directory_path() / ("stonewake-bundle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(bundle_);
    platform::UIBundle::SetResourcePath(bundle_.string());
    IosHostPlatform::Install();
}

void ViewHostFixture::TearDown() {
    if (game) {
        game->Dispose();
        game.reset();
    }
    GamePlatformBase::SetFactory(nullptr);
    MainThreadDispatch::SetBackgroundContext(nullptr);
    MainThreadDispatch::RecordMainThread();
    platform::EAGLContext::SetCurrentContext(nullptr);
    platform::EglBackend::Install(nullptr);
    platform::RunLoop::Main().Reset();
    platform::NotificationCenter::Default().Reset();
    platform::Application::Shared().Reset();
    platform::Screen::Main().Reset();
    platform::UIBundle::SetResourcePath("");
    TouchInputFacade::SetPrimaryWindow(nullptr);
    PointerInput::SetPrimaryWindow(nullptr);
    // Leaves the bundle folder, should the test have moved into it, before that folder is removed.
    std::filesystem::current_path(savedDirectory_);
    std::error_code error;
    std::filesystem::remove_all(bundle_, error);
    slots_.reset();
}

ViewGame& ViewHostFixture::MakeGame(DepthBufferKind depth) {
    game = std::make_unique<ViewGame>(depth);
    game->SetClock(clock);
    // The debug switches and the callback belong to the current context, so the view's context
    // must be current before they are set.
    Platform().GameView().MakeCurrent();
    GlEntryPoints::glEnable(GL_DEBUG_OUTPUT);
    // Makes GL report during the call that caused the message and on the same thread, so the
    // failure lands in the right test.
    GlEntryPoints::glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    GlEntryPoints::glDebugMessageCallback(&FailOnGlError, nullptr);
    return *game;
}

// Dereferences the game and the service unchecked, so MakeGame must have run.
IosHostPlatform& ViewHostFixture::Platform() const {
    return *game->Services().GetService<IosHostPlatform>();
}

void ViewHostFixture::StepFrame() {
    // The fake clock does not follow real time, so it moves before the refresh; otherwise the host
    // would find no frame's worth of time elapsed.
    clock.Advance(GameHost::DefaultTargetElapsedTime);
    platform::RunLoop::Main().Refresh();
}

}  // namespace fw::testsupport
