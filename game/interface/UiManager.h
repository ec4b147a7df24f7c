#pragma once

#include "framework/math/IntRect.h"

namespace fw {
class QuadBatch;
}

namespace game {

// Placeholder until the interface manager lands: it draws nothing, and answers the corner button's
// area with the size of its 57x57 minimap frame piece.
class UiManager {
public:
    static UiManager& Instance() {
        static UiManager instance;
        return instance;
    }

    void DrawRunTimer(fw::QuadBatch&, bool) {}
    // In game units; the touch controls read it as their corner button.
    fw::IntRect GetCornerButtonRect() const noexcept { return fw::IntRect(413, 14, 57, 57); }
};

}  // namespace game
