/*
 * Copies the quads out of a sprite batch and draws the same geometry with bare GL ES calls, as a
 * baseline to time the batch against. The constructor does all the building of vertices, runs and
 * indices, so Frame only issues GL calls and can be repeated on the same data.
 */
#pragma once

#include <GLES3/gl32.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadBatchItem.h"
#include "framework/graphics/QuadBatcher.h"
#include "framework/resources/PosColorUvVertex.h"
#include "framework/resources/Texture2DObject.h"

namespace benchsupport {

// The quads a begun batch holds, read before its End.
inline void ReadQueued(const fw::QuadBatch& batch, std::vector<fw::QuadBatchItem>& into) {
    const fw::QuadBatcher& batcher = batch.GetBatcher();
    into.clear();
    for (std::int32_t i = 0; i < batcher.Count(); ++i) {
        into.push_back(batcher.GetQueued(i));
    }
}

// The anchor of the frame benchmarks: one frame's queued vertices in queued order, drawn per run of
// equal textures (one glDrawElements each, from client arrays), through the program and states the
// batch's flush before left bound, and finished.
struct RawQuadDraw {
    struct Run {
        GLuint texture;
        // Index into vertices, not quads: textures A, A, B give runs starting at 0 and 8.
        std::size_t first;
        std::int32_t quads;
    };
    std::vector<fw::PosColorUvVertex> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<Run> runs;

    explicit RawQuadDraw(const std::vector<fw::QuadBatchItem>& items) {
        for (const fw::QuadBatchItem& item : items) {
            const auto name = static_cast<GLuint>(item.Texture != nullptr ? item.Texture->GetGlTextureName() : 0);
            // A run also ends at MaxQuadsPerDraw because indices covers no more quads than that.
            // Equal textures that are not adjacent stay in separate runs, which keeps the queued
            // order.
            if (runs.empty() || runs.back().texture != name || runs.back().quads == fw::QuadBatcher::MaxQuadsPerDraw) {
                runs.push_back(Run{name, vertices.size(), 0});
            }
            ++runs.back().quads;
            vertices.insert(vertices.end(), {item.TopLeft, item.TopRight, item.BottomLeft, item.BottomRight});
        }
        // One index list serves every run, since each run's attribute pointers start at its own
        // first vertex. Quad 1 gets 4, 5, 6, 5, 7, 6: top left, top right, bottom left, then top
        // right, bottom right, bottom left.
        for (std::int32_t q = 0; q < fw::QuadBatcher::MaxQuadsPerDraw; ++q) {
            const auto v = static_cast<std::uint16_t>(q * 4);
            for (const std::uint16_t k : {0, 1, 2, 1, 3, 2}) {
                indices.push_back(static_cast<std::uint16_t>(v + k));
            }
        }
    }

    void Frame() const {
        using fw::GlEntryPoints;
        GlEntryPoints::glActiveTexture(GL_TEXTURE0);
        for (const Run& run : runs) {
            GlEntryPoints::glBindTexture(GL_TEXTURE_2D, run.texture);
            const auto* base = reinterpret_cast<const std::uint8_t*>(vertices.data() + run.first);
            // The 24-byte stride is position at 0, colour at 12 and texture coordinate at 16, so
            // it must match PosColorUvVertex.
            GlEntryPoints::glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, base);
            GlEntryPoints::glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, base + 12);
            GlEntryPoints::glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, base + 16);
            GlEntryPoints::glDrawElements(GL_TRIANGLES, run.quads * 6, GL_UNSIGNED_SHORT, indices.data());
        }
        // Waits until the GL has completed the draws, so a timer around Frame includes them.
        GlEntryPoints::glFinish();
    }
};

}  // namespace benchsupport
