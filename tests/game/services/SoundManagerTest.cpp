/*
 * Checks the sound manager's bookkeeping against what the kit itself reports through its test
 * hooks: bank states, event lookup, the current music, parameters, bus gains and handle validity.
 * The normal order is Initialize, LoadBank, then two Updates, the first resolving the events and
 * the second making the banks ready. Tests about loading go through these steps themselves, while
 * the others begin with StartManager. Calls outside that order are expected to do nothing or
 * answer the empty handle, but an event or bank number out of range throws.
 */
#include "game/services/SoundManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "framework/base/Errors.h"
#include "framework/host/MainThreadDispatch.h"
#include "game/core/ContentNames.h"
#include "game/menus/GameSettings.h"
#include "tests/support/game/SoundKitFixture.h"
#include "tools/writers/AudioBankWriter.h"

namespace game {
namespace {

using testsupport::AudioKitTestHooks;

class SoundManagerTest : public testsupport::SoundKitFixture {
protected:
    // Reads the value back from the kit by name. The index follows the table of parameter names:
    // the tests use 0 and 1 for the stage parameters A and B, 5 for track one's C and 8 for the
    // instance parameter B.
    static float Param(FmodEventInstanceHandle instance, std::size_t index) {
        return AudioKitTestHooks::Parameter(instance, ContentNames::EventParameterNames[index]);
    }
    // Counts the writes the instance has received, which shows a write even where the value stays
    // the same, such as 0 set over 0.
    static int Sets(FmodEventInstanceHandle instance) { return AudioKitTestHooks::Info(instance).parameterSets; }
};

TEST_F(SoundManagerTest, BeforeInitializeEveryCallIsHarmlessAndPlayAnswersTheEmptyHandle) {
    SoundManager& sound = Manager();
    EXPECT_EQ(sound.Play(5), FmodEventInstanceHandle::Empty);
    EXPECT_FALSE(FmodEventInstanceHandle::Empty.IsValid());
    sound.LoadBank(0);
    sound.Update();
    sound.SuspendMixer();
    sound.ResumeMixer();
    sound.StopInstance(FmodEventInstanceHandle::Empty, true);
    sound.SetPrimaryBusVolume(0.3f);
    sound.SetStageMusicParamA(1.0f);
    sound.UnloadBank(0);
    sound.Shutdown();
    EXPECT_FALSE(sound.IsLoadingBanks());
    EXPECT_EQ(sound.GetBankLoadingState(0), AUDIOKIT_LOADING_STATE_UNLOADED);
    EXPECT_EQ(sound.GetBankState(1), SoundManager::BankNotLoaded);
    // The range check comes before the check for a started kit: Play(5) above answers the empty
    // handle, while 758, one past the last event, throws.
    EXPECT_THROW(sound.Play(758), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(sound.Play(-1), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(sound.LoadBank(2), fw::ArgumentOutOfRangeError);
}

TEST_F(SoundManagerTest, StartUpLoadsBothBanksResolvesEveryEventAndAppliesTheVolumeSettings) {
    // Set before the banks load, because loading applies them. The settings count in tenths, so 7
    // and 3 become the gains 0.7 and 0.3 checked at the end.
    GameSettings::Instance().SetMusicVolume(7);
    GameSettings::Instance().SetSoundVolume(3);
    SoundManager& sound = Manager();
    ASSERT_TRUE(sound.Initialize());
    EXPECT_TRUE(sound.Initialize()) << "a second call only answers";
    EXPECT_EQ(sound.Play(22), FmodEventInstanceHandle::Empty) << "nothing is resolved before the banks load";
    sound.LoadBank(0);
    EXPECT_TRUE(sound.IsLoadingBanks());
    EXPECT_EQ(sound.GetBankState(0), SoundManager::BankRequested);
    EXPECT_EQ(sound.GetBankState(1), SoundManager::BankRequested) << "bank 0 brings bank 1 along";
    // The first Update finds the banks loaded, resolves the events and requests the sample data;
    // the banks count as loading until the next one.
    sound.Update();
    EXPECT_EQ(sound.GetBankState(0), SoundManager::BankSamplesRequested);
    EXPECT_TRUE(sound.IsLoadingBanks());
    for (std::int32_t n = 1; n < SoundManager::EventCount; ++n) {
        ASSERT_TRUE(sound.GetEvent(n).IsValid()) << n;
    }
    EXPECT_FALSE(sound.GetEvent(0).HasHandle()) << "silence has no event";
    sound.Update();
    EXPECT_FALSE(sound.IsLoadingBanks());
    EXPECT_EQ(sound.GetBankState(0), SoundManager::BankReady);
    EXPECT_EQ(sound.GetBankState(1), SoundManager::BankReady);

    const FmodEventInstanceHandle music = sound.Play(3);
    const FmodEventInstanceHandle effect = sound.Play(400);
    EXPECT_FLOAT_EQ(AudioKitTestHooks::Info(music).gain, 0.7f);
    EXPECT_FLOAT_EQ(AudioKitTestHooks::Info(effect).gain, 0.3f);
    // Number 0 is in range and stands for silence, so it answers the empty handle instead of
    // throwing.
    EXPECT_EQ(sound.Play(0), FmodEventInstanceHandle::Empty);
}

TEST_F(SoundManagerTest, ANewMusicFadesTheOldOneOutAndSetsItsParametersByTrack) {
    StartManager();
    SoundManager& sound = Manager();
    const FmodEventInstanceHandle three = sound.Play(3);
    ASSERT_TRUE(three.IsValid());
    EXPECT_EQ(Sets(three), 3);
    const FmodEventInstanceHandle five = sound.Play(5);
    // Stopping, not stopped: the old track is still fading while the new one is already current.
    EXPECT_EQ(AudioKitTestHooks::Info(three).state, AUDIOKIT_TEST_INSTANCE_STOPPING);
    EXPECT_EQ(sound.GetCurrentMusic(), five);
    EXPECT_EQ(sound.GetCurrentMusicNumber(), 5);
    EXPECT_EQ(Sets(five), 3);
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(Param(five, p), 0.0f);
    }

    struct Case {
        std::int32_t layerMode;
        float expectedA;
    };
    // Layer mode 2 pins parameter A at 1 and mode 1 pins it at 0, so the 0.6 sent later has no
    // effect there. In mode 0 the parameter starts at 0 and follows the call. Parameter B follows
    // its setter in all three modes.
    for (const Case c : {Case{2, 1.0f}, Case{1, 0.0f}, Case{0, 0.0f}}) {
        GameSettings::Instance().SetMusicLayerMode(c.layerMode);
        const FmodEventInstanceHandle stage = sound.Play(8);
        EXPECT_EQ(Param(stage, 0), c.expectedA) << c.layerMode;
        sound.SetStageMusicParamA(0.6f);
        EXPECT_EQ(Param(stage, 0), c.layerMode == 0 ? 0.6f : c.expectedA) << c.layerMode;
        sound.SetStageMusicParamB(0.25f);
        EXPECT_EQ(Param(stage, 1), 0.25f);
    }

    const FmodEventInstanceHandle one = sound.Play(1);
    EXPECT_EQ(Sets(one), 2) << "track one sets its parameters A and B, not C";
    sound.SetTrackOneParamC(0.5f);
    EXPECT_EQ(Param(one, 5), 0.5f);
    // The count stays at 3, two writes from Play and one from the setter above, because the
    // current track number is checked before the write.
    sound.SetStageMusicParamA(0.9f);
    EXPECT_EQ(Sets(one), 3) << "stage parameters are for tracks 2-8 only";

    // Neither track gets parameters when it starts. The setter then writes to track 9 and leaves
    // 15 alone, going by the number of the current music.
    for (const std::int32_t plain : {9, 15}) {
        const FmodEventInstanceHandle music = sound.Play(plain);
        EXPECT_EQ(Sets(music), 0) << plain;
        sound.SetTrackNineParam(0.4f);
        EXPECT_EQ(Sets(music), plain == 9 ? 1 : 0) << plain;
    }
    const FmodEventInstanceHandle current = sound.GetCurrentMusic();
    // 22 is the lowest number that counts as a sound, so playing it neither replaces nor fades the
    // current music.
    const FmodEventInstanceHandle effect = sound.Play(22);
    EXPECT_TRUE(effect.IsValid());
    EXPECT_EQ(sound.GetCurrentMusic(), current) << "a sound past 21 is no music";
    sound.SetInstanceParamB(effect, 0.3f);
    EXPECT_EQ(Param(effect, 8), 0.3f);
    sound.SetInstanceParamA(FmodEventInstanceHandle::Empty, 0.3f);
}

TEST_F(SoundManagerTest, StoppingTheCurrentMusicClearsItAndItsParametersGoNowhere) {
    StartManager();
    SoundManager& sound = Manager();
    const FmodEventInstanceHandle music = sound.Play(4);
    EXPECT_TRUE(sound.IsMusicPlaying());
    sound.StopInstance(music, false);
    EXPECT_FALSE(sound.IsMusicPlaying());
    EXPECT_EQ(sound.GetCurrentMusic(), FmodEventInstanceHandle::Empty);
    EXPECT_EQ(sound.GetCurrentMusicNumber(), 4) << "the number is kept";
    const int sets = Sets(music);
    // The kept number 4 still lies in the stage range, so it is the cleared handle that has to
    // stop this write, even though the old instance is still fading.
    sound.SetStageMusicParamA(0.5f);
    EXPECT_EQ(Sets(music), sets);
    // An immediate stop may follow a fading one; after the next Update the instance is gone, and
    // the two calls below get a stale handle.
    sound.StopInstance(music, true);
    sound.Update();
    EXPECT_FALSE(music.IsValid());
    sound.StopInstance(music, true);
    sound.PauseInstance(music);
}

TEST_F(SoundManagerTest, MutingHoldsThePrimaryBusAtZeroUntilUnmuted) {
    GameSettings::Instance().SetMusicVolume(6);
    StartManager();
    SoundManager& sound = Manager();
    const FmodEventInstanceHandle music = sound.Play(2);
    sound.MutePrimaryBus();
    EXPECT_TRUE(sound.IsMuted());
    EXPECT_EQ(AudioKitTestHooks::Info(music).gain, 0.0f);
    // A volume given while muted is dropped, not saved up: after unmuting, the gain is 0.6 from
    // the setting of 6, not 0.7.
    sound.SetPrimaryBusVolume(0.7f);
    EXPECT_EQ(AudioKitTestHooks::Info(music).gain, 0.0f);
    sound.UnmutePrimaryBus();
    EXPECT_FALSE(sound.IsMuted());
    EXPECT_FLOAT_EQ(AudioKitTestHooks::Info(music).gain, 0.6f);
    sound.SetSecondaryBusVolume(0.2f);
    EXPECT_FLOAT_EQ(AudioKitTestHooks::Info(sound.Play(30)).gain, 0.2f);
}

TEST_F(SoundManagerTest, Bank1AloneFailsOnThePathsOnlyBank0Has) {
    SoundManager& sound = Manager();
    ASSERT_TRUE(sound.Initialize());
    sound.LoadBank(1);
    EXPECT_EQ(sound.GetBankState(0), SoundManager::BankNotLoaded);
    try {
        // The lookup covers the events of both banks and throws at the first missing path, which
        // is track 1. The exception leaves the update before bank 1 moves on, so the manager still
        // reports loading afterwards.
        sound.Update();
        ADD_FAILURE() << "every path is looked up";
    } catch (const fw::GeneralError& error) {
        EXPECT_STREQ(error.what(), "resolving sound event event:/Music/Track01: AUDIOKIT_ERR_EVENT_NOT_FOUND");
    }
    EXPECT_TRUE(sound.IsLoadingBanks());
}

TEST_F(SoundManagerTest, Bank1AloneLoadsWithoutTheMusicBusAndBank0CountsAsSettled) {
    // A bank 1 that holds every event, all on the sound bus.
    const std::vector<std::string> parameters(ContentNames::EventParameterNames.begin(),
                                              ContentNames::EventParameterNames.end());
    std::vector<testsupport::AudioBankWriter::Event> all;
    for (std::int32_t n = 1; n < ContentNames::EventPathCount; ++n) {
        all.push_back({ContentNames::EventPath(n), "sound.wav", false, ContentNames::SoundBusPath, parameters});
    }
    // Replaces the bundle's bank 1 file before anything loads it. The stream is a temporary, so it
    // is flushed and closed at the end of this statement.
    std::ofstream(BundlePath() + "/" + ContentNames::BankFiles[1], std::ios::binary | std::ios::trunc)
        << testsupport::AudioBankWriter::Manifest({ContentNames::SoundBusPath}, all);
    SoundManager& sound = Manager();
    ASSERT_TRUE(sound.Initialize());
    sound.LoadBank(1);
    sound.Update();
    sound.Update();
    EXPECT_FALSE(sound.IsLoadingBanks());
    EXPECT_EQ(sound.GetBankState(0), SoundManager::BankNotLoaded);
    EXPECT_EQ(sound.GetBankState(1), SoundManager::BankReady);
    // Track 3 sits on the sound bus in this bank, so its gain follows the secondary volume of 0.25
    // and not the primary 0.1.
    const FmodEventInstanceHandle music = sound.Play(3);
    ASSERT_TRUE(music.IsValid());
    sound.SetPrimaryBusVolume(0.1f);  // no music bus in the banks: ignored
    sound.SetSecondaryBusVolume(0.25f);
    EXPECT_FLOAT_EQ(AudioKitTestHooks::Info(music).gain, 0.25f);
}

TEST_F(SoundManagerTest, UnloadingForgetsTheBanksEventsAndBank0TakesBank1Along) {
    StartManager();
    SoundManager& sound = Manager();
    // SplitNumber is the last event of bank 0. Forgetting bank 1 clears the numbers after it, up
    // to 757, and leaves those before it resolved.
    sound.ForgetBankEvents(1);
    EXPECT_TRUE(sound.GetEvent(SplitNumber).IsValid());
    EXPECT_FALSE(sound.GetEvent(SplitNumber + 1).HasHandle());
    EXPECT_EQ(sound.Play(757), FmodEventInstanceHandle::Empty);
    const FmodEventInstanceHandle music = sound.Play(1);
    sound.UnloadBank(0);
    EXPECT_FALSE(sound.GetEvent(1).HasHandle());
    EXPECT_EQ(sound.GetBankState(0), SoundManager::BankNotLoaded);
    EXPECT_EQ(sound.GetBankState(1), SoundManager::BankNotLoaded);
    EXPECT_EQ(sound.GetBankLoadingState(0), AUDIOKIT_LOADING_STATE_UNLOADED);
    EXPECT_FALSE(music.IsValid()) << "the kit ends what the bank played";
    EXPECT_FALSE(sound.IsMusicPlaying());
    EXPECT_EQ(sound.Play(1), FmodEventInstanceHandle::Empty);
    sound.LoadBank(0);
    // One Update is enough to play again, since events resolve in the first one, before the banks
    // are ready.
    sound.Update();
    EXPECT_TRUE(sound.Play(1).IsValid()) << "a bank comes back after an unload";
}

TEST_F(SoundManagerTest, ShutDownReleasesTheKitAndEveryCallIsHarmlessAgain) {
    StartManager();
    SoundManager& sound = Manager();
    // Copied before the shutdown, so that the kit can be asked afterwards whether the old system
    // and instance still exist.
    const FmodStudioSystemHandle studio = sound.GetStudio();
    const FmodEventInstanceHandle music = sound.Play(6);
    sound.Shutdown();
    EXPECT_FALSE(sound.IsInitialized());
    EXPECT_FALSE(studio.IsValid());
    EXPECT_FALSE(music.IsValid());
    EXPECT_EQ(sound.Play(6), FmodEventInstanceHandle::Empty);
    sound.Update();
    sound.SuspendMixer();
    sound.StopInstance(music, false);
    EXPECT_TRUE(sound.Initialize());
}

TEST_F(SoundManagerTest, ACallFromAnotherThreadRunsOnTheMainThreadAndWaits) {
    StartManager();
    // Makes the test's own thread the main thread, so the call from the async thread has to be
    // queued to it.
    fw::MainThreadDispatch::RecordMainThread();
    SoundManager& sound = Manager();
    std::future<FmodEventInstanceHandle> played = std::async(std::launch::async, [&] { return sound.Play(12); });
    bool queued = false;
    // The queue must be run while waiting: the other thread is blocked until its call has run
    // here, so going straight to get() would hang. The count is read before RunQueued empties the
    // queue.
    while (played.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        queued = queued || fw::MainThreadDispatch::QueuedCount() > 0;
        fw::MainThreadDispatch::RunQueued();
    }
    const FmodEventInstanceHandle music = played.get();
    EXPECT_TRUE(queued) << "the call waited for the main thread";
    EXPECT_TRUE(music.IsValid());
    EXPECT_EQ(sound.GetCurrentMusic(), music);
}

}  // namespace
}  // namespace game
