#pragma once

namespace fw {

struct Vec2f {
    float X = 0.0f;
    float Y = 0.0f;
};

}  // namespace fw
