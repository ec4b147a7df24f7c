#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/host/KeyboardInput.h"
#include "framework/host/MouseFeed.h"
#include "game/core/FloorOverlayPanel.h"
#include "game/core/FloorsSeam.h"
#include "game/core/GameRoot.h"
#include "game/core/GameSeams.h"
#include "game/core/ScreenTransition.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/floors/RoomDoor.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GameSettings.h"
#include "game/menus/MenuScreen.h"
#include "game/menus/MenuSubPanel.h"
#include "game/services/FmodKitApi.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/TinyMt32Generator.h"
#include "game/world/Player.h"
#include "platform/uikit/UIBundle.h"
#include "tests/support/game/GameRootFixture.h"

namespace game {
namespace {

// Keys of the default bindings.
constexpr std::int32_t ConfirmKey = 13;
constexpr std::int32_t LeftKey = 65;
constexpr std::int32_t RightKey = 68;
constexpr std::int32_t JumpKey = 32;
constexpr std::int32_t MapKey = 9;
// The upgrade that allows travelling by the map.
constexpr std::uint32_t MapTravelOption = 1u << 1;

void HoldKeys(std::vector<std::int32_t> keys) {
    fw::KeyboardInput::SetKeys(std::make_shared<const std::vector<std::int32_t>>(std::move(keys)));
}

// The product's floors, each floor generated from a fixed seed so that every run of the test meets the
// same layouts (the game seeds its random source from the platform). The seed is set inside the
// start-floor task, while the main thread leaves the random source alone.
class SeededFloors final : public FloorsSeam {
public:
    explicit SeededFloors(FloorsSeam& inner) : inner_(inner) {}

    void StartFloor() override {
        RandomSource::Instance().Generator() = TinyMt32Generator(nextSeed_++);
        inner_.StartFloor();
    }
    void UpdateFloor(float dt, bool platformActive) override { inner_.UpdateFloor(dt, platformActive); }
    void DrawFloor(fw::QuadBatch& batch) override { inner_.DrawFloor(batch); }
    void DrawFloorUi(fw::QuadBatch& batch) override { inner_.DrawFloorUi(batch); }
    void DrawPauseMenu(fw::QuadBatch& batch) override { inner_.DrawPauseMenu(batch); }
    float GetFlashAlpha() override { return inner_.GetFlashAlpha(); }
    bool IsRunOver() override { return inner_.IsRunOver(); }
    std::int32_t GetFloorState() override { return inner_.GetFloorState(); }
    bool HasRunEnded() override { return inner_.HasRunEnded(); }
    bool IsPauseOpen() override { return inner_.IsPauseOpen(); }
    bool IsPauseOptionsOpen() override { return inner_.IsPauseOptionsOpen(); }
    void StopCurrentRoomSounds() override { inner_.StopCurrentRoomSounds(); }
    void RecordRunUnlock() override { inner_.RecordRunUnlock(); }
    void ClearItemMarkers() override { inner_.ClearItemMarkers(); }
    void ValidateSoundHandles() override { inner_.ValidateSoundHandles(); }
    Room* CurrentRoom() override { return inner_.CurrentRoom(); }
    void NotifyCurrentRoomObjects() override { inner_.NotifyCurrentRoomObjects(); }
    Player* GetPlayer() override { return inner_.GetPlayer(); }
    void LoadRoomLibrary() override { inner_.LoadRoomLibrary(); }
    void LoadLayoutParameters() override { inner_.LoadLayoutParameters(); }

private:
    FloorsSeam& inner_;
    std::int32_t nextSeed_ = 1;
};

// The product's game object with its own neighbours (the floors seeded), on the headless platform and
// the generated sample bundle, driven display refresh by display refresh and by the keyboard and the
// mouse through their real devices.
class BootToPlay : public testsupport::GameRootFixture {
protected:
    void SetUpScreen() override {
        platform::UIBundle::SetResourcePath(STONEWAKE_BUNDLE_DIR);
        FmodKitApi::SetLibraryPath(STONEWAKE_AUDIOKIT_LIBRARY);
    }
    GameSeams MakeSeams() override {
        GameSeams seams = ProductionSeams();
        floors_ = std::make_unique<SeededFloors>(*seams.floors);
        seams.floors = floors_.get();
        return seams;
    }
    void TearDown() override {
        fw::KeyboardInput::SetKeys(nullptr);
        fw::MouseFeed::ReleaseButtons();
        GameRootFixture::TearDown();
        floors_.reset();
    }

    std::unique_ptr<SeededFloors> floors_;

    // Display refreshes (each runs the host's tick and the main-thread work queued by the worker)
    // with a pause between them, so the worker's bodies get on as they would between real frames.
    bool Play(const std::function<bool()>& condition, int maxRefreshes) {
        for (int i = 0; i < maxRefreshes; ++i) {
            if (condition()) {
                return true;
            }
            StepFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return condition();
    }

    // From the start of a floor's task: the floor is on the level, the player appears at the fresh
    // start, lands, walks through a side door and the room switches once the overlay has closed.
    void PlayFloor(std::int32_t level, bool walk) {
        SCOPED_TRACE("level " + std::to_string(level));
        Floor& floor = Floor::Instance();
        ScreenTransition& transition = ScreenTransition::Instance();
        ASSERT_TRUE(Play([&] { return floor.IsReady(); }, 20000)) << "the floor never got ready";
        EXPECT_EQ(PlayerProfile::Instance().GameMode, level);

        ASSERT_NE(floor.GetPlayer(), nullptr);
        ASSERT_NE(floor.CurrentRoom(), nullptr);
        Player& player = *floor.GetPlayer();
        // The first floor update can run in the refresh that publishes the floor: by then the player
        // may have dropped straight down from the start.
        EXPECT_EQ(player.GetPosition().X, 168.0f);
        EXPECT_GE(player.GetPosition().Y, 104.0f);
        const std::int32_t startX = floor.CurrentRoomX();
        const std::int32_t startY = floor.CurrentRoomY();
        EXPECT_EQ(floor.MapCells()->At(startX, startY), Floor::CellVisited);

        ASSERT_TRUE(Play([&] { return player.IsOnGround(); }, 600)) << "the player never landed";
        if (!walk) {
            return;
        }
        ASSERT_TRUE(Play([&] { return transition.IsClear(); }, 2000)) << "the cover never lifted";

        const Room& start = *floor.CurrentRoom();
        const std::int32_t side = start.DoorOnSide(Floor::SideRight)->Exists()  ? Floor::SideRight
                                  : start.DoorOnSide(Floor::SideLeft)->Exists() ? Floor::SideLeft
                                                                                : 0;
        ASSERT_NE(side, 0) << "the start room has no side door";
        const std::int32_t walkKey = side == Floor::SideRight ? RightKey : LeftKey;
        int refresh = 0;
        const bool crossed = Play(
            [&] {
                ++refresh;
                HoldKeys(refresh % 40 < 20 ? std::vector<std::int32_t>{walkKey}
                                           : std::vector<std::int32_t>{walkKey, JumpKey});
                return floor.transitionPhase != 0;
            },
            3000);
        HoldKeys({});
        ASSERT_TRUE(crossed) << "the player never crossed the door; at (" << player.GetPosition().X << ", "
                             << player.GetPosition().Y << ")";
        const std::int32_t targetX = floor.targetRoomX;
        const std::int32_t targetY = floor.targetRoomY;
        EXPECT_EQ(targetX, startX + (side == Floor::SideRight ? 1 : -1));
        EXPECT_EQ(targetY, startY);

        FloorOverlayPanel& overlay = FloorOverlayPanel::Instance();
        bool switchedEarly = false;
        ASSERT_TRUE(Play(
            [&] {
                if (floor.transitionPhase == 1 && !overlay.IsClosedSettled()) {
                    switchedEarly = switchedEarly || floor.CurrentRoomX() != startX;
                }
                return floor.CurrentRoomX() == targetX && floor.CurrentRoomY() == targetY;
            },
            600))
            << "the room never switched";
        EXPECT_FALSE(switchedEarly);

        EXPECT_EQ(floor.MapCells()->At(startX, startY), Floor::CellVisited);
        EXPECT_EQ(floor.MapCells()->At(targetX, targetY), Floor::CellVisited);
        ASSERT_TRUE(Play([&] { return floor.transitionPhase == 0; }, 600));
        EXPECT_EQ(floor.CurrentRoom(), floor.Rooms()->At(targetX, targetY).get());

        TravelBackByMap(startX, startY, side);
    }

    // A press or release of the mouse's primary button at a point of the 480x270 game screen, in the
    // back buffer's pixels as the desktop backend hands them in.
    static void MouseButton(bool down, fw::IntPoint2 at) {
        const fw::IntRect screen = GameRoot::ScreenRect;
        const auto pixel = [&](std::int32_t unit, std::int32_t origin) {
            return origin + (2 * unit + 1) * screen.Width / (2 * 480);
        };
        const std::int32_t x = pixel(at.X, screen.X);
        const std::int32_t y = pixel(at.Y, screen.Y);
        if (down) {
            fw::MouseFeed::ButtonDown(fw::MouseFeed::PrimaryButton, x, y);
        } else {
            fw::MouseFeed::ButtonUp(fw::MouseFeed::PrimaryButton, x, y);
        }
    }

    // From the room beyond the start room's side door: once its fight is over, the map key opens the
    // map, the cursor key moves the cursor onto the visited start room, a click on the travel prompt
    // takes the player there, and it enters the start room through the door that faces the room it
    // came from.
    void TravelBackByMap(std::int32_t startX, std::int32_t startY, std::int32_t side) {
        Floor& floor = Floor::Instance();
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.UnlockedOptions |= MapTravelOption;
        profile.EnabledOptions |= MapTravelOption;
        // The room's fight ends (its actors fall as they come) and any arrival line is read on with the
        // attack button (the mouse's primary button).
        int refresh = 0;
        const bool calm = Play(
            [&] {
                ++refresh;
                ManagerS2::Instance().DefeatNonFeatured();
                const bool lineShows = !DialogueBox::Instance().IsIdle();
                if (lineShows && refresh % 20 == 0) {
                    MouseButton(true, {4, 4});
                } else if (refresh % 20 == 2) {
                    MouseButton(false, {4, 4});
                }
                return floor.roomDone && !lineShows && floor.AreLineTimersIdle() &&
                       !floor.CurrentRoom()->AnyDoorLocked() && ScreenTransition::Instance().IsClear();
            },
            6000);
        fw::MouseFeed::ReleaseButtons();
        ASSERT_TRUE(calm) << "the room never calmed down: done " << floor.roomDone << ", line "
                          << !DialogueBox::Instance().IsIdle() << ", timers " << floor.AreLineTimersIdle()
                          << ", doors locked " << floor.CurrentRoom()->AnyDoorLocked() << ", actors "
                          << ManagerS2::Instance().ActorCount();
        Play([] { return false; }, 2);

        const auto hold = [&](std::vector<std::int32_t> keys, int refreshes) {
            HoldKeys(std::move(keys));
            Play([] { return false; }, refreshes);
        };
        hold({MapKey}, 2);
        hold({}, 2);
        ASSERT_TRUE(floor.IsMapOpen()) << "the map key did not open the map";
        const std::int32_t currentX = floor.CurrentRoomX();
        // The cursor starts on the current room; the key toward the start room moves it there.
        hold({side == Floor::SideRight ? LeftKey : RightKey}, 1);
        hold({}, 2);
        EXPECT_EQ(floor.mapCursorX, startX);
        EXPECT_EQ(floor.mapCursorY, startY);
        ASSERT_TRUE(floor.CanTravelByMap());

        // Without a pad, travel is a click on the map's travel prompt: the prompt's right end sits below
        // the map panel, moved right and up as the touch layout has it. The press puts the pointer on it
        // (the map's draw lights the prompt), the release clicks.
        UiManager& ui = UiManager::Instance();
        const fw::IntRect panel = ui.Map.MapPanelRect;
        const fw::IntPoint2 prompt((480 - panel.Width) / 2 + panel.Width - 7 + 20 - 1,
                                   (270 - panel.Height) / 2 + panel.Height - 21 + 2);
        MouseButton(true, prompt);
        Play([] { return false; }, 2);
        EXPECT_TRUE(ui.IsMapPromptHovered()) << "the pointer at (" << prompt.X << ", " << prompt.Y
                                             << ") is not over the travel prompt";
        MouseButton(false, prompt);
        const bool travelling = Play([&] { return floor.mapTravel || floor.transitionPhase != 0; }, 60);
        fw::MouseFeed::ReleaseButtons();
        ASSERT_TRUE(travelling) << "the click on the travel prompt started no travel: map open " << floor.IsMapOpen()
                                << ", can travel " << floor.CanTravelByMap() << ", cursor " << floor.mapCursorX
                                << ", room " << floor.CurrentRoomX();

        ASSERT_TRUE(Play([&] { return floor.CurrentRoomX() == startX && floor.CurrentRoomY() == startY; }, 3000))
            << "map travel never reached the start room (still at " << floor.CurrentRoomX() << ")";
        EXPECT_NE(currentX, startX);
        const Room& start = *floor.CurrentRoom();
        const Player& player = *floor.GetPlayer();
        EXPECT_EQ(floor.LastSafePosition().X, start.EntryPosition(side, 0.0f, player).X)
            << "the player did not enter through the door facing the room it left";
        EXPECT_EQ(side == Floor::SideRight, player.GetPosition().X > 168.0f);
        ASSERT_TRUE(Play([&] { return floor.transitionPhase == 0; }, 600));
        EXPECT_FALSE(floor.IsMapOpen());
    }

    // Ends the floor's run as its end does (the flag, then the cover) and lets the flow start the next.
    void EndFloor() {
        Floor::Instance().runEnded = true;
        ScreenTransition::Instance().Start(false);
        ASSERT_TRUE(Play([] { return !Floor::Instance().IsReady(); }, 2000)) << "no next floor was started";
    }

    // One press and release of a key, each held for a few refreshes.
    void Press(std::int32_t key) {
        HoldKeys({key});
        Play([] { return false; }, 6);
        HoldKeys({});
        Play([] { return false; }, 6);
    }
};

TEST_F(BootToPlay, ARunGoesFromTheTitleThroughTheGuidedTheGeneratedAndTheBaseLevel) {
    ScreenTransition& transition = ScreenTransition::Instance();
    ASSERT_TRUE(Play([&] { return root->Phase() == 4 && transition.IsClear(); }, 20000))
        << "the title never came up (phase " << root->Phase() << ")";
    // The first key press on the title card makes the keyboard the active device, loads the profile,
    // the bindings and the settings, and leads to the main list.
    MenuScreen& title = MenuScreen::Instance();
    EXPECT_EQ(title.State, MenuScreen::StateTitleCard);
    HoldKeys({ConfirmKey});
    ASSERT_TRUE(Play([] { return InputBindings::Instance().GetActiveDevice() != nullptr; }, 600));
    HoldKeys({});
    ASSERT_TRUE(Play([&] { return title.State == MenuScreen::StateMainList && transition.IsClear(); }, 600))
        << "the title card was never passed";

    // "Play" on a fresh profile goes through the intro story, hurried along with confirm, to the
    // guided level.
    // A pointer seen by the first draw leaves no entry highlighted; a confirm then highlights play.
    for (int press = 0; press < 2 && title.PendingState != MenuScreen::StateStory; ++press) {
        Press(ConfirmKey);
    }
    ASSERT_EQ(title.PendingState, MenuScreen::StateStory) << "play did not lead to the intro story";
    ASSERT_TRUE(Play([&] { return title.State == MenuScreen::StateStory; }, 600)) << "the story never came up";
    int refresh = 0;
    ASSERT_TRUE(Play(
        [&] {
            ++refresh;
            HoldKeys(refresh % 12 < 6 ? std::vector<std::int32_t>{ConfirmKey} : std::vector<std::int32_t>{});
            return root->Phase() == 5;
        },
        6000))
        << "no run started from the title";
    HoldKeys({});
    EXPECT_TRUE(MenuSubPanel::Instance().IsFinished());
    // The guided level holds its cover for the guide's introduction, which this test does not play.
    PlayFloor(4, false);
    if (HasFatalFailure()) {
        return;
    }

    // The introduction's end leads to the first generated level.
    EndFloor();
    PlayFloor(0, true);
    if (HasFatalFailure()) {
        return;
    }

    // The end of the last stage leads to the base level between runs (its rooms are stacked: no side
    // door to walk through).
    PlayerProfile::Instance().GameMode = 7;
    PlayerProfile::Instance().SelectionsActive = false;
    EndFloor();
    PlayFloor(1, false);
}

}  // namespace
}  // namespace game
