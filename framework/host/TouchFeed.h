#pragma once

#include <cstdint>

namespace fw {

// Where the desktop backend hands in finger events, positions in drawable pixels (the view's pixels).
// They reach the primary window's touch panel under the low 32 bits of the finger id. Main thread.
class TouchFeed {
public:
    static void FingerDown(std::int64_t fingerId, float x, float y);
    static void FingerMotion(std::int64_t fingerId, float x, float y);
    // A cancelled finger ends like a lifted one.
    static void FingerUp(std::int64_t fingerId, float x, float y);
};

}  // namespace fw
