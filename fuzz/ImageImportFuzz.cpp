// Image files from arbitrary bytes imported as textures (PNG, JPEG, BMP, TGA, GIF through the
// image decoder, sized against the device's largest texture) on a device over the null GL: any
// input becomes a texture of its decoded size or fails with a framework error. The first byte
// chooses the colour processing; the rest is the file.
//
// About 2,000 inputs a second at first, fewer as the corpus grows larger pictures (each is decoded
// in full and its pixels walked for the colour processing): 10^6 runs in ten minutes on an idle
// machine, about two thirds of that on a busy one (1,100 a second measured with every core taken).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "framework/base/Errors.h"
#include "framework/resources/Texture2DObject.h"
#include "fuzz/support/FuzzDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::shared_ptr<fw::RenderDevice>& device = fuzzsupport::FuzzDevice::Shared().Device();
    const fw::Texture2DObject::ColorProcessor processors[] = {fw::Texture2DObject::ZeroTransparentPixels,
                                                              fw::Texture2DObject::PremultiplyAlpha, nullptr};
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    try {
        const auto texture = fw::Texture2DObject::ImportStream(device, stream, processors[data[0] % 3]);
        if (texture->Width() < 1 || texture->Height() < 1 || texture->Width() > device->MaxTextureSize() ||
            texture->Height() > device->MaxTextureSize()) {
            std::abort();
        }
        texture->Dispose();
    } catch (const fw::Error&) {
    }
    return 0;
}
