#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadSortMode.h"
#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"

namespace game::hud {

// A piece of an atlas sheet drawn into a destination. Nothing is drawn while the sheet is not
// loaded or when the destination has no area, so the HUD's draws keep their bookkeeping either way.
inline void DrawPiece(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet,
                      const fw::IntRect& destination, const fw::IntRect& source, fw::PackedColor colour) {
    if (!sheet || destination.Width <= 0 || destination.Height <= 0) {
        return;
    }
    batch.DrawToRectangle(sheet, destination, std::optional<fw::IntRect>(source), colour);
}

// A piece at its own size with its top-left corner at (x, y).
inline void DrawPieceAt(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet, std::int32_t x,
                        std::int32_t y, const fw::IntRect& source, fw::PackedColor colour) {
    DrawPiece(batch, sheet, fw::IntRect(x, y, source.Width, source.Height), source, colour);
}

// A piece at its own size at (x, y), mirrored left to right.
inline void DrawPieceMirroredAt(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet, std::int32_t x,
                                std::int32_t y, const fw::IntRect& source, fw::PackedColor colour) {
    if (!sheet || source.Width <= 0 || source.Height <= 0) {
        return;
    }
    batch.DrawToRectangleEx(sheet, fw::IntRect(x, y, source.Width, source.Height), std::optional<fw::IntRect>(source),
                            colour, 0.0f, fw::Vec2f::Zero, fw::QuadFlip::MirrorX, 0.0f);
}

// A health value as a length of the health bar's 47 units (double precision); no bar without a
// maximum.
inline std::int32_t HealthBarUnits(std::int64_t value, std::int32_t maximum) noexcept {
    if (maximum <= 0) {
        return 0;
    }
    return fw::TruncateToInt32(static_cast<double>(value) / static_cast<double>(maximum) * 47.0);
}

// Entry i of a table, or nullptr past either end.
template <typename Table>
const auto* EntryAt(const Table& table, std::int64_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < table.size() ? &table[static_cast<std::size_t>(i)] : nullptr;
}

}  // namespace game::hud
