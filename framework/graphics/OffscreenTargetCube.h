#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/OffscreenTargetStorage.h"
#include "framework/resources/CubeTextureObject.h"

namespace fw {

class RenderDevice;

// A cube texture the device can draw into one face at a time, with the same optional depth and
// multisampled colour buffers as the 2-D target; its sample count is clamped like the 2-D target's.
class OffscreenTargetCube final : public CubeTextureObject, public OffscreenTargetStorage {
public:
    OffscreenTargetCube(const std::shared_ptr<RenderDevice>& device, std::int32_t size, bool mipmap,
                        std::int32_t format, std::int32_t depthFormat, std::int32_t multisampleCount = 0,
                        std::int32_t usage = 0);
    ~OffscreenTargetCube() override;

    std::int32_t GetTargetId() const noexcept override { return GetSortKey(); }
    std::int32_t GetWidth() const noexcept override { return Size(); }
    std::int32_t GetHeight() const noexcept override { return Size(); }
    std::int32_t GetGlTexture() const noexcept override { return GetGlTextureName(); }
    std::uint32_t GetGlTarget() const noexcept override { return TextureObject::GetGlTarget(); }
    std::uint32_t GetColorStorageFormat() const noexcept override;
    std::uint32_t GetFaceTarget(std::int32_t slice) const noexcept override {
        return 0x8515u + static_cast<std::uint32_t>(slice);
    }
    std::int32_t GetSliceCount() const noexcept override { return 6; }
    std::int32_t GetTargetLevelCount() const noexcept override { return GetLevelCount(); }

    void HandleDeviceReset() override;

protected:
    void DisposeCore(bool disposing) override;
    const char* TypeName() const noexcept override { return "OffscreenTargetCube"; }
};

}  // namespace fw
