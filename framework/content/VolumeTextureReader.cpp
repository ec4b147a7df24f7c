#include "framework/content/VolumeTextureReader.h"

#include <string>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/TextureLevelData.h"
#include "framework/graphics/RenderDevice.h"

namespace fw {

std::shared_ptr<VolumeTextureObject> VolumeTextureReader::Read(AssetReader& input,
                                                               std::shared_ptr<VolumeTextureObject> existing) {
    const std::int32_t format = input.ReadInt32();
    const std::int32_t width = input.ReadInt32();
    const std::int32_t height = input.ReadInt32();
    const std::int32_t depth = input.ReadInt32();
    const std::int32_t levelCount = input.ReadInt32();
    if (width < 1 || height < 1 || depth < 1 || levelCount < 0 ||
        levelCount > TextureObject::CountMipLevels(width, height, depth)) {
        throw ContentLoadError("volume texture of " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                               std::to_string(depth) + " with " + std::to_string(levelCount) + " levels");
    }
    TextureLevelData::LevelByteCount(format, width, height, depth);
    if (!existing) {
        const std::shared_ptr<RenderDevice> device = input.RequireGraphicsDevice("the texture");
        // No volume limit is asked of GL (there are no volume textures here); no side may pass the 2-D one.
        TextureLevelData::CheckSides("volume texture", {width, height, depth}, device->MaxTextureSize());
        // Raises NotSupportedError on this platform; kept so that the failure is the device's own.
        existing = std::make_shared<VolumeTextureObject>(device, width, height, depth,
                                                         levelCount > 1, format, false);
    }
    // No volume texture exists to upload into; an existing one could only come from a platform that
    // supports them, which this one does not.
    throw NotSupportedError("volume textures are not supported on this platform");
}

}  // namespace fw
