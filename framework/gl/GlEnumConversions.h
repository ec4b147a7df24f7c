#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "framework/gl/SurfaceFormatSupport.h"

namespace fw {

// The GL storage of one surface format: what glTexImage2D (or glCompressedTexImage2D) is given.
struct GlTextureFormat {
    std::uint32_t InternalFormat = 0x1908;
    std::uint32_t Format = 0x1908;
    std::uint32_t Type = 0x1401;
};

// A surface format code together with the GL storage it gets on one driver.
struct SurfaceFormatEntry {
    std::int32_t Code = 0;
    GlTextureFormat Gl;
};

// Turns the framework's own codes (surface formats, blend factors and equations, compare functions,
// vertex-element formats, presentation intervals) into GL values and sizes.
class GlEnumConversions {
public:
    // Marks a block-compressed format in the format slot of a triple; the upload then takes the
    // compressed path. It is GL_COMPRESSED_TEXTURE_FORMATS, a value no uncompressed format uses.
    static constexpr std::uint32_t CompressedFormat = 0x86A3;

    // The GL triple of a surface format on a driver with the given support. The outputs start as
    // (GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE) and are written only when the format is supported;
    // otherwise NotSupportedError naming the code.
    static void GetGlTextureFormat(std::int32_t code, const SurfaceFormatSupport& support,
                                   std::uint32_t& internalFormat, std::uint32_t& format, std::uint32_t& type);
    static GlTextureFormat GetGlTextureFormat(std::int32_t code, const SurfaceFormatSupport& support);

    // Every surface format code the table knows, in increasing order (with or without a GL triple).
    static std::span<const std::int32_t> KnownSurfaceFormats() noexcept;
    // Every surface format that has a GL triple on a driver with the given support, in code order.
    static std::vector<SurfaceFormatEntry> ListSurfaceFormats(const SurfaceFormatSupport& support);

    // Bytes per pixel, or per block of a block-compressed format; ArgumentError for codes without a size.
    static std::int32_t FormatByteSize(std::int32_t code);
    static bool IsBlockCompressed(std::int32_t code) noexcept;
    static void GetBlockDimensions(std::int32_t code, std::int32_t& width, std::int32_t& height) noexcept;

    // Blend factors 0..12; ArgumentOutOfRangeError otherwise.
    static std::uint32_t ToGlSourceBlend(std::int32_t code);
    static std::uint32_t ToGlDestinationBlend(std::int32_t code);
    // Blend equations 0..4; ArgumentError otherwise.
    static std::uint32_t ToGlBlendEquation(std::int32_t code);
    // Compare functions 0..7; every other code means "always".
    static std::uint32_t ToGlCompare(std::int32_t code) noexcept;

    // Vertex-element formats 0..11; ArgumentError otherwise.
    static std::int32_t ElementComponentCount(std::int32_t code);
    static std::uint32_t ElementGlType(std::int32_t code);
    // Vertex-element formats 0..9; ArgumentError otherwise.
    static std::uint32_t ElementAttribType(std::int32_t code);
    static std::uint32_t ElementAttribTypeUnsigned(std::int32_t code);
    static std::uint32_t ElementAttribTypeSigned(std::int32_t code);
    static std::uint32_t ElementAttribTypeFloatBytes(std::int32_t code);
    // Bytes of one element; 0 for codes outside 0..11.
    static std::int32_t ElementByteSize(std::int32_t code) noexcept;
    // Whether GL normalises the element: a colour usage (1) or a normalised short format (8, 9).
    static bool IsElementNormalized(std::int32_t elementUsage, std::int32_t elementFormat) noexcept;

    // Presentation interval code to swap interval: immediate (3) gives 0, two (2) gives 2, else 1.
    static std::int32_t ToSwapInterval(std::int32_t code) noexcept;

    // The texture bound to GL_TEXTURE_2D on the active unit of the current context (0 for none).
    static std::int32_t GetBoundTexture2D();
    // Reads (and so clears) GL's oldest error flag; raises GlError naming the error number when one
    // was set.
    static void CheckGlError();
    // Kept for call sites that report GL failures in text; reporting goes through the debug callback.
    static void LogGlError(std::string_view text) noexcept;
};

}  // namespace fw
