#pragma once

#include <cstdint>

namespace fw {

// Result of the containment tests of boxes, spheres and frustums.
enum class ContainmentKind : std::int32_t {
    Disjoint = 0,    // the tested volume or point lies wholly outside
    Contains = 1,    // it lies wholly inside
    Intersects = 2,  // it lies partly inside
};

}  // namespace fw
