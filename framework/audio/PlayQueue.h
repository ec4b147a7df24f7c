#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace fw {

class MusicTrack;

// The songs the media player holds, in play order, and which of them is active.
class PlayQueue {
public:
    PlayQueue();

    // None when the active index lies outside the queue.
    std::shared_ptr<MusicTrack> ActiveSong() const;
    std::int32_t ActiveSongIndex() const noexcept { return activeIndex_; }
    void SetActiveSongIndex(std::int32_t index) noexcept { activeIndex_ = index; }
    std::size_t Count() const noexcept { return songs_.size(); }
    const std::shared_ptr<MusicTrack>& operator[](std::size_t index) const;
    const std::vector<std::shared_ptr<MusicTrack>>& Songs() const noexcept { return songs_; }

    void Add(std::shared_ptr<MusicTrack> song) { songs_.push_back(std::move(song)); }
    // Stops and removes every song, first to last.
    void Clear();
    void SetVolume(float volume);
    void StopAll();
    // Steps the active index (or draws it when shuffling) and answers the song there; an empty queue
    // has no active song and answers none.
    std::shared_ptr<MusicTrack> GetNextSong(std::int32_t step, bool shuffle);

    void Reseed(std::uint32_t seed) { random_.seed(seed); }

private:
    std::vector<std::shared_ptr<MusicTrack>> songs_;
    std::mt19937 random_;
    std::int32_t activeIndex_ = -1;
};

}  // namespace fw
