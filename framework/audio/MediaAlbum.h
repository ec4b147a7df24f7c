#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/audio/MediaArtist.h"
#include "framework/audio/MediaGenre.h"
#include "framework/audio/SongList.h"

// The cover types stay out of this header; callers that look at a cover include
// platform/mediaplayer/PlatformImage.h.
namespace platform {
class MPMediaItemArtwork;
struct PlatformImage;
}  // namespace platform

namespace fw {

// An album of the music library with its artist, genre, songs and, when the files embed one, cover.
class MediaAlbum {
public:
    MediaAlbum(std::shared_ptr<SongList> songs, std::string name, MediaArtist artist, MediaGenre genre,
               std::shared_ptr<platform::MPMediaItemArtwork> artwork = nullptr);

    const MediaArtist& Artist() const noexcept { return artist_; }
    const MediaGenre& Genre() const noexcept { return genre_; }
    const std::string& Name() const noexcept { return name_; }
    const SongList& Songs() const noexcept { return *songs_; }
    SongList& Songs() noexcept { return *songs_; }
    std::int64_t Duration() const noexcept { return 0; }
    bool HasArt() const noexcept;
    // A size of 0 takes the artwork's own; none without artwork.
    platform::PlatformImage GetAlbumArt(std::int32_t width, std::int32_t height) const;
    platform::PlatformImage GetThumbnail() const;
    bool IsDisposed() const noexcept { return false; }
    void Dispose() noexcept {}
    std::string ToString() const { return name_; }
    std::size_t GetHashCode() const noexcept { return std::hash<std::string>{}(name_); }

private:
    MediaArtist artist_;
    MediaGenre genre_;
    std::string name_;
    std::shared_ptr<SongList> songs_;
    std::shared_ptr<platform::MPMediaItemArtwork> artwork_;
};

}  // namespace fw
