/*
 * Checks how a display adapter turns screen facts into modes, and the static rules for back buffer
 * formats and profiles. An adapter gets a function that reads the screen and asks it again for the
 * current mode and the aspect, so a resized screen shows at once. The list of supported modes is
 * instead kept after the first request and rebuilt when different display modes are set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/base/HostFacts.h"
#include "framework/host/HostFactsBinding.h"
#include "framework/resources/DisplayAdapter.h"
#include "platform/uikit/Screen.h"

namespace fw {
namespace {

// Reads a screen as the host hands the main one in.
std::function<HostFacts()> Reading(const platform::Screen& screen) {
    // The screen is captured by reference: it must outlive the adapter, and later SetBounds calls
    // are seen by an adapter that already exists.
    return [&screen] {
        HostFacts facts;
        facts.ScreenWidth = screen.BoundsWidth();
        facts.ScreenHeight = screen.BoundsHeight();
        facts.ScreenScale = screen.Scale();
        return facts;
    };
}

class DisplayAdapterTest : public testing::Test {
protected:
    // The override is static and would carry over into later tests, so each test ends by putting
    // it back to 0.
    void TearDown() override { DisplayAdapter::SetProfileOverride(0); }
};

TEST_F(DisplayAdapterTest, CurrentModeIsScaledScreenWithoutOrientationSwap) {
    platform::Screen screen(320, 568, 2.0);
    const DisplayAdapter adapter(Reading(screen));
    const auto mode = adapter.GetCurrentMode();
    // Bounds times scale gives pixels: 320 * 2 = 640 and 568 * 2 = 1136. The taller side stays the
    // height.
    EXPECT_EQ(mode->GetWidth(), 640);
    EXPECT_EQ(mode->GetHeight(), 1136);
    EXPECT_EQ(mode->GetFormat(), 0);
    EXPECT_FALSE(adapter.IsWideAspect());
    screen.SetBounds(568, 320);
    EXPECT_TRUE(adapter.IsWideAspect());
}

TEST_F(DisplayAdapterTest, FourByThreeIsNotWide) {
    platform::Screen screen(1024, 768, 1.0);
    // A ratio of exactly 4:3 does not count as wide; one more unit of width is enough to pass the
    // limit.
    EXPECT_FALSE(DisplayAdapter(Reading(screen)).IsWideAspect());
    screen.SetBounds(1025, 768);
    EXPECT_TRUE(DisplayAdapter(Reading(screen)).IsWideAspect());
}

TEST_F(DisplayAdapterTest, SupportedModesKeepTheFirstRequest) {
    platform::Screen screen(1920, 1080, 1.0);
    DisplayAdapter adapter(Reading(screen));
    const ScreenModeList& first = adapter.GetSupportedModes();
    ASSERT_EQ(first.Count(), 1u);
    EXPECT_EQ(first[0]->GetWidth(), 1920);
    EXPECT_EQ(first[0]->GetHeight(), 1080);
    screen.SetBounds(800, 600);
    const ScreenModeList& again = adapter.GetSupportedModes();
    // The same address and the old 1920 show that the list is kept after the resize, while the
    // current mode already reports 800.
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again[0]->GetWidth(), 1920);
    EXPECT_EQ(adapter.GetCurrentMode()->GetWidth(), 800);
}

TEST_F(DisplayAdapterTest, DisplayModesJoinTheCurrentModeOncePerSizeInOrder) {
    platform::Screen screen(1280, 720, 1.0);
    DisplayAdapter adapter(Reading(screen));
    // As a display reports them: one entry per refresh rate, the current size among them, one without area.
    adapter.SetDisplayModes({{1920, 1080}, {1920, 1080}, {800, 600}, {1280, 720}, {0, 480}, {1280, 1024}, {640, 480}});
    const ScreenModeList& modes = adapter.GetSupportedModes();
    // Sorted by width, then by height, so 1280x720 comes before 1280x1024. Of the seven sizes
    // reported, the repeated 1920x1080 and the 0x480 without area drop out, and the current
    // 1280x720 is not added a second time.
    const std::pair<int, int> expected[] = {{640, 480}, {800, 600}, {1280, 720}, {1280, 1024}, {1920, 1080}};
    ASSERT_EQ(modes.Count(), std::size(expected));
    for (std::size_t i = 0; i < modes.Count(); ++i) {
        EXPECT_EQ(modes[i]->GetWidth(), expected[i].first) << i;
        EXPECT_EQ(modes[i]->GetHeight(), expected[i].second) << i;
        EXPECT_EQ(modes[i]->GetFormat(), 0) << i;
    }
    // The same modes again keep the list; other modes rebuild it, and none leaves the current mode.
    adapter.SetDisplayModes({{1920, 1080}, {1920, 1080}, {800, 600}, {1280, 720}, {0, 480}, {1280, 1024}, {640, 480}});
    EXPECT_EQ(&adapter.GetSupportedModes(), &modes);
    adapter.SetDisplayModes({});
    // The list is fetched again rather than read through the earlier reference, as different modes
    // cause a rebuild.
    ASSERT_EQ(adapter.GetSupportedModes().Count(), 1u);
    EXPECT_EQ(adapter.GetSupportedModes()[0]->GetWidth(), 1280);
}

TEST_F(DisplayAdapterTest, DefaultAdapterStandsForTheMainScreen) {
    InstallHostFacts();
    // The main screen is shared by the whole process, so it is reset before its size is checked.
    platform::Screen::Main().Reset();
    ASSERT_EQ(DisplayAdapter::Adapters().size(), 1u);
    EXPECT_EQ(DisplayAdapter::GetDefault(), DisplayAdapter::Adapters()[0]);
    const auto mode = DisplayAdapter::GetDefault()->GetCurrentMode();
    EXPECT_EQ(mode->GetWidth(), 1920);
    EXPECT_EQ(mode->GetHeight(), 1080);
    EXPECT_TRUE(DisplayAdapter::GetDefault()->GetLabel().empty());
}

TEST_F(DisplayAdapterTest, MatchBackBufferFormatReplacesUnusableColourFormats) {
    for (const int format : {4, 5, 6, 7, 8, 12, 33, 34, 35, 70}) {
        // Starting at -1 shows that the outputs are written even when the result is false.
        int f = -1, d = -1, s = -1;
        // False reports that the request was changed: the format becomes 0, while the 2 and the 4
        // come back as they were passed.
        EXPECT_FALSE(DisplayAdapter::MatchBackBufferFormat(format, 2, 4, f, d, s)) << format;
        EXPECT_EQ(f, 0);
        EXPECT_EQ(d, 2);
        EXPECT_EQ(s, 4);
    }
    for (const int format : {0, 1, 2, 3, 30}) {
        int f = -1, d = -1, s = -1;
        EXPECT_TRUE(DisplayAdapter::MatchBackBufferFormat(format, 3, 0, f, d, s)) << format;
        EXPECT_EQ(f, format);
        EXPECT_EQ(d, 3);
        EXPECT_EQ(s, 0);
    }
}

TEST_F(DisplayAdapterTest, ProfilesBeyondOneNeedTheOverride) {
    EXPECT_TRUE(DisplayAdapter::SupportsProfile(0));
    EXPECT_TRUE(DisplayAdapter::SupportsProfile(1));
    // A profile that is not supported throws instead of returning false, negative values included.
    EXPECT_THROW(DisplayAdapter::SupportsProfile(2), InvalidOperationError);
    EXPECT_THROW(DisplayAdapter::SupportsProfile(-1), InvalidOperationError);
    EXPECT_FALSE(DisplayAdapter::AcceptsAnyProfile());
    // Accepting any profile is the same setting as an override of exactly 1. An override of 2 does
    // not count, and switching the acceptance off returns it to 0.
    DisplayAdapter::SetAcceptsAnyProfile(true);
    EXPECT_EQ(DisplayAdapter::GetProfileOverride(), 1);
    EXPECT_TRUE(DisplayAdapter::SupportsProfile(2));
    EXPECT_TRUE(DisplayAdapter::SupportsProfile(-1));
    DisplayAdapter::SetProfileOverride(2);
    EXPECT_FALSE(DisplayAdapter::AcceptsAnyProfile());
    EXPECT_THROW(DisplayAdapter::SupportsProfile(2), InvalidOperationError);
    DisplayAdapter::SetAcceptsAnyProfile(false);
    EXPECT_EQ(DisplayAdapter::GetProfileOverride(), 0);
}

}  // namespace
}  // namespace fw
