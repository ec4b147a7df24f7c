#pragma once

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
};

}  // namespace game
