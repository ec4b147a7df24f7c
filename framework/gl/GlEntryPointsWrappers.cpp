// The wrappers of GlEntryPoints: framework values in, GL pointer arguments out, sizes checked
// before GL can write anything.
#include <cstring>
#include <limits>

#include "framework/gl/GlEntryPoints.h"

namespace fw {

namespace {

// The builtin reports wrap-around instead of letting it pass. A wrapped product would come out
// small, and a tiny array would then pass the size test in ReadPixelsBytes.
std::size_t CheckedMultiply(std::size_t a, std::size_t b) {
    std::size_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        throw ArgumentOutOfRangeError("the pixel region is too large");
    }
    return product;
}

// The additive partner of CheckedMultiply. Both raise the same error, so a caller sees one failure
// whichever step of the size sum overflows.
std::size_t CheckedAdd(std::size_t a, std::size_t b) {
    std::size_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        throw ArgumentOutOfRangeError("the pixel region is too large");
    }
    return sum;
}

// Starts from 0 because GL writes nothing when it refuses a query, so a pack setting the context
// does not know counts as unset. Negative answers are clamped too, since the callers cast the
// result to size_t, where -1 would become a huge number.
GLint QueryNonNegative(GLenum name) {
    GLint value = 0;
    GlEntryPoints::QueryInteger(name, value);
    return value < 0 ? 0 : value;
}

// How many integers glGetIntegerv writes for the query.
std::size_t IntegerCount(GLenum name) {
    // GL is never told how large the destination is, so this count is what the two integer queries
    // check against. The three format lists vary by driver, so their length is asked for first.
    // That goes back through QueryInteger and ends there, because the GL_NUM names fall to the
    // default of 1.
    switch (name) {
    case GL_VIEWPORT:
    case GL_SCISSOR_BOX:
    case GL_COLOR_CLEAR_VALUE:
    case GL_COLOR_WRITEMASK:
    case GL_BLEND_COLOR:
        return 4;
    case GL_MAX_VIEWPORT_DIMS:
    case GL_DEPTH_RANGE:
    case GL_ALIASED_LINE_WIDTH_RANGE:
    case GL_ALIASED_POINT_SIZE_RANGE:
        return 2;
    case GL_COMPRESSED_TEXTURE_FORMATS:
        return static_cast<std::size_t>(QueryNonNegative(GL_NUM_COMPRESSED_TEXTURE_FORMATS));
    case GL_SHADER_BINARY_FORMATS:
        return static_cast<std::size_t>(QueryNonNegative(GL_NUM_SHADER_BINARY_FORMATS));
    case GL_PROGRAM_BINARY_FORMATS:
        return static_cast<std::size_t>(QueryNonNegative(GL_NUM_PROGRAM_BINARY_FORMATS));
    default:
        return 1;
    }
}

// Reads a log of the reported length: GL writes at most length bytes including the terminator.
template <typename GetLog>
std::string ReadLog(GLint length, GetLog getLog) {
    // A length of 0 means there is no log, or that the length query failed and left the caller's 0
    // in place.
    if (length <= 0) {
        return {};
    }
    std::string buffer(static_cast<std::size_t>(length), '\0');
    getLog(length, buffer.data());
    // The reported length counts the terminator, so the buffer is cut at the first zero byte. A
    // log of "error" reports 6, fills 5 characters and a zero, and comes back with size 5.
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

}  // namespace

// Follows BoundApi, so SelectEsApi must have run before this is used on GL ES. Until then the call
// goes to the double version, which GL ES does not define.
void GlEntryPoints::SetDepthRange(float nearValue, float farValue) {
    if (BoundApi == ApiOpenGlEs) {
        glDepthRangef(nearValue, farValue);
    } else {
        glDepthRange(static_cast<double>(nearValue), static_cast<double>(farValue));
    }
}

// GL applies the value to the program in use at the time of the call, so the program that owns the
// location must be made current first.
void GlEntryPoints::SetUniformInt(GLint location, GLint value) { glUniform1i(location, value); }

void GlEntryPoints::SetUniformVec4Array(GLint location, GLsizei count, std::span<const float> values) {
    // Must come before the cast below, which would turn -1 into a huge unsigned count.
    if (count < 0) {
        throw ArgumentOutOfRangeError("a uniform count must not be negative");
    }
    // Dividing the size avoids the overflow that 4 * count could cause. Ten floats hold 10 / 4 = 2
    // whole vectors, so a count of 2 passes and 3 raises.
    if (static_cast<std::size_t>(count) > values.size() / 4) {
        throw ArgumentOutOfRangeError("the uniform array holds fewer than count vec4 values");
    }
    glUniform4fv(location, count, values.data());
}

std::optional<std::string> GlEntryPoints::QueryString(GLenum name) {
    const GLubyte* const text = glGetString(name);
    // GL answers null for a name it does not accept, and building a std::string from null is
    // undefined. Otherwise the text is copied, as the memory belongs to GL.
    if (text == nullptr) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(text));
}

void GlEntryPoints::QueryInteger(GLenum name, GLint& value) {
    // Queries answering several integers would write past a single value.
    if (IntegerCount(name) != 1) {
        throw ArgumentError("this GL query answers several integers: use QueryIntegerAt");
    }
    // Reached only for single-value queries. If GL itself refuses the name, value keeps what the
    // caller put there, so callers should initialise it.
    glGetIntegerv(name, &value);
}

void GlEntryPoints::QueryIntegerAt(GLenum name, std::span<GLint> values) {
    const std::size_t needed = IntegerCount(name);
    // The emptiness test matters when needed is 0, as for a driver that lists no compressed
    // formats: an empty span is refused even then. GL_VIEWPORT needs 4, so a span of 3 raises.
    if (values.size() < needed || values.empty()) {
        throw ArgumentOutOfRangeError("the array is too short for the integers this GL query answers");
    }
    glGetIntegerv(name, values.data());
}

void GlEntryPoints::QueryShaderInt(GLuint shader, GLenum name, GLint& value) { glGetShaderiv(shader, name, &value); }

void GlEntryPoints::QueryProgramInt(GLuint program, GLenum name, GLint& value) { glGetProgramiv(program, name, &value); }

std::string GlEntryPoints::ReadShaderLog(GLuint shader) {
    // Starts at 0 so that a failed length query gives an empty log rather than a buffer of
    // arbitrary size.
    GLint length = 0;
    QueryShaderInt(shader, GL_INFO_LOG_LENGTH, length);
    return ReadLog(length, [shader](GLint size, char* text) { glGetShaderInfoLog(shader, size, nullptr, text); });
}

std::string GlEntryPoints::ReadProgramLog(GLuint program) {
    GLint length = 0;
    QueryProgramInt(program, GL_INFO_LOG_LENGTH, length);
    // Same scheme as ReadShaderLog: the size passed is the whole buffer including the terminator,
    // and the written length is not requested because ReadLog finds the end itself.
    return ReadLog(length, [program](GLint size, char* text) { glGetProgramInfoLog(program, size, nullptr, text); });
}

void GlEntryPoints::SetShaderSource(GLuint shader, std::string_view source) {
    // GL takes the length as a signed 32-bit value, so a longer source would wrap in the cast
    // below.
    if (source.size() > static_cast<std::size_t>(std::numeric_limits<GLint>::max())) {
        throw ArgumentOutOfRangeError("the shader source is too long for GL");
    }
    const std::string copy(source);
    char** const strings = MarshalStringArray(std::span<const std::string>(&copy, 1));
    // The length is in bytes: GL reads the UTF-8 bytes, and a count of characters would cut
    // off the end of any source holding non-ASCII text.
    const GLint length = static_cast<GLint>(source.size());
    // An empty glShaderSource slot raises when called, so the copies have to be freed on that path
    // as well as on the normal one. Freeing them right after the call is fine because GL keeps its
    // own copy of the source.
    try {
        const GLchar* const single = strings != nullptr ? strings[0] : "";
        glShaderSource(shader, 1, &single, &length);
    } catch (...) {
        FreeStringArray(strings, strings != nullptr ? 1 : 0);
        throw;
    }
    FreeStringArray(strings, strings != nullptr ? 1 : 0);
}

char* GlEntryPoints::MarshalString(std::string_view text) {
    if (text.empty()) {
        return nullptr;
    }
    // The extra byte holds the terminator, as a string_view need not be followed by one. The copy
    // goes by size, so zero bytes inside the text are kept.
    char* const copy = new char[text.size() + 1];
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

char** GlEntryPoints::MarshalStringArray(std::span<const std::string> texts) {
    if (texts.empty()) {
        return nullptr;
    }
    // The trailing parentheses set every pointer to null. Empty texts leave null elements, which
    // delete[] accepts.
    char** const strings = new char*[texts.size()]();
    std::size_t made = 0;
    try {
        for (; made < texts.size(); ++made) {
            strings[made] = MarshalString(texts[made]);
        }
    } catch (...) {
        // made counts the finished copies. If the third allocation fails, made is 2, so two
        // strings and the array itself are released before the error goes on.
        FreeStringArray(strings, made);
        throw;
    }
    return strings;
}

// The array carries no end marker, so count must be the number of elements it was made with. Null
// is accepted, which matches what MarshalStringArray returns for an empty input.
void GlEntryPoints::FreeStringArray(char** strings, std::size_t count) noexcept {
    if (strings == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        delete[] strings[i];
    }
    delete[] strings;
}

void GlEntryPoints::TexParameterFloat(GLenum target, GLenum name, GLfloat value) { glTexParameterf(target, name, value); }

void GlEntryPoints::TexParameterFloatArray(GLenum target, GLenum name, std::span<const GLfloat> values) {
    RequireElements(values.size());
    // GL reads as many floats as the parameter calls for and never learns the span's size. The
    // border colour is read as four, so a shorter span would be read past its end.
    if (name == GL_TEXTURE_BORDER_COLOR && values.size() < 4) {
        throw IndexOutOfRangeError("the border colour needs four values");
    }
    glTexParameterfv(target, name, values.data());
}

void GlEntryPoints::TexParameterInt(GLenum target, GLenum name, GLint value) { glTexParameteri(target, name, value); }

// Tests for emptiness only. The texture read-back templates of the class rely on it too, so there
// the caller must still size the array for the whole image.
void GlEntryPoints::RequireElements(std::size_t count) {
    if (count == 0) {
        throw IndexOutOfRangeError("the array is empty");
    }
}

std::size_t GlEntryPoints::PixelBytes(GLenum format, GLenum type) {
    // Packed types hold a whole pixel in one value, so the type alone gives the size: GL_RGBA with
    // GL_UNSIGNED_SHORT_5_5_5_1 takes 2 bytes, not 4 components.
    switch (type) {
    case GL_UNSIGNED_SHORT_5_6_5:
    case GL_UNSIGNED_SHORT_4_4_4_4:
    case GL_UNSIGNED_SHORT_5_5_5_1:
        return 2;
    case GL_UNSIGNED_INT_2_10_10_10_REV:
    case GL_UNSIGNED_INT_10F_11F_11F_REV:
    case GL_UNSIGNED_INT_5_9_9_9_REV:
    case GL_UNSIGNED_INT_24_8:
        return 4;
    default:
        break;
    }
    // For the other types the size is bytes per component times components per pixel: GL_RGBA with
    // GL_HALF_FLOAT gives 4 * 2 = 8. An unknown type or format gives 0, which ReadPixelsByteCount
    // turns into an error.
    std::size_t componentBytes = 0;
    switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE:
        componentBytes = 1;
        break;
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
    case GL_HALF_FLOAT:
    case GL_HALF_FLOAT_OES:
        componentBytes = 2;
        break;
    case GL_UNSIGNED_INT:
    case GL_INT:
    case GL_FLOAT:
        componentBytes = 4;
        break;
    default:
        return 0;
    }
    switch (format) {
    case GL_RED:
    case GL_RED_INTEGER:
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_DEPTH_COMPONENT:
        return componentBytes;
    case GL_RG:
    case GL_RG_INTEGER:
    case GL_LUMINANCE_ALPHA:
        return 2 * componentBytes;
    case GL_RGB:
    case GL_RGB_INTEGER:
    case GL_SRGB_EXT:
        return 3 * componentBytes;
    case GL_RGBA:
    case GL_RGBA_INTEGER:
    case GL_SRGB_ALPHA_EXT:
    case GL_BGRA_EXT:
        return 4 * componentBytes;
    default:
        return 0;
    }
}

std::size_t GlEntryPoints::ReadPixelsByteCount(GLsizei width, GLsizei height, GLenum format, GLenum type) {
    if (width < 0 || height < 0) {
        throw ArgumentOutOfRangeError("a pixel region cannot have a negative size");
    }
    // sRGB formats are uploaded, never read back.
    const bool srgb = format == GL_SRGB_EXT || format == GL_SRGB_ALPHA_EXT;
    const std::size_t pixelBytes = srgb ? 0 : PixelBytes(format, type);
    if (pixelBytes == 0) {
        throw ArgumentError("GL ES cannot read pixels of this format and type");
    }
    // Placed after the format test, so an unreadable pair raises even for an empty region, and
    // before the pack queries, which an empty region does not need. It also keeps height - 1 below
    // from wrapping.
    if (width == 0 || height == 0) {
        return 0;
    }
    const auto alignment = static_cast<std::size_t>(QueryNonNegative(GL_PACK_ALIGNMENT));
    const auto rowLength = static_cast<std::size_t>(QueryNonNegative(GL_PACK_ROW_LENGTH));
    const auto skipRows = static_cast<std::size_t>(QueryNonNegative(GL_PACK_SKIP_ROWS));
    const auto skipPixels = static_cast<std::size_t>(QueryNonNegative(GL_PACK_SKIP_PIXELS));
    // A pack row length of 0 means that rows in memory are as long as the region is wide.
    const std::size_t rowPixels = rowLength > 0 ? rowLength : static_cast<std::size_t>(width);
    std::size_t stride = CheckedMultiply(rowPixels, pixelBytes);
    // Rounds the row up to the pack alignment. Three GL_RGB byte pixels take 9 bytes, and
    // alignment 4 adds 4 - 9 % 4 = 3 to make 12. The test for more than 1 also keeps an alignment
    // of 0 out of the modulo.
    if (alignment > 1 && stride % alignment != 0) {
        stride = CheckedAdd(stride, alignment - stride % alignment);
    }
    // Every row before the last one takes a full stride, skipped rows included. The last row has
    // no padding after it, so it counts only its skipped and read pixels. For 3 x 2 GL_RGB bytes
    // at alignment 4 with no skips that is 1 * 12 + 9 = 21 bytes, not 24.
    const std::size_t fullRows = CheckedMultiply(CheckedAdd(skipRows, static_cast<std::size_t>(height) - 1), stride);
    const std::size_t lastRow = CheckedMultiply(CheckedAdd(skipPixels, static_cast<std::size_t>(width)), pixelBytes);
    return CheckedAdd(fullRows, lastRow);
}

void GlEntryPoints::ReadPixelsBytes(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                                   void* data, std::size_t byteCount) {
    // The pack settings are read from GL at this point, so they must not change between this check
    // and glReadPixels below.
    const std::size_t needed = ReadPixelsByteCount(width, height, format, type);
    if (byteCount < needed) {
        throw ArgumentOutOfRangeError("the array is too small for the pixels read");
    }
    if (needed == 0) {
        return;
    }
    glReadPixels(x, y, width, height, format, type, data);
}

}  // namespace fw
