/*
 * Gives a cube texture the same renderbuffer life cycle as the 2-D target: created through the
 * device at construction, forgotten on reset and deleted at dispose or destruction. The format
 * goes through the 2-D target's SelectTargetFormat before the texture is built, so both kinds
 * replace the same formats.
 */
#include "framework/graphics/OffscreenTargetCube.h"

#include "framework/gl/GlApi.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/GlWorkDispatch.h"

namespace fw {

OffscreenTargetCube::OffscreenTargetCube(const std::shared_ptr<RenderDevice>& device, std::int32_t size, bool mipmap,
                                         std::int32_t format, std::int32_t depthFormat, std::int32_t multisampleCount,
                                         std::int32_t usage)
    : CubeTextureObject(device, size, mipmap, OffscreenTarget2D::SelectTargetFormat(device, format), true),
      // Clamped like the 2-D target's: an unclamped count reaches the renderbuffer storage and fails there.
      OffscreenTargetStorage(depthFormat, device->ClampMultisampleCount(multisampleCount), usage) {
    // Both bases are complete by now, so the device can query and fill in *this. The edge length
    // serves as width and height.
    GlWorkDispatch::Instance().RunOnMainThreadAndWait(*device, [&] {
        device->CreateTargetRenderbuffers(*this, size, size, mipmap, GetFormat(), GetDepthFormat(),
                                          GetMultisampleCount());
    });
}

OffscreenTargetCube::~OffscreenTargetCube() { DeleteTargetObjects(*this); }

std::uint32_t OffscreenTargetCube::GetColorStorageFormat() const noexcept {
    const GlTextureFormat& gl = GetGlTextureFormat();
    return gl.InternalFormat == GL_RGBA && gl.Type == GL_UNSIGNED_BYTE ? GL_RGBA8 : gl.InternalFormat;
}

void OffscreenTargetCube::HandleDeviceReset() {
    ForgetRenderbuffers();
    ResetGlState();
}

void OffscreenTargetCube::DisposeCore(bool disposing) {
    // Comes before the base call, since the deletion is skipped once the texture counts as
    // disposed.
    DeleteTargetObjects(*this);
    CubeTextureObject::DisposeCore(disposing);
}

}  // namespace fw
