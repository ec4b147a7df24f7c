#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/OffscreenTargetStorage.h"
#include "framework/resources/Texture2DObject.h"

namespace fw {

class RenderDevice;

// A 2-D texture the device can draw into, with an optional depth (and stencil) buffer and an
// optional multisampled colour buffer that the device resolves into the texture when drawing moves
// away. Its renderbuffers are made on the main thread at construction; at dispose the device drops
// them, and every framebuffer made for the target, through its deferred deletion (any thread).
class OffscreenTarget2D final : public Texture2DObject, public OffscreenTargetStorage {
public:
    OffscreenTarget2D(const std::shared_ptr<RenderDevice>& device, std::int32_t width, std::int32_t height,
                      bool mipmap = false, std::int32_t format = 0, std::int32_t depthFormat = 0,
                      std::int32_t multisampleCount = 0, std::int32_t usage = 0, bool shared = false,
                      std::int32_t arraySize = 1);
    ~OffscreenTarget2D() override;

    // Formats a framebuffer cannot draw into (block-compressed, signed, luminance) become colour (0).
    static std::int32_t SelectTargetFormat(const std::shared_ptr<RenderDevice>& device, std::int32_t format);

    // ---- OffscreenTargetAccess
    std::int32_t GetTargetId() const noexcept override { return GetSortKey(); }
    std::int32_t GetWidth() const noexcept override { return Width(); }
    std::int32_t GetHeight() const noexcept override { return Height(); }
    std::int32_t GetGlTexture() const noexcept override { return GetGlTextureName(); }
    std::uint32_t GetGlTarget() const noexcept override { return TextureObject::GetGlTarget(); }
    std::uint32_t GetColorStorageFormat() const noexcept override;
    std::uint32_t GetFaceTarget(std::int32_t) const noexcept override { return TextureObject::GetGlTarget(); }
    std::int32_t GetSliceCount() const noexcept override { return ArraySize(); }
    std::int32_t GetTargetLevelCount() const noexcept override { return GetLevelCount(); }

    void HandleDeviceReset() override;

protected:
    void DisposeCore(bool disposing) override;
    const char* TypeName() const noexcept override { return "OffscreenTarget2D"; }
};

}  // namespace fw
