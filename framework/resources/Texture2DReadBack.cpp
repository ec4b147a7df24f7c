/*
 * Copies texels of a 2-D texture from GL to CPU memory and turns level 0 into colours or an
 * encoded PNG or JPEG image. GL ES reads pixels only through a framebuffer, so ReadBack attaches
 * the wanted level to a temporary one, reads into a private buffer and copies to the caller once
 * the read has succeeded. GetColorData picks the packed type by surface format and converts each
 * texel; Export hands its result to the encoder, which writes to the stream. Framebuffer bindings
 * and pack alignment are context state, so a scope object saves and restores them.
 */
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/GlError.h"
#include "framework/math/Vec2f.h"
#include "framework/math/Vec3f.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/GfxDeviceLink.h"
#include "framework/resources/PackedAlphaUnorm8.h"
#include "framework/resources/PackedHalf1.h"
#include "framework/resources/PackedHalf2.h"
#include "framework/resources/PackedHalf4.h"
#include "framework/resources/PackedSnorm8x2.h"
#include "framework/resources/PackedSnorm8x4.h"
#include "framework/resources/PackedUnorm1010102.h"
#include "framework/resources/PackedUnorm16x2.h"
#include "framework/resources/PackedUnorm16x4.h"
#include "framework/resources/PackedUnorm4444.h"
#include "framework/resources/PackedUnorm5551.h"
#include "framework/resources/PackedUnorm565.h"
#include "framework/resources/Texture2DObject.h"

namespace fw {
namespace {

// Puts back the framebuffers and the pack alignment a read-back changes, errors included.
class ReadBackBindingScope {
public:
    ReadBackBindingScope() {
        // The bindings are saved before the new framebuffer is bound, because GL_FRAMEBUFFER
        // replaces both the draw and the read binding at once.
        GlEntryPoints::QueryInteger(GL_DRAW_FRAMEBUFFER_BINDING, draw_);
        GlEntryPoints::QueryInteger(GL_READ_FRAMEBUFFER_BINDING, read_);
        GlEntryPoints::QueryInteger(GL_PACK_ALIGNMENT, packAlignment_);
        GlEntryPoints::glGenFramebuffers(1, &framebuffer_);
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
    ~ReadBackBindingScope() {
        // Draw and read are restored one by one since they may have differed. The temporary
        // framebuffer is deleted last, when it is no longer bound; the texture attached to it
        // lives on.
        GlEntryPoints::glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_));
        GlEntryPoints::glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_));
        GlEntryPoints::glPixelStorei(GL_PACK_ALIGNMENT, packAlignment_);
        GlEntryPoints::glDeleteFramebuffers(1, &framebuffer_);
    }
    ReadBackBindingScope(const ReadBackBindingScope&) = delete;
    ReadBackBindingScope& operator=(const ReadBackBindingScope&) = delete;

private:
    GLint draw_ = 0;
    GLint read_ = 0;
    GLint packAlignment_ = 4;
    GLuint framebuffer_ = 0;
};

// Both sides are widened before the multiplication, so the element count is not formed in 32 bits.
// Packed must have the memory layout of the texture's texels, since no conversion happens here.
template <typename Packed>
std::vector<Packed> ReadLevelZero(Texture2DObject& texture) {
    std::vector<Packed> elements(static_cast<std::size_t>(texture.Width()) * static_cast<std::size_t>(texture.Height()));
    texture.ReadData(std::span<Packed>(elements));
    return elements;
}

template <typename Packed, typename Convert>
std::vector<PackedColor> ConvertLevelZero(Texture2DObject& texture, Convert convert) {
    const std::vector<Packed> elements = ReadLevelZero<Packed>(texture);
    std::vector<PackedColor> colors;
    colors.reserve(elements.size());
    for (const Packed& element : elements) {
        colors.push_back(convert(element));
    }
    return colors;
}

template <typename Packed>
std::vector<PackedColor> ConvertVec4(Texture2DObject& texture) {
    return ConvertLevelZero<Packed>(texture, [](const Packed& p) { return PackedColor::FromRgbaFloats(p.UnpackVec4()); });
}

template <typename Packed>
std::vector<PackedColor> ConvertVec2(Texture2DObject& texture) {
    return ConvertLevelZero<Packed>(texture, [](const Packed& p) {
        const Vec2f v = p.UnpackVec2();
        return PackedColor::FromRgbaFloats(v.X, v.Y, 0.0f, 1.0f);
    });
}

int WriteToStream(std::ostream& stream, const std::vector<PackedColor>& colors, std::int32_t width,
                  std::int32_t height, bool png) {
    // The lambda captures nothing, which lets it convert to the plain function pointer the encoder
    // takes; the stream travels through the context argument instead. A failed write only shows in
    // the stream's state, which Export checks afterwards.
    const auto sink = [](void* context, void* bytes, int size) {
        static_cast<std::ostream*>(context)->write(static_cast<const char*>(bytes), size);
    };
    if (png) {
        // The encoder sees four bytes per colour and rows without padding: a width of 3 gives a
        // stride of 12 bytes.
        return stbi_write_png_to_func(sink, &stream, width, height, 4, colors.data(), width * 4);
    }
    return stbi_write_jpg_to_func(sink, &stream, width, height, 4, colors.data(), 90);
}

}  // namespace

void Texture2DObject::ReadBytes(std::int32_t level, std::int32_t arraySlice, const std::optional<IntRect>& rect,
                                const TransferArray& data, std::int32_t startIndex, std::int32_t elementCount) {
    // The shared pointer keeps the device alive for the whole call. The thread check comes before
    // validation and GL work, and ValidateTransfer turns the optional rectangle into the definite
    // area that is read.
    const auto device = GetDevice();
    if (!device) {
        throw ObjectDisposedError(TypeName());
    }
    device->EnsureMainThread();
    const IntRect area = ValidateTransfer(level, arraySlice, rect, data, startIndex, elementCount);
    ReadBack(level, area, data, startIndex, elementCount);
}

// The buffer is sized from elementCount and not from rect, so the two must already agree on entry.
// Compressed formats and textures without a GL name are refused before any GL state is touched.
void Texture2DObject::ReadBack(std::int32_t level, const IntRect& rect, const TransferArray& data,
                               std::int32_t startIndex, std::int32_t elementCount) {
    const GlTextureFormat& gl = GetGlTextureFormat();
    if (gl.Format == GlEnumConversions::CompressedFormat) {
        throw NotSupportedError("compressed textures cannot be read back");
    }
    if (GetGlTextureName() < 0) {
        throw InvalidOperationError("the texture has no GL storage to read");
    }
    const std::size_t byteCount = static_cast<std::size_t>(elementCount) * static_cast<std::size_t>(data.ElementSize);
    // Read into a buffer of our own first, so that a failed read leaves the caller's array as it was.
    std::vector<std::byte> pixels(byteCount);
    {
        const ReadBackBindingScope scope;
        GlEntryPoints::glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                              static_cast<GLuint>(GetGlTextureName()), level);
        const GLenum status = GlEntryPoints::glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            throw NotSupportedError("this texture's format cannot be attached for reading (status " +
                                    std::to_string(status) + ")");
        }
        // GL ES reads RGBA bytes from normalised colour buffers, and otherwise only the one format
        // and type the driver names for the bound framebuffer.
        if (!(gl.Format == GL_RGBA && gl.Type == GL_UNSIGNED_BYTE)) {
            GLint readFormat = 0;
            GLint readType = 0;
            // The driver's answer depends on the framebuffer bound for reading, so the query has
            // to follow the attachment.
            GlEntryPoints::QueryInteger(GL_IMPLEMENTATION_COLOR_READ_FORMAT, readFormat);
            GlEntryPoints::QueryInteger(GL_IMPLEMENTATION_COLOR_READ_TYPE, readType);
            if (static_cast<GLenum>(readFormat) != gl.Format || static_cast<GLenum>(readType) != gl.Type) {
                throw NotSupportedError("the driver does not read this texture's format back");
            }
        }
        // Rows must be packed without gaps to match byteCount. With an alignment of 4, a row of
        // three 2-byte texels would take 8 bytes instead of 6 and later rows would shift.
        GlEntryPoints::glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // GL keeps errors until they are fetched; older ones are drained here so that the check
        // after the read reports this read alone.
        while (GlEntryPoints::glGetError() != GL_NO_ERROR) {
        }
        GlEntryPoints::ReadPixelsInto(rect.X, rect.Y, rect.Width, rect.Height, gl.Format, gl.Type,
                                      std::span<std::byte>(pixels));
        const GLenum error = GlEntryPoints::glGetError();
        if (error != GL_NO_ERROR) {
            throw GlError("reading the texture back failed with GL error " + std::to_string(error));
        }
    }
    std::memcpy(data.Data + static_cast<std::int64_t>(startIndex) * data.ElementSize, pixels.data(), byteCount);
}

// Each case must name the type whose layout matches that surface format, because the texels are
// read straight into it. Format 0 is read as PackedColor and needs no conversion; a format without
// a case throws before anything is read.
std::vector<PackedColor> Texture2DObject::GetColorData() {
    switch (GetFormat()) {
        case 0:
            return ReadLevelZero<PackedColor>(*this);
        case 1:
            return ConvertLevelZero<PackedUnorm565>(*this, [](const PackedUnorm565& p) {
                const Vec3f v = p.UnpackVec3();
                return PackedColor::FromRgbaFloats(v.X, v.Y, v.Z, 1.0f);
            });
        case 2:
            return ConvertVec4<PackedUnorm5551>(*this);
        case 3:
            return ConvertVec4<PackedUnorm4444>(*this);
        case 7:
            return ConvertVec2<PackedSnorm8x2>(*this);
        case 8:
            return ConvertVec4<PackedSnorm8x4>(*this);
        case 9:
            return ConvertVec4<PackedUnorm1010102>(*this);
        case 10:
            return ConvertVec2<PackedUnorm16x2>(*this);
        case 11:
            return ConvertVec4<PackedUnorm16x4>(*this);
        case 12:
            return ConvertVec4<PackedAlphaUnorm8>(*this);
        case 13:
            return ConvertLevelZero<float>(*this, [](float f) { return PackedColor::FromRgbFloats(f, f, f); });
        case 16:
            return ConvertLevelZero<PackedHalf1>(
                *this, [](const PackedHalf1& p) { return PackedColor::FromRgbaFloats(p.UnpackFloat(), 0.0f, 0.0f, 1.0f); });
        case 17:
            return ConvertVec2<PackedHalf2>(*this);
        case 18:
            return ConvertVec4<PackedHalf4>(*this);
        default:
            throw GeneralError("surface format " + std::to_string(GetFormat()) + " has no colour conversion");
    }
}

void Texture2DObject::ExportPng(std::ostream& stream, std::int32_t width, std::int32_t height) {
    Export(stream, width, height, true);
}

void Texture2DObject::ExportJpeg(std::ostream& stream, std::int32_t width, std::int32_t height) {
    Export(stream, width, height, false);
}

// Arguments are checked first and the texels are read before the encoder starts, so a bad size or
// a failed read writes nothing to the stream.
void Texture2DObject::Export(std::ostream& stream, std::int32_t width, std::int32_t height, bool png) {
    if (width < 1) {
        throw ArgumentOutOfRangeError("width: " + std::to_string(width));
    }
    if (height < 1) {
        throw ArgumentOutOfRangeError("height: " + std::to_string(height));
    }
    // The encoder reads width x height colours from the start of level 0; never more than there are.
    if (static_cast<std::int64_t>(width) * height > static_cast<std::int64_t>(width_) * height_) {
        throw ArgumentError("the image is larger than the texture");
    }
    const std::vector<PackedColor> colors = GetColorData();
    // The encoder returns 0 on its own failures; the stream test catches writes that failed inside
    // the sink, which the encoder cannot notice.
    if (WriteToStream(stream, colors, width, height, png) == 0 || !stream) {
        throw InvalidOperationError("the image could not be written");
    }
}

}  // namespace fw
