/*
 * Implements the list's checked indexing, insertion, search, removal and copying over a vector of
 * shared track pointers. Contains and Remove both rest on IndexOf, so they agree on what counts as
 * the same song.
 */
#include "framework/audio/SongList.h"

#include "framework/audio/MusicTrack.h"
#include "framework/base/Errors.h"

namespace fw {

const std::shared_ptr<MusicTrack>& SongList::operator[](std::size_t index) const {
    if (index >= songs_.size()) {
        throw IndexOutOfRangeError("song " + std::to_string(index) + " of " + std::to_string(songs_.size()));
    }
    return songs_[index];
}

// Refuses null because IndexOf dereferences every entry it visits.
void SongList::Add(std::shared_ptr<MusicTrack> song) {
    if (!song) {
        throw ArgumentNullError("song: a song is required");
    }
    songs_.push_back(std::move(song));
}

std::ptrdiff_t SongList::IndexOf(const MusicTrack& song) const {
    for (std::size_t i = 0; i < songs_.size(); ++i) {
        // Compares with the track's own equality, not by pointer, and the first match wins.
        if (*songs_[i] == song) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

bool SongList::Contains(const MusicTrack& song) const { return IndexOf(song) >= 0; }

bool SongList::Remove(const MusicTrack& song) {
    const std::ptrdiff_t index = IndexOf(song);
    if (index < 0) {
        return false;
    }
    // Takes out one entry only: removing A from A, B, A leaves B, A.
    songs_.erase(songs_.begin() + index);
    return true;
}

// The copy has its own list but shares the tracks, so adding or removing songs in one list does
// not affect the other.
SongList SongList::Clone() const {
    SongList copy;
    for (const auto& song : songs_) {
        copy.Add(song);
    }
    return copy;
}

}  // namespace fw
