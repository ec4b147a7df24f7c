#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "game/core/AppEntry.h"
#include "game/core/GameRoot.h"
#include "game/core/ScreenTransition.h"
#include "game/floors/Floor.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GuidePresenter.h"
#include "game/menus/MenuScreen.h"
#include "game/menus/MenuSubPanel.h"
#include "game/menus/OverlayScreen.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"
#include "tests/e2e/driver/E2eDriver.h"
#include "tests/e2e/driver/ScriptedPlayer.h"

namespace e2e {
namespace {

constexpr std::int32_t GuidedMode = 4;
// The guide's state from which its attack lesson lets the attack through.
constexpr std::int32_t FirstLessonsPassed = 12;

// The inode of a file, 0 when there is none: a save writes a new file and renames it over the old.
std::uint64_t FileIdentity(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

class FreshStorageScenario : public ::testing::TestWithParam<InputPath> {};

// Fresh storage: launch, the loading indicator, the title card and its first press, "play", the intro
// story hurried along, and the guided level through the guide's opening and first line.
TEST_P(FreshStorageScenario, Plays) {
    const std::filesystem::path storage = E2eDriver::StorageFolder();
    ASSERT_FALSE(storage.empty());
    ASSERT_FALSE(std::filesystem::exists(storage)) << "the storage folder is not fresh: " << storage;
    const std::filesystem::path settingsFile = storage / "settings.txt";

    // Three fixed steps per refresh: each frame is drawn on the CPU, and the guide's opening is long.
    E2eDriver driver(E2eDriver::Options{.stepsPerRefresh = 3});
    std::uint64_t settingsWritten = 0;
    const E2eDriver::Result result = driver.RunHeadless([&](Script& script) {
        std::unique_ptr<ScriptedPlayer> player = MakePlayer(GetParam(), script);
        ASSERT_NE(player, nullptr) << "no player for " << GetParam();
        game::GameRoot& root = *game::AppEntry::Game();
        game::ScreenTransition& transition = game::ScreenTransition::Instance();
        game::MenuScreen& title = game::MenuScreen::Instance();

        // The start-up load: the loading indicator turns while the data load.
        std::set<float> angles;
        ASSERT_TRUE(script.Until(
            [&] {
                if (root.Phase() == 2 && root.LoadingData()) {
                    angles.insert(game::OverlayScreen::Instance().Angle());
                }
                return root.Phase() == 4 && transition.IsClear();
            },
            15000))
            << "the title never came up";
        EXPECT_GE(angles.size(), 3u) << "the loading indicator did not turn during the start-up load";

        // The title card waits for the first press; nothing is read or written before it.
        script.Step(60);
        EXPECT_EQ(title.State, game::MenuScreen::StateTitleCard);
        EXPECT_EQ(game::InputBindings::Instance().GetActiveDevice(), nullptr);
        EXPECT_FALSE(std::filesystem::exists(settingsFile));

        // The first press makes the player's device the active one, loads profile, bindings and
        // settings, and writes the missing settings file.
        player->Press(Action::Confirm);
        ASSERT_TRUE(script.Until(
            [&] { return title.State == game::MenuScreen::StateMainList && transition.IsClear(); }, 900))
            << "the title card was never passed";
        EXPECT_NE(game::InputBindings::Instance().GetActiveDevice(), nullptr);
        settingsWritten = FileIdentity(settingsFile);
        EXPECT_NE(settingsWritten, 0u) << "the settings file was not created";

        // "Play" on a fresh profile leads to the intro story, hurried along with confirm.
        const std::optional<fw::IntRect> playArea = title.EntryHitArea(game::MenuScreen::CursorPlay);
        ASSERT_TRUE(playArea.has_value()) << "play has no place on the main list";
        const MenuEntry play{game::MenuScreen::CursorPlay, *playArea, [&] { return title.Cursor; }, 3, false};
        ASSERT_TRUE(player->ActivateEntry(play)) << "the highlight never reached play";
        ASSERT_TRUE(script.Until([&] { return title.State == game::MenuScreen::StateStory; }, 900))
            << "play did not lead to the intro story";
        std::int32_t tick = 0;
        ASSERT_TRUE(script.Until(
            [&] {
                if (++tick % 12 < 6) {
                    player->Hold(Action::Confirm);
                } else {
                    player->Release(Action::Confirm);
                }
                return root.Phase() == 5;
            },
            6000))
            << "the story never led into play";
        player->ReleaseAll();
        EXPECT_TRUE(game::MenuSubPanel::Instance().IsFinished());

        // The guided level starts in its first room, the guide's opening over its dark cover.
        game::Floor& floor = game::Floor::Instance();
        ASSERT_TRUE(script.Until([&] { return floor.IsReady(); }, 20000)) << "the guided level never got ready";
        EXPECT_EQ(game::PlayerProfile::Instance().GameMode, GuidedMode);
        game::GuidePresenter& guide = game::GuidePresenter::Instance();
        EXPECT_LE(guide.GetState(), 1) << "the guide skipped its opening";
        EXPECT_EQ(floor.CurrentRoomX(), 0);
        EXPECT_EQ(floor.CurrentRoomY(), 3);

        // While the opening plays the player stands still, whatever is held.
        ASSERT_NE(floor.GetPlayer(), nullptr);
        ASSERT_TRUE(script.Until([&] { return guide.GetState() >= 1 && floor.GetPlayer()->IsOnGround(); }, 600));
        const float openingX = floor.GetPlayer()->GetPosition().X;
        float lastOpeningX = openingX;
        player->HoldOnly({Action::Right});
        ASSERT_TRUE(script.Until(
            [&] {
                if (guide.IsIntroPlayed()) {
                    return true;
                }
                lastOpeningX = floor.GetPlayer()->GetPosition().X;
                return false;
            },
            1200))
            << "the opening never played";
        player->ReleaseAll();
        EXPECT_EQ(lastOpeningX, openingX) << "the player moved during the opening";

        // The guide's first line follows the opening; the interact input reads it to its end, and the guide
        // then waits for the player to walk on. Until its attack lesson the floor takes no attack, which
        // is the interact input too: held now, it reaches the player not at all.
        game::DialogueBox& box = game::DialogueBox::Instance();
        ASSERT_TRUE(script.Until([&] { return guide.GetState() >= 3 && !box.IsIdle(); }, 600))
            << "the guide's first line never showed (state " << guide.GetState() << ")";
        EXPECT_EQ(box.GetLineId(), 23);
        std::int32_t readTick = 0;
        ASSERT_TRUE(script.Until(
            [&] {
                if (++readTick % 10 < 5) {
                    player->Hold(Interact);
                } else {
                    player->Release(Interact);
                }
                return box.IsIdle() && guide.GetState() >= 4;
            },
            1200))
            << "the guide's first line was never read to its end (state " << guide.GetState() << ")";
        player->HoldOnly({Interact});
        bool attackReachedFloor = false;
        script.Until(
            [&] {
                attackReachedFloor = attackReachedFloor || floor.GetActionPressed(2);
                return false;
            },
            20);
        player->ReleaseAll();
        EXPECT_LT(guide.GetState(), FirstLessonsPassed);
        EXPECT_FALSE(attackReachedFloor) << "the attack reached the floor before the guide's attack lesson";
        EXPECT_TRUE(box.IsIdle()) << "the held interact input opened another line";
        // The HUD stays gated as the guide says: weapon display, gauge, counters and map wait for later lessons.
        EXPECT_FALSE(guide.IsPast22());
        EXPECT_FALSE(guide.IsPast27());
        EXPECT_FALSE(guide.IsFinished());

        // The settings were written once, at the first press.
        EXPECT_EQ(FileIdentity(settingsFile), settingsWritten) << "the settings file was written again";
    });
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.scriptCompleted);
    EXPECT_EQ(result.glErrors, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, FreshStorageScenario,
                         ::testing::Values(InputPath::Keyboard, InputPath::Pad, InputPath::Touch),
                         [](const ::testing::TestParamInfo<InputPath>& param) { return PathName(param.param); });

}  // namespace
}  // namespace e2e
