/*
 * Wraps a vector of shared albums that is filled at construction; no member adds or removes one
 * afterwards, so indices keep their meaning.
 */
#pragma once

#include <memory>
#include <vector>

#include "framework/audio/MediaAlbum.h"

namespace fw {

class MediaAlbumList {
public:
    MediaAlbumList() = default;
    explicit MediaAlbumList(std::vector<std::shared_ptr<MediaAlbum>> albums) : albums_(std::move(albums)) {}

    std::size_t Count() const noexcept { return albums_.size(); }
    // IndexOutOfRangeError past the end.
    const std::shared_ptr<MediaAlbum>& operator[](std::size_t index) const;
    auto begin() const noexcept { return albums_.begin(); }
    auto end() const noexcept { return albums_.end(); }
    bool IsDisposed() const noexcept { return false; }
    // Reaches each album through its pointer, so the vector must hold no null. The albums stay in
    // the list.
    void Dispose() noexcept {
        for (const auto& album : albums_) album->Dispose();
    }

private:
    std::vector<std::shared_ptr<MediaAlbum>> albums_;
};

}  // namespace fw
