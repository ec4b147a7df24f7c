#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/base/Disposable.h"
#include "framework/graphics/BackBufferSettings.h"
#include "framework/resources/DisplayAdapter.h"
#include "framework/resources/ViewportValue.h"

namespace fw {

class GfxResourceBase;

// The graphics device: the adapter, profile and back-buffer settings it was created with, the
// current viewport, the per-frame state that Present clears, and the registry of live resources,
// which reset and dispose walk without keeping any resource alive. GL set-up and drawing come with
// the rest of the graphics layer.
class RenderDevice : public Disposable {
public:
    // Keeps the very settings object passed in (no copy): the host, the view and the device manager
    // write its fields in place.
    RenderDevice(std::shared_ptr<DisplayAdapter> adapter, std::int32_t profile, bool halfPixelOffset,
                 std::shared_ptr<BackBufferSettings> settings);
    ~RenderDevice() override = default;

    const std::shared_ptr<DisplayAdapter>& Adapter() const noexcept { return adapter_; }
    std::int32_t Profile() const noexcept { return profile_; }
    bool HalfPixelOffset() const noexcept { return halfPixelOffset_; }
    BackBufferSettings& Settings() const noexcept { return *settings_; }
    const std::shared_ptr<BackBufferSettings>& SettingsObject() const noexcept { return settings_; }

    const ViewportValue& Viewport() const noexcept { return viewport_; }
    void SetViewport(const ViewportValue& viewport) noexcept { viewport_ = viewport; }

    // The GL framebuffer bound while no render target is set; the game view writes it whenever it
    // builds its framebuffer.
    std::uint32_t DefaultFramebuffer = 0;

    void ApplyViewport();
    void Present();
    void DrainGlDeletions();

    // Both take the resource lock, which is re-entrant: disposing resources while holding it lets each
    // one unregister itself on the same thread.
    void RegisterResource(const std::weak_ptr<GfxResourceBase>& reference);
    void UnregisterResource(const std::weak_ptr<GfxResourceBase>& reference);

    // Registered entries whose resource still lives.
    std::size_t RegisteredResourceCount() const;
    bool IsRegistered(const GfxResourceBase& resource) const;

    // Tells every live registered resource that the device is resetting (HandleDeviceReset).
    void NotifyResetting();

    // Deferred GL deletion: any thread may queue a name; the main thread deletes it later. An entry
    // is (name << 32) | kind, kind 0 being a texture.
    void QueueTextureDeletion(std::uint32_t name);
    // The entries queued and not yet taken for deletion, oldest first.
    std::vector<std::uint64_t> QueuedDeletions() const;

protected:
    void DisposeCore(bool disposing) override;

private:
    std::vector<std::shared_ptr<GfxResourceBase>> LiveResources() const;

    std::shared_ptr<DisplayAdapter> adapter_;
    std::int32_t profile_;
    bool halfPixelOffset_;
    std::shared_ptr<BackBufferSettings> settings_;
    ViewportValue viewport_;
    bool renderTargetBound_ = false;
    std::int64_t drawCalls_ = 0;
    // Entries are (name << 32) | kind: filled during a frame, drained at the end of the next.
    mutable std::mutex deletionLock_;
    std::vector<std::uint64_t> deletionsFilling_;
    std::vector<std::uint64_t> deletionsDraining_;
    mutable std::recursive_mutex resourceLock_;
    std::vector<std::weak_ptr<GfxResourceBase>> resources_;
};

}  // namespace fw
