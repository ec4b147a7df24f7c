#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/mediaplayer/MPMediaItemArtwork.h"

namespace platform {

// One song of the music folder with the properties its file's tags give; absent tags stay absent,
// except the title, which falls back to the file name without its extension.
struct MPMediaItem {
    std::optional<std::string> title;
    std::optional<std::string> artist;
    std::optional<std::string> albumArtist;
    std::optional<std::string> albumTitle;
    std::optional<std::string> genre;
    std::optional<std::string> assetPath;  // where the sound lies
    std::optional<double> playbackDuration;  // seconds
    std::int32_t trackNumber = 0;
    std::shared_ptr<MPMediaItemArtwork> artwork;

    // Reads the tags, length and embedded picture of a file; none when it holds no sound.
    static std::optional<MPMediaItem> FromFile(const std::string& path);
};

}  // namespace platform
