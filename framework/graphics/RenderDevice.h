#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/base/Disposable.h"
#include "framework/graphics/BackBufferSettings.h"
#include "framework/resources/DisplayAdapter.h"
#include "framework/resources/ViewportValue.h"

namespace fw {

// The graphics device: holds the adapter, the profile and the back-buffer settings it was created with,
// the current viewport and the per-frame state that Present clears.
class RenderDevice : public Disposable {
public:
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

    std::uint32_t DefaultFramebuffer = 0;

    void ApplyViewport();
    void Present();
    void DrainGlDeletions();

protected:
    void DisposeCore(bool disposing) override;

private:
    std::shared_ptr<DisplayAdapter> adapter_;
    std::int32_t profile_;
    bool halfPixelOffset_;
    std::shared_ptr<BackBufferSettings> settings_;
    ViewportValue viewport_;
    bool renderTargetBound_ = false;
    std::int64_t drawCalls_ = 0;
    std::mutex deletionLock_;
    std::vector<std::uint32_t> deletionsFilling_;
    std::vector<std::uint32_t> deletionsDraining_;
};

}  // namespace fw
