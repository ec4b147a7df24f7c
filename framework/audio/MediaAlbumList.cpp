/*
 * Checks the index before touching the vector: with three albums, index 2 is the last valid one
 * and 3 throws.
 */
#include "framework/audio/MediaAlbumList.h"

#include "framework/base/Errors.h"

namespace fw {

const std::shared_ptr<MediaAlbum>& MediaAlbumList::operator[](std::size_t index) const {
    if (index >= albums_.size()) {
        throw IndexOutOfRangeError("album " + std::to_string(index) + " of " + std::to_string(albums_.size()));
    }
    return albums_[index];
}

}  // namespace fw
