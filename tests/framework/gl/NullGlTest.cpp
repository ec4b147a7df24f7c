#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/NullGl.h"
#include "tests/support/GlTestContext.h"

namespace {

using fw::GlEntryPoints;
using testsupport::GlSlotsGuard;
using testsupport::GlTestContext;

// One call against a GL whose largest texture side is max; the error GL must answer to it.
struct LimitCase {
    const char* name;
    std::function<void(GLint max)> call;
    GLenum expected;
};

std::vector<LimitCase> LimitCases() {
    const auto image = [](GLenum target, GLint level, GLsizei width, GLsizei height, GLint border) {
        GlEntryPoints::glTexImage2D(target, level, GL_RGBA, width, height, border, GL_RGBA, GL_UNSIGNED_BYTE,
                                    nullptr);
    };
    return {
        {"side at the limit", [=](GLint max) { image(GL_TEXTURE_2D, 0, max, 1, 0); }, GL_NO_ERROR},
        {"width past the limit", [=](GLint max) { image(GL_TEXTURE_2D, 0, max + 1, 1, 0); }, GL_INVALID_VALUE},
        {"height past the limit", [=](GLint max) { image(GL_TEXTURE_2D, 0, 1, max + 1, 0); }, GL_INVALID_VALUE},
        {"level 1 at the full side", [=](GLint max) { image(GL_TEXTURE_2D, 1, max, 1, 0); }, GL_INVALID_VALUE},
        {"negative width", [=](GLint) { image(GL_TEXTURE_2D, 0, -1, 1, 0); }, GL_INVALID_VALUE},
        {"negative level", [=](GLint) { image(GL_TEXTURE_2D, -1, 1, 1, 0); }, GL_INVALID_VALUE},
        {"border", [=](GLint) { image(GL_TEXTURE_2D, 0, 1, 1, 1); }, GL_INVALID_VALUE},
        {"cube face not square", [=](GLint) { image(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, 4, 8, 0); }, GL_INVALID_VALUE},
        {"compressed size negative",
         [](GLint) {
             GlEntryPoints::glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA8_ETC2_EAC, 4, 4, 0, -1, nullptr);
         },
         GL_INVALID_VALUE},
        {"buffer size negative", [](GLint) { GlEntryPoints::glBufferData(GL_ARRAY_BUFFER, -1, nullptr, GL_STATIC_DRAW); },
         GL_INVALID_VALUE},
        {"unpack alignment 3", [](GLint) { GlEntryPoints::glPixelStorei(GL_UNPACK_ALIGNMENT, 3); }, GL_INVALID_VALUE},
        {"renderbuffer past the limit",
         [](GLint max) { GlEntryPoints::glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, max + 1, 1); },
         GL_INVALID_VALUE},
        {"one error kept of two",
         [=](GLint max) {
             image(GL_TEXTURE_2D, 0, max + 1, 1, 0);
             GlEntryPoints::glBufferData(GL_ARRAY_BUFFER, -1, nullptr, GL_STATIC_DRAW);
         },
         GL_INVALID_VALUE},
    };
}

// Runs every case on the GL in the slots (a texture, a buffer and a renderbuffer bound, as the
// framework binds them) and answers the errors, each followed by what glGetError says next.
std::vector<std::string> RunCases() {
    GLint max = 0;
    GlEntryPoints::QueryInteger(GL_MAX_TEXTURE_SIZE, max);
    GLint renderbufferMax = 0;
    GlEntryPoints::QueryInteger(GL_MAX_RENDERBUFFER_SIZE, renderbufferMax);
    EXPECT_EQ(max, renderbufferMax) << "the cases assume one limit for both";
    GLuint names[3] = {};
    GlEntryPoints::glGenTextures(2, names);
    GlEntryPoints::glGenBuffers(1, &names[2]);
    GLuint renderbuffer = 0;
    GlEntryPoints::glGenRenderbuffers(1, &renderbuffer);
    EXPECT_NE(names[0], 0u);
    EXPECT_NE(names[1], names[0]);
    GlEntryPoints::glBindTexture(GL_TEXTURE_2D, names[0]);
    GlEntryPoints::glBindTexture(GL_TEXTURE_CUBE_MAP, names[1]);
    GlEntryPoints::glBindBuffer(GL_ARRAY_BUFFER, names[2]);
    GlEntryPoints::glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    std::vector<std::string> answers;
    for (const LimitCase& c : LimitCases()) {
        c.call(max);
        const GLenum first = GlEntryPoints::glGetError();
        const GLenum then = GlEntryPoints::glGetError();
        answers.push_back(std::string(c.name) + ": " + std::to_string(first) + " then " + std::to_string(then));
    }
    GlEntryPoints::glDeleteTextures(2, names);
    GlEntryPoints::glDeleteBuffers(1, &names[2]);
    GlEntryPoints::glDeleteRenderbuffers(1, &renderbuffer);
    return answers;
}

std::vector<std::string> Expected() {
    std::vector<std::string> answers;
    for (const LimitCase& c : LimitCases()) {
        answers.push_back(std::string(c.name) + ": " + std::to_string(c.expected) + " then 0");
    }
    return answers;
}

class NullGlOnDriver : public testsupport::GlTest {};

// The null GL stands in for a driver in the fuzz harnesses, so it must refuse what a driver refuses:
// the same calls answer the same errors on both, each against its own limit.
TEST_F(NullGlOnDriver, RefusesWhatTheDriverRefuses) {
    {
        GlTestContext::ExpectedGlErrors expected;
        EXPECT_EQ(RunCases(), Expected()) << "on the driver";
    }
    GlSlotsGuard guard;
    fw::InstallNullGl();
    EXPECT_EQ(RunCases(), Expected()) << "on the null GL";
}

TEST(NullGl, BoundsStorageAndAnswersItsLimits) {
    GlSlotsGuard guard;
    fw::InstallNullGl();
    GLint max = 0;
    GlEntryPoints::QueryInteger(GL_MAX_TEXTURE_SIZE, max);
    EXPECT_EQ(max, fw::NullGlLimits::MaxTextureSize);
    GlEntryPoints::glBufferData(GL_ARRAY_BUFFER, fw::NullGlLimits::MaxStorageBytes + 1, nullptr, GL_STATIC_DRAW);
    EXPECT_EQ(GlEntryPoints::glGetError(), static_cast<GLenum>(GL_OUT_OF_MEMORY));
    // A 4096 x 4096 float texture is exactly the bound; one texel row more is past it.
    GlEntryPoints::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, max, max, 0, GL_RGBA, GL_FLOAT, nullptr);
    EXPECT_EQ(GlEntryPoints::glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GlEntryPoints::glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA8_ETC2_EAC, 4, 4, 0,
                                          static_cast<GLsizei>(fw::NullGlLimits::MaxStorageBytes + 1), nullptr);
    EXPECT_EQ(GlEntryPoints::glGetError(), static_cast<GLenum>(GL_OUT_OF_MEMORY));
}

// Uploads read as many bytes as a driver would: rows padded to the unpack alignment, the last row not.
TEST(NullGl, UploadsReadTheBytesADriverReads) {
    GlSlotsGuard guard;
    fw::InstallNullGl();
    // 3 x 2 RGB with alignment 4: a 12-byte first row and a 9-byte last row, 21 bytes in all.
    const std::vector<std::uint8_t> exact(21);
    GlEntryPoints::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, exact.data());
    EXPECT_EQ(GlEntryPoints::glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Other tests of this program leave the driver's threads running: re-run the program to die.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            const std::vector<std::uint8_t> shortByOne(20);
            GlEntryPoints::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, shortByOne.data());
        },
        "heap-buffer-overflow");
}

}  // namespace
