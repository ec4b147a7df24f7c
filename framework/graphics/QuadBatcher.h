#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/graphics/QuadBatchItem.h"
#include "framework/resources/PosColorUvVertex.h"

namespace fw {

class RenderDevice;
class ShaderEffect;
class Texture2DObject;

// The queue behind the sprite batch: pooled items, a prebuilt 16-bit index array and a vertex
// array, turned into one draw per run of equal textures, at most MaxQuadsPerDraw quads each (the
// most 16-bit indices can address). A flush always leaves the queue empty, also when a draw fails,
// so a later flush never redraws stale quads.
class QuadBatcher {
public:
    static constexpr std::int32_t MaxQuadsPerDraw = 5461;

    QuadBatcher(RenderDevice& device, std::int32_t capacity);

    // The next free item (the pool grows by about half when full). The reference is good until the
    // next call. Inline: it runs for every quad.
    QuadBatchItem& NextItem() {
        if (static_cast<std::size_t>(count_) >= items_.size()) {
            GrowPool();
        }
        return items_[static_cast<std::size_t>(count_++)];
    }
    // Points a queued item at its texture. One reference is held per texture until the flush that
    // draws it, instead of one per item: textures that alternate from quad to quad are found again in
    // a small table rather than held once more (a table miss only holds the texture a second time).
    void SetItemTexture(QuadBatchItem& item, const std::shared_ptr<Texture2DObject>& texture) {
        Texture2DObject* const key = texture.get();
        if (held_.empty() || held_.back().get() != key) {
            std::uint32_t& slot = heldLookup_[(reinterpret_cast<std::uintptr_t>(key) >> 6) % heldLookup_.size()];
            if (slot >= held_.size() || held_[slot].get() != key) {
                held_.push_back(texture);
                slot = static_cast<std::uint32_t>(held_.size() - 1);
            }
            item.Texture = key;
            item.TextureHold = slot;
            return;
        }
        item.Texture = key;
        item.TextureHold = static_cast<std::uint32_t>(held_.size() - 1);
    }
    void EnsureBuffers(std::int32_t quadCount);
    // ObjectDisposedError for a disposed effect, before anything changes.
    void Flush(std::int32_t sortMode, ShaderEffect* effect);

    std::int32_t Count() const noexcept { return count_; }
    std::int32_t Capacity() const noexcept { return static_cast<std::int32_t>(items_.size()); }
    const std::vector<std::uint16_t>& GetIndices() const noexcept { return indices_; }
    // A queued item (IndexOutOfRangeError outside the queue).
    const QuadBatchItem& GetQueued(std::int32_t index) const;

private:
    void GrowPool();
    void DrawRun(std::int32_t start, std::int32_t end, ShaderEffect* effect, const std::shared_ptr<Texture2DObject>& texture);

    // Orders the queued items by sort key, stably, into order_ (left empty when they already are).
    void SortQueued();

    std::vector<QuadBatchItem> items_;
    std::vector<std::uint32_t> order_;
    std::vector<std::uint64_t> sortScratch_;
    std::array<std::uint32_t, 64> heldLookup_{};
    RenderDevice& device_;
    std::vector<std::uint16_t> indices_;
    std::vector<PosColorUvVertex> vertices_;
    std::vector<std::shared_ptr<Texture2DObject>> held_;
    std::int32_t count_ = 0;
};

}  // namespace fw
