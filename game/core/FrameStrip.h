#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/math/IntRect.h"

namespace game {

// A frame strip: the source rectangles one animation or icon row draws from.
using FrameStrip = std::vector<fw::IntRect>;
// An entry of a jagged table that may hold no strip at all (absent differs from empty).
using OptionalStrip = std::optional<FrameStrip>;

// n rectangles of w x h, the k-th at (x + k * step, y); step defaults to the width (frames side by
// side).
FrameStrip MakeStrip(std::int32_t n, std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y);
FrameStrip MakeSteppedStrip(std::int32_t n, std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y,
                            std::int32_t step);
// Appends b's rectangles to a.
FrameStrip Concat(FrameStrip a, const FrameStrip& b);

}  // namespace game
