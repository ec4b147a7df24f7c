#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "framework/host/PointerInput.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/TouchInputState.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Screen.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/host/CallTrace.h"
#include "tests/support/host/FakeHostClock.h"
#include "tests/support/host/TestPlatform.h"

namespace fw::testsupport {

// Installs the test platform for every host a test constructs and restores the class-wide input
// state and the screen and application stand-ins afterwards. A headless GL context is current
// throughout, for the graphics device the host creates.
class HostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        gl = std::make_unique<::testsupport::GlTestContext>();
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
        gl.reset();
    }

    std::unique_ptr<::testsupport::GlTestContext> gl;
    CallTrace trace;
    FakeHostClock clock;
};

}  // namespace fw::testsupport
