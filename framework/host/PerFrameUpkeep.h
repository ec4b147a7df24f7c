#pragma once

namespace fw {

// The audio layer's work that runs once before every game update.
struct PerFrameUpkeep {
    static void Update();
};

}  // namespace fw
