#pragma once

#include <gtest/gtest.h>

#include "framework/host/PointerInput.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/TouchInputState.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Screen.h"
#include "tests/support/host/CallTrace.h"
#include "tests/support/host/FakeHostClock.h"
#include "tests/support/host/TestPlatform.h"

namespace fw::testsupport {

// Installs the test platform for every host a test constructs and restores the class-wide input
// state and the screen and application stand-ins afterwards.
class HostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Application::Shared().Reset();
        platform::Screen::Main().Reset();
        TestPlatform::Install(trace);
    }
    void TearDown() override {
        TestPlatform::Uninstall();
        TouchInputFacade::SetPrimaryWindow(nullptr);
        PointerInput::SetPrimaryWindow(nullptr);
        TouchInputState::SetCurrentTimestamp(0);
        platform::Application::Shared().Reset();
        platform::Screen::Main().Reset();
    }

    CallTrace trace;
    FakeHostClock clock;
};

}  // namespace fw::testsupport
