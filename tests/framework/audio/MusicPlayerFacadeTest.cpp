/*
 * Exercises the static music player and its queue: playing songs and lists, stepping, repeat,
 * shuffle, volume, mute and pausing. The fixture prepares three short songs and counts the
 * active-song and state events through two subscriptions. Tests either call the facade directly or
 * mix sound until a song ends and the queue moves on by itself. Because the facade is reached
 * through static members, the subscriptions have to be released with each test.
 */
#include "framework/audio/MusicPlayerFacade.h"

#include <gtest/gtest.h>

#include <array>

#include "framework/audio/PlayQueue.h"
#include "framework/audio/SongList.h"
#include "framework/base/Errors.h"
#include "tests/framework/audio/SongFixture.h"

using fw::MediaPlaybackState;
using Facade = fw::MusicPlayerFacade;

class MusicPlayerFacade : public SongFixture {
protected:
    void SetUp() override {
        SongFixture::SetUp();
        // A tenth of a second each, so that a test can play the whole queue to its end quickly.
        for (const char* name : {"one.wav", "two.wav", "three.wav"}) songs.Add(Song(name, 0.1));
        // Both handlers capture this, so neither subscription may outlive the fixture object.
        activeChanges = Facade::ActiveSongChanged().Subscribe([this] { ++activeChanged; });
        stateChanges = Facade::StateChanged().Subscribe([this] { ++stateChanged; });
    }

    void TearDown() override {
        // The handlers go first so that clearing the songs and the base teardown cannot call back
        // into the counters.
        activeChanges.Reset();
        stateChanges.Reset();
        songs.Clear();
        SongFixture::TearDown();
    }

    std::int32_t Active() { return Facade::Queue().ActiveSongIndex(); }

    // Mixes until the active song has changed (or the player stopped).
    bool UntilNextSong() {
        // Waits for a change from this snapshot, so events counted earlier do not satisfy it.
        // Running off the end of the queue raises the event too, which is why the wait after the
        // last song also succeeds.
        const int before = activeChanged;
        return MixUntil([&] { return activeChanged != before; });
    }

    fw::SongList songs;
    fw::Subscription activeChanges;
    fw::Subscription stateChanges;
    int activeChanged = 0;
    int stateChanged = 0;
};

TEST_F(MusicPlayerFacade, QueueWithoutRepeatStopsAfterItsLastSong) {
    Facade::PlayList(&songs, 0);
    EXPECT_EQ(Facade::State(), MediaPlaybackState::Playing);
    EXPECT_EQ(activeChanged, 0);  // playing a list raises no active-song event
    ASSERT_TRUE(UntilNextSong());
    EXPECT_EQ(Active(), 1);
    ASSERT_TRUE(UntilNextSong());
    EXPECT_EQ(Active(), 2);
    ASSERT_TRUE(UntilNextSong());
    EXPECT_EQ(Facade::State(), MediaPlaybackState::Stopped);
    EXPECT_EQ(activeChanged, 3);
    // Traced: 1 for playing, 3 after the step to song 1, 5 after the step to song 2, and 6 for the
    // final stop.
    EXPECT_EQ(stateChanged, 6);  // playing; each step stops and plays again; stopped at the end
}

TEST_F(MusicPlayerFacade, QueueWithRepeatStartsOverAndIsHeard) {
    Facade::SetIsRepeating(true);
    Facade::PlayList(&songs, 0);
    // The 0 after 2 is the wrap-around; the following 1 shows that the queue carries on normally
    // after it.
    for (int expected : {1, 2, 0, 1}) {
        ASSERT_TRUE(UntilNextSong());
        EXPECT_EQ(Active(), expected);
        EXPECT_EQ(Facade::State(), MediaPlaybackState::Playing);
    }
    float peak = 0.0f;
    MixUntil([&] {
        // The condition does the rendering itself, so each check both advances the sound and
        // measures it.
        peak = std::max(peak, Peak(Render(512)));
        return peak > 0.1f;
    });
    EXPECT_GT(peak, 0.1f);
}

TEST_F(MusicPlayerFacade, SteppingAtTheEndsOfTheQueue) {
    Facade::PlayList(&songs, 2);
    Facade::MoveNext();  // no repeat: the last song again
    EXPECT_EQ(Active(), 2);
    // The event counts the step, not a change of index: it was raised although song 2 stayed
    // active.
    EXPECT_EQ(activeChanged, 1);
    EXPECT_EQ(Facade::State(), MediaPlaybackState::Playing);
    Facade::Queue().SetActiveSongIndex(0);
    Facade::MovePrevious();
    // Without repeat, stepping back from the first song stays on it instead of wrapping to the
    // last.
    EXPECT_EQ(Active(), 0);
    Facade::SetIsRepeating(true);
    Facade::Queue().SetActiveSongIndex(2);
    Facade::MovePrevious();  // repeating at the last song: the first, whichever the direction
    EXPECT_EQ(Active(), 0);
}

TEST_F(MusicPlayerFacade, ShuffleDrawsFromTheWholeQueue) {
    Facade::SetIsShuffled(true);
    Facade::PlayList(&songs, 0);
    // A fixed seed makes the draws repeatable. Sixty draws over three songs average 20 each, so
    // the bound of 5 leaves wide room.
    Facade::Queue().Reseed(7);
    std::array<int, 3> seen{};
    for (int i = 0; i < 60; ++i) {
        Facade::MoveNext();
        // An active index of -1 would become a huge std::size_t here, and at() would throw rather
        // than write outside the array.
        ++seen.at(static_cast<std::size_t>(Active()));
    }
    for (const int count : seen) EXPECT_GT(count, 5);
}

TEST_F(MusicPlayerFacade, VolumeClampsAndMuteSilencesEverySong) {
    Facade::SetVolume(1.5f);
    EXPECT_EQ(Facade::Volume(), 1.0f);
    Facade::SetVolume(-0.2f);
    EXPECT_EQ(Facade::Volume(), 0.0f);
    Facade::SetVolume(0.4f);
    Facade::SetIsMuted(true);  // empty queue: only the flag
    EXPECT_TRUE(Facade::IsMuted());
    Facade::PlayList(&songs, 0);
    // The mute was set while the queue was empty, so it reaches only the song that PlayList
    // starts; the other two still have their initial volume of 1.
    for (const auto& song : songs) EXPECT_EQ(song->Volume(), song == songs[0] ? 0.0f : 1.0f);
    Facade::SetIsMuted(false);
    // With songs in the queue, unmuting writes the stored 0.4 to all of them, and the volume
    // change below likewise reaches a song that is not active.
    for (const auto& song : songs) EXPECT_EQ(song->Volume(), 0.4f);
    Facade::SetVolume(0.8f);
    EXPECT_EQ(songs[2]->Volume(), 0.8f);
}

TEST_F(MusicPlayerFacade, PlayingTheSameSongAgainRaisesNoActiveSongEvent) {
    Facade::Play(songs[0]);
    EXPECT_EQ(activeChanged, 1);
    Facade::Play(songs[0]);
    EXPECT_EQ(activeChanged, 1);
    Facade::Play(songs[1]);
    EXPECT_EQ(activeChanged, 2);
    // Playing a single song replaces the queue's content instead of adding to it.
    EXPECT_EQ(Facade::Queue().Count(), 1u);
    EXPECT_THROW(Facade::Play(nullptr), fw::ArgumentNullError);
    EXPECT_THROW(Facade::PlayList(nullptr, 0), fw::ArgumentNullError);
    songs[2]->Dispose();
    EXPECT_THROW(Facade::Play(songs[2]), fw::ObjectDisposedError);
}

TEST_F(MusicPlayerFacade, NothingActiveMeansStoppedAndNoReadOutsideTheQueue) {
    // Both -1 and 3 lie outside the three songs. Neither throws; they leave no active song, and
    // the state and position fall back to stopped and 0.
    Facade::PlayList(&songs, -1);
    EXPECT_EQ(Facade::State(), MediaPlaybackState::Stopped);
    EXPECT_EQ(Facade::Queue().ActiveSong(), nullptr);
    Facade::PlayList(&songs, 3);
    EXPECT_EQ(Facade::State(), MediaPlaybackState::Stopped);
    EXPECT_EQ(Facade::PlayPosition(), 0);
    fw::SongList empty;
    Facade::PlayList(&empty, 0);
    Facade::MoveNext();
    Facade::MovePrevious();
    EXPECT_EQ(Facade::State(), MediaPlaybackState::Stopped);
    // Index 0 was asked for, but an empty list has no such song, and stepping either way does not
    // create an active index.
    EXPECT_EQ(Active(), -1);
}

TEST_F(MusicPlayerFacade, PauseResumeStopAndPosition) {
    Facade::PlayList(&songs, 1);
    // 500'000 ticks are 50 ms, half of the song. Nothing is mixed in this test, so the position
    // reads back exactly.
    Facade::SetPlayPosition(500'000);
    EXPECT_EQ(Facade::PlayPosition(), 500'000);
    Facade::Pause();
    EXPECT_EQ(Facade::State(), MediaPlaybackState::Paused);
    EXPECT_EQ(songs[1]->Player()->Rate(), 0.0f);
    Facade::Resume();
    EXPECT_EQ(Facade::State(), MediaPlaybackState::Playing);
    EXPECT_EQ(songs[1]->Player()->Rate(), 1.0f);
    Facade::Stop();
    Facade::Stop();
    EXPECT_EQ(Facade::State(), MediaPlaybackState::Stopped);
    // Play, pause, resume and the first stop make four; stopping again raises nothing.
    EXPECT_EQ(stateChanged, 4);
    Facade::Resume();  // only from paused
    EXPECT_EQ(Facade::State(), MediaPlaybackState::Stopped);
}
