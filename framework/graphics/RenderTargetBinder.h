#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "framework/graphics/TargetBindingValue.h"

namespace fw {

class OffscreenTargetAccess;

// The render device's bound render targets and the framebuffers made for them.
//
// A framebuffer is made once per combination of targets and slices, its completeness checked then,
// and kept in a cache keyed by target ids (never reused, unlike addresses); multisampled targets get
// a second framebuffer to resolve into. The caches are guarded because a target may be disposed on
// another thread; the bindings themselves are main-thread state. The device decides when to bind and
// what follows a switch (viewport, scissor, clear); this records and sends the framebuffer side.
class RenderTargetBinder {
public:
    static constexpr std::int32_t Capacity = 8;

    std::int32_t Count() const noexcept { return count_; }
    const TargetBindingValue& At(std::int32_t index) const noexcept { return bindings_[static_cast<std::size_t>(index)]; }
    // True when the bindings name the very targets and slices bound now, in the same order.
    bool IsBound(std::span<const TargetBindingValue> bindings) const noexcept;
    std::vector<TargetBindingValue> Bound() const;

    // Records the bindings (at most Capacity, each with a target: the device checks) or none, without
    // GL calls.
    void Set(std::span<const TargetBindingValue> bindings);
    void Clear() noexcept;

    // Binds the framebuffer of the recorded bindings, making it on first use. A framebuffer GL calls
    // incomplete binds defaultFramebuffer again, is deleted and raises InvalidOperationError. Returns
    // the first binding's target.
    OffscreenTargetAccess& BindFramebuffer(std::uint32_t defaultFramebuffer);
    // Resolves multisampled bindings into their textures and regenerates the mipmaps of targets that
    // have levels. scissorOn says GL's scissor test is on, so the resolve blit lifts it meanwhile.
    void Resolve(bool scissorOn);

    // Drops from both caches every framebuffer that uses the target; hands back their GL names for
    // deferred deletion.
    std::vector<std::uint32_t> ForgetTarget(std::int32_t targetId);
    // Forgets every cached framebuffer without deleting: after a reset they went with the old GL objects.
    void ForgetFramebuffers();
    std::size_t FramebufferCount() const;
    std::size_t ResolveFramebufferCount() const;

private:
    using Key = std::vector<std::pair<std::int32_t, std::int32_t>>;
    Key CurrentKey() const;

    std::array<TargetBindingValue, Capacity> bindings_;
    std::int32_t count_ = 0;
    mutable std::mutex cacheLock_;
    std::map<Key, std::uint32_t> framebuffers_;
    std::map<Key, std::uint32_t> resolveFramebuffers_;
};

}  // namespace fw
