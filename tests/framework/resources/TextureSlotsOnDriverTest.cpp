/*
 * Checks on a real driver that a texture put in a slot is what a shader reads from the matching
 * unit. A texture is uploaded, stored in the device's slots and applied, the samplers are applied,
 * and the probe then draws with one unit and reads a pixel back. The probe leaves texture bindings
 * and samplers alone, so its result shows the state the two apply calls left behind. Creating
 * textures and probes issues GL calls at once, so both need a current context.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "framework/graphics/GfxCapabilities.h"
#include "framework/graphics/GlApi.h"
#include "framework/graphics/GlEntryPoints.h"
#include "framework/resources/SamplerSettings.h"
#include "tests/support/DeviceFacade.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/StubTexture.h"

namespace fw {
namespace {

using Gl = GlEntryPoints;
using Rgba = std::array<std::uint8_t, 4>;

// The vertex index alone gives the corners: 0 becomes (-1, -1), 1 becomes (3, -1) and 2 becomes
// (-1, 3). That triangle contains the whole -1 to 1 square. The version directive must stay
// directly after the opening parenthesis, since GLSL ES wants it on the first line.
constexpr const char* kVertexShader = R"(#version 300 es
void main() {
    // One triangle that covers the whole viewport, without vertex data.
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Every fragment samples the middle of the image. The test textures are of one colour, so the
// filter in use cannot alter the result, only whether the texture is complete.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D image;
out vec4 color;
void main() { color = texture(image, vec2(0.5, 0.5)); }
)";

// A failed compile is reported with the driver's log but does not stop the test; the shader name
// is returned either way and the caller has to delete it.
GLuint Compile(GLenum stage, const char* source) {
    const GLuint shader = Gl::glCreateShader(stage);
    Gl::SetShaderSource(shader, source);
    Gl::glCompileShader(shader);
    GLint compiled = GL_FALSE;
    Gl::QueryShaderInt(shader, GL_COMPILE_STATUS, compiled);
    EXPECT_EQ(compiled, GL_TRUE) << Gl::ReadShaderLog(shader);
    return shader;
}

// Draws one full-viewport triangle into a small framebuffer of its own, sampling one texture unit,
// and reads the colour back.
class SamplingProbe {
public:
    SamplingProbe() {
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
        // Eight bits per channel let 0 and 255 come back exactly, so colours can be compared
        // without a tolerance.
        Gl::glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 4, 4);
        Gl::glGenFramebuffers(1, &framebuffer_);
        Gl::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        Gl::glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
        // Draws into an incomplete framebuffer fail, and the pixels read back would then say
        // nothing about the textures.
        EXPECT_EQ(Gl::glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    }
    // The context must still be current here. The program may be in use from the last Sample; GL
    // then only marks it and its attached shaders for deletion and frees them once another program
    // takes its place.
    ~SamplingProbe() {
        Gl::glDeleteFramebuffers(1, &framebuffer_);
        Gl::glDeleteRenderbuffers(1, &colorBuffer_);
        Gl::glDeleteProgram(program_);
        Gl::glDeleteShader(vertex_);
        Gl::glDeleteShader(fragment_);
    }
    // A copy would hold the same GL names, and both destructors would delete them.
    SamplingProbe(const SamplingProbe&) = delete;
    SamplingProbe& operator=(const SamplingProbe&) = delete;

    // Binds its own framebuffer, viewport and program on each call, because code run between two
    // samples may have changed them.
    Rgba Sample(std::int32_t unit) {
        Gl::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        Gl::glViewport(0, 0, 4, 4);
        Gl::glUseProgram(program_);
        // A sampler uniform takes the plain unit index, such as 33, and not GL_TEXTURE0 + 33.
        Gl::SetUniformInt(Gl::glGetUniformLocation(program_, "image"), unit);
        Gl::glDrawArrays(GL_TRIANGLES, 0, 3);
        Rgba pixel{};
        // Reads the single pixel at (1, 1), whose four bytes fill the array exactly. The triangle
        // covers the whole target, so any pixel would do.
        Gl::ReadPixelsInto(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, std::span<std::uint8_t>(pixel));
        return pixel;
    }

private:
    GLuint program_ = 0;
    GLuint vertex_ = 0;
    GLuint fragment_ = 0;
    GLuint colorBuffer_ = 0;
    GLuint framebuffer_ = 0;
};

// A 2 x 2 texture of one colour, made with raw GL; its default minification filter asks for mip
// levels it does not have, so it samples as black until a sampler is applied.
std::int32_t MakeSolidTexture(const Rgba& color) {
    // Four texels of four bytes make 16. The index modulo 4 below repeats the channels, so byte 6
    // receives color[2], the blue of the second texel.
    std::array<std::uint8_t, 16> texels{};
    for (std::size_t i = 0; i < texels.size(); ++i) {
        texels[i] = color[i % 4];
    }
    GLuint name = 0;
    // The upload borrows unit 0 and leaves its 2D binding at zero. A slot set does not see this,
    // so create textures before applying anything to slot 0.
    Gl::glActiveTexture(GL_TEXTURE0);
    Gl::glGenTextures(1, &name);
    Gl::glBindTexture(GL_TEXTURE_2D, name);
    Gl::glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    Gl::glBindTexture(GL_TEXTURE_2D, 0);
    return static_cast<std::int32_t>(name);
}

// Adds nothing to the shared GL fixture; it only gives these tests a suite name of their own.
class TextureSlotsOnDriver : public testsupport::GlTest {};

TEST_F(TextureSlotsOnDriver, TextureInAHighSlotIsSampledFromThatUnit) {
    GLint units = 0;
    Gl::QueryInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, units);
    // Slot 33 has to exist and differ from the last unit, which is at least 40 once this check is
    // passed.
    if (units <= 40) {
        GTEST_SKIP() << "the driver offers only " << units << " texture units";
    }
    testsupport::DeviceFacade device(units);
    SamplingProbe probe;
    const Rgba green{0, 255, 0, 255};
    const Rgba red{255, 0, 0, 255};
    const auto low = testsupport::StubTexture::Make(device.Device(), MakeSolidTexture(green), GL_TEXTURE_2D);
    const auto high = testsupport::StubTexture::Make(device.Device(), MakeSolidTexture(red), GL_TEXTURE_2D);

    // Slot 1 applied first, then slot 33, whose change alone must reach GL.
    device.GetTextures().SetTexture(1, low);
    device.GetTextures().Apply(device);
    device.Samplers().ApplyToGl(device);
    device.GetTextures().SetTexture(33, high);
    // The sampler for unit 33 is set along with its texture; without a suitable filter the texture
    // would read as black, as the last test shows.
    device.Samplers().Set(33, SamplerSettings::PresetNearestEdge());
    device.GetTextures().Apply(device);
    device.Samplers().ApplyToGl(device);

    EXPECT_EQ(probe.Sample(33), red);
    EXPECT_EQ(probe.Sample(1), green);
    // One bind each for slots 1 and 33: the second apply must not bind slot 1 again.
    EXPECT_EQ(device.TextureBinds(), 2);

    // Moving the red texture to the last unit: the old unit is left as it was, the new one samples it.
    device.GetTextures().SetTexture(units - 1, high);
    device.GetTextures().Apply(device);
    device.Samplers().ApplyToGl(device);
    // Red proves that the highest unit the driver offers can be reached through its slot.
    EXPECT_EQ(probe.Sample(units - 1), red);
}

TEST_F(TextureSlotsOnDriver, WithoutAnAppliedSamplerTheTextureIsIncomplete) {
    testsupport::DeviceFacade device(4);
    SamplingProbe probe;
    const auto texture =
        testsupport::StubTexture::Make(device.Device(), MakeSolidTexture({255, 255, 255, 255}), GL_TEXTURE_2D);
    device.GetTextures().SetTexture(2, texture);
    device.GetTextures().Apply(device);
    // The texture is bound, yet it has one level while its filter asks for more, so the shader
    // reads opaque black.
    EXPECT_EQ(probe.Sample(2), (Rgba{0, 0, 0, 255}));
    device.Samplers().ApplyToGl(device);
    // Only the sampler changed between the two draws, so the change from black to white is due to
    // it alone.
    EXPECT_EQ(probe.Sample(2), (Rgba{255, 255, 255, 255}));
}

}  // namespace
}  // namespace fw
