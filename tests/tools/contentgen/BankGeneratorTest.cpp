/*
 * Checks the two generated sound banks from both ends: as manifests parsed straight from disk, and
 * as banks loaded by the game's SoundManager through the audio kit. The fixture writes the banks
 * into a temporary folder before each test and deletes it afterwards. Events() joins both
 * manifests into one list for the first two tests, while the last test sets the library and
 * resource paths and then works through the sound manager alone.
 */
#include "tools/contentgen/BankGenerator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "game/core/ContentNames.h"
#include "game/services/BalanceData.h"
#include "game/services/FmodKitApi.h"
#include "game/services/SoundManager.h"
#include "platform/audiokit/BankManifest.h"
#include "platform/uikit/UIBundle.h"
#include "tools/contentgen/BundleGenerator.h"

namespace contentgen {
namespace {

namespace names = game::ContentNames;

class BankGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        // Within one process the name repeats, so TearDown has to clear the folder before the next
        // test writes into it.
        folder_ = std::filesystem::temp_directory_path() / ("banks-" + std::to_string(::getpid()));
        BankGenerator::WriteBanks(folder_.string());
    }
    void TearDown() override {
        // The resource path is static state and would otherwise go on naming the deleted folder
        // after the kit test.
        platform::UIBundle::SetResourcePath("");
        std::filesystem::remove_all(folder_);
    }
    // The events of the two written manifests, bank 0 first.
    std::vector<platform::audiokit::BankManifest::Event> Events() const {
        std::vector<platform::audiokit::BankManifest::Event> events;
        for (std::int32_t bank = 0; bank < 2; ++bank) {
            const std::vector<std::uint8_t> text =
                BundleGenerator::ReadFile((folder_ / names::BankFiles[static_cast<std::size_t>(bank)]).string());
            platform::audiokit::BankManifest manifest = platform::audiokit::BankManifest::Parse(
                std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
            events.insert(events.end(), manifest.events.begin(), manifest.events.end());
        }
        return events;
    }
    std::filesystem::path folder_;
};

TEST_F(BankGeneratorTest, TheTwoManifestsHoldEveryPlayableSoundOnceWithAllTenParameters) {
    std::set<std::string> paths;
    for (const platform::audiokit::BankManifest::Event& event : Events()) {
        // insert reports false for a path already seen, so a sound banked twice, in one manifest
        // or across both, is named here.
        EXPECT_TRUE(paths.insert(event.path).second) << event.path;
        EXPECT_EQ(event.parameters.size(), 10u);
        // A backward search from position 0 can match only at the start, which makes this a prefix
        // test: music paths must loop and other paths must not.
        EXPECT_EQ(event.loop, event.path.rfind("event:/Music/", 0) == 0) << event.path;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / "Content/Audio" / event.wav)) << event.wav;
    }
    EXPECT_EQ(paths.size(), 757u);
    EXPECT_EQ(paths.count(names::EventPath(0)), 0u) << "silence is no event";
}

TEST_F(BankGeneratorTest, EveryLevelsMusicNamesALoopingTrackOnTheMusicBus) {
    std::map<std::string, platform::audiokit::BankManifest::Event> events;
    for (const platform::audiokit::BankManifest::Event& event : Events()) {
        events.emplace(event.path, event);
    }
    namespace data = game::BalanceData;
    // The floor's room events, the floor start, and the encounters with each encounter's next step.
    std::vector<std::pair<std::string, std::int32_t>> numbers;
    for (const std::int32_t n : data::StageSoundTableA) {
        numbers.emplace_back("room music", n);
    }
    for (const std::int32_t n : data::StageSoundTableC) {
        numbers.emplace_back("floor-start music", n);
    }
    for (const std::int32_t n : data::EncounterMusicTable) {
        numbers.emplace_back("encounter music", n);
        // An encounter entry of 40, for example, puts both 40 and 41 on the list.
        numbers.emplace_back("encounter music, next step", n + 1);
    }
    for (const auto& [what, n] : numbers) {
        SCOPED_TRACE(what + " " + std::to_string(n));
        const auto found = events.find(names::EventPath(n));
        // An assertion rather than an expectation, because found is dereferenced just below.
        ASSERT_NE(found, events.end()) << "not banked";
        EXPECT_TRUE(found->second.loop);
        EXPECT_EQ(found->second.bus, names::MusicBusPath);
    }
}

TEST_F(BankGeneratorTest, BothBanksLoadThroughTheKitAndResolveEveryPath) {
    game::FmodKitApi::SetLibraryPath(STONEWAKE_AUDIOKIT_LIBRARY);
    platform::UIBundle::SetResourcePath(folder_.string());
    game::SoundManager sound;
    ASSERT_TRUE(sound.Initialize());
    sound.LoadBank(0);
    // The load advances through Update. The limit of five steps turns a load that never ends into
    // a failure instead of a hang.
    for (int step = 0; step < 5 && sound.IsLoadingBanks(); ++step) {
        sound.Update();
    }
    EXPECT_FALSE(sound.IsLoadingBanks());
    for (std::int32_t n = 1; n < names::EventPathCount; ++n) {
        EXPECT_TRUE(sound.GetEvent(n).IsValid()) << names::EventPath(n);
    }
    EXPECT_TRUE(sound.Play(1).IsValid());
    EXPECT_TRUE(sound.Play(757).IsValid());
    sound.Shutdown();
}

}  // namespace
}  // namespace contentgen
