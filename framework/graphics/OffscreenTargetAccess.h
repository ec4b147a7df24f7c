#pragma once

#include <cstdint>

namespace fw {

// What the device needs of a render target of either kind to make, bind, resolve and delete the GL
// objects behind it.
class OffscreenTargetAccess {
public:
    virtual ~OffscreenTargetAccess() = default;

    // Unique per target for its life, never reused: the framebuffer caches key on it.
    virtual std::int32_t GetTargetId() const noexcept = 0;
    virtual std::int32_t GetWidth() const noexcept = 0;
    virtual std::int32_t GetHeight() const noexcept = 0;
    virtual std::int32_t GetGlTexture() const noexcept = 0;
    virtual std::uint32_t GetGlTarget() const noexcept = 0;
    // The sized GL format of the texture, which a multisampled colour buffer must share to resolve.
    virtual std::uint32_t GetColorStorageFormat() const noexcept = 0;
    // The multisampled colour renderbuffer; 0 when drawing goes straight into the texture.
    virtual std::uint32_t GetColorBuffer() const noexcept = 0;
    virtual void SetColorBuffer(std::uint32_t name) noexcept = 0;
    virtual std::uint32_t GetDepthBuffer() const noexcept = 0;
    virtual void SetDepthBuffer(std::uint32_t name) noexcept = 0;
    virtual std::uint32_t GetStencilBuffer() const noexcept = 0;
    virtual void SetStencilBuffer(std::uint32_t name) noexcept = 0;
    // The texture target a binding with this slice attaches: the texture's own, or a cube face.
    virtual std::uint32_t GetFaceTarget(std::int32_t slice) const noexcept = 0;
    // How many slices a binding may name: the array slices of a 2-D target, the six faces of a cube.
    virtual std::int32_t GetSliceCount() const noexcept = 0;
    virtual std::int32_t GetUsage() const noexcept = 0;
    virtual std::int32_t GetMultisampleCount() const noexcept = 0;
    virtual std::int32_t GetTargetLevelCount() const noexcept = 0;
    virtual std::int32_t GetTargetDepthFormat() const noexcept = 0;
};

}  // namespace fw
