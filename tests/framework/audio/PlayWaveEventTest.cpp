/*
 * Tests how a wave event picks its track, repeats, and copes with a full pool, and when a clip
 * fires its events. The fixture builds a sound bank whose single cue leads through one sound and
 * one clip to the event under test. Playing the cue plays the event; after the sound has been
 * drained, a cue update lets the event notice the end and repeat or finish. The CueClip tests at
 * the end step a clip by hand, with volume events and no bank.
 */
#include "framework/audio/PlayWaveEvent.h"

#include <gtest/gtest.h>

#include <array>

#include "framework/audio/CueClip.h"
#include "framework/audio/CueSound.h"
#include "framework/audio/SoundInstance.h"
#include "framework/audio/VolumeEvent.h"
#include "tests/framework/audio/CueFixture.h"

using testsupport::SoundBankWriter;

class PlayWaveEvent : public CueFixture {
protected:
    // One complex cue "C" whose clip holds the given event.
    void LoadEvent(const SoundBankWriter::Event& event) {
        SoundBankWriter::Clip clip;
        clip.events = {event};
        SoundBankWriter sounds;
        sounds.cues = {SoundBankWriter::ComplexCue("C", SoundBankWriter::ComplexSound({clip}))};
        Load(DefaultSettings(), sounds);
        cue = soundBank->GetCue("C");
        event_ = dynamic_cast<fw::PlayWaveEvent*>(Clip().Events()[0].get());
        // The cast gives null if the bank produced another kind of event. This assertion leaves
        // only the helper, not the calling test.
        ASSERT_NE(event_, nullptr);
    }

    static SoundBankWriter::Event TrackList(std::uint8_t variationType, std::vector<SoundBankWriter::Track> tracks) {
        SoundBankWriter::Event event;
        event.kind = 3;
        event.variationType = variationType;
        event.tracks = std::move(tracks);
        return event;
    }

    fw::CueClip& Clip() { return *soundBank->SoundsByCue().at("C")[0]->Clips()[0]; }

    // The track of each of n successive plays.
    std::vector<std::int32_t> Plays(int n) {
        std::vector<std::int32_t> tracks;
        for (int i = 0; i < n; ++i) {
            // Each round is a complete play, so a new track is chosen each time, while the event
            // remembers the previous one for the ordered and no-repeat variations.
            cue->Play();
            tracks.push_back(event_->CurrentTrack());
            cue->Stop();
        }
        return tracks;
    }

    std::shared_ptr<fw::Cue> cue;
    // Borrowed: the clip inside the loaded sound bank owns the event.
    fw::PlayWaveEvent* event_ = nullptr;
};

TEST_F(PlayWaveEvent, OrderedVariationCyclesThroughTheTracks) {
    LoadEvent(TrackList(0, {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}));
    EXPECT_EQ(Plays(5), (std::vector<std::int32_t>{0, 1, 2, 0, 1}));
}

TEST_F(PlayWaveEvent, WeightedChoiceNeverPicksAWeightZeroTrack) {
    // The last number of a track is its weight; here only track 1 has one.
    LoadEvent(TrackList(2, {{0, 0, 0, 0}, {1, 0, 0, 5}}));
    for (const std::int32_t track : Plays(60)) EXPECT_EQ(track, 1);
}

TEST_F(PlayWaveEvent, WeightedChoiceFollowsTheWeights) {
    LoadEvent(TrackList(2, {{0, 0, 0, 1}, {1, 0, 0, 3}}));
    int ones = 0;
    for (const std::int32_t track : Plays(400)) ones += track == 1 ? 1 : 0;
    // Weights 1 and 3 give track 1 three quarters of 400 plays, or 300. The bounds of 40 either
    // way are more than four standard deviations (about 8.7).
    EXPECT_GT(ones, 260);
    EXPECT_LT(ones, 340);
}

TEST_F(PlayWaveEvent, NoRepeatVariationMovesOnFromThePreviousTrack) {
    LoadEvent(TrackList(3, {{0, 0, 0, 5}, {1, 0, 0, 0}}));  // the weights always pick track 0
    // The weights choose 0 each time. When that equals the previous track, the event moves on to
    // 1; after a 1, the choice of 0 stands, hence the alternation.
    EXPECT_EQ(Plays(5), (std::vector<std::int32_t>{0, 1, 0, 1, 0}));
}

TEST_F(PlayWaveEvent, RandomVariationReachesEveryTrack) {
    // All weights are 0, yet each track must turn up: this variation does not use them. Ninety
    // plays average 30 a track.
    LoadEvent(TrackList(4, {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}));
    std::array<int, 3> counts{};
    for (const std::int32_t track : Plays(90)) ++counts.at(static_cast<std::size_t>(track));
    for (const int count : counts) EXPECT_GT(count, 10);
}

TEST_F(PlayWaveEvent, LoopCountThreePlaysFourTimes) {
    LoadEvent(SoundBankWriter::PlayWave(0, 3));
    cue->Play();
    EXPECT_GT(MeanLevel(Render(32), 0).left, 0.0);  // heard
    for (int repeat = 1; repeat <= 3; ++repeat) {
        // Draining only lets the sound run out. The update that follows notices it, counts the
        // loop and starts the sound again.
        Drain();
        cue->Update(0.1f);
        EXPECT_EQ(event_->LoopsDone(), repeat);
        ASSERT_NE(event_->Instance(), nullptr);
        EXPECT_EQ(event_->Instance()->State(), fw::SoundState::Playing);
    }
    Drain();
    cue->Update(0.1f);
    // The fourth play was the last, so this update releases the instance, resets the loop count
    // and stops the clip and the cue with it.
    EXPECT_EQ(event_->Instance(), nullptr);
    EXPECT_EQ(event_->LoopsDone(), 0);
    EXPECT_EQ(Clip().State(), fw::CueClip::ClipState::Stopped);
    EXPECT_TRUE(cue->IsStopped());
}

TEST_F(PlayWaveEvent, LoopCount255WithOneTrackLoopsByItself) {
    LoadEvent(SoundBankWriter::PlayWave(0, 255));
    cue->Play();
    // Holding a reference keeps this instance alive, so the comparison below cannot be fooled by a
    // new one at the same address.
    const std::shared_ptr<fw::SoundInstance> instance = event_->Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->IsLooped());
    for (int i = 0; i < 3; ++i) {
        Drain();
        cue->Update(0.1f);
    }
    EXPECT_EQ(event_->Instance(), instance);
    // The instance repeats by itself, so the event never sees an end and counts no loops.
    EXPECT_EQ(event_->LoopsDone(), 0);
    EXPECT_EQ(instance->State(), fw::SoundState::Playing);
    EXPECT_GT(MeanLevel(Render(256), 0).left, 0.0);
}

TEST_F(PlayWaveEvent, FullPoolLeavesTheEventWithoutAnInstance) {
    LoadEvent(SoundBankWriter::PlayWave(1));
    std::vector<std::shared_ptr<fw::SoundInstance>> playing;
    // Thirty-two playing instances fill the pool, and the vector keeps them alive while the cue
    // tries to start.
    for (int i = 0; i < 32; ++i) {
        playing.push_back(waveBank->Clip(1)->CreateInstance());
        playing.back()->Play();
    }
    cue->Play();
    EXPECT_EQ(event_->Instance(), nullptr);
    // False means the event has nothing left to do; the refused instance causes no exception.
    EXPECT_FALSE(event_->Update(0.0f));
}

TEST(CueClip, FiresAnEventWhenItsTimeIsCrossed) {
    fw::CueClip clip(nullptr, 1.0f, {}, false);
    clip.AddEvent(std::make_unique<fw::VolumeEvent>(&clip, 2.0f, 0.0f, 0.25f));
    clip.Play();
    // Nineteen steps reach about 1.9 s, just short of the event at 2.0. The next step lands on
    // 2.05, so firing depends on crossing the time, not on hitting it exactly.
    for (int i = 0; i < 19; ++i) clip.Update(0.1f);
    EXPECT_EQ(clip.State(), fw::CueClip::ClipState::Playing);
    EXPECT_EQ(clip.ClipVolume(), 1.0f);
    clip.Update(0.15f);
    EXPECT_EQ(clip.ClipVolume(), 0.25f);
    // Its only event answered false: the clip stops on the same update.
    EXPECT_EQ(clip.State(), fw::CueClip::ClipState::Stopped);
    clip.Update(1.0f);  // a stopped clip ignores updates
    EXPECT_FLOAT_EQ(clip.Time(), 2.05f);
}

TEST(CueClip, EventsStampedZeroFireOnPlay) {
    fw::CueClip clip(nullptr, 0.5f, {}, false);
    clip.AddEvent(std::make_unique<fw::VolumeEvent>(&clip, 0.0f, 0.0f, 0.75f));
    clip.AddEvent(std::make_unique<fw::VolumeEvent>(&clip, 1.0f, 0.0f, 0.125f));
    clip.Play();
    EXPECT_EQ(clip.ClipVolume(), 0.75f);
    // The event at 1.0 s is still pending and keeps the clip playing after the first has fired
    // inside Play, with no update needed.
    EXPECT_EQ(clip.State(), fw::CueClip::ClipState::Playing);
}
