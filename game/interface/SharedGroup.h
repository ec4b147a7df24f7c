#pragma once

#include <array>
#include <cstdint>

#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"

namespace game {

// What the in-game panels remember between steps together: they take turns with the pointer, so
// one memory serves them all.
struct PanelMemory {
    // Where the pointer was last seen; a pointer first reported at (0, 0) has not moved.
    fw::IntPoint2 LastPointerPosition{0, 0};
    // Seconds before the next activation is accepted.
    float PanelCooldown = 0.0f;
    // The inputs of the previous step; actions fire on their rising edge.
    bool PanelPrevUp = false;
    bool PanelPrevDown = false;
    bool PanelPrevLeft = false;
    bool PanelPrevRight = false;
    bool PanelPrevConfirm = false;
    bool PanelPrevPointerPress = false;
    // The pointer is over the close or the activate prompt (written by the draws, read by the next update).
    bool PanelCloseHovered = false;
    bool PanelActivateHovered = false;

    // Keeps this step's directions and confirm as the previous step's for the next one.
    void RememberInputs(bool up, bool down, bool left, bool right, bool confirm) {
        PanelPrevUp = up;
        PanelPrevDown = down;
        PanelPrevLeft = left;
        PanelPrevRight = right;
        PanelPrevConfirm = confirm;
    }
};

// Colours and pieces every part of the interface draws with, and the panels' shared memory.
struct SharedGroup {
    // The outline colour is the catalog's dark text colour, passed in once.
    explicit SharedGroup(fw::PackedColor outline);

    std::array<fw::PackedColor, 6> Palette{};
    fw::IntRect SolidPixelRect;
    fw::IntRect CornerButtonRect;
    fw::PackedColor HighlightColor;
    fw::PackedColor AlertColor;
    fw::PackedColor AccentColor;
    fw::PackedColor OutlineColor;
    PanelMemory Panels;
};

// The node panels' (the modifier board's and the upgrade tree's) shared steps: their animations move
// a frame every PanelFrameSeconds, and a node answers the pointer within its corner less one unit,
// PanelNodeHitSize units square.
inline constexpr float PanelFrameSeconds = 0.05f;
inline constexpr std::int32_t PanelNodeHitSize = 30;

// The cursor's move animation: a step a frame until it rests at restStep.
inline void StepPanelCursor(std::int32_t& step, float& timer, std::int32_t restStep, float dt) {
    if (step < restStep) {
        timer += dt;
        if (timer >= PanelFrameSeconds) {
            timer -= PanelFrameSeconds;
            ++step;
        }
    }
}

// An animation that rests at -1: a frame every PanelFrameSeconds, back to rest after its last.
inline void StepPanelFrames(std::int32_t& frame, float& timer, std::int32_t frameCount, float dt) {
    if (frame < 0) {
        return;
    }
    timer += dt;
    if (timer >= PanelFrameSeconds) {
        timer -= PanelFrameSeconds;
        if (++frame >= frameCount) {
            frame = -1;
        }
    }
}

// The area in which the node with this corner answers the pointer.
inline fw::IntRect PanelNodeArea(fw::IntPoint2 corner) {
    return fw::IntRect(corner.X - 1, corner.Y - 1, PanelNodeHitSize, PanelNodeHitSize);
}

}  // namespace game
