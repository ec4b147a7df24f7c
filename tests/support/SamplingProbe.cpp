/*
 * Finds the colour a texture unit delivers by drawing with a constant texture lookup into private
 * 4 x 4 storage and reading one pixel. The constructor builds the program and framebuffer once,
 * Sample reuses them for each draw, and the destructor deletes them, so the GL context they were
 * made in must be current throughout. Compile and link errors and an incomplete framebuffer are
 * reported as non-fatal test failures, so construction carries on after them.
 */
#include "tests/support/SamplingProbe.h"

#include <gtest/gtest.h>

#include <span>

#include "framework/gl/GlEntryPoints.h"

namespace testsupport {
namespace {

using Gl = fw::GlEntryPoints;

// The corners come from the vertex number: 0 gives (-1, -1), 1 gives (3, -1) and 2 gives (-1, 3).
// The triangle reaches past the viewport, and clipping leaves the whole square covered.
constexpr const char* kVertexShader = R"(#version 300 es
void main() {
    // One triangle that covers the whole viewport, without vertex data.
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Every fragment looks up the same coordinate, so it does not matter which covered pixel is read
// back.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D image;
out vec4 color;
void main() { color = texture(image, vec2(0.5, 0.5)); }
)";

// A failed compile adds the shader log to the test's output, but the name is still returned and
// the caller must delete it.
GLuint Compile(GLenum stage, const char* source) {
    const GLuint shader = Gl::glCreateShader(stage);
    Gl::SetShaderSource(shader, source);
    Gl::glCompileShader(shader);
    GLint compiled = GL_FALSE;
    Gl::QueryShaderInt(shader, GL_COMPILE_STATUS, compiled);
    EXPECT_EQ(compiled, GL_TRUE) << Gl::ReadShaderLog(shader);
    return shader;
}

}  // namespace

SamplingProbe::SamplingProbe() {
    program_ = Gl::glCreateProgram();
    vertex_ = Compile(GL_VERTEX_SHADER, kVertexShader);
    fragment_ = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    Gl::glAttachShader(program_, vertex_);
    Gl::glAttachShader(program_, fragment_);
    Gl::glLinkProgram(program_);
    GLint linked = GL_FALSE;
    Gl::QueryProgramInt(program_, GL_LINK_STATUS, linked);
    EXPECT_EQ(linked, GL_TRUE) << Gl::ReadProgramLog(program_);

    Gl::glGenRenderbuffers(1, &colorBuffer_);
    Gl::glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    Gl::glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 4, 4);
    Gl::glGenFramebuffers(1, &framebuffer_);
    Gl::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    Gl::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    EXPECT_EQ(Gl::glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
}

// GL keeps an attached shader until its program lets go of it, and a current program until another
// replaces it, so these deletes may take effect later.
SamplingProbe::~SamplingProbe() {
    Gl::glDeleteFramebuffers(1, &framebuffer_);
    Gl::glDeleteRenderbuffers(1, &colorBuffer_);
    Gl::glDeleteProgram(program_);
    Gl::glDeleteShader(vertex_);
    Gl::glDeleteShader(fragment_);
}

// Binds its framebuffer, viewport and program on each call because the test may have changed them
// in between, and leaves them bound afterwards.
SamplingProbe::Rgba SamplingProbe::Sample(std::int32_t unit) {
    Gl::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    Gl::glViewport(0, 0, 4, 4);
    Gl::glUseProgram(program_);
    // A sampler uniform takes the plain unit index (0, 1, ...), not GL_TEXTURE0 plus the index.
    Gl::SetUniformInt(Gl::glGetUniformLocation(program_, "image"), unit);
    Gl::glDrawArrays(GL_TRIANGLES, 0, 3);
    Rgba pixel{};
    Gl::ReadPixelsInto(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, std::span<std::uint8_t>(pixel));
    return pixel;
}

std::int32_t SamplingProbe::MakeSolidTexture(const Rgba& color) {
    std::array<std::uint8_t, 16> texels{};
    // Repeats the four channels over four texels: i = 6 takes color[2], the blue of the second
    // texel.
    for (std::size_t i = 0; i < texels.size(); ++i) {
        texels[i] = color[i % 4];
    }
    GLuint name = 0;
    // Unit 0 stays active and loses its earlier 2-D binding. The caller owns the returned name.
    Gl::glActiveTexture(GL_TEXTURE0);
    Gl::glGenTextures(1, &name);
    Gl::glBindTexture(GL_TEXTURE_2D, name);
    Gl::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    Gl::glBindTexture(GL_TEXTURE_2D, 0);
    return static_cast<std::int32_t>(name);
}

}  // namespace testsupport
