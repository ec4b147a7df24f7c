/*
 * Checks the local replacement for GameKit: the saved-game file format first, then the player that
 * signs in, saves, fetches and loads. The player's work is done in the background and its
 * completions wait on the main queue, so a test must let the work finish and then drain the queue
 * before it looks at results. LocalPlayer::Local is shared by the tests, and each player test sets
 * up a StandInStore for its settings and files.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/gamekit/LocalPlayer.h"
#include "platform/gamekit/SavedGameStore.h"
#include "tests/support/platform/StandInStore.h"

namespace {

using platform::LocalPlayer;
using platform::SavedGameFormatError;
using platform::SavedGameRecord;
using platform::SavedGameStore;
using testsupport::BytesOf;

// Runs the player's background work and then its completions, as the main run loop would.
void Pump() {
    // The work must finish first, since that is what queues the completions; draining earlier
    // could miss them.
    LocalPlayer::Local().WaitIdle();
    platform::MainQueue::Shared().Drain();
}

TEST(SavedGameStore, RecordsRoundTripAndDamagedOnesAreRefused) {
    const SavedGameRecord record{"Stonewake", 123456.5, BytesOf("slot bytes")};
    const std::vector<std::uint8_t> bytes = SavedGameStore::WriteRecord(record);
    // In order: signature 4, version 1, name length 2, name 9, date 8, data length 4, data 10,
    // which makes 38 bytes. The damage offsets below rest on this: the version is at 4, the name
    // at 7, the date at 16 and the data length at 24.
    ASSERT_EQ(bytes.size(), 4u + 1 + 2 + 9 + 8 + 4 + 10);
    const SavedGameRecord back = SavedGameStore::ReadRecord(bytes);
    EXPECT_EQ(back.Name, "Stonewake");
    EXPECT_EQ(back.ModificationDate, 123456.5);
    EXPECT_EQ(back.Data, record.Data);
    // Three bytes are cut from the end, leaving 35 of 38. The full reader refuses such a record,
    // but the header reader must still accept it and leave the data empty.
    EXPECT_TRUE(SavedGameStore::ReadHeader(std::span(bytes).first(bytes.size() - 3)).Data.empty())
        << "the header reader stops before the data";

    struct Damage {
        const char* what;
        std::size_t offset;  // byte to change, or the new size when value is negative
        int value;
    };
    // Lengths are stored low byte first: 0xFF at offset 6 turns the name length 9 into 0xFF09, far
    // past the end, and 11 at offset 24 claims one data byte more than the 10 present.
    const Damage damages[] = {
        {"bad signature", 0, 'X'},         {"unknown version", 4, 2},      {"name length 0", 5, 0},
        {"name past the end", 6, 0xFF},    {"forbidden name byte", 7, '/'}, {"data past the end", 24, 11},
        {"truncated data", bytes.size() - 1, -1}, {"truncated header", 10, -1},
    };
    for (const Damage& damage : damages) {
        std::vector<std::uint8_t> broken = bytes;
        if (damage.value < 0) {
            broken.resize(damage.offset);
        } else {
            broken[damage.offset] = static_cast<std::uint8_t>(damage.value);
        }
        EXPECT_THROW(SavedGameStore::ReadRecord(broken), SavedGameFormatError) << damage.what;
    }
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_THROW(SavedGameStore::ReadRecord(longer), SavedGameFormatError) << "bytes after the data";
    std::vector<std::uint8_t> notANumber = bytes;
    // Bytes 16 to 23 hold the date as a double, and a double with its bits all set is NaN.
    for (std::size_t i = 16; i < 24; ++i) {
        notANumber[i] = 0xFF;
    }
    EXPECT_THROW(SavedGameStore::ReadRecord(notANumber), SavedGameFormatError) << "date NaN";
    EXPECT_THROW(SavedGameStore::FileNameOf("../escape"), SavedGameFormatError);
}

TEST(LocalPlayer, SignInAnswersComeFromTheSettingsOnTheMainQueue) {
    struct Case {
        const char* settings;
        bool authenticated;
        bool screen;
        bool error;
    };
    // Empty settings must behave like signed-in, so signing in works by default.
    const Case cases[] = {
        {"", true, false, false},
        {"gamekit.sign-in = signed-in\n", true, false, false},
        {"gamekit.sign-in = refused\n", false, false, true},
        {"gamekit.sign-in = screen\n", false, true, false},
    };
    for (const Case& c : cases) {
        testsupport::StandInStore folder;
        folder.WriteSettings(c.settings);
        std::int32_t calls = 0;
        bool screen = false;
        bool error = false;
        // The handler holds references to this pass's variables, so its call has to arrive before
        // the pass ends; the drain below sees to that.
        LocalPlayer::Local().SetAuthenticateHandler(
            [&](std::shared_ptr<platform::SignInScreen> signIn, std::optional<std::string> failure) {
                ++calls;
                screen = signIn != nullptr;
                error = failure.has_value();
            });
        // The two halves of Pump are run apart here, so that the count can be checked between
        // them.
        LocalPlayer::Local().WaitIdle();
        EXPECT_EQ(calls, 0) << "nothing is delivered off the main queue";
        platform::MainQueue::Shared().Drain();
        EXPECT_EQ(calls, 1) << c.settings;
        EXPECT_EQ(LocalPlayer::Local().IsAuthenticated(), c.authenticated) << c.settings;
        EXPECT_EQ(screen, c.screen) << c.settings;
        EXPECT_EQ(error, c.error) << c.settings;
    }
}

TEST(LocalPlayer, SavedGamesAreSavedFetchedAndLoaded) {
    testsupport::StandInStore folder;
    LocalPlayer& player = LocalPlayer::Local();

    std::optional<std::string> fetchError;
    player.FetchSavedGames([&](auto, std::optional<std::string> error) { fetchError = error; });
    Pump();
    EXPECT_TRUE(fetchError) << "not signed in yet";

    // The handler has nothing to do, but setting it is what starts the sign-in.
    player.SetAuthenticateHandler([](auto, auto) {});
    Pump();
    ASSERT_TRUE(player.IsAuthenticated());
    std::shared_ptr<platform::SavedGame> saved;
    player.SaveGameData(BytesOf("cloud bytes"), "Stonewake", [&](auto game, auto) { saved = game; });
    Pump();
    ASSERT_TRUE(saved);

    std::vector<std::shared_ptr<platform::SavedGame>> games;
    // On failure the list has no value and games stays empty, so the size check below catches it.
    player.FetchSavedGames([&](auto list, auto) { games = list.value_or(games); });
    Pump();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0]->Name(), "Stonewake");
    EXPECT_EQ(games[0]->ModificationDate(), saved->ModificationDate());

    std::optional<std::vector<std::uint8_t>> data;
    games[0]->LoadData([&](auto bytes, auto) { data = bytes; });
    Pump();
    EXPECT_EQ(data, BytesOf("cloud bytes"));

    player.ReportAchievement("stonewake.achievement.7", 100.0, false, nullptr);
    player.ReportAchievement("stonewake.achievement.8", 100.0, true, nullptr);
    Pump();
    // Reports are written one per line in the order they were made, with the banner flag as 0 or
    // 1. The null completions above must not keep them from being written.
    EXPECT_EQ(folder.Store().Read(LocalPlayer::ReportsFile),
              BytesOf("stonewake.achievement.7 percent=100.0 banner=0\nstonewake.achievement.8 percent=100.0 banner=1\n"));
}

}  // namespace
