#pragma once

#include "framework/host/PadState.h"
#include "framework/math/Vec2f.h"

namespace fw {
class QuadBatch;
}

namespace game {

// Placeholder until the touch controls land: no control is shown, so nothing animates or draws.
class TouchControls {
public:
    static TouchControls& Instance() {
        static TouchControls instance;
        return instance;
    }

    void UpdateAnimation(float) {}
    void Draw(fw::QuadBatch&) {}
    // The virtual pad of the on-screen controls: nothing pressed.
    fw::PadState GetPadState(bool, float) { return {}; }
    fw::Vec2f GetSwipeVector() const noexcept { return fw::Vec2f::Zero; }
};

}  // namespace game
