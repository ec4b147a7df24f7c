/*
 * Checks contexts, the current context and share groups against a headless EGL backend, so no
 * display is needed. Each test first calls the fixture's Use, which installs a backend for the
 * whole process, and then creates its contexts on it. The fixture's teardown clears the current
 * context before it removes the backend, so one test's state does not reach the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/backend/headless/HeadlessEglBackend.h"
#include "platform/eagl/EAGLContext.h"
#include "platform/eagl/EglBackend.h"

namespace {

using platform::EAGLContext;
using platform::EAGLRenderingAPI;
using platform::HeadlessEglBackend;

class EAGLContextTest : public ::testing::Test {
protected:
    // The fixture keeps its own reference beside the installed one, so a test can still question
    // the backend, as the pbuffer check does.
    void Use(const HeadlessEglBackend::Options& options) {
        backend_ = std::make_shared<HeadlessEglBackend>(options);
        platform::EglBackend::Install(backend_);
    }
    // The order matters: the context is released while the backend it was made on is still
    // installed.
    void TearDown() override {
        EAGLContext::SetCurrentContext(nullptr);
        platform::EglBackend::Install(nullptr);
    }
    std::shared_ptr<HeadlessEglBackend> backend_;
};

TEST_F(EAGLContextTest, WorksSurfacelessAndWithPbuffers) {
    for (const bool pbuffer : {false, true}) {
        SCOPED_TRACE(pbuffer ? "pbuffer" : "surfaceless");
        HeadlessEglBackend::Options options;
        options.forcePbuffer = pbuffer;
        Use(options);
        EXPECT_EQ(backend_->UsesSurfaceless(), !pbuffer);
        // Declared inside the loop, so this context is gone before the next pass installs another
        // backend.
        EAGLContext context(EAGLRenderingAPI::OpenGLES3);
        EXPECT_EQ(context.API(), EAGLRenderingAPI::OpenGLES3);
        ASSERT_TRUE(EAGLContext::SetCurrentContext(&context));
        EXPECT_EQ(EAGLContext::CurrentContext(), &context);
        ASSERT_TRUE(EAGLContext::SetCurrentContext(nullptr));
        EXPECT_EQ(EAGLContext::CurrentContext(), nullptr);
    }
}

TEST_F(EAGLContextTest, RefusedLevelRaises) {
    HeadlessEglBackend::Options options;
    // With 2 as the highest level, an OpenGLES3 context must throw from its constructor while an
    // OpenGLES2 one still works.
    options.highestApiLevel = 2;
    Use(options);
    EXPECT_THROW(EAGLContext(EAGLRenderingAPI::OpenGLES3), platform::EaglError);
    EAGLContext context(EAGLRenderingAPI::OpenGLES2);
    EXPECT_EQ(context.API(), EAGLRenderingAPI::OpenGLES2);
    EXPECT_THROW(EAGLContext(static_cast<EAGLRenderingAPI>(7)), platform::EaglError);
}

TEST_F(EAGLContextTest, CurrentContextIsPerThreadAndReleasedOnDestruction) {
    Use({});
    auto context = std::make_unique<EAGLContext>(EAGLRenderingAPI::OpenGLES3);
    ASSERT_TRUE(EAGLContext::SetCurrentContext(context.get()));
    // Starts out non-null, so a null afterwards proves that the other thread wrote it. The join
    // comes before the read, so the two threads do not race.
    EAGLContext* seenElsewhere = context.get();
    std::thread([&seenElsewhere] { seenElsewhere = EAGLContext::CurrentContext(); }).join();
    EXPECT_EQ(seenElsewhere, nullptr);
    // Destroyed while still current; without the release, CurrentContext would hand out a dangling
    // pointer.
    context.reset();
    EXPECT_EQ(EAGLContext::CurrentContext(), nullptr);
}

TEST_F(EAGLContextTest, ShareGroupKeepsItsLiveMembers) {
    Use({});
    EAGLContext first(EAGLRenderingAPI::OpenGLES3);
    {
        // The inner scope ends this context's life, so the count must drop from 2 to 1 and the
        // first context must be the member that is left.
        EAGLContext second(EAGLRenderingAPI::OpenGLES3, first.Sharegroup());
        EXPECT_EQ(first.Sharegroup()->MemberCount(), 2u);
    }
    EXPECT_EQ(first.Sharegroup()->MemberCount(), 1u);
    EXPECT_EQ(first.Sharegroup()->AnyMember(), first.NativeHandle());
}

TEST_F(EAGLContextTest, DrawableOperationsNeedTheContextCurrent) {
    Use({});
    struct Drawable : platform::EAGLDrawable {
        int DrawablePixelWidth() const override { return 4; }
        int DrawablePixelHeight() const override { return 4; }
    } drawable;
    EAGLContext context(EAGLRenderingAPI::OpenGLES3);
    // The context exists but is not current yet, so both operations must answer false.
    EXPECT_FALSE(context.RenderbufferStorageFromDrawable(0x8D41, &drawable));
    EXPECT_FALSE(context.PresentRenderbuffer(0x8D41));
    ASSERT_TRUE(EAGLContext::SetCurrentContext(&context));
    // No renderbuffer bound, and a wrong target: refused without touching GL state.
    EXPECT_FALSE(context.RenderbufferStorageFromDrawable(0x8D41, &drawable));
    EXPECT_FALSE(context.RenderbufferStorageFromDrawable(0x0DE1, &drawable));
    EXPECT_FALSE(context.PresentRenderbuffer(0x8D41));
}

}  // namespace
