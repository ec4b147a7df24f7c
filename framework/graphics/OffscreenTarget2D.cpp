/*
 * Ties a drawable 2-D texture to the GL objects the device makes for it. Construction builds the
 * texture, then records the depth format, clamped sample count and usage, and last has the device
 * create the renderbuffers. Dispose and destruction hand those objects back to the device, while a
 * device reset only forgets their names.
 */
#include "framework/graphics/OffscreenTarget2D.h"

#include "framework/gl/GlApi.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/GlWorkDispatch.h"

namespace fw {

OffscreenTarget2D::OffscreenTarget2D(const std::shared_ptr<RenderDevice>& device, std::int32_t width,
                                     std::int32_t height, bool mipmap, std::int32_t format, std::int32_t depthFormat,
                                     std::int32_t multisampleCount, std::int32_t usage, bool shared,
                                     std::int32_t arraySize)
    : Texture2DObject(device, width, height, mipmap, SelectTargetFormat(device, format), KindRenderTarget, shared,
                      arraySize),
      OffscreenTargetStorage(depthFormat, device->ClampMultisampleCount(multisampleCount), usage) {
    // The call waits for the main thread to finish, so the lambda may capture the constructor's
    // locals and parameters by reference.
    GlWorkDispatch::Instance().RunOnMainThreadAndWait(*device, [&] {
        device->CreateTargetRenderbuffers(*this, width, height, mipmap, GetFormat(), GetDepthFormat(),
                                          GetMultisampleCount());
    });
}

// Runs here and not in a base destructor because the device reads the target through virtual calls
// that this class answers.
OffscreenTarget2D::~OffscreenTarget2D() { DeleteTargetObjects(*this); }

std::int32_t OffscreenTarget2D::SelectTargetFormat(const std::shared_ptr<RenderDevice>&, std::int32_t format) {
    switch (format) {
        case 4: case 5: case 6: case 7: case 8: case 12: case 33: case 34: case 35: case 70:
            return 0;
        default:
            return format;
    }
}

// A multisampled renderbuffer needs a sized format, so an unsized format and type pair is mapped
// to its sized equal: GL_RGB with GL_UNSIGNED_SHORT_5_6_5 gives GL_RGB565. Other formats pass
// through unchanged.
std::uint32_t OffscreenTarget2D::GetColorStorageFormat() const noexcept {
    const GlTextureFormat& gl = GetGlTextureFormat();
    if (gl.InternalFormat == GL_RGBA && gl.Type == GL_UNSIGNED_BYTE) {
        return GL_RGBA8;
    }
    if (gl.InternalFormat == GL_RGB && gl.Type == GL_UNSIGNED_SHORT_5_6_5) {
        return GL_RGB565;
    }
    if (gl.InternalFormat == GL_RGBA && gl.Type == GL_UNSIGNED_SHORT_4_4_4_4) {
        return GL_RGBA4;
    }
    if (gl.InternalFormat == GL_RGBA && gl.Type == GL_UNSIGNED_SHORT_5_5_5_1) {
        return GL_RGB5_A1;
    }
    return gl.InternalFormat;
}

void OffscreenTarget2D::HandleDeviceReset() {
    ForgetRenderbuffers();
    ResetGlState();
}

void OffscreenTarget2D::DisposeCore(bool disposing) {
    DeleteTargetObjects(*this);
    Texture2DObject::DisposeCore(disposing);
}

}  // namespace fw
