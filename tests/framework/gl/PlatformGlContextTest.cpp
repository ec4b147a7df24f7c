/*
 * Checks how a GL context picks its API level, becomes current, is disposed and presents a frame.
 * The first tests install an EGL backend, build contexts on it and ask which level came out; the
 * later ones use the fixture's context and issue GL calls through the GlEntryPoints slots. Which
 * context is current is state shared by all of them, so making one current displaces another, and
 * a test that switches away has to switch back before it touches its own objects again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/PlatformGlContext.h"
#include "platform/eagl/EAGLContext.h"
#include "platform/eagl/EglBackend.h"
#include "tests/support/GlTestContext.h"

namespace {

using fw::GlEntryPoints;
using fw::PlatformGlContext;
using platform::EAGLContext;
using platform::EAGLRenderingAPI;

// Installs a backend for the test's contexts and puts the default back afterwards.
class BackendScope {
public:
    // Declare the scope before the contexts of a test. Locals are destroyed in reverse order, so
    // the contexts then go while the backend they were made on is still installed.
    explicit BackendScope(std::shared_ptr<platform::EglBackend> backend) { platform::EglBackend::Install(std::move(backend)); }
    ~BackendScope() { platform::EglBackend::Install(nullptr); }
};

// A drawable with nothing behind it but a pixel size, which the renderbuffer storage takes over.
struct FakeDrawable : platform::EAGLDrawable {
    FakeDrawable(int w, int h) : width(w), height(h) {}
    int DrawablePixelWidth() const override { return width; }
    int DrawablePixelHeight() const override { return height; }
    int width;
    int height;
};

TEST(PlatformGlContext, CreatesAGlEs3ContextAndMakesItCurrent) {
    BackendScope scope(testsupport::GlTestContext::SharedBackend());
    PlatformGlContext context;
    ASSERT_FALSE(context.IsDisposed());
    EXPECT_EQ(context.Context->API(), EAGLRenderingAPI::OpenGLES3);
    context.MakeCurrent();
    EXPECT_TRUE(context.IsCurrent());

    // A second context takes over as current, while the first stays undisposed and merely stops
    // being the current one.
    PlatformGlContext other;
    other.MakeCurrent();
    EXPECT_FALSE(context.IsCurrent());
    EXPECT_TRUE(other.IsCurrent());
}

TEST(PlatformGlContext, FallsBackToGlEs2WhenGlEs3IsRefused) {
    platform::HeadlessEglBackend::Options options;
    // The backend refuses level 3 itself here, so the fallback is tested without a custom creator.
    options.highestApiLevel = 2;
    BackendScope scope(std::make_shared<platform::HeadlessEglBackend>(options));
    std::unique_ptr<PlatformGlContext> context;
    // The ES 3 refusal has to be absorbed inside the constructor; an exception reaching this line
    // would mean that ES 2 was not tried. The pointer is declared outside because the macro runs
    // its statement in a scope of its own.
    ASSERT_NO_THROW(context = GlEntryPoints::MakePlatformContext());
    EXPECT_EQ(context->Context->API(), EAGLRenderingAPI::OpenGLES2);
    context->MakeCurrent();
    EXPECT_TRUE(context->IsCurrent());
}

TEST(PlatformGlContext, InjectedRefusalsDecideTheLevel) {
    BackendScope scope(testsupport::GlTestContext::SharedBackend());
    std::vector<EAGLRenderingAPI> asked;
    // The creator records each level before it answers, so the list shows the order of the
    // attempts as well as the result: ES 3 first, then ES 2 once the first call has thrown.
    const PlatformGlContext fallback([&asked](EAGLRenderingAPI api) -> std::shared_ptr<EAGLContext> {
        asked.push_back(api);
        if (api == EAGLRenderingAPI::OpenGLES3) {
            throw platform::EaglError("refused");
        }
        return std::make_shared<EAGLContext>(api);
    });
    EXPECT_EQ(asked, (std::vector<EAGLRenderingAPI>{EAGLRenderingAPI::OpenGLES3, EAGLRenderingAPI::OpenGLES2}));
    EXPECT_EQ(fallback.Context->API(), EAGLRenderingAPI::OpenGLES2);

    // When GL ES 2 is refused too, that error reaches the caller.
    EXPECT_THROW(PlatformGlContext([](EAGLRenderingAPI) -> std::shared_ptr<EAGLContext> {
                     throw platform::EaglError("refused");
                 }),
                 platform::EaglError);
    // An empty creator is reported as a missing argument, not as the std::bad_function_call that
    // calling it would raise.
    EXPECT_THROW(PlatformGlContext(PlatformGlContext::ContextCreator()), fw::ArgumentNullError);
}

TEST(PlatformGlContext, DisposeTwiceAndUseAfterDispose) {
    BackendScope scope(testsupport::GlTestContext::SharedBackend());
    PlatformGlContext context;
    context.MakeCurrent();
    context.Dispose();
    EXPECT_TRUE(context.IsDisposed());
    // Disposing the current context also leaves no context current. After that the queries and a
    // second Dispose still work, while the calls that need a live context throw.
    EXPECT_EQ(EAGLContext::CurrentContext(), nullptr);
    EXPECT_NO_THROW(context.Dispose());
    EXPECT_TRUE(context.IsDisposed());
    EXPECT_FALSE(context.IsCurrent());
    EXPECT_THROW(context.MakeCurrent(), fw::ObjectDisposedError);
    EXPECT_THROW(context.SwapBuffers(), fw::ObjectDisposedError);
}

class PlatformGlContextOnDriver : public testsupport::GlTest {};

TEST_F(PlatformGlContextOnDriver, SwapBuffersPresentsTheDrawablesRenderbuffer) {
    PlatformGlContext& context = Gl().Context();
    // Nothing has storage from a drawable yet: the platform refuses.
    EXPECT_THROW(context.SwapBuffers(), fw::InvalidOperationError);

    // The first renderbuffer gets its storage from the drawable; the second never does and serves
    // for the refusal at the end.
    GLuint renderbuffers[2] = {};
    GlEntryPoints::glGenRenderbuffers(2, renderbuffers);
    GlEntryPoints::glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    const FakeDrawable drawable(64, 32);
    ASSERT_TRUE(context.Context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, &drawable));
    // A null drawable is answered with false, and the storage given one line above must survive
    // it, as the framebuffer below is built on it.
    EXPECT_FALSE(context.Context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, nullptr));

    GLuint framebuffer = 0;
    GlEntryPoints::glGenFramebuffers(1, &framebuffer);
    GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GlEntryPoints::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    ASSERT_EQ(GlEntryPoints::glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    GlEntryPoints::glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    GlEntryPoints::glClear(GL_COLOR_BUFFER_BIT);

    // The count is compared with its own earlier value, so frames presented before this point do
    // not matter.
    const std::int64_t before = Gl().Backend().PresentedFrames();
    context.SwapBuffers();
    EXPECT_EQ(Gl().Backend().PresentedFrames(), before + 1);

    // Headless presenting keeps the frame for read-back, at the drawable's size.
    std::vector<std::uint32_t> pixels(64 * 32);
    // The clear colour is opaque green, stored as the bytes 00 FF 00 FF. Read as one little-endian
    // 32-bit word that is 0xFF00FF00.
    GlEntryPoints::ReadPixelsInto(0, 0, 64, 32, GL_RGBA, GL_UNSIGNED_BYTE, std::span<std::uint32_t>(pixels));
    EXPECT_EQ(pixels.front(), 0xFF00FF00u);
    EXPECT_EQ(pixels.back(), 0xFF00FF00u);

    // Another renderbuffer bound: it did not come from the drawable.
    GlEntryPoints::glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    EXPECT_THROW(context.SwapBuffers(), fw::InvalidOperationError);

    GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GlEntryPoints::glDeleteFramebuffers(1, &framebuffer);
    GlEntryPoints::glDeleteRenderbuffers(2, renderbuffers);
}

TEST_F(PlatformGlContextOnDriver, ShareGroupSharesObjectsWithASecondContext) {
    PlatformGlContext& view = Gl().Context();
    const GLuint shader = GlEntryPoints::glCreateShader(GL_VERTEX_SHADER);
    ASSERT_NE(shader, 0u);
    // Flushing sends the shader's creation to the driver before another context asks for it.
    GlEntryPoints::glFlush();

    // The first of these joins the view's share group and the second gets a group of its own, so
    // the same shader name is known in one and unknown in the other.
    EAGLContext background(view.Context->API(), view.Context->Sharegroup());
    EAGLContext stranger(view.Context->API());
    EXPECT_EQ(background.Sharegroup(), view.Context->Sharegroup());
    EXPECT_NE(stranger.Sharegroup(), view.Context->Sharegroup());

    ASSERT_TRUE(EAGLContext::SetCurrentContext(&background));
    EXPECT_FALSE(view.IsCurrent());
    EXPECT_EQ(GlEntryPoints::glIsShader(shader), GL_TRUE);
    ASSERT_TRUE(EAGLContext::SetCurrentContext(&stranger));
    EXPECT_EQ(GlEntryPoints::glIsShader(shader), GL_FALSE);

    // The shader must be deleted from a context of its group. This also means neither local
    // context is current when it is destroyed.
    view.MakeCurrent();
    GlEntryPoints::glDeleteShader(shader);
}

}  // namespace
