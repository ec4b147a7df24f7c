/*
 * Keeps playlists sorted by finding the right place at each insertion, so no separate sort is
 * needed. Lookup compares pointers, not names or durations, and Contains and Remove both build on
 * IndexOf.
 */
#include "framework/audio/MediaPlaylistList.h"

#include <algorithm>

#include "framework/base/Errors.h"

namespace fw {

const std::shared_ptr<MediaPlaylist>& MediaPlaylistList::operator[](std::size_t index) const {
    if (index >= playlists_.size()) {
        throw IndexOutOfRangeError("playlist " + std::to_string(index) + " of " + std::to_string(playlists_.size()));
    }
    return playlists_[index];
}

void MediaPlaylistList::Add(std::shared_ptr<MediaPlaylist> playlist) {
    // A null entry would break the search below, which dereferences each stored playlist.
    if (!playlist) {
        throw ArgumentNullError("playlist: a playlist is required");
    }
    // Stopping at the first strictly longer entry puts equals last: adding 200 to 100, 200, 300
    // inserts it just before 300.
    const auto longer = std::find_if(playlists_.begin(), playlists_.end(),
                                     [&](const auto& p) { return p->Duration > playlist->Duration; });
    playlists_.insert(longer, std::move(playlist));
}

std::ptrdiff_t MediaPlaylistList::IndexOf(const std::shared_ptr<MediaPlaylist>& playlist) const {
    const auto it = std::find(playlists_.begin(), playlists_.end(), playlist);
    return it == playlists_.end() ? -1 : it - playlists_.begin();
}

bool MediaPlaylistList::Contains(const std::shared_ptr<MediaPlaylist>& playlist) const {
    return IndexOf(playlist) >= 0;
}

bool MediaPlaylistList::Remove(const std::shared_ptr<MediaPlaylist>& playlist) {
    const std::ptrdiff_t index = IndexOf(playlist);
    if (index < 0) {
        return false;
    }
    // Only the first match goes; a playlist added twice is still listed once.
    playlists_.erase(playlists_.begin() + index);
    return true;
}

// The copy has its own vector but shares the playlists. Going through Add sorts them by their
// present durations.
MediaPlaylistList MediaPlaylistList::Clone() const {
    MediaPlaylistList copy;
    for (const auto& playlist : playlists_) copy.Add(playlist);
    return copy;
}

}  // namespace fw
