/*
 * Turns a stored texture into a GL one by validating the header, reading every level into memory,
 * converting or decoding the pixels, and uploading them in one visit to the main thread.
 * CreatedFormat decides what the driver is given, and its difference from the stored format
 * decides whether a block decoder runs. The upload list holds only views, so the level data and
 * the decoded buffers have to outlive the upload.
 */
#include "framework/content/Texture2DObjectReader.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/TextureLevelData.h"
#include "framework/gl/GfxCapabilities.h"
#include "framework/graphics/BlockTextureDecoder.h"
#include "framework/gl/GfxCapabilities.h"
#include "framework/gl/GlError.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/GlWorkDispatch.h"

namespace fw {

namespace {

// A power of two shares no bit with its predecessor: 64 & 63 is 0, while 96 & 95 is 64. The lower
// bound keeps out 0, which would pass the bit test.
bool IsPowerOfTwo(std::int32_t value) noexcept {
    return value >= 1 && (static_cast<std::uint32_t>(value) & (static_cast<std::uint32_t>(value) - 1u)) == 0;
}

// Which decoder a stored block format needs when the driver cannot keep it compressed; 0 for none.
enum class BlockDecoder { None, Dxt1, Dxt3, Dxt5 };

BlockDecoder DecoderFor(std::int32_t storedFormat) noexcept {
    switch (storedFormat) {
        case 4:
        case 33:
        case 70: return BlockDecoder::Dxt1;
        case 5:
        case 34: return BlockDecoder::Dxt3;
        case 6:
        case 35: return BlockDecoder::Dxt5;
        default: return BlockDecoder::None;
    }
}

// The sides are those of the level being decoded, not of the whole texture. None gives an empty
// result, but Read calls this only with a real decoder.
std::vector<std::uint8_t> Decode(BlockDecoder decoder, std::span<const std::uint8_t> data, std::int32_t width,
                                 std::int32_t height) {
    switch (decoder) {
        case BlockDecoder::Dxt1: return BlockTextureDecoder::DecodeDxt1(data, width, height);
        case BlockDecoder::Dxt3: return BlockTextureDecoder::DecodeDxt3(data, width, height);
        case BlockDecoder::Dxt5: return BlockTextureDecoder::DecodeDxt5(data, width, height);
        case BlockDecoder::None: break;
    }
    return {};
}

// Works in 32 bits so the bits pushed out at the top can be masked off after being merged in
// below: 0x8001 rotated by 1 gives 0x0003.
std::uint16_t RotateLeft(std::uint16_t value, unsigned bits) noexcept {
    return static_cast<std::uint16_t>(((static_cast<std::uint32_t>(value) << bits) |
                                       (static_cast<std::uint32_t>(value) >> (16u - bits))) &
                                      0xFFFFu);
}

}  // namespace

// A result equal to storedFormat means the pixels stay in their stored block layout, if they have
// one. Without DXT1 support, 4 becomes 0 and 33 becomes 30; 8 becomes 0 on every driver.
std::int32_t Texture2DObjectReader::CreatedFormat(std::int32_t storedFormat,
                                                  const SurfaceFormatSupport& support) noexcept {
    switch (storedFormat) {
        case 4:
        case 70: return SupportsDxt1(support) ? storedFormat : 0;
        case 5:
        case 6: return support.S3tcTextures ? storedFormat : 0;
        case 33: return SupportsDxt1(support) ? storedFormat : 30;
        case 34:
        case 35: return support.S3tcTextures ? storedFormat : 30;
        case 8: return 0;
        default: return storedFormat;
    }
}

void Texture2DObjectReader::ConvertInPlace(std::int32_t storedFormat, std::span<std::uint8_t> level) noexcept {
    if (storedFormat == 2 || storedFormat == 3) {
        const unsigned bits = storedFormat == 2 ? 1u : 4u;
        // Pixels are little-endian byte pairs. In format 2, bytes 00 80 form 0x8000, which rotates
        // to 0x0001 and is written as 01 00; in format 3, 0xF123 becomes 0x123F. A trailing odd
        // byte is left alone.
        for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
            const auto v = static_cast<std::uint16_t>(level[i] | (level[i + 1] << 8));
            const std::uint16_t rotated = RotateLeft(v, bits);
            level[i] = static_cast<std::uint8_t>(rotated & 0xFFu);
            level[i + 1] = static_cast<std::uint8_t>(rotated >> 8);
        }
    } else if (storedFormat == 8) {
        for (std::size_t i = 0; i + 3 < level.size(); i += 4) {
            // Swapping the first and third bytes turns 10 20 30 40 into 30 20 10 40; the second
            // and fourth stay.
            std::swap(level[i], level[i + 2]);
        }
    }
}

std::shared_ptr<Texture2DObject> Texture2DObjectReader::Read(AssetReader& input,
                                                             std::shared_ptr<Texture2DObject> existing) {
    const std::int32_t storedFormat = input.ReadInt32();
    const std::int32_t width = input.ReadInt32();
    const std::int32_t height = input.ReadInt32();
    const std::int32_t levelCount = input.ReadInt32();
    if (width < 1 || height < 1) {
        throw ContentLoadError("texture of " + std::to_string(width) + "x" + std::to_string(height) + " texels");
    }
    // A texture without levels would hold GL storage that no byte of the file stands for.
    if (levelCount < 1 || levelCount > TextureObject::CountMipLevels(width, height)) {
        throw ContentLoadError("texture of " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                               std::to_string(levelCount) + " levels");
    }
    const std::shared_ptr<RenderDevice> device = input.RequireGraphicsDevice("the texture");
    TextureLevelData::CheckSides("texture", {width, height}, device->MaxTextureSize());
    const GfxCapabilities& capabilities = device->GetCapabilities();
    std::int32_t levelsToUpload = levelCount;
    if (levelCount > 1 && !capabilities.NpotTextures && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))) {
        // Without such support a 100x64 texture with 7 levels uploads only its first, though all 7
        // are still read below.
        levelsToUpload = 1;
    }
    const std::int32_t createdFormat =
        CreatedFormat(storedFormat, ToSurfaceFormatSupport(capabilities, device->GlMajorVersion()));
    // Sizes are checked and every level read before the texture is made, so a broken file creates
    // nothing and storage is only made for bytes the file holds.
    std::vector<std::int32_t> levelBytes;
    levelBytes.reserve(static_cast<std::size_t>(levelCount));
    for (std::int32_t level = 0; level < levelCount; ++level) {
        std::int32_t levelWidth = 0;
        std::int32_t levelHeight = 0;
        TextureObject::LevelSize(width, height, level, levelWidth, levelHeight);
        // Counted in the stored format, since these are the bytes in the file; a decoded level is
        // larger.
        levelBytes.push_back(TextureLevelData::LevelByteCount(storedFormat, levelWidth, levelHeight));
    }
    TextureLevelData::ReadAhead levels;
    // Levels that will not be uploaded are read too, which leaves the input positioned after the
    // whole texture.
    for (const std::int32_t required : levelBytes) {
        levels.ReadNext(input, required);
    }

    std::shared_ptr<Texture2DObject> texture = std::move(existing);
    if (texture) {
        // Uploading into a texture of another size or format would be refused half way, or worse,
        // taken as data of another layout.
        if (texture->Width() != width || texture->Height() != height || texture->GetFormat() != createdFormat) {
            throw ContentLoadError("texture asset of " + std::to_string(width) + "x" + std::to_string(height) +
                                   " in format " + std::to_string(createdFormat) + " does not fit the existing " +
                                   std::to_string(texture->Width()) + "x" + std::to_string(texture->Height()) +
                                   " texture in format " + std::to_string(texture->GetFormat()));
        }
        // An existing texture with fewer levels than the file takes only as many as it has.
        levelsToUpload = std::min(levelsToUpload, texture->GetLevelCount());
    }

    // Decoding and conversion happen here, on the loading thread; the texture is then made and
    // filled in one visit to the main thread (a manager's own runner, or else the GL work dispatch),
    // since a loader on another thread waits for a frame per visit.
    const BlockDecoder decoder = createdFormat != storedFormat ? DecoderFor(storedFormat) : BlockDecoder::None;
    std::vector<std::span<const std::uint8_t>> uploads;
    std::vector<std::vector<std::uint8_t>> decoded;
    uploads.reserve(static_cast<std::size_t>(levelsToUpload));
    decoded.reserve(decoder != BlockDecoder::None ? static_cast<std::size_t>(levelsToUpload) : 0);
    for (std::int32_t level = 0; level < levelsToUpload; ++level) {
        const std::int32_t required = levelBytes[static_cast<std::size_t>(level)];
        const std::span<std::uint8_t> bytes = levels.Level(static_cast<std::size_t>(level), required);
        if (decoder != BlockDecoder::None) {
            std::int32_t levelWidth = 0;
            std::int32_t levelHeight = 0;
            TextureObject::LevelSize(width, height, level, levelWidth, levelHeight);
            decoded.push_back(Decode(decoder, bytes, levelWidth, levelHeight));
            // The view points into the decoded vector's heap storage, which stays put even if the
            // outer vector moves its elements.
            uploads.emplace_back(decoded.back());
        } else {
            // Does nothing for formats other than 2, 3 and 8, so block data the driver accepts
            // goes up as stored.
            ConvertInPlace(storedFormat, bytes);
            uploads.emplace_back(bytes);
        }
    }
    const auto makeAndFill = [&] {
        if (!texture) {
            try {
                // Mipmaps are requested only when more than one level will be uploaded. A GlError
                // raised here becomes a load error; one raised by the writes below is not
                // translated.
                texture = std::make_shared<Texture2DObject>(device, width, height, levelsToUpload > 1, createdFormat,
                                                            Texture2DObject::KindPlain, false, 1);
            } catch (const GlError&) {
                throw ContentLoadError("texture of " + std::to_string(width) + "x" + std::to_string(height) +
                                           " texels could not be created",
                                       std::current_exception());
            }
        }
        for (std::size_t level = 0; level < uploads.size(); ++level) {
            texture->WriteData<std::uint8_t>(static_cast<std::int32_t>(level), std::nullopt, uploads[level], 0,
                                             static_cast<std::int32_t>(uploads[level].size()));
        }
    };
    // The lambda assigns texture and reads local buffers by reference, so both calls must have
    // completed before the return.
    input.RunOnMainThread([&] { GlWorkDispatch::Instance().RunOnMainThreadAndWait(*device, makeAndFill); });
    return texture;
}

}  // namespace fw
