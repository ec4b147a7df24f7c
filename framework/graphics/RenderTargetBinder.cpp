/*
 * Holds the current render target bindings and turns them into GL framebuffers. Set records the
 * list, BindFramebuffer finds or builds the framebuffer for it, and Resolve, called before the
 * list is replaced, copies multisampled colour into the textures and rebuilds mipmaps. Two caches,
 * one for drawing and one for resolving, share a key made of target ids and slices. Their lock
 * covers the maps only; the GL calls are made outside it.
 */
#include "framework/graphics/RenderTargetBinder.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/OffscreenTargetAccess.h"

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
        // The raw code follows the text, so a status that falls to the default can still be told
        // apart; an incomplete attachment ends in (0x8CD6).
        throw InvalidOperationError(std::string("render target framebuffer: ") + StatusText(status) + " (0x" +
                                    [&] {
                                        char text[16];
                                        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(status));
                                        return std::string(text);
                                    }() + ")");
    }
}

}  // namespace

// Order counts as well as content, because position i becomes colour attachment i. Two empty lists
// are equal, which lets BindTargets skip a repeated unbind.
bool RenderTargetBinder::IsBound(std::span<const TargetBindingValue> bindings) const noexcept {
    if (static_cast<std::int32_t>(bindings.size()) != count_) {
        return false;
    }
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        if (bindings_[i].GetTarget() != bindings[i].GetTarget() || bindings_[i].GetSlice() != bindings[i].GetSlice()) {
            return false;
        }
    }
    return true;
}

// Returns a copy of the used entries only, so later switches do not alter it.
std::vector<TargetBindingValue> RenderTargetBinder::Bound() const {
    return std::vector<TargetBindingValue>(bindings_.begin(), bindings_.begin() + count_);
}

// The array is emptied first, so entries past the new count do not keep old targets. The list must
// fit the array; BindTargets checks its length before it gets here.
void RenderTargetBinder::Set(std::span<const TargetBindingValue> bindings) {
    bindings_.fill(TargetBindingValue{});
    std::copy(bindings.begin(), bindings.end(), bindings_.begin());
    count_ = static_cast<std::int32_t>(bindings.size());
}

void RenderTargetBinder::Clear() noexcept {
    bindings_.fill(TargetBindingValue{});
    count_ = 0;
}

// Targets 7 and 9 at slice 0 give (7,0),(9,0); in the other order they give a different key and so
// a framebuffer of their own. Ids are used in place of pointers, so a cache entry keeps no target
// alive.
RenderTargetBinder::Key RenderTargetBinder::CurrentKey() const {
    Key key;
    for (std::int32_t i = 0; i < count_; ++i) {
        const TargetBindingValue& binding = bindings_[static_cast<std::size_t>(i)];
        key.emplace_back(binding.GetTarget()->GetTargetId(), binding.GetSlice());
    }
    return key;
}

// Needs at least one binding, as it reads the first without a check. On success the framebuffer is
// left bound and the first target is returned for its size and usage; on failure the default
// framebuffer is bound and the error passed on.
OffscreenTargetAccess& RenderTargetBinder::BindFramebuffer(std::uint32_t defaultFramebuffer) {
    const Key key = CurrentKey();
    OffscreenTargetAccess& first = *bindings_[0].GetTarget();
    std::uint32_t framebuffer = 0;
    {
        const std::lock_guard<std::mutex> guard(cacheLock_);
        const auto found = framebuffers_.find(key);
        if (found != framebuffers_.end()) {
            framebuffer = found->second;
        }
    }
    // GL never hands out framebuffer name 0, so 0 can stand for a cache miss. A hit needs no
    // status check, since only complete framebuffers are stored.
    if (framebuffer != 0) {
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return first;
    }
    GlEntryPoints::glGenFramebuffers(1, &framebuffer);
    GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    try {
        // Depth and stencil come from the first target alone; those of the others are not used. A
        // name of 0 attaches nothing, which suits a target without depth.
        GlEntryPoints::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                                 first.GetDepthBuffer());
        GlEntryPoints::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                                 first.GetStencilBuffer());
        // Entry i must name attachment i. A new framebuffer draws to attachment 0 only, so without
        // this list the outputs for the further targets would be lost.
        GLenum drawBuffers[Capacity] = {};
        for (std::int32_t i = 0; i < count_; ++i) {
            const TargetBindingValue& binding = bindings_[static_cast<std::size_t>(i)];
            OffscreenTargetAccess& target = *binding.GetTarget();
            const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
            drawBuffers[i] = attachment;
            // Renderbuffer and texture names are separate name spaces that may hold equal numbers,
            // so the colour buffer says "the texture" with 0, never with the texture's name.
            if (target.GetColorBuffer() == 0) {
                GlEntryPoints::glFramebufferTexture2D(GL_FRAMEBUFFER, attachment,
                                                      target.GetFaceTarget(binding.GetSlice()),
                                                      static_cast<GLuint>(target.GetGlTexture()), 0);
            } else {
                GlEntryPoints::glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER,
                                                         target.GetColorBuffer());
            }
        }
        GlEntryPoints::glDrawBuffers(count_, drawBuffers);
        CheckFramebufferStatus();
    } catch (...) {
        // Binds the default framebuffer before deleting, because deleting the bound one would make
        // GL fall back to framebuffer 0, which need not be the default passed in.
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer);
        GlEntryPoints::glDeleteFramebuffers(1, &framebuffer);
        throw;
    }
    const std::lock_guard<std::mutex> guard(cacheLock_);
    // Stored only after the status check, so a failed combination is built and checked again at
    // the next try.
    framebuffers_[key] = framebuffer;
    return first;
}

// Finishes the targets being left. It changes the framebuffer and texture bindings without
// restoring them, so the caller must bind its next framebuffer and have its textures sent again,
// as SwitchTargets does.
void RenderTargetBinder::Resolve(bool scissorOn) {
    if (count_ == 0) {
        return;
    }
    OffscreenTargetAccess& first = *bindings_[0].GetTarget();
    // The first target's sample count decides for the whole set.
    if (first.GetMultisampleCount() > 0 && GlEntryPoints::IsLoaded(GlEntryId::glBlitFramebuffer)) {
        const Key key = CurrentKey();
        std::uint32_t drawSource = 0;
        std::uint32_t resolve = 0;
        {
            const std::lock_guard<std::mutex> guard(cacheLock_);
            const auto source = framebuffers_.find(key);
            // The multisampled framebuffer is the one BindFramebuffer cached under this same key,
            // so the bindings must not have changed since.
            drawSource = source == framebuffers_.end() ? 0 : source->second;
            const auto found = resolveFramebuffers_.find(key);
            resolve = found == resolveFramebuffers_.end() ? 0 : found->second;
        }
        if (resolve != 0) {
            GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, resolve);
        } else {
            GlEntryPoints::glGenFramebuffers(1, &resolve);
            // GL_FRAMEBUFFER sets both the draw and the read binding. The read side is replaced
            // further down, which leaves this framebuffer as the blit's destination.
            GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, resolve);
            for (std::int32_t i = 0; i < count_; ++i) {
                const TargetBindingValue& binding = bindings_[static_cast<std::size_t>(i)];
                // Each binding resolves into its own face or slice.
                GlEntryPoints::glFramebufferTexture2D(
                    GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i),
                    binding.GetTarget()->GetFaceTarget(binding.GetSlice()),
                    static_cast<GLuint>(binding.GetTarget()->GetGlTexture()), 0);
            }
            // Checked before it is cached, so later resolves can use the stored name without
            // another check.
            CheckFramebufferStatus();
            const std::lock_guard<std::mutex> guard(cacheLock_);
            resolveFramebuffers_[key] = resolve;
        }
        // A blit is cut off by the scissor box, so with the test on only part of the image would
        // reach the texture. It is switched on again afterwards to match the device's record.
        if (scissorOn) {
            GlEntryPoints::glDisable(GL_SCISSOR_TEST);
        }
        GlEntryPoints::glBindFramebuffer(GL_READ_FRAMEBUFFER, drawSource);
        for (std::int32_t i = 0; i < count_; ++i) {
            OffscreenTargetAccess& target = *bindings_[static_cast<std::size_t>(i)].GetTarget();
            const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
            GLenum drawBuffers[Capacity] = {};
            // A blit writes to each enabled draw buffer, so only one is enabled per round. For i =
            // 2 the list is none, none, attachment 2, passed with a count of 3; the zeros mean no
            // buffer.
            drawBuffers[i] = attachment;
            GlEntryPoints::glReadBuffer(attachment);
            GlEntryPoints::glDrawBuffers(i + 1, drawBuffers);
            // Source and destination have the same size, as a multisampled blit must not scale.
            GlEntryPoints::glBlitFramebuffer(0, 0, target.GetWidth(), target.GetHeight(), 0, 0, target.GetWidth(),
                                             target.GetHeight(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        const OffscreenTargetAccess& last = *bindings_[static_cast<std::size_t>(count_ - 1)].GetTarget();
        if (last.GetUsage() == 0 && GlEntryPoints::IsLoaded(GlEntryId::glInvalidateFramebuffer)) {
            static const GLenum attachments[3] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
            GlEntryPoints::glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 3, attachments);
        }
        if (scissorOn) {
            GlEntryPoints::glEnable(GL_SCISSOR_TEST);
        }
    }
    for (std::int32_t i = 0; i < count_; ++i) {
        OffscreenTargetAccess& target = *bindings_[static_cast<std::size_t>(i)].GetTarget();
        // Drawing fills only level 0, so the smaller levels are rebuilt from it. This comes after
        // the blit, or they would be made from the old image, and it also runs for targets without
        // multisampling.
        if (target.GetTargetLevelCount() > 1) {
            GlEntryPoints::glBindTexture(target.GetGlTarget(), static_cast<GLuint>(target.GetGlTexture()));
            GlEntryPoints::glGenerateMipmap(target.GetGlTarget());
        }
    }
}

// Takes each entry that uses the target out of both caches and returns the names without deleting
// them; the caller must do that. For target 7 both (7,0) and (9,0),(7,0) go, while (9,0) stays.
std::vector<std::uint32_t> RenderTargetBinder::ForgetTarget(std::int32_t targetId) {
    const auto uses = [targetId](const Key& key) {
        return std::any_of(key.begin(), key.end(), [targetId](const auto& entry) { return entry.first == targetId; });
    };
    std::vector<std::uint32_t> names;
    const std::lock_guard<std::mutex> guard(cacheLock_);
    for (auto* cache : {&framebuffers_, &resolveFramebuffers_}) {
        for (auto entry = cache->begin(); entry != cache->end();) {
            if (uses(entry->first)) {
                names.push_back(entry->second);
                // erase returns the next entry; stepping the erased iterator would be undefined.
                entry = cache->erase(entry);
            } else {
                ++entry;
            }
        }
    }
    return names;
}

// Empties both caches without a GL call, so the names are forgotten, not deleted.
void RenderTargetBinder::ForgetFramebuffers() {
    const std::lock_guard<std::mutex> guard(cacheLock_);
    framebuffers_.clear();
    resolveFramebuffers_.clear();
}

std::size_t RenderTargetBinder::FramebufferCount() const {
    const std::lock_guard<std::mutex> guard(cacheLock_);
    return framebuffers_.size();
}

std::size_t RenderTargetBinder::ResolveFramebufferCount() const {
    const std::lock_guard<std::mutex> guard(cacheLock_);
    return resolveFramebuffers_.size();
}

}  // namespace fw
