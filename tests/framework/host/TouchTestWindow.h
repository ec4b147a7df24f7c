/*
 * Overrides the window interface with inert stubs so that touch code can run with no native window
 * behind it; the client rectangle is the one value that can change.
 */
#pragma once

#include <string>

#include "framework/host/GameWindowBase.h"
#include "framework/host/TouchInputState.h"

namespace fw::testsupport {

// A window whose client area a test sets directly, for the touch panel's scale.
class TouchTestWindow final : public GameWindowBase {
public:
    // Read afresh by each ClientArea call, so a new value set between two calls takes effect at
    // once.
    IntRect client{0, 0, 1920, 1080};

    bool UserResizable() const override { return false; }
    void SetUserResizable(bool) override {}
    IntRect ClientArea() const override { return client; }
    ScreenOrientation Orientation() const override { return ScreenOrientation::LandscapeLeft; }
    std::uintptr_t NativeHandle() const override { return 0; }
    std::string ScreenName() const override { return {}; }
    void BeginScreenChange(bool) override {}
    void EndScreenChange(const std::string&, std::int32_t, std::int32_t) override {}
    void SetAllowedOrientations(ScreenOrientation) override {}

protected:
    void ApplyCaption(const std::string&) override {}
};

}  // namespace fw::testsupport
