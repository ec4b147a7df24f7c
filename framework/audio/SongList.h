#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace fw {

class MusicTrack;

// An ordered list of songs: an album, the library's songs, or what the media player queues.
class SongList {
public:
    SongList() = default;
    explicit SongList(std::vector<std::shared_ptr<MusicTrack>> songs) : songs_(std::move(songs)) {}

    std::size_t Count() const noexcept { return songs_.size(); }
    // IndexOutOfRangeError past the end.
    const std::shared_ptr<MusicTrack>& operator[](std::size_t index) const;
    auto begin() const noexcept { return songs_.begin(); }
    auto end() const noexcept { return songs_.end(); }

    // Every track number is 0, so ordered insertion always ends at the end.
    void Add(std::shared_ptr<MusicTrack> song);
    void Clear() noexcept { songs_.clear(); }
    bool Contains(const MusicTrack& song) const;
    std::vector<std::shared_ptr<MusicTrack>> CopyTo() const { return songs_; }
    std::ptrdiff_t IndexOf(const MusicTrack& song) const;
    bool Remove(const MusicTrack& song);
    SongList Clone() const;
    bool IsReadOnly() const noexcept { return false; }
    void Dispose() noexcept {}

private:
    std::vector<std::shared_ptr<MusicTrack>> songs_;
};

}  // namespace fw
