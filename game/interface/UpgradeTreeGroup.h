#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"

namespace game {

// The upgrade tree: node places, icons and badges, the animated previews with their sheets,
// textures and clocks, and the cursor.
struct UpgradeTreeGroup {
    static constexpr std::int32_t UpgradeCount = 30;
    // Set-3 textures of the previews; -1 for none.
    static constexpr std::int32_t NoTexture = -1;

    UpgradeTreeGroup();

    std::array<fw::IntPoint2, 29> UpgradeNodePositions{};
    std::array<std::array<fw::IntRect, 3>, UpgradeCount> UpgradeIconRects{};
    std::array<std::array<fw::IntRect, 2>, UpgradeCount> UpgradeBadgeRects{};
    // The frames of each upgrade's preview animation; empty for an upgrade without one.
    std::array<std::vector<fw::IntRect>, UpgradeCount> UpgradePreviewSheets;
    std::array<std::int32_t, UpgradeCount> UpgradePreviewTextures{};
    std::array<float, UpgradeCount> UpgradeHighlights{};
    // Seconds per preview frame; 0 for an upgrade without an animation.
    std::array<float, UpgradeCount> UpgradeFrameTimes{};
    std::array<float, UpgradeCount> UpgradeFrameTimers{};
    std::array<std::int32_t, UpgradeCount> UpgradeFrames{};
    fw::IntRect UpgradeAltGlyphRect;
    fw::IntRect UpgradePreviewFrameRect;
    std::int32_t UpgradeCursorStep = 6;
    std::int32_t UpgradeOnFrame = -1;

    // The root of the tree as a cursor value; 29 nodes are 0-28.
    static constexpr std::int32_t RootCursor = -1;
    static constexpr std::int32_t NodeCount = 29;
    // The option bit that stands for the root in the per-option tables (its preview and locked icon).
    static constexpr std::int32_t RootOption = 29;

    // Live state: the cursor and the node it left, the cursor and switch animations (frame -1 is
    // idle), the node the switch animation plays on, and the pause after opening or an activation.
    std::int32_t UpgradeCursor = 0;
    std::int32_t UpgradePrevCursor = 0;
    float UpgradeCursorTimer = 0.0f;
    float UpgradeOnTimer = 0.0f;
    std::int32_t UpgradeOffFrame = -1;
    float UpgradeOffTimer = 0.0f;
    std::int32_t UpgradeAnimNode = 0;
    float UpgradeOpenTimer = 0.0f;
};

}  // namespace game
