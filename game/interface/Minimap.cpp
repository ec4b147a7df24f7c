/*
 * Draws the minimap in one call: the frame, then a window of five by five cells around the current
 * room, then arrows for seen rooms outside that window. It keeps no state of its own; the grid,
 * the rooms and the current position come in as arguments, and each cell is left to DrawMapCell.
 * The frame has to come first because the cells lie on top of it.
 */
#include <memory>

#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/interface/HudPieces.h"
#include "game/interface/UiManager.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

// The guided introduction hides the minimap until its guide has finished.
constexpr std::int32_t GuidedMode = 4;
// Cells shown on either side of the current room.
constexpr std::int32_t Reach = 2;
constexpr std::int32_t FrameX = 413;
constexpr std::int32_t FrameY = 14;
constexpr std::int32_t CellOriginX = 438;
constexpr std::int32_t CellOriginY = 39;

}  // namespace

void UiManager::DrawMinimap(fw::QuadBatch& batch, const CellGrid<std::int32_t>& grid,
                            const CellGrid<std::unique_ptr<Room>>& rooms, std::int32_t currentX,
                            std::int32_t currentY) {
    if (PlayerProfile::Instance().GetGameMode() == GuidedMode && !GuidePresenter::Instance().IsFinished()) {
        return;
    }
    const std::shared_ptr<fw::Texture2DObject> sheet = SpriteAtlasCatalog::Instance().GetTexture(0, InterfaceSet);
    hud::DrawPieceAt(batch, sheet, FrameX, FrameY, Shared.CornerButtonRect, fw::PackedColor::White);
    // Near the edge of the grid some offsets name cells outside it, and they are passed on to
    // DrawMapCell all the same.
    for (std::int32_t dy = -Reach; dy <= Reach; ++dy) {
        for (std::int32_t dx = -Reach; dx <= Reach; ++dx) {
            DrawMapCell(batch, sheet, Map.MinimapRoomRects, grid, rooms, CellOriginX, CellOriginY, currentX, currentY,
                        dx, dy, dx == 0 && dy == 0);
        }
    }

    // An arrow points to each side where a seen room lies beyond the window.
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    for (std::int32_t x = 0; x < grid.Width(); ++x) {
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            const std::int32_t state = grid.At(x, y);
            // Only states 2 and 3 count as seen for the arrows.
            if (state != 2 && state != 3) {
                continue;
            }
            // The comparisons are strict because the window's own edge is already shown: at
            // currentX 5 the window covers 3 to 7, so a room at 2 lights the left arrow. One room
            // can light two arrows, such as left and up.
            left = left || x < currentX - Reach;
            right = right || x > currentX + Reach;
            up = up || y < currentY - Reach;
            down = down || y > currentY + Reach;
        }
    }
    // The arrow pieces are stored in the order right, left, up, down.
    const auto& arrows = Map.MinimapArrowRects;
    if (right) {
        hud::DrawPieceAt(batch, sheet, 465, 38, arrows[0], fw::PackedColor::White);
    }
    if (left) {
        hud::DrawPieceAt(batch, sheet, 413, 38, arrows[1], fw::PackedColor::White);
    }
    if (up) {
        hud::DrawPieceAt(batch, sheet, 437, 14, arrows[2], fw::PackedColor::White);
    }
    if (down) {
        hud::DrawPieceAt(batch, sheet, 437, 66, arrows[3], fw::PackedColor::White);
    }
}

}  // namespace game
