#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/host/KeyboardInput.h"
#include "game/core/FloorOverlayPanel.h"
#include "game/core/GameSeams.h"
#include "game/core/MenusSeam.h"
#include "game/core/ScreenTransition.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/floors/RoomDoor.h"
#include "game/menus/GameSettings.h"
#include "game/services/FmodKitApi.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"
#include "platform/uikit/UIBundle.h"
#include "tests/support/game/GameRootFixture.h"

namespace game {
namespace {

// The title menu is still a placeholder that never asks for a run. This stand-in passes every call to
// the product's menus and, once the test asks, does what the title's start entry does: it covers the
// screen and answers that a run was asked for.
class StartingTitle final : public MenusSeam {
public:
    explicit StartingTitle(MenusSeam& inner) : inner_(inner) {}

    bool start = false;

    GameSettings& Settings() override { return inner_.Settings(); }
    void UpdateMenu(bool platformActive, float dt) override {
        inner_.UpdateMenu(platformActive, dt);
        if (start && !coverStarted_) {
            coverStarted_ = true;
            ScreenTransition::Instance().Start(false);
        }
    }
    void DrawMenu(fw::QuadBatch& batch) override { inner_.DrawMenu(batch); }
    void ResetMenu() override { inner_.ResetMenu(); }
    void LoadMenuAtlas() override { inner_.LoadMenuAtlas(); }
    std::int32_t MenuState() override { return inner_.MenuState(); }
    bool MenuStartRequested() override { return start; }
    bool MenuOptionsOpen() override { return inner_.MenuOptionsOpen(); }
    bool MenuCreditsOpen() override { return inner_.MenuCreditsOpen(); }
    bool MenuDialogOpen() override { return inner_.MenuDialogOpen(); }
    void BuildOptionValueTexts() override { inner_.BuildOptionValueTexts(); }
    void UpdateOptions(float dt) override { inner_.UpdateOptions(dt); }
    void DrawOptions(fw::QuadBatch& batch) override { inner_.DrawOptions(batch); }
    void UpdateLoadingIndicator(float dt) override { inner_.UpdateLoadingIndicator(dt); }
    void DrawLoadingIndicator(fw::QuadBatch& batch) override { inner_.DrawLoadingIndicator(batch); }
    void LoadTextPanelAtlas() override { inner_.LoadTextPanelAtlas(); }
    void OpenTextPanel(std::int32_t kind) override { inner_.OpenTextPanel(kind); }
    bool IsTextPanelAtEnd() override { return inner_.IsTextPanelAtEnd(); }
    void UpdateTextPanel(bool platformActive, float dt) override { inner_.UpdateTextPanel(platformActive, dt); }
    void DrawTextPanel(fw::QuadBatch& batch) override { inner_.DrawTextPanel(batch); }
    void EnterPanelScreen() override { inner_.EnterPanelScreen(); }
    void UpdatePanelScreen(bool platformActive, float dt) override { inner_.UpdatePanelScreen(platformActive, dt); }
    void DrawPanelScreen(fw::QuadBatch& batch) override { inner_.DrawPanelScreen(batch); }
    void SetPanelScreenTint(fw::PackedColor tint) override { inner_.SetPanelScreenTint(tint); }
    void RefreshDialogueLayout() override { inner_.RefreshDialogueLayout(); }

private:
    MenusSeam& inner_;
    bool coverStarted_ = false;
};

// Keys of the default bindings.
constexpr std::int32_t ConfirmKey = 13;
constexpr std::int32_t LeftKey = 65;
constexpr std::int32_t RightKey = 68;
constexpr std::int32_t JumpKey = 32;

void HoldKeys(std::vector<std::int32_t> keys) {
    fw::KeyboardInput::SetKeys(std::make_shared<const std::vector<std::int32_t>>(std::move(keys)));
}

// The product's game object with its own neighbours (only the placeholder title stands in), on the
// headless platform and the generated sample bundle, driven display refresh by display refresh and by
// the keyboard through its real device.
class BootToPlay : public testsupport::GameRootFixture {
protected:
    void SetUpScreen() override {
        platform::UIBundle::SetResourcePath(STONEWAKE_BUNDLE_DIR);
        FmodKitApi::SetLibraryPath(STONEWAKE_AUDIOKIT_LIBRARY);
    }
    GameSeams MakeSeams() override {
        GameSeams seams = ProductionSeams();
        title_ = std::make_unique<StartingTitle>(*seams.menus);
        seams.menus = title_.get();
        return seams;
    }
    void TearDown() override {
        fw::KeyboardInput::SetKeys(nullptr);
        GameRootFixture::TearDown();
        title_.reset();
    }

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
    }

    // Ends the floor's run as its end does (the flag, then the cover) and lets the flow start the next.
    void EndFloor() {
        Floor::Instance().runEnded = true;
        ScreenTransition::Instance().Start(false);
        ASSERT_TRUE(Play([] { return !Floor::Instance().IsReady(); }, 2000)) << "no next floor was started";
    }

    std::unique_ptr<StartingTitle> title_;
};

TEST_F(BootToPlay, ARunGoesFromTheTitleThroughTheGuidedTheGeneratedAndTheBaseLevel) {
    ScreenTransition& transition = ScreenTransition::Instance();
    ASSERT_TRUE(Play([&] { return root->Phase() == 4 && transition.IsClear(); }, 20000))
        << "the title never came up (phase " << root->Phase() << ")";
    // The first key press at the title makes the keyboard the active device.
    HoldKeys({ConfirmKey});
    ASSERT_TRUE(Play([] { return InputBindings::Instance().GetActiveDevice() != nullptr; }, 600));
    HoldKeys({});
    Play([] { return false; }, 2);

    // A fresh profile starts with the guided introduction.
    title_->start = true;
    ASSERT_TRUE(Play([&] { return root->Phase() == 5; }, 600)) << "no run started from the title";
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
