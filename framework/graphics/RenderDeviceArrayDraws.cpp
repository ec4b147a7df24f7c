// Draws from the caller's own arrays and the back-buffer read-back. Every byte GL may touch is
// checked against the caller's array before the GL call.
#include <cstring>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/LinkedProgram.h"
#include "framework/resources/VertexLayout.h"

namespace fw {
namespace {

// Sends geometry straight from caller memory to GL and copies back-buffer pixels into caller
// memory. Both draws follow one path: check the ranges, turn the primitive count into a vertex or
// index count, apply pending state, unbind the GL buffers, point the attributes at the array,
// draw, then count the draw. The checks come first, so a refused call leaves GL and the counters
// untouched. Each draw also raises forceAttributes_, which makes the next draw over bound buffers
// send its attribute pointers again.
std::int64_t Bytes(std::size_t length, std::int32_t elementSize) {
    return static_cast<std::int64_t>(length) * elementSize;
}

// Reads each index the draw will use, so the caller must already have proved that offset + count
// fits the index array. Indices count from the first vertex drawn, not from the start of the
// array, which is why the limit is vertexCount alone. With 4 vertices, indices 0 to 3 pass and 4
// throws. The comparison is unsigned, so a 32-bit index with its top bit set is refused as too
// large.
template <typename Index>
void CheckIndices(const void* indices, std::int32_t offset, std::int32_t count, std::int32_t vertexCount) {
    const auto* values = static_cast<const Index*>(indices) + offset;
    for (std::int32_t i = 0; i < count; ++i) {
        if (values[i] >= static_cast<std::uint32_t>(vertexCount)) {
            throw ArgumentOutOfRangeError("index " + std::to_string(values[i]) + " at " + std::to_string(offset + i) +
                                          " reaches past the " + std::to_string(vertexCount) + " vertices given");
        }
    }
}

}  // namespace

// Maps a primitive count to the vertices or indices GL must read. Ten primitives give 30 for type
// 0, 12 for type 1, 20 for type 2, 11 for type 3 and 10 for type 4. Counts below 1 are not refused
// here, so callers reject them beforehand.
std::int32_t RenderDevice::VertexCountForPrimitives(std::int32_t primitiveType, std::int32_t primitiveCount) {
    // 64-bit, then checked: a count whose vertices do not fit 32 bits is refused.
    std::int64_t count = 0;
    switch (primitiveType) {
        case 0: count = 3 * static_cast<std::int64_t>(primitiveCount); break;
        case 1: count = static_cast<std::int64_t>(primitiveCount) + 2; break;
        case 2: count = 2 * static_cast<std::int64_t>(primitiveCount); break;
        case 3: count = static_cast<std::int64_t>(primitiveCount) + 1; break;
        case 4: count = primitiveCount; break;
        default: throw NotSupportedError("primitive type " + std::to_string(primitiveType));
    }
    // For example, 800,000,000 primitives of type 0 need 2,400,000,000 vertices, which is above
    // 2,147,483,647 and throws instead of wrapping to a negative count.
    if (count > 0x7FFFFFFF || count < -0x7FFFFFFF) {
        throw ArgumentOutOfRangeError("primitive count " + std::to_string(primitiveCount));
    }
    return static_cast<std::int32_t>(count);
}

// The type numbers must stay in step with VertexCountForPrimitives. The draws call that method
// first, so an unknown type reaches their callers as NotSupportedError rather than the
// ArgumentError thrown here.
std::uint32_t RenderDevice::ToGlPrimitiveMode(std::int32_t primitiveType) {
    switch (primitiveType) {
        case 0: return GL_TRIANGLES;
        case 1: return GL_TRIANGLE_STRIP;
        case 2: return GL_LINES;
        case 3: return GL_LINE_STRIP;
        case 4: return GL_POINTS;
        default: throw ArgumentError("primitive type " + std::to_string(primitiveType));
    }
}

void RenderDevice::SendDrawIndexedFromArrays(std::int32_t primitiveType, const void* vertices,
                                             std::size_t vertexLength, std::int32_t vertexSize,
                                             std::int32_t vertexOffset, std::int32_t vertexCount, const void* indices,
                                             std::size_t indexLength, std::int32_t indexSize,
                                             std::int32_t indexOffset, std::int32_t primitiveCount,
                                             VertexLayout* layout) {
    if (vertices == nullptr || vertexLength == 0) {
        throw ArgumentNullError("vertex array");
    }
    const auto v = static_cast<std::int64_t>(vertexLength);
    if (vertexOffset < 0 || vertexOffset >= v) {
        throw ArgumentOutOfRangeError("vertex offset " + std::to_string(vertexOffset));
    }
    // The sum is taken in 64 bits so that a large offset plus a large count cannot wrap and slip
    // through. With 100 vertices, offset 90 and count 20 give 110 and are refused.
    if (vertexCount < 1 || vertexCount > v || static_cast<std::int64_t>(vertexOffset) + vertexCount > v) {
        throw ArgumentOutOfRangeError("vertex count " + std::to_string(vertexCount));
    }
    if (indices == nullptr || indexLength == 0) {
        throw ArgumentNullError("index array");
    }
    const auto i = static_cast<std::int64_t>(indexLength);
    if (indexOffset < 0 || indexOffset >= i) {
        throw ArgumentOutOfRangeError("index offset " + std::to_string(indexOffset));
    }
    if (primitiveCount < 1) {
        throw ArgumentOutOfRangeError("primitive count " + std::to_string(primitiveCount));
    }
    // Two primitives of type 0 need 6 indices. Starting at index 4 of a 9-element array, that
    // makes 10 and the draw is refused.
    const std::int32_t indexCount = VertexCountForPrimitives(primitiveType, primitiveCount);
    if (static_cast<std::int64_t>(indexOffset) + indexCount > i) {
        throw ArgumentOutOfRangeError("primitive count " + std::to_string(primitiveCount));
    }
    if (layout == nullptr) {
        throw ArgumentNullError("vertex layout");
    }
    const std::int32_t stride = layout->GetStride();
    // The indexed draw insists on a stride of at least one vertex. A larger stride is accepted if
    // the bytes suffice: with four 16-byte vertices (64 bytes) and stride 20, drawing 3 from
    // offset 0 needs 60 bytes and passes, while drawing 4 needs 80 and throws.
    if (stride < vertexSize) {
        throw ArgumentOutOfRangeError("the vertex layout's stride is smaller than a vertex");
    }
    // GL steps through the vertices by the layout's stride from the first vertex drawn.
    if ((static_cast<std::int64_t>(vertexOffset) + vertexCount) * stride > Bytes(vertexLength, vertexSize)) {
        throw ArgumentOutOfRangeError("the vertices drawn run past the vertex array at the layout's stride");
    }
    // Size 2 selects 16-bit indices and any other size is read as 32-bit, here and in the
    // glDrawElements call, so indexSize must match the real element width.
    if (indexSize == 2) {
        CheckIndices<std::uint16_t>(indices, indexOffset, indexCount, vertexCount);
    } else {
        CheckIndices<std::uint32_t>(indices, indexOffset, indexCount, vertexCount);
    }

    ApplyPendingState(true);
    // With a buffer bound, GL would take the addresses passed below as byte offsets into that
    // buffer. Binding 0 makes it read them as client memory.
    GlEntryPoints::glBindBuffer(GL_ARRAY_BUFFER, 0);
    GlEntryPoints::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The next draw over bound buffers binds its index buffer again.
    indexBufferDirty_ = true;
    forceAttributes_ = true;
    // shared_from_this needs the device to be owned by a shared_ptr already.
    layout->AttachDevice(shared_from_this());
    // The base is moved to the first vertex drawn, so index 0 means the vertex at vertexOffset.
    // This matches the limit used in CheckIndices.
    const auto* base = static_cast<const std::uint8_t*>(vertices) + static_cast<std::ptrdiff_t>(stride) * vertexOffset;
    ApplyArrayAttributes(*layout, base);
    const auto* first = static_cast<const std::uint8_t*>(indices) + static_cast<std::ptrdiff_t>(indexSize) * indexOffset;
    GlEntryPoints::glDrawElements(ToGlPrimitiveMode(primitiveType), indexCount,
                                  indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, first);
    // Counted after the GL call, so a draw that throws on the way is not included.
    ++counters_.Draws;
    counters_.Primitives += primitiveCount;
}

void RenderDevice::SendDrawFromArray(std::int32_t primitiveType, const void* vertices, std::size_t vertexLength,
                                     std::int32_t vertexSize, std::int32_t vertexOffset, std::int32_t primitiveCount,
                                     VertexLayout* layout) {
    if (vertices == nullptr) {
        throw ArgumentNullError("vertex array");
    }
    // An empty array is reported as out of range here, whereas the indexed draw reports it as
    // null.
    if (vertexLength == 0) {
        throw ArgumentOutOfRangeError("vertex array");
    }
    const auto v = static_cast<std::int64_t>(vertexLength);
    if (vertexOffset < 0 || vertexOffset >= v) {
        throw ArgumentOutOfRangeError("vertex offset " + std::to_string(vertexOffset));
    }
    if (primitiveCount < 1) {
        throw ArgumentOutOfRangeError("primitive count " + std::to_string(primitiveCount));
    }
    const std::int32_t vertexCount = VertexCountForPrimitives(primitiveType, primitiveCount);
    if (static_cast<std::int64_t>(vertexOffset) + vertexCount > v) {
        throw ArgumentOutOfRangeError("primitive count " + std::to_string(primitiveCount));
    }
    if (layout == nullptr) {
        throw ArgumentNullError("vertex layout");
    }
    // A smaller stride than the vertex is allowed here, but GL must stay inside the array's bytes.
    if ((static_cast<std::int64_t>(vertexOffset) + vertexCount) * layout->GetStride() >
        Bytes(vertexLength, vertexSize)) {
        throw ArgumentOutOfRangeError("the vertices drawn run past the vertex array at the layout's stride");
    }

    ApplyPendingState(true);
    GlEntryPoints::glBindBuffer(GL_ARRAY_BUFFER, 0);
    GlEntryPoints::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The next draw over bound buffers binds its index buffer again.
    indexBufferDirty_ = true;
    forceAttributes_ = true;
    layout->AttachDevice(shared_from_this());
    // The array start is passed unshifted because glDrawArrays receives vertexOffset as its first
    // vertex. Shifting the pointer as the indexed draw does would apply the offset twice.
    ApplyArrayAttributes(*layout, vertices);
    GlEntryPoints::glDrawArrays(ToGlPrimitiveMode(primitiveType), vertexOffset, vertexCount);
    ++counters_.Draws;
    counters_.Primitives += primitiveCount;
}

// Fills the caller's elements with the region's pixels, top row first. The elements must hold
// exactly the region's bytes: a 64 by 32 region needs 8192 bytes, so 2048 elements of size 4 or
// 8192 of size 1. Without a rectangle the whole back buffer is read.
void RenderDevice::SendReadBackBuffer(const std::optional<IntRect>& rectangle, void* data, std::size_t length,
                                      std::int32_t elementSize, std::int32_t startIndex, std::int32_t elementCount) {
    if (data == nullptr) {
        throw ArgumentNullError("pixel array");
    }
    const std::int32_t width = settings_->GetWidth();
    const std::int32_t height = settings_->GetHeight();
    IntRect region{0, 0, width, height};
    if (rectangle) {
        const IntRect& r = *rectangle;
        if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || static_cast<std::int64_t>(r.X) + r.Width > width ||
            static_cast<std::int64_t>(r.Y) + r.Height > height) {
            throw ArgumentError("the read-back rectangle lies outside the back buffer");
        }
        region = r;
    }
    // GL writes RGBA bytes whatever the back buffer's own format.
    constexpr std::int32_t pixelBytes = 4;
    // Sizes 1, 2 and 4 pass. Size 3 leaves a remainder and size 8 exceeds a pixel, so both are
    // refused.
    if (elementSize > pixelBytes || pixelBytes % elementSize != 0) {
        throw ArgumentError("the element size does not divide the 4 bytes of a read-back pixel");
    }
    const auto l = static_cast<std::int64_t>(length);
    if (startIndex < 0 || startIndex >= l) {
        throw ArgumentError("start index " + std::to_string(startIndex));
    }
    if (elementCount < 0 || l < static_cast<std::int64_t>(startIndex) + elementCount) {
        throw ArgumentError("the array is shorter than start index + element count");
    }
    const std::int64_t needed = static_cast<std::int64_t>(region.Width) * region.Height * pixelBytes;
    if (static_cast<std::int64_t>(elementCount) * elementSize != needed) {
        throw ArgumentError("the region needs " + std::to_string(needed) + " bytes, the elements hold " +
                            std::to_string(static_cast<std::int64_t>(elementCount) * elementSize));
    }
    if (region.Width <= 0 || region.Height <= 0) {
        return;  // an empty back buffer has nothing to read
    }
    EnsureMainThread();
    auto* bytes = static_cast<std::uint8_t*>(data) + static_cast<std::ptrdiff_t>(startIndex) * elementSize;
    // GL counts rows from the bottom, while the rectangle counts from the top. In a 600-row
    // buffer, a region with Y 10 and height 100 starts at GL row 490.
    const std::int32_t glRow = height - region.Y - region.Height;
    GlEntryPoints::glReadPixels(region.X, glRow, region.Width, region.Height, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    const auto rowBytes = static_cast<std::size_t>(region.Width) * pixelBytes;
    std::vector<std::uint8_t> row(rowBytes);
    // GL delivers the bottom row first, so rows are swapped in pairs around the middle through one
    // spare row. With 5 rows, 0 swaps with 4 and 1 with 3, while row 2 stays in place.
    for (std::int32_t i = 0; i < region.Height / 2; ++i) {
        std::uint8_t* top = bytes + static_cast<std::size_t>(i) * rowBytes;
        std::uint8_t* bottom = bytes + static_cast<std::size_t>(region.Height - 1 - i) * rowBytes;
        std::memcpy(row.data(), top, rowBytes);
        std::memcpy(top, bottom, rowBytes);
        std::memcpy(bottom, row.data(), rowBytes);
    }
}

}  // namespace fw
