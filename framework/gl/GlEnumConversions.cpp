/*
 * Translates the framework's integer codes for surface formats, blending, comparison, vertex
 * elements and swap intervals into GL values. Surface formats go through a switch that weighs the
 * code against the driver's support flags, while a separate row table gives their byte and block
 * sizes. The other codes mostly index constant arrays, so the order of each array is its mapping
 * and must not change. Unknown codes raise in some conversions and fall back to a default in
 * others. The conversions themselves make no GL calls; only the bound-texture query and the error
 * check at the end need a current context.
 */
#include "framework/gl/GlEnumConversions.h"

#include <array>
#include <optional>
#include <string>

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/GlError.h"

namespace fw {
namespace {

// Extension values the core header does not carry.
constexpr std::uint32_t kRgbS3tcDxt1 = 0x83F0;
constexpr std::uint32_t kRgbaS3tcDxt1 = 0x83F1;
constexpr std::uint32_t kRgbaS3tcDxt3 = 0x83F2;
constexpr std::uint32_t kRgbaS3tcDxt5 = 0x83F3;
constexpr std::uint32_t kSrgbS3tcDxt1 = 0x8C4C;
constexpr std::uint32_t kSrgbAlphaS3tcDxt3 = 0x8C4E;
constexpr std::uint32_t kSrgbAlphaS3tcDxt5 = 0x8C4F;
constexpr std::uint32_t kPvrtcRgb4 = 0x8C00;
constexpr std::uint32_t kPvrtcRgb2 = 0x8C01;
constexpr std::uint32_t kPvrtcRgba4 = 0x8C02;
constexpr std::uint32_t kPvrtcRgba2 = 0x8C03;
constexpr std::uint32_t kEtc1Rgb8 = 0x8D64;
constexpr std::uint32_t kAtcRgbaExplicitAlpha = 0x8C93;
constexpr std::uint32_t kAtcRgbaInterpolatedAlpha = 0x87EE;
constexpr std::uint32_t kHalfFloatOes = 0x8D61;
constexpr std::uint32_t kSrgbAlphaExt = 0x8C42;  // GL_SRGB_ALPHA_EXT, the ES 2 sRGB extension's format
constexpr std::uint32_t kRg16Norm = 0x822C;    // GL_RG16_EXT
constexpr std::uint32_t kRgba16Norm = 0x805B;  // GL_RGBA16_EXT

// One surface format's storage facts. For block formats bytes is the size of a whole block,
// otherwise that of one texel.
struct FormatRow {
    std::int32_t code;
    std::int32_t bytes;  // 0: the format has no byte size
    std::int32_t blockWidth;
    std::int32_t blockHeight;
};

// The codes have gaps, so rows are found by code and not by position. Code 50 has 8 bytes per 8 x
// 4 block, which is 64 bits over 32 texels or 2 bits each; code 51 spends the same 8 bytes on 4 x
// 4 texels, so 4 bits each. A new format needs a row here and a case in Resolve: the row makes it
// known and sized, the case makes it usable.
constexpr std::array<FormatRow, 42> kRows{{
    {0, 4, 1, 1},   {1, 2, 1, 1},   {2, 2, 1, 1},   {3, 2, 1, 1},   {4, 8, 4, 4},   {5, 16, 4, 4},
    {6, 16, 4, 4},  {7, 2, 1, 1},   {8, 4, 1, 1},   {9, 4, 1, 1},   {10, 4, 1, 1},  {11, 8, 1, 1},
    {12, 1, 1, 1},  {13, 4, 1, 1},  {14, 8, 1, 1},  {15, 16, 1, 1}, {16, 2, 1, 1},  {17, 4, 1, 1},
    {18, 8, 1, 1},  {19, 0, 1, 1},  {20, 4, 1, 1},  {21, 4, 1, 1},  {30, 4, 1, 1},  {31, 4, 1, 1},
    {32, 4, 1, 1},  {33, 8, 4, 4},  {34, 16, 4, 4}, {35, 16, 4, 4}, {50, 8, 8, 4},  {51, 8, 4, 4},
    {52, 8, 8, 4},  {53, 8, 4, 4},  {60, 8, 4, 4},  {70, 8, 4, 4},  {80, 16, 4, 4}, {81, 16, 4, 4},
    {90, 8, 4, 4},  {91, 8, 4, 4},  {92, 8, 4, 4},  {93, 8, 4, 4},  {94, 16, 4, 4}, {95, 16, 4, 4},
}};

// Derives the code list from kRows at compile time, so the two cannot drift apart when a row is
// added.
constexpr std::array<std::int32_t, kRows.size()> KnownCodes() {
    std::array<std::int32_t, kRows.size()> codes{};
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        codes[i] = kRows[i].code;
    }
    return codes;
}
constexpr std::array<std::int32_t, kRows.size()> kKnownCodes = KnownCodes();

// The returned pointer refers to the constant table, so it stays valid and must not be freed. Null
// means the code is unknown, and each caller decides whether that is an error.
const FormatRow* FindRow(std::int32_t code) noexcept {
    for (const FormatRow& row : kRows) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

// The internal format says how GL stores the texels; format and type describe the data being
// uploaded. GL accepts only certain combinations, so the three have to be changed together.
GlTextureFormat Plain(std::uint32_t internalFormat, std::uint32_t format, std::uint32_t type) {
    return GlTextureFormat{internalFormat, format, type};
}

// Puts the CompressedFormat marker where the upload format would be, so that compressed triples
// can be told apart. GL's compressed upload takes no pixel type, so the type here only fills the
// field.
GlTextureFormat Compressed(std::uint32_t internalFormat) {
    return GlTextureFormat{internalFormat, GlEnumConversions::CompressedFormat, GL_UNSIGNED_BYTE};
}

// The triple of a code, or none when the code has none or the driver lacks what it needs.
std::optional<GlTextureFormat> Resolve(std::int32_t code, const SurfaceFormatSupport& s) {
    // A case whose support test fails breaks out to the empty result at the end. Codes 9, 20, 21,
    // 31 and 32 have a row in kRows but no case, so they have a byte size yet resolve to nothing
    // on every device.
    switch (code) {
        case 0: return Plain(GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
        case 1: return Plain(GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        case 2: return Plain(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
        case 3: return Plain(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        case 4: if (SupportsDxt1(s)) return Compressed(kRgbS3tcDxt1); break;
        case 5: if (s.S3tcTextures) return Compressed(kRgbaS3tcDxt3); break;
        case 6: if (s.S3tcTextures) return Compressed(kRgbaS3tcDxt5); break;
        // Texels of 7 and 8 are signed normalised bytes; integer internal formats would refuse the
        // GL_RG / GL_RGBA upload formats.
        case 7: return Plain(GL_RG8_SNORM, GL_RG, GL_BYTE);
        case 8: return Plain(GL_RGBA8_SNORM, GL_RGBA, GL_BYTE);
        // Texels of 10 are unsigned normalised shorts, so the 16-bit normalised format, not RG16UI.
        case 10: if (s.Norm16Textures) return Plain(kRg16Norm, GL_RG, GL_UNSIGNED_SHORT); break;
        case 11: if (s.Norm16Textures) return Plain(kRgba16Norm, GL_RGBA, GL_UNSIGNED_SHORT); break;
        case 12: return Plain(GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE);
        case 13: if (s.FloatTextures) return Plain(GL_R32F, GL_RED, GL_FLOAT); break;
        case 14: if (s.FloatTextures) return Plain(GL_RG32F, GL_RG, GL_FLOAT); break;
        case 15: if (s.FloatTextures) return Plain(GL_RGBA32F, GL_RGBA, GL_FLOAT); break;
        case 16:
            if (s.HalfFloatTextures) return Plain(GL_R16F, GL_RED, s.Gles2 ? kHalfFloatOes : GL_HALF_FLOAT);
            break;
        case 17: if (s.HalfFloatTextures) return Plain(GL_RG16F, GL_RG, GL_HALF_FLOAT); break;
        // Codes 18 and 19 share one triple, though only 18 has a byte size in kRows.
        case 18:
        case 19: if (s.HalfFloatTextures) return Plain(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT); break;
        // The texels carry alpha, and GL_SRGB8 cannot take GL_RGBA data: sRGB with alpha it is. ES 2
        // knows no sized sRGB format: its extension takes GL_SRGB_ALPHA_EXT as both formats.
        case 30:
            // Without sRGB support the texels are taken as plain RGBA, so this code resolves on
            // every device; sampling then skips the sRGB decoding.
            if (!s.SrgbTextures) return Plain(GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
            if (s.Gles2) return Plain(kSrgbAlphaExt, kSrgbAlphaExt, GL_UNSIGNED_BYTE);
            return Plain(GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE);
        case 33:
            // The sRGB variant is tried first and the linear one with the same block layout
            // second, so the same data can be uploaded either way. The order matters: swapped, a
            // driver with both would never use sRGB. Codes 34 and 35 follow the same pattern.
            if (s.SrgbTextures) return Compressed(kSrgbS3tcDxt1);
            if (SupportsDxt1(s)) return Compressed(kRgbS3tcDxt1);
            break;
        case 34:
            if (s.SrgbTextures) return Compressed(kSrgbAlphaS3tcDxt3);
            if (s.S3tcTextures) return Compressed(kRgbaS3tcDxt3);
            break;
        case 35:
            if (s.SrgbTextures) return Compressed(kSrgbAlphaS3tcDxt5);
            if (s.S3tcTextures) return Compressed(kRgbaS3tcDxt5);
            break;
        case 50: if (s.PvrtcTextures) return Compressed(kPvrtcRgb2); break;
        case 51: if (s.PvrtcTextures) return Compressed(kPvrtcRgb4); break;
        case 52: if (s.PvrtcTextures) return Compressed(kPvrtcRgba2); break;
        case 53: if (s.PvrtcTextures) return Compressed(kPvrtcRgba4); break;
        case 60: if (s.Etc1Textures) return Compressed(kEtc1Rgb8); break;
        case 70: if (SupportsDxt1(s)) return Compressed(kRgbaS3tcDxt1); break;
        case 80: if (s.AtcTextures) return Compressed(kAtcRgbaExplicitAlpha); break;
        case 81: if (s.AtcTextures) return Compressed(kAtcRgbaInterpolatedAlpha); break;
        case 90: if (s.Etc2Textures) return Compressed(GL_COMPRESSED_RGB8_ETC2); break;
        case 91: if (s.Etc2Textures) return Compressed(GL_COMPRESSED_SRGB8_ETC2); break;
        case 92: if (s.Etc2Textures) return Compressed(GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2); break;
        case 93: if (s.Etc2Textures) return Compressed(GL_COMPRESSED_SRGB8_PUNCHTHROUGH_ALPHA1_ETC2); break;
        case 94: if (s.Etc2Textures) return Compressed(GL_COMPRESSED_RGBA8_ETC2_EAC); break;
        case 95: if (s.Etc2Textures) return Compressed(GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC); break;
        default: break;
    }
    return std::nullopt;
}

// Checks the half-open range from 0 to count and names the kind of code in the message. The
// negative test has to precede any cast to an unsigned index.
void RequireRange(std::int32_t code, std::int32_t count, const char* what) {
    if (code < 0 || code >= count) {
        throw ArgumentError(std::string(what) + " code " + std::to_string(code) + " is not defined");
    }
}

// Indexed by blend factor code: 4 gives GL_SRC_ALPHA and 5 GL_ONE_MINUS_SRC_ALPHA, the usual pair
// for alpha blending. Source and destination share this table.
constexpr std::array<std::uint32_t, 13> kBlendFactors{
    GL_ONE,       GL_ZERO,          GL_SRC_COLOR,           GL_ONE_MINUS_SRC_COLOR,
    GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_COLOR,     GL_ONE_MINUS_DST_COLOR,
    GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_CONSTANT_COLOR, GL_ONE_MINUS_CONSTANT_COLOR,
    GL_SRC_ALPHA_SATURATE};

// Raises ArgumentOutOfRangeError, whereas codes checked by RequireRange raise ArgumentError, so a
// caller that catches by type must tell the two apart.
std::uint32_t ToGlBlend(std::int32_t code) {
    if (code < 0 || code >= static_cast<std::int32_t>(kBlendFactors.size())) {
        throw ArgumentOutOfRangeError("blend factor code " + std::to_string(code) + " is not defined");
    }
    return kBlendFactors[static_cast<std::size_t>(code)];
}

// Components per vertex element, indexed by element format code. This table, the byte sizes and
// the GL types below share one index and must stay the same length and order.
constexpr std::array<std::int32_t, 12> kComponentCounts{1, 2, 3, 4, 4, 4, 2, 4, 2, 4, 2, 4};
// Bytes of the whole element, not of one component: code 2 has 3 floats and takes 12.
constexpr std::array<std::int32_t, 12> kElementBytes{4, 8, 12, 16, 4, 4, 4, 8, 4, 8, 4, 8};
constexpr std::array<std::uint32_t, 12> kElementGlTypes{GL_FLOAT, GL_FLOAT, GL_FLOAT, GL_FLOAT, GL_SHORT, GL_SHORT,
                                                        GL_SHORT, GL_SHORT, GL_SHORT, GL_SHORT, GL_FLOAT, GL_FLOAT};
// The base attribute table, with codes 0 to 9 only. Codes 10 and 11 have a component count and a
// byte size but raise in all four attribute-type look-ups. The three tables below differ from this
// one in two entries each.
constexpr std::array<std::uint32_t, 10> kAttribTypes{GL_FLOAT, GL_FLOAT, GL_FLOAT,  GL_FLOAT,  GL_UNSIGNED_BYTE,
                                                     GL_UNSIGNED_BYTE, GL_SHORT, GL_SHORT, GL_SHORT, GL_SHORT};
// Differs from kAttribTypes at codes 8 and 9, which are unsigned shorts here.
constexpr std::array<std::uint32_t, 10> kAttribTypesUnsigned{
    GL_FLOAT, GL_FLOAT, GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE, GL_UNSIGNED_BYTE,
    GL_SHORT, GL_SHORT, GL_UNSIGNED_SHORT, GL_UNSIGNED_SHORT};
// Differs from kAttribTypes at codes 4 and 5, which are signed bytes here.
constexpr std::array<std::uint32_t, 10> kAttribTypesSigned{GL_FLOAT, GL_FLOAT, GL_FLOAT, GL_FLOAT, GL_BYTE,
                                                           GL_BYTE,  GL_SHORT, GL_SHORT, GL_SHORT, GL_SHORT};
// Differs from kAttribTypes at codes 4 and 5, which are floats here.
constexpr std::array<std::uint32_t, 10> kAttribTypesFloatBytes{GL_FLOAT, GL_FLOAT, GL_FLOAT, GL_FLOAT, GL_FLOAT,
                                                               GL_FLOAT, GL_SHORT, GL_SHORT, GL_SHORT, GL_SHORT};

// Takes the limit from the array's own size, so a table can grow without a separate bound to
// update. The range is checked before the index is used, and what ends up in the error text.
template <std::size_t N, typename T>
T Lookup(const std::array<T, N>& table, std::int32_t code, const char* what) {
    RequireRange(code, static_cast<std::int32_t>(N), what);
    return table[static_cast<std::size_t>(code)];
}

}  // namespace

void GlEnumConversions::GetGlTextureFormat(std::int32_t code, const SurfaceFormatSupport& support,
                                           std::uint32_t& internalFormat, std::uint32_t& format,
                                           std::uint32_t& type) {
    // The outputs are set before the look-up, so they hold a valid RGBA triple even when this
    // raises. Code 4 on a driver without DXT1 raises and leaves GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE
    // behind.
    internalFormat = GL_RGBA;
    format = GL_RGBA;
    type = GL_UNSIGNED_BYTE;
    const std::optional<GlTextureFormat> resolved = Resolve(code, support);
    if (!resolved) {
        throw NotSupportedError("surface format " + std::to_string(code) + " is not supported on this device");
    }
    internalFormat = resolved->InternalFormat;
    format = resolved->Format;
    type = resolved->Type;
}

// Convenience form of the overload above. When that raises, the error passes through and no triple
// reaches the caller.
GlTextureFormat GlEnumConversions::GetGlTextureFormat(std::int32_t code, const SurfaceFormatSupport& support) {
    GlTextureFormat result;
    GetGlTextureFormat(code, support, result.InternalFormat, result.Format, result.Type);
    return result;
}

// The span views a constant array that lives as long as the program. It lists the codes that have
// a row, whether or not the device supports them.
std::span<const std::int32_t> GlEnumConversions::KnownSurfaceFormats() noexcept { return kKnownCodes; }

// Keeps the codes that resolve under the given support, in table order, so GetGlTextureFormat
// succeeds for each one with the same support. Code 30 is listed even without sRGB support because
// of its plain RGBA fallback.
std::vector<SurfaceFormatEntry> GlEnumConversions::ListSurfaceFormats(const SurfaceFormatSupport& support) {
    std::vector<SurfaceFormatEntry> entries;
    for (const std::int32_t code : kKnownCodes) {
        if (const std::optional<GlTextureFormat> resolved = Resolve(code, support)) {
            entries.push_back(SurfaceFormatEntry{code, *resolved});
        }
    }
    return entries;
}

// Gives bytes per texel, or per block for compressed formats, so the latter must be multiplied by
// blocks and not by pixels. A 64 x 64 image of code 4 has 16 x 16 blocks of 8 bytes, 2048 in all.
// Unknown codes raise, and so does code 19, whose row holds 0.
std::int32_t GlEnumConversions::FormatByteSize(std::int32_t code) {
    const FormatRow* row = FindRow(code);
    if (row == nullptr || row->bytes == 0) {
        throw ArgumentError("surface format " + std::to_string(code) + " has no byte size");
    }
    return row->bytes;
}

// The width alone decides, as each block format in kRows is at least 4 wide and the others are 1.
// Unknown codes count as uncompressed.
bool GlEnumConversions::IsBlockCompressed(std::int32_t code) noexcept {
    const FormatRow* row = FindRow(code);
    return row != nullptr && row->blockWidth > 1;
}

// Unknown codes give 1 x 1, so a caller dividing by the result never divides by zero. Partial
// blocks need rounding up: a width of 10 with 4-wide blocks takes (10 + 3) / 4 = 3 blocks.
void GlEnumConversions::GetBlockDimensions(std::int32_t code, std::int32_t& width, std::int32_t& height) noexcept {
    const FormatRow* row = FindRow(code);
    width = row != nullptr ? row->blockWidth : 1;
    height = row != nullptr ? row->blockHeight : 1;
}

std::uint32_t GlEnumConversions::ToGlSourceBlend(std::int32_t code) { return ToGlBlend(code); }

std::uint32_t GlEnumConversions::ToGlDestinationBlend(std::int32_t code) { return ToGlBlend(code); }

// Accepts codes 0 to 4 and raises ArgumentError for others. Code 2 gives GL_FUNC_REVERSE_SUBTRACT,
// which is destination minus source.
std::uint32_t GlEnumConversions::ToGlBlendEquation(std::int32_t code) {
    static constexpr std::array<std::uint32_t, 5> kEquations{GL_FUNC_ADD, GL_FUNC_SUBTRACT,
                                                             GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    return Lookup(kEquations, code, "blend equation");
}

// Unlike the blend conversions this never raises: a code outside 0 to 7 gives GL_ALWAYS, so the
// comparison passes everything. Code 3 gives GL_LEQUAL.
std::uint32_t GlEnumConversions::ToGlCompare(std::int32_t code) noexcept {
    static constexpr std::array<std::uint32_t, 8> kCompares{GL_ALWAYS, GL_NEVER,   GL_LESS,    GL_LEQUAL,
                                                            GL_EQUAL,  GL_GEQUAL,  GL_GREATER, GL_NOTEQUAL};
    if (code < 0 || code >= static_cast<std::int32_t>(kCompares.size())) {
        return GL_ALWAYS;
    }
    return kCompares[static_cast<std::size_t>(code)];
}

// Accepts codes 0 to 11 and raises for others, while ElementByteSize answers 0 for the same bad
// code.
std::int32_t GlEnumConversions::ElementComponentCount(std::int32_t code) {
    return Lookup(kComponentCounts, code, "vertex element format");
}

std::uint32_t GlEnumConversions::ElementGlType(std::int32_t code) {
    return Lookup(kElementGlTypes, code, "vertex element format");
}

// Gives the type of one component, to be paired with ElementComponentCount. Code 4 gives
// GL_UNSIGNED_BYTE with 4 components, which matches its 4 bytes.
std::uint32_t GlEnumConversions::ElementAttribType(std::int32_t code) {
    return Lookup(kAttribTypes, code, "vertex attribute format");
}

std::uint32_t GlEnumConversions::ElementAttribTypeUnsigned(std::int32_t code) {
    return Lookup(kAttribTypesUnsigned, code, "vertex attribute format");
}

std::uint32_t GlEnumConversions::ElementAttribTypeSigned(std::int32_t code) {
    return Lookup(kAttribTypesSigned, code, "vertex attribute format");
}

std::uint32_t GlEnumConversions::ElementAttribTypeFloatBytes(std::int32_t code) {
    return Lookup(kAttribTypesFloatBytes, code, "vertex attribute format");
}

// Answers 0 for an unknown code instead of raising, so a caller adding up a vertex stride must
// notice the 0 itself.
std::int32_t GlEnumConversions::ElementByteSize(std::int32_t code) noexcept {
    if (code < 0 || code >= static_cast<std::int32_t>(kElementBytes.size())) {
        return 0;
    }
    return kElementBytes[static_cast<std::size_t>(code)];
}

bool GlEnumConversions::IsElementNormalized(std::int32_t elementUsage, std::int32_t elementFormat) noexcept {
    return elementUsage == 1 || elementFormat == 8 || elementFormat == 9;
}

// Code 3 gives 0, a swap that does not wait for the display, and code 2 waits for two refreshes.
// Every other code, unknown ones included, gives 1.
std::int32_t GlEnumConversions::ToSwapInterval(std::int32_t code) noexcept {
    if (code == 3) {
        return 0;
    }
    return code == 2 ? 2 : 1;
}

// Answers for the texture unit that is active at the time of the call. The result is 0 when no
// texture is bound there.
std::int32_t GlEnumConversions::GetBoundTexture2D() {
    GLint texture = 0;
    GlEntryPoints::QueryInteger(GL_TEXTURE_BINDING_2D, texture);
    return texture;
}

// glGetError hands out a recorded error and clears it, so an error raised here may stem from any
// GL call since the last check. The message gives the code in decimal: GL_INVALID_ENUM, 0x0500,
// reads as 1280.
void GlEnumConversions::CheckGlError() {
    const GLenum error = GlEntryPoints::glGetError();
    if (error != GL_NO_ERROR) {
        throw GlError("GL reported error " + std::to_string(error));
    }
}

void GlEnumConversions::LogGlError(std::string_view) noexcept {}

}  // namespace fw
