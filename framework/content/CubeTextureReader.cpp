#include "framework/content/CubeTextureReader.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/TextureLevelData.h"
#include "framework/graphics/RenderDevice.h"

namespace fw {

std::shared_ptr<CubeTextureObject> CubeTextureReader::Read(AssetReader& input,
                                                           std::shared_ptr<CubeTextureObject> existing) {
    const std::int32_t format = input.ReadInt32();
    const std::int32_t size = input.ReadInt32();
    const std::int32_t levelCount = input.ReadInt32();
    if (size < 1 || levelCount < 0 || levelCount > TextureObject::CountMipLevels(size)) {
        throw ContentLoadError("cube texture of size " + std::to_string(size) + " with " +
                               std::to_string(levelCount) + " levels");
    }
    std::vector<std::int32_t> levelBytes;
    for (std::int32_t level = 0; level < levelCount; ++level) {
        std::int32_t levelSize = 0;
        std::int32_t unused = 0;
        TextureObject::LevelSize(size, size, level, levelSize, unused);
        levelBytes.push_back(TextureLevelData::LevelByteCount(format, levelSize, levelSize));
    }
    std::shared_ptr<CubeTextureObject> texture = std::move(existing);
    if (texture) {
        if (texture->Size() != size || texture->GetFormat() != format || texture->GetLevelCount() < levelCount) {
            throw ContentLoadError("cube texture asset of size " + std::to_string(size) + " in format " +
                                   std::to_string(format) + " does not fit the existing texture");
        }
    } else {
        texture = std::make_shared<CubeTextureObject>(input.RequireGraphicsDevice("the texture"), size, levelCount > 1,
                                                      format, false);
    }
    input.RunOnMainThread([&] {
        for (std::int32_t face = 0; face < 6; ++face) {
            for (std::int32_t level = 0; level < levelCount; ++level) {
                const std::int32_t required = levelBytes[static_cast<std::size_t>(level)];
                ByteBufferPool::Buffer buffer = TextureLevelData::Read(input, required);
                try {
                    texture->WriteData<std::uint8_t>(
                        face, level, std::nullopt,
                        std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(required)), 0, required);
                } catch (...) {
                    TextureLevelData::Pool().Return(std::move(buffer));
                    throw;
                }
                TextureLevelData::Pool().Return(std::move(buffer));
            }
        }
    });
    return texture;
}

}  // namespace fw
