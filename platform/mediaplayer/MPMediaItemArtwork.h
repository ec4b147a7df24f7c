#pragma once

#include <cstdint>
#include <vector>

#include "platform/mediaplayer/PlatformImage.h"

namespace platform {

// Cover art embedded in a music file: the encoded picture and its size. Pictures are decoded and
// scaled only when an image is asked for.
class MPMediaItemArtwork {
public:
    MPMediaItemArtwork(std::vector<std::uint8_t> encoded, std::int32_t width, std::int32_t height)
        : encoded_(std::move(encoded)), width_(width), height_(height) {}

    double BoundsWidth() const noexcept { return width_; }
    double BoundsHeight() const noexcept { return height_; }
    // The picture scaled to the size; an empty image when it cannot be decoded or the size is not
    // positive.
    PlatformImage ImageWithSize(std::int32_t width, std::int32_t height) const;

private:
    std::vector<std::uint8_t> encoded_;
    std::int32_t width_;
    std::int32_t height_;
};

}  // namespace platform
