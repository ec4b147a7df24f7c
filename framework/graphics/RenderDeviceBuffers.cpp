/*
 * Keeps the device's record of bound vertex and index buffers, comparing each request with what is
 * held and raising a dirty flag only when something changed, so the work is left to a later pass.
 */
#include <string>

#include "framework/base/Errors.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/IndexBufferObject.h"
#include "framework/resources/VertexBufferBindingSet.h"
#include "framework/resources/VertexBufferObject.h"

namespace fw {

// The offset counts vertices: a buffer of 100 takes 0 to 99, and an empty one is refused even at
// 0. Null unbinds and needs offset 0.
void RenderDevice::BindVertexBuffer(const std::shared_ptr<VertexBufferObject>& buffer, std::int32_t vertexOffset) {
    if (vertexOffset < 0 || (!buffer && vertexOffset != 0) || (buffer && vertexOffset >= buffer->VertexCount())) {
        throw ArgumentOutOfRangeError("vertexOffset: outside the buffer's vertices");
    }
    const bool changed = buffer ? vertexBuffers_->SetSingle(buffer, vertexOffset) : vertexBuffers_->Clear();
    // Or-ed, so a call that changes nothing keeps an earlier change still waiting to be sent.
    vertexBuffersDirty_ = vertexBuffersDirty_ || changed;
}

void RenderDevice::BindVertexBuffers(std::span<const VertexBufferBindingValue> bindings) {
    if (bindings.size() > static_cast<std::size_t>(maxVertexBuffers_)) {
        throw ArgumentOutOfRangeError("vertexBuffers: at most " + std::to_string(maxVertexBuffers_) +
                                      " vertex buffers can be bound");
    }
    const bool changed = bindings.empty() ? vertexBuffers_->Clear() : vertexBuffers_->SetMany(bindings);
    vertexBuffersDirty_ = vertexBuffersDirty_ || changed;
}

void RenderDevice::SetIndexBuffer(std::shared_ptr<IndexBufferObject> buffer) {
    if (buffer != indexBuffer_) {
        indexBuffer_ = std::move(buffer);
        indexBufferDirty_ = true;
    }
}

}  // namespace fw
