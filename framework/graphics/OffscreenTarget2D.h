#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/OffscreenTargetAccess.h"
#include "framework/resources/Texture2DObject.h"

namespace fw {

// A 2-D texture the device can draw into, with an optional depth (and stencil) buffer and an
// optional multisampled colour buffer that the device resolves into the texture when drawing moves
// away. Its renderbuffers are made on the main thread at construction; at dispose the device drops
// them, and every framebuffer made for the target, through its deferred deletion (any thread).
class OffscreenTarget2D final : public Texture2DObject, public OffscreenTargetAccess {
public:
    OffscreenTarget2D(const std::shared_ptr<RenderDevice>& device, std::int32_t width, std::int32_t height,
                      bool mipmap = false, std::int32_t format = 0, std::int32_t depthFormat = 0,
                      std::int32_t multisampleCount = 0, std::int32_t usage = 0, bool shared = false,
                      std::int32_t arraySize = 1);
    ~OffscreenTarget2D() override;

    // Formats a framebuffer cannot draw into (block-compressed, signed, luminance) become colour (0).
    static std::int32_t SelectTargetFormat(const std::shared_ptr<RenderDevice>& device, std::int32_t format);

    std::int32_t GetDepthFormat() const noexcept { return depthFormat_; }
    std::int32_t GetMultisampleCount() const noexcept override { return multisampleCount_; }
    std::int32_t GetUsage() const noexcept override { return usage_; }
    static bool IsContentLost() noexcept { return false; }

    // ---- OffscreenTargetAccess
    std::int32_t GetTargetId() const noexcept override { return GetSortKey(); }
    std::int32_t GetWidth() const noexcept override { return Width(); }
    std::int32_t GetHeight() const noexcept override { return Height(); }
    std::int32_t GetGlTexture() const noexcept override { return GetGlTextureName(); }
    std::uint32_t GetGlTarget() const noexcept override { return TextureObject::GetGlTarget(); }
    std::uint32_t GetColorStorageFormat() const noexcept override;
    std::uint32_t GetColorBuffer() const noexcept override { return colorBuffer_; }
    void SetColorBuffer(std::uint32_t name) noexcept override { colorBuffer_ = name; }
    std::uint32_t GetDepthBuffer() const noexcept override { return depthBuffer_; }
    void SetDepthBuffer(std::uint32_t name) noexcept override { depthBuffer_ = name; }
    std::uint32_t GetStencilBuffer() const noexcept override { return stencilBuffer_; }
    void SetStencilBuffer(std::uint32_t name) noexcept override { stencilBuffer_ = name; }
    std::uint32_t GetFaceTarget(std::int32_t) const noexcept override { return TextureObject::GetGlTarget(); }
    std::int32_t GetTargetLevelCount() const noexcept override { return GetLevelCount(); }
    std::int32_t GetTargetDepthFormat() const noexcept override { return depthFormat_; }

    void HandleDeviceReset() override;

protected:
    void DisposeCore(bool disposing) override;
    const char* TypeName() const noexcept override { return "OffscreenTarget2D"; }

private:
    std::int32_t depthFormat_ = 0;
    std::int32_t multisampleCount_ = 0;
    std::int32_t usage_ = 0;
    std::uint32_t colorBuffer_ = 0;
    std::uint32_t depthBuffer_ = 0;
    std::uint32_t stencilBuffer_ = 0;
};

}  // namespace fw
