/*
 * Checks the arguments for a three-dimensional texture and for box transfers into its mip levels.
 * The constructor refuses a missing device and sizes below 1 before it raises its final error. The
 * transfer check is static and works only from the values passed in, so it needs no texture
 * object; it goes from level to box to array to byte count, and each step relies on the earlier
 * ones having passed.
 */
#include "framework/resources/VolumeTextureObject.h"

#include <string>

#include "framework/base/Errors.h"
#include "framework/gl/GlEnumConversions.h"

namespace fw {

VolumeTextureObject::VolumeTextureObject(const std::shared_ptr<GfxDeviceLink>& device, std::int32_t width,
                                         std::int32_t height, std::int32_t depth, bool /*mipmap*/,
                                         std::int32_t format, bool /*renderTarget*/) {
    if (!device) {
        throw ArgumentNullError("device");
    }
    if (width < 1) {
        throw ArgumentOutOfRangeError("width");
    }
    if (height < 1) {
        throw ArgumentOutOfRangeError("height");
    }
    if (depth < 1) {
        throw ArgumentOutOfRangeError("depth");
    }
    AttachDevice(device);
    width_ = width;
    height_ = height;
    depth_ = depth;
    SetFormat(format);
    SetLevelCount(1);
    // Throwing here still runs the base class destructor, but not one of this class.
    throw NotSupportedError("volume textures are not supported on this platform");
}

void VolumeTextureObject::ValidateTransfer(std::int32_t width, std::int32_t height, std::int32_t depth,
                                           std::int32_t levelCount, std::int32_t format, std::int32_t level,
                                           std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                           std::int32_t front, std::int32_t back, const TransferArray& data,
                                           std::int32_t startIndex, std::int32_t elementCount) {
    // The level is range-checked before the shifts, so no shift count is ever out of range.
    if (level < 0 || level >= levelCount) {
        throw ArgumentError("level: outside the texture's mip levels");
    }
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::int32_t d = 0;
    LevelSize(width, height, depth, level, w, h, d);
    // Right, bottom and back are exclusive, so they may equal the level's size.
    if (left < 0 || top < 0 || front < 0 || right > w || bottom > h || back > d) {
        throw ArgumentError("the box reaches outside the level");
    }
    if (right <= left || bottom <= top || back <= front) {
        throw ArgumentError("the box is empty");
    }
    // An empty array with a non-null pointer passes here and fails the start index check, since no
    // index is below a length of 0.
    if (data.Data == nullptr && data.Length == 0) {
        throw ArgumentNullError("data");
    }
    const std::int32_t e = data.ElementSize;
    const std::int32_t f = GlEnumConversions::FormatByteSize(format);
    if (e > f || f % e != 0) {
        throw ArgumentError("T: the element size does not divide the format's pixel size");
    }
    if (startIndex < 0 || startIndex >= data.Length) {
        throw ArgumentError("startIndex: outside the array");
    }
    // The sum is widened to 64 bits so that a large start index plus count cannot wrap and pass.
    if (elementCount < 0 || data.Length < static_cast<std::int64_t>(startIndex) + elementCount) {
        throw ArgumentError("the array holds fewer elements than start index plus element count");
    }
    // A 4 x 4 x 2 box at 4 bytes a pixel requires 128 bytes: 32 four-byte elements or 128 single
    // bytes, no more and no fewer.
    const std::int64_t required = static_cast<std::int64_t>(right - left) * (bottom - top) * (back - front) * f;
    const std::int64_t given = static_cast<std::int64_t>(elementCount) * e;
    if (given != required) {
        throw ArgumentError("elementCount: " + std::to_string(given) + " bytes given, " + std::to_string(required) +
                            " required");
    }
}

}  // namespace fw
