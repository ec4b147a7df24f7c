/*
 * Switches the device between the back buffer and off-screen targets, and creates and releases the
 * renderbuffers those targets use. The bind calls all end in SwitchTargets, which finishes the old
 * targets, binds the new ones and resets viewport and scissor to their full size. The bindings and
 * the framebuffer cache live in targets_, so releasing a target must also remove it from there.
 */
#include <algorithm>
#include <string>

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/OffscreenTargetCube.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/RasterizerSettings.h"
#include "framework/resources/TextureSlotSet.h"

namespace fw {
namespace {

// Generating only reserves a name; binding is what creates the object, so it comes before the
// storage call. The new buffer stays bound and the caller owns its name.
GLuint NewRenderbuffer(std::int32_t samples, GLenum format, std::int32_t width, std::int32_t height) {
    GLuint name = 0;
    GlEntryPoints::glGenRenderbuffers(1, &name);
    GlEntryPoints::glBindRenderbuffer(GL_RENDERBUFFER, name);
    if (samples > 0) {
        GlEntryPoints::glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    } else {
        GlEntryPoints::glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }
    return name;
}

}  // namespace

void RenderDevice::BindTarget(const std::shared_ptr<OffscreenTarget2D>& target) {
    if (!target) {
        BindTargets({});
        return;
    }
    const TargetBindingValue binding = TargetBindingValue::FromTarget2D(target);
    // The span points at a local, which is enough: targets_ copies the binding before this call
    // returns.
    BindTargets(std::span<const TargetBindingValue>(&binding, 1));
}

void RenderDevice::BindTarget(const std::shared_ptr<OffscreenTargetCube>& target, std::int32_t face) {
    if (!target) {
        BindTargets({});
        return;
    }
    const TargetBindingValue binding = TargetBindingValue::FromCubeFace(target, face);
    BindTargets(std::span<const TargetBindingValue>(&binding, 1));
}

// Checks the whole list before touching anything, since later steps dereference each target. A
// list equal to the current one returns early, without a resolve or a discard clear.
void RenderDevice::BindTargets(std::span<const TargetBindingValue> bindings) {
    if (bindings.size() > static_cast<std::size_t>(MaxRenderTargets)) {
        throw ArgumentError("renderTargets: at most 8 targets can be bound");
    }
    for (const TargetBindingValue& binding : bindings) {
        if (!binding.GetTarget()) {
            throw ArgumentNullError("renderTargets: a binding without a target");
        }
    }
    if (targets_.IsBound(bindings)) {
        return;
    }
    const auto count = static_cast<std::int32_t>(bindings.size());
    SwitchTargets(bindings);
    // Three targets add 3, and a return to the back buffer adds 1 although its list is empty. A
    // switch that throws is not counted.
    counters_.TargetSwitches += count == 0 ? 1 : count;
}

// Skips the already-bound test, so the back buffer is set up again even when no target was bound.
void RenderDevice::ResetRenderTargets() { SwitchTargets({}); }

std::vector<TargetBindingValue> RenderDevice::GetBoundTargets() const { return targets_.Bound(); }

void RenderDevice::SwitchTargets(std::span<const TargetBindingValue> bindings) {
    EnsureMainThread();
    // Has to run before the bindings are cleared, because it reads from them what to resolve and
    // which mipmaps to build. It gets the scissor test as last applied to GL, not as last
    // requested.
    targets_.Resolve(lastAppliedRasterizer_->GetScissorTest());
    targets_.Clear();
    if (bindings.empty()) {
        ApplyBackBuffer();
        // Usage 0 means old contents are not kept, so the surface starts from the discard colour.
        // This goes through Clear and raises the clear counter.
        if (settings_->GetUsage() == 0) {
            Clear(GetDiscardColor());
        }
        return;
    }
    targets_.Set(bindings);
    OffscreenTargetAccess* first = nullptr;
    try {
        // Needs targets_.Set first, as it builds its cache key and attachments from the recorded
        // bindings.
        first = &targets_.BindFramebuffer(DefaultFramebuffer);
    } catch (...) {
        // A framebuffer that cannot be made leaves the back buffer bound, never a half-made binding.
        targets_.Clear();
        ApplyBackBuffer();
        throw;
    }
    rasterizerDirty_ = true;
    textures_->MarkAllDirty();
    viewport_ = ViewportValue(0, 0, first->GetWidth(), first->GetHeight(), 0.0f, 1.0f);
    // Runs with the new targets recorded, so y is not flipped.
    ApplyViewport(viewport_);
    const IntRect full{0, 0, first->GetWidth(), first->GetHeight()};
    if (!(scissor_ == full)) {
        SetScissor(full);
    }
    if (first->GetUsage() == 0) {
        Clear(GetDiscardColor());
    }
}

// Gives the target its renderbuffers, with 0 for those it does without. A colour of 0 later tells
// BindFramebuffer to attach the texture itself.
void RenderDevice::CreateTargetRenderbuffers(OffscreenTargetAccess& target, std::int32_t width, std::int32_t height,
                                             bool /*mipmap*/, std::int32_t /*format*/, std::int32_t depthFormat,
                                             std::int32_t samples) {
    EnsureMainThread();
    std::uint32_t colour = 0;
    std::uint32_t depth = 0;
    std::uint32_t stencil = 0;
    if (samples > 0 && GlEntryPoints::IsLoaded(GlEntryId::glBlitFramebuffer)) {
        // The resolve blit needs the multisampled buffer in the texture's own format.
        colour = NewRenderbuffer(samples, target.GetColorStorageFormat(), width, height);
    }
    if (depthFormat != 0) {
        // Takes the first depth format the device offers, with 16 bits as the last resort.
        const GLenum depthOnly = capabilities_.Depth24          ? GL_DEPTH_COMPONENT24
                                 : capabilities_.NonLinearDepth ? 0x8E2C
                                                                : GL_DEPTH_COMPONENT16;
        GLenum chosen = GL_DEPTH_COMPONENT16;
        bool separateStencil = false;
        // 0 makes no depth buffer, 2 asks for the best depth-only format and 3 adds stencil; other
        // values keep the 16-bit default.
        if (depthFormat == 2) {
            chosen = depthOnly;
        } else if (depthFormat == 3) {
            // GL ES 3 always has packed depth and stencil.
            const bool packed = capabilities_.PackedDepthStencil || glMajorVersion_ >= 3;
            chosen = packed ? GL_DEPTH24_STENCIL8 : depthOnly;
            separateStencil = !packed;
        }
        depth = NewRenderbuffer(samples, chosen, width, height);
        if (depthFormat == 3) {
            // A packed buffer serves both uses, so stencil then repeats the depth name.
            stencil = separateStencil ? NewRenderbuffer(samples, GL_STENCIL_INDEX8, width, height) : depth;
        }
    }
    target.SetColorBuffer(colour);
    target.SetDepthBuffer(depth);
    target.SetStencilBuffer(stencil);
}

// Clears the names in the target before queueing them, so a second call finds only zeros and
// queues no renderbuffer twice.
void RenderDevice::DeleteTargetObjects(OffscreenTargetAccess& target) {
    const std::uint32_t colour = target.GetColorBuffer();
    const std::uint32_t depth = target.GetDepthBuffer();
    const std::uint32_t stencil = target.GetStencilBuffer();
    target.SetColorBuffer(0);
    target.SetDepthBuffer(0);
    target.SetStencilBuffer(0);
    if (colour != 0) {
        QueueRenderbufferDeletion(colour);
    }
    // With a packed buffer both names are equal, say 6 and 6, and only the depth branch below
    // queues it.
    if (stencil != 0 && stencil != depth) {
        QueueRenderbufferDeletion(stencil);
    }
    if (depth != 0) {
        QueueRenderbufferDeletion(depth);
    }
    // Cached framebuffers that include this target go too; otherwise a later lookup could bind one
    // whose attachments are gone.
    for (const std::uint32_t framebuffer : targets_.ForgetTarget(target.GetTargetId())) {
        QueueFramebufferDeletion(framebuffer);
    }
}

std::size_t RenderDevice::FramebufferCacheSize() const { return targets_.FramebufferCount(); }

std::size_t RenderDevice::ResolveFramebufferCacheSize() const { return targets_.ResolveFramebufferCount(); }

}  // namespace fw
