/*
 * Checks the static GlEntryPoints table at two levels. The GlEntryPointsOnDriver tests go through
 * the loaded slots to a real GL ES driver and compare queries, shader sources, logs and pixel
 * reads with what GL itself reports. The plain TEST cases put recording functions in slots, empty
 * the slots or install a factory, so that the wrappers' own argument handling shows without a
 * driver call. Slots, BoundApi, NewPlatformContext and the Recorded fields are static and shared
 * between tests, so each plain test that overwrites slots declares a GlSlotsGuard first.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/gl/GlEntryPointMissingError.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/GlVersion.h"
#include "tests/support/GlTestContext.h"

namespace {

using fw::GlEntryId;
using fw::GlEntryPoints;
using testsupport::GlSlotsGuard;
using testsupport::GlTestContext;

// Adds nothing to GlTest; TEST_F takes its suite name from the fixture class, so this only gives
// the driver tests a suite of their own, apart from the plain GlEntryPoints suite below.
class GlEntryPointsOnDriver : public testsupport::GlTest {};

TEST_F(GlEntryPointsOnDriver, LoadsCoreSlotsAndLeavesDesktopOnesEmpty) {
    EXPECT_EQ(GlEntryPoints::BoundApi, GlEntryPoints::ApiOpenGlEs);
    for (const GlEntryId id : {GlEntryId::glViewport, GlEntryId::glClearDepthf, GlEntryId::glDepthRangef,
                               GlEntryId::glFlush, GlEntryId::glBlitFramebuffer, GlEntryId::glBlendFuncSeparatei,
                               GlEntryId::glVertexAttribDivisor, GlEntryId::glInvalidateFramebuffer,
                               GlEntryId::glDebugMessageCallback}) {
        EXPECT_TRUE(GlEntryPoints::IsLoaded(id)) << GlEntryPoints::EntryName(id);
    }
    // Names GL ES does not have: the library does not export them, so their slots stay empty.
    for (const GlEntryId id : {GlEntryId::glDepthRange, GlEntryId::glDrawBuffer, GlEntryId::glGetTexImage,
                               GlEntryId::glGetCompressedTexImage, GlEntryId::glResolveMultisampleFramebuffer}) {
        EXPECT_FALSE(GlEntryPoints::IsLoaded(id)) << GlEntryPoints::EntryName(id);
    }
}

// The vector comparison also fixes the order of EmptySlots(). A slot added to the table that GL ES
// does not export has to be added here, at its place in that order.
TEST_F(GlEntryPointsOnDriver, EmptySlotsAreExactlyTheNamesGlEsLacks) {
    EXPECT_EQ(GlEntryPoints::EmptySlots(),
              (std::vector<std::string>{"glDepthRange", "glDrawBuffer", "glGetTexImage", "glGetCompressedTexImage",
                                        "glResolveMultisampleFramebuffer"}));
    // The second argument decides how a missing name is reported: false gives a null pointer, true
    // throws EntryPointNotFoundError. A name that exists is returned as a usable pointer.
    EXPECT_NE(GlEntryPoints::LoadFunction<void()>("glFlush", false), nullptr);
    EXPECT_EQ(GlEntryPoints::LoadFunction<void()>("glNoSuchFunction", false), nullptr);
    EXPECT_THROW(GlEntryPoints::LoadFunction<void()>("glNoSuchFunction", true), fw::EntryPointNotFoundError);
}

// GL ES version text starts with "OpenGL ES " before the number, so Parse has to find 3.2 behind a
// prefix instead of at the first character. The raw text is printed when a number differs.
TEST_F(GlEntryPointsOnDriver, VersionTextParsesToThreeTwo) {
    const auto text = GlEntryPoints::QueryString(GL_VERSION);
    ASSERT_TRUE(text.has_value());
    const fw::GlVersion version = fw::GlVersion::Parse(*text);
    EXPECT_EQ(version.Major, 3) << *text;
    EXPECT_EQ(version.Minor, 2) << *text;
}

TEST_F(GlEntryPointsOnDriver, ExtensionListIsTheDriverStringSplitAtSpaces) {
    const auto text = GlEntryPoints::QueryString(GL_EXTENSIONS);
    ASSERT_TRUE(text.has_value());
    // Joining the parsed names with single spaces must rebuild the driver string byte for byte.
    // That catches a lost, reordered or empty entry, which a check of the list size alone could
    // miss.
    std::string joined;
    for (std::size_t i = 0; i < GlEntryPoints::Extensions.size(); ++i) {
        joined += (i == 0 ? "" : " ") + GlEntryPoints::Extensions[i];
    }
    EXPECT_EQ(joined, *text);
    EXPECT_TRUE(GlEntryPoints::HasExtension("GL_KHR_debug"));
    // The name without its last letter is a prefix of a listed extension, so this fails if
    // HasExtension searches for a substring instead of comparing whole names.
    EXPECT_FALSE(GlEntryPoints::HasExtension("GL_KHR_debu"));
}

TEST_F(GlEntryPointsOnDriver, CallingAnEmptySlotRaisesANamedError) {
    ASSERT_FALSE(GlEntryPoints::IsLoaded(GlEntryId::glGetTexImage));
    // Sixteen bytes hold four RGBA pixels, so the buffer is not empty and the call gets as far as
    // the missing slot instead of failing on its array.
    std::vector<std::uint8_t> pixels(16);
    try {
        GlEntryPoints::ReadTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, std::span<std::uint8_t>(pixels));
        ADD_FAILURE() << "an empty slot must raise";
    } catch (const fw::GlEntryPointMissingError& error) {
        EXPECT_EQ(error.EntryPoint(), "glGetTexImage");
        EXPECT_NE(std::string(error.what()).find("glGetTexImage"), std::string::npos);
    }
    // The desktop depth range is never reached on GL ES.
    EXPECT_NO_THROW(GlEntryPoints::SetDepthRange(0.0f, 1.0f));
    // Here the slot is called directly, without a wrapper. The error it raises must also be
    // catchable as InvalidOperationError, so callers can handle it without knowing the more
    // specific type.
    EXPECT_THROW(GlEntryPoints::glDrawBuffer(GL_BACK), fw::InvalidOperationError);
}

// Non-ASCII text in a comment: counting characters instead of bytes would cut the closing brace.
constexpr const char* ShaderWithUtf8Comment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "out vec4 colour;\n"
    "// fen\xC3\xAAtre, \xE6\x97\xA5\xE6\x9C\xAC, \xF0\x9F\x8E\xAE\n"
    "void main() { colour = vec4(1.0); }";

// The comment in the source holds one two-byte, two three-byte and one four-byte character, so it
// has 8 more bytes than characters. A length counted in characters would drop the last 8 bytes,
// "(1.0); }", and the shader would not compile.
TEST_F(GlEntryPointsOnDriver, ShaderSourceWithUtf8CompilesWhole) {
    const GLuint shader = GlEntryPoints::glCreateShader(GL_FRAGMENT_SHADER);
    ASSERT_NE(shader, 0u);
    GlEntryPoints::SetShaderSource(shader, ShaderWithUtf8Comment);
    GLint length = 0;
    GlEntryPoints::QueryShaderInt(shader, GL_SHADER_SOURCE_LENGTH, length);
    // GL counts the terminating zero in GL_SHADER_SOURCE_LENGTH, while std::string::size() does
    // not, hence the added one.
    EXPECT_EQ(static_cast<std::size_t>(length), std::string(ShaderWithUtf8Comment).size() + 1);
    GlEntryPoints::glCompileShader(shader);
    GLint compiled = 0;
    GlEntryPoints::QueryShaderInt(shader, GL_COMPILE_STATUS, compiled);
    EXPECT_EQ(compiled, GL_TRUE) << GlEntryPoints::ReadShaderLog(shader);
    GlEntryPoints::glDeleteShader(shader);
}

// The undeclared function makes the compile fail on purpose, so that there is a log to read. GL's
// log length includes the terminating zero, which must not end up inside the returned string.
TEST_F(GlEntryPointsOnDriver, LogsAreReadWholeOrEmpty) {
    const GLuint shader = GlEntryPoints::glCreateShader(GL_VERTEX_SHADER);
    GlEntryPoints::SetShaderSource(shader, "#version 300 es\nvoid main() { undefinedThing(); }");
    GlEntryPoints::glCompileShader(shader);
    const std::string log = GlEntryPoints::ReadShaderLog(shader);
    EXPECT_NE(log.find("undefinedThing"), std::string::npos) << log;
    EXPECT_EQ(log.find('\0'), std::string::npos);
    GlEntryPoints::glDeleteShader(shader);

    const GLuint program = GlEntryPoints::glCreateProgram();
    // A program that was never linked has nothing to report; the wrapper must turn that into an
    // empty string instead of failing on a zero length.
    EXPECT_EQ(GlEntryPoints::ReadProgramLog(program), "");
    GlEntryPoints::glDeleteProgram(program);
}

// Draws into a 3 by 2 renderbuffer of its own, so the size and colour of the pixels are known
// whatever the default framebuffer looks like. The byte counts checked below depend on the
// context's pack state as well as on the arguments.
TEST_F(GlEntryPointsOnDriver, ReadPixelsChecksTheArrayAgainstPackSettings) {
    GLuint renderbuffer = 0;
    GLuint framebuffer = 0;
    GlEntryPoints::glGenRenderbuffers(1, &renderbuffer);
    GlEntryPoints::glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    GlEntryPoints::glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 3, 2);
    GlEntryPoints::glGenFramebuffers(1, &framebuffer);
    GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GlEntryPoints::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    ASSERT_EQ(GlEntryPoints::glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    GlEntryPoints::glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    GlEntryPoints::glClear(GL_COLOR_BUFFER_BIT);

    // Three RGBA pixels take 12 bytes, already a multiple of the pack alignment of 4, so two rows
    // need 24 bytes with no padding.
    EXPECT_EQ(GlEntryPoints::ReadPixelsByteCount(3, 2, GL_RGBA, GL_UNSIGNED_BYTE), 24u);
    std::vector<std::uint32_t> pixels(6, 0);
    GlEntryPoints::ReadPixelsInto(0, 0, 3, 2, GL_RGBA, GL_UNSIGNED_BYTE, std::span<std::uint32_t>(pixels));
    for (const std::uint32_t pixel : pixels) {
        // Red with full alpha is stored as the bytes FF 00 00 FF. They read the same in both
        // directions, so the expected number does not depend on byte order.
        EXPECT_EQ(pixel, 0xFF0000FFu);
    }
    // Five 32-bit elements are 20 bytes against the 24 needed. The size must be compared in bytes,
    // not elements, and before GL writes, which is why the array is checked for zeros afterwards.
    std::vector<std::uint32_t> tooSmall(5, 0);
    EXPECT_THROW(GlEntryPoints::ReadPixelsInto(0, 0, 3, 2, GL_RGBA, GL_UNSIGNED_BYTE, std::span<std::uint32_t>(tooSmall)),
                 fw::ArgumentOutOfRangeError);
    EXPECT_EQ(tooSmall, std::vector<std::uint32_t>(5, 0));

    // Rows padded to eight bytes and a longer row length both enlarge what GL writes.
    GlEntryPoints::glPixelStorei(GL_PACK_ALIGNMENT, 8);
    // An RGB row of 3 pixels is 9 bytes, padded to 16. Only the step from one row to the next is
    // padded, so the last row adds just its own 9 bytes: 25 in all, not 32.
    EXPECT_EQ(GlEntryPoints::ReadPixelsByteCount(3, 2, GL_RGB, GL_UNSIGNED_BYTE), 16u + 9u);
    GlEntryPoints::glPixelStorei(GL_PACK_ALIGNMENT, 4);
    GlEntryPoints::glPixelStorei(GL_PACK_ROW_LENGTH, 10);
    // With a row length of 10 pixels the second row starts 40 bytes in, and its 3 pixels end 12
    // bytes later, giving 52.
    EXPECT_EQ(GlEntryPoints::ReadPixelsByteCount(3, 2, GL_RGBA, GL_UNSIGNED_BYTE), 40u + 12u);
    // Pack settings belong to the context and outlive the test body. Zero is GL's default and
    // means that rows are as long as the width being read.
    GlEntryPoints::glPixelStorei(GL_PACK_ROW_LENGTH, 0);

    EXPECT_THROW(GlEntryPoints::ReadPixelsByteCount(-1, 2, GL_RGBA, GL_UNSIGNED_BYTE), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(GlEntryPoints::ReadPixelsByteCount(1, 1, 0x1234, GL_UNSIGNED_BYTE), fw::ArgumentError);

    GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GlEntryPoints::glDeleteFramebuffers(1, &framebuffer);
    GlEntryPoints::glDeleteRenderbuffers(1, &renderbuffer);
}

// GL writes as many integers as the queried name has and knows nothing of the array's size.
// GL_VIEWPORT has four, so an array of three and a single integer must both be refused before the
// call, though with different error types.
TEST_F(GlEntryPointsOnDriver, IntegerQueriesCheckHowManyValuesGlWrites) {
    std::array<GLint, 4> viewport{};
    GlEntryPoints::QueryIntegerAt(GL_VIEWPORT, viewport);
    std::array<GLint, 3> shortArray{};
    EXPECT_THROW(GlEntryPoints::QueryIntegerAt(GL_VIEWPORT, shortArray), fw::ArgumentOutOfRangeError);
    GLint single = 0;
    EXPECT_THROW(GlEntryPoints::QueryInteger(GL_VIEWPORT, single), fw::ArgumentError);
    GlEntryPoints::QueryInteger(GL_MAX_TEXTURE_SIZE, single);
    EXPECT_GT(single, 0);
}

TEST_F(GlEntryPointsOnDriver, DebugCallbackSeesGlErrors) {
    GlTestContext::ExpectedGlErrors expected;
    GlEntryPoints::glEnable(0xFFFF);
    EXPECT_EQ(expected.Count(), 1);
    EXPECT_FALSE(expected.LastMessage().empty());
}

// Recorders installed in the slots see exactly what the wrappers pass on.
struct Recorded {
    // Static because a GL slot holds a plain function pointer, which cannot carry a recorder
    // object. The values stay from one test to the next, so a test that compares the whole list
    // clears it first.
    static inline std::vector<std::string> calls;
    static inline GLint shaderLength = -1;
    static inline std::string shaderText;
};

void GL_APIENTRY RecordDepthRangef(GLfloat nearValue, GLfloat farValue) {
    Recorded::calls.push_back("f " + std::to_string(nearValue) + " " + std::to_string(farValue));
}
void GL_APIENTRY RecordDepthRange(double nearValue, double farValue) {
    Recorded::calls.push_back("d " + std::to_string(nearValue) + " " + std::to_string(farValue));
}
void GL_APIENTRY RecordShaderSource(GLuint, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
    // A fatal assertion returns from this function only, leaving the previously recorded length
    // and text in place; the calling test goes on.
    ASSERT_EQ(count, 1);
    Recorded::shaderLength = lengths[0];
    // The text is copied by the passed length, not up to a terminating zero, so a wrong length
    // shows up as wrong text too.
    Recorded::shaderText.assign(strings[0], static_cast<std::size_t>(lengths[0]));
}

// Both recorders are installed at once, and the letters "f" and "d" tell which slot SetDepthRange
// chose from BoundApi. The values 0.25 and 0.5 are exact in binary, so widening them to double
// does not change the printed digits.
TEST(GlEntryPoints, DepthRangeTakesTheFloatFormOnGlEs) {
    GlSlotsGuard guard;
    Recorded::calls.clear();
    GlEntryPoints::glDepthRangef = &RecordDepthRangef;
    GlEntryPoints::glDepthRange = &RecordDepthRange;
    GlEntryPoints::BoundApi = GlEntryPoints::ApiOpenGlEs;
    GlEntryPoints::SetDepthRange(0.0f, 1.0f);
    GlEntryPoints::BoundApi = GlEntryPoints::ApiOpenGl;
    GlEntryPoints::SetDepthRange(0.25f, 0.5f);
    EXPECT_EQ(Recorded::calls, (std::vector<std::string>{"f 0.000000 1.000000", "d 0.250000 0.500000"}));
}

TEST(GlEntryPoints, ShaderSourceLengthCountsBytes) {
    GlSlotsGuard guard;
    GlEntryPoints::glShaderSource = &RecordShaderSource;
    // The text has 20 characters but 23 bytes, since the last two take two and three bytes, so the
    // two ways of counting cannot give the same length.
    const std::string source = "void main() {} // \xC3\xA9\xE6\x97\xA5";
    GlEntryPoints::SetShaderSource(7, source);
    EXPECT_EQ(Recorded::shaderLength, static_cast<GLint>(source.size()));
    EXPECT_EQ(Recorded::shaderText, source);
}

// An empty string becomes a null pointer, not a pointer to a lone zero, both on its own and as an
// array element. An empty list gives a null array.
TEST(GlEntryPoints, MarshalledStringsAreZeroTerminatedCopies) {
    EXPECT_EQ(GlEntryPoints::MarshalString(""), nullptr);
    EXPECT_EQ(GlEntryPoints::MarshalStringArray({}), nullptr);
    const std::vector<std::string> texts = {"a", "", "\xC3\xA9t\xC3\xA9"};
    char** const strings = GlEntryPoints::MarshalStringArray(texts);
    ASSERT_NE(strings, nullptr);
    EXPECT_STREQ(strings[0], "a");
    EXPECT_EQ(strings[1], nullptr);
    EXPECT_STREQ(strings[2], "\xC3\xA9t\xC3\xA9");
    // The array holds no count of its own, so the caller passes the same size it was built with.
    // The null second element must be accepted here.
    GlEntryPoints::FreeStringArray(strings, texts.size());
}

TEST(GlEntryPoints, ArrayWrappersRejectShortArraysBeforeGl) {
    GlSlotsGuard guard;
    GlEntryPoints::ClearSlots();  // any GL call would raise GlEntryPointMissingError instead
    EXPECT_THROW(GlEntryPoints::TexParameterFloatArray(GL_TEXTURE_2D, GL_TEXTURE_MIN_LOD, {}), fw::IndexOutOfRangeError);
    const std::array<float, 3> three{};
    // A border colour has four components, so three floats are one short, whereas other parameters
    // need only one.
    EXPECT_THROW(GlEntryPoints::TexParameterFloatArray(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, three),
                 fw::IndexOutOfRangeError);
    const std::array<float, 7> seven{};
    // Two vec4 values need 8 floats and 7 are given. A negative count is refused with the same
    // error.
    EXPECT_THROW(GlEntryPoints::SetUniformVec4Array(0, 2, seven), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(GlEntryPoints::SetUniformVec4Array(0, -1, seven), fw::ArgumentOutOfRangeError);
    std::vector<std::uint8_t> none;
    EXPECT_THROW(GlEntryPoints::ReadCompressedTexImage(GL_TEXTURE_2D, 0, std::span<std::uint8_t>(none)),
                 fw::IndexOutOfRangeError);
    // One vec4 needs 4 of the 7 floats, so the check passes and the call reaches the empty slot.
    // This shows that the earlier errors came from the array checks and not from the slots.
    EXPECT_THROW(GlEntryPoints::SetUniformVec4Array(0, 1, seven), fw::GlEntryPointMissingError);
}

TEST(GlEntryPoints, MakePlatformContextUsesTheInstalledFactory) {
    int made = 0;
    GlEntryPoints::NewPlatformContext = [&made]() -> std::unique_ptr<fw::PlatformGlContext> {
        ++made;
        return nullptr;
    };
    EXPECT_EQ(GlEntryPoints::MakePlatformContext(), nullptr);
    // The factory is static and captures a local by reference, so it has to be removed before the
    // test returns, or a later call would touch a dead variable.
    GlEntryPoints::NewPlatformContext = nullptr;
    EXPECT_EQ(made, 1);
}

}  // namespace
