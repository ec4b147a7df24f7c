#include "tests/e2e/save/SaveScenarios.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "game/core/AppEntry.h"
#include "game/core/GameRoot.h"
#include "game/core/ScreenTransition.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GameSettings.h"
#include "game/menus/MenuScreen.h"
#include "game/menus/OptionsScreen.h"
#include "game/services/PlatformServices.h"
#include "game/services/PlayerProfile.h"
#include "platform/storage/PrivateStore.h"
#include "tests/e2e/driver/Lockstep.h"
#include "tests/e2e/driver/NavActions.h"
#include "tests/e2e/driver/Navigator.h"
#include "tests/e2e/driver/ScriptedPlayer.h"
#include "tests/e2e/save/SaveScenarioFiles.h"

namespace e2e {
namespace {

using game::Floor;
using game::MenuScreen;
using game::PlayerProfile;
using game::ScreenTransition;
using game::savedrun::SavedRunNote;
using game::savedrun::StoreWriteWatch;

constexpr std::int32_t TitlePhase = 4;
constexpr std::int32_t PlayPhase = 5;
constexpr std::int32_t FirstStage = 0;
constexpr std::int32_t RoomsToWalk = 5;
constexpr std::int32_t TitleEntries = 3;
constexpr std::int32_t PauseEntries = 5;
constexpr std::int32_t PauseOptionsEntry = 1;
constexpr std::int32_t PauseQuitEntry = 4;
constexpr std::int32_t VolumesTab = 3;
constexpr std::int32_t MusicVolumeOption = 13;
constexpr std::int32_t LoudestVolume = 10;

// A few presses, each checked: the game may take a refresh or two to be ready for the next one.
constexpr std::int32_t PressTries = 8;

const char* ProfileFileName() { return game::PlatformServices::SlotFileName(game::savedrun::ProfileSlot); }
const char* SettingsFileName() { return game::PlatformServices::SlotFileName(game::savedrun::SettingsSlot); }

void Reach(const Checkpoint& checkpoint, const char* name) {
    if (checkpoint) {
        checkpoint(name);
    }
}

bool AtTitle() {
    const game::GameRoot* root = game::AppEntry::Game();
    return root != nullptr && root->Phase() == TitlePhase && ScreenTransition::Instance().IsClear();
}

bool IsTouch(const ScriptedPlayer& player) { return player.Path() == InputPath::Touch; }

// Taps the middle of an area the game's layout gives (asked again before each tap, none: give up)
// until the condition holds, checked after each tap.
bool TapUntil(Script& script, ScriptedPlayer& player, const std::function<std::optional<fw::IntRect>()>& area,
              const std::function<bool()>& condition) {
    for (std::int32_t k = 0; k < PressTries && !condition(); ++k) {
        const std::optional<fw::IntRect> rect = area();
        if (!rect) {
            return false;
        }
        player.Click({rect->X + rect->Width / 2, rect->Y + rect->Height / 2});
        script.Step(2);
    }
    return condition();
}

bool FloorPlaying() {
    const game::GameRoot* root = game::AppEntry::Game();
    return root != nullptr && root->Phase() == PlayPhase && Floor::Instance().IsReady() &&
           ScreenTransition::Instance().IsClear();
}

// Presses the action until the condition holds (checked after each press).
bool PressUntil(Script& script, ScriptedPlayer& player, Action action, const std::function<bool()>& condition) {
    for (std::int32_t k = 0; k < PressTries && !condition(); ++k) {
        player.Press(action);
        script.Step(2);
    }
    return condition();
}

// From the title card to the main list: the first press makes the device and loads the documents.
void PassTitleCard(Script& script, ScriptedPlayer& player) {
    ASSERT_TRUE(script.Until(AtTitle, 20000)) << "the title never came up";
    MenuScreen& title = MenuScreen::Instance();
    ASSERT_EQ(title.State, MenuScreen::StateTitleCard);
    player.Press(Action::Confirm);
    ASSERT_TRUE(script.Until([&] { return title.State == MenuScreen::StateMainList && AtTitle(); }, 600))
        << "the title card was never passed";
}

// "Play" on the main list, then the floor the flow starts, never by way of the story.
void StartPlay(Script& script, ScriptedPlayer& player) {
    MenuScreen& title = MenuScreen::Instance();
    const std::optional<fw::IntRect> playArea = title.EntryHitArea(MenuScreen::CursorPlay);
    ASSERT_TRUE(playArea.has_value()) << "the main list has no play entry";
    const MenuEntry play{MenuScreen::CursorPlay, *playArea, [&title] { return title.Cursor; }, TitleEntries};
    ASSERT_TRUE(player.ActivateEntry(play)) << "play never took the highlight";
    bool sawStory = false;
    ASSERT_TRUE(script.Until(
        [&] {
            sawStory = sawStory || title.State == MenuScreen::StateStory || title.PendingState == MenuScreen::StateStory;
            return FloorPlaying();
        },
        6000))
        << "no floor started from the title";
    EXPECT_FALSE(sawStory) << "a profile past the introduction was shown the story";
}

// Walks through rooms with the navigator until the player has stood in enough different rooms and
// stands in a cleared one between room changes (so that quitting keeps this very room). Lines of
// dialogue that show on the way are paged through with the interact input. A fight the navigator has
// not won after a while is ended through the actor manager (counted and reported), so the walk
// finishes in bounded time.
void WalkRooms(Script& script, ScriptedPlayer& player, std::set<std::pair<std::int32_t, std::int32_t>>& visited) {
    constexpr std::int32_t FightRefreshes = 480;
    constexpr std::int32_t AssistInterval = 120;
    Floor& floor = Floor::Instance();
    Navigator navigator;
    const auto settled = [&] {
        const game::Room* room = floor.CurrentRoom();
        return static_cast<std::int32_t>(visited.size()) >= RoomsToWalk && floor.transitionPhase == 0 &&
               room != nullptr && room->IsCleared() && ScreenTransition::Instance().IsClear();
    };
    std::int32_t refreshes = 0;
    std::int32_t inRoom = 0;
    std::int32_t assists = 0;
    std::pair<std::int32_t, std::int32_t> room{-1, -1};
    while (!settled()) {
        ASSERT_LT(++refreshes, 8000) << "the walk saw " << visited.size() << " rooms";
        ASSERT_GE(PlayerProfile::Instance().Health, 1) << "the player was defeated on the walk";
        const std::pair<std::int32_t, std::int32_t> now{floor.CurrentRoomX(), floor.CurrentRoomY()};
        if (floor.transitionPhase == 0) {
            visited.insert(now);
        }
        inRoom = now == room ? inRoom + 1 : 0;
        room = now;
        const game::Room* current = floor.CurrentRoom();
        if (current != nullptr && !current->IsCleared() && inRoom >= FightRefreshes && inRoom % AssistInterval == 0) {
            ++assists;
            script.Post([] { game::ManagerS2::Instance().DefeatNonFeatured(); });
        }
        if (!game::DialogueBox::Instance().IsIdle()) {
            HoldNavActions(player, NavNone);
            player.Press(Interact);
            continue;
        }
        HoldNavActions(player, navigator.Next(floor));
        script.Frame();
    }
    player.ReleaseAll();
    std::fprintf(stderr, "walk: %zu rooms in %d refreshes, %d fights ended by the actor manager\n", visited.size(),
                 refreshes, assists);
    ::testing::Test::RecordProperty("walk_refreshes", refreshes);
    ::testing::Test::RecordProperty("fights_ended_by_the_manager", assists);
}

// Moves the pause menu's highlight onto an entry and activates it (touch: taps it).
bool ActivatePauseEntry(ScriptedPlayer& player, std::int32_t index) {
    Floor& floor = Floor::Instance();
    const std::optional<fw::IntRect> area = floor.PauseEntryHitArea(index);
    if (!area) {
        return false;
    }
    return player.ActivateEntry(MenuEntry{index, *area, [&floor] { return floor.pauseCursor; }, PauseEntries});
}

// The next tab of the options screen: the key the keyboard device takes for it is the map key (Tab);
// the pad's is its right shoulder, bound to dash.
void PressNextTab(ScriptedPlayer& player) {
    player.Press(player.Path() == InputPath::Keyboard ? Action::Map : Action::Dash);
}

// The options on the tab of the volumes: touch taps its header in the tab bar, the others step
// through the tabs.
bool ReachVolumesTab(Script& script, ScriptedPlayer& player) {
    game::OptionsScreen& options = game::OptionsScreen::Instance();
    if (IsTouch(player)) {
        return TapUntil(
            script, player, [&] { return options.TabHitArea(VolumesTab); }, [&] { return options.Tab == VolumesTab; });
    }
    for (std::int32_t k = 0; k < PressTries && options.Tab != VolumesTab; ++k) {
        PressNextTab(player);
    }
    return options.Tab == VolumesTab;
}

// One step of the music volume: keys and pads step it down (up from silence); a finger taps its
// segment bar, which steps it up and wraps the loudest round to silence. Answers the volume chosen.
std::int32_t StepMusicVolume(Script& script, ScriptedPlayer& player) {
    game::GameSettings& settings = game::GameSettings::Instance();
    const std::int32_t before = settings.MusicVolume();
    if (IsTouch(player)) {
        TapUntil(
            script, player, [] { return game::OptionsScreen::Instance().OptionValueHitArea(MusicVolumeOption); },
            [&] { return settings.MusicVolume() != before; });
        return before == LoudestVolume ? 0 : before + 1;
    }
    const std::int32_t chosen = before > 0 ? before - 1 : before + 1;
    PressUntil(script, player, chosen < before ? Action::Left : Action::Right,
               [&] { return settings.MusicVolume() != before; });
    return chosen;
}

// Closes the map: the map input, or a tap on the map screen's prompt (touch play's on-screen corner
// button opens the map; the open map takes taps as a pointer).
bool CloseMap(Script& script, ScriptedPlayer& player) {
    Floor& floor = Floor::Instance();
    if (!IsTouch(player)) {
        return PressUntil(script, player, Action::Map, [&] { return !floor.IsMapOpen(); });
    }
    return TapUntil(
        script, player,
        [&] {
            return std::optional<fw::IntRect>(game::UiManager::Instance().MapPromptHitArea(floor.CanTravelByMap()));
        },
        [&] { return !floor.IsMapOpen(); });
}

// Leaves the options: the back input, or a tap on the back prompt.
bool LeaveOptions(Script& script, ScriptedPlayer& player) {
    Floor& floor = Floor::Instance();
    if (!IsTouch(player)) {
        return PressUntil(script, player, Action::Back, [&] { return !floor.IsPauseOptionsOpen(); });
    }
    return TapUntil(
        script, player, [] { return std::optional<fw::IntRect>(game::OptionsScreen::Instance().BackPromptHitArea()); },
        [&] { return !floor.IsPauseOptionsOpen(); });
}

std::string SettingsText(const platform::PrivateStore& store) {
    const auto bytes = store.Read(SettingsFileName());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace

void PlaySavedProfileRun(Script& script, ScriptedPlayer& player, const Checkpoint& checkpoint) {
    const platform::PrivateStore store = platform::PrivateStore::Default();
    ASSERT_TRUE(store.Exists(ProfileFileName())) << "the profile fixture did not run";
    StoreWriteWatch settingsWrites(store, SettingsFileName());
    StoreWriteWatch profileWrites(store, ProfileFileName());

    PassTitleCard(script, player);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    PlayerProfile& profile = PlayerProfile::Instance();
    EXPECT_TRUE(profile.TutorialFinished()) << "the fixture's profile was not loaded";
    EXPECT_FALSE(profile.CanResumeRun());
    // A store without settings gets its file when the card passes, and only then.
    EXPECT_EQ(settingsWrites.Count(), 1);
    EXPECT_EQ(profileWrites.Count(), 0);

    StartPlay(script, player);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(profile.GameMode, FirstStage);

    Floor& floor = Floor::Instance();
    std::set<std::pair<std::int32_t, std::int32_t>> visited;
    WalkRooms(script, player, visited);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    for (const auto& [x, y] : visited) {
        EXPECT_EQ(floor.MapCells()->At(x, y), Floor::CellVisited) << "room " << x << "," << y;
    }

    // The map, opened and closed with the map input (touch: opened with the on-screen corner button,
    // closed with the map's own prompt).
    ASSERT_TRUE(PressUntil(script, player, Action::Map, [&] { return floor.IsMapOpen(); })) << "the map never opened";
    Reach(checkpoint, "map-open");
    ASSERT_TRUE(CloseMap(script, player)) << "the map never closed";

    // Paused, then the options of the pause menu on the tab of the volumes.
    ASSERT_TRUE(PressUntil(script, player, Action::Pause, [&] { return floor.IsPauseOpen(); }))
        << "the pause menu never opened";
    Reach(checkpoint, "pause");
    ASSERT_TRUE(ActivatePauseEntry(player, PauseOptionsEntry));
    ASSERT_TRUE(script.Until([&] { return floor.IsPauseOptionsOpen(); }, 60)) << "the options never opened";
    game::OptionsScreen& options = game::OptionsScreen::Instance();
    ASSERT_TRUE(ReachVolumesTab(script, player)) << "the options never showed the tab of the volumes";
    ASSERT_EQ(options.OptionId, MusicVolumeOption) << "the volumes tab does not open on the music volume";
    Reach(checkpoint, "options-3");

    // One step of the music volume; nothing is written while the options stay open.
    game::GameSettings& settings = game::GameSettings::Instance();
    const std::int32_t chosen = StepMusicVolume(script, player);
    ASSERT_EQ(settings.MusicVolume(), chosen) << "the music volume did not take one step";
    script.Step(10);
    EXPECT_EQ(settingsWrites.Count(), 1) << "the settings were written before the options were left";

    // Leaving the options writes the settings file once; the pause menu stays.
    ASSERT_TRUE(LeaveOptions(script, player)) << "the options were never left";
    script.Step(30);
    EXPECT_TRUE(floor.IsPauseOpen());
    EXPECT_EQ(settingsWrites.Count(), 2);
    EXPECT_NE(SettingsText(store).find("MusicVolume=" + std::to_string(chosen) + "\n"), std::string::npos)
        << SettingsText(store);

    // Quit, and yes in the prompt that follows. The room is cleared, so the run keeps it.
    const SavedRunNote expected{floor.CurrentRoomX(), floor.CurrentRoomY(), chosen};
    ASSERT_TRUE(floor.CurrentRoom()->IsCleared());
    ASSERT_TRUE(ActivatePauseEntry(player, PauseQuitEntry));
    ASSERT_TRUE(script.Until([&] { return floor.pauseConfirmShown; }, 60)) << "quit asked nothing";
    const std::optional<fw::IntRect> yesArea = floor.PauseChoiceHitArea(true);
    ASSERT_TRUE(yesArea.has_value()) << "the prompt has no yes";
    const MenuEntry yes{0, *yesArea, [&floor] { return floor.pauseConfirmYes ? 0 : 1; }, 2, true};
    ASSERT_TRUE(player.ActivateEntry(yes));
    ASSERT_TRUE(script.Until(AtTitle, 3000)) << "quitting never reached the title";
    EXPECT_EQ(MenuScreen::Instance().State, MenuScreen::StateMainList);

    // The profile in the store holds the run, at the current format, in the room it was left.
    EXPECT_GE(profileWrites.Count(), 1);
    const auto bytes = store.Read(ProfileFileName());
    ASSERT_TRUE(bytes && !bytes->empty());
    EXPECT_EQ((*bytes)[0], PlayerProfile::FileVersion);
    PlayerProfile stored(profile);
    stored.ReadRecord(*bytes);
    ASSERT_TRUE(stored.HasSavedRun) << "the run was not saved";
    ASSERT_TRUE(stored.CanResumeRun());
    EXPECT_EQ(stored.Snapshot.GameMode, FirstStage);
    EXPECT_EQ(stored.Snapshot.RoomX, expected.RoomX);
    EXPECT_EQ(stored.Snapshot.RoomY, expected.RoomY);
    EXPECT_EQ(settingsWrites.Count(), 2) << "quitting wrote the settings";
    game::savedrun::WriteSavedRunNote(store, expected);
}

void ResumeSavedRun(Script& script, ScriptedPlayer& player, const Checkpoint& checkpoint) {
    const platform::PrivateStore store = platform::PrivateStore::Default();
    const std::optional<SavedRunNote> note = game::savedrun::ReadSavedRunNote(store);
    ASSERT_TRUE(note.has_value()) << "the quitting scenario left no note of its run";
    StoreWriteWatch settingsWrites(store, SettingsFileName());

    PassTitleCard(script, player);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    // The settings of the first process, read and not written again.
    EXPECT_EQ(game::GameSettings::Instance().MusicVolume(), note->MusicVolume);
    EXPECT_EQ(settingsWrites.Count(), 0);

    // The resume marker beside "play": a run the profile can resume, of a mode the card has an icon of.
    PlayerProfile& profile = PlayerProfile::Instance();
    ASSERT_TRUE(profile.CanResumeRun()) << "no resumable run was loaded";
    EXPECT_EQ(profile.Snapshot.GameMode, FirstStage);
    EXPECT_GT(ScreenTransition::Instance().GetTitleIconRect(profile.Snapshot.GameMode).Width, 0);
    Reach(checkpoint, "resume-marker");

    StartPlay(script, player);
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    Floor& floor = Floor::Instance();
    EXPECT_EQ(profile.GameMode, FirstStage);
    EXPECT_EQ(floor.CurrentRoomX(), note->RoomX);
    EXPECT_EQ(floor.CurrentRoomY(), note->RoomY);
    EXPECT_EQ(floor.MapCells()->At(note->RoomX, note->RoomY), Floor::CellVisited);
    Reach(checkpoint, "resumed");
    EXPECT_EQ(settingsWrites.Count(), 0);
}

}  // namespace e2e
