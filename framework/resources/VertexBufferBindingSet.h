#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/resources/VertexBufferBindingValue.h"
#include "framework/resources/VertexInputSet.h"

namespace fw {

class VertexBufferObject;

// The device's table of bound vertex-buffer slots: beside the layouts and frequencies of its base,
// the buffers and their vertex offsets. Every setter reports whether anything changed, so the
// device re-sends vertex state only then.
class VertexBufferBindingSet : public VertexInputSet {
public:
    explicit VertexBufferBindingSet(std::int32_t slotCount);

    // False when nothing was bound.
    bool Clear();
    // Slot 0 only; ArgumentNullError without a buffer.
    bool SetSingle(const std::shared_ptr<VertexBufferObject>& buffer, std::int32_t vertexOffset);
    // IndexOutOfRangeError for more bindings than slots.
    bool SetMany(std::span<const VertexBufferBindingValue> bindings);
    // ArgumentNullError for an empty slot; IndexOutOfRangeError outside the slots.
    VertexBufferBindingValue GetBinding(std::int32_t slot) const;
    std::vector<VertexBufferBindingValue> GetBindings() const;
    const std::shared_ptr<VertexBufferObject>& GetBuffer(std::int32_t slot) const { return buffers_[CheckedSlot(slot)]; }
    std::int32_t GetOffset(std::int32_t slot) const { return offsets_[CheckedSlot(slot)]; }

private:
    void ClearFrom(std::int32_t first);

    std::vector<std::shared_ptr<VertexBufferObject>> buffers_;
    std::vector<std::int32_t> offsets_;
};

}  // namespace fw
