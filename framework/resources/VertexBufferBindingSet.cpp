/*
 * Holds the vertex buffers bound per slot as parallel arrays of layout, instance frequency, buffer
 * and offset, with count_ telling how many leading slots are in use. The setters compare the new
 * bindings with the stored ones and overwrite what differs; the returned flag lets a caller skip
 * work for a repeated binding. Slots given up are emptied, which also drops their share in the
 * buffer.
 */
#include "framework/resources/VertexBufferBindingSet.h"

#include "framework/base/Errors.h"
#include "framework/resources/VertexBufferObject.h"

namespace fw {

VertexBufferBindingSet::VertexBufferBindingSet(std::int32_t slotCount)
    : VertexInputSet(slotCount),
      buffers_(static_cast<std::size_t>(slotCount)),
      offsets_(static_cast<std::size_t>(slotCount), 0) {}

// Runs only up to the current count_, so callers must lower count_ afterwards; lowering it first
// would leave the old buffers in place.
void VertexBufferBindingSet::ClearFrom(std::int32_t first) {
    for (std::int32_t i = first; i < count_; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        layouts_[slot].reset();
        instanceFrequencies_[slot] = 0;
        buffers_[slot].reset();
        offsets_[slot] = 0;
    }
}

bool VertexBufferBindingSet::Clear() {
    if (count_ == 0) {
        return false;
    }
    ClearFrom(0);
    count_ = 0;
    return true;
}

bool VertexBufferBindingSet::SetSingle(const std::shared_ptr<VertexBufferObject>& buffer, std::int32_t vertexOffset) {
    if (!buffer) {
        throw ArgumentNullError("vertexBuffer");
    }
    if (buffers_.empty()) {
        throw IndexOutOfRangeError("the device has no vertex-buffer slots");
    }
    // The count is part of the test: with a second slot still in use, the same buffer in slot 0 is
    // a change.
    if (count_ == 1 && instanceFrequencies_[0] == 0 && buffers_[0] == buffer && offsets_[0] == vertexOffset) {
        return false;
    }
    layouts_[0] = buffer->Layout();
    instanceFrequencies_[0] = 0;
    buffers_[0] = buffer;
    offsets_[0] = vertexOffset;
    ClearFrom(1);
    count_ = 1;
    return true;
}

bool VertexBufferBindingSet::SetMany(std::span<const VertexBufferBindingValue> bindings) {
    // Checked before the first slot is written, so this throw leaves the set as it was.
    if (bindings.size() > buffers_.size()) {
        throw IndexOutOfRangeError("more vertex-buffer bindings than slots");
    }
    const auto n = static_cast<std::int32_t>(bindings.size());
    bool changed = false;
    for (std::int32_t i = 0; i < n; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const VertexBufferBindingValue& binding = bindings[slot];
        if (instanceFrequencies_[slot] == binding.GetInstanceFrequency() && buffers_[slot] == binding.GetBuffer() &&
            offsets_[slot] == binding.GetVertexOffset()) {
            continue;
        }
        layouts_[slot] = binding.GetBuffer()->Layout();
        instanceFrequencies_[slot] = binding.GetInstanceFrequency();
        buffers_[slot] = binding.GetBuffer();
        offsets_[slot] = binding.GetVertexOffset();
        changed = true;
    }
    // Going from 3 bindings to 2 empties slot 2 and counts as a change even if slots 0 and 1
    // stayed the same.
    if (count_ > n) {
        ClearFrom(n);
        changed = true;
    }
    count_ = n;
    return changed;
}

VertexBufferBindingValue VertexBufferBindingSet::GetBinding(std::int32_t slot) const {
    const std::size_t index = CheckedSlot(slot);
    return VertexBufferBindingValue(buffers_[index], offsets_[index], instanceFrequencies_[index]);
}

std::vector<VertexBufferBindingValue> VertexBufferBindingSet::GetBindings() const {
    std::vector<VertexBufferBindingValue> bindings;
    for (std::int32_t i = 0; i < count_; ++i) {
        bindings.push_back(GetBinding(i));
    }
    return bindings;
}

}  // namespace fw
