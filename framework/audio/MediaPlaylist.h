#pragma once

#include <cstdint>
#include <string>

namespace fw {

struct MediaPlaylist {
    std::string Name;
    std::int64_t Duration = 0;  // ticks of 100 ns
};

}  // namespace fw
