/*
 * Builds a vertex buffer from an asset stream in stages: the layout and vertex count are read and
 * checked, the vertex bytes are pulled in, and the buffer is made and filled in a callback handed
 * to the asset reader for its main thread. Bad input is therefore refused before a buffer exists.
 */
#include "framework/content/VertexBufferObjectReader.h"

#include <string>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/CountedBytes.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/VertexLayout.h"

namespace fw {

std::shared_ptr<VertexBufferObject> VertexBufferObjectReader::Read(AssetReader& input,
                                                                   std::shared_ptr<VertexBufferObject>) {
    const std::shared_ptr<VertexLayout> layout = input.ReadRaw<std::shared_ptr<VertexLayout>>();
    if (!layout) {
        throw ContentLoadError("vertex buffer without a vertex layout");
    }
    const std::uint32_t vertexCount = input.ReadUInt32();
    // The count and the stride come from the file: their product is taken in 64 bits and must fit the
    // 32-bit byte count that the upload takes.
    const std::int64_t byteCount = static_cast<std::int64_t>(vertexCount) * layout->GetStride();
    // The count is later cast to a signed 32-bit value, so it is tested on its own: with a stride
    // of 0 the product is 0 however large the count.
    if (vertexCount > 0x7FFFFFFFu || byteCount > CountedBytes::MaxCount) {
        throw ContentLoadError("vertex buffer of " + std::to_string(vertexCount) + " vertices of " +
                               std::to_string(layout->GetStride()) + " bytes is too large");
    }
    const CountedBytes data(input, byteCount, "vertex data");
    const std::shared_ptr<RenderDevice> device = input.RequireGraphicsDevice("the vertex buffer");
    std::shared_ptr<VertexBufferObject> buffer;
    // The callback captures locals by reference and buffer is returned right after, so the call
    // must not return before it has run.
    input.RunOnMainThread([&] {
        buffer = std::make_shared<VertexBufferObject>(device, layout, static_cast<std::int32_t>(vertexCount), 0, false);
        if (data.Count() > 0) {
            buffer->WriteData<std::uint8_t>(data.Bytes(), 0, data.Count());
        }
    });
    return buffer;
}

}  // namespace fw
