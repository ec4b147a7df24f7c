#pragma once

#include <cstdint>

namespace fw {

class GfxResourceBase;

// The life of the GL buffer object behind an index or vertex buffer, alike for both: made on first
// need at its full size, handed to the device's deferred deletion when its owner goes.
struct GlBufferLifetime {
    // Stream for dynamic buffers, static otherwise.
    static std::uint32_t UsageHint(bool dynamic) noexcept;
    // On the main thread: generates, binds and sizes a buffer for target while name is 0.
    static void CreateIfNeeded(std::uint32_t& name, std::uint32_t target, std::int64_t byteSize, bool dynamic);
    // Queues a made buffer of an owner not yet disposed for deletion on the owner's device, if any.
    static void QueueDeletion(const GfxResourceBase& owner, std::uint32_t name);
};

}  // namespace fw
