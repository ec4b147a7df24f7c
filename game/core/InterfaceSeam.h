#pragma once

namespace fw {
class QuadBatch;
}

namespace game {

// What the game core uses of the in-game interface manager.
class InterfaceSeam {
public:
    virtual ~InterfaceSeam() = default;

    virtual void DrawRunTimer(fw::QuadBatch& batch, bool flag) = 0;
};

}  // namespace game
