/*
 * Checks a settings record that takes its starting values from the host: the screen's size and
 * scale, the primary window's orientation and the status bar. Those live in process-wide objects,
 * which the tests change and the fixture resets before and after. A setter changes the record
 * itself, except that the full-screen one also writes to the application's status bar. Because the
 * host is read when a record is made or reset, a test sets up the host first and builds the record
 * afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/graphics/BackBufferSettings.h"
#include "framework/host/HostFactsBinding.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/TouchInputState.h"
#include "framework/host/iOSGameViewController.h"
#include "framework/host/iOSHostWindow.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Screen.h"

namespace fw {
namespace {

// The display orientation comes from the primary window's touch panel, so each test has one.
class BackBufferSettingsTest : public testing::Test {
protected:
    // Restore comes first because it clears the primary window, which is set again at the end. It
    // also removes whatever ran before this test may have left in the shared objects.
    void SetUp() override {
        Restore();
        // What the host hands in at start-up: the screen, the orientation and the status bar.
        InstallHostFacts();
        TouchInputFacade::SetPrimaryWindow(window);
    }
    void TearDown() override { Restore(); }
    static void Restore() {
        platform::Screen::Main().Reset();
        platform::Application::Shared().Reset();
        TouchInputFacade::SetPrimaryWindow(nullptr);
    }

    // GoogleTest makes a new fixture object for each test, so every test starts with a window
    // whose orientation nobody has set yet.
    std::shared_ptr<iOSHostWindow> window =
        std::make_shared<iOSHostWindow>(std::make_shared<iOSGameViewController>());
};

TEST_F(BackBufferSettingsTest, DefaultsComeFromTheLandscapeScreen) {
    // Nothing has been changed since the reset, so these are the values a record gets from the
    // untouched screen and window.
    const BackBufferSettings settings;
    EXPECT_EQ(settings.GetWidth(), 1920);
    EXPECT_EQ(settings.GetHeight(), 1080);
    EXPECT_EQ(settings.GetFormat(), 0);
    EXPECT_EQ(settings.GetDepthFormat(), 0);
    EXPECT_TRUE(settings.GetSwitchSetting());
    EXPECT_FALSE(settings.GetFullScreen());
    EXPECT_EQ(settings.GetWindowHandle(), nullptr);
    EXPECT_EQ(settings.GetOrientation(), ScreenOrientation::Default);
    EXPECT_EQ(settings.GetUsage(), 0);
}

TEST_F(BackBufferSettingsTest, LandscapeOrientationSwapsTheScreenSize) {
    // The size is in points and is multiplied by the scale: 320 x 568 at scale 2 is 640 x 1136
    // pixels. The two landscape orientations exchange the sides to 1136 x 640; Default leaves them
    // as the screen has them.
    platform::Screen::Main().SetBounds(320, 568);
    platform::Screen::Main().SetScale(2.0);
    struct Case {
        ScreenOrientation orientation;
        int width, height;
    };
    for (const Case& c : {Case{ScreenOrientation::LandscapeLeft, 1136, 640},
                          Case{ScreenOrientation::LandscapeRight, 1136, 640},
                          Case{ScreenOrientation::Portrait, 640, 1136},
                          Case{ScreenOrientation::PortraitUpsideDown, 640, 1136},
                          Case{ScreenOrientation::Default, 640, 1136}}) {
        window->TouchState().SetDisplayOrientation(c.orientation);
        // Built after the orientation is set, so that its starting size reflects this case.
        const BackBufferSettings settings;
        EXPECT_EQ(settings.GetWidth(), c.width) << static_cast<int>(c.orientation);
        EXPECT_EQ(settings.GetHeight(), c.height) << static_cast<int>(c.orientation);
    }
}

TEST_F(BackBufferSettingsTest, OnlyThePrimaryWindowsOrientationCounts) {
    platform::Screen::Main().SetBounds(320, 568);
    platform::Screen::Main().SetScale(2.0);
    iOSHostWindow other(std::make_shared<iOSGameViewController>());
    // This window is in landscape but is not the primary one, so the width stays 320 x 2 = 640.
    other.TouchState().SetDisplayOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(BackBufferSettings().GetWidth(), 640);
    // With no primary window there is no orientation to ask for. The fixture's window then turns
    // to landscape without any effect, and the size falls back to the screen's own.
    TouchInputFacade::SetPrimaryWindow(nullptr);
    window->TouchState().SetDisplayOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(BackBufferSettings().GetWidth(), 640);
}

TEST_F(BackBufferSettingsTest, ScaledSizeIsTruncated) {
    // 567.95 x 2 is 1135.9, which becomes 1135; rounding to nearest would give 1136.
    platform::Screen::Main().SetBounds(567.95, 320);
    platform::Screen::Main().SetScale(2.0);
    const BackBufferSettings settings;
    EXPECT_EQ(settings.GetWidth(), 1135);
    EXPECT_EQ(settings.GetHeight(), 640);
}

TEST_F(BackBufferSettingsTest, BoundsCoverTheBuffer) {
    BackBufferSettings settings;
    settings.SetWidth(1136);
    settings.SetHeight(640);
    // The rectangle follows the size that was set, not the screen's, and starts at the origin.
    const IntRect bounds = settings.GetBounds();
    EXPECT_EQ(bounds.X, 0);
    EXPECT_EQ(bounds.Y, 0);
    EXPECT_EQ(bounds.Width, 1136);
    EXPECT_EQ(bounds.Height, 640);
}

TEST_F(BackBufferSettingsTest, ResetRestoresFieldsButKeepsSwitchAndUsage) {
    BackBufferSettings settings;
    settings.SetFormat(30);
    settings.SetDepthFormat(3);
    settings.SetWidth(5);
    settings.SetHeight(6);
    int surface = 0;
    settings.SetWindowHandle(&surface);
    settings.SetSampleSetting(4);
    settings.SetIntervalSetting(2);
    settings.SetOrientation(ScreenOrientation::Portrait);
    settings.SetSwitchSetting(false);
    settings.SetUsage(1);
    // Changed behind the record's back: Reset has to read the status bar again, which is why full
    // screen is expected to be true below.
    platform::Application::Shared().SetStatusBarHidden(true);
    settings.Reset();
    EXPECT_EQ(settings.GetFormat(), 0);
    EXPECT_EQ(settings.GetDepthFormat(), 0);
    // Width and height return to the screen's size, not to zero.
    EXPECT_EQ(settings.GetWidth(), 1920);
    EXPECT_EQ(settings.GetHeight(), 1080);
    EXPECT_EQ(settings.GetWindowHandle(), nullptr);
    EXPECT_EQ(settings.GetSampleSetting(), 0);
    EXPECT_EQ(settings.GetIntervalSetting(), 0);
    EXPECT_EQ(settings.GetOrientation(), ScreenOrientation::Default);
    EXPECT_TRUE(settings.GetFullScreen());
    // These two keep what was set. Their starting values are true and 0, so false and 1 show that
    // Reset left them alone.
    EXPECT_FALSE(settings.GetSwitchSetting());
    EXPECT_EQ(settings.GetUsage(), 1);
}

TEST_F(BackBufferSettingsTest, FullScreenMirrorsTheStatusBar) {
    BackBufferSettings settings;
    settings.SetFullScreen(true);
    EXPECT_TRUE(settings.GetFullScreen());
    // Setting the flag also hides the bar at once; no separate apply step is needed.
    EXPECT_TRUE(platform::Application::Shared().IsStatusBarHidden());
    settings.SetFullScreen(false);
    EXPECT_FALSE(platform::Application::Shared().IsStatusBarHidden());
}

TEST_F(BackBufferSettingsTest, CloneCopiesFieldsAndSetsTheStatusBarAgain) {
    // The fields below get values that differ from their starting ones, so a field the copy misses
    // would show up as a default.
    BackBufferSettings settings;
    settings.SetFullScreen(true);
    settings.SetFormat(1);
    settings.SetDepthFormat(2);
    settings.SetWidth(100);
    settings.SetHeight(200);
    int surface = 0;
    settings.SetWindowHandle(&surface);
    settings.SetSwitchSetting(false);
    settings.SetSampleSetting(4);
    settings.SetIntervalSetting(3);
    settings.SetOrientation(ScreenOrientation::LandscapeRight);
    settings.SetUsage(1);
    platform::Application::Shared().SetStatusBarHidden(false);  // someone else showed it since
    // Earlier calls have already written to the status bar, so the test counts from here.
    const int writesBefore = platform::Application::Shared().StatusBarWrites();

    // The record still holds full screen as true although the bar is visible again. Cloning
    // applies that stored value, hiding the bar with exactly one write.
    const std::shared_ptr<BackBufferSettings> copy = settings.Clone();
    EXPECT_TRUE(platform::Application::Shared().IsStatusBarHidden());
    EXPECT_EQ(platform::Application::Shared().StatusBarWrites(), writesBefore + 1);
    EXPECT_TRUE(copy->GetFullScreen());
    EXPECT_EQ(copy->GetFormat(), 1);
    EXPECT_EQ(copy->GetDepthFormat(), 2);
    EXPECT_EQ(copy->GetWidth(), 100);
    EXPECT_EQ(copy->GetHeight(), 200);
    // The handle is copied as a pointer, so both records refer to the same surface.
    EXPECT_EQ(copy->GetWindowHandle(), &surface);
    EXPECT_FALSE(copy->GetSwitchSetting());
    EXPECT_EQ(copy->GetSampleSetting(), 4);
    EXPECT_EQ(copy->GetIntervalSetting(), 3);
    EXPECT_EQ(copy->GetOrientation(), ScreenOrientation::LandscapeRight);
    EXPECT_EQ(copy->GetUsage(), 1);
}

}  // namespace
}  // namespace fw
