#pragma once

#include <memory>

namespace fw {

class MediaAlbumList;
class MediaSourceInfo;
class SongList;

// Read access to the music library: Load lists its albums and all their playable songs. The
// loaded catalogue is shared by every instance until the next load.
class MediaLibraryCatalog {
public:
    MediaLibraryCatalog() = default;
    // Other sources than this device: NotSupportedError.
    explicit MediaLibraryCatalog(const MediaSourceInfo& source);

    void Load();
    // Absent (null) until the first load.
    std::shared_ptr<MediaAlbumList> Albums() const;
    std::shared_ptr<SongList> Songs() const;
    const MediaSourceInfo* MediaSource() const noexcept { return nullptr; }
    bool IsDisposed() const noexcept { return disposed_; }
    void Dispose() noexcept { disposed_ = true; }

    static constexpr const char* UnknownArtist = "Unknown Artist";
    static constexpr const char* UnknownAlbum = "Unknown Album";
    static constexpr const char* UnknownGenre = "Unknown Genre";

private:
    bool disposed_ = false;
};

}  // namespace fw
