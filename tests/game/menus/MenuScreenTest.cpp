#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/host/KeyboardInput.h"
#include "game/core/BackgroundTaskError.h"
#include "game/core/GameRoot.h"
#include "game/core/ScreenTransition.h"
#include "game/core/TaskWorker.h"
#include "game/core/TextOverlayPanel.h"
#include "game/menus/GameSettings.h"
#include "game/menus/MenuScreen.h"
#include "game/menus/MenuSubPanel.h"
#include "game/menus/OptionsScreen.h"
#include "game/services/AudioSessionObservers.h"
#include "game/services/InputBindings.h"
#include "game/services/PlatformServices.h"
#include "game/services/PlayerProfile.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/gamekit/LocalPlayer.h"
#include "platform/uikit/ViewController.h"
#include "tests/support/game/RecordingInputTargets.h"
#include "tests/support/platform/StandInStore.h"
#include "tools/writers/InputBindingsWriter.h"
#include "tools/writers/ProfileRecordWriter.h"

namespace game {
namespace {

constexpr float Step = 1.0f / 60.0f;
constexpr std::int32_t EnterKey = 13;

void Keys(std::vector<std::int32_t> keys) {
    fw::KeyboardInput::SetKeys(std::make_shared<const std::vector<std::int32_t>>(std::move(keys)));
}

// A menu on the main list over an idle transition, a fresh profile and a private store of the test's
// own; the menu's sounds are recorded.
class MenuScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenTransition::Instance().SetState(0);
        // The bindings see services of their own: the start flag of the tests before does not let a
        // title card pass without a press.
        Keys({});
        InputBindings::ResetForTests(&bindingServices);
        // As past the title card: the stored profile has been read, so saves may replace it.
        PlayerProfile::Instance().Load();
        PlayerProfile::Instance().ResetToDefaults();
        GameSettings::Instance().SetTutorialMode(0);
        GameRoot::ExitFullScreenRequested = false;
        menu = std::make_unique<MenuScreen>();
        menu->SetSoundPlayer([this](std::int32_t n) { sounds.push_back(n); });
        menu->Reset();
    }
    void TearDown() override {
        menu.reset();
        // The services keep the documents they last saw: later tests start from none.
        for (std::int32_t slot = 1; slot <= PlatformServices::SlotCount; ++slot) {
            PlatformServices::Instance().SetSlotData(slot, {});
        }
        fw::KeyboardInput::SetKeys(nullptr);
        InputBindings::ResetForTests();
        ScreenTransition::Instance().SetState(0);
        PlayerProfile::Instance().ResetToDefaults();
        GameRoot::ExitFullScreenRequested = false;
    }

    // One fixed step as the game object runs it in the title phase: the menu, then the transition.
    void Run(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            menu->Update(true, Step);
            ScreenTransition::Instance().Update(Step);
        }
    }
    // Steps until the transition has covered the screen.
    void RunUntilCovered() {
        ScreenTransition& transition = ScreenTransition::Instance();
        for (int i = 0; i < 200 && !transition.IsCoveredIdle(); ++i) {
            transition.Update(Step);
        }
        ASSERT_TRUE(transition.IsCoveredIdle());
    }
    std::vector<std::int32_t> TakeSounds() { return std::exchange(sounds, {}); }

    testsupport::StandInStore store;
    PlatformServices bindingServices;
    std::unique_ptr<MenuScreen> menu;
    std::vector<std::int32_t> sounds;
};

TEST_F(MenuScreenTest, TheFirstPressLoadsTheStoredProfileAndPassesTheCardOnceCovered) {
    testsupport::ProfileRecordItems items;
    items.UpgradePoints = 42;
    PlatformServices::Instance().SetSlot2Data(testsupport::WriteProfileRecord(items, PlayerProfile::FileVersion));
    PlayerProfile::Instance().UpgradePoints = 7;
    // The settings as their file gives them, so that the press loads no other language.
    GameSettings::Instance().Load();
    menu->ResetToTitleCard();

    Keys({});
    Run();
    EXPECT_EQ(InputBindings::Instance().GetActiveDevice(), nullptr);
    EXPECT_EQ(menu->PendingState, MenuScreen::NoPendingState);
    EXPECT_EQ(PlayerProfile::Instance().UpgradePoints, 7);

    Keys({EnterKey});
    menu->Update(true, Step);
    ASSERT_NE(InputBindings::Instance().GetActiveDevice(), nullptr);
    EXPECT_TRUE(PlatformServices::Instance().GetStartFlag());
    EXPECT_EQ(PlayerProfile::Instance().UpgradePoints, 42);
    EXPECT_EQ(menu->PendingState, MenuScreen::StateMainList);
    EXPECT_EQ(menu->State, MenuScreen::StateTitleCard);
    EXPECT_EQ(ScreenTransition::Instance().State(), 2);

    RunUntilCovered();
    menu->Update(true, Step);
    EXPECT_EQ(menu->State, MenuScreen::StateMainList);
    EXPECT_EQ(menu->PendingState, MenuScreen::NoPendingState);
    EXPECT_EQ(ScreenTransition::Instance().State(), 1);

    // From here the device drives the menu; the press that passed the card is not taken again, and
    // the loaded bindings are in the device (W is the default key of up).
    testsupport::RecordingInputTargets targets;
    Run(3);
    EXPECT_TRUE(targets.Take().empty());
    Keys({});
    Run();
    Keys({EnterKey});
    Run();
    Keys({87});
    Run();
    EXPECT_EQ(targets.Take(), (std::vector<std::string>{"MenuConfirm(false)", "MenuUp"}));
    EXPECT_TRUE(TakeSounds().empty());
}

// A rebinding saved by an earlier run drives the menu once the card has passed; the press creates the
// missing settings file, and nothing else on the way to the main list writes it again.
TEST_F(MenuScreenTest, TheFirstPressHandsTheStoredBindingsToTheDeviceAndWritesTheSettingsOnce) {
    std::array<testsupport::KeyBindingFields, 12> keys = testsupport::DefaultKeyFields;
    constexpr std::int32_t UpKey = 73;
    keys[0].KeyCode = UpKey;
    store.Store().Write(InputBindings::KeyBindingsFileName, testsupport::WriteKeyBindingsFile(keys));
    const std::string settingsFile = PlatformServices::SlotFileName(1);
    ASSERT_FALSE(store.Store().Exists(settingsFile));
    menu->ResetToTitleCard();

    Keys({EnterKey});
    menu->Update(true, Step);
    ASSERT_NE(InputBindings::Instance().GetActiveDevice(), nullptr);
    EXPECT_TRUE(store.Store().Exists(settingsFile));
    store.Store().Remove(settingsFile);
    RunUntilCovered();
    menu->Update(true, Step);
    ASSERT_EQ(menu->State, MenuScreen::StateMainList);

    testsupport::RecordingInputTargets targets;
    Keys({});
    Run(30);
    Keys({UpKey});
    Run();
    EXPECT_EQ(targets.Take(), std::vector<std::string>{"MenuUp"});
    EXPECT_FALSE(store.Store().Exists(settingsFile)) << "written again on the way";
}

// Until the platform's start-up has settled the stored profile cannot be read, so the card does not
// pass: no profile that was reset but never loaded can reach play and be saved.
TEST_F(MenuScreenTest, TheTitleCardWaitsWhileThePlatformStartUpIsPending) {
    static platform::ViewController controller;
    PlatformServices& services = PlatformServices::Instance();
    services.Initialize(controller);
    ASSERT_TRUE(services.IsSyncPending());
    menu->ResetToTitleCard();
    Run();
    Keys({EnterKey});
    Run(3);
    EXPECT_EQ(InputBindings::Instance().GetActiveDevice(), nullptr);
    EXPECT_EQ(menu->PendingState, MenuScreen::NoPendingState);
    EXPECT_EQ(ScreenTransition::Instance().State(), 0);

    for (int step = 0; step < 50 && services.IsSyncPending(); ++step) {
        platform::LocalPlayer::Local().WaitIdle();
        platform::MainQueue::Shared().Drain();
        services.Update(false);
    }
    ASSERT_FALSE(services.IsSyncPending());
    Keys({});
    Run();
    Keys({EnterKey});
    menu->Update(true, Step);
    EXPECT_NE(InputBindings::Instance().GetActiveDevice(), nullptr);
    EXPECT_EQ(menu->PendingState, MenuScreen::StateMainList);
    AudioSessionObservers::Unregister();
}

TEST_F(MenuScreenTest, TheTitleCardPromptBlinksEveryHalfSecond) {
    menu->ResetToTitleCard();
    Run(29);
    EXPECT_FALSE(menu->BlinkOn);
    Run(2);
    EXPECT_TRUE(menu->BlinkOn);
    Run(30);
    EXPECT_FALSE(menu->BlinkOn);
}

TEST_F(MenuScreenTest, PlayGoesThroughTheStoryUnlessTheTutorialIsFinished) {
    struct Case {
        std::int32_t tutorialMode;
        bool finished;
        bool straightToPlay;
    };
    for (const Case c : {Case{2, true, true}, Case{2, false, false}, Case{0, true, false}, Case{1, true, false}}) {
        SCOPED_TRACE(std::to_string(c.tutorialMode) + (c.finished ? " finished" : " not finished"));
        TearDown();
        SetUp();
        GameSettings::Instance().SetTutorialMode(c.tutorialMode);
        if (c.finished) {
            PlayerProfile::Instance().SetTutorialFinished();
        }
        menu->OnConfirm(false);
        EXPECT_EQ(TakeSounds(), std::vector<std::int32_t>{MenuScreen::SoundStart});
        EXPECT_EQ(menu->StartRequested, c.straightToPlay);
        EXPECT_EQ(menu->PendingState, c.straightToPlay ? MenuScreen::NoPendingState : MenuScreen::StateStory);
        EXPECT_EQ(ScreenTransition::Instance().State(), 2);
    }
}

TEST_F(MenuScreenTest, TheStoryLoadsBehindTheCoverAndItsEndStartsPlayOnce) {
    // The story's pictures are not in this test's bundle.
    std::thread::id loader;
    menu->SetStoryLoader([&loader] { loader = std::this_thread::get_id(); });
    menu->OnConfirm(false);
    ASSERT_EQ(menu->PendingState, MenuScreen::StateStory);
    RunUntilCovered();
    menu->Update(true, Step);
    EXPECT_EQ(menu->State, MenuScreen::StateStory);
    menu->WaitForStoryLoad([] {});
    // On the game's one worker, where the game object's screen changes run.
    std::thread::id worker;
    TaskWorker::Instance().Post([&worker] { worker = std::this_thread::get_id(); });
    TaskWorker::Instance().WaitIdle();
    EXPECT_NE(loader, std::this_thread::get_id());
    EXPECT_EQ(loader, worker);
    ScreenTransition& transition = ScreenTransition::Instance();
    // The player hurries every picture along.
    for (int i = 0; i < 3000 && !menu->StartRequested; ++i) {
        if (i % 5 == 0) {
            menu->OnConfirm(false);
        }
        Run();
    }
    EXPECT_TRUE(MenuSubPanel::Instance().IsFinished());
    EXPECT_TRUE(menu->StartRequested);
    EXPECT_FALSE(transition.IsLoadingOverlayShown());
    RunUntilCovered();
    Run(5);
    // Covered and asked for once: the sound of the way into the story is the only one.
    EXPECT_EQ(TakeSounds(), std::vector<std::int32_t>{MenuScreen::SoundStart});
}

TEST_F(MenuScreenTest, ALoadingErrorOnTheWorkerSurfacesAtTheNextUpdate) {
    menu->SetStoryLoader([] { throw std::runtime_error("story sheet missing"); });
    menu->OnConfirm(false);
    RunUntilCovered();
    menu->Update(true, Step);
    menu->WaitForStoryLoad([] {});
    ASSERT_NE(menu->GetPendingError(), nullptr);
    try {
        menu->Update(true, Step);
        FAIL() << "the error was not raised";
    } catch (const BackgroundTaskError& error) {
        EXPECT_NE(std::string(error.what()).find("story sheet missing"), std::string::npos) << error.what();
    }
    // The covered screen stays covered: nothing was signalled as loaded.
    EXPECT_TRUE(ScreenTransition::Instance().IsLoadingOverlayShown());
    ScreenTransition::Instance().SignalLoadFinished();
    ScreenTransition::Instance().Update(Step);
}

TEST_F(MenuScreenTest, TheNoticeShowsBeforeTheOldSaveDialog) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.LegacySave = true;
    menu->OnConfirm(false);
    EXPECT_TRUE(menu->NoticeOpen);
    EXPECT_TRUE(menu->OldSaveOpen);
    EXPECT_EQ(TakeSounds(), std::vector<std::int32_t>{MenuScreen::SoundOpen});

    menu->OnConfirm(false);
    EXPECT_FALSE(menu->NoticeOpen);
    EXPECT_TRUE(profile.MenuFlagA);
    EXPECT_TRUE(menu->OldSaveOpen);
    EXPECT_EQ(menu->PendingState, MenuScreen::NoPendingState);
    EXPECT_FALSE(menu->StartRequested);

    // An acknowledged notice is not shown again.
    menu->OldSaveOpen = false;
    menu->OnConfirm(false);
    EXPECT_FALSE(menu->NoticeOpen);
    EXPECT_TRUE(menu->OldSaveOpen);
}

TEST_F(MenuScreenTest, APointerConfirmInADialogNeedsAHoveredPrompt) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.LegacySave = true;
    profile.UpgradePoints = 42;
    menu->OnConfirm(false);
    menu->OnConfirm(true);
    EXPECT_TRUE(menu->NoticeOpen);
    menu->DialogConfirmHover = true;
    menu->OnConfirm(true);
    EXPECT_FALSE(menu->NoticeOpen);

    menu->DialogConfirmHover = false;
    menu->OnConfirm(true);
    EXPECT_TRUE(menu->OldSaveOpen);
    // The keep prompt keeps the old profile and goes on.
    menu->DialogBackHover = true;
    menu->OnConfirm(true);
    EXPECT_FALSE(menu->OldSaveOpen);
    EXPECT_EQ(profile.UpgradePoints, 42);
    EXPECT_FALSE(std::filesystem::exists(store.Store().PathOf(PlayerProfile::BackupFileName())));
    EXPECT_EQ(menu->PendingState, MenuScreen::StateStory);
}

TEST_F(MenuScreenTest, AKeyConfirmInTheOldSaveDialogResetsOnlyAfterTheBackupIsWritten) {
    PlayerProfile& profile = PlayerProfile::Instance();
    const auto openOldSave = [&] {
        profile.LegacySave = true;
        profile.MenuFlagA = true;
        profile.UpgradePoints = 42;
        menu->OnConfirm(false);
        ASSERT_TRUE(menu->OldSaveOpen);
        ASSERT_FALSE(menu->NoticeOpen);
    };
    const std::filesystem::path backup = store.Store().PathOf(PlayerProfile::BackupFileName());

    // The backup cannot be written (a folder is in its way): the profile is kept.
    std::filesystem::create_directories(backup);
    openOldSave();
    menu->DialogBackHover = true;
    menu->OnConfirm(false);
    EXPECT_FALSE(menu->OldSaveOpen);
    EXPECT_EQ(profile.UpgradePoints, 42);
    EXPECT_TRUE(profile.LegacySave);
    std::filesystem::remove(backup);

    TearDown();
    SetUp();
    openOldSave();
    menu->DialogBackHover = true;
    menu->OnConfirm(false);
    EXPECT_FALSE(menu->OldSaveOpen);
    EXPECT_FALSE(profile.LegacySave);
    EXPECT_NE(profile.UpgradePoints, 42);
    const PlatformServices::Slot saved = PlatformServices::LoadLocal(PlayerProfile::BackupFileName().c_str());
    ASSERT_TRUE(saved.has_value());
    PlayerProfile copy;
    copy.ReadRecord(*saved);
    EXPECT_EQ(copy.UpgradePoints, 42);
    // The reset profile was saved over the slot.
    PlayerProfile stored;
    stored.LoadFrom(PlatformServices::Instance().GetSlot2Data());
    EXPECT_EQ(stored.UpgradePoints, profile.UpgradePoints);
    EXPECT_EQ(menu->PendingState, MenuScreen::StateStory);
}

TEST_F(MenuScreenTest, DirectionsFollowTheCursorTableAndTheSideEntryLeavesFullScreen) {
    struct Move {
        void (MenuScreen::*action)();
        std::int32_t from;
        std::int32_t to;
    };
    const std::vector<Move> moves = {
        {&MenuScreen::OnUp, 0, 2},   {&MenuScreen::OnDown, 0, 1},  {&MenuScreen::OnLeft, 0, 0},
        {&MenuScreen::OnRight, 0, 4}, {&MenuScreen::OnUp, 1, 0},   {&MenuScreen::OnDown, 2, 0},
        {&MenuScreen::OnRight, 2, 4}, {&MenuScreen::OnUp, 4, 4},   {&MenuScreen::OnDown, 4, 4},
        {&MenuScreen::OnLeft, 4, 4},  {&MenuScreen::OnRight, 4, 4}, {&MenuScreen::OnUp, 5, 0},
        {&MenuScreen::OnLeft, 5, 5},  {&MenuScreen::OnRight, 5, 0},
    };
    for (const Move& move : moves) {
        menu->Cursor = move.from;
        (menu.get()->*move.action)();
        EXPECT_EQ(menu->Cursor, move.to) << "from " << move.from;
    }

    menu->Cursor = MenuScreen::CursorSide;
    menu->OnConfirm(false);
    EXPECT_TRUE(GameRoot::ExitFullScreenRequested);
    EXPECT_FALSE(menu->StartRequested);
    EXPECT_EQ(menu->PendingState, MenuScreen::NoPendingState);

    menu->Cursor = MenuScreen::CursorNone;
    menu->OnConfirm(false);
    EXPECT_EQ(menu->Cursor, MenuScreen::CursorPlay);
    EXPECT_EQ(menu->PendingState, MenuScreen::NoPendingState);
}

TEST_F(MenuScreenTest, AHighlightChangeSoundsAndFlashesExceptWhenThePointerTakesItAway) {
    Run();
    TakeSounds();
    menu->OnDown();
    Run();
    EXPECT_EQ(TakeSounds(), std::vector<std::int32_t>{MenuScreen::SoundHighlight});
    EXPECT_EQ(menu->SelectFlashFrame, 1);
    EXPECT_FLOAT_EQ(menu->MusicParamA.Target, 0.2f);
    Run(3);
    EXPECT_EQ(menu->SelectFlashFrame, 2);
    Run(9);
    EXPECT_EQ(menu->SelectFlashFrame, 0);

    menu->Cursor = MenuScreen::CursorNone;
    Run();
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_EQ(menu->SelectFlashFrame, 0);
    EXPECT_FLOAT_EQ(menu->MusicParamA.Target, 0.0f);
    EXPECT_FLOAT_EQ(menu->MusicParamA.Direction, -1.0f);
}

TEST_F(MenuScreenTest, MusicParameterAEasesToTheOptionsLevelAtTwoRates) {
    menu->SetMusicTargetA(0.51f);
    float previous = 0.0f;
    float slowStep = 0.0f;
    float fastStep = 0.0f;
    int steps = 0;
    while (menu->MusicParamA.Current < 0.51f && steps < 2000) {
        menu->UpdateMusicParams(Step);
        const float moved = menu->MusicParamA.Current - previous;
        if (previous > 0.1f && previous < 0.15f) {
            slowStep = moved;
        } else if (previous > 0.25f && previous < 0.3f) {
            fastStep = moved;
        }
        previous = menu->MusicParamA.Current;
        ++steps;
    }
    EXPECT_FLOAT_EQ(menu->MusicParamA.Current, 0.51f);
    EXPECT_NEAR(slowStep, 0.04f / 60.0f, 1e-6f);
    EXPECT_NEAR(fastStep, 0.062f / 60.0f, 1e-6f);
    // About 5 s up to 0.2 and 5 s more to 0.51.
    EXPECT_NEAR(steps, 600, 3);

    // A target equal to the value is ignored; the others ease at 0.1 a second.
    menu->SetMusicTargetA(0.51f);
    EXPECT_FLOAT_EQ(menu->MusicParamA.Direction, 1.0f);
    menu->SetMusicTargetC(1.0f);
    menu->UpdateMusicParams(1.0f);
    EXPECT_FLOAT_EQ(menu->MusicParamC.Current, 0.1f);
}

TEST_F(MenuScreenTest, BackOnlyFeedsTheHiddenInputSequence) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.InputSequenceState = 0;
    const bool bonus = profile.SlotBonusFlag;
    menu->OnBack();
    EXPECT_EQ(menu->State, MenuScreen::StateMainList);
    EXPECT_FALSE(menu->IsDialogOpen());
    // Down, left, left, up, right, down, up, right, confirm, back.
    menu->OnDown();
    menu->OnLeft();
    menu->OnLeft();
    menu->OnUp();
    menu->OnRight();
    menu->OnDown();
    menu->OnUp();
    menu->OnRight();
    menu->OnConfirm(false);
    EXPECT_EQ(profile.SlotBonusFlag, bonus);
    menu->OnBack();
    EXPECT_NE(profile.SlotBonusFlag, bonus);
    EXPECT_EQ(menu->State, MenuScreen::StateMainList);
    EXPECT_FALSE(menu->StartRequested);
    EXPECT_EQ(menu->PendingState, MenuScreen::NoPendingState);
}

TEST_F(MenuScreenTest, ActionsWaitForAnIdleTransition) {
    ScreenTransition::Instance().Start(false);
    menu->OnDown();
    menu->OnConfirm(false);
    menu->OnBack();
    EXPECT_EQ(menu->Cursor, MenuScreen::CursorPlay);
    EXPECT_EQ(menu->PendingState, MenuScreen::NoPendingState);
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(MenuScreenTest, OptionsAndCreditsOpenAndCloseWithTheirSoundsAndMusic) {
    menu->Cursor = MenuScreen::CursorOptions;
    menu->OnConfirm(false);
    EXPECT_TRUE(menu->OptionsOpen);
    EXPECT_FLOAT_EQ(menu->MusicParamA.Target, 0.51f);
    EXPECT_EQ(OptionsScreen::Instance().Tab, 1);
    EXPECT_EQ(TakeSounds(), std::vector<std::int32_t>{MenuScreen::SoundOpen});
    // The list's cursor stays while the options take the directions.
    menu->OnDown();
    EXPECT_EQ(menu->Cursor, MenuScreen::CursorOptions);
    menu->OptionsOpen = false;

    TextOverlayPanel& roll = TextOverlayPanel::Instance();
    const bool order = roll.AlternateOrder();
    menu->Cursor = MenuScreen::CursorCredits;
    Run();
    EXPECT_EQ(TakeSounds(), std::vector<std::int32_t>{MenuScreen::SoundHighlight});
    menu->OnConfirm(false);
    EXPECT_TRUE(menu->CreditsOpen);
    EXPECT_NE(roll.AlternateOrder(), order);
    EXPECT_FLOAT_EQ(menu->MusicParamC.Target, 1.0f);
    Run(90);
    EXPECT_LT(roll.ScrollY(), 0.0f);
    menu->OnBack();
    EXPECT_FALSE(menu->CreditsOpen);
    EXPECT_FLOAT_EQ(menu->MusicParamC.Target, 0.5f);
    EXPECT_EQ(TakeSounds(), (std::vector<std::int32_t>{MenuScreen::SoundOpen, MenuScreen::SoundClose}));
    EXPECT_EQ(menu->State, MenuScreen::StateMainList);
}

}  // namespace
}  // namespace game
