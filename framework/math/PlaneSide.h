#pragma once

#include <cstdint>

namespace fw {

// Where a point or volume lies against a plane.
enum class PlaneSide : std::int32_t {
    Front = 0,         // wholly on the side the normal points to
    Back = 1,          // wholly on the other side
    Intersecting = 2,  // crossing or touching the plane
};

}  // namespace fw
