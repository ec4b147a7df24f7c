#pragma once

#include <cstdint>
#include <memory>

namespace fw {

class VertexBufferObject;

// One vertex-buffer binding: the buffer, the vertex reading starts at, and the instance frequency
// (0 for per-vertex data).
class VertexBufferBindingValue {
public:
    // ArgumentNullError without a buffer; ArgumentOutOfRangeError for an offset outside the buffer's
    // vertices or a negative frequency.
    explicit VertexBufferBindingValue(std::shared_ptr<VertexBufferObject> buffer, std::int32_t vertexOffset = 0,
                                      std::int32_t instanceFrequency = 0);

    const std::shared_ptr<VertexBufferObject>& GetBuffer() const noexcept { return buffer_; }
    std::int32_t GetVertexOffset() const noexcept { return vertexOffset_; }
    std::int32_t GetInstanceFrequency() const noexcept { return instanceFrequency_; }

private:
    std::shared_ptr<VertexBufferObject> buffer_;
    std::int32_t vertexOffset_ = 0;
    std::int32_t instanceFrequency_ = 0;
};

}  // namespace fw
