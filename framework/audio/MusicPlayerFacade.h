#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/audio/MediaPlaybackState.h"
#include "framework/base/Event.h"

namespace fw {

class MusicTrack;
class PlayQueue;
class SongList;

// The process-wide music player: plays one song or a list of them from its queue, in order or
// shuffled, repeating or not, with one volume and mute for all, and moves on when the active
// song's item has played to its end.
class MusicPlayerFacade {
public:
    static PlayQueue& Queue();
    static MediaPlaybackState State();
    static float Volume();
    // Clamped to 0..1.
    static void SetVolume(float value);
    static bool IsMuted();
    static void SetIsMuted(bool value);
    static bool IsRepeating();
    static void SetIsRepeating(bool value);
    static bool IsShuffled();
    static void SetIsShuffled(bool value);
    static bool IsVisualizationEnabled() noexcept { return false; }
    static std::int64_t PlayPosition();
    static void SetPlayPosition(std::int64_t ticks);
    // No other application plays sound on this platform.
    static bool GameHasControl() noexcept { return true; }

    static void Play(const std::shared_ptr<MusicTrack>& song, std::optional<std::int64_t> startTicks = std::nullopt);
    // An index outside the list leaves nothing active and the player stopped.
    static void PlayList(const SongList* songs, std::int32_t index);
    static void Pause();
    static void Resume();
    static void Stop();
    static void MoveNext();
    static void MovePrevious();

    static Event<>& ActiveSongChanged();
    static Event<>& StateChanged();

    // Back to the state of first use, for tests.
    static void ResetForTests();

private:
    static void PlaySong(const std::shared_ptr<MusicTrack>& song, std::optional<std::int64_t> startTicks);
    static void Step(std::int32_t step);
    static void SetState(MediaPlaybackState state);
    static void OnSongFinished(MusicTrack* song);
};

}  // namespace fw
