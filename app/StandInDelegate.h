#pragma once

#include <memory>

#include "app/StandInGame.h"
#include "platform/uikit/ApplicationDelegate.h"

namespace app {

// The application delegate until the game's own lands: starts the stand-in game on launch and
// disposes it when the application terminates.
class StandInDelegate : public platform::ApplicationDelegate {
public:
    static constexpr const char* ClassName = "AppDelegate";

    bool DidFinishLaunching(platform::Application& application) override;
    void WillTerminate(platform::Application& application) override;

private:
    std::unique_ptr<StandInGame> game_;
};

}  // namespace app
