#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/base/NativeLibraryLoader.h"
#include "framework/gl/GlApi.h"

namespace fw {

class PlatformGlContext;

// One identifier per entry-point slot, in load order.
enum class GlEntryId : int {
#define GL_ENTRY_POINT(load, ret, name, params, alternative) name,
#include "framework/gl/GlEntryPointList.h"
#undef GL_ENTRY_POINT
    Count
};

namespace detail {

[[noreturn]] void ThrowGlEntryPointMissing(GlEntryId id);

// What an empty slot holds: a function of the slot's signature that raises
// GlEntryPointMissingError naming the entry point, so that calling a function the driver lacks is
// an error at the call and never a jump through a null pointer.
template <GlEntryId Id, typename F>
struct GlMissingEntryPoint;

template <GlEntryId Id, typename R, typename... Args>
struct GlMissingEntryPoint<Id, R(Args...)> {
    static R Call(Args...) { ThrowGlEntryPointMissing(Id); }
};

}  // namespace detail

// Where entry points are looked up. Core functions come from the GL ES library only (EGL's look-up
// answers non-null for names the driver does not implement); extension functions are asked for
// only once the extension string names their extension. Tests substitute their own source.
struct GlSymbolSource {
    using Lookup = std::function<NativeLibraryLoader::NativeFunction(const char* name)>;
    Lookup core;
    Lookup extension;
};

// The framework's binding to GL ES: one plain function-pointer slot per GL function, loaded by
// name once a context is current, plus the driver's extension list and small wrappers that turn
// framework values into GL's pointer arguments with their sizes checked first. Every GL call of
// the framework goes through these slots; tests may install recorders in them.
class GlEntryPoints {
public:
    static constexpr std::int32_t ApiOpenGl = 0x30A2;
    static constexpr std::int32_t ApiOpenGlEs = 0x30A0;

    // The API the slots are loaded for: desktop GL until LoadAllFunctions selects GL ES.
    static inline std::int32_t BoundApi = ApiOpenGl;
    // Extension names as the driver reported them (pieces of the extension string split at each
    // space, empty pieces included); appended to on every load.
    static inline std::vector<std::string> Extensions;
    // The GL ES library's file name.
    static constexpr const char* LibraryName = "libGLESv2.so.2";

#define GL_ENTRY_POINT(load, ret, name, params, alternative) \
    static inline ret(*name) params = &detail::GlMissingEntryPoint<GlEntryId::name, ret params>::Call;
#include "framework/gl/GlEntryPointList.h"
#undef GL_ENTRY_POINT

    // Every slot at once, so that a test can install recorders and put the real ones back.
    struct SlotTable {
#define GL_ENTRY_POINT(load, ret, name, params, alternative) ret(*name) params;
#include "framework/gl/GlEntryPointList.h"
#undef GL_ENTRY_POINT
    };
    static SlotTable CaptureSlots();
    static void RestoreSlots(const SlotTable& slots);
    // Empties every slot.
    static void ClearSlots();

    // True when the slot holds a function rather than its empty stand-in.
    static bool IsLoaded(GlEntryId id);
    static const char* EntryName(GlEntryId id);
    // Names of the slots left empty, for the host to report once the entry points are loaded.
    static std::vector<std::string> EmptySlots();

    // The opened GL ES library, opened on first use; null when it cannot be opened.
    static void* LibraryHandle();

    // Looks the name up in the GL ES library. Absent names give null, or EntryPointNotFoundError
    // when throwIfAbsent is set.
    template <typename F>
    static F* LoadFunction(const char* name, bool throwIfAbsent) {
        void* const library = LibraryHandle();
        if (library == nullptr) {
            throw NotSupportedError(std::string("cannot open the GL ES library ") + LibraryName);
        }
        return NativeLibraryLoader::BindFunction<F>(library, name, throwIfAbsent);
    }

    // Selects GL ES, fills every slot from the GL ES library (absent names leave their slot
    // empty), then reads the extensions. Needs a current context. Raises NotSupportedError when
    // the library cannot be opened.
    static void LoadAllFunctions();
    static void LoadAllFunctions(const GlSymbolSource& source);
    // Appends the driver's extension names and fills the slots that only extensions offer.
    static void LoadExtensions();
    static void LoadExtensions(const GlSymbolSource& source);
    // Fills the framebuffer slots from the framebuffer-object extension.
    static void LoadFramebufferExtEntryPoints(const GlSymbolSource& source);
    static void SelectEsApi() noexcept { BoundApi = ApiOpenGlEs; }
    // True when Extensions holds the name exactly.
    static bool HasExtension(std::string_view name);
    // The look-ups of the real GL ES library and EGL.
    static GlSymbolSource SystemSymbols();

    // A new platform context through NewPlatformContext, or the default one when that is empty.
    static std::unique_ptr<PlatformGlContext> MakePlatformContext();
    static inline std::function<std::unique_ptr<PlatformGlContext>()> NewPlatformContext;

    // glDepthRangef on GL ES, glDepthRange with doubles otherwise.
    static void SetDepthRange(float nearValue, float farValue);
    static void SetUniformInt(GLint location, GLint value);
    // count vec4 values from values; values must hold at least 4 x count floats.
    static void SetUniformVec4Array(GLint location, GLsizei count, std::span<const float> values);
    // The string, or nothing when GL returns none.
    static std::optional<std::string> QueryString(GLenum name);
    static void QueryInteger(GLenum name, GLint& value);
    // For queries answering several integers; values must hold as many as the query writes.
    static void QueryIntegerAt(GLenum name, std::span<GLint> values);
    static void QueryShaderInt(GLuint shader, GLenum name, GLint& value);
    static void QueryProgramInt(GLuint program, GLenum name, GLint& value);
    static std::string ReadShaderLog(GLuint shader);
    static std::string ReadProgramLog(GLuint program);
    // Passes the source with its length in bytes, so that any UTF-8 text arrives whole.
    static void SetShaderSource(GLuint shader, std::string_view source);

    // A new zero-terminated copy (free with delete[]); null for empty text.
    static char* MarshalString(std::string_view text);
    // A new array of copies; null for an empty array. Free with FreeStringArray.
    static char** MarshalStringArray(std::span<const std::string> texts);
    static void FreeStringArray(char** strings, std::size_t count) noexcept;

    static void TexParameterFloat(GLenum target, GLenum name, GLfloat value);
    // An empty array raises IndexOutOfRangeError; the border colour needs four values.
    static void TexParameterFloatArray(GLenum target, GLenum name, std::span<const GLfloat> values);
    static void TexParameterInt(GLenum target, GLenum name, GLint value);

    // Desktop texture read-back into the array (empty slots on GL ES). An empty array raises
    // IndexOutOfRangeError.
    template <typename T>
    static void ReadTexImage(GLenum target, GLint level, GLenum format, GLenum type, std::span<T> data) {
        static_assert(std::is_trivially_copyable_v<T>);
        RequireElements(data.size());
        glGetTexImage(target, level, format, type, data.data());
    }
    template <typename T>
    static void ReadCompressedTexImage(GLenum target, GLint level, std::span<T> data) {
        static_assert(std::is_trivially_copyable_v<T>);
        RequireElements(data.size());
        glGetCompressedTexImage(target, level, data.data());
    }
    // Reads pixels into the array after checking that it holds everything GL will write under the
    // current pack settings. Unknown format and type pairs raise ArgumentError.
    template <typename T>
    static void ReadPixelsInto(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                               std::span<T> data) {
        static_assert(std::is_trivially_copyable_v<T>);
        ReadPixelsBytes(x, y, width, height, format, type, data.data(), data.size_bytes());
    }
    // Bytes glReadPixels writes for the region under the current pack settings.
    static std::size_t ReadPixelsByteCount(GLsizei width, GLsizei height, GLenum format, GLenum type);
    // Bytes of one pixel of a format and type pair as GL ES packs it; 0 for a pair it does not know.
    static std::size_t PixelBytes(GLenum format, GLenum type);

private:
    static void RequireElements(std::size_t count);
    static void ReadPixelsBytes(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                                void* data, std::size_t byteCount);
};

}  // namespace fw
