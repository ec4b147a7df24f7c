#pragma once

#include <cstdint>

namespace fw {

struct IntRect {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

}  // namespace fw
