#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/graphics/QuadBatch.h"
#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "game/core/FrameStrip.h"

namespace game::roomdraw {

// A draw offset settled to whole pixels (toward zero), as rooms and doors place their pieces.
inline fw::IntPoint2 WholePixels(fw::Vec2f offset) noexcept {
    return {static_cast<std::int32_t>(std::trunc(offset.X)), static_cast<std::int32_t>(std::trunc(offset.Y))};
}

// Frame `frame` of a strip; none when the strip is missing or the frame lies outside it.
inline std::optional<fw::IntRect> FrameAt(const FrameStrip* frames, std::int32_t frame) {
    if (frames == nullptr || frame < 0 || static_cast<std::size_t>(frame) >= frames->size()) {
        return std::nullopt;
    }
    return (*frames)[static_cast<std::size_t>(frame)];
}

// One piece at (x, y) at its source size; nothing without a texture or a source.
inline void DrawPiece(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                      const std::optional<fw::IntRect>& source, std::int32_t x, std::int32_t y,
                      fw::PackedColor colour = fw::PackedColor::White) {
    if (texture && source) {
        batch.DrawToRectangle(texture, fw::IntRect(x, y, source->Width, source->Height), source, colour);
    }
}

}  // namespace game::roomdraw
