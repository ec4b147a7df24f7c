#pragma once

namespace fw {

struct Vec3f {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
};

}  // namespace fw
