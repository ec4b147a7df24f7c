#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/PlatformGlContext.h"
#include "platform/backend/headless/HeadlessEglBackend.h"

namespace testsupport {

// A real GL ES context on Mesa's headless EGL for tests: created for GL ES 3 as a debug context,
// made current, with every entry point loaded and a debug callback that fails the running test on
// any GL error. Slots and the extension list start afresh, so each test sees one load.
class GlTestContext {
public:
    GlTestContext();
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    fw::PlatformGlContext& Context() { return *context_; }
    platform::HeadlessEglBackend& Backend() { return *backend_; }

    // The headless debug backend shared by GL tests; installed for new contexts by the fixture.
    static std::shared_ptr<platform::HeadlessEglBackend> SharedBackend();

    // GL errors reported while one of these lives are counted instead of failing the test, for
    // tests that provoke an error on purpose.
    class ExpectedGlErrors {
    public:
        ExpectedGlErrors();
        ~ExpectedGlErrors();
        ExpectedGlErrors(const ExpectedGlErrors&) = delete;
        ExpectedGlErrors& operator=(const ExpectedGlErrors&) = delete;
        int Count() const;
        const std::string& LastMessage() const;
    };

private:
    std::shared_ptr<platform::HeadlessEglBackend> backend_;
    std::unique_ptr<fw::PlatformGlContext> context_;
};

// Fixture for tests that draw or query through real GL.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override { gl_ = std::make_unique<GlTestContext>(); }
    void TearDown() override { gl_.reset(); }

    GlTestContext& Gl() { return *gl_; }

private:
    std::unique_ptr<GlTestContext> gl_;
};

// Puts every entry-point slot, the bound API and the extension list back as they were, for tests
// that install recorders or load from fake libraries.
class GlSlotsGuard {
public:
    GlSlotsGuard()
        : slots_(fw::GlEntryPoints::CaptureSlots()),
          api_(fw::GlEntryPoints::BoundApi),
          extensions_(fw::GlEntryPoints::Extensions) {}
    ~GlSlotsGuard() {
        fw::GlEntryPoints::RestoreSlots(slots_);
        fw::GlEntryPoints::BoundApi = api_;
        fw::GlEntryPoints::Extensions = extensions_;
    }
    GlSlotsGuard(const GlSlotsGuard&) = delete;
    GlSlotsGuard& operator=(const GlSlotsGuard&) = delete;

private:
    fw::GlEntryPoints::SlotTable slots_;
    std::int32_t api_;
    std::vector<std::string> extensions_;
};

}  // namespace testsupport
