#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/OffscreenTargetAccess.h"
#include "framework/resources/CubeTextureObject.h"

namespace fw {

// A cube texture the device can draw into one face at a time, with the same optional depth and
// multisampled colour buffers as the 2-D target; its sample count is clamped like the 2-D target's.
class OffscreenTargetCube final : public CubeTextureObject, public OffscreenTargetAccess {
public:
    OffscreenTargetCube(const std::shared_ptr<RenderDevice>& device, std::int32_t size, bool mipmap,
                        std::int32_t format, std::int32_t depthFormat, std::int32_t multisampleCount = 0,
                        std::int32_t usage = 0);
    ~OffscreenTargetCube() override;

    std::int32_t GetDepthFormat() const noexcept { return depthFormat_; }
    std::int32_t GetMultisampleCount() const noexcept override { return multisampleCount_; }
    std::int32_t GetUsage() const noexcept override { return usage_; }
    static bool IsContentLost() noexcept { return false; }

    std::int32_t GetTargetId() const noexcept override { return GetSortKey(); }
    std::int32_t GetWidth() const noexcept override { return Size(); }
    std::int32_t GetHeight() const noexcept override { return Size(); }
    std::int32_t GetGlTexture() const noexcept override { return GetGlTextureName(); }
    std::uint32_t GetGlTarget() const noexcept override { return TextureObject::GetGlTarget(); }
    std::uint32_t GetColorStorageFormat() const noexcept override;
    std::uint32_t GetColorBuffer() const noexcept override { return colorBuffer_; }
    void SetColorBuffer(std::uint32_t name) noexcept override { colorBuffer_ = name; }
    std::uint32_t GetDepthBuffer() const noexcept override { return depthBuffer_; }
    void SetDepthBuffer(std::uint32_t name) noexcept override { depthBuffer_ = name; }
    std::uint32_t GetStencilBuffer() const noexcept override { return stencilBuffer_; }
    void SetStencilBuffer(std::uint32_t name) noexcept override { stencilBuffer_ = name; }
    std::uint32_t GetFaceTarget(std::int32_t slice) const noexcept override {
        return 0x8515u + static_cast<std::uint32_t>(slice);
    }
    std::int32_t GetTargetLevelCount() const noexcept override { return GetLevelCount(); }
    std::int32_t GetTargetDepthFormat() const noexcept override { return depthFormat_; }

    void HandleDeviceReset() override;

protected:
    void DisposeCore(bool disposing) override;
    const char* TypeName() const noexcept override { return "OffscreenTargetCube"; }

private:
    std::int32_t depthFormat_ = 0;
    std::int32_t multisampleCount_ = 0;
    std::int32_t usage_ = 0;
    std::uint32_t colorBuffer_ = 0;
    std::uint32_t depthBuffer_ = 0;
    std::uint32_t stencilBuffer_ = 0;
};

}  // namespace fw
