#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "framework/graphics/DepthBufferKind.h"
#include "framework/host/DeviceSettingsManager.h"
#include "framework/host/GameHost.h"
#include "framework/host/IosHostPlatform.h"
#include "platform/backend/headless/HeadlessEglBackend.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/host/FakeHostClock.h"

namespace fw::testsupport {

// A game on the real platform: a device manager with the depth buffer asked for, counters of its
// updates and draws, and a draw that clears the view's framebuffer to ClearColour.
class ViewGame : public GameHost {
public:
    static constexpr float ClearColour[4] = {0.0f, 1.0f, 0.0f, 1.0f};

    explicit ViewGame(DepthBufferKind depth) : manager(this) { manager.SetPreferredDepthFormat(depth); }

    DeviceSettingsManager manager;
    int updates = 0;
    int draws = 0;
    std::function<void()> onUpdate;

protected:
    void Update(const FrameTime& time) override;
    void Draw(const FrameTime& time) override;
};

// Real GL on the headless backend (debug contexts, frames read back), the platform stand-ins reset,
// the bundle in a temporary folder and the working directory put back afterwards.
class ViewHostFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A game on the platform, with the fake clock and GL errors of the view's context failing the test.
    ViewGame& MakeGame(DepthBufferKind depth = DepthBufferKind::Bits24);
    IosHostPlatform& Platform() const;
    // One display refresh after a frame's worth of time.
    void StepFrame();

    std::shared_ptr<platform::HeadlessEglBackend> backend;
    std::unique_ptr<ViewGame> game;
    FakeHostClock clock;

private:
    std::unique_ptr<::testsupport::GlSlotsGuard> slots_;
    std::filesystem::path savedDirectory_;
    std::filesystem::path bundle_;
};

}  // namespace fw::testsupport
