#pragma once

// The raw GL ES anchor of the interface frame benchmarks, and the replay of a frame's queued quads
// through the sprite batch: both built from the quads one frame queued, read back before the batch's
// End.

#include <GLES3/gl32.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadBatchItem.h"
#include "framework/graphics/QuadBatcher.h"
#include "framework/graphics/QuadSortMode.h"
#include "framework/resources/PosColorUvVertex.h"
#include "framework/resources/Texture2DObject.h"

namespace benchsupport {

inline void ReadBack(const fw::QuadBatch& batch, std::vector<fw::QuadBatchItem>& into) {
    const fw::QuadBatcher& batcher = batch.GetBatcher();
    into.clear();
    for (std::int32_t i = 0; i < batcher.Count(); ++i) {
        into.push_back(batcher.GetQueued(i));
    }
}

// The anchor: one frame's queued vertices in queued order, drawn per run of equal textures.
struct RawDraw {
    struct Run {
        GLuint texture;
        std::size_t first;
        std::int32_t quads;
    };
    std::vector<fw::PosColorUvVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<Run> runs;

    explicit RawDraw(const std::vector<fw::QuadBatchItem>& items) {
        for (const fw::QuadBatchItem& item : items) {
            const auto name = static_cast<GLuint>(item.Texture != nullptr ? item.Texture->GetGlTextureName() : 0);
            if (runs.empty() || runs.back().texture != name || runs.back().quads == fw::QuadBatcher::MaxQuadsPerDraw) {
                runs.push_back(Run{name, vertices.size(), 0});
            }
            ++runs.back().quads;
            vertices.insert(vertices.end(), {item.TopLeft, item.TopRight, item.BottomLeft, item.BottomRight});
        }
        for (std::int32_t q = 0; q < fw::QuadBatcher::MaxQuadsPerDraw; ++q) {
            const auto v = static_cast<std::uint16_t>(q * 4);
            for (const std::uint16_t k : {0, 1, 2, 1, 3, 2}) {
                indices.push_back(static_cast<std::uint16_t>(v + k));
            }
        }
    }

    // Program and states are the batch's, left by its flush before.
    void Frame() const {
        using fw::GlEntryPoints;
        GlEntryPoints::glActiveTexture(GL_TEXTURE0);
        for (const Run& run : runs) {
            GlEntryPoints::glBindTexture(GL_TEXTURE_2D, run.texture);
            const auto* base = reinterpret_cast<const std::uint8_t*>(vertices.data() + run.first);
            GlEntryPoints::glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, base);
            GlEntryPoints::glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, base + 12);
            GlEntryPoints::glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, base + 16);
            GlEntryPoints::glDrawElements(GL_TRIANGLES, run.quads * 6, GL_UNSIGNED_SHORT, indices.data());
        }
        GlEntryPoints::glFinish();
    }
};

// One queued quad queued again through the batch's public draw: its source from its texture
// coordinates, its place and scale from its corners, its mirroring from the coordinates' order.
struct ReplayQuad {
    std::shared_ptr<fw::Texture2DObject> texture;
    fw::Vec2f position;
    fw::IntRect source;
    fw::PackedColor colour;
    fw::Vec2f scale;
    std::int32_t flip = 0;
};

// Quads of other textures than the sheets given are left out.
inline std::vector<ReplayQuad> ReplayOf(const std::vector<fw::QuadBatchItem>& items,
                                        const std::vector<std::shared_ptr<fw::Texture2DObject>>& sheets) {
    std::vector<ReplayQuad> quads;
    for (const fw::QuadBatchItem& item : items) {
        const auto found = std::find_if(sheets.begin(), sheets.end(),
                                        [&](const auto& sheet) { return sheet.get() == item.Texture; });
        if (found == sheets.end()) {
            continue;
        }
        const float w = static_cast<float>((*found)->Width());
        const float h = static_cast<float>((*found)->Height());
        const fw::Vec2f& tl = item.TopLeft.TextureCoordinate;
        const fw::Vec2f& br = item.BottomRight.TextureCoordinate;
        const float left = std::min(tl.X, br.X) * w;
        const float top = std::min(tl.Y, br.Y) * h;
        const auto sourceW = static_cast<std::int32_t>(std::lround(std::max(tl.X, br.X) * w - left));
        const auto sourceH = static_cast<std::int32_t>(std::lround(std::max(tl.Y, br.Y) * h - top));
        ReplayQuad quad;
        quad.texture = *found;
        quad.position = fw::Vec2f(item.TopLeft.Position.X, item.TopLeft.Position.Y);
        quad.source = fw::IntRect(static_cast<std::int32_t>(std::lround(left)), static_cast<std::int32_t>(std::lround(top)),
                                  sourceW, sourceH);
        quad.colour = item.TopLeft.Color;
        quad.scale = fw::Vec2f(sourceW > 0 ? (item.BottomRight.Position.X - item.TopLeft.Position.X) / static_cast<float>(sourceW) : 0.0f,
                               sourceH > 0 ? (item.BottomRight.Position.Y - item.TopLeft.Position.Y) / static_cast<float>(sourceH) : 0.0f);
        quad.flip = (tl.X > br.X ? fw::QuadFlip::MirrorX : 0) | (tl.Y > br.Y ? fw::QuadFlip::MirrorY : 0);
        quads.push_back(quad);
    }
    return quads;
}


// Queues the replayed quads through the batch's public draw.
inline void QueueReplay(fw::QuadBatch& batch, const std::vector<ReplayQuad>& replay) {
    for (const ReplayQuad& q : replay) {
        batch.DrawAtPosition(q.texture, q.position, q.source, q.colour, 0.0f, fw::Vec2f(0.0f, 0.0f), q.scale, q.flip,
                             0.0f);
    }
}

// How many of the frame's quads the replay does not give back (left out, or with other vertices).
inline std::int32_t CountReplayDifferences(fw::QuadBatch& batch, const std::vector<fw::QuadBatchItem>& queued,
                                           const std::vector<ReplayQuad>& replay) {
    std::int32_t different = static_cast<std::int32_t>(queued.size() - replay.size());
    batch.Begin();
    QueueReplay(batch, replay);
    std::vector<fw::QuadBatchItem> again;
    ReadBack(batch, again);
    batch.End();
    const auto near = [](const fw::PosColorUvVertex& a, const fw::PosColorUvVertex& b) {
        return std::abs(a.Position.X - b.Position.X) < 0.01f && std::abs(a.Position.Y - b.Position.Y) < 0.01f &&
               std::abs(a.TextureCoordinate.X - b.TextureCoordinate.X) < 1e-4f &&
               std::abs(a.TextureCoordinate.Y - b.TextureCoordinate.Y) < 1e-4f && a.Color == b.Color;
    };
    for (std::size_t i = 0; i < std::min(again.size(), queued.size()); ++i) {
        if (!near(again[i].TopLeft, queued[i].TopLeft) || !near(again[i].BottomRight, queued[i].BottomRight) ||
            !near(again[i].TopRight, queued[i].TopRight) || !near(again[i].BottomLeft, queued[i].BottomLeft)) {
            ++different;
        }
    }
    return different;
}

}  // namespace benchsupport
