/*
 * Checks playing instances against the two things they share: the controller's 32 sources and the
 * pool's list of playing sounds. Play takes a source and lists the instance. Stop gives the source
 * back, but the entry stays until SoundInstancePool::Update, which also clears away sounds that
 * have ended. Tests therefore render to let a sound end, update, and then count. Others read gain,
 * pitch, position and filtering back from OpenAL or from the rendered output.
 */
#include "framework/audio/SoundInstance.h"

#include <gtest/gtest.h>

#include "framework/audio/AudioErrors.h"
#include "framework/audio/OpenAlApi.h"
#include "framework/audio/OpenAlHeaders.h"
#include "framework/audio/SoundInstancePool.h"
#include "framework/math/Matrix4.h"
#include "framework/math/Vec3f.h"
#include "tests/framework/audio/LoopbackAudio.h"

using fw::SoundInstancePool;
using fw::SoundState;

// The base SetUp has to run first, because building a clip needs the audio system. Both clips hold
// a constant quarter of full scale, so their level is steady while they sound.
class SoundInstance : public LoopbackAudio {
protected:
    void SetUp() override {
        LoopbackAudio::SetUp();
        longClip = std::make_shared<fw::SoundClip>(ConstantPcm(44100, 8192), 44100, 1);
        shortClip = std::make_shared<fw::SoundClip>(ConstantPcm(64, 8192), 44100, 1);
    }

    // One second long, so it is still playing after the short renders used here.
    std::shared_ptr<fw::SoundClip> longClip;
    // Only 64 frames, so a Render(256) is enough to end it.
    std::shared_ptr<fw::SoundClip> shortClip;
};

// All 32 sources are taken, and the two ways to play then differ: an instance throws, while the
// clip's own Play answers false. The failed instance must leave no trace, neither a listing nor a
// changed state.
TEST_F(SoundInstance, ThirtyThirdPlayRaisesAndClipPlayAnswersFalse) {
    std::vector<std::shared_ptr<fw::SoundInstance>> playing;
    for (int i = 0; i < 32; ++i) {
        playing.push_back(longClip->CreateInstance());
        playing.back()->Play();
    }
    EXPECT_FALSE(SoundInstancePool::SoundsAvailable());
    auto extra = longClip->CreateInstance();
    EXPECT_THROW(extra->Play(), fw::InstancePlayLimitError);
    EXPECT_EQ(extra->State(), SoundState::Stopped);
    EXPECT_FALSE(SoundInstancePool::Contains(*extra));
    EXPECT_FALSE(longClip->Play());
    EXPECT_EQ(SoundInstancePool::PlayingCount(), 32u);
    EXPECT_EQ(Controller().AvailableSourceCount(), 0u);
    EXPECT_THROW(Controller().ReserveSource(), fw::InstancePlayLimitError);
    EXPECT_EQ(Controller().SourcesInUseCount(), 32u);  // unchanged by the failed reservation
}

TEST_F(SoundInstance, SourcesAreLentLastInFirstOut) {
    const std::int32_t first = Controller().ReserveSource();
    const std::int32_t second = Controller().ReserveSource();
    EXPECT_NE(first, second);
    Controller().RecycleSource(first);
    EXPECT_EQ(Controller().ReserveSource(), first);
    Controller().RecycleSource(second);
    Controller().RecycleSource(second);  // a source not in use is not added twice
    // Only the first source is still out, so 32 - 1 = 31. Had the second recycling counted, there
    // would be 32 entries with one source in them twice, and two sounds could be lent the same
    // one.
    EXPECT_EQ(Controller().AvailableSourceCount(), 31u);
}

// Forty rounds are more than the 32 sources, so taking a new source for each replay without
// returning the old one would run out before the loop ends.
TEST_F(SoundInstance, ReplayingAnEndedSoundReusesItsOwnSource) {
    auto instance = shortClip->CreateInstance();
    for (int round = 0; round < 40; ++round) {
        instance->Play();
        Render(256);  // the 64-frame sound ends
        ASSERT_EQ(instance->State(), SoundState::Stopped) << round;
        EXPECT_EQ(Controller().SourcesInUseCount(), 1u) << round;
    }
    // The ended sound keeps its listing and its source until Update, which releases both.
    EXPECT_EQ(SoundInstancePool::PlayingCount(), 1u);  // listed once
    SoundInstancePool::Update();
    EXPECT_EQ(SoundInstancePool::PlayingCount(), 0u);
    EXPECT_EQ(Controller().AvailableSourceCount(), 32u);
}

// Play takes volume, pitch and pan in that order. The values here differ from the defaults, so the
// checks after reuse show that the pool resets them.
TEST_F(SoundInstance, EndedPooledSoundReturnsToThePoolWithDefaults) {
    ASSERT_TRUE(shortClip->Play(0.5f, 0.5f, -0.5f));
    auto played = SoundInstancePool::Playing().front();
    played->SetIsLooped(false);
    Render(256);
    SoundInstancePool::Update();
    EXPECT_EQ(SoundInstancePool::PlayingCount(), 0u);
    EXPECT_EQ(SoundInstancePool::PooledCount(), 1u);
    EXPECT_EQ(played->Clip(), nullptr);
    auto again = longClip->GetPooledInstance(false);
    // The pooled object is handed out again, now for the other clip, so a reference kept from the
    // first sound would refer to the new one.
    EXPECT_EQ(again, played);
    EXPECT_EQ(again->Volume(), 1.0f);
    EXPECT_EQ(again->Pan(), 0.0f);
    EXPECT_EQ(again->Pitch(), 0.0f);
    EXPECT_FALSE(again->IsLooped());
    EXPECT_EQ(again->Clip(), longClip);
    EXPECT_THROW(shortClip->Play(1.5f, 0.0f, 0.0f), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(shortClip->Play(1.0f, -1.5f, 0.0f), fw::ArgumentOutOfRangeError);
    // The refused calls threw before anything was listed.
    EXPECT_EQ(SoundInstancePool::PlayingCount(), 0u);
}

TEST_F(SoundInstance, PauseTwiceResumeOnceAndResumeOfANewInstancePlays) {
    auto instance = longClip->CreateInstance();
    instance->Resume();  // never played: plays
    EXPECT_EQ(instance->State(), SoundState::Playing);
    instance->Pause();
    instance->Pause();
    // The second Pause does not add to the count, so a single Resume is enough to play again.
    EXPECT_EQ(instance->PauseCount(), 1);
    EXPECT_EQ(fw::OpenAlApi::GetSourceState(instance->SourceName()), AL_PAUSED);
    instance->Resume();
    EXPECT_EQ(fw::OpenAlApi::GetSourceState(instance->SourceName()), AL_PLAYING);
    EXPECT_EQ(instance->State(), SoundState::Playing);
    instance->Stop();
    EXPECT_EQ(instance->State(), SoundState::Stopped);
    EXPECT_FALSE(instance->HasSource());
    EXPECT_EQ(SoundInstancePool::PlayingCount(), 1u);  // until the next upkeep
    SoundInstancePool::Update();
    EXPECT_EQ(SoundInstancePool::PlayingCount(), 0u);
    instance->Dispose();
    EXPECT_THROW(instance->Play(), fw::ObjectDisposedError);
}

// Compares an ordinary instance with one made for the cue engine, which allows a wider pitch range
// and ignores the master volume.
TEST_F(SoundInstance, SettersCheckRangesAndSendToTheSource) {
    auto instance = longClip->CreateInstance();
    EXPECT_THROW(instance->SetPitch(2.0f), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(instance->SetVolume(-0.1f), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(instance->SetPan(1.5f), fw::ArgumentOutOfRangeError);
    EXPECT_EQ(instance->Pitch(), 0.0f);
    fw::SoundClip::SetMasterVolume(0.5f);
    instance->SetVolume(0.8f);
    // Master volume times own volume: 0.5 x 0.8.
    EXPECT_EQ(instance->AlGain(), 0.4f);
    instance->Play();
    const std::int32_t source = instance->SourceName();
    EXPECT_EQ(fw::OpenAlApi::GetSourceFloat(source, AL_GAIN), 0.4f);
    instance->SetPan(-1.0f);
    float x = 0, y = 0, z = 0;
    fw::OpenAlApi::GetSourceVector(source, AL_POSITION, x, y, z);
    EXPECT_EQ(x, -1.0f);
    EXPECT_EQ(y, 0.0f);
    // The pan goes to x, while z stays slightly off the listener, so the position is not the
    // origin even at the centre.
    EXPECT_EQ(z, 0.1f);
    instance->SetPitch(1.0f);
    // Pitch is in octaves and OpenAL wants a factor: 1 becomes 2, and the cue's 2 below becomes 4.
    EXPECT_EQ(fw::OpenAlApi::GetSourceFloat(source, AL_PITCH), 2.0f);

    auto cue = longClip->GetPooledInstance(true);
    cue->SetPitch(2.0f);
    cue->SetVolume(0.8f);
    EXPECT_EQ(cue->AlGain(), 0.8f);
    cue->Play();
    EXPECT_EQ(fw::OpenAlApi::GetSourceFloat(cue->SourceName(), AL_PITCH), 4.0f);
    EXPECT_EQ(fw::OpenAlApi::GetSourceFloat(cue->SourceName(), AL_GAIN), 0.8f);
    fw::SoundClip::SetMasterVolume(0.25f);  // skips the cue engine's instance
    EXPECT_EQ(fw::OpenAlApi::GetSourceFloat(cue->SourceName(), AL_GAIN), 0.8f);
    EXPECT_EQ(fw::OpenAlApi::GetSourceFloat(source, AL_GAIN), 0.25f * 0.8f);
    cue->Stop();
    SoundInstancePool::Update();  // the cue engine releases its own instances
    // An ordinary stopped instance would be gone from the list after this Update.
    EXPECT_TRUE(SoundInstancePool::Contains(*cue));
}

// Unlike Stop, disposing the clip takes its instance off the list at once, with no Update in
// between. The other clip's sound plays on with its source.
TEST_F(SoundInstance, DisposingAClipStopsItsPooledInstances) {
    ASSERT_TRUE(longClip->Play());
    ASSERT_TRUE(shortClip->Play());
    longClip->Dispose();
    EXPECT_EQ(SoundInstancePool::PlayingCount(), 1u);
    EXPECT_EQ(Controller().SourcesInUseCount(), 1u);
}

// A constant signal has only a zero-frequency part, so a low-frequency gain of 0 should remove it.
// The longer second render gives the filter time to settle, and 5% of the old level is allowed to
// remain.
TEST_F(SoundInstance, HighPassFilterRemovesAConstantSignal) {
    ASSERT_TRUE(fw::AudioController::Efx().IsInitialized());
    auto instance = longClip->CreateInstance();
    instance->Play();
    const Level before = MeanLevel(Render(4096), 2048);
    instance->SetFilter(fw::FilterMode::HighPass, 1.0f, 0.0f);  // low-frequency gain 0
    const Level after = MeanLevel(Render(8192), 6144);
    EXPECT_GT(before.left, 0.05);
    EXPECT_LT(std::abs(after.left), before.left * 0.05);
}

// Plain arithmetic that needs no audio device. The rows of the matrix are right, up and minus
// forward.
TEST(SoundInstanceListenerFrame, OrientationMatchesTheMathRules) {
    const fw::Matrix4 m = fw::Matrix4::WorldTransform({}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(m.M13, 1.0f);  // right = forward x up = +z
    EXPECT_EQ(m.M22, 1.0f);
    EXPECT_EQ(m.M31, -1.0f);  // third row is -forward
    EXPECT_EQ(m.M44, 1.0f);
    // For a rotation the transpose is the inverse, so this turns a world position into the
    // listener's frame. A point 5 ahead lands at z = -5, since OpenAL looks along negative z.
    const fw::Vec3f ahead = fw::Vec3f::Transform({5, 0, 0}, fw::Matrix4::Transpose(m));
    EXPECT_EQ(ahead.X, 0.0f);
    EXPECT_EQ(ahead.Y, 0.0f);
    EXPECT_EQ(ahead.Z, -5.0f);
    const fw::Vec3f n = fw::Vec3f::Normalized({0, 3, 4});
    EXPECT_FLOAT_EQ(n.Y, 0.6f);
    EXPECT_FLOAT_EQ(n.Z, 0.8f);
    const fw::Vec3f c = fw::Vec3f::Cross({0, 1, 0}, {1, 0, 0});
    EXPECT_EQ(c.Z, -1.0f);
}

TEST_F(SoundInstance, Apply3DPlacesTheSourceInTheListenersFrame) {
    auto instance = longClip->CreateInstance();
    fw::AudioListenerObject listener;
    fw::AudioEmitterObject emitter;
    instance->Apply3D(listener, emitter);  // no source yet: nothing happens
    instance->Play();
    emitter.SetPosition({0, 0, 0});
    emitter.SetVelocity({0, 0, 0});
    instance->Apply3D(listener, emitter);
    // Set to 1 so that the zeros below must have been written. With emitter and listener in the
    // same place there is no direction to normalize, and a NaN would fail these comparisons.
    float x = 1, y = 1, z = 1;
    fw::OpenAlApi::GetSourceVector(instance->SourceName(), AL_POSITION, x, y, z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, 0.0f);
    fw::OpenAlApi::GetSourceVector(instance->SourceName(), AL_VELOCITY, x, y, z);
    EXPECT_EQ(x, 0.0f);
    fw::SoundClip::SetDistanceScale(2.0f);
    fw::SoundClip::SetDopplerScale(0.5f);

    // The listener looks along +x; an emitter at +z is to its right.
    listener.SetForward({1, 0, 0});
    emitter.SetPosition({0, 0, 3});
    instance->Apply3D(listener, emitter);
    fw::OpenAlApi::GetSourceVector(instance->SourceName(), AL_POSITION, x, y, z);
    // With forward +x and up +y, right is +z, so the 3 units along z become x = 3 and nothing is
    // left in front or behind.
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(z, 0.0f);
    EXPECT_EQ(fw::OpenAlApi::GetSourceFloat(instance->SourceName(), AL_REFERENCE_DISTANCE), 2.0f);
    EXPECT_EQ(fw::OpenAlApi::GetDopplerFactor(), 0.5f);
    const Level heard = MeanLevel(Render(8192), 6144);
    EXPECT_GT(heard.right, heard.left * 2.0);

    EXPECT_THROW(emitter.SetDopplerScale(-1.0f), fw::ArgumentOutOfRangeError);
}
