#pragma once

#include "framework/math/PackedColor.h"

namespace fw {
class QuadBatch;
}

namespace game {

// The run-summary screen. Placeholder until it lands: it draws nothing and, on its first update after
// Enter, starts the closing cover itself as the real screen does when the player continues.
class AnimatedPanelScreen {
public:
    static AnimatedPanelScreen& Instance() {
        static AnimatedPanelScreen instance;
        return instance;
    }

    void Enter() { closing_ = true; }
    void Update(bool platformActive, float dt);
    void Draw(fw::QuadBatch&) {}

    // Input operations (the input devices); the confirm flag is true for a pointer click.
    void Confirm(bool) {}
    void ScrollUp() {}
    void ScrollDown() {}
    void SelectPrevious() {}
    void SelectNext() {}

    fw::PackedColor Tint = fw::PackedColor::White;

private:
    bool closing_ = false;
};

}  // namespace game
