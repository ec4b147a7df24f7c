// Clearing, the end of a frame and the deferred deletion of GL objects.
#include <utility>

#include "framework/base/Errors.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/BlendSettings.h"
#include "framework/resources/DepthStencilSettings.h"

namespace fw {
namespace {

Vec4f ToVec4f(PackedColor color) noexcept {
    return {static_cast<float>(color.R()) / 255.0f, static_cast<float>(color.G()) / 255.0f,
            static_cast<float>(color.B()) / 255.0f, static_cast<float>(color.A()) / 255.0f};
}

}  // namespace

// 7 sets all three option bits (1 colour, 2 depth, 4 stencil), and depth is cleared to the far end
// of the current viewport's range.
void RenderDevice::Clear(PackedColor color) {
    SendClear(7, ToVec4f(color), viewport_.GetMaxDepth(), 0);
    ++counters_.Clears;
}

void RenderDevice::Clear(std::int32_t options, PackedColor color, float depth, std::int32_t stencil) {
    SendClear(options, ToVec4f(color), depth, stencil);
    ++counters_.Clears;
}

void RenderDevice::Clear(std::int32_t options, const Vec4f& color, float depth, std::int32_t stencil) {
    SendClear(options, color, depth, stencil);
    ++counters_.Clears;
}

// Borrows the device's own state for the clear: it saves the caller's settings, installs those the
// clear needs, sends them with ApplyPendingState(false), clears, then puts the settings back. No
// shader has to be set.
void RenderDevice::SendClear(std::int32_t options, const Vec4f& color, float depth, std::int32_t stencil) {
    EnsureMainThread();
    const IntRect callerScissor = scissor_;
    const std::shared_ptr<DepthStencilSettings> callerDepthStencil = depthStencilState_;
    const std::shared_ptr<BlendSettings> callerBlend = blendState_;
    // The factor may have been set apart from the blend state; the clear must hand it back unchanged.
    const PackedColor callerBlendFactor = blendFactor_;

    // glClear obeys the scissor box and the write masks, so the caller's values would limit what
    // is cleared. Here the clear covers the viewport's bounds.
    SetScissor(viewport_.GetBounds());
    SetDepthStencilState(clearDepthStencilState_);
    SetBlendState(BlendSettings::PresetReplace());
    ApplyPendingState(false);

    GLbitfield mask = 0;
    if ((options & 1) != 0) {
        // GL remembers its clear values, so each is sent only when it differs from the last one
        // sent.
        if (color != lastClearColor_) {
            GlEntryPoints::glClearColor(color.X, color.Y, color.Z, color.W);
            lastClearColor_ = color;
        }
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((options & 4) != 0) {
        if (stencil != lastClearStencil_) {
            GlEntryPoints::glClearStencil(stencil);
            lastClearStencil_ = stencil;
        }
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if ((options & 2) != 0) {
        if (depth != lastClearDepth_) {
            GlEntryPoints::glClearDepthf(depth);
            lastClearDepth_ = depth;
        }
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    // Clearing an incomplete framebuffer is a GL error, so the clear is left out then; the
    // caller's state is restored either way.
    if (GlEntryPoints::glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        GlEntryPoints::glClear(mask);
    }

    // These setters only record the old values and mark them pending; GL gets them in the next
    // ApplyPendingState.
    SetScissor(callerScissor);
    SetDepthStencilState(callerDepthStencil);
    SetBlendState(callerBlend);
    // Must follow SetBlendState, which overwrites the factor with the restored state's own
    // constant colour.
    blendFactor_ = callerBlendFactor;
}

// Ends the frame's bookkeeping: the counters start again from zero and the queued GL deletions are
// drained. The bound-target check comes first, so a refused call changes neither.
void RenderDevice::Present() {
    if (targets_.Count() != 0) {
        throw InvalidOperationError("a frame cannot be presented while a render target is bound");
    }
    counters_ = FrameGfxCounters{};
    DrainGlDeletions();
}

// Once the device is disposed, requests are dropped without reaching the registry.
void RenderDevice::QueueDeletion(std::uint32_t name, std::uint32_t kind) {
    if (IsDeviceDisposed()) {
        return;
    }
    registry_.QueueDeletion(name, kind);
}

void RenderDevice::DrainGlDeletions() { registry_.Drain(); }

std::vector<std::uint64_t> RenderDevice::QueuedDeletions() const { return registry_.Queued(); }

std::vector<std::uint64_t> RenderDevice::PendingDeletions() const { return registry_.Pending(); }

}  // namespace fw
