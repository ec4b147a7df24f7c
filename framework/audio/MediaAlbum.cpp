/*
 * Stores what describes an album and answers cover requests from its optional artwork.
 * GetThumbnail is GetAlbumArt at a fixed size, so both give an empty image when there is no
 * artwork.
 */
#include "framework/audio/MediaAlbum.h"

#include "framework/base/FloatConvert.h"
#include "platform/mediaplayer/MPMediaItemArtwork.h"

namespace fw {

// A null song list becomes an empty one, because Songs() dereferences the pointer unchecked. The
// list is shared, so songs the caller adds later show up in the album.
MediaAlbum::MediaAlbum(std::shared_ptr<SongList> songs, std::string name, MediaArtist artist, MediaGenre genre,
                       std::shared_ptr<platform::MPMediaItemArtwork> artwork)
    : artist_(std::move(artist)),
      genre_(std::move(genre)),
      name_(std::move(name)),
      songs_(songs ? std::move(songs) : std::make_shared<SongList>()),
      artwork_(std::move(artwork)) {}

bool MediaAlbum::HasArt() const noexcept { return artwork_ && artwork_->BoundsWidth() != 0.0; }

platform::PlatformImage MediaAlbum::GetAlbumArt(std::int32_t width, std::int32_t height) const {
    if (!artwork_) {
        return {};
    }
    // Each zero is replaced on its own: for artwork of 600 by 400, a request of 0 by 100 asks for
    // 600 by 100.
    if (width == 0) {
        width = TruncateTo<std::int32_t>(artwork_->BoundsWidth());
    }
    if (height == 0) {
        height = TruncateTo<std::int32_t>(artwork_->BoundsHeight());
    }
    return artwork_->ImageWithSize(width, height);
}

platform::PlatformImage MediaAlbum::GetThumbnail() const { return GetAlbumArt(220, 220); }

}  // namespace fw
