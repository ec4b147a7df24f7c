/*
 * Checks how a shader object obtains, keeps and gives up its GL shader name. A test builds shaders
 * from source text on a fresh device, asks for the GL name, which triggers the compile, and then
 * looks at GL itself, at a spy that counts GL calls, or at the device's queue of names waiting for
 * deletion. The last two tests go through the device's program table, because attribute locations
 * and sampler uniforms exist only once a vertex and a pixel shader are linked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/base/Errors.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/LinkedProgram.h"
#include "framework/resources/LinkedProgramTable.h"
#include "tests/support/GlSpy.h"
#include "tests/support/GlTestContext.h"
#include "tools/writers/TestShaders.h"

namespace fw {
namespace {

// Builds the queue entry expected for a shader: the name in the high 32 bits and 2 in the low
// ones, so name 7 gives 0x0000000700000002. The name is widened first because shifting a 32-bit
// value by 32 is undefined.
constexpr std::uint64_t ShaderEntry(std::uint32_t name) { return static_cast<std::uint64_t>(name) << 32 | 2; }

class GpuShaderOnGl : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        device_ = RenderDevice::Create();
    }
    void TearDown() override {
        // The device goes before the base class tears down, the reverse of the order in SetUp.
        device_->Dispose();
        device_.reset();
        GlTest::TearDown();
    }

    std::shared_ptr<RenderDevice> device_;
};

TEST_F(GpuShaderOnGl, CompilesLazilyForItsStage) {
    const auto vertex = testsupport::MakeVertexShader(device_);
    const auto pixel = testsupport::MakePixelShader(device_);
    // Peek reports -1 while nothing is compiled and must not start a compile itself; the first Get
    // does that, and the second answers the same name.
    EXPECT_EQ(vertex->PeekGlShader(), -1);
    const auto name = static_cast<GLuint>(vertex->GetGlShader());
    EXPECT_EQ(vertex->GetGlShader(), static_cast<std::int32_t>(name));
    GLint type = 0;
    GlEntryPoints::glGetShaderiv(name, GL_SHADER_TYPE, &type);
    EXPECT_EQ(type, GL_VERTEX_SHADER);
    GlEntryPoints::glGetShaderiv(static_cast<GLuint>(pixel->GetGlShader()), GL_SHADER_TYPE, &type);
    EXPECT_EQ(type, GL_FRAGMENT_SHADER);
}

TEST_F(GpuShaderOnGl, ACompileFailureRaisesWithTheLogAndTriesAgainNextTime) {
    const auto broken = testsupport::MakeShader(device_, GpuShader::StagePixel,
                                                "#version 300 es\nvoid main() { undeclared_name = 1; }\n");
    std::string message;
    try {
        broken->GetGlShader();
    } catch (const InvalidOperationError& error) {
        message = error.what();
    }
    // If nothing was thrown, message is still empty and this check fails too, so the missing
    // exception does not go unnoticed.
    EXPECT_NE(message.find("undeclared_name"), std::string::npos) << message;
    EXPECT_EQ(broken->PeekGlShader(), -1);
    // The GL shader made for the failed compile is not kept, yet its name still has to be freed,
    // so it waits in the queue.
    ASSERT_EQ(device_->QueuedDeletions().size(), 1u);
    testsupport::GlSpy spy;
    EXPECT_THROW(broken->GetGlShader(), InvalidOperationError);
    // The spy starts after the first failure, so this one call belongs to the second attempt: a
    // failure is not remembered as final.
    EXPECT_EQ(spy.Count("glCreateShader"), 1u);
    EXPECT_EQ(device_->QueuedDeletions().size(), 2u);
}

TEST_F(GpuShaderOnGl, EqualCodeGivesEqualKeysWhateverTheStage) {
    // These texts are not valid GLSL, which does no harm here because no GL name is requested and
    // so nothing compiles.
    const auto a = testsupport::MakeShader(device_, GpuShader::StageVertex, "same code");
    const auto b = testsupport::MakeShader(device_, GpuShader::StagePixel, "same code");
    const auto c = testsupport::MakeShader(device_, GpuShader::StagePixel, "other code");
    EXPECT_EQ(a->GetHashKey(), b->GetHashKey());
    EXPECT_NE(a->GetHashKey(), c->GetHashKey());
    EXPECT_EQ(b->GetSource(), "same code");
}

TEST_F(GpuShaderOnGl, ReleaseAndDisposeQueueTheNameOnce) {
    const auto shader = testsupport::MakeVertexShader(device_);
    const auto name = static_cast<std::uint32_t>(shader->GetGlShader());
    shader->ReleaseGlShader();
    shader->ReleaseGlShader();
    // The second release finds no name to give up; a duplicate entry would delete the name twice.
    EXPECT_EQ(device_->QueuedDeletions(), (std::vector<std::uint64_t>{ShaderEntry(name)}));
    // After a reset the next use compiles a new GL shader.
    const auto again = static_cast<std::uint32_t>(shader->GetGlShader());
    shader->Dispose();
    shader->Dispose();
    EXPECT_EQ(device_->QueuedDeletions(), (std::vector<std::uint64_t>{ShaderEntry(name), ShaderEntry(again)}));
    device_->NotifyResetting();
    // A reset after Dispose finds nothing left to queue, so the two earlier entries remain the
    // whole list.
    EXPECT_EQ(device_->QueuedDeletions().size(), 2u);
}

TEST_F(GpuShaderOnGl, AttributeLocationsBelongToTheProgramTheyWereLinkedIn) {
    const auto vertex = testsupport::MakeVertexShader(device_);
    const auto pixel = testsupport::MakePixelShader(device_);
    // Before any link the effect file's locations answer.
    EXPECT_EQ(vertex->FindAttributeLocation(1, 0), 1);
    EXPECT_EQ(vertex->FindAttributeLocation(3, 0), -1);
    // The three-argument lookups below take a GL program name first, so the pair has to be linked
    // before they can answer.
    const auto& program = device_->GetProgramTable().GetProgram(vertex.get(), pixel.get());
    const std::uint32_t name = program->GetProgram();
    EXPECT_EQ(vertex->FindAttributeLocation(name, 0, 0),
              GlEntryPoints::glGetAttribLocation(name, "a_position"));
    EXPECT_EQ(vertex->FindAttributeLocation(name, 1, 0), GlEntryPoints::glGetAttribLocation(name, "a_color"));
    EXPECT_EQ(vertex->FindAttributeLocation(name, 2, 0), -1);
    // A program name this shader was not linked into gives -1, not the locations of some other
    // program.
    EXPECT_EQ(vertex->FindAttributeLocation(name + 1000, 0, 0), -1);
}

TEST_F(GpuShaderOnGl, SamplersPointAtTheirTextureSlotsAndRemovedOnesAreSkipped) {
    ShaderSamplerSlot used;
    used.TextureSlot = 3;
    used.Name = "tex0";
    ShaderSamplerSlot removed;
    removed.TextureSlot = 5;
    removed.Name = "not_in_the_program";
    const auto pixel =
        testsupport::MakeShader(device_, GpuShader::StagePixel, testsupport::PixelSource, {removed, used});
    const auto vertex = testsupport::MakeVertexShader(device_);
    // Created before the link, because the sampler uniforms are set while GetProgram builds the
    // program.
    testsupport::GlSpy spy;
    device_->GetProgramTable().GetProgram(vertex.get(), pixel.get());
    EXPECT_EQ(spy.Count("glUniform1i"), 1u);
}

}  // namespace
}  // namespace fw
