/*
 * Turns the quads waiting in a batch into plain records, and turns those records back into
 * whole-number rectangles for comparison. ReadQueuedQuads copies corners in the order top left,
 * top right, bottom left, bottom right; Destination and Source rely on indices 0 and 3 being
 * opposite corners.
 */
#include "tests/support/QueuedQuads.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadBatcher.h"
#include "framework/resources/Texture2DObject.h"

namespace testsupport {

namespace {

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
std::int32_t Round(float value) { return static_cast<std::int32_t>(std::lround(value)); }

}  // namespace

// The size is rounded from the difference, not from rounded edges: X from 0.4 to 10.6 gives
// position 0 and width 10.
fw::IntRect QueuedQuad::Destination() const {
    const fw::Vec2f& topLeft = Corners[0];
    const fw::Vec2f& bottomRight = Corners[3];
    return fw::IntRect(Round(topLeft.X), Round(topLeft.Y), Round(bottomRight.X - topLeft.X),
                       Round(bottomRight.Y - topLeft.Y));
}

// Taking the smaller and larger coordinate hides mirroring: on a 64-wide texture, X from 0.75 to
// 0.25 gives left 16 and width 32.
fw::IntRect QueuedQuad::Source() const {
    const float width = Texture != nullptr ? static_cast<float>(Texture->Width()) : 1.0f;
    const float height = Texture != nullptr ? static_cast<float>(Texture->Height()) : 1.0f;
    const float left = std::min(TexCoords[0].X, TexCoords[3].X) * width;
    const float right = std::max(TexCoords[0].X, TexCoords[3].X) * width;
    const float top = std::min(TexCoords[0].Y, TexCoords[3].Y) * height;
    const float bottom = std::max(TexCoords[0].Y, TexCoords[3].Y) * height;
    return fw::IntRect(Round(left), Round(top), Round(right - left), Round(bottom - top));
}

std::vector<QueuedQuad> ReadQueuedQuads(const fw::QuadBatch& batch) {
    const fw::QuadBatcher& batcher = batch.GetBatcher();
    std::vector<QueuedQuad> quads;
    quads.reserve(static_cast<std::size_t>(batcher.Count()));
    for (std::int32_t i = 0; i < batcher.Count(); ++i) {
        const fw::QuadBatchItem& item = batcher.GetQueued(i);
        QueuedQuad quad;
        quad.Texture = item.Texture;
        const fw::PosColorUvVertex* vertices[4] = {&item.TopLeft, &item.TopRight, &item.BottomLeft, &item.BottomRight};
        for (std::size_t v = 0; v < 4; ++v) {
            quad.Corners[v] = fw::Vec2f(vertices[v]->Position.X, vertices[v]->Position.Y);
            quad.TexCoords[v] = vertices[v]->TextureCoordinate;
        }
        // One colour stands for the quad, taken from the top-left vertex.
        quad.Colour = item.TopLeft.Color;
        quads.push_back(quad);
    }
    return quads;
}

}  // namespace testsupport
