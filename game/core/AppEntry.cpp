/*
 * Connects the platform's application main to the one game object. Main registers the delegate and
 * hands over control; the launch callback then creates and runs the game, and the termination
 * callback disposes it. The owning pointer stays private to this file, while Game reads a separate
 * atomic pointer to the same object.
 */
#include "game/core/AppEntry.h"

#include <atomic>
#include <utility>

#include "framework/host/IosHostPlatform.h"
#include "game/core/GameRoot.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ApplicationMain.h"

namespace game {

namespace {

std::unique_ptr<GameRoot> runningGame;
std::atomic<GameRoot*> publishedGame{nullptr};
AppEntry::GameCreatedHook gameCreatedHook;

}  // namespace

void AppEntry::Register() {
    platform::ApplicationMain::RegisterDelegate(ClassName, [] { return std::make_shared<AppEntry>(); });
}

int AppEntry::Main(int argc, char** argv) {
    // Run is given just the class name, so the delegate has to be registered under it first.
    Register();
    return platform::ApplicationMain::Run(argc, argv, ClassName);
}

void AppEntry::SetGameCreatedHook(GameCreatedHook hook) { gameCreatedHook = std::move(hook); }

GameRoot* AppEntry::Game() noexcept { return publishedGame.load(std::memory_order_seq_cst); }

void AppEntry::RunGame() {
    fw::IosHostPlatform::Install();
    runningGame = std::make_unique<GameRoot>();
    // The hook runs before publication, so Game() still answers nullptr inside it.
    if (gameCreatedHook) {
        gameCreatedHook(*runningGame);
    }
    publishedGame.store(runningGame.get(), std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    runningGame->Run();
}

bool AppEntry::DidFinishLaunching(platform::Application& application) {
    application.SetIdleTimerDisabled(true);
    RunGame();
    return true;
}

void AppEntry::WillTerminate(platform::Application&) {
    if (runningGame) {
        runningGame->Dispose();
        // Unpublished after Dispose but before destruction, so later calls to Game() do not get
        // the address of a destroyed object.
        publishedGame.store(nullptr, std::memory_order_seq_cst);
        runningGame.reset();
    }
}

}  // namespace game
