/*
 * Ties the game's lifetime to two application callbacks: launch creates and runs it, termination
 * disposes and then frees it.
 */
#include "app/StandInDelegate.h"

#include "framework/host/IosHostPlatform.h"
#include "platform/uikit/Application.h"

namespace app {

bool StandInDelegate::DidFinishLaunching(platform::Application& application) {
    application.SetIdleTimerDisabled(true);
    fw::IosHostPlatform::Install();
    game_ = std::make_unique<StandInGame>();
    game_->Run();
    return true;
}

void StandInDelegate::WillTerminate(platform::Application&) {
    // Null if termination arrives without a launch.
    if (game_) {
        game_->Dispose();
        game_.reset();
    }
}

}  // namespace app
