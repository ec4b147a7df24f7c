/*
 * Holds one process-wide player state and drives the active song of its queue through it. Play and
 * PlayList refill the queue, set the active index and hand over to PlaySong, which hooks up the
 * end-of-song handler before it starts the track. When that track ends, OnSongFinished counts it
 * and either stops the player or goes on through MoveNext and Step, which lead back to PlaySong.
 * State changes pass through SetState, so listeners hear of real changes and not of repeated
 * calls.
 */
#include "framework/audio/MusicPlayerFacade.h"

#include "framework/audio/MusicTrack.h"
#include "framework/audio/PlayQueue.h"
#include "framework/audio/SongList.h"
#include "framework/base/Errors.h"

namespace fw {
namespace {

struct PlayerState {
    std::int32_t finishedCount = 0;
    MediaPlaybackState state = MediaPlaybackState::Stopped;
    float volume = 1.0f;
    bool muted = false;
    bool repeating = false;
    bool shuffled = false;
    PlayQueue queue;
    Event<> activeSongChanged;
    Event<> stateChanged;
};

PlayerState*& StatePointer() {
    static PlayerState* state = nullptr;
    return state;
}

// Creates the state at first use. The references that Queue and the event getters return point
// into this object, so they must not be kept across ResetForTests.
PlayerState& S() {
    PlayerState*& state = StatePointer();
    if (state == nullptr) {
        state = new PlayerState;
    }
    return *state;
}

}  // namespace

PlayQueue& MusicPlayerFacade::Queue() { return S().queue; }
MediaPlaybackState MusicPlayerFacade::State() { return S().state; }
float MusicPlayerFacade::Volume() { return S().volume; }
bool MusicPlayerFacade::IsMuted() { return S().muted; }
bool MusicPlayerFacade::IsRepeating() { return S().repeating; }
void MusicPlayerFacade::SetIsRepeating(bool value) { S().repeating = value; }
bool MusicPlayerFacade::IsShuffled() { return S().shuffled; }
void MusicPlayerFacade::SetIsShuffled(bool value) { S().shuffled = value; }
Event<>& MusicPlayerFacade::ActiveSongChanged() { return S().activeSongChanged; }
Event<>& MusicPlayerFacade::StateChanged() { return S().stateChanged; }

void MusicPlayerFacade::SetVolume(float value) {
    // NaN counts as silence.
    const float clamped = value > 1.0f ? 1.0f : (value > 0.0f ? value : 0.0f);
    // The wanted volume is stored even while muted, so that unmuting can bring it back:
    // SetVolume(1.5) under mute stores 1.0, and SetIsMuted(false) later sends 1.0 to the queue.
    S().volume = clamped;
    if (S().queue.ActiveSong()) {
        S().queue.SetVolume(S().muted ? 0.0f : clamped);
    }
}

void MusicPlayerFacade::SetIsMuted(bool value) {
    S().muted = value;
    if (S().queue.Count() > 0) {
        S().queue.SetVolume(value ? 0.0f : S().volume);
    }
}

std::int64_t MusicPlayerFacade::PlayPosition() {
    const auto song = S().queue.ActiveSong();
    return song ? song->Position() : 0;
}

void MusicPlayerFacade::SetPlayPosition(std::int64_t ticks) {
    if (const auto song = S().queue.ActiveSong()) {
        song->SetPosition(ticks);
    }
}

void MusicPlayerFacade::SetState(MediaPlaybackState state) {
    if (S().state != state) {
        S().state = state;
        S().stateChanged.Raise();
    }
}

void MusicPlayerFacade::PlaySong(const std::shared_ptr<MusicTrack>& song, std::optional<std::int64_t> startTicks) {
    if (song && song->IsDisposed()) {
        throw ObjectDisposedError("MusicTrack");
    }
    // Nothing active (an empty queue or an index outside it): nothing plays, nothing claims to.
    if (!S().queue.ActiveSong() || !song) {
        return;
    }
    // Asked for at each start, yet a track takes a handler just once, so replaying a song does not
    // make its end count twice.
    song->SetCompletionHandler(&MusicPlayerFacade::OnSongFinished);
    song->SetVolume(S().muted ? 0.0f : S().volume);
    song->Play(startTicks);
    SetState(MediaPlaybackState::Playing);
}

void MusicPlayerFacade::Play(const std::shared_ptr<MusicTrack>& song, std::optional<std::int64_t> startTicks) {
    if (!song) {
        throw ArgumentNullError("song: a song is required");
    }
    PlayQueue& queue = S().queue;
    // Must be read before Clear. The shared pointer keeps the old song alive for the name
    // comparison below, which holds back the song-changed event when the same title starts again.
    const std::shared_ptr<MusicTrack> previous = queue.Count() > 0 ? queue[0] : nullptr;
    queue.Clear();
    S().finishedCount = 0;
    queue.Add(song);
    queue.SetActiveSongIndex(0);
    PlaySong(song, startTicks);
    if (previous && previous->Name() == song->Name()) {
        return;
    }
    S().activeSongChanged.Raise();
}

void MusicPlayerFacade::PlayList(const SongList* songs, std::int32_t index) {
    if (songs == nullptr) {
        throw ArgumentNullError("songs: a song list is required");
    }
    PlayQueue& queue = S().queue;
    queue.Clear();
    S().finishedCount = 0;
    for (const auto& song : *songs) {
        queue.Add(song);
    }
    // The sign is tested before the cast, since -1 would become a huge unsigned number. With three
    // songs, index 2 is kept and 3 becomes -1, which leaves PlaySong nothing to start.
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < queue.Count();
    queue.SetActiveSongIndex(inside ? index : -1);
    PlaySong(queue.ActiveSong(), std::nullopt);
}

void MusicPlayerFacade::Pause() {
    const auto song = S().queue.ActiveSong();
    if (S().state != MediaPlaybackState::Playing || !song) {
        return;
    }
    song->Pause();
    SetState(MediaPlaybackState::Paused);
}

void MusicPlayerFacade::Resume() {
    if (S().state != MediaPlaybackState::Paused) {
        return;
    }
    if (const auto song = S().queue.ActiveSong()) {
        song->Resume();
    }
    SetState(MediaPlaybackState::Playing);
}

void MusicPlayerFacade::Stop() {
    if (S().state == MediaPlaybackState::Stopped) {
        return;
    }
    S().queue.StopAll();
    SetState(MediaPlaybackState::Stopped);
}

void MusicPlayerFacade::Step(std::int32_t step) {
    Stop();
    PlayQueue& queue = S().queue;
    // Signed arithmetic lets an empty queue compare against -1, where an unsigned Count() - 1
    // would wrap. With three songs and index 2 the test holds, so the index returns to 0 and the
    // step of 0 asks for no further advance.
    if (S().repeating && static_cast<std::int64_t>(queue.ActiveSongIndex()) >= static_cast<std::int64_t>(queue.Count()) - 1) {
        queue.SetActiveSongIndex(0);
        step = 0;
    }
    if (const auto song = queue.GetNextSong(step, S().shuffled)) {
        PlaySong(song, std::nullopt);
    }
    S().activeSongChanged.Raise();
}

void MusicPlayerFacade::MoveNext() { Step(1); }
void MusicPlayerFacade::MovePrevious() { Step(-1); }

void MusicPlayerFacade::OnSongFinished(MusicTrack* song) {
    // A song that is no longer the active one (replaced, or stepped past) does not move the queue.
    if (song == nullptr || S().queue.ActiveSong().get() != song) {
        return;
    }
    // With three songs the first two ends give 1 and 2 and move on; the third gives 3, which
    // resets the count and stops the player unless it repeats.
    ++S().finishedCount;
    if (static_cast<std::size_t>(S().finishedCount) >= S().queue.Count()) {
        S().finishedCount = 0;
        if (!S().repeating) {
            Stop();
            S().activeSongChanged.Raise();
            return;
        }
    }
    MoveNext();
}

void MusicPlayerFacade::ResetForTests() {
    // A reference to the static pointer itself, so setting it to null makes the next S() build a
    // fresh state.
    PlayerState*& state = StatePointer();
    if (state != nullptr) {
        state->queue.Clear();
    }
    delete state;
    state = nullptr;
}

}  // namespace fw
