/*
 * Keeps queued quads in a pool that is reused between flushes and turns them into indexed draws.
 * Flush sorts queue positions rather than the items themselves, copies corners into one vertex
 * array, and calls DrawRun when the texture changes or a chunk ends. Every quad follows the same
 * index pattern, so the index array is only ever extended, while the vertex array is refilled from
 * its start for each run. The pool and the arrays must grow together, because Flush writes a chunk
 * without checking for room.
 */
#include "framework/graphics/QuadBatcher.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "framework/base/Errors.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/resources/Texture2DObject.h"
#include "framework/resources/TextureSlotSet.h"

namespace fw {
namespace {

// Gives 64 for 1, 128 for 65 and 256 for 256. The sum is done in 64 bits so it cannot overflow,
// and the cap is the largest multiple of 64 that a 32-bit int can hold.
std::int32_t RoundUp64(std::int64_t value) {
    const std::int64_t rounded = (value + 63) / 64 * 64;
    return static_cast<std::int32_t>(std::min<std::int64_t>(rounded, 0x7FFFFFC0));
}

}  // namespace

QuadBatcher::QuadBatcher(RenderDevice& device, std::int32_t capacity) : device_(device) {
    const std::int32_t size = capacity > 0 ? RoundUp64(capacity) : 256;
    items_.resize(static_cast<std::size_t>(size));
    EnsureBuffers(size);
}

void QuadBatcher::GrowPool() {
    const auto length = static_cast<std::int64_t>(items_.size());
    // Grows by half, so 256 becomes 384 and then 576, which keeps the number of resizes small for
    // a large queue.
    const std::int32_t grown = RoundUp64(length + length / 2);
    // True once the rounding cap has been reached and the pool cannot get any larger.
    if (grown <= length) {
        throw InvalidOperationError("the sprite batch cannot queue more quads");
    }
    items_.resize(static_cast<std::size_t>(grown));
    // Keeps room for the largest chunk Flush can take: the whole pool or MaxQuadsPerDraw quads,
    // whichever is smaller.
    EnsureBuffers(std::min(grown, MaxQuadsPerDraw));
}

const QuadBatchItem& QuadBatcher::GetQueued(std::int32_t index) const {
    // Bounded by the queued count, not the pool's size: items beyond it are left over from earlier
    // flushes.
    if (index < 0 || index >= count_) {
        throw IndexOutOfRangeError("queued item " + std::to_string(index) + " of " + std::to_string(count_));
    }
    return items_[static_cast<std::size_t>(index)];
}

void QuadBatcher::EnsureBuffers(std::int32_t quadCount) {
    // 16-bit indices address at most MaxQuadsPerDraw quads' vertices.
    const std::int32_t n = std::clamp(quadCount, 0, MaxQuadsPerDraw);
    if (indices_.size() >= static_cast<std::size_t>(n) * 6 && !indices_.empty()) {
        return;
    }
    // A quad's indices depend only on its number, so those already written stay valid and filling
    // resumes after them.
    const std::size_t first = indices_.size() / 6;
    indices_.resize(static_cast<std::size_t>(n) * 6);
    for (std::size_t q = first; q < static_cast<std::size_t>(n); ++q) {
        // Corners are stored as top left, top right, bottom left, bottom right. Quad 2 gets 8, 9,
        // 10 and 9, 11, 10: two triangles with the same winding, so culling treats both halves
        // alike.
        const auto v = static_cast<std::uint16_t>(q * 4);
        std::uint16_t* out = &indices_[q * 6];
        out[0] = v;
        out[1] = static_cast<std::uint16_t>(v + 1);
        out[2] = static_cast<std::uint16_t>(v + 2);
        out[3] = static_cast<std::uint16_t>(v + 1);
        out[4] = static_cast<std::uint16_t>(v + 3);
        out[5] = static_cast<std::uint16_t>(v + 2);
    }
    // The old contents can be dropped, since vertices matter only while Flush is running.
    vertices_.assign(static_cast<std::size_t>(n) * 4, PosColorUvVertex());
}

void QuadBatcher::Flush(std::int32_t sortMode, ShaderEffect* effect) {
    if (effect != nullptr && effect->IsDisposed()) {
        throw ObjectDisposedError("ShaderEffect");
    }
    if (count_ == 0) {
        return;
    }
    // Whatever happens below, the queue ends empty and no item keeps its texture: a failed draw
    // must not leave quads to be drawn again by the next flush.
    struct Reset {
        QuadBatcher& batcher;
        ~Reset() {
            for (std::int32_t i = 0; i < batcher.count_; ++i) {
                batcher.items_[static_cast<std::size_t>(i)].Texture = nullptr;
            }
            batcher.count_ = 0;
            batcher.held_.clear();
        }
    } reset{*this};

    // An empty order_ stands for queue order, both in modes that do not sort and when SortQueued
    // finds nothing to move.
    order_.clear();
    if (sortMode >= 2 && sortMode <= 4) {
        SortQueued();
    }
    const bool ordered = !order_.empty();
    device_.MutableCounters().Sprites += count_;
    std::int32_t remaining = count_;
    std::int32_t base = 0;
    // The held references stay put during the flush: nothing can be queued while it runs.
    const std::shared_ptr<Texture2DObject> none;
    while (remaining > 0) {
        const std::int32_t chunk = std::min(remaining, MaxQuadsPerDraw);
        // Starting from null makes the first quad of each chunk bind its texture and restart the
        // vertex array.
        const Texture2DObject* current = nullptr;
        const std::shared_ptr<Texture2DObject>* currentHeld = &none;
        std::int32_t position = 0;
        for (std::int32_t i = 0; i < chunk; ++i) {
            const auto at = static_cast<std::size_t>(base + i);
            QuadBatchItem& item = items_[ordered ? order_[at] : at];
            if (item.Texture != current) {
                // The quads gathered so far belong to the previous texture, so they must be drawn
                // before slot 0 changes. For the first quad there are none and the call returns at
                // once.
                DrawRun(0, position, effect, *currentHeld);
                // The device is given the held reference rather than the item's raw pointer, so
                // the two have to name the same texture.
                if (item.TextureHold >= held_.size() || held_[item.TextureHold].get() != item.Texture) {
                    throw InvalidOperationError("a queued quad's texture is not held by the batcher");
                }
                current = item.Texture;
                currentHeld = &held_[item.TextureHold];
                device_.GetTextures().SetTexture(0, *currentHeld);
                position = 0;
            }
            PosColorUvVertex* out = &vertices_[static_cast<std::size_t>(position)];
            out[0] = item.TopLeft;
            out[1] = item.TopRight;
            out[2] = item.BottomLeft;
            out[3] = item.BottomRight;
            position += 4;
            item.Texture = nullptr;
        }
        // No texture change follows the last run of a chunk, so it is drawn here.
        DrawRun(0, position, effect, *currentHeld);
        remaining -= chunk;
        base += chunk;
    }
}

namespace {

// A float's bits turned into an unsigned key in the same order as the float (both zeros equal).
std::uint32_t OrderedBits(float key) noexcept {
    std::uint32_t bits = 0;
    // Replaces negative zero by positive zero, whose bits differ although the two compare equal.
    const float value = key == 0.0f ? 0.0f : key;
    std::memcpy(&bits, &value, sizeof bits);
    // Setting the sign bit puts positives above negatives; inverting negatives reverses their
    // order, as larger magnitudes have larger bits. So -2 gives 0x3FFFFFFF, -1 gives 0x407FFFFF
    // and 1 gives 0xBF800000.
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

}  // namespace

void QuadBatcher::SortQueued() {
    // A stable radix sort on (key, queue position) pairs, one byte of the key per pass, skipping
    // bytes that all keys share (texture keys differ in a byte or two): no comparisons, no moves of
    // whole items. NaN keys, which compare with nothing, sort after every number. Items queued
    // already in order (one texture, or draws grouped by the caller) are not moved at all.
    const auto count = static_cast<std::size_t>(count_);
    // Two halves of equal size: each pass reads one and writes the other.
    sortScratch_.resize(count * 2);
    std::uint64_t* from = sortScratch_.data();
    std::uint64_t* to = from + count;
    bool sorted = true;
    for (std::size_t i = 0; i < count; ++i) {
        const float key = items_[i].SortKey;
        const std::uint32_t bits = key != key ? 0xFFFFFFFFu : OrderedBits(key);
        // The queue position in the low half makes every word distinct, so equal keys compare in
        // queue order.
        from[i] = (static_cast<std::uint64_t>(bits) << 32) | i;
        sorted = sorted && (i == 0 || from[i] >= from[i - 1]);
    }
    if (sorted) {
        return;
    }
    // Starts at bit 32 because the low halves are in ascending order from the start, and stable
    // passes preserve that among equal keys.
    for (int shift = 32; shift < 64; shift += 8) {
        std::array<std::size_t, 256> counts{};
        for (std::size_t i = 0; i < count; ++i) {
            ++counts[(from[i] >> shift) & 0xFF];
        }
        if (counts[(from[0] >> shift) & 0xFF] == count) {
            continue;
        }
        std::size_t total = 0;
        // Turns the counts into starting offsets: 3, 0, 2 become 0, 3, 3.
        for (std::size_t& c : counts) {
            const std::size_t n = c;
            c = total;
            total += n;
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Reading front to back and advancing the offset keeps equal bytes in order, which the
            // later passes depend on.
            to[counts[(from[i] >> shift) & 0xFF]++] = from[i];
        }
        // Done only after a pass that wrote, so the latest result is in from whichever passes were
        // skipped.
        std::swap(from, to);
    }
    order_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The cast drops the key and leaves the queue position.
        order_[i] = static_cast<std::uint32_t>(from[i]);
    }
}

// Start and end count vertices, not quads, with end exclusive; an empty range draws nothing.
void QuadBatcher::DrawRun(std::int32_t start, std::int32_t end, ShaderEffect* effect,
                          const std::shared_ptr<Texture2DObject>& texture) {
    const std::int32_t n = end - start;
    if (n == 0) {
        return;
    }
    // Two triangles for every four vertices: 8 vertices give 4.
    const std::int32_t primitives = n / 4 * 2;
    const std::span<const PosColorUvVertex> vertices(vertices_.data() + start, static_cast<std::size_t>(n));
    const std::span<const std::uint16_t> indices(indices_);
    // The sprite pass was applied by QuadBatch::ApplyStates before the flush, so only the draw is
    // left.
    if (effect == nullptr) {
        device_.DrawIndexedFromArrays(0, vertices, 0, n, indices, 0, primitives);
        return;
    }
    const std::shared_ptr<ShaderTechnique>& technique = effect->GetSelectedTechnique();
    if (!technique) {
        throw InvalidOperationError("the effect has no current technique");
    }
    auto passes = technique->GetPasses().Iterate();
    while (passes.Advance()) {
        passes.Current()->Apply();
        // Bound again after each Apply, so the quads' texture is in slot 0 for the draw whatever
        // the pass itself put there.
        device_.GetTextures().SetTexture(0, texture);
        device_.DrawIndexedFromArrays(0, vertices, 0, n, indices, 0, primitives);
    }
}

}  // namespace fw
