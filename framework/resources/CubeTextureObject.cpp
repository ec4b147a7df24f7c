/*
 * Creates GL cube map textures and uploads texels to one face and mip level at a time; reading a
 * face back is refused. The constructor checks its arguments and records size, format and level
 * count, which CreateStorage then uses to have GL allocate all six faces on the main thread. A
 * write first goes through ValidateTransfer, which settles the rectangle and demands an exact byte
 * count, and then uploads on the main thread while the caller waits. Both paths use the GL format
 * that CreateStorage records on the object, so uploads match the storage.
 */
#include "framework/resources/CubeTextureObject.h"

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

// Formats counted in whole 4 x 4 blocks. FaceImageSize throws for a compressed format that is
// neither listed here nor one of its own special cases.
bool HasFourByFourRule(std::int32_t format) noexcept {
    switch (format) {
        case 4: case 5: case 6: case 33: case 34: case 35: case 60: case 70: case 80: case 81:
        case 90: case 91: case 92: case 93: case 94: case 95:
            return true;
        default:
            return false;
    }
}

std::int64_t FaceImageSize(std::int32_t format, std::int64_t size) {
    // Two bits per texel, with the sides raised to at least 16 and 8: size 4 gives (16 * 16 + 7) /
    // 8 = 32 bytes, size 32 gives 256.
    if (format == 50 || format == 52) {
        return (std::max<std::int64_t>(size, 16) * (std::max<std::int64_t>(size, 8) * 2) + 7) / 8;
    }
    // Four bits per texel, with both sides raised to at least 8: size 4 gives 32 bytes, size 32
    // gives 512.
    if (format == 51 || format == 53) {
        return (std::max<std::int64_t>(size, 8) * (std::max<std::int64_t>(size, 8) * 4) + 7) / 8;
    }
    if (HasFourByFourRule(format)) {
        // A partly covered block is stored whole: size 10 needs 3 blocks a side, so 9 blocks for
        // the face.
        const std::int64_t blocks = (size + 3) / 4;
        return blocks * blocks * GlEnumConversions::FormatByteSize(format);
    }
    throw NotSupportedError("compressed format " + std::to_string(format) + " has no cube size rule");
}

}  // namespace

CubeTextureObject::CubeTextureObject(const std::shared_ptr<GfxDeviceLink>& device, std::int32_t size, bool mipmap,
                                     std::int32_t format, bool /*renderTarget*/) {
    if (!device) {
        throw ArgumentNullError("device");
    }
    if (size < 1) {
        throw ArgumentOutOfRangeError("size");
    }
    AttachDevice(device);
    size_ = size;
    SetFormat(format);
    // A face of one texel has no smaller level, so it keeps a single level even when mipmaps are
    // asked for.
    SetLevelCount(mipmap && size >= 2 ? CountMipLevels(size) : 1);
    SetGlTexture(NoGlTexture, GL_TEXTURE_CUBE_MAP);
    CreateStorage(mipmap);
}

// GL numbers the six face targets consecutively from positive X, in the order +X, -X, +Y, -Y, +Z,
// -Z, so face 3 is negative Y.
std::uint32_t CubeTextureObject::GetGlFace(std::int32_t face) {
    if (face < 0 || face > 5) {
        throw ArgumentError("face: cube faces are 0 to 5");
    }
    return GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<std::uint32_t>(face);
}

void CubeTextureObject::CreateStorage(bool mipmap) {
    const auto device = GetDevice();
    const GlTextureFormat gl = GlEnumConversions::GetGlTextureFormat(
        GetFormat(), ToSurfaceFormatSupport(device->GetCapabilities(), device->GlMajorVersion()));
    // Kept on the object because WriteBytes must upload with the same format and type the storage
    // was made with.
    SetGlTextureFormat(gl);
    const bool compressed = gl.Format == GlEnumConversions::CompressedFormat;
    // Sized before any GL work, so an unsupported format leaves no texture behind.
    const std::int64_t imageSize = compressed ? FaceImageSize(GetFormat(), size_) : 0;
    // GL takes the size as a 32-bit signed value, so the cast below would lose bits. At four bits
    // per texel, size 65536 gives 2147483648 bytes, one past the limit.
    if (imageSize > 0x7FFFFFFF) {
        throw ArithmeticOverflowError("the face image size does not fit 32 bits");
    }
    GlWorkDispatch::Instance().RunOnMainThreadAndWait(*device, [&] {
        // Errors left by earlier work are not this texture's; GL's answer to the storage below is.
        while (GlEntryPoints::glGetError() != GL_NO_ERROR) {
        }
        GLuint name = 0;
        GlEntryPoints::glGenTextures(1, &name);
        SetGlTexture(static_cast<std::int32_t>(name), GL_TEXTURE_CUBE_MAP);
        GlEntryPoints::glBindTexture(GL_TEXTURE_CUBE_MAP, name);
        // GL's default minifying filter reads mip levels; with only level 0 stored the texture
        // would be incomplete, so plain linear is set in that case.
        GlEntryPoints::TexParameterInt(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER,
                                       mipmap ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        GlEntryPoints::TexParameterInt(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GlEntryPoints::TexParameterInt(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        GlEntryPoints::TexParameterInt(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Null data reserves storage without filling it. A cube map is complete only when its six
        // faces share one size and format.
        for (std::int32_t face = 0; face < 6; ++face) {
            if (compressed) {
                GlEntryPoints::glCompressedTexImage2D(GetGlFace(face), 0, gl.InternalFormat, size_, size_, 0,
                                                      static_cast<GLsizei>(imageSize), nullptr);
            } else {
                GlEntryPoints::glTexImage2D(GetGlFace(face), 0, static_cast<GLint>(gl.InternalFormat), size_, size_, 0,
                                            gl.Format, gl.Type, nullptr);
            }
        }
        // The texels are still undefined here; the call matters because it allocates the lower
        // levels, which later sub-image writes need.
        if (mipmap) {
            GlEntryPoints::glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
        }
        // A texture GL refused to store must not pass for one that holds its texels.
        GlEnumConversions::CheckGlError();
    });
}

// Returns the rectangle to transfer, the whole level when none is given, and changes nothing. The
// face is not among its arguments, so callers check that themselves.
IntRect CubeTextureObject::ValidateTransfer(std::int32_t level, const std::optional<IntRect>& rect,
                                            const TransferArray& data, std::int32_t startIndex,
                                            std::int32_t elementCount) const {
    if (level < 0 || level >= GetLevelCount()) {
        throw ArgumentError("level: outside the texture's mip levels");
    }
    std::int32_t s = 0;
    std::int32_t unused = 0;
    LevelSize(size_, size_, level, s, unused);
    const IntRect area = rect.value_or(IntRect{0, 0, s, s});
    // The sums are made in 64 bits so that a large offset plus a large width cannot wrap round and
    // pass.
    if (area.X < 0 || area.Y < 0 || area.Width < 1 || area.Height < 1 ||
        static_cast<std::int64_t>(area.X) + area.Width > s || static_cast<std::int64_t>(area.Y) + area.Height > s) {
        throw ArgumentError("rect: outside the level or empty");
    }
    if (data.Data == nullptr && data.Length == 0) {
        throw ArgumentNullError("data");
    }
    // For block-compressed formats f is the size of a block, otherwise of a pixel. With f = 4,
    // elements of 1, 2 or 4 bytes pass, while 3 and 8 are refused.
    const std::int32_t e = data.ElementSize;
    const std::int32_t f = GlEnumConversions::FormatByteSize(GetFormat());
    if (e > f || f % e != 0) {
        throw ArgumentError("T: the element size does not divide the format's pixel size");
    }
    if (startIndex < 0 || startIndex >= data.Length) {
        throw ArgumentError("startIndex: outside the array");
    }
    if (elementCount < 0 || data.Length < static_cast<std::int64_t>(startIndex) + elementCount) {
        throw ArgumentError("the array holds fewer elements than start index plus element count");
    }
    std::int64_t required = static_cast<std::int64_t>(area.Width) * area.Height * f;
    if (GlEnumConversions::IsBlockCompressed(GetFormat())) {
        // Whole 4 x 4 blocks, except where the rectangle reaches the face's edge.
        const bool reachesRight = static_cast<std::int64_t>(area.X) + area.Width == s;
        const bool reachesBottom = static_cast<std::int64_t>(area.Y) + area.Height == s;
        // On a level 10 texels wide, X = 8 with width 2 passes because it ends at the edge; X = 4
        // with width 2 is refused because it stops inside a block.
        if (area.X % 4 != 0 || area.Y % 4 != 0 || (area.Width % 4 != 0 && !reachesRight) ||
            (area.Height % 4 != 0 && !reachesBottom)) {
            throw ArgumentError("rect: a compressed rectangle must cover whole blocks");
        }
        // Rounds up to whole blocks: 2 x 10 texels make 1 x 3 blocks, so 3 * f bytes.
        required = ((static_cast<std::int64_t>(area.Width) + 3) / 4) * ((static_cast<std::int64_t>(area.Height) + 3) / 4) * f;
    }
    const std::int64_t given = static_cast<std::int64_t>(elementCount) * e;
    // Too many bytes are refused as well as too few.
    if (given != required) {
        throw ArgumentError("elementCount: " + std::to_string(given) + " bytes given, " + std::to_string(required) +
                            " required");
    }
    return area;
}

void CubeTextureObject::WriteBytes(std::int32_t face, std::int32_t level, const std::optional<IntRect>& rect,
                                   const TransferArray& data, std::int32_t startIndex, std::int32_t elementCount) {
    const IntRect area = ValidateTransfer(level, rect, data, startIndex, elementCount);
    // The face is checked here too, so a bad face fails on the caller's thread before any GL work.
    const std::uint32_t target = GetGlFace(face);
    const auto device = GetDevice();
    // Tested after the arguments, so a bad argument is reported ahead of a disposed texture.
    if (!device || GetGlTextureName() < 0) {
        throw ObjectDisposedError(TypeName());
    }
    // The start index counts elements, not bytes: index 3 with 4-byte elements starts at byte 12.
    const std::byte* pixels = data.Data + static_cast<std::int64_t>(startIndex) * data.ElementSize;
    const GLsizei bytes = static_cast<GLsizei>(static_cast<std::int64_t>(elementCount) * data.ElementSize);
    GlWorkDispatch::Instance().RunOnMainThreadAndWait(*device, [&] {
        const GlTextureFormat& gl = GetGlTextureFormat();
        GlEntryPoints::glBindTexture(GL_TEXTURE_CUBE_MAP, static_cast<GLuint>(GetGlTextureName()));
        // Rows in the array are tightly packed. Three 1-byte texels make a 3-byte row, which GL's
        // default alignment of 4 would read as 4. GL accepts no alignment above 8, hence the cap
        // for larger formats.
        GlEntryPoints::glPixelStorei(GL_UNPACK_ALIGNMENT, std::min(GlEnumConversions::FormatByteSize(GetFormat()), 8));
        if (gl.Format == GlEnumConversions::CompressedFormat) {
            GlEntryPoints::glCompressedTexSubImage2D(target, level, area.X, area.Y, area.Width, area.Height,
                                                     gl.InternalFormat, bytes, pixels);
        } else {
            GlEntryPoints::glTexSubImage2D(target, level, area.X, area.Y, area.Width, area.Height, gl.Format, gl.Type,
                                           pixels);
        }
        // Complete before a waiting worker goes on and hands the texture to another context.
        GlEntryPoints::glFinish();
    });
}

// Ends in an exception on each path and ignores the face; with a device attached, the thread check
// comes first, so its error takes precedence.
void CubeTextureObject::ReadFace(std::int32_t) const {
    if (const auto device = GetDevice()) {
        device->EnsureMainThread();
    }
    throw NotImplementedError("cube faces cannot be read back on this platform");
}

}  // namespace fw
