#pragma once

#include <cstdint>

#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "framework/resources/PosColorUvVertex.h"

namespace fw {

class Texture2DObject;

// One queued quad of the sprite batch: its texture, its sort key and its four corners.
struct QuadBatchItem {
    // The quad's texture, cleared once the quad has been copied for drawing. The batcher holds the
    // reference that keeps it alive (QuadBatcher::SetItemTexture), so a quad costs no count of its own.
    Texture2DObject* Texture = nullptr;
    // Which of the batcher's held references is the texture's.
    std::uint32_t TextureHold = 0;
    float SortKey = 0.0f;
    PosColorUvVertex TopLeft{};
    PosColorUvVertex TopRight{};
    PosColorUvVertex BottomLeft{};
    PosColorUvVertex BottomRight{};

    // Corners (x, y) to (x + w, y + h), the sums in single precision. Inline: it runs for every quad.
    void SetAxisAligned(float x, float y, float w, float h, PackedColor color, const Vec2f& tl, const Vec2f& br,
                        float depth) noexcept {
        const float right = x + w;
        const float bottom = y + h;
        TopLeft = PosColorUvVertex(Vec3f(x, y, depth), color, Vec2f(tl.X, tl.Y));
        TopRight = PosColorUvVertex(Vec3f(right, y, depth), color, Vec2f(br.X, tl.Y));
        BottomLeft = PosColorUvVertex(Vec3f(x, bottom, depth), color, Vec2f(tl.X, br.Y));
        BottomRight = PosColorUvVertex(Vec3f(right, bottom, depth), color, Vec2f(br.X, br.Y));
    }
    // The rectangle (dx, dy) to (dx + w, dy + h) rotated about (x, y); double precision, rounded once.
    void SetRotated(float x, float y, float dx, float dy, float w, float h, float sin, float cos, PackedColor color,
                    const Vec2f& texTopLeft, const Vec2f& texBottomRight, float depth) noexcept;
    int CompareTo(const QuadBatchItem& other) const noexcept {
        return SortKey < other.SortKey ? -1 : (SortKey > other.SortKey ? 1 : 0);
    }
};

}  // namespace fw
