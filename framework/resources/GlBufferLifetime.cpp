/*
 * Creates a GL buffer when its name is first needed and later passes that name to the owner's
 * device for deletion, with 0 standing for no buffer in both steps.
 */
#include "framework/resources/GlBufferLifetime.h"

#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/resources/GfxDeviceLink.h"
#include "framework/resources/GfxResourceBase.h"

namespace fw {

std::uint32_t GlBufferLifetime::UsageHint(bool dynamic) noexcept { return dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW; }

void GlBufferLifetime::CreateIfNeeded(std::uint32_t& name, std::uint32_t target, std::int64_t byteSize, bool dynamic) {
    if (name != 0) {
        return;
    }
    GLuint made = 0;
    GlEntryPoints::glGenBuffers(1, &made);
    name = made;
    GlEntryPoints::glBindBuffer(target, made);
    // Acts on the buffer bound just above; the null pointer reserves storage with undefined
    // contents.
    GlEntryPoints::glBufferData(target, static_cast<GLsizeiptr>(byteSize), nullptr, UsageHint(dynamic));
}

void GlBufferLifetime::QueueDeletion(const GfxResourceBase& owner, std::uint32_t name) {
    // Base disposal clears the owner's device link, so an owner must queue its buffer before that
    // runs.
    if (!owner.IsDisposed() && name != 0) {
        if (const auto device = owner.GetDevice()) {
            device->QueueBufferDeletion(name);
        }
    }
}

}  // namespace fw
