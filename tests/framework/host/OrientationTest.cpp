/*
 * Checks how iOS interface orientation codes and masks map to ScreenOrientation, and how
 * iOSHostWindow answers from its view controller. The mapping tests call pure functions with
 * tables of inputs. The window tests change the controller and read the window, or the reverse, so
 * they show which values are forwarded, which are computed on each query and which the window
 * keeps itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/base/Errors.h"
#include "framework/host/OrientationMapping.h"
#include "framework/host/iOSGameViewController.h"
#include "framework/host/iOSHostWindow.h"

namespace fw {
namespace {

TEST(OrientationMappingTest, FromInterfaceOrientation) {
    struct Case {
        std::int32_t code;
        ScreenOrientation expected;
    };
    // Codes 1 to 4 have their own orientation; anything else, here 0, 5 and -1, falls back to
    // LandscapeRight.
    for (const Case c : {Case{1, ScreenOrientation::Portrait}, Case{2, ScreenOrientation::PortraitUpsideDown},
                         Case{3, ScreenOrientation::LandscapeLeft}, Case{4, ScreenOrientation::LandscapeRight},
                         Case{0, ScreenOrientation::LandscapeRight}, Case{5, ScreenOrientation::LandscapeRight},
                         Case{-1, ScreenOrientation::LandscapeRight}}) {
        EXPECT_EQ(OrientationMapping::FromInterfaceOrientation(c.code), c.expected) << c.code;
    }
}

TEST(OrientationMappingTest, ToInterfaceOrientationMask) {
    // Indexed by the flag value. Each mask bit is 1 shifted left by an interface code, so 8 and 16
    // are the two landscapes, 2 is portrait and 4 is upside down. Only 0 to 4, 7 and 8 have a mask
    // of their own; other combinations allow everything, 30. Flags 5, for example, give 30 and not
    // 8 | 2 = 10.
    const std::int32_t expected[] = {24, 8, 16, 24, 2, 30, 30, 26, 4, 30, 30, 30, 30, 30, 30, 30};
    for (std::int32_t flags = 0; flags < 16; ++flags) {
        EXPECT_EQ(OrientationMapping::ToInterfaceOrientationMask(static_cast<ScreenOrientation>(flags)),
                  expected[flags])
            << flags;
    }
    EXPECT_EQ(OrientationMapping::ToInterfaceOrientationMask(static_cast<ScreenOrientation>(-1)), 30);
    // Default stands for both landscape flags, which matches entry 3 of the table above; a
    // specific orientation passes through unchanged.
    EXPECT_EQ(OrientationMapping::Normalize(ScreenOrientation::Default), static_cast<ScreenOrientation>(3));
    EXPECT_EQ(OrientationMapping::Normalize(ScreenOrientation::Portrait), ScreenOrientation::Portrait);
}

class HostWindowTest : public ::testing::Test {
protected:
    // Declared before the window because members are initialized in order and the window is built
    // from it.
    std::shared_ptr<iOSGameViewController> controller = std::make_shared<iOSGameViewController>();
    iOSHostWindow window{controller};
};

TEST_F(HostWindowTest, ClientAreaFollowsOrientationAndTruncatesScale) {
    struct Case {
        ViewBounds bounds;
        double scale;
        std::int32_t interfaceOrientation;
        IntRect expected;
    };
    // The orientation decides which side is the width: landscape takes the longer one, however the
    // bounds are given. With scale 2.5 the size uses 2 (320 * 2 = 640), but the position uses 2.5
    // and is then cut (3 * 2.5 = 7.5, so 7). In the last case the sides lose their fraction before
    // scaling: 568 * 3 = 1704, where 568.9 * 3 would give 1706.
    const Case cases[] = {
        {{0, 0, 320, 568}, 2.0, 1, {0, 0, 640, 1136}},
        {{0, 0, 320, 568}, 2.0, 3, {0, 0, 1136, 640}},
        {{0, 0, 568, 320}, 2.0, 4, {0, 0, 1136, 640}},
        {{0, 0, 568, 320}, 2.0, 2, {0, 0, 640, 1136}},
        // The size is scaled by the truncated factor, the position by the factor itself.
        {{3, 5, 320, 568}, 2.5, 1, {7, 12, 640, 1136}},
        {{0.9, 1.9, 320.7, 568.9}, 3.0, 0, {2, 5, 1704, 960}},
    };
    // One window serves all cases, so a cached area would show up as a wrong result in the next
    // case.
    for (const Case& c : cases) {
        controller->SetBounds(c.bounds);
        controller->SetContentScaleFactor(c.scale);
        controller->SetInterfaceOrientation(c.interfaceOrientation);
        const IntRect area = window.ClientArea();
        EXPECT_EQ(area.X, c.expected.X);
        EXPECT_EQ(area.Y, c.expected.Y);
        EXPECT_EQ(area.Width, c.expected.Width);
        EXPECT_EQ(area.Height, c.expected.Height);
    }
}

TEST_F(HostWindowTest, WindowQueriesGoToTheViewController) {
    controller->SetInterfaceOrientation(0);
    EXPECT_EQ(window.Orientation(), ScreenOrientation::LandscapeRight);
    // The setter accepts the value without an error but has no effect.
    window.SetUserResizable(true);
    EXPECT_FALSE(window.UserResizable());
    window.SetAllowedOrientations(ScreenOrientation::Portrait);
    EXPECT_EQ(controller->SupportedOrientations(), ScreenOrientation::Portrait);
    window.SetCaption("stonewake");
    EXPECT_EQ(controller->Title(), "stonewake");
    EXPECT_EQ(window.Caption(), "stonewake");
    EXPECT_EQ(window.NativeHandle(), controller->ViewHandle());
    controller->SetViewOnMainScreen(false);
    // The two names are compared only with each other, so the test does not depend on their text.
    const std::string external = window.ScreenName();
    controller->SetViewOnMainScreen(true);
    EXPECT_NE(window.ScreenName(), external);
    EXPECT_THROW(window.BeginScreenChange(true), NotImplementedError);
    EXPECT_THROW(window.EndScreenChange("", 1, 1), NotImplementedError);
    EXPECT_THROW(window.SetUnsupportedFlag(true), NotImplementedError);
    EXPECT_FALSE(window.UnsupportedFlag());
    EXPECT_TRUE(window.OptionFlag());
}

TEST_F(HostWindowTest, EqualCaptionIsNotPassedOn) {
    window.SetCaption("a");
    // Changes the title behind the window's back. The window compares the new caption with the one
    // it stored, finds "a" equal and leaves the controller alone; passing it on would restore "a".
    controller->SetTitle("changed elsewhere");
    window.SetCaption("a");
    EXPECT_EQ(controller->Title(), "changed elsewhere");
}

TEST_F(HostWindowTest, RotationsRaiseTheWindowsOrientationChanged) {
    int raised = 0;
    auto token = window.OrientationChanged().Subscribe([&](const void* sender, const EventArgs&) {
        // Subscribers must see the window as the sender, not the controller that raised the
        // rotation.
        EXPECT_EQ(sender, &window);
        ++raised;
    });
    controller->RaiseOrientationChanged();
    controller->RaiseOrientationChanged();
    EXPECT_EQ(raised, 2);
}

TEST(HostWindowConstruction, RequiresAViewController) {
    EXPECT_THROW(iOSHostWindow(nullptr), ArgumentNullError);
}

}  // namespace
}  // namespace fw
