#pragma once

#include <cstddef>
#include <optional>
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
// ($XDG_MUSIC_DIR, else the one named in the desktop's user-dirs.dirs, else ~/Music), grouped into
// albums by their album tags; a file without a title tag is titled by its file name. The scan is
// bounded in depth and in files; a missing folder is an empty library. Playlists and remote items do
// not exist.
class MPMediaQuery {
public:
    static constexpr std::size_t MaxDepth = 8;
    static constexpr std::size_t MaxFiles = 5000;

    static constexpr std::size_t MaxUserDirsLines = 1000;

    static std::string MusicFolder();
    // The folder a user-dirs.dirs file names for key (XDG_MUSIC_DIR), $HOME standing for home;
    // none when the file is missing or does not name one.
    static std::optional<std::string> FolderNamedIn(const std::string& userDirsFile, const std::string& key,
                                                    const std::string& home);
    // One collection per album, albums by title, songs by track number then file name.
    static std::vector<MPMediaItemCollection> AlbumsQuery();
};

}  // namespace platform
