/*
 * Tests the device's table that links a vertex and a pixel shader into one GL program per pair and
 * hands the same program back on later requests. A spy counts link and lookup calls to show what
 * is cached, and the device's deletion queue shows which programs were given up and how often. The
 * collision test searches for shader texts with particular hash bits, so it depends on a shader's
 * key being the hash of its source. The table belongs to the device, so each test starts with a
 * new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>
#include <string>

#include "framework/base/Errors.h"
#include "framework/base/Fnv1aHash.h"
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

// Reduces the source hash to 32 unsigned bits, the same width to which the tests cast GetHashKey,
// so bits can be combined without sign extension.
std::uint32_t HashOf(const std::string& text) {
    return static_cast<std::uint32_t>(
        Fnv1aHash::HashBytes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

// The source with a trailing comment chosen so that its key ORed with `other` sets every bit.
std::string FillingVariant(const std::string& source, std::uint32_t other) {
    // Counts upwards until a candidate has a one wherever `other` has a zero. If `other` were
    // 0xFFFFFFF0, only the low four bits would matter, and about one candidate in 16 would do.
    // There is no upper limit: each further zero bit roughly doubles the expected search.
    for (int n = 0;; ++n) {
        std::string candidate = source + "// " + std::to_string(n) + "\n";
        if ((HashOf(candidate) | other) == 0xFFFFFFFFu) {
            return candidate;
        }
    }
}

class LinkedProgramTableOnGl : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        device_ = RenderDevice::Create();
    }
    void TearDown() override {
        // Disposing the device comes before the base teardown, mirroring SetUp. It also has to
        // cope with a table the test already disposed, as the last test does.
        device_->Dispose();
        device_.reset();
        GlTest::TearDown();
    }

    LinkedProgramTable& Table() { return device_->GetProgramTable(); }

    std::shared_ptr<RenderDevice> device_;
};

TEST_F(LinkedProgramTableOnGl, APairLinksOnceAndAnswersTheSameProgram) {
    const auto vertex = testsupport::MakeVertexShader(device_);
    const auto pixel = testsupport::MakePixelShader(device_);
    // The spy is in place before the first request, so the single link counted below covers both
    // requests.
    testsupport::GlSpy spy;
    const auto first = Table().GetProgram(vertex.get(), pixel.get());
    const auto second = Table().GetProgram(vertex.get(), pixel.get());
    EXPECT_EQ(first, second);
    EXPECT_EQ(spy.Count("glLinkProgram"), 1u);
    EXPECT_NE(GlEntryPoints::glIsProgram(first->GetProgram()), GL_FALSE);
    // Either shader missing is an argument error, even though the other one is already part of a
    // stored pair.
    EXPECT_THROW(Table().GetProgram(nullptr, pixel.get()), ArgumentNullError);
    EXPECT_THROW(Table().GetProgram(vertex.get(), nullptr), ArgumentNullError);
}

TEST_F(LinkedProgramTableOnGl, PairsWhoseKeysWouldCollideWhenORedGetTheirOwnPrograms) {
    // Two pixel shaders differing only in a comment, each paired with a vertex shader whose key fills
    // the bits the pixel key lacks: OR-ed keys would be equal for both pairs.
    const std::string pixelA = std::string(testsupport::PixelSource) + "// a\n";
    const std::string pixelB = std::string(testsupport::PixelSource) + "// b\n";
    const std::string vertexA = FillingVariant(std::string(testsupport::VertexSource), HashOf(pixelA));
    // The added line keeps the two vertex texts different even if both searches stop at the same
    // number.
    const std::string vertexB = FillingVariant(std::string(testsupport::VertexSource) + "// b\n", HashOf(pixelB));
    const auto vsA = testsupport::MakeVertexShader(device_, vertexA);
    const auto vsB = testsupport::MakeVertexShader(device_, vertexB);
    const auto psA = testsupport::MakePixelShader(device_, pixelA);
    const auto psB = testsupport::MakePixelShader(device_, pixelB);
    // This is the premise of the test: both ORed keys come out as 0xFFFFFFFF. If it fails, the
    // checks below would prove nothing about collisions, so the test stops here.
    ASSERT_EQ(static_cast<std::uint32_t>(vsA->GetHashKey()) | static_cast<std::uint32_t>(psA->GetHashKey()),
              static_cast<std::uint32_t>(vsB->GetHashKey()) | static_cast<std::uint32_t>(psB->GetHashKey()));
    const auto a = Table().GetProgram(vsA.get(), psA.get());
    const auto b = Table().GetProgram(vsB.get(), psB.get());
    // A table keyed by the ORed value would answer the first program for the second pair and hold
    // one entry instead of two.
    EXPECT_NE(a, b);
    EXPECT_EQ(Table().Count(), 2u);
}

TEST_F(LinkedProgramTableOnGl, ALinkFailureRaisesReleasesTheProgramAndTriesAgain) {
    // Each shader is valid alone, but v is a vec2 on the vertex side and a vec3 on the pixel side,
    // so the error appears only at link time.
    const auto vertex = testsupport::MakeShader(device_, GpuShader::StageVertex,
                                                "#version 300 es\nout vec2 v;\nvoid main() { v = vec2(0.0); "
                                                "gl_Position = vec4(0.0); }\n");
    const auto pixel = testsupport::MakeShader(device_, GpuShader::StagePixel,
                                               "#version 300 es\nprecision mediump float;\nin vec3 v;\nout vec4 c;\n"
                                               "void main() { c = vec4(v, 1.0); }\n");
    EXPECT_THROW(Table().GetProgram(vertex.get(), pixel.get()), InvalidOperationError);
    // The failed pair must leave no entry, or the next request would be answered with an unusable
    // program.
    EXPECT_EQ(Table().Count(), 0u);
    const auto queued = device_->QueuedDeletions();
    ASSERT_EQ(queued.size(), 1u);
    // The low half of an entry tells what kind of name it holds: 3 for a program. With a single
    // entry queued, neither shader was given up.
    EXPECT_EQ(queued[0] & 0xFFFFFFFFu, 3u);
    // The shaders stay compiled for another attempt, which links again.
    EXPECT_NE(vertex->PeekGlShader(), -1);
    // A new spy leaves out the first attempt, so the one link counted is the retry.
    testsupport::GlSpy spy;
    EXPECT_THROW(Table().GetProgram(vertex.get(), pixel.get()), InvalidOperationError);
    EXPECT_EQ(spy.Count("glLinkProgram"), 1u);
}

TEST_F(LinkedProgramTableOnGl, UniformLookupsAskGlOncePerName) {
    const auto vertex = testsupport::MakeVertexShader(device_);
    const auto pixel = testsupport::MakePixelShader(device_);
    const auto program = Table().GetProgram(vertex.get(), pixel.get());
    testsupport::GlSpy spy;
    EXPECT_EQ(program->FindUniform("no_such_uniform"), -1);
    EXPECT_EQ(program->FindUniform("no_such_uniform"), -1);
    EXPECT_GE(program->FindUniform("ps_uniforms"), 0);
    program->FindUniform("ps_uniforms");
    // Four lookups of two names reach GL twice. The -1 of the missing uniform has to be remembered
    // as well, otherwise its second lookup would make a third call.
    EXPECT_EQ(spy.Count("glGetUniformLocation"), 2u);
}

TEST_F(LinkedProgramTableOnGl, ClearQueuesEveryProgramOnceAndTheNextRequestLinksAnew) {
    const auto vertex = testsupport::MakeVertexShader(device_);
    const auto pixel = testsupport::MakePixelShader(device_);
    const auto other = testsupport::MakePixelShader(device_, std::string(testsupport::PixelSource) + "// other\n");
    const auto a = Table().GetProgram(vertex.get(), pixel.get());
    const auto b = Table().GetProgram(vertex.get(), other.get());
    // Empties the queue first, so that what is found after Clear was put there by Clear.
    device_->DrainGlDeletions();
    Table().Clear();
    auto queued = device_->QueuedDeletions();
    // Both lists are sorted because the order in which Clear visits its programs is not part of
    // the contract. Here a and b still report their names although the table has let them go.
    std::sort(queued.begin(), queued.end());
    std::vector<std::uint64_t> expected{static_cast<std::uint64_t>(a->GetProgram()) << 32 | 3,
                                        static_cast<std::uint64_t>(b->GetProgram()) << 32 | 3};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(queued, expected);
    const auto again = Table().GetProgram(vertex.get(), pixel.get());
    EXPECT_NE(again, a);
    Table().Dispose();
    Table().Dispose();
    // Two entries come from Clear and one from the program linked after it; the second Dispose
    // adds none.
    EXPECT_EQ(device_->QueuedDeletions().size(), 3u);
    EXPECT_TRUE(Table().IsDisposed());
}

}  // namespace
}  // namespace fw
