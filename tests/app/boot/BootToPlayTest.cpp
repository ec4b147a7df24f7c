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
#include "game/world/Player.h"
#include "platform/gamecontroller/ControllerList.h"
#include "platform/gamecontroller/ScriptedControllerSource.h"
#include "platform/uikit/UIBundle.h"
#include "tests/support/game/GameRootFixture.h"
#include "tests/support/game/SeededFloors.h"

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

// The product's game object with its own neighbours (the floors seeded), on the headless platform and
// the generated sample bundle, driven display refresh by display refresh and by the keyboard and the
// mouse through their real devices.
class BootToPlay : public testsupport::GameRootFixture {
protected:
    void SetUpScreen() override {
        platform::UIBundle::SetResourcePath(STONEWAKE_BUNDLE_DIR);
        FmodKitApi::SetLibraryPath(STONEWAKE_AUDIOKIT_LIBRARY);
        // No controller until the test plugs one in.
        platform::ControllerList::SetSource(controllers_);
    }
    GameSeams MakeSeams() override {
        GameSeams seams = ProductionSeams();
        floors_ = std::make_unique<testsupport::SeededFloors>(*seams.floors);
        seams.floors = floors_.get();
        return seams;
    }
    void TearDown() override {
        fw::KeyboardInput::SetKeys(nullptr);
        fw::MouseFeed::ReleaseButtons();
        GameRootFixture::TearDown();
        floors_.reset();
        platform::ControllerList::SetSource(nullptr);
    }

    std::unique_ptr<testsupport::SeededFloors> floors_;
    std::shared_ptr<platform::ScriptedControllerSource> controllers_ =
        std::make_shared<platform::ScriptedControllerSource>();
    std::shared_ptr<platform::GameController> pad_;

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

        // Map travel back to the start room (entering it by the door walked through), with the keyboard
        // and the mouse; then, a gamepad plugged in, forward again into the room beyond that door.
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.UnlockedOptions |= MapTravelOption;
        profile.EnabledOptions |= MapTravelOption;
        TravelByMap(startX, startY, side, false);
        if (HasFatalFailure()) {
            return;
        }
        pad_ = controllers_->Add();
        pad_->SetExtendedGamepad(platform::ExtendedGamepad{});
        const std::int32_t opposite = side == Floor::SideRight ? Floor::SideLeft : Floor::SideRight;
        TravelByMap(targetX, targetY, opposite, true);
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

    // Clears the current room's fight (its actors fall as they come) and reads any arrival line on with
    // the attack button (the mouse's primary button), until the map may open.
    void CalmRoom() {
        Floor& floor = Floor::Instance();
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
    }

    // Holds the pad's buttons (and nothing else) for a few refreshes.
    void HoldPad(const std::function<void(platform::ExtendedGamepad&)>& press, int refreshes) {
        platform::ExtendedGamepad held;
        if (press) {
            press(held);
        }
        pad_->SetExtendedGamepad(held);
        Play([] { return false; }, refreshes);
    }

    // From a calm room, to the visited room one step to the side along the row: the map opens on the
    // map key or button, the cursor moves there by the direction key or the D-pad, and travel starts by
    // a click on the map's travel prompt (keyboard and mouse) or by confirm (gamepad). The player
    // arrives in that room through its door on enterSide.
    void TravelByMap(std::int32_t toX, std::int32_t toY, std::int32_t enterSide, bool withPad) {
        SCOPED_TRACE(withPad ? "map travel with the gamepad" : "map travel with the keyboard and mouse");
        Floor& floor = Floor::Instance();
        CalmRoom();
        if (HasFatalFailure()) {
            return;
        }
        const std::int32_t fromX = floor.CurrentRoomX();
        const bool toLeft = toX < fromX;
        const auto hold = [&](std::vector<std::int32_t> keys, int refreshes) {
            HoldKeys(std::move(keys));
            Play([] { return false; }, refreshes);
        };
        if (withPad) {
            HoldPad([](platform::ExtendedGamepad& p) { p.buttonB.isPressed = true; }, 3);
            HoldPad({}, 2);
        } else {
            hold({MapKey}, 2);
            hold({}, 2);
        }
        ASSERT_TRUE(floor.IsMapOpen()) << "the map key did not open the map";
        // The cursor starts on the current room; the direction toward the other room moves it there.
        if (withPad) {
            HoldPad([&](platform::ExtendedGamepad& p) { (toLeft ? p.dpad.left : p.dpad.right).isPressed = true; }, 1);
            HoldPad({}, 2);
        } else {
            hold({toLeft ? LeftKey : RightKey}, 1);
            hold({}, 2);
        }
        EXPECT_EQ(floor.mapCursorX, toX);
        EXPECT_EQ(floor.mapCursorY, toY);
        ASSERT_TRUE(floor.CanTravelByMap());

        if (withPad) {
            HoldPad([](platform::ExtendedGamepad& p) { p.buttonA.isPressed = true; }, 1);
        } else {
            // Without a pad, travel is a click on the map's travel prompt: its right end sits below the
            // map panel, moved right and up as the touch layout has it. The press puts the pointer on it
            // (the map's draw lights the prompt), the release clicks.
            UiManager& ui = UiManager::Instance();
            const fw::IntRect panel = ui.Map.MapPanelRect;
            const fw::IntPoint2 prompt((480 - panel.Width) / 2 + panel.Width - 7 + 20 - 1,
                                       (270 - panel.Height) / 2 + panel.Height - 21 + 2);
            MouseButton(true, prompt);
            Play([] { return false; }, 2);
            EXPECT_TRUE(ui.IsMapPromptHovered())
                << "the pointer at (" << prompt.X << ", " << prompt.Y << ") is not over the travel prompt";
            MouseButton(false, prompt);
        }
        const bool travelling = Play([&] { return floor.mapTravel || floor.transitionPhase != 0; }, 60);
        fw::MouseFeed::ReleaseButtons();
        if (withPad) {
            HoldPad({}, 1);
        }
        ASSERT_TRUE(travelling) << "no travel started: map open " << floor.IsMapOpen() << ", can travel "
                                << floor.CanTravelByMap() << ", cursor " << floor.mapCursorX << ", room "
                                << floor.CurrentRoomX();

        ASSERT_TRUE(Play([&] { return floor.CurrentRoomX() == toX && floor.CurrentRoomY() == toY; }, 3000))
            << "map travel never reached the room (still at " << floor.CurrentRoomX() << ")";
        const Room& room = *floor.CurrentRoom();
        const Player& player = *floor.GetPlayer();
        EXPECT_EQ(floor.LastSafePosition().X, room.EntryPosition(enterSide, 0.0f, player).X)
            << "the player did not enter through the door facing the room it left";
        EXPECT_EQ(enterSide == Floor::SideRight, player.GetPosition().X > 168.0f);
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
