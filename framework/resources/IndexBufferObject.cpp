/*
 * Allocates a GL index buffer, uploads ranges into it and queues its GL name for deletion.
 * Construction settles the count, the element size code and the dynamic flag, from which both the
 * byte size and the usage hint are worked out. Creation and upload run as main-thread work that
 * the caller waits for. Write asks for creation again before it binds, because a device reset sets
 * the GL name to 0. Reading checks its arguments and then throws.
 */
#include "framework/resources/IndexBufferObject.h"

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/resources/GfxDeviceLink.h"
#include "framework/resources/GlBufferLifetime.h"
#include "framework/resources/GlBufferWriteChecks.h"
#include "framework/resources/GlWorkDispatch.h"

namespace fw {

IndexBufferObject::IndexBufferObject(const std::shared_ptr<GfxDeviceLink>& device, std::int32_t elementSize,
                                     std::int32_t indexCount, std::int32_t usage, bool dynamic) {
    if (!device) {
        throw ArgumentNullError("device");
    }
    // A negative count would reach GL as a negative size; an unknown size code has no index type.
    if (indexCount < 0) {
        throw ArgumentOutOfRangeError("indexCount: negative");
    }
    if (elementSize != SixteenBits && elementSize != ThirtyTwoBits) {
        throw ArgumentOutOfRangeError("indexElementSize: neither 16 nor 32 bits");
    }
    // The device is attached only once the arguments have passed, so a rejected call throws before
    // that step.
    AttachDevice(device);
    indexCount_ = indexCount;
    elementSize_ = elementSize;
    usage_ = usage;
    dynamic_ = dynamic;
    // The fields must be set by now: creation takes its size from the count and size code, and its
    // hint from the dynamic flag.
    GlWorkDispatch::Instance().RunOnMainThreadAndWait(*device, [this] { CreateGlBufferIfNeeded(); });
}

IndexBufferObject::~IndexBufferObject() { GlBufferLifetime::QueueDeletion(*this, glName_); }

std::int32_t IndexBufferObject::SizeForType(const GfxDeviceLink& device, std::int32_t typeBytes) {
    if (typeBytes == 2) {
        // The result is the size code stored in a buffer, not a byte count.
        return SixteenBits;
    }
    if (typeBytes == 4) {
        if (device.Profile() == 0) {
            throw NotSupportedError("32-bit indices need a higher graphics profile");
        }
        return ThirtyTwoBits;
    }
    throw ArgumentOutOfRangeError("indexType: indices are 2 or 4 bytes");
}

std::int64_t IndexBufferObject::ByteSize() const noexcept {
    // Widened before multiplying, as 1,073,741,824 indices of 4 bytes make 4,294,967,296, too many
    // for 32 bits.
    return static_cast<std::int64_t>(indexCount_) * (elementSize_ == SixteenBits ? 2 : 4);
}

std::uint32_t IndexBufferObject::UsageHint() const noexcept { return GlBufferLifetime::UsageHint(dynamic_); }

void IndexBufferObject::CreateGlBufferIfNeeded() {
    GlBufferLifetime::CreateIfNeeded(glName_, GL_ELEMENT_ARRAY_BUFFER, ByteSize(), dynamic_);
}

void IndexBufferObject::Write(std::int32_t byteOffset, std::span<const std::byte> data, std::int32_t elementSize,
                              std::int32_t startIndex, std::int32_t elementCount, std::int32_t writeOption) {
    // An empty span with a non-null pointer passes here, and with zero counts goes on to write no
    // bytes.
    if (data.data() == nullptr && data.empty()) {
        throw ArgumentNullError("data");
    }
    if (startIndex < 0 || elementCount < 0) {
        throw ArgumentOutOfRangeError(startIndex < 0 ? "startIndex: negative" : "elementCount: negative");
    }
    // This elementSize is the array's bytes per element, unlike the member, which holds a code.
    // For example, 12 bytes of 2-byte indices give length 6, so start 4 with count 3 is refused,
    // since 7 exceeds 6.
    const std::int64_t length = static_cast<std::int64_t>(data.size()) / elementSize;
    if (static_cast<std::int64_t>(startIndex) + elementCount > length) {
        throw InvalidOperationError("the array holds fewer elements than start index plus element count");
    }
    const std::int64_t bytes = static_cast<std::int64_t>(elementCount) * elementSize;
    GlBufferWriteChecks::RequireBufferRange(byteOffset, bytes, ByteSize());
    const auto device = GetDevice();
    if (!device) {
        throw ObjectDisposedError(TypeName());
    }
    const std::byte* first = data.data() + static_cast<std::int64_t>(startIndex) * elementSize;
    // Capturing by reference works only because the call waits; the locals must outlive the work.
    GlWorkDispatch::Instance().RunOnMainThreadAndWait(*device, [&] {
        CreateGlBufferIfNeeded();
        GlEntryPoints::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, glName_);
        // Respecifying the storage with null keeps the size but drops the old contents, so GL need
        // not wait for draws still using them. Bytes outside the range written next are then
        // undefined.
        if (writeOption == WriteDiscard) {
            GlEntryPoints::glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ByteSize()), nullptr,
                                        UsageHint());
        }
        GlEntryPoints::glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, byteOffset, static_cast<GLsizeiptr>(bytes), first);
    });
}

// Each path ends in a throw; the order of the checks decides which error the caller sees.
void IndexBufferObject::Read(std::int32_t byteOffset, bool hasData, std::int64_t length, std::int32_t startIndex,
                             std::int32_t elementCount) const {
    if (!hasData) {
        throw ArgumentNullError("data");
    }
    if (startIndex < 0 || elementCount < 0 || byteOffset < 0) {
        throw ArgumentOutOfRangeError("negative offset, start index or element count");
    }
    if (static_cast<std::int64_t>(startIndex) + elementCount > length) {
        throw InvalidOperationError("the array holds fewer elements than start index plus element count");
    }
    if (usage_ == UsageWriteOnly) {
        throw NotSupportedError("a write-only index buffer cannot be read");
    }
    throw NotSupportedError("index buffers cannot be read back on this platform");
}

void IndexBufferObject::DisposeCore(bool disposing) {
    // Queue the name before zeroing it, or the deletion would be handed 0.
    GlBufferLifetime::QueueDeletion(*this, glName_);
    if (!IsDisposed()) {
        glName_ = 0;
    }
    GfxResourceBase::DisposeCore(disposing);
}

}  // namespace fw
