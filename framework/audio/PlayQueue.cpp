/*
 * Keeps the list of songs and the index of the active one, and picks the next song by stepping or
 * at random. The index can be set freely, so ActiveSong checks it against the list at each call.
 */
#include "framework/audio/PlayQueue.h"

#include <algorithm>
#include <chrono>

#include "framework/audio/MusicTrack.h"
#include "framework/base/Errors.h"

namespace fw {

// The clock gives each queue its own shuffle order; Reseed makes the order repeatable.
PlayQueue::PlayQueue()
    : random_(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

std::shared_ptr<MusicTrack> PlayQueue::ActiveSong() const {
    if (activeIndex_ < 0 || static_cast<std::size_t>(activeIndex_) >= songs_.size()) {
        return nullptr;
    }
    return songs_[static_cast<std::size_t>(activeIndex_)];
}

const std::shared_ptr<MusicTrack>& PlayQueue::operator[](std::size_t index) const {
    if (index >= songs_.size()) {
        throw IndexOutOfRangeError("song " + std::to_string(index) + " of " + std::to_string(songs_.size()));
    }
    return songs_[index];
}

void PlayQueue::Clear() {
    while (!songs_.empty()) {
        // This copy keeps the song alive while it stops and leaves the list.
        const std::shared_ptr<MusicTrack> first = songs_.front();
        first->Stop();
        songs_.erase(songs_.begin());
    }
}

void PlayQueue::SetVolume(float volume) {
    for (const auto& song : songs_) {
        song->SetVolume(volume);
    }
}

void PlayQueue::StopAll() {
    for (const auto& song : songs_) {
        song->Stop();
    }
}

std::shared_ptr<MusicTrack> PlayQueue::GetNextSong(std::int32_t step, bool shuffle) {
    if (songs_.empty()) {
        activeIndex_ = -1;
        return nullptr;
    }
    const auto last = static_cast<std::int64_t>(songs_.size()) - 1;
    if (shuffle) {
        activeIndex_ = static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(0, last)(random_));
    } else {
        // The step stops at the ends and does not wrap: with 3 songs, index 2 and step 1 stay at
        // 2, while index -1 and step 1 give 0. The 64-bit sum cannot overflow.
        activeIndex_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(activeIndex_) + step, 0, last));
    }
    return songs_[static_cast<std::size_t>(activeIndex_)];
}

}  // namespace fw
