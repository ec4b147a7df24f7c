/*
 * Answers sign-in, saved-game and achievement calls by doing the file work on one serial queue and
 * handing results back through the main queue. Fetching, saving and reporting first check the
 * signed-in flag on the calling thread; exceptions in the work become error texts. Deliver stamps
 * each result with the current generation, and Reset raises that number, so results from before it
 * are discarded. Presenting the sign-in screen leads through CloseSignInScreen to a second answer.
 */
#include "platform/gamekit/LocalPlayer.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/gamekit/SavedGameStore.h"
#include "platform/storage/StandInSettings.h"

namespace platform {

namespace {

constexpr const char* NotSignedIn = "the local player is not signed in";

// A clock at Unix time 978307260 gives 60; times before 2001 come out negative.
double SecondsSinceReferenceDate() {
    // 2001-01-01 00:00:00 UTC in seconds since the Unix epoch.
    constexpr double referenceDate = 978307200.0;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count() - referenceDate;
}

}  // namespace

void SignInScreen::PresentOn(ViewController& host) {
    host_ = &host;
    player_->CloseSignInScreen(generation_);
}

void SavedGame::LoadData(LoadCompletion completion) const { player_->LoadSavedGame(name_, std::move(completion)); }

// The main queue must outlive the player: work still running when the program ends delivers to it.
LocalPlayer::LocalPlayer() { MainQueue::Shared(); }

LocalPlayer& LocalPlayer::Local() {
    static LocalPlayer player;
    return player;
}

// A missing key means signed in. Unknown values are reported and then also count as signed in.
// With screenAllowed false that includes "screen", so the sign-in screen's own answer cannot bring
// up another screen.
LocalPlayer::Answer LocalPlayer::ReadAnswer(const char* key, bool screenAllowed) {
    const std::optional<std::string> value = StandInSettings::ReadDefault().Get(key);
    if (!value || *value == "signed-in") {
        return Answer::SignedIn;
    }
    if (*value == "refused") {
        return Answer::Refused;
    }
    if (screenAllowed && *value == "screen") {
        return Answer::Screen;
    }
    StandInSettings::ReportBadValue(key, *value, screenAllowed ? "signed-in, refused or screen" : "signed-in or refused");
    return Answer::SignedIn;
}

void LocalPlayer::Deliver(std::function<void()> block) {
    // Read when the result is queued and compared again on the main thread just before the block
    // runs.
    const std::uint64_t generation = generation_.load();
    MainQueue::Shared().Async([this, generation, block = std::move(block)] {
        if (generation_.load() == generation) {
            block();
        }
    });
}

void LocalPlayer::SetAuthenticateHandler(AuthenticateHandler handler) {
    handler_ = std::move(handler);
    worker_.Async([this] {
        const Answer answer = ReadAnswer("gamekit.sign-in", true);
        Deliver([this, answer] { ApplyAnswer(answer); });
    });
}

void LocalPlayer::ApplyAnswer(Answer answer) {
    // Set before the handler runs, so the handler already sees the new state. An answer that asks
    // for the screen counts as not signed in.
    authenticated_ = answer == Answer::SignedIn;
    if (!handler_) {
        return;
    }
    // A copy: the handler may replace itself.
    const AuthenticateHandler handler = handler_;
    switch (answer) {
        case Answer::SignedIn:
            handler(nullptr, std::nullopt);
            break;
        case Answer::Refused:
            handler(nullptr, std::string("the player did not sign in"));
            break;
        case Answer::Screen:
            handler(std::make_shared<SignInScreen>(*this, generation_.load()), std::nullopt);
            break;
    }
}

void LocalPlayer::CloseSignInScreen(std::uint64_t generation) {
    // A screen handed out before a Reset carries an older generation and must not start a sign-in
    // afterwards.
    if (generation != generation_.load()) {
        return;
    }
    worker_.Async([this] {
        const Answer answer = ReadAnswer("gamekit.sign-in-screen", false);
        Deliver([this, answer] { ApplyAnswer(answer); });
    });
}

void LocalPlayer::FetchSavedGames(FetchCompletion completion) {
    // The flag is not atomic, so it is read here and not on the worker. The refusal still goes
    // through the main queue, like other results.
    if (!authenticated_) {
        Deliver([completion = std::move(completion)] { completion(std::nullopt, std::string(NotSignedIn)); });
        return;
    }
    worker_.Async([this, completion = std::move(completion)] {
        try {
            std::vector<std::shared_ptr<SavedGame>> games;
            // List leaves out files it cannot parse, so one broken game does not fail the whole
            // fetch.
            for (const SavedGameRecord& record : SavedGameStore(PrivateStore::Default()).List()) {
                games.push_back(std::make_shared<SavedGame>(*this, record.Name, record.ModificationDate));
            }
            Deliver([completion, games = std::move(games)] { completion(games, std::nullopt); });
        } catch (const std::exception& error) {
            Deliver([completion, message = std::string(error.what())] { completion(std::nullopt, message); });
        }
    });
}

// Looks the game up by name again, so the bytes are those stored now, even if a save has replaced
// the game since it was listed. A missing file and a broken one both reach the completion as an
// error without data.
void LocalPlayer::LoadSavedGame(const std::string& name, SavedGame::LoadCompletion completion) {
    worker_.Async([this, name, completion = std::move(completion)] {
        try {
            std::optional<SavedGameRecord> record = SavedGameStore(PrivateStore::Default()).Load(name);
            if (!record) {
                Deliver([completion, name] { completion(std::nullopt, "the saved game \"" + name + "\" is gone"); });
                return;
            }
            Deliver([completion, data = std::move(record->Data)] { completion(data, std::nullopt); });
        } catch (const std::exception& error) {
            Deliver([completion, message = std::string(error.what())] { completion(std::nullopt, message); });
        }
    });
}

void LocalPlayer::SaveGameData(Bytes data, std::string name, SaveCompletion completion) {
    if (!authenticated_) {
        if (completion) {
            Deliver([completion = std::move(completion)] { completion(nullptr, std::string(NotSignedIn)); });
        }
        return;
    }
    worker_.Async([this, data = std::move(data), name = std::move(name), completion = std::move(completion)] {
        // Exactly one of the two ends up set: game is assigned only after Save has returned, and
        // an exception, for example for an invalid name, goes into failure.
        std::shared_ptr<SavedGame> game;
        std::optional<std::string> failure;
        try {
            const SavedGameRecord record{name, SecondsSinceReferenceDate(), data};
            SavedGameStore(PrivateStore::Default()).Save(record);
            game = std::make_shared<SavedGame>(*this, record.Name, record.ModificationDate);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        Deliver([completion, game, failure] {
            // An empty completion is allowed; the save is attempted all the same.
            if (completion) {
                completion(game, failure);
            }
        });
    });
}

void LocalPlayer::ReportAchievement(std::string identifier, double percentComplete, bool showsCompletionBanner,
                                    ReportCompletion completion) {
    if (!authenticated_) {
        if (completion) {
            Deliver([completion = std::move(completion)] { completion(std::string(NotSignedIn)); });
        }
        return;
    }
    worker_.Async([this, identifier = std::move(identifier), percentComplete, showsCompletionBanner,
                   completion = std::move(completion)] {
        std::optional<std::string> failure;
        try {
            // For identifier "first", 33.333 percent and a banner, the line reads "first
            // percent=33.3 banner=1". The value is not range-checked, and snprintf cuts an
            // overlong number to fit the buffer.
            char percent[32];
            std::snprintf(percent, sizeof percent, "%.1f", percentComplete);
            PrivateStore::Default().AppendLine(
                ReportsFile, identifier + " percent=" + percent + " banner=" + (showsCompletionBanner ? "1" : "0"));
        } catch (const std::exception& error) {
            failure = error.what();
        }
        Deliver([completion, failure] {
            if (completion) {
                completion(failure);
            }
        });
    });
}

void LocalPlayer::Reset() {
    // The wait must come before the new generation: a job still running would otherwise stamp its
    // result with the new number, and the result would be delivered after the reset.
    worker_.WaitIdle();
    generation_.fetch_add(1);
    handler_ = nullptr;
    authenticated_ = false;
}

}  // namespace platform
