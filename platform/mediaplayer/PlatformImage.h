#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A decoded picture: rows of RGBA bytes, top row first.
struct PlatformImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace platform
