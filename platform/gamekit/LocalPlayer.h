#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/uikit/ViewController.h"

namespace platform {

class LocalPlayer;

// The game service's sign-in screen. Linux has no such screen: presenting it records the host it
// was presented on and closes it at once, after which the local player's handler is asked again
// with the answer of the settings key "gamekit.sign-in-screen".
class SignInScreen : public ViewController {
public:
    explicit SignInScreen(LocalPlayer& player, std::uint64_t generation) : player_(&player), generation_(generation) {}

    void PresentOn(ViewController& host);
    ViewController* PresentingViewController() const noexcept { return host_; }

private:
    LocalPlayer* player_;
    std::uint64_t generation_;
    ViewController* host_ = nullptr;
};

// One saved game as a fetch lists it: name and date; its data is loaded on request.
class SavedGame {
public:
    using Bytes = std::vector<std::uint8_t>;
    using LoadCompletion = std::function<void(std::optional<Bytes> data, std::optional<std::string> error)>;

    SavedGame(LocalPlayer& player, std::string name, double modificationDate)
        : player_(&player), name_(std::move(name)), modificationDate_(modificationDate) {}

    const std::string& Name() const noexcept { return name_; }
    // Seconds since 2001-01-01 00:00:00 UTC.
    double ModificationDate() const noexcept { return modificationDate_; }
    // Reads the data in the background; the completion runs on the main thread with the bytes, or
    // with an error when the game is gone or its file is not whole.
    void LoadData(LoadCompletion completion) const;

private:
    LocalPlayer* player_;
    std::string name_;
    double modificationDate_;
};

// Stand-in for the game service's local player, backed by files of the private store:
// - sign-in: setting the authentication handler signs in with the answer of the settings key
//   "gamekit.sign-in" (signed-in, refused or screen; default signed-in); the handler gets the
//   sign-in screen, an error (refused) or neither (signed in);
// - saved games: the folder of SavedGameStore, fetched, loaded and saved in the background;
// - achievements: each report appends a line to ReportsFile.
// Work runs on one background queue; every completion and handler runs on the main thread through
// the main dispatch queue. There are no friends, leaderboards, challenges, matches, player photos,
// conflict resolution or real network.
class LocalPlayer {
public:
    using Bytes = std::vector<std::uint8_t>;
    using AuthenticateHandler =
        std::function<void(std::shared_ptr<SignInScreen> signInScreen, std::optional<std::string> error)>;
    using FetchCompletion = std::function<void(std::optional<std::vector<std::shared_ptr<SavedGame>>> games,
                                               std::optional<std::string> error)>;
    using SaveCompletion = std::function<void(std::shared_ptr<SavedGame> game, std::optional<std::string> error)>;
    using ReportCompletion = std::function<void(std::optional<std::string> error)>;

    static constexpr const char* ReportsFile = "gamekit/achievements.txt";

    static LocalPlayer& Local();

    LocalPlayer();
    LocalPlayer(const LocalPlayer&) = delete;
    LocalPlayer& operator=(const LocalPlayer&) = delete;

    // Keeps the handler and starts a sign-in; the answer reaches the handler on the main thread.
    void SetAuthenticateHandler(AuthenticateHandler handler);
    // Main thread.
    bool IsAuthenticated() const noexcept { return authenticated_; }

    // Lists the saved games; fails when the player is not signed in.
    void FetchSavedGames(FetchCompletion completion);
    // Writes the data as the saved game of that name, dated now; fails when not signed in.
    void SaveGameData(Bytes data, std::string name, SaveCompletion completion);
    // Appends "identifier percent=<p> banner=<0|1>" to ReportsFile; fails when not signed in.
    void ReportAchievement(std::string identifier, double percentComplete, bool showsCompletionBanner,
                           ReportCompletion completion);

    // Blocks until the background work queued so far has run (its completions may still wait in
    // the main queue).
    void WaitIdle() { worker_.WaitIdle(); }
    // Signed out, no handler; answers still in flight are dropped (tests).
    void Reset();

private:
    friend class SignInScreen;
    friend class SavedGame;

    enum class Answer { SignedIn, Refused, Screen };
    static Answer ReadAnswer(const char* key, bool screenAllowed);
    // Runs the block on the main thread unless a Reset came in between.
    void Deliver(std::function<void()> block);
    void ApplyAnswer(Answer answer);
    void CloseSignInScreen(std::uint64_t generation);
    void LoadSavedGame(const std::string& name, SavedGame::LoadCompletion completion);

    AuthenticateHandler handler_;
    bool authenticated_ = false;
    std::atomic<std::uint64_t> generation_{0};
    SerialQueue worker_;
};

}  // namespace platform
