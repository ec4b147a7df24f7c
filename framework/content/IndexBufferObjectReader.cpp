/*
 * Reads an index buffer in two stages: the flag, size and bytes are taken from the stream first,
 * then the buffer is made if needed and filled inside RunOnMainThread. Malformed sizes are refused
 * before any buffer is touched.
 */
#include "framework/content/IndexBufferObjectReader.h"

#include <string>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/CountedBytes.h"
#include "framework/graphics/RenderDevice.h"

namespace fw {

std::shared_ptr<IndexBufferObject> IndexBufferObjectReader::Read(AssetReader& input,
                                                                 std::shared_ptr<IndexBufferObject> existing) {
    const bool sixteenBits = input.ReadBoolean();
    const std::int32_t byteCount = input.ReadInt32();
    const std::int32_t indexBytes = sixteenBits ? 2 : 4;
    if (byteCount < 0 || byteCount % indexBytes != 0) {
        // A partial index would make the upload overrun the buffer made for the whole ones.
        throw ContentLoadError("index buffer of " + std::to_string(byteCount) + " bytes of " +
                               std::to_string(indexBytes) + "-byte indices");
    }
    const CountedBytes data(input, byteCount, "index data");
    // The device is required only for a new buffer. This test must precede the move below, which
    // empties existing.
    const std::shared_ptr<RenderDevice> device = existing ? nullptr : input.RequireGraphicsDevice("the index buffer");
    std::shared_ptr<IndexBufferObject> buffer = std::move(existing);
    // The lambda borrows locals by reference and buffer is returned right after, so the call must
    // complete the work before it returns.
    input.RunOnMainThread([&] {
        if (!buffer) {
            const std::int32_t elementSize =
                sixteenBits ? IndexBufferObject::SixteenBits : IndexBufferObject::ThirtyTwoBits;
            // The size is given in indices, not bytes: 12 bytes make 6 indices of 16 bits or 3 of
            // 32.
            buffer = std::make_shared<IndexBufferObject>(device, elementSize, byteCount / indexBytes, 0, false);
        }
        // An empty asset still yields a buffer, just without an upload.
        if (data.Count() > 0) {
            buffer->WriteData<std::uint8_t>(data.Bytes(), 0, data.Count());
        }
    });
    return buffer;
}

}  // namespace fw
