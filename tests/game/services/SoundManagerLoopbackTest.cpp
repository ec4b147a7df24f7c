/*
 * Checks the sound manager by the level of the audio the kit mixes, not just by the state it
 * reports. A test plays an event, renders a stretch as its reference, changes something through
 * the manager and compares the next stretch with it. Rendering moves the mixer's time on and
 * Update lets the kit act on the time passed, so the order of the two matters for fades and ended
 * sounds. The last two tests suspend and resume the mixer from other threads, directly and through
 * audio session notifications.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "game/services/AudioSessionObservers.h"
#include "game/services/SoundManager.h"
#include "platform/avfoundation/AvAudioSession.h"
#include "tests/support/game/SoundKitFixture.h"

namespace game {
namespace {

using testsupport::AudioKitTestHooks;

// What is heard, mixed by the kit into its loopback device.
class SoundManagerHeard : public testsupport::SoundKitFixture {
protected:
    void SetUp() override {
        SoundKitFixture::SetUp();
        StartManager();
    }
};

TEST_F(SoundManagerHeard, APlayingEventIsHeardAtItsBusVolume) {
    SoundManager& sound = Manager();
    EXPECT_LT(RenderLevel(Frames(0.05)), 1e-6) << "nothing plays yet";
    sound.Play(7);
    sound.SetPrimaryBusVolume(1.0f);
    const double full = RenderLevel(Frames(0.05));
    // A centred mono source: each channel carries the sample at a panning gain of at most 1.
    EXPECT_GT(full, MusicLevel * 0.5);
    EXPECT_LE(full, MusicLevel * 1.001);
    sound.SetPrimaryBusVolume(0.4f);
    // Taken as a ratio, so the unknown panning gain cancels out: volume 0.4 against 1.0 leaves 0.4
    // of the level.
    EXPECT_NEAR(RenderLevel(Frames(0.05)) / full, 0.4, 0.01);
    // Event 30 plays on the secondary bus, so at volume 0 there it must add nothing to the ratio.
    sound.SetSecondaryBusVolume(0.0f);
    sound.Play(30);
    EXPECT_NEAR(RenderLevel(Frames(0.05)) / full, 0.4, 0.01) << "the sound bus is silent";
    sound.SetPrimaryBusVolume(0.0f);
    EXPECT_LT(RenderLevel(Frames(0.05)), 1e-6);
}

TEST_F(SoundManagerHeard, AStopWithFadeDiesAwayWhileAnImmediateStopIsSilentAtOnce) {
    SoundManager& sound = Manager();
    sound.SetPrimaryBusVolume(1.0f);
    FmodEventInstanceHandle music = sound.Play(2);
    const double full = RenderLevel(Frames(0.05));
    sound.StopInstance(music, false);
    const double afterStop = RenderLevel(Frames(0.01));
    EXPECT_NEAR(afterStop / full, 1.0, 0.01) << "the fade follows the kit's updates";
    sound.Update();
    // The time between the stop and the update is what the render before it took, settling frames
    // included. The fade is linear: with a quarter of the fade time gone, 0.75 of the level would
    // be left.
    const double elapsed = static_cast<double>(SettleFrames + Frames(0.01)) / SampleRate;
    EXPECT_NEAR(RenderLevel(Frames(0.01)) / full, 1.0 - elapsed / AUDIOKIT_FADE_SECONDS, 0.01);
    Render(Frames(AUDIOKIT_FADE_SECONDS));
    sound.Update();
    EXPECT_LT(RenderLevel(Frames(0.05)), 1e-6);
    EXPECT_FALSE(music.IsValid()) << "released, faded out, freed";

    music = sound.Play(2);
    EXPECT_GT(RenderLevel(Frames(0.05)), full * 0.9);
    // Unlike the fade, an immediate stop needs no Update before the silence is heard.
    sound.StopInstance(music, true);
    EXPECT_LT(RenderLevel(Frames(0.05)), 1e-6);
}

TEST_F(SoundManagerHeard, APausedInstanceIsSilentUntilResumed) {
    SoundManager& sound = Manager();
    const FmodEventInstanceHandle music = sound.Play(1);
    const double playing = RenderLevel(Frames(0.05));
    EXPECT_GT(playing, 0.0);
    sound.PauseInstance(music);
    EXPECT_LT(RenderLevel(Frames(0.05)), 1e-6);
    EXPECT_TRUE(music.IsValid());
    sound.ResumeInstance(music);
    EXPECT_NEAR(RenderLevel(Frames(0.05)) / playing, 1.0, 0.01);
}

TEST_F(SoundManagerHeard, AReleasedOneShotTurnsInvalidAfterItsEnd) {
    SoundManager& sound = Manager();
    const FmodEventInstanceHandle shot = sound.Play(100);
    ASSERT_TRUE(shot.IsValid());
    EXPECT_TRUE(AudioKitTestHooks::Info(shot).released);
    Render(Frames(SoundSeconds / 2));
    sound.Update();
    EXPECT_TRUE(shot.IsValid());
    // With the half rendered above this makes one and a half sound lengths, well past the end.
    Render(Frames(SoundSeconds));
    sound.Update();
    EXPECT_FALSE(shot.IsValid());
    // Calls with a handle that has turned invalid must simply return; the test fails if they
    // throw.
    sound.StopInstance(shot, false);
    sound.SetInstanceParamA(shot, 1.0f);
}

TEST_F(SoundManagerHeard, TheMixerSuspendsAndResumesFromAnotherThreadDuringPlay) {
    SoundManager& sound = Manager();
    sound.Play(4);
    const double playing = RenderLevel(Frames(0.05));
    ASSERT_GT(playing, 0.0);

    std::thread([&] { sound.SuspendMixer(); }).join();
    EXPECT_TRUE(AudioKitTestHooks::IsMixerSuspended(sound.GetStudio()));
    EXPECT_EQ(RenderLevel(Frames(0.05)), 0.0);
    std::thread([&] { sound.ResumeMixer(); }).join();
    EXPECT_NEAR(RenderLevel(Frames(0.05)) / playing, 1.0, 0.01);

    // Notifications keep arriving while the game plays, updates and mixes.
    std::atomic<bool> done{false};
    std::thread notifications([&] {
        for (int i = 0; i < 200; ++i) {
            sound.SuspendMixer();
            sound.ResumeMixer();
        }
        // The 200 pairs end resumed, so this extra call leaves the mixer suspended before the flag
        // ends the main loop.
        sound.SuspendMixer();
        done = true;
    });
    for (std::int32_t i = 0; !done; ++i) {
        // The numbers run from 22 to 321 and then wrap, all past the music range, so track 4 stays
        // the current music.
        sound.Play(22 + i % 300);
        sound.Update();
        Render(64);
    }
    notifications.join();
    EXPECT_EQ(RenderLevel(Frames(0.05)), 0.0) << "the last word was a suspension";
    sound.ResumeMixer();
    EXPECT_GT(RenderLevel(Frames(0.05)), 0.0);
}

TEST_F(SoundManagerHeard, AudioSessionInterruptionsSuspendAndResumeTheMixer) {
    SoundManager& sound = Manager();
    AudioSessionObservers::Register(sound);
    AudioSessionObservers::Register(sound);  // once is enough
    platform::AvAudioSession& session = platform::AvAudioSession::SharedInstance();
    sound.Play(5);
    using Type = platform::AvAudioSession::InterruptionType;
    std::thread([&] { session.PostInterruption(Type::Began); }).join();
    EXPECT_TRUE(AudioKitTestHooks::IsMixerSuspended(sound.GetStudio()));
    EXPECT_EQ(RenderLevel(Frames(0.05)), 0.0);
    std::thread([&] { session.PostInterruption(Type::Ended); }).join();
    EXPECT_FALSE(AudioKitTestHooks::IsMixerSuspended(sound.GetStudio()));
    EXPECT_GT(RenderLevel(Frames(0.05)), 0.0);
    // No end of the interruption follows, so the reset alone has to lift the suspension.
    session.PostInterruption(Type::Began);
    session.PostMediaServicesWereReset();
    EXPECT_FALSE(AudioKitTestHooks::IsMixerSuspended(sound.GetStudio())) << "a reset resumes";
    AudioSessionObservers::Unregister();
    // An observer left over from the double registration would suspend the mixer here.
    session.PostInterruption(Type::Began);
    EXPECT_FALSE(AudioKitTestHooks::IsMixerSuspended(sound.GetStudio()));
}

}  // namespace
}  // namespace game
