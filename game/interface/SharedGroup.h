#pragma once

#include <array>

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

}  // namespace game
