/*
 * Offers a list whose order is set by Add alone; the other members read, remove or copy. The
 * entries are shared and their Duration is writable, so changing it on a stored playlist does not
 * move that entry.
 */
#pragma once

#include <memory>
#include <vector>

#include "framework/audio/MediaPlaylist.h"

namespace fw {

// Playlists kept in order of duration; equal durations keep the order they were added in.
class MediaPlaylistList {
public:
    std::size_t Count() const noexcept { return playlists_.size(); }
    const std::shared_ptr<MediaPlaylist>& operator[](std::size_t index) const;
    auto begin() const noexcept { return playlists_.begin(); }
    auto end() const noexcept { return playlists_.end(); }
    bool IsReadOnly() const noexcept { return false; }
    void Add(std::shared_ptr<MediaPlaylist> playlist);
    void Clear() noexcept { playlists_.clear(); }
    bool Contains(const std::shared_ptr<MediaPlaylist>& playlist) const;
    std::ptrdiff_t IndexOf(const std::shared_ptr<MediaPlaylist>& playlist) const;
    bool Remove(const std::shared_ptr<MediaPlaylist>& playlist);
    // The returned vector is independent of the list, but its pointers lead to the same playlists.
    std::vector<std::shared_ptr<MediaPlaylist>> CopyTo() const { return playlists_; }
    MediaPlaylistList Clone() const;

private:
    std::vector<std::shared_ptr<MediaPlaylist>> playlists_;
};

}  // namespace fw
