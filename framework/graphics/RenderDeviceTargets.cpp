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

const char* StatusText(GLenum status) {
    switch (status) {
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
            return "an attachment is incomplete";
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
            return "no image is attached";
        case GL_FRAMEBUFFER_UNSUPPORTED:
            return "the driver does not support this combination of formats";
        case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
            return "the attachments' sample counts differ";
        default:
            return "the framebuffer is incomplete";
    }
}

// Raises when the bound framebuffer cannot be drawn into; checked once, when it is made.
void CheckFramebufferStatus() {
    const GLenum status = GlEntryPoints::glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        throw InvalidOperationError(std::string("render target framebuffer: ") + StatusText(status) + " (0x" +
                                    [&] {
                                        char text[16];
                                        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(status));
                                        return std::string(text);
                                    }() + ")");
    }
}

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

void RenderDevice::BindTargets(std::span<const TargetBindingValue> bindings) {
    if (bindings.size() > static_cast<std::size_t>(MaxRenderTargets)) {
        throw ArgumentError("renderTargets: at most 8 targets can be bound");
    }
    for (const TargetBindingValue& binding : bindings) {
        if (!binding.GetTarget()) {
            throw ArgumentNullError("renderTargets: a binding without a target");
        }
    }
    const auto count = static_cast<std::int32_t>(bindings.size());
    if (count == renderTargetCount_) {
        bool same = true;
        for (std::int32_t i = 0; i < count && same; ++i) {
            const TargetBindingValue& bound = targetBindings_[static_cast<std::size_t>(i)];
            same = bound.GetTarget() == bindings[static_cast<std::size_t>(i)].GetTarget() &&
                   bound.GetSlice() == bindings[static_cast<std::size_t>(i)].GetSlice();
        }
        if (same) {
            return;
        }
    }
    SwitchTargets(bindings);
    counters_.TargetSwitches += count == 0 ? 1 : count;
}

void RenderDevice::ResetRenderTargets() { SwitchTargets({}); }

std::vector<TargetBindingValue> RenderDevice::GetBoundTargets() const {
    return std::vector<TargetBindingValue>(targetBindings_.begin(), targetBindings_.begin() + renderTargetCount_);
}

void RenderDevice::SwitchTargets(std::span<const TargetBindingValue> bindings) {
    EnsureMainThread();
    ResolveBoundTargets();
    targetBindings_.fill(TargetBindingValue{});
    renderTargetCount_ = 0;
    if (bindings.empty()) {
        ApplyBackBuffer();
        if (settings_->GetUsage() == 0) {
            Clear(GetDiscardColor());
        }
        return;
    }
    std::copy(bindings.begin(), bindings.end(), targetBindings_.begin());
    renderTargetCount_ = static_cast<std::int32_t>(bindings.size());
    OffscreenTargetAccess* first = nullptr;
    try {
        first = &BindTargetFramebuffer();
    } catch (...) {
        // A framebuffer that cannot be made leaves the back buffer bound, never a half-made binding.
        targetBindings_.fill(TargetBindingValue{});
        renderTargetCount_ = 0;
        ApplyBackBuffer();
        throw;
    }
    viewport_ = ViewportValue(0, 0, first->GetWidth(), first->GetHeight(), 0.0f, 1.0f);
    ApplyViewport(viewport_);
    const IntRect full{0, 0, first->GetWidth(), first->GetHeight()};
    if (!(scissor_ == full)) {
        SetScissor(full);
    }
    if (first->GetUsage() == 0) {
        Clear(GetDiscardColor());
    }
}

RenderDevice::TargetKey RenderDevice::CurrentTargetKey() const {
    TargetKey key;
    for (std::int32_t i = 0; i < renderTargetCount_; ++i) {
        const TargetBindingValue& binding = targetBindings_[static_cast<std::size_t>(i)];
        key.emplace_back(binding.GetTarget()->GetTargetId(), binding.GetSlice());
    }
    return key;
}

OffscreenTargetAccess& RenderDevice::BindTargetFramebuffer() {
    const TargetKey key = CurrentTargetKey();
    OffscreenTargetAccess& first = *targetBindings_[0].GetTarget();
    std::uint32_t framebuffer = 0;
    {
        const std::lock_guard<std::mutex> guard(framebufferCacheLock_);
        const auto found = framebufferCache_.find(key);
        if (found != framebufferCache_.end()) {
            framebuffer = found->second;
        }
    }
    if (framebuffer != 0) {
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    } else {
        GlEntryPoints::glGenFramebuffers(1, &framebuffer);
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        try {
            GlEntryPoints::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                                     first.GetDepthBuffer());
            GlEntryPoints::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                                     first.GetStencilBuffer());
            GLenum drawBuffers[MaxRenderTargets] = {};
            for (std::int32_t i = 0; i < renderTargetCount_; ++i) {
                const TargetBindingValue& binding = targetBindings_[static_cast<std::size_t>(i)];
                OffscreenTargetAccess& target = *binding.GetTarget();
                const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
                drawBuffers[i] = attachment;
                // Renderbuffer and texture names are separate name spaces that may hold equal
                // numbers, so the colour buffer says "the texture" with 0, never with the texture's name.
                if (target.GetColorBuffer() == 0) {
                    GlEntryPoints::glFramebufferTexture2D(GL_FRAMEBUFFER, attachment,
                                                          target.GetFaceTarget(binding.GetSlice()),
                                                          static_cast<GLuint>(target.GetGlTexture()), 0);
                } else {
                    GlEntryPoints::glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER,
                                                             target.GetColorBuffer());
                }
            }
            GlEntryPoints::glDrawBuffers(renderTargetCount_, drawBuffers);
            CheckFramebufferStatus();
        } catch (...) {
            GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, DefaultFramebuffer);
            GlEntryPoints::glDeleteFramebuffers(1, &framebuffer);
            throw;
        }
        const std::lock_guard<std::mutex> guard(framebufferCacheLock_);
        framebufferCache_[key] = framebuffer;
    }
    rasterizerDirty_ = true;
    textures_->MarkAllDirty();
    return first;
}

void RenderDevice::ResolveBoundTargets() {
    if (renderTargetCount_ == 0) {
        return;
    }
    OffscreenTargetAccess& first = *targetBindings_[0].GetTarget();
    if (first.GetMultisampleCount() > 0 && GlEntryPoints::IsLoaded(GlEntryId::glBlitFramebuffer)) {
        const TargetKey key = CurrentTargetKey();
        std::uint32_t drawSource = 0;
        std::uint32_t resolve = 0;
        {
            const std::lock_guard<std::mutex> guard(framebufferCacheLock_);
            const auto source = framebufferCache_.find(key);
            drawSource = source == framebufferCache_.end() ? 0 : source->second;
            const auto found = resolveFramebufferCache_.find(key);
            resolve = found == resolveFramebufferCache_.end() ? 0 : found->second;
        }
        if (resolve != 0) {
            GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, resolve);
        } else {
            GlEntryPoints::glGenFramebuffers(1, &resolve);
            GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, resolve);
            for (std::int32_t i = 0; i < renderTargetCount_; ++i) {
                const TargetBindingValue& binding = targetBindings_[static_cast<std::size_t>(i)];
                // Each binding resolves into its own face or slice.
                GlEntryPoints::glFramebufferTexture2D(
                    GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i),
                    binding.GetTarget()->GetFaceTarget(binding.GetSlice()),
                    static_cast<GLuint>(binding.GetTarget()->GetGlTexture()), 0);
            }
            CheckFramebufferStatus();
            const std::lock_guard<std::mutex> guard(framebufferCacheLock_);
            resolveFramebufferCache_[key] = resolve;
        }
        const bool scissorOn = lastAppliedRasterizer_->GetScissorTest();
        if (scissorOn) {
            GlEntryPoints::glDisable(GL_SCISSOR_TEST);
        }
        GlEntryPoints::glBindFramebuffer(GL_READ_FRAMEBUFFER, drawSource);
        for (std::int32_t i = 0; i < renderTargetCount_; ++i) {
            OffscreenTargetAccess& target = *targetBindings_[static_cast<std::size_t>(i)].GetTarget();
            const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
            GLenum drawBuffers[MaxRenderTargets] = {};
            drawBuffers[i] = attachment;
            GlEntryPoints::glReadBuffer(attachment);
            GlEntryPoints::glDrawBuffers(i + 1, drawBuffers);
            GlEntryPoints::glBlitFramebuffer(0, 0, target.GetWidth(), target.GetHeight(), 0, 0, target.GetWidth(),
                                             target.GetHeight(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        const OffscreenTargetAccess& last = *targetBindings_[static_cast<std::size_t>(renderTargetCount_ - 1)].GetTarget();
        if (last.GetUsage() == 0 && GlEntryPoints::IsLoaded(GlEntryId::glInvalidateFramebuffer)) {
            static const GLenum attachments[3] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
            GlEntryPoints::glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 3, attachments);
        }
        if (scissorOn) {
            GlEntryPoints::glEnable(GL_SCISSOR_TEST);
        }
    }
    for (std::int32_t i = 0; i < renderTargetCount_; ++i) {
        OffscreenTargetAccess& target = *targetBindings_[static_cast<std::size_t>(i)].GetTarget();
        if (target.GetTargetLevelCount() > 1) {
            GlEntryPoints::glBindTexture(target.GetGlTarget(), static_cast<GLuint>(target.GetGlTexture()));
            GlEntryPoints::glGenerateMipmap(target.GetGlTarget());
        }
    }
}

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
        const GLenum depthOnly = capabilities_.Depth24          ? GL_DEPTH_COMPONENT24
                                 : capabilities_.NonLinearDepth ? 0x8E2C
                                                                : GL_DEPTH_COMPONENT16;
        GLenum chosen = GL_DEPTH_COMPONENT16;
        bool separateStencil = false;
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
            stencil = separateStencil ? NewRenderbuffer(samples, GL_STENCIL_INDEX8, width, height) : depth;
        }
    }
    target.SetColorBuffer(colour);
    target.SetDepthBuffer(depth);
    target.SetStencilBuffer(stencil);
}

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
    if (stencil != 0 && stencil != depth) {
        QueueRenderbufferDeletion(stencil);
    }
    if (depth != 0) {
        QueueRenderbufferDeletion(depth);
    }
    const std::int32_t id = target.GetTargetId();
    const auto uses = [id](const TargetKey& key) {
        return std::any_of(key.begin(), key.end(), [id](const auto& entry) { return entry.first == id; });
    };
    const std::lock_guard<std::mutex> guard(framebufferCacheLock_);
    for (auto* cache : {&framebufferCache_, &resolveFramebufferCache_}) {
        for (auto entry = cache->begin(); entry != cache->end();) {
            if (uses(entry->first)) {
                QueueFramebufferDeletion(entry->second);
                entry = cache->erase(entry);
            } else {
                ++entry;
            }
        }
    }
}

std::size_t RenderDevice::FramebufferCacheSize() const {
    const std::lock_guard<std::mutex> guard(framebufferCacheLock_);
    return framebufferCache_.size();
}

std::size_t RenderDevice::ResolveFramebufferCacheSize() const {
    const std::lock_guard<std::mutex> guard(framebufferCacheLock_);
    return resolveFramebufferCache_.size();
}

}  // namespace fw
