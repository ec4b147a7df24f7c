#pragma once

namespace fw {

struct QuaternionValue {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    float W = 0.0f;
};

}  // namespace fw
