/*
 * Checks what the platform base class does for a host: raising activity events, handing out the
 * window, setting and clearing the primary window used by touch and pointer input, and its
 * defaults. The fixture builds a game without a device manager and works directly on the platform
 * created for it. The primary windows are static, so they are state shared beyond one platform.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/base/Errors.h"
#include "framework/host/GamePlatformBase.h"
#include "framework/host/PointerInput.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/iOSGameViewController.h"
#include "framework/host/iOSHostWindow.h"
#include "tests/support/host/HostFixture.h"
#include "tests/support/host/RecordingGame.h"

namespace fw {
namespace {

using testsupport::TestPlatform;

class GamePlatformBaseTest : public testsupport::HostFixture {
protected:
    // The install must come before the game, whose constructor creates the platform, and Last()
    // after it, so that it returns this game's platform.
    void SetUp() override {
        HostFixture::SetUp();
        TestPlatform::Install(trace, false);
        game = std::make_unique<testsupport::RecordingGame>(trace, clock, false);
        platform = TestPlatform::Last();
    }
    void TearDown() override {
        game.reset();
        HostFixture::TearDown();
    }

    static std::shared_ptr<iOSHostWindow> NewWindow() {
        return std::make_shared<iOSHostWindow>(std::make_shared<iOSGameViewController>());
    }

    std::unique_ptr<testsupport::RecordingGame> game;
    TestPlatform* platform = nullptr;
};

// The platform starts inactive, so the first false changes nothing and raises no event.
TEST_F(GamePlatformBaseTest, ActivityRaisesOnlyOnChange) {
    int activated = 0;
    int deactivated = 0;
    auto a = platform->Activated().Subscribe([&](const void*, const EventArgs&) { ++activated; });
    auto d = platform->Deactivated().Subscribe([&](const void*, const EventArgs&) { ++deactivated; });
    platform->SetIsActive(false);
    EXPECT_EQ(deactivated, 0);
    platform->SetIsActive(true);
    platform->SetIsActive(true);
    platform->SetIsActive(false);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(deactivated, 1);
}

// A later window replaces the current one but not the primary one, which is set only while there
// is none.
TEST_F(GamePlatformBaseTest, FirstWindowBecomesThePrimaryWindow) {
    auto first = NewWindow();
    auto second = NewWindow();
    platform->SetWindow(first);
    platform->SetWindow(second);
    EXPECT_EQ(platform->Window(), second.get());
    EXPECT_EQ(game->Window(), second.get());
    EXPECT_EQ(TouchInputFacade::PrimaryWindow(), first.get());
    EXPECT_EQ(PointerInput::PrimaryWindow(), first.get());
}

// The window set after the first disposal is still there after the second, which proves that a
// repeated Dispose does nothing to it.
TEST_F(GamePlatformBaseTest, DisposalClearsThePrimaryWindowsOnce) {
    auto other = NewWindow();
    TouchInputFacade::SetPrimaryWindow(other);
    PointerInput::SetPrimaryWindow(other);
    platform->Dispose();
    EXPECT_TRUE(platform->IsDisposed());
    EXPECT_EQ(TouchInputFacade::PrimaryWindow(), nullptr);
    EXPECT_EQ(PointerInput::PrimaryWindow(), nullptr);
    TouchInputFacade::SetPrimaryWindow(other);
    platform->Dispose();
    EXPECT_EQ(TouchInputFacade::PrimaryWindow(), other.get());
}

// The visibility set on the game has to reach the platform, and a platform cannot be built without
// a host.
TEST_F(GamePlatformBaseTest, BaseDefaults) {
    EXPECT_EQ(platform->InactiveSleep(), 200'000);
    EXPECT_FALSE(platform->MouseVisible());
    game->SetMouseVisible(true);
    EXPECT_TRUE(platform->MouseVisible());
    EXPECT_EQ(&platform->Host(), game.get());
    EXPECT_EQ(game->Services().GetService<GamePlatformBase>(), platform);
    EXPECT_THROW(TestPlatform(nullptr, trace), ArgumentNullError);
}

}  // namespace
}  // namespace fw
