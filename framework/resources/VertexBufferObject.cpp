/*
 * Creates, fills and queues for deletion one GL array buffer. The constructor and Write pass their
 * GL calls to GlWorkDispatch and wait, which lets the jobs capture this and local variables by
 * reference. Write finishes its argument checks before any GL call, so a refused write leaves the
 * buffer as it was. Sizes come from the vertex count and the layout's stride through ByteSize,
 * both for allocation and for range checks.
 */
#include "framework/resources/VertexBufferObject.h"

#include <string>

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/resources/GfxDeviceLink.h"
#include "framework/resources/GlBufferLifetime.h"
#include "framework/resources/GlBufferWriteChecks.h"
#include "framework/resources/GlWorkDispatch.h"
#include "framework/resources/VertexLayout.h"

namespace fw {

VertexBufferObject::VertexBufferObject(const std::shared_ptr<GfxDeviceLink>& device,
                                       std::shared_ptr<VertexLayout> layout, std::int32_t vertexCount,
                                       std::int32_t usage, bool dynamic) {
    if (!device) {
        throw ArgumentNullError("device");
    }
    if (!layout) {
        throw ArgumentNullError("vertexLayout");
    }
    if (vertexCount < 0) {
        throw ArgumentOutOfRangeError("vertexCount: negative");
    }
    AttachDevice(device);
    layout_ = std::move(layout);
    vertexCount_ = vertexCount;
    usage_ = usage;
    if (layout_->GetDevice() != device) {
        layout_->AttachDevice(device);
    }
    dynamic_ = dynamic;
    // The layout, vertex count and dynamic flag must be set by now, because CreateGlBufferIfNeeded
    // derives the size and usage hint from them.
    GlWorkDispatch::Instance().RunOnMainThreadAndWait(*device, [this] { CreateGlBufferIfNeeded(); });
}

VertexBufferObject::~VertexBufferObject() { GlBufferLifetime::QueueDeletion(*this, glName_); }

std::int64_t VertexBufferObject::ByteSize() const noexcept {
    // Widened before multiplying: 70,000,000 vertices of 32 bytes make 2,240,000,000 bytes, more
    // than 32 signed bits hold.
    return static_cast<std::int64_t>(vertexCount_) * layout_->GetStride();
}

std::uint32_t VertexBufferObject::UsageHint() const noexcept { return GlBufferLifetime::UsageHint(dynamic_); }

void VertexBufferObject::CreateGlBufferIfNeeded() {
    GlBufferLifetime::CreateIfNeeded(glName_, GL_ARRAY_BUFFER, ByteSize(), dynamic_);
}

void VertexBufferObject::Write(std::int32_t byteOffset, std::span<const std::byte> data, std::int32_t elementSize,
                               std::int32_t startIndex, std::int32_t elementCount, std::int32_t vertexStride,
                               std::int32_t writeOption) {
    if (data.data() == nullptr && data.empty()) {
        throw ArgumentNullError("data");
    }
    const std::int64_t bufferSize = ByteSize();
    // The stride spaces elements in the GL buffer only; in the caller's array they lie back to
    // back.
    const std::int32_t stride = vertexStride == 0 ? elementSize : vertexStride;
    if (stride < 0 || stride > bufferSize) {
        throw ArgumentOutOfRangeError("vertexStride: larger than the buffer or negative");
    }
    if (elementCount < 1) {
        throw ArgumentOutOfRangeError("data: nothing to write");
    }
    // The span arrives as bytes, so its length is turned back into elements: 48 bytes at 16 each
    // are 3.
    GlBufferWriteChecks::RequireArrayRange(static_cast<std::int64_t>(data.size()) / elementSize, startIndex,
                                           elementCount, "data");
    // Counts a whole stride for the last element too, so it is stricter than the range check
    // below: 4 elements of 12 bytes at stride 32 need 128 bytes here, although the last one ends
    // at byte 108. The byte offset is left to that later check.
    if (elementCount > 1 && static_cast<std::int64_t>(stride) * elementCount > bufferSize) {
        throw InvalidOperationError("the elements at this stride do not fit the buffer");
    }
    // A smaller stride would make each element overwrite the tail of the one before it.
    if (stride < elementSize) {
        throw ArgumentOutOfRangeError("vertexStride: smaller than the element size " + std::to_string(elementSize));
    }
    // The last element ends stride x (count - 1) + e bytes past the offset; all of it inside the buffer.
    GlBufferWriteChecks::RequireBufferRange(
        byteOffset, static_cast<std::int64_t>(stride) * (elementCount - 1) + elementSize, bufferSize);
    const auto device = GetDevice();
    if (!device) {
        throw ObjectDisposedError(TypeName());
    }
    // Start index 2 with 16-byte elements begins 32 bytes into the caller's data.
    const std::byte* first = data.data() + static_cast<std::int64_t>(startIndex) * elementSize;
    GlWorkDispatch::Instance().RunOnMainThreadAndWait(*device, [&] {
        // Has to precede the bind: HandleDeviceReset sets the name to 0, and binding 0 would leave
        // the uploads without a target buffer.
        CreateGlBufferIfNeeded();
        GlEntryPoints::glBindBuffer(GL_ARRAY_BUFFER, glName_);
        // Respecifying the store at the same size with null data lets the driver supply fresh
        // memory instead of waiting for draws that still read the old one. The former contents
        // become undefined, so parts outside the written range must be written again before use.
        if (writeOption == WriteDiscard) {
            GlEntryPoints::glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferSize), nullptr, UsageHint());
        }
        // Without gaps the whole range goes up in a single call.
        if (stride == elementSize) {
            GlEntryPoints::glBufferSubData(GL_ARRAY_BUFFER, byteOffset,
                                           static_cast<GLsizeiptr>(static_cast<std::int64_t>(elementCount) * elementSize),
                                           first);
            return;
        }
        // One upload per element leaves the bytes between them untouched, so a single field of
        // interleaved vertices can be replaced: byte offset 12, stride 32 and 12-byte elements
        // write bytes 12 to 23, 44 to 55 and so on.
        for (std::int32_t i = 0; i < elementCount; ++i) {
            GlEntryPoints::glBufferSubData(GL_ARRAY_BUFFER,
                                           static_cast<GLintptr>(byteOffset + static_cast<std::int64_t>(i) * stride),
                                           elementSize, first + static_cast<std::int64_t>(i) * elementSize);
        }
    });
}

// Each path ends in an exception; the order of checks decides which one the caller sees, with
// argument errors ahead of the refusal to read.
void VertexBufferObject::Read(std::int32_t byteOffset, std::span<const std::byte> data, std::int32_t elementSize,
                              std::int32_t startIndex, std::int32_t elementCount, std::int32_t vertexStride) const {
    const std::int64_t bufferSize = ByteSize();
    const std::int32_t stride = vertexStride == 0 ? elementSize : vertexStride;
    if (stride < 0 || stride > bufferSize) {
        throw ArgumentOutOfRangeError("vertexStride: larger than the buffer or negative");
    }
    if (data.data() == nullptr && data.empty()) {
        throw ArgumentNullError("data");
    }
    if (startIndex < 0 || elementCount < 0 || byteOffset < 0 ||
        static_cast<std::int64_t>(startIndex) + elementCount > static_cast<std::int64_t>(data.size()) / elementSize) {
        throw ArgumentOutOfRangeError("elementCount: outside the array, or a negative argument");
    }
    if (usage_ == UsageWriteOnly) {
        throw NotSupportedError("a write-only vertex buffer cannot be read");
    }
    if (elementCount > 1 && static_cast<std::int64_t>(stride) * elementCount > bufferSize) {
        throw InvalidOperationError("the elements at this stride do not fit the buffer");
    }
    throw NotSupportedError("vertex buffers cannot be read back on this platform");
}

void VertexBufferObject::DisposeCore(bool disposing) {
    // The name is handed over before it is cleared; the other way round, 0 would be queued and the
    // GL buffer would stay allocated.
    GlBufferLifetime::QueueDeletion(*this, glName_);
    // Clearing it on the first disposal means the destructor's own QueueDeletion later gets 0, not
    // the same name twice.
    if (!IsDisposed()) {
        glName_ = 0;
    }
    GfxResourceBase::DisposeCore(disposing);
}

}  // namespace fw
