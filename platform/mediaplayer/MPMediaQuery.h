#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/mediaplayer/MPMediaItem.h"

namespace platform {

// The songs of one album, in track order.
struct MPMediaItemCollection {
    std::vector<MPMediaItem> items;
    const MPMediaItem& RepresentativeItem() const { return items.front(); }
};

// The music library of the stand-in: the music files under the player's music folder
// ($XDG_MUSIC_DIR, else ~/Music), grouped into albums by their album tags. The scan is bounded in
// depth and in files; a missing folder is an empty library. Playlists and remote items do not exist.
class MPMediaQuery {
public:
    static constexpr std::size_t MaxDepth = 8;
    static constexpr std::size_t MaxFiles = 5000;

    static std::string MusicFolder();
    // One collection per album, albums by title, songs by track number then file name.
    static std::vector<MPMediaItemCollection> AlbumsQuery();
};

}  // namespace platform
