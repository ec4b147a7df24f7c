/*
 * Loads a cube texture in three stages: check the header, read the bytes of all six faces into
 * memory, then write them to the texture on the main thread. The expected byte count per level is
 * worked out once from the header and used both to read and to upload. An existing texture is
 * filled in place if it fits; otherwise the load fails instead of replacing it.
 */
#include "framework/content/CubeTextureReader.h"

#include <exception>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/TextureLevelData.h"
#include "framework/gl/GlError.h"
#include "framework/graphics/RenderDevice.h"

namespace fw {

std::shared_ptr<CubeTextureObject> CubeTextureReader::Read(AssetReader& input,
                                                           std::shared_ptr<CubeTextureObject> existing) {
    const std::int32_t format = input.ReadInt32();
    const std::int32_t size = input.ReadInt32();
    const std::int32_t levelCount = input.ReadInt32();
    // A cube without levels would hold GL storage that no byte of the file stands for.
    if (size < 1 || levelCount < 1 || levelCount > TextureObject::CountMipLevels(size)) {
        throw ContentLoadError("cube texture of size " + std::to_string(size) + " with " +
                               std::to_string(levelCount) + " levels");
    }
    // A graphics device is needed only to create a texture. An existing one is instead compared
    // with the header further down.
    std::shared_ptr<RenderDevice> device;
    if (!existing) {
        device = input.RequireGraphicsDevice("the texture");
        TextureLevelData::CheckSides("cube texture", {size, size}, device->MaxCubeTextureSize());
    }
    // One entry per level serves all six faces, as they share size and format.
    std::vector<std::int32_t> levelBytes;
    for (std::int32_t level = 0; level < levelCount; ++level) {
        std::int32_t levelSize = 0;
        std::int32_t unused = 0;
        TextureObject::LevelSize(size, size, level, levelSize, unused);
        levelBytes.push_back(TextureLevelData::LevelByteCount(format, levelSize, levelSize));
    }
    // The handle is moved, so from here on a null texture, not existing, means that one must be
    // created. An existing texture may have more levels than the file; the loops below leave the
    // extra ones untouched.
    std::shared_ptr<CubeTextureObject> texture = std::move(existing);
    if (texture &&
        (texture->Size() != size || texture->GetFormat() != format || texture->GetLevelCount() < levelCount)) {
        throw ContentLoadError("cube texture asset of size " + std::to_string(size) + " in format " +
                               std::to_string(format) + " does not fit the existing texture");
    }
    // Every face level is read before the texture is made, so storage is only made for bytes the file holds.
    TextureLevelData::ReadAhead levels;
    // Levels are stored face by face, and the upload loop must run in the same order. With 3
    // levels, face 2 level 1 is entry 2 * 3 + 1 = 7.
    for (std::int32_t face = 0; face < 6; ++face) {
        for (const std::int32_t required : levelBytes) {
            levels.ReadNext(input, required);
        }
    }
    if (!texture) {
        try {
            // The constructor learns only whether there is more than one level, not how many the
            // file holds.
            texture = std::make_shared<CubeTextureObject>(device, size, levelCount > 1, format, false);
        } catch (const GlError&) {
            throw ContentLoadError("cube texture of size " + std::to_string(size) + " could not be created",
                                   std::current_exception());
        }
    }
    // The lambda borrows local variables by reference, so this relies on the call returning only
    // after the work is done.
    input.RunOnMainThread([&] {
        std::size_t index = 0;
        for (std::int32_t face = 0; face < 6; ++face) {
            for (std::int32_t level = 0; level < levelCount; ++level) {
                const std::int32_t required = levelBytes[static_cast<std::size_t>(level)];
                texture->WriteData<std::uint8_t>(face, level, std::nullopt, levels.Level(index++, required), 0,
                                                 required);
            }
        }
    });
    return texture;
}

}  // namespace fw
