/*
 * Drives a sound cue through the real sound manager and reads the state of its instances from the
 * audio kit's test hooks. Each Update passes whether the cue is on and whether a sound being
 * switched off may ring out. The tests keep copies of the cue's handle, because the cue drops or
 * replaces its own while the old sound can still be examined.
 */
#include <gtest/gtest.h>

#include "game/data/SoundCue.h"
#include "game/services/SoundManager.h"
#include "tests/support/game/SoundKitFixture.h"

namespace game {
namespace {

using testsupport::AudioKitTestHooks;

// Cues play through the game's own sound manager on the audio kit the build made.
class SoundCueTest : public testsupport::SoundKitFixture {
protected:
    void SetUp() override {
        // The base fixture is set up before the manager starts, and TearDown undoes the two in
        // reverse.
        SoundKitFixture::SetUp();
        StartSoundManager(SoundManager::Instance());
    }
    void TearDown() override {
        SoundManager::Instance().Shutdown();
        SoundKitFixture::TearDown();
    }
};

TEST_F(SoundCueTest, OnStartsOneSoundOffStopsItAndLetRingLeavesItUntracked) {
    SoundCue cue(2, "roar");
    EXPECT_EQ(cue.GetName(), "roar");
    EXPECT_EQ(cue.GetSoundNumber(), 2);
    EXPECT_FALSE(cue.Instance.HasHandle());

    cue.Update(true, false);
    const FmodEventInstanceHandle first = cue.Instance;
    ASSERT_TRUE(first.IsValid());
    cue.Update(true, false);
    EXPECT_EQ(cue.Instance.handle, first.handle) << "one sound while on";
    EXPECT_TRUE(cue.Playing);

    // Off with the second argument true gives the sound up without stopping it, so the next on has
    // to start another instance instead of taking this one back.
    cue.Update(false, true);
    EXPECT_FALSE(cue.Playing);
    EXPECT_TRUE(first.IsValid()) << "it rings on";
    EXPECT_NE(AudioKitTestHooks::Info(first).state, AUDIOKIT_TEST_INSTANCE_STOPPING);
    cue.Update(true, true);
    ASSERT_TRUE(cue.Instance.IsValid());
    EXPECT_NE(cue.Instance.handle, first.handle) << "a second instance";

    const FmodEventInstanceHandle second = cue.Instance;
    cue.Update(false, false);
    EXPECT_FALSE(cue.Playing);
    EXPECT_FALSE(cue.Instance.HasHandle());
    EXPECT_EQ(AudioKitTestHooks::Info(second).state, AUDIOKIT_TEST_INSTANCE_STOPPING) << "stopped with its fade";
}

TEST_F(SoundCueTest, StopPauseResumeAndForgetAFinishedSound) {
    SoundCue cue(2, "loop");
    cue.Update(true, false);
    const FmodEventInstanceHandle playing = cue.Instance;
    cue.Pause();
    EXPECT_TRUE(AudioKitTestHooks::Info(playing).paused);
    cue.Resume();
    EXPECT_FALSE(AudioKitTestHooks::Info(playing).paused);
    cue.ForgetIfFinished();
    EXPECT_EQ(cue.Instance.handle, playing.handle) << "still playing";
    cue.Stop();
    EXPECT_FALSE(cue.Instance.HasHandle());
    EXPECT_EQ(AudioKitTestHooks::Info(playing).state, AUDIOKIT_TEST_INSTANCE_STOPPING);

    SoundCue shot(100, "snap");
    shot.Update(true, false);
    ASSERT_TRUE(shot.Instance.HasHandle());
    // The sound is ended through the manager and not through the cue's Stop, so dropping the
    // handle is left to ForgetIfFinished once the manager has been updated.
    SoundManager::Instance().StopInstance(shot.Instance, true);
    SoundManager::Instance().Update();
    shot.ForgetIfFinished();
    EXPECT_FALSE(shot.Instance.HasHandle());
}

}  // namespace
}  // namespace game
