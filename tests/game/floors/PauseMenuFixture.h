/*
 * Puts the shared singletons into one known state around each pause menu test and records the
 * menu's sounds. SetUp and TearDown both go through ResetFloor, so changes a test makes to the
 * floor's menu fields do not reach the next one. Tests act on the floor reference and collect the
 * sounds with TakeSounds.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "game/floors/Floor.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/OptionsScreen.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"

namespace game::pausetest {

// A floor on level 2 with its pause menu open on entry 0 (restart entry offered), no player, no
// room grid, the options screen on its first tab and the menu's sounds recorded instead of played.
class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.ClearRunSnapshot();
        profile.ClearRunFlags();
        profile.GameMode = 2;
        profile.ReturningFlag = true;
        profile.Health = 3;
        profile.MaxHealth = 6;
        InputBindings::Instance().SetActiveDevice(nullptr);
        OptionsScreen& options = OptionsScreen::Instance();
        // Assigning a new object resets the options screen's state in place, so references to the
        // singleton stay valid.
        options = OptionsScreen();
        DialogueBox::Instance().Close();
        ResetFloor();
        // The callback captures this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        Floor::SetMenuSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });
    }
    void TearDown() override {
        Floor::SetMenuSoundPlayer(nullptr);
        ResetFloor();
        InputBindings::Instance().SetActiveDevice(nullptr);
        OptionsScreen::Instance() = OptionsScreen();
        PlayerProfile::Instance().ResetToDefaults();
        PlayerProfile::Instance().ClearRunFlags();
    }

    static void ResetFloor() {
        Floor& floor = Floor::Instance();
        floor.SetPlayer(nullptr);
        floor.rooms.reset();
        floor.mapCells.reset();
        floor.pauseOpen = true;
        floor.pauseOptionsOpen = false;
        floor.pauseNoticeShown = false;
        floor.pauseConfirmShown = false;
        floor.pauseConfirmYes = false;
        floor.pauseCursor = 0;
        floor.pauseBlinkFrame = 0;
        floor.lastPointerPosition.reset();
        floor.confirmLatched = false;
        floor.backLatched = false;
        floor.floorState = 0;
        floor.upgradePanelOpen = floor.infoPanelOpen = floor.entryListOpen = false;
        floor.actionPanelOpen = floor.choicePanelOpen = floor.mapOpen = false;
    }

    // Swaps the record with an empty vector, so each call returns just the sounds since the last
    // one, in the order they were played.
    std::vector<std::int32_t> TakeSounds() {
        std::vector<std::int32_t> taken;
        taken.swap(sounds);
        return taken;
    }

    Floor& floor = Floor::Instance();
    std::vector<std::int32_t> sounds;
};

}  // namespace game::pausetest
