#pragma once

#include <functional>
#include <memory>

#include "platform/uikit/ApplicationDelegate.h"

namespace game {

class GameRoot;

// The application delegate, registered with the platform as "AppDelegate": on launch it keeps the
// screen awake and starts the one game object; when the application terminates it disposes the game
// so that it can save.
class AppEntry : public platform::ApplicationDelegate {
public:
    static constexpr const char* ClassName = "AppDelegate";

    // Registers the delegate class with the platform's application main.
    static void Register();
    // The platform's application main with this delegate; answers the exit status.
    static int Main(int argc, char** argv);
    // Creates the game, publishes it and starts its run loop.
    static void RunGame();
    // The running game, or nullptr before the launch.
    static GameRoot* Game() noexcept;
    // Test hook: called on the main thread with the new game object before it runs, e.g. to give it
    // a test clock. An empty hook removes it.
    using GameCreatedHook = std::function<void(GameRoot&)>;
    static void SetGameCreatedHook(GameCreatedHook hook);

    bool DidFinishLaunching(platform::Application& application) override;
    void WillTerminate(platform::Application& application) override;
};

}  // namespace game
