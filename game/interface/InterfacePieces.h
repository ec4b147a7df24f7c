#pragma once

#include <memory>
#include <optional>

#include "framework/graphics/QuadBatch.h"
#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"

namespace game::pieces {

// One atlas piece stretched over a destination. Nothing without a texture, and nothing for a
// destination or source of no width or height (small values make such sizes, zero or negative:
// they have nothing to show).
inline void Draw(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, const fw::IntRect& dest,
                 const fw::IntRect& source, fw::PackedColor colour) {
    if (!texture || dest.Width <= 0 || dest.Height <= 0 || source.Width <= 0 || source.Height <= 0) {
        return;
    }
    batch.DrawToRectangle(texture, dest, source, colour);
}

// A piece at its own size with its corner at (x, y).
inline void DrawAt(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, const fw::IntRect& source,
                   std::int32_t x, std::int32_t y, fw::PackedColor colour) {
    Draw(batch, texture, fw::IntRect(x, y, source.Width, source.Height), source, colour);
}

// Touch play: no pad is the active input device.
inline bool IsTouchPlay() { return InputBindings::Instance().GetActiveDeviceFlag(); }

// The active input device's pointer position; none without an active device.
inline std::optional<fw::IntPoint2> ActivePointer() {
    const InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice();
    return device != nullptr ? device->GetPointerPosition() : std::nullopt;
}

}  // namespace game::pieces
