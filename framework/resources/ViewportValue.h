#pragma once

#include <cstdint>

namespace fw {

struct ViewportValue {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    float MinDepth = 0.0f;
    float MaxDepth = 1.0f;

    ViewportValue() = default;
    ViewportValue(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
        : X(x), Y(y), Width(width), Height(height) {}
};

}  // namespace fw
