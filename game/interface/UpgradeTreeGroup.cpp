/*
 * Fills the fixed layout tables of the upgrade tree once, at construction. The option index ties
 * them together: 0 to 28 are the nodes and 29 is the root, which has no entry in
 * UpgradeNodePositions. Timers, frames and highlights keep the zeros of their initializers.
 */
#include "game/interface/UpgradeTreeGroup.h"

#include "game/interface/AtlasRows.h"

namespace game {

using atlas::Row;
using fw::IntPoint2;
using fw::IntRect;

namespace {

// A preview sheet: frames of 160x96 in rows of twelve from y = base.
std::vector<IntRect> PreviewSheet(std::int32_t frames, std::int32_t base) {
    std::vector<IntRect> sheet;
    sheet.reserve(static_cast<std::size_t>(frames));
    for (std::int32_t k = 0; k < frames; ++k) {
        // With base 768, frame 14 falls in column 2 of row 1, at x 320 and y 864.
        sheet.emplace_back(160 * (k % 12), base + 96 * (k / 12), 160, 96);
    }
    return sheet;
}

}  // namespace

UpgradeTreeGroup::UpgradeTreeGroup()
    : UpgradeNodePositions{IntPoint2(176, 139), IntPoint2(144, 139), IntPoint2(112, 139), IntPoint2(80, 139),
                           IntPoint2(272, 124), IntPoint2(304, 124), IntPoint2(336, 124), IntPoint2(368, 124),
                           IntPoint2(192, 109), IntPoint2(160, 109), IntPoint2(128, 109), IntPoint2(96, 109),
                           IntPoint2(64, 109),  IntPoint2(256, 94),  IntPoint2(288, 94),  IntPoint2(320, 94),
                           IntPoint2(352, 94),  IntPoint2(384, 94),  IntPoint2(176, 79),  IntPoint2(144, 79),
                           IntPoint2(112, 79),  IntPoint2(80, 79),   IntPoint2(272, 64),  IntPoint2(304, 64),
                           IntPoint2(336, 64),  IntPoint2(368, 64),  IntPoint2(224, 34),  IntPoint2(256, 34),
                           IntPoint2(192, 34)},
      UpgradeAltGlyphRect(1245, 141, 6, 8),
      UpgradePreviewFrameRect(1879, 1947, 168, 100) {
    for (std::int32_t r = 0; r < UpgradeCount; ++r) {
        const auto row = static_cast<std::size_t>(r);
        // The root's icons lie one row above those of node 0, at y 304, so index 29 needs its own
        // case.
        UpgradeIconRects[row] = r < 29 ? Row<3>(1776, 336 + 32 * r, 32, 32, 32, 0) : Row<3>(1776, 304, 32, 32, 32, 0);
        UpgradeBadgeRects[row] = {IntRect(1680, 304 + 48 * r, 48, 48), IntRect(1728, 304 + 48 * r, 48, 48)};
    }
    // Sheets 2, 7 and 9 share texture 4 and stack without gaps: 92 frames take eight rows and end
    // at y 768, 83 take seven and end at y 1440.
    UpgradePreviewSheets[2] = PreviewSheet(92, 0);
    UpgradePreviewSheets[7] = PreviewSheet(83, 768);
    UpgradePreviewSheets[9] = PreviewSheet(57, 1440);
    // Its last two frames start a ninth row at y 768, as the rows of twelve place them anyway.
    UpgradePreviewSheets[11] = PreviewSheet(98, 0);
    UpgradePreviewSheets[27] = PreviewSheet(24, 864);
    UpgradePreviewTextures.fill(NoTexture);
    // Entry 29 gets a texture but no sheet or frame time, so a texture alone does not mean there
    // are frames to step.
    for (const std::size_t i : {2u, 7u, 9u, 29u}) {
        UpgradePreviewTextures[i] = 4;
    }
    for (const std::size_t i : {11u, 27u}) {
        UpgradePreviewTextures[i] = 5;
    }
    for (const std::size_t i : {2u, 7u, 9u, 27u}) {
        UpgradeFrameTimes[i] = 0.05f;
    }
    UpgradeFrameTimes[11] = 1.0f / 15.0f;
}

}  // namespace game
