#pragma once

#include <array>
#include <vector>

#include "framework/graphics/QuadBatch.h"
#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"

namespace fw {
class Texture2DObject;
}

namespace testsupport {

// One quad a test queued in a sprite batch: its texture, corners and texture coordinates (top-left,
// top-right, bottom-left, bottom-right) and colour.
struct QueuedQuad {
    const fw::Texture2DObject* Texture = nullptr;
    std::array<fw::Vec2f, 4> Corners{};
    std::array<fw::Vec2f, 4> TexCoords{};
    fw::PackedColor Colour{};

    // The axis-aligned destination, corners rounded to whole units.
    fw::IntRect Destination() const;
    // The source rectangle in texels, whichever way the quad is mirrored.
    fw::IntRect Source() const;
    bool MirroredX() const noexcept { return TexCoords[0].X > TexCoords[1].X; }
    bool MirroredY() const noexcept { return TexCoords[0].Y > TexCoords[2].Y; }
};

// The quads queued in the batch since the test's own Begin, read before its End. The batch's draws
// are not virtual, so this is how draw tests see what a draw operation queued.
std::vector<QueuedQuad> ReadQueuedQuads(const fw::QuadBatch& batch);

// Begins the batch, lets draw queue into it, reads the quads and ends the batch.
template <typename DrawFn>
std::vector<QueuedQuad> QueueAndRead(fw::QuadBatch& batch, DrawFn&& draw) {
    batch.Begin();
    draw(batch);
    std::vector<QueuedQuad> quads = ReadQueuedQuads(batch);
    batch.End();
    return quads;
}

}  // namespace testsupport
