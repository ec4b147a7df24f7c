/*
 * Imitates a GL driver by pointing the entry-point slots at plain functions that share a little
 * state. InstallNullGl first gives each listed slot a do-nothing stub, then replaces some of them
 * with functions that answer queries, hand out names or check their arguments. The upload
 * functions validate sizes, work out how many bytes the caller must supply and touch that memory;
 * failures pass through Record and wait for glGetError. The state is reset by each install, while
 * the version text is kept apart and survives it.
 */
#include "framework/gl/NullGl.h"

#include <utility>

#include "framework/gl/GlEntryPoints.h"

namespace fw {
namespace {

// Declared without a body, so that only function types, which the specialisation below matches,
// can be used.
template <typename F>
struct Silent;

// Splits a function type such as GLenum(GLenum, GLint) into its result and parameters, so that one
// template yields a stub with the exact signature and calling convention a slot needs.
template <typename R, typename... Args>
struct Silent<R(Args...)> {
    static R GL_APIENTRY Call(Args...) {
        // A void stub has nothing to return; other results are value-initialised, which gives 0 or
        // a null pointer.
        if constexpr (!std::is_void_v<R>) {
            return R{};
        }
    }
};

std::string& VersionText() {
    // Built on first use, so SetNullGlVersion works before InstallNullGl as well as after it.
    static std::string text = "OpenGL ES 3.0 stub";
    return text;
}

// What the null GL remembers between calls. GL is used from one thread at a time.
struct State {
    GLenum error = GL_NO_ERROR;
    GLint unpackAlignment = 4;
    // Starts at 1 because GL reserves name 0 for "no object". One counter serves textures,
    // buffers, framebuffers, renderbuffers, shaders and programs, so two kinds never share a name
    // between installs.
    GLuint nextName = 1;
};

State& Current() {
    static State state;
    return state;
}

// GL keeps the first error until it is asked for.
void Record(GLenum error) {
    if (Current().error == GL_NO_ERROR) {
        Current().error = error;
    }
}

GLenum GL_APIENTRY GetError() { return std::exchange(Current().error, GL_NO_ERROR); }

void GL_APIENTRY GetIntegerv(GLenum name, GLint* value) {
    switch (name) {
        case GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS:
        case GL_MAX_VERTEX_ATTRIBS:
            *value = 16;
            break;
        case GL_MAX_TEXTURE_SIZE:
        case GL_MAX_CUBE_MAP_TEXTURE_SIZE:
        case GL_MAX_RENDERBUFFER_SIZE:
            *value = NullGlLimits::MaxTextureSize;
            break;
        case GL_UNPACK_ALIGNMENT:
            *value = Current().unpackAlignment;
            break;
        // The output is written for unlisted names too, so a caller never reads an uninitialised
        // variable.
        default:
            *value = 0;
            break;
    }
}

const GLubyte* GL_APIENTRY GetString(GLenum name) {
    if (name != GL_VERSION || VersionText().empty()) {
        return nullptr;
    }
    // Points into the stored text, so the result is good only until the next SetNullGlVersion.
    return reinterpret_cast<const GLubyte*>(VersionText().c_str());
}

GLenum GL_APIENTRY CheckFramebufferStatus(GLenum) { return GL_FRAMEBUFFER_COMPLETE; }

void GL_APIENTRY GenNames(GLsizei count, GLuint* names) {
    if (count < 0) {
        Record(GL_INVALID_VALUE);
        return;
    }
    // A count of 0 writes nothing and leaves the counter as it was.
    for (GLsizei i = 0; i < count; ++i) {
        names[i] = Current().nextName++;
    }
}

GLuint GL_APIENTRY CreateShader(GLenum) { return Current().nextName++; }

GLuint GL_APIENTRY CreateProgram() { return Current().nextName++; }

// Every shader compiles and every program links, with empty logs and no active inputs.
void GL_APIENTRY GetObjectiv(GLuint, GLenum name, GLint* value) {
    *value = name == GL_COMPILE_STATUS || name == GL_LINK_STATUS ? GL_TRUE : 0;
}

void GL_APIENTRY PixelStorei(GLenum name, GLint value) {
    // Other pixel-store settings are accepted without an error and have no effect here.
    if (name != GL_UNPACK_ALIGNMENT) {
        return;
    }
    // A refused value leaves the earlier alignment in force. ImageBytes divides by the stored one,
    // so it must never become 0.
    if (value != 1 && value != 2 && value != 4 && value != 8) {
        Record(GL_INVALID_VALUE);
        return;
    }
    Current().unpackAlignment = value;
}

// Reads the bytes a driver would copy from the caller: one byte in every eight and the last, which
// lands in any sanitizer's red zone when the buffer is shorter than the count.
void ReadLikeADriver(const void* data, std::int64_t count) {
    // A null pointer is valid for GL uploads that only reserve storage, so there is nothing to
    // read.
    if (data == nullptr || count <= 0) {
        return;
    }
    // Volatile reads stay in the program even though nothing uses what they read.
    const auto* bytes = static_cast<const volatile std::uint8_t*>(data);
    // For a count of 10 this reads bytes 0 and 8, and the line after the loop reads byte 9.
    for (std::int64_t i = 0; i < count; i += 8) {
        (void)bytes[i];
    }
    (void)bytes[count - 1];
}

// The bytes a width x height upload reads: every row but the last padded to the unpack alignment.
std::int64_t ImageBytes(GLsizei width, GLsizei height, std::int64_t pixelBytes) {
    // Without this a height of 0 would give a negative count below.
    if (width == 0 || height == 0) {
        return 0;
    }
    const std::int64_t alignment = Current().unpackAlignment;
    const std::int64_t row = static_cast<std::int64_t>(width) * pixelBytes;
    // Rounds the row up to a multiple of the alignment. A 3x2 image at 3 bytes a pixel and
    // alignment 4 has rows of 9 bytes padded to 12, so the upload reads 12 * 1 + 9 = 21 bytes, not
    // 24.
    const std::int64_t paddedRow = (row + alignment - 1) / alignment * alignment;
    return paddedRow * (height - 1) + row;
}

bool IsCubeFace(GLenum target) {
    // The six face targets are consecutive GL values, so a range test covers them.
    return target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X && target <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z;
}

// The checks a driver makes on a new texture image; records the error and answers false on failure.
bool ValidImage(GLenum target, GLint level, GLsizei width, GLsizei height, GLint border) {
    const GLint max = NullGlLimits::MaxTextureSize;
    GLint levels = 1;
    // Counts the mipmap levels of the largest texture: 4096 shifted by 12 is still 1 and by 13 is
    // 0, so levels ends at 13 and the valid levels are 0 to 12.
    while ((max >> levels) > 0) {
        ++levels;
    }
    // The level tests must stay first: they stop the evaluation before max is shifted by a
    // negative or oversized level. The side limit halves with each level, so level 2 allows at
    // most 1024.
    if (level < 0 || level >= levels || border != 0 || width < 0 || height < 0 || width > (max >> level) ||
        height > (max >> level) || (IsCubeFace(target) && width != height)) {
        Record(GL_INVALID_VALUE);
        return false;
    }
    return true;
}

bool WithinStorage(std::int64_t bytes) {
    // The limit itself is allowed: 4096x4096 at 16 bytes a pixel is exactly 268435456 bytes and
    // passes.
    if (bytes > NullGlLimits::MaxStorageBytes) {
        Record(GL_OUT_OF_MEMORY);
        return false;
    }
    return true;
}

void GL_APIENTRY TexImage2D(GLenum target, GLint level, GLint, GLsizei width, GLsizei height, GLint border,
                            GLenum format, GLenum type, const void* pixels) {
    if (!ValidImage(target, level, width, height, border)) {
        return;
    }
    const auto pixelBytes = static_cast<std::int64_t>(GlEntryPoints::PixelBytes(format, type));
    // When PixelBytes answers 0 for the format and type, the storage check assumes 4 bytes a
    // pixel; the caller's memory is then left unread, since its true length is not known.
    const std::int64_t bytes = ImageBytes(width, height, pixelBytes == 0 ? 4 : pixelBytes);
    if (!WithinStorage(bytes)) {
        return;
    }
    if (pixelBytes != 0) {
        ReadLikeADriver(pixels, bytes);
    }
}

void GL_APIENTRY CompressedTexImage2D(GLenum target, GLint level, GLenum, GLsizei width, GLsizei height,
                                      GLint border, GLsizei imageSize, const void* data) {
    if (!ValidImage(target, level, width, height, border)) {
        return;
    }
    if (imageSize < 0) {
        Record(GL_INVALID_VALUE);
        return;
    }
    // The caller's imageSize is used as it stands, for both the storage limit and the read; it is
    // not compared with the format's block size.
    if (WithinStorage(imageSize)) {
        ReadLikeADriver(data, imageSize);
    }
}

bool ValidRegion(GLint x, GLint y, GLsizei width, GLsizei height) {
    const GLint max = NullGlLimits::MaxTextureSize;
    // Subtracting from max keeps the test free of overflow, which x + width could cause. The sign
    // tests come first, so width and height are not negative by then. An empty region at x = 4096
    // still passes.
    if (x < 0 || y < 0 || width < 0 || height < 0 || x > max - width || y > max - height) {
        Record(GL_INVALID_VALUE);
        return false;
    }
    return true;
}

void GL_APIENTRY TexSubImage2D(GLenum, GLint, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                               GLenum type, const void* pixels) {
    if (ValidRegion(x, y, width, height)) {
        const auto pixelBytes = static_cast<std::int64_t>(GlEntryPoints::PixelBytes(format, type));
        if (pixelBytes != 0) {
            ReadLikeADriver(pixels, ImageBytes(width, height, pixelBytes));
        }
    }
}

void GL_APIENTRY CompressedTexSubImage2D(GLenum, GLint, GLint x, GLint y, GLsizei width, GLsizei height, GLenum,
                                         GLsizei imageSize, const void* data) {
    if (!ValidRegion(x, y, width, height)) {
        return;
    }
    if (imageSize < 0) {
        Record(GL_INVALID_VALUE);
        return;
    }
    ReadLikeADriver(data, imageSize);
}

void GL_APIENTRY BufferData(GLenum, GLsizeiptr size, const void* data, GLenum) {
    if (size < 0) {
        Record(GL_INVALID_VALUE);
        return;
    }
    if (WithinStorage(size)) {
        ReadLikeADriver(data, size);
    }
}

void GL_APIENTRY BufferSubData(GLenum, GLintptr offset, GLsizeiptr size, const void* data) {
    // Written as a subtraction for the same reason as in ValidRegion: offset + size could
    // overflow.
    if (offset < 0 || size < 0 || offset > NullGlLimits::MaxStorageBytes - size) {
        Record(GL_INVALID_VALUE);
        return;
    }
    ReadLikeADriver(data, size);
}

void GL_APIENTRY RenderbufferStorage(GLenum, GLenum, GLsizei width, GLsizei height) {
    if (width < 0 || height < 0 || width > NullGlLimits::MaxTextureSize || height > NullGlLimits::MaxTextureSize) {
        Record(GL_INVALID_VALUE);
    }
}

void GL_APIENTRY RenderbufferStorageMultisample(GLenum target, GLsizei, GLenum format, GLsizei width,
                                                GLsizei height) {
    // The sample count is ignored; only the size is checked.
    RenderbufferStorage(target, format, width, height);
}

}  // namespace

void InstallNullGl() {
// Expands once for each entry in the list, joining ret and params into the function type that
// Silent takes apart. This must run before the assignments below, or it would overwrite them with
// stubs.
#define GL_ENTRY_POINT(load, ret, name, params, alternative) GlEntryPoints::name = &Silent<ret params>::Call;
#include "framework/gl/GlEntryPointList.h"
#undef GL_ENTRY_POINT
    // Also restarts the name counter, so names handed out after a second install can equal earlier
    // ones.
    Current() = State{};
    GlEntryPoints::glGetError = &GetError;
    GlEntryPoints::glGetIntegerv = &GetIntegerv;
    GlEntryPoints::glGetString = &GetString;
    GlEntryPoints::glCheckFramebufferStatus = &CheckFramebufferStatus;
    GlEntryPoints::glGenTextures = &GenNames;
    GlEntryPoints::glGenBuffers = &GenNames;
    GlEntryPoints::glGenFramebuffers = &GenNames;
    GlEntryPoints::glGenRenderbuffers = &GenNames;
    GlEntryPoints::glCreateShader = &CreateShader;
    GlEntryPoints::glCreateProgram = &CreateProgram;
    GlEntryPoints::glGetShaderiv = &GetObjectiv;
    GlEntryPoints::glGetProgramiv = &GetObjectiv;
    GlEntryPoints::glPixelStorei = &PixelStorei;
    GlEntryPoints::glTexImage2D = &TexImage2D;
    GlEntryPoints::glCompressedTexImage2D = &CompressedTexImage2D;
    GlEntryPoints::glTexSubImage2D = &TexSubImage2D;
    GlEntryPoints::glCompressedTexSubImage2D = &CompressedTexSubImage2D;
    GlEntryPoints::glBufferData = &BufferData;
    GlEntryPoints::glBufferSubData = &BufferSubData;
    GlEntryPoints::glRenderbufferStorage = &RenderbufferStorage;
    GlEntryPoints::glRenderbufferStorageMultisample = &RenderbufferStorageMultisample;
    GlEntryPoints::SelectEsApi();
    // Drops extension names left from an earlier load, so none is reported for this GL.
    GlEntryPoints::Extensions.clear();
}

void SetNullGlVersion(std::string text) { VersionText() = std::move(text); }

}  // namespace fw
