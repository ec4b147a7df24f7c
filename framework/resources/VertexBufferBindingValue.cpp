/*
 * Checks a vertex-buffer binding once, in its constructor, and stores the three values only after
 * all of them have passed.
 */
#include "framework/resources/VertexBufferBindingValue.h"

#include "framework/base/Errors.h"
#include "framework/resources/VertexBufferObject.h"

namespace fw {

VertexBufferBindingValue::VertexBufferBindingValue(std::shared_ptr<VertexBufferObject> buffer,
                                                   std::int32_t vertexOffset, std::int32_t instanceFrequency) {
    if (!buffer) {
        throw ArgumentNullError("vertexBuffer");
    }
    // With 4 vertices, offsets 0 to 3 pass and 4 is refused; a buffer of 0 vertices fails even at
    // the default offset 0.
    if (vertexOffset < 0 || vertexOffset >= buffer->VertexCount()) {
        throw ArgumentOutOfRangeError("vertexOffset: outside the buffer's vertices");
    }
    if (instanceFrequency < 0) {
        throw ArgumentOutOfRangeError("instanceFrequency: negative");
    }
    buffer_ = std::move(buffer);
    vertexOffset_ = vertexOffset;
    instanceFrequency_ = instanceFrequency;
}

}  // namespace fw
