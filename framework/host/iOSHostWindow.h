#pragma once

#include <memory>
#include <string>

#include "framework/base/Event.h"
#include "framework/host/GameWindowBase.h"

namespace fw {

class iOSGameViewController;

// The game window over the view controller: answers the window queries from the controller and its
// view, and turns the controller's rotation notifications into the window's orientation-changed event.
class iOSHostWindow : public GameWindowBase {
public:
    static constexpr const char* MainScreenName = "main";
    static constexpr const char* ExternalScreenName = "external";

    explicit iOSHostWindow(std::shared_ptr<iOSGameViewController> viewController);

    bool UserResizable() const override { return false; }
    void SetUserResizable(bool) override {}
    IntRect ClientArea() const override;
    ScreenOrientation Orientation() const override;
    std::uintptr_t NativeHandle() const override;
    std::string ScreenName() const override;
    void BeginScreenChange(bool willBeFullScreen) override;
    void EndScreenChange(const std::string& screenName, std::int32_t width, std::int32_t height) override;
    void SetAllowedOrientations(ScreenOrientation orientations) override;

    iOSGameViewController& ViewController() const noexcept { return *viewController_; }

protected:
    void ApplyCaption(const std::string& caption) override;

private:
    static std::shared_ptr<iOSGameViewController> Require(std::shared_ptr<iOSGameViewController> viewController);

    std::shared_ptr<iOSGameViewController> viewController_;
    Subscription rotation_;
};

}  // namespace fw
