/*
 * Counts the live sound instances in the real sound manager's studio to check that selecting a map
 * cell on the shared UiManager makes a sound only when the cell changes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/interface/UiManager.h"
#include "game/services/SoundManager.h"
#include "tests/support/game/SoundKitFixture.h"

namespace game {
namespace {

using testsupport::AudioKitTestHooks;

// Selection sounds through the game's own sound manager on the audio kit the build made.
class MapSelectionSoundTest : public testsupport::SoundKitFixture {
protected:
    void SetUp() override {
        SoundKitFixture::SetUp();
        StartSoundManager(SoundManager::Instance());
        // A fatal assertion in a helper ends only that helper, so SetUp has to stop itself here.
        // The copy is then never made, and TearDown must cope with a null saved_.
        if (HasFatalFailure()) {
            return;
        }
        saved_ = std::make_unique<UiManager>(UiManager::Instance());
    }
    void TearDown() override {
        if (saved_) {
            UiManager::Instance() = *saved_;
        }
        SoundManager::Instance().Shutdown();
        SoundKitFixture::TearDown();
    }
    static std::int32_t Instances() { return AudioKitTestHooks::InstanceCount(SoundManager::Instance().GetStudio()); }

private:
    std::unique_ptr<UiManager> saved_;
};

TEST_F(MapSelectionSoundTest, OnlyAMoveOfTheSelectionSounds) {
    UiManager& ui = UiManager::Instance();
    ui.SelectMapCell(2, 3, true);
    // The test compares against this count, so it doesn't matter how many instances the first
    // selection started.
    const std::int32_t afterFirst = Instances();
    ui.SelectMapCell(2, 3, false);
    EXPECT_EQ(Instances(), afterFirst) << "the same cell again is silent";
    ui.SelectMapCell(3, 3, false);
    EXPECT_EQ(Instances(), afterFirst + 1);
}

}  // namespace
}  // namespace game
