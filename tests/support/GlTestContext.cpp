/*
 * Brings up a debug GL context on a shared headless backend and tears down the global GL state
 * with it. Once the entry points are loaded, a synchronous debug callback turns each API error
 * into a test failure, unless an ExpectedGlErrors object is alive, in which case the error is
 * counted. The expectation state is one static record, so nested objects share it.
 */
#include "tests/support/GlTestContext.h"

#include <string_view>

#include "platform/eagl/EglBackend.h"
#include "tests/support/GlDebugText.h"

namespace testsupport {

namespace {

// The depth is the number of live ExpectedGlErrors objects; above zero, errors are counted and the
// latest text kept.
struct ErrorExpectation {
    int depth = 0;
    int count = 0;
    std::string lastMessage;
};

ErrorExpectation& Expectation() {
    static ErrorExpectation expectation;
    return expectation;
}

void GL_APIENTRY OnGlDebugMessage(GLenum source, GLenum type, GLuint id, GLenum, GLsizei length,
                                  const GLchar* message, const void*) {
    const std::optional<std::string> error = testsupport::GlApiErrorText(source, type, length, message);
    if (!error) {
        return;
    }
    const std::string& text = *error;
    ErrorExpectation& expectation = Expectation();
    if (expectation.depth > 0) {
        ++expectation.count;
        expectation.lastMessage = text;
        return;
    }
    ADD_FAILURE() << "GL error " << id << ": " << text;
}

}  // namespace

// Created on first use and then reused by later contexts; the static pointer keeps it alive after
// each context is gone.
std::shared_ptr<platform::HeadlessEglBackend> GlTestContext::SharedBackend() {
    static const std::shared_ptr<platform::HeadlessEglBackend> backend = [] {
        platform::HeadlessEglBackend::Options options;
        options.debugContexts = true;
        return std::make_shared<platform::HeadlessEglBackend>(options);
    }();
    return backend;
}

// Order matters: the backend is installed before the context is created, and the context is
// current before functions are loaded and called.
GlTestContext::GlTestContext() : backend_(SharedBackend()) {
    platform::EglBackend::Install(backend_);
    fw::GlEntryPoints::ClearSlots();
    fw::GlEntryPoints::Extensions.clear();
    fw::GlEntryPoints::BoundApi = fw::GlEntryPoints::ApiOpenGl;

    context_ = std::make_unique<fw::PlatformGlContext>();
    if (!context_->IsCurrent()) {
        context_->MakeCurrent();
    }
    fw::GlEntryPoints::LoadAllFunctions();

    fw::GlEntryPoints::glEnable(GL_DEBUG_OUTPUT);
    // Synchronous output reports an error inside the call that caused it, on this thread.
    fw::GlEntryPoints::glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    fw::GlEntryPoints::glDebugMessageCallback(&OnGlDebugMessage, nullptr);
}

// The callback is removed only while this context is current, because the call acts on the current
// context. Slots are cleared after disposal, so the entry points remain loaded while the context
// is being disposed.
GlTestContext::~GlTestContext() {
    if (context_->IsCurrent()) {
        fw::GlEntryPoints::glDebugMessageCallback(nullptr, nullptr);
    }
    context_->Dispose();
    context_.reset();
    fw::GlEntryPoints::ClearSlots();
    fw::GlEntryPoints::Extensions.clear();
    fw::GlEntryPoints::BoundApi = fw::GlEntryPoints::ApiOpenGl;
    platform::EglBackend::Install(nullptr);
}

// Only the outermost object resets the record; a nested one continues the count, so its Count
// includes errors reported earlier in the outer scope.
GlTestContext::ExpectedGlErrors::ExpectedGlErrors() {
    ErrorExpectation& expectation = Expectation();
    if (expectation.depth++ == 0) {
        expectation.count = 0;
        expectation.lastMessage.clear();
    }
}

GlTestContext::ExpectedGlErrors::~ExpectedGlErrors() { --Expectation().depth; }

int GlTestContext::ExpectedGlErrors::Count() const { return Expectation().count; }

const std::string& GlTestContext::ExpectedGlErrors::LastMessage() const { return Expectation().lastMessage; }

}  // namespace testsupport
