#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class View;

// Stand-in for one finger on the screen: where it is in its view (points) and its phase. A touch
// keeps its object from press to release, so its address identifies it. No force, radius or
// timestamps.
struct Touch {
    enum Phase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

    double X = 0.0;
    double Y = 0.0;
    std::int32_t TouchPhase = Began;
    View* InView = nullptr;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

}  // namespace platform
