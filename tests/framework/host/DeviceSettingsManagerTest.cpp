/*
 * Exercises the manager that turns a game's display preferences into a render device and its back
 * buffer settings. A preference set on the manager is mostly a wish until ApplySettings or
 * CreateDevice carries it to the device, the touch panel and the platform. The tests steer the
 * view controller's interface orientation and read the results back from the device settings, the
 * touch facade, the application's status bar and the recorded platform calls. Later cases cover
 * service registration, disposal and running without a window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/DeviceSettingsManager.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/iOSGameViewController.h"
#include "platform/uikit/Application.h"
#include "tests/support/host/HostFixture.h"
#include "tests/support/host/RecordingGame.h"

namespace fw {
namespace {

using testsupport::RecordingGame;
using testsupport::TestPlatform;

class DeviceSettingsManagerTest : public testsupport::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        game = std::make_unique<RecordingGame>(trace, clock, false);
        // A raw pointer into the platform installed last, so it belongs to the game created just
        // above. A test that builds another game has to fetch the controller again.
        controller = TestPlatform::Last()->ViewController();
    }
    void TearDown() override {
        // The manager was built on a pointer to the game, so it must go before the game does.
        manager.reset();
        game.reset();
        HostFixture::TearDown();
    }

    // Replaces any manager held by the fixture. The new one is constructed before the old one is
    // released, so a test that wants a second manager resets the first beforehand.
    DeviceSettingsManager& Make() {
        manager = std::make_unique<DeviceSettingsManager>(game.get());
        return *manager;
    }

    std::unique_ptr<RecordingGame> game;
    std::unique_ptr<DeviceSettingsManager> manager;
    iOSGameViewController* controller = nullptr;
};

TEST_F(DeviceSettingsManagerTest, PreferencesStartInLandscapeTerms) {
    for (const int orientation : {1, 3}) {
        SCOPED_TRACE(orientation);
        // The manager goes before the game it points to is replaced; a fresh pair is needed
        // because the orientation must be set before the manager reads its starting values.
        manager.reset();
        game = std::make_unique<RecordingGame>(trace, clock, false);
        TestPlatform::Last()->ViewController()->SetInterfaceOrientation(orientation);
        DeviceSettingsManager& m = Make();
        // Both a portrait (1) and a landscape (3) interface start with the long side as the width.
        EXPECT_EQ(m.PreferredWidth(), 1136);
        EXPECT_EQ(m.PreferredHeight(), 640);
        EXPECT_EQ(m.PreferredDepthFormat(), DepthBufferKind::Bits24);
        EXPECT_EQ(m.AllowedOrientations(), ScreenOrientation::Default);
        EXPECT_TRUE(m.VerticalSync());
        EXPECT_FALSE(m.FullScreen());
    }
}

TEST_F(DeviceSettingsManagerTest, ApplySettingsOrdersTheSizeByOrientation) {
    DeviceSettingsManager& m = Make();
    m.ApplySettings();
    m.CreateDevice();
    BackBufferSettings& settings = m.Device()->Settings();
    struct Case {
        std::int32_t interfaceOrientation;
        std::int32_t preferredWidth, preferredHeight;
        std::int32_t width, height;
        ScreenOrientation orientation;
    };
    // The interface orientation alone decides which side is the width. In the first row portrait
    // turns 1136 by 640 into 640 by 1136; in the fifth, landscape turns 640 by 1136 into 1136 by
    // 640. The order in which the preferences were given does not matter.
    const Case cases[] = {
        {1, 1136, 640, 640, 1136, ScreenOrientation::Portrait},
        {2, 1136, 640, 640, 1136, ScreenOrientation::PortraitUpsideDown},
        {3, 1136, 640, 1136, 640, ScreenOrientation::LandscapeLeft},
        {4, 1136, 640, 1136, 640, ScreenOrientation::LandscapeRight},
        {4, 640, 1136, 1136, 640, ScreenOrientation::LandscapeRight},
        {1, 640, 1136, 640, 1136, ScreenOrientation::Portrait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interfaceOrientation);
        controller->SetInterfaceOrientation(c.interfaceOrientation);
        m.SetPreferredWidth(c.preferredWidth);
        m.SetPreferredHeight(c.preferredHeight);
        m.ApplySettings();
        EXPECT_EQ(settings.GetWidth(), c.width);
        EXPECT_EQ(settings.GetHeight(), c.height);
        EXPECT_EQ(settings.GetOrientation(), c.orientation);
        // The touch panel must follow the back buffer, or touches would be scaled to the wrong
        // size after a rotation.
        EXPECT_EQ(TouchInputFacade::DisplayWidth(), c.width);
        EXPECT_EQ(TouchInputFacade::DisplayHeight(), c.height);
        EXPECT_EQ(settings.GetDepthFormat(), static_cast<std::int32_t>(DepthBufferKind::Bits24));
        EXPECT_TRUE(settings.GetFullScreen());
    }
}

TEST_F(DeviceSettingsManagerTest, VerticalSyncBecomesThePresentationIntervalWhenApplied) {
    DeviceSettingsManager& m = Make();
    m.CreateDevice();
    BackBufferSettings& settings = m.Device()->Settings();
    EXPECT_EQ(settings.GetIntervalSetting(), 1) << "one refresh per swap from the start";
    m.SetVerticalSync(false);
    // The setter only stores the preference; the device keeps its interval until ApplySettings
    // runs.
    EXPECT_EQ(settings.GetIntervalSetting(), 1) << "only an apply takes it";
    m.ApplySettings();
    EXPECT_EQ(settings.GetIntervalSetting(), 3);
    m.SetVerticalSync(true);
    m.ApplySettings();
    EXPECT_EQ(settings.GetIntervalSetting(), 1);
}

TEST_F(DeviceSettingsManagerTest, DeviceCreationWritesTheTouchPanel) {
    DeviceSettingsManager& m = Make();
    // A preference for no depth buffer does not get through: the device is still created with 24
    // bits, as checked below.
    m.SetPreferredDepthFormat(DepthBufferKind::None);
    int ready = 0;
    // The handler checks that the device can already be reached through the manager when the event
    // is raised.
    auto onReady = m.DeviceReady().Subscribe([&](const void* sender, const EventArgs&) {
        EXPECT_EQ(sender, &m);
        EXPECT_NE(m.Device(), nullptr);
        ++ready;
    });
    m.CreateDevice();
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(m.Device()->Settings().GetDepthFormat(), static_cast<std::int32_t>(DepthBufferKind::Bits24));
    EXPECT_EQ(TouchInputFacade::DisplayWidth(), 1136);
    EXPECT_EQ(TouchInputFacade::DisplayHeight(), 640);
    EXPECT_EQ(TouchInputFacade::DisplayOrientation(), ScreenOrientation::LandscapeLeft);
}

TEST_F(DeviceSettingsManagerTest, FullScreenBeforeAndAfterTheDevice) {
    DeviceSettingsManager& m = Make();
    EXPECT_FALSE(m.FullScreen());
    // Without a device the switch flips the manager's own flag and leaves the status bar alone.
    m.SwitchFullScreen();
    EXPECT_TRUE(m.FullScreen());
    m.SwitchFullScreen();
    EXPECT_FALSE(m.FullScreen());
    EXPECT_FALSE(platform::Application::Shared().IsStatusBarHidden());
    m.CreateDevice();
    // Creating the device turns full screen on although the flag had just been switched back to
    // false, and hides the status bar with it.
    EXPECT_TRUE(m.FullScreen());
    EXPECT_TRUE(platform::Application::Shared().IsStatusBarHidden());
    m.SwitchFullScreen();
    EXPECT_FALSE(m.FullScreen());
    EXPECT_FALSE(m.Device()->Settings().GetFullScreen());
    EXPECT_FALSE(platform::Application::Shared().IsStatusBarHidden());
    m.SwitchFullScreen();
    EXPECT_TRUE(m.Device()->Settings().GetFullScreen());
    EXPECT_TRUE(platform::Application::Shared().IsStatusBarHidden());
}

TEST_F(DeviceSettingsManagerTest, SettingFullScreenWithADeviceSwitchesThePlatformAtOnce) {
    DeviceSettingsManager& m = Make();
    // Asking for windowed mode before the device exists must not reach the platform.
    m.SetFullScreen(false);
    EXPECT_EQ(std::count(trace.calls.begin(), trace.calls.end(), "platform.ExitFullScreen"), 0)
        << "without a device the flag is only a wish";
    m.CreateDevice();
    // Creating the device leaves platform calls of its own in the trace, so they are cleared to
    // compare only those made by the setter.
    trace.calls.clear();
    m.SetFullScreen(false);
    // The mode change itself is wrapped between a begin and an end call, and the end call reports
    // the size. Entering full screen below follows the same pattern.
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"platform.BeginScreenChange(windowed)", "platform.ExitFullScreen",
                                                     "platform.EndScreenChange(,1136,640)"}));
    trace.calls.clear();
    m.SwitchFullScreen();
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"platform.BeginScreenChange(full)", "platform.EnterFullScreen",
                                                     "platform.EndScreenChange(,1136,640)"}));
}

TEST_F(DeviceSettingsManagerTest, HalfPixelOffsetIsFixedOnceTheDeviceExists) {
    DeviceSettingsManager& m = Make();
    m.SetHalfPixelOffset(true);
    m.CreateDevice();
    EXPECT_TRUE(m.Device()->HalfPixelOffset());
    // The device takes the offset when it is created, so a later change is refused, and the
    // refused call must leave the stored value as it was.
    EXPECT_THROW(m.SetHalfPixelOffset(false), InvalidOperationError);
    EXPECT_TRUE(m.HalfPixelOffset());
}

TEST_F(DeviceSettingsManagerTest, AllowedOrientationsAlwaysReachTheWindow) {
    DeviceSettingsManager& m = Make();
    // The controller is moved away from the manager's value first. The manager already holds
    // Default, so the next call shows that the setter writes to the controller even when its own
    // value does not change.
    controller->SetSupportedOrientations(ScreenOrientation::PortraitUpsideDown);
    m.SetAllowedOrientations(ScreenOrientation::Default);
    EXPECT_EQ(controller->SupportedOrientations(), ScreenOrientation::Default);
    m.SetAllowedOrientations(ScreenOrientation::Portrait);
    EXPECT_EQ(controller->SupportedOrientations(), ScreenOrientation::Portrait);
}

TEST_F(DeviceSettingsManagerTest, DrawingPresentsOnlyAfterBeginDraw) {
    DeviceSettingsManager& m = Make();
    // There is no device to draw with yet, so BeginDraw reports false and the EndDraw that follows
    // must cope with that.
    EXPECT_FALSE(m.BeginDraw());
    m.EndDraw();
    m.CreateDevice();
    // A device now exists but no BeginDraw came first, so this call has to pass without error.
    m.EndDraw();
    EXPECT_TRUE(m.BeginDraw());
    m.EndDraw();
}

TEST_F(DeviceSettingsManagerTest, DisposalReleasesTheDeviceOnce) {
    DeviceSettingsManager& m = Make();
    m.CreateDevice();
    m.Dispose();
    EXPECT_TRUE(m.IsDisposed());
    EXPECT_EQ(m.Device(), nullptr);
    // A second disposal does nothing more. The manager also stays registered as the device
    // provider after being disposed, as the next check shows.
    m.Dispose();
    EXPECT_EQ(game->Services().GetService<DeviceProviderService>(), &m);
}

TEST_F(DeviceSettingsManagerTest, RefusesANullGameAndASecondManager) {
    EXPECT_THROW(DeviceSettingsManager(nullptr), ArgumentNullError);
    DeviceSettingsManager& first = Make();
    // The second constructor throws because the game already has a manager, and the first must
    // remain the registered service.
    EXPECT_THROW(DeviceSettingsManager second(game.get()), ArgumentError);
    EXPECT_EQ(game->Services().GetService<DeviceManagerService>(), &first);
}

TEST_F(DeviceSettingsManagerTest, AnotherDeviceProviderLeavesTheManagerUnregistered) {
    class OtherProvider final : public ServiceObject, public DeviceProviderService {
    public:
        RenderDevice* Device() const override { return nullptr; }
    } other;
    game->Services().AddService<DeviceProviderService>(&other);
    // Only the provider slot is taken, by another object. The constructor must fail without
    // leaving itself behind under the manager service, where it would be a dangling pointer.
    EXPECT_THROW(Make(), ArgumentError);
    EXPECT_EQ(game->Services().GetService<DeviceManagerService>(), nullptr);
    // The provider is a local object, so it is taken out of the game's services before it goes out
    // of scope.
    game->Services().RemoveService<DeviceProviderService>();
}

TEST_F(DeviceSettingsManagerTest, WithoutAWindowTheClassDefaultsStand) {
    // The fixture's game already has a platform with a window, so both objects are dropped and a
    // platform without one is installed before a new game is made.
    manager.reset();
    game.reset();
    TestPlatform::Install(trace, false);
    game = std::make_unique<RecordingGame>(trace, clock, false);
    DeviceSettingsManager& m = Make();
    EXPECT_EQ(m.PreferredWidth(), DeviceSettingsManager::DefaultBackBufferWidth);
    EXPECT_EQ(m.PreferredHeight(), DeviceSettingsManager::DefaultBackBufferHeight);
    // With portrait as the allowed orientation, the device gets the long side as its height: 480
    // by 800.
    m.SetAllowedOrientations(ScreenOrientation::Portrait);
    m.CreateDevice();
    EXPECT_EQ(m.Device()->Settings().GetWidth(), 480);
    EXPECT_EQ(m.Device()->Settings().GetHeight(), 800);
}

}  // namespace
}  // namespace fw
