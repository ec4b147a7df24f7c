/*
 * Checks how QuadBatchEffect turns the device's viewport size, half-pixel flag and optional
 * transform into the matrix it uploads. The projection tests set a viewport, call PreApply and
 * read the matrix back from the transform parameter, so they need stubbed GL entry points and no
 * drawing. The last test builds the effect under the GL fixture and looks up the uniforms and
 * attributes of its linked program.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/graphics/EffectParam.h"
#include "framework/graphics/QuadBatchEffect.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/LinkedProgram.h"
#include "framework/resources/LinkedProgramTable.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/StubGl.h"
#include "tests/support/TestDevice.h"

using namespace fw;

namespace {

class QuadBatchEffectProjection : public ::testing::Test {
protected:
    std::shared_ptr<RenderDevice> device_ = testsupport::MakeTestDevice();

    Matrix4 Uploaded(QuadBatchEffect& effect) { return effect.GetTransformParam()->GetMatrix(); }
    void Viewport(std::int32_t x, std::int32_t width, std::int32_t height) {
        // The guard is declared before the stubs go in, so its scope encloses the whole
        // SetViewport call.
        testsupport::GlSlotsGuard guard;
        testsupport::InstallStubGl();
        device_->SetViewport(ViewportValue(x, 0, width, height, 0.0f, 1.0f));
    }
};

TEST_F(QuadBatchEffectProjection, MapsPixelsToClipSpaceForTheViewportSize) {
    struct Case {
        std::int32_t width, height;
        bool offset;
        float m11, m22, m41, m42;
    };
    // M11 is 2 / width and M22 is -2 / height, negative because pixel y runs downwards. The offset
    // moves the result by half a pixel: for 480x270, M41 = -1 - 1/480 = -1.0020833 and M42 = 1 +
    // 1/270 = 1.0037037.
    const Case cases[] = {
        {480, 270, false, 0.004166667f, -0.007407407f, -1.0f, 1.0f},
        {480, 270, true, 0.004166667f, -0.007407407f, -1.0020833f, 1.0037037f},
        {1920, 1080, true, 0.0010416667f, -0.0018518518f, -1.0005208f, 1.0009259f},
    };
    for (const Case& c : cases) {
        device_->SetHalfPixelOffset(c.offset);
        // A fresh effect for each case: the first two share a size, and a kept projection would
        // ignore the changed flag.
        QuadBatchEffect effect(device_);
        Viewport(0, c.width, c.height);
        effect.PreApply();
        const Matrix4 m = Uploaded(effect);
        EXPECT_FLOAT_EQ(m.M11, c.m11);
        EXPECT_FLOAT_EQ(m.M22, c.m22);
        EXPECT_FLOAT_EQ(m.M41, c.m41);
        EXPECT_FLOAT_EQ(m.M42, c.m42);
        EXPECT_EQ(m.M33, 1.0f);
        EXPECT_EQ(m.M44, 1.0f);
    }
}

TEST_F(QuadBatchEffectProjection, RecomputesOnlyOnASizeChangeAndAppliesTheTransformFirst) {
    QuadBatchEffect effect(device_);
    Viewport(0, 480, 270);
    effect.PreApply();
    const Matrix4 before = effect.GetProjection();
    device_->SetHalfPixelOffset(true);
    // Only x and the flag change. A recomputation would show as M41 moving from -1 to -1.0020833.
    Viewport(50, 480, 270);
    effect.PreApply();
    EXPECT_EQ(effect.GetProjection().M41, before.M41);

    Matrix4 translate = Matrix4::Identity();
    translate.M41 = 10.0f;
    translate.M42 = 20.0f;
    effect.SetTransform(translate);
    const std::uint64_t key = effect.GetTransformParam()->GetStateKey();
    effect.PreApply();
    EXPECT_GT(effect.GetTransformParam()->GetStateKey(), key);
    // With M11 = 2/480 and M22 = -2/270 this gives M41 = 10/240 - 1 = -0.9583333 and M42 = 1 -
    // 20/135 = 0.8518519.
    const Matrix4 m = Uploaded(effect);
    // Pixel (0, 0) lands where pixel (10, 20) lands without the transform.
    EXPECT_FLOAT_EQ(m.M41, static_cast<float>(10.0 * before.M11 + before.M41));
    EXPECT_FLOAT_EQ(m.M42, static_cast<float>(20.0 * before.M22 + before.M42));

    auto clone = std::static_pointer_cast<QuadBatchEffect>(effect.Clone());
    EXPECT_FALSE(clone->GetTransform().has_value());
    EXPECT_EQ(clone->GetProjection().M11, 0.0f);
}

TEST_F(QuadBatchEffectProjection, AZeroViewportFirstLeavesTheProjectionZero) {
    QuadBatchEffect effect(device_);
    Viewport(0, 0, 0);
    effect.PreApply();
    EXPECT_EQ(Uploaded(effect).M11, 0.0f);
    // A computed projection has M44 = 1, so zero here tells that none was computed.
    EXPECT_EQ(Uploaded(effect).M44, 0.0f);
}

class QuadBatchEffectOnGl : public testsupport::GlTest {};

TEST_F(QuadBatchEffectOnGl, TheBuiltInShadersCompileAndLinkWithTheirInputs) {
    auto device = RenderDevice::Create();
    {
        // The inner scope destroys the effect before the device is disposed.
        QuadBatchEffect effect(device);
        const auto& pass = effect.GetSelectedTechnique()->GetPasses().GetAt(0);
        const auto& program = device->GetProgramTable().GetProgram(pass->GetVertexShader().get(),
                                                                   pass->GetPixelShader().get());
        EXPECT_NE(program->FindUniform("vs_uniforms"), -1);
        EXPECT_NE(program->FindUniform(RenderDevice::PositionFixupUniform), -1);
        for (std::int32_t usage = 0; usage < 3; ++usage) {
            EXPECT_NE(pass->GetVertexShader()->FindAttributeLocation(program->GetProgram(), usage, 0), -1) << usage;
        }
    }
    device->Dispose();
}

}  // namespace
