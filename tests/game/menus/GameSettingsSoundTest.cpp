/*
 * Plays events on the test audio kit and reads back the gain that each volume setter leaves: the
 * value clamped to 0 through 10, then divided by ten. The sound manager is initialised and its
 * bank loaded first.
 */
#include <gtest/gtest.h>

#include "game/menus/GameSettings.h"
#include "game/services/SoundManager.h"
#include "tests/support/game/SoundKitFixture.h"

namespace game {
namespace {

using testsupport::AudioKitTestHooks;

// The volume setters reach the game's sound manager, as the options screen's changes do.
class GameSettingsSoundTest : public testsupport::SoundKitFixture {
protected:
    void TearDown() override {
        SoundManager::Instance().Shutdown();
        SoundKitFixture::TearDown();
    }
};

TEST_F(GameSettingsSoundTest, VolumeSettersSetTheBusesToTenths) {
    SoundManager& sound = SoundManager::Instance();
    ASSERT_TRUE(sound.Initialize());
    sound.LoadBank(0);
    // Ten updates at most, so a load that does not finish fails the assertion below instead of
    // looping for ever.
    for (int step = 0; step < 10 && sound.IsLoadingBanks(); ++step) {
        sound.Update();
    }
    ASSERT_FALSE(sound.IsLoadingBanks());
    const FmodEventInstanceHandle music = sound.Play(2);
    GameSettings s(platform::CultureInfo{"en", 0x409});
    s.SetMusicVolume(12);
    EXPECT_EQ(s.MusicVolume(), 10);
    EXPECT_FLOAT_EQ(AudioKitTestHooks::Info(music).gain, 1.0f);
    s.SetMusicVolume(-3);
    EXPECT_EQ(s.MusicVolume(), 0);
    EXPECT_FLOAT_EQ(AudioKitTestHooks::Info(music).gain, 0.0f);
    s.SetMusicVolume(7);
    EXPECT_FLOAT_EQ(AudioKitTestHooks::Info(music).gain, 0.7f);
    s.SetSoundVolume(4);
    // Played after the setter, so a new event starts at 4 / 10 = 0.4; the music was already
    // playing when its gain changed.
    EXPECT_FLOAT_EQ(AudioKitTestHooks::Info(sound.Play(30)).gain, 0.4f);
}

}  // namespace
}  // namespace game
