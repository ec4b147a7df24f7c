/*
 * Creates a two-dimensional GL texture, allocates its levels and uploads pixels into them. The
 * constructor and WriteBytes check their arguments on the calling thread, then run the GL part on
 * the main thread and wait for it, which is why their lambdas can capture locals by reference. A
 * negative texture name means that no GL texture exists yet; CreateGlTextureIfNeeded is the one
 * place here that makes it. Uploads put the previous texture binding back when they end.
 */
#include "framework/resources/Texture2DObject.h"

#include <algorithm>
#include <string>

#include "framework/base/Errors.h"
#include "framework/gl/GfxCapabilities.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/GlEnumConversions.h"
#include "framework/resources/GfxDeviceLink.h"
#include "framework/resources/GlWorkDispatch.h"

namespace fw {
namespace {

bool IsPvrtc(std::int32_t format) noexcept { return format >= 50 && format <= 53; }
bool IsPvrtcTwoBit(std::int32_t format) noexcept { return format == 50 || format == 52; }

// GL takes image sizes as signed 32-bit values, so a larger one must fail here instead of being
// cut short.
std::int32_t ToGlSize(std::int64_t bytes) {
    if (bytes < 0 || bytes > 0x7FFFFFFF) {
        throw ArithmeticOverflowError("the image size does not fit 32 bits");
    }
    return static_cast<std::int32_t>(bytes);
}

// Bytes of a block-compressed image of w x h texels, as the storage allocation passes them.
std::int64_t CompressedImageSize(std::int32_t format, std::int32_t w, std::int32_t h) {
    if (IsPvrtc(format)) {
        // PVRTC data has a minimum size: 16 x 8 texels at two bits, 8 x 8 at four. A 4 x 4 level
        // therefore takes 32 bytes either way: 16 * 8 * 2 / 8 or 8 * 8 * 4 / 8.
        const bool twoBit = IsPvrtcTwoBit(format);
        const std::int64_t width = std::max(w, twoBit ? 16 : 8);
        const std::int64_t height = std::max(h, 8);
        return (width * height * (twoBit ? 2 : 4) + 7) / 8;
    }
    std::int32_t bw = 4;
    std::int32_t bh = 4;
    GlEnumConversions::GetBlockDimensions(format, bw, bh);
    // Partly covered blocks count as whole ones. With 4 x 4 blocks, 10 x 6 texels need 13 / 4 = 3
    // by 9 / 4 = 2 blocks, so six times the block's byte size.
    const std::int64_t blocksWide = (static_cast<std::int64_t>(w) + bw - 1) / bw;
    const std::int64_t blocksHigh = (static_cast<std::int64_t>(h) + bh - 1) / bh;
    return blocksWide * GlEnumConversions::FormatByteSize(format) * blocksHigh;
}

// Rebinds the previous 2-D texture of the active unit when the scope ends, errors included.
class Texture2DBindingScope {
public:
    // Only records the binding; the caller binds its own texture. A name of -1, for a texture not
    // yet created, matches no bound texture, so the destructor then rebinds the previous one after
    // the creation.
    explicit Texture2DBindingScope(std::int32_t name) : previous_(GlEnumConversions::GetBoundTexture2D()), name_(name) {}
    ~Texture2DBindingScope() {
        if (previous_ != name_) {
            GlEntryPoints::glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous_));
        }
    }
    Texture2DBindingScope(const Texture2DBindingScope&) = delete;
    Texture2DBindingScope& operator=(const Texture2DBindingScope&) = delete;
    std::int32_t Previous() const noexcept { return previous_; }

private:
    std::int32_t previous_;
    std::int32_t name_;
};

}  // namespace

Texture2DObject::Texture2DObject(const std::shared_ptr<GfxDeviceLink>& device, std::int32_t width, std::int32_t height,
                                 bool mipmap, std::int32_t format, std::int32_t kind, bool /*shared*/,
                                 std::int32_t arraySize) {
    if (!device) {
        throw ArgumentNullError("device");
    }
    if (width < 1) {
        throw ArgumentOutOfRangeError("width");
    }
    if (height < 1) {
        throw ArgumentOutOfRangeError("height");
    }
    if (arraySize > 1 && !device->GetCapabilities().ArrayTextures) {
        throw ArgumentError("arraySize: texture arrays are not supported by this driver");
    }
    // Every argument check is done by now, so a refused construction has made no GL object. The
    // fields below must be set before CreateStorage, which reads the size, format and level count.
    AttachDevice(device);
    width_ = width;
    height_ = height;
    texelWidth_ = 1.0f / static_cast<float>(width);
    texelHeight_ = 1.0f / static_cast<float>(height);
    SetFormat(format);
    SetLevelCount(mipmap ? CountMipLevels(width, height) : 1);
    arraySize_ = arraySize;
    if (kind != KindNoStorage) {
        CreateStorage(mipmap);
    }
}

Texture2DObject::~Texture2DObject() = default;

void Texture2DObject::CreateStorage(bool mipmap) {
    const auto device = GetDevice();
    const GlTextureFormat gl = GlEnumConversions::GetGlTextureFormat(
        GetFormat(), ToSurfaceFormatSupport(device->GetCapabilities(), device->GlMajorVersion()));
    SetGlTexture(GetGlTextureName(), GL_TEXTURE_2D);
    SetGlTextureFormat(gl);
    // Waiting also keeps the captured locals alive until the main thread has used them.
    GlWorkDispatch::Instance().RunOnMainThreadAndWait(*device, [&] {
        // Errors left by earlier work are not this texture's; GL's answer to the storage below is.
        while (GlEntryPoints::glGetError() != GL_NO_ERROR) {
        }
        // Leaves the newly created texture bound, and the allocations below go to that binding.
        CreateGlTextureIfNeeded();
        std::int32_t w = width_;
        std::int32_t h = height_;
        for (std::int32_t level = 0;; ++level) {
            // Compressed formats need their own GL call, which takes the byte size of the level.
            // Both calls pass no pixels, so they reserve storage without filling it.
            if (gl.Format == GlEnumConversions::CompressedFormat) {
                GlEntryPoints::glCompressedTexImage2D(GL_TEXTURE_2D, level, gl.InternalFormat, w, h, 0,
                                                      ToGlSize(CompressedImageSize(GetFormat(), w, h)), nullptr);
            } else {
                GlEntryPoints::glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(gl.InternalFormat), w, h, 0,
                                            gl.Format, gl.Type, nullptr);
            }
            // The chain runs until both sides are 1, as GL needs every level for mipmapped
            // sampling. An 8 x 2 texture gets 8 x 2, 4 x 1, 2 x 1 and 1 x 1.
            if (!mipmap || (w == 1 && h == 1)) {
                break;
            }
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
        // A texture GL refused to store must not pass for one that holds its texels.
        GlEnumConversions::CheckGlError();
    });
}

void Texture2DObject::CreateGlTextureIfNeeded() {
    // An existing texture is neither bound nor changed, so a caller that needs it bound must do
    // that itself.
    if (GetGlTextureName() >= 0) {
        return;
    }
    GLuint name = 0;
    GlEntryPoints::glGenTextures(1, &name);
    SetGlTexture(static_cast<std::int32_t>(name), GL_TEXTURE_2D);
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 100 & 99 is 96.
    const bool powerOfTwo = (width_ & (width_ - 1)) == 0 && (height_ & (height_ - 1)) == 0;
    // OpenGL ES 2 without extensions samples other sizes only with clamped edges.
    const GLint wrap = powerOfTwo ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GlEntryPoints::glBindTexture(GL_TEXTURE_2D, name);
    // GL's initial minification filter expects mipmaps, so a texture with a single level would be
    // incomplete and could not be sampled properly without this.
    GlEntryPoints::TexParameterInt(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                                   GetLevelCount() > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    GlEntryPoints::TexParameterInt(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GlEntryPoints::TexParameterInt(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    GlEntryPoints::TexParameterInt(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const auto device = GetDevice();
    if (device && device->GetCapabilities().TextureLevelLimit) {
        // The highest level is an index, so four levels give 3. It keeps GL from expecting levels
        // that were never allocated.
        GlEntryPoints::TexParameterInt(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                                       GetLevelCount() > 0 ? GetLevelCount() - 1 : 1000);
    }
}

void Texture2DObject::Reload() {
    const auto device = GetDevice();
    if (!device) {
        throw ObjectDisposedError(TypeName());
    }
    // The GL calls below are made directly, not through the dispatcher, so the caller must already
    // be on the main thread.
    device->EnsureMainThread();
    // Read before the creation, which leaves the new texture bound.
    const std::int32_t previous = GlEnumConversions::GetBoundTexture2D();
    CreateGlTextureIfNeeded();
    GlEntryPoints::glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

// Makes no GL calls and changes nothing, so a refused transfer leaves the texture as it was. The
// level is checked first because its size is the limit for the rectangle.
IntRect Texture2DObject::ValidateTransfer(std::int32_t level, std::int32_t arraySlice,
                                          const std::optional<IntRect>& rect, const TransferArray& data,
                                          std::int32_t startIndex, std::int32_t elementCount) const {
    if (level < 0 || level >= GetLevelCount()) {
        throw ArgumentError("level: outside the texture's mip levels");
    }
    std::int32_t levelWidth = 0;
    std::int32_t levelHeight = 0;
    LevelSize(width_, height_, level, levelWidth, levelHeight);
    const auto device = GetDevice();
    // Slice 0 needs no array support and passes even when the device is gone; callers must check
    // the device themselves.
    if (arraySlice > 0 && (!device || !device->GetCapabilities().ArrayTextures)) {
        throw ArgumentError("arraySlice: texture arrays are not supported by this driver");
    }
    if (arraySlice < 0 || arraySlice >= arraySize_) {
        throw ArgumentError("arraySlice: outside the texture's slices");
    }
    IntRect area = rect.value_or(IntRect{0, 0, levelWidth, levelHeight});
    // Sums in 64 bits: a rectangle near the integer limits must not wrap back inside the level.
    if (area.X < 0 || area.Y < 0 || area.Width < 1 || area.Height < 1 ||
        static_cast<std::int64_t>(area.X) + area.Width > levelWidth ||
        static_cast<std::int64_t>(area.Y) + area.Height > levelHeight) {
        throw ArgumentError("rect: outside the level or empty");
    }
    // An empty array that still has an address passes here but fails the start index check, as 0
    // is not below a length of 0.
    if (data.Data == nullptr && data.Length == 0) {
        throw ArgumentNullError("data");
    }
    const std::int32_t e = data.ElementSize;
    const std::int32_t f = GlEnumConversions::FormatByteSize(GetFormat());
    // Elements must fill a pixel, or a block for compressed formats, evenly. With 4 bytes, element
    // sizes 1, 2 and 4 pass, while 3 and 8 are refused.
    if (e > f || f % e != 0) {
        throw ArgumentError("T: the element size does not divide the format's pixel size");
    }
    if (startIndex < 0 || startIndex >= data.Length) {
        throw ArgumentError("startIndex: outside the array");
    }
    if (elementCount < 0 || data.Length < static_cast<std::int64_t>(startIndex) + elementCount) {
        throw ArgumentError("the array holds fewer elements than start index plus element count");
    }
    std::int64_t required = 0;
    if (!GlEnumConversions::IsBlockCompressed(GetFormat())) {
        // A 16 x 8 rectangle at 4 bytes per pixel needs 512 bytes: 128 elements of 4 bytes or 512
        // of one.
        required = static_cast<std::int64_t>(area.Width) * area.Height * f;
    } else {
        std::int32_t bw = 4;
        std::int32_t bh = 4;
        GlEnumConversions::GetBlockDimensions(GetFormat(), bw, bh);
        // A compressed rectangle starts on a block corner and covers whole blocks, except where it
        // reaches the level's right or bottom edge; GL refuses anything else.
        const bool reachesRight = static_cast<std::int64_t>(area.X) + area.Width == levelWidth;
        const bool reachesBottom = static_cast<std::int64_t>(area.Y) + area.Height == levelHeight;
        // On a level 10 texels wide with 4 x 4 blocks, X 8 with width 2 passes because it reaches
        // the edge; X 4 with width 2 is refused.
        if (area.X % bw != 0 || area.Y % bh != 0 || (area.Width % bw != 0 && !reachesRight) ||
            (area.Height % bh != 0 && !reachesBottom)) {
            throw ArgumentError("rect: a compressed rectangle must cover whole blocks");
        }
        if (IsPvrtc(GetFormat())) {
            // Uses the same minimum sizes as the storage allocation, so small levels need more
            // bytes than their texels suggest.
            required = CompressedImageSize(GetFormat(), area.Width, area.Height);
        } else {
            const std::int64_t blocksWide = (static_cast<std::int64_t>(area.Width) + bw - 1) / bw;
            const std::int64_t blocksHigh = (static_cast<std::int64_t>(area.Height) + bh - 1) / bh;
            required = blocksWide * blocksHigh * f;
        }
    }
    const std::int64_t given = static_cast<std::int64_t>(elementCount) * e;
    // The match must be exact: surplus data is refused as well, and compressed uploads hand this
    // byte count straight to GL.
    if (given != required) {
        throw ArgumentError("elementCount: " + std::to_string(given) + " bytes given, " + std::to_string(required) +
                            " required");
    }
    return area;
}

void Texture2DObject::WriteBytes(std::int32_t level, std::int32_t arraySlice, const std::optional<IntRect>& rect,
                                 bool asRegion, const TransferArray& data, std::int32_t startIndex,
                                 std::int32_t elementCount) {
    // Runs for both kinds of upload, though only the region upload uses the returned rectangle.
    const IntRect area = ValidateTransfer(level, arraySlice, rect, data, startIndex, elementCount);
    const auto device = GetDevice();
    if (!device) {
        throw ObjectDisposedError(TypeName());
    }
    // The caller's array is read inside this call, so it needs to stay valid only until the write
    // returns.
    GlWorkDispatch::Instance().RunOnMainThreadAndWait(*device, [&] {
        if (asRegion) {
            UploadRect(level, area, data, startIndex, elementCount);
        } else {
            UploadData(level, data, startIndex, elementCount);
        }
    });
}

// Specifies the whole level anew, so it also works on a texture that Reload created without
// storage.
void Texture2DObject::UploadData(std::int32_t level, const TransferArray& data, std::int32_t startIndex,
                                 std::int32_t elementCount) {
    std::int32_t levelWidth = 0;
    std::int32_t levelHeight = 0;
    LevelSize(width_, height_, level, levelWidth, levelHeight);
    // The start index counts elements: index 10 with 4-byte elements skips 40 bytes.
    const std::byte* pixels = data.Data + static_cast<std::int64_t>(startIndex) * data.ElementSize;
    const Texture2DBindingScope binding(GetGlTextureName());
    if (binding.Previous() != GetGlTextureName() && GetGlTextureName() >= 0) {
        GlEntryPoints::glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(GetGlTextureName()));
    }
    CreateGlTextureIfNeeded();
    // Rows are packed without padding, so the alignment must not exceed the pixel size. Three
    // 2-byte pixels make a 6-byte row, which GL's default alignment of 4 would read as 8. GL
    // accepts at most 8, hence the cap for larger formats.
    GlEntryPoints::glPixelStorei(GL_UNPACK_ALIGNMENT, std::min(GlEnumConversions::FormatByteSize(GetFormat()), 8));
    const GlTextureFormat& gl = GetGlTextureFormat();
    if (gl.Format == GlEnumConversions::CompressedFormat) {
        GlEntryPoints::glCompressedTexImage2D(GL_TEXTURE_2D, level, gl.InternalFormat, levelWidth, levelHeight, 0,
                                              ToGlSize(static_cast<std::int64_t>(elementCount) * data.ElementSize),
                                              pixels);
    } else {
        GlEntryPoints::glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(gl.InternalFormat), levelWidth,
                                    levelHeight, 0, gl.Format, gl.Type, pixels);
    }
    // Waits until GL has carried out the upload, so the write is finished, not just queued, when
    // the waiting caller goes on.
    GlEntryPoints::glFinish();
}

// Replaces texels inside a level that must already have storage, from CreateStorage or an earlier
// whole-level upload. Texels outside the rectangle keep their values.
void Texture2DObject::UploadRect(std::int32_t level, const IntRect& rect, const TransferArray& data,
                                 std::int32_t startIndex, std::int32_t elementCount) {
    const std::byte* pixels = data.Data + static_cast<std::int64_t>(startIndex) * data.ElementSize;
    const Texture2DBindingScope binding(GetGlTextureName());
    if (binding.Previous() != GetGlTextureName() && GetGlTextureName() >= 0) {
        GlEntryPoints::glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(GetGlTextureName()));
    }
    CreateGlTextureIfNeeded();
    GlEntryPoints::glPixelStorei(GL_UNPACK_ALIGNMENT, std::min(GlEnumConversions::FormatByteSize(GetFormat()), 8));
    const GlTextureFormat& gl = GetGlTextureFormat();
    if (gl.Format == GlEnumConversions::CompressedFormat) {
        // GL accepts only offsets and sizes that fit the block grid, which ValidateTransfer has
        // already checked for this rectangle.
        GlEntryPoints::glCompressedTexSubImage2D(GL_TEXTURE_2D, level, rect.X, rect.Y, rect.Width, rect.Height,
                                                 gl.InternalFormat,
                                                 ToGlSize(static_cast<std::int64_t>(elementCount) * data.ElementSize),
                                                 pixels);
    } else {
        GlEntryPoints::glTexSubImage2D(GL_TEXTURE_2D, level, rect.X, rect.Y, rect.Width, rect.Height, gl.Format,
                                       gl.Type, pixels);
    }
    GlEntryPoints::glFinish();
}

void Texture2DObject::SwapRedBlue(std::int32_t height, std::int32_t width, std::span<std::uint32_t> pixels) {
    // Multiplied in 64 bits so that large sizes cannot wrap to a small count and slip past the
    // length check.
    const std::int64_t count = static_cast<std::int64_t>(width) * height;
    if (count < 1) {
        return;
    }
    // Checked before the loop, so an array that is too short is left unchanged.
    if (count > static_cast<std::int64_t>(pixels.size())) {
        throw IndexOutOfRangeError("the pixel array holds fewer than width x height pixels");
    }
    for (std::int64_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[static_cast<std::size_t>(i)];
        // Bytes 1 and 3 stay in place: 0xAABBCCDD becomes 0xAADDCCBB. A second pass restores the
        // original.
        pixels[static_cast<std::size_t>(i)] =
            (p & 0xFF00FF00u) | ((p & 0x000000FFu) << 16) | ((p & 0x00FF0000u) >> 16);
    }
}

}  // namespace fw
