#include "framework/math/IntRect.h"
#include "game/interface/ActiveInput.h"
#include "game/interface/UiManager.h"

namespace game {

namespace {

constexpr std::int32_t ScreenWidth = 480;
constexpr std::int32_t ScreenHeight = 270;
constexpr std::int32_t MapLayoutCells = 17;
constexpr std::int32_t PickableState = 3;

}  // namespace

std::optional<fw::IntPoint2> UiManager::HitTestMapCell(const CellGrid<std::int32_t>& grid) {
    // The map screen's geometry: the panel centred on the screen, the grid centred in its layout.
    const std::int32_t px = (ScreenWidth - Map.MapPanelRect.Width) / 2;
    const std::int32_t py = (ScreenHeight - Map.MapPanelRect.Height) / 2;
    const std::int32_t pitch = Map.MapCellRects[0].Width + 2;
    const std::int32_t ox = px + pitch * ((MapLayoutCells - grid.Width()) / 2) + 8;
    const std::int32_t oy = py + pitch * ((MapLayoutCells - grid.Height()) / 2) + 11;
    const fw::IntRect cursor = Map.MapCursorFrames[0];

    const std::optional<fw::IntPoint2> pointer = activeinput::Pointer();
    fw::IntPoint2& last = Shared.Panels.LastPointerPosition;
    if (!pointer) {
        return std::nullopt;
    }
    // A pointer resting where it was last seen picks nothing, so a held touch does not keep
    // re-selecting its cell.
    if (*pointer != last) {
        for (std::int32_t j = 0; j < grid.Width(); ++j) {
            for (std::int32_t i = 0; i < grid.Height(); ++i) {
                if ((j == Map.SelectedMapX && i == Map.SelectedMapY) || grid.At(j, i) != PickableState) {
                    continue;
                }
                const fw::IntRect cell(ox + pitch * j, oy + pitch * i, cursor.Width - 4, cursor.Height - 4);
                if (cell.ContainsPoint(*pointer)) {
                    last = *pointer;
                    return fw::IntPoint2(j, i);
                }
            }
        }
    }
    last = *pointer;
    return std::nullopt;
}

}  // namespace game
