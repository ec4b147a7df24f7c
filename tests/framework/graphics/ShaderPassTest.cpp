/*
 * Tests what applying a shader pass leaves on the device: shaders, constant buffers, textures and,
 * when the file has them, render and sampler states. Apply first runs the effect's PreApply and
 * then checks the selected technique, since that step may have changed it. The tests put known
 * objects on the device or read its state beforehand, so that a slot left alone can be told from
 * one that was written. The last tests cover looking up and walking the lists an effect exposes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/base/Errors.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/ParamAnnotationList.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/graphics/UniformBlock.h"
#include "framework/resources/BlendSettings.h"
#include "framework/resources/RasterizerSettings.h"
#include "framework/resources/SamplerSlotSet.h"
#include "framework/resources/TextureSlotSet.h"
#include "tests/support/StubTexture.h"
#include "tests/support/TestDevice.h"
#include "tools/writers/TestEffects.h"

using namespace fw;
using testsupport::SampleEffectLayout;
using testsupport::WriteEffectBinary;

namespace {

// An effect whose pre-apply step selects the technique the test names.
class SwitchingEffect : public ShaderEffect {
public:
    SwitchingEffect(const std::shared_ptr<RenderDevice>& device, std::span<const std::uint8_t> code)
        : ShaderEffect(device, code) {}
    // Counts its calls and selects a technique only when one is set, so a test can clear switchTo
    // and leave the selection as it is.
    void PreApply() override {
        ++preApplied;
        if (switchTo) {
            SelectTechnique(switchTo);
        }
    }
    std::shared_ptr<ShaderTechnique> switchTo;
    int preApplied = 0;
};

class ShaderPassApply : public ::testing::Test {
protected:
    std::shared_ptr<RenderDevice> device_ = testsupport::MakeTestDevice();
};

TEST_F(ShaderPassApply, RecordsShadersBuffersAndTexturesOnTheDevice) {
    auto effect = std::make_shared<ShaderEffect>(device_, WriteEffectBinary(SampleEffectLayout(1)));
    auto texture = testsupport::StubTexture::Make(device_, -1, 0);
    effect->GetParameters()->FindByName("Tex")->AssignTexture(texture);
    auto sentinel = SamplerSettings::PresetNearestEdge();
    // Slot 3 is the one the sample's texture uses. The marker shows whether applying a pass
    // without a sampler state overwrites it.
    device_->GetSamplers().Set(3, sentinel);
    // Both states are read before Apply, for comparison with what the device holds afterwards.
    const auto rasterizer = device_->GetRasterizerState();
    const auto blend = device_->GetBlendState();

    effect->GetSelectedTechnique()->GetPasses().GetAt(0)->Apply();
    EXPECT_EQ(device_->GetVertexShader(), effect->GetShaders()[0]);
    EXPECT_EQ(device_->GetPixelShader(), effect->GetShaders()[1]);
    EXPECT_EQ(device_->GetConstantBuffers(1).Get(0), effect->GetConstantBuffers()[0]);
    EXPECT_EQ(device_->GetTextures().GetTexture(3), texture);
    // No sampler state in the file: the slot keeps what the device holds; no states in the pass.
    EXPECT_EQ(device_->GetSamplers().Get(3), sentinel);
    EXPECT_EQ(device_->GetRasterizerState(), rasterizer);
    EXPECT_EQ(device_->GetBlendState(), blend);

    // The tint reached the pixel stage's buffer.
    float first = 0.0f;
    // Copies four bytes out because the buffer is raw storage. They hold the first component of
    // Tint, which is 1 in the sample.
    std::memcpy(&first, effect->GetConstantBuffers()[0]->GetBytes().data(), 4);
    EXPECT_EQ(first, 1.0f);

    effect->GetParameters()->FindByName("Tex")->AssignTexture(nullptr);
    // A null texture is written to the slot as well. If it were skipped, the texture from the
    // first Apply would stay bound.
    effect->GetSelectedTechnique()->GetPasses().GetAt(0)->Apply();
    EXPECT_EQ(device_->GetTextures().GetTexture(3), nullptr);
}

TEST_F(ShaderPassApply, PassStatesAndSamplerStatesAreSetWhenTheFileHasThem) {
    auto layout = SampleEffectLayout(2);
    layout.Techniques[0].Passes[0].Blend = testsupport::BlendRecord(0, 5, 0, 5);
    layout.Techniques[0].Passes[0].Rasterizer = testsupport::RasterizerRecord(0);
    layout.Shaders[1].Samplers[0].State = testsupport::SamplerStateRecord(1, 1);
    auto effect = std::make_shared<ShaderEffect>(device_, WriteEffectBinary(layout));
    const auto& pass = effect->GetSelectedTechnique()->GetPasses().GetAt(0);
    pass->Apply();
    // The states are compared by pointer, so the device must hold the very objects built from the
    // file and not equal copies.
    EXPECT_EQ(device_->GetBlendState(), pass->GetBlend());
    EXPECT_EQ(device_->GetRasterizerState(), pass->GetRasterizer());
    EXPECT_EQ(device_->GetSamplers().Get(3), effect->GetShaders()[1]->GetSamplers()[0].State);
}

TEST_F(ShaderPassApply, APassWithoutAPixelShaderLeavesThePixelStageAlone) {
    auto layout = SampleEffectLayout(3);
    layout.Techniques[0].Passes[0].PixelShader = -1;
    auto effect = std::make_shared<ShaderEffect>(device_, WriteEffectBinary(layout));
    auto other = std::make_shared<ShaderEffect>(device_, WriteEffectBinary(SampleEffectLayout(4)));
    // Applies a complete pass first, so the pixel stage holds a shader and a buffer that could be
    // lost. On an unused device the checks below would prove little.
    other->GetSelectedTechnique()->GetPasses().GetAt(0)->Apply();
    const auto pixel = device_->GetPixelShader();
    const auto buffer = device_->GetConstantBuffers(1).Get(0);
    effect->GetSelectedTechnique()->GetPasses().GetAt(0)->Apply();
    EXPECT_EQ(device_->GetPixelShader(), pixel);
    EXPECT_EQ(device_->GetConstantBuffers(1).Get(0), buffer);
}

TEST_F(ShaderPassApply, ATechniqueSwitchInPreApplyAppliesTheNewTechniquesFirstPass) {
    auto layout = SampleEffectLayout(5);
    // Only the first pass of Main gets a rasterizer state, which later identifies the pass that
    // was applied.
    layout.Techniques[0].Passes[0].Rasterizer = testsupport::RasterizerRecord(0);
    auto effect = std::make_shared<SwitchingEffect>(device_, WriteEffectBinary(layout));
    const auto main = effect->GetTechniques().GetAt(0);
    const auto other = effect->GetTechniques().GetAt(1);
    effect->SelectTechnique(other);
    effect->switchTo = main;
    // Starts from the second pass of Other. PreApply selects Main, so the pass hands over to
    // Main's pass 0 instead of applying itself.
    other->GetPasses().GetAt(1)->Apply();
    // One call came from the pass of Other and one from Main's first pass. The second call selects
    // Main again, which is no change, so the handover ends there.
    EXPECT_EQ(effect->preApplied, 2);
    EXPECT_EQ(device_->GetRasterizerState(), main->GetPasses().GetAt(0)->GetRasterizer());

    // A pre-apply step that leaves the effect without a technique is refused.
    effect->switchTo = nullptr;
    // With switchTo empty PreApply selects nothing, so the technique is still null when Apply
    // looks at it.
    effect->SelectTechnique(nullptr);
    EXPECT_THROW(main->GetPasses().GetAt(0)->Apply(), InvalidOperationError);
}

TEST_F(ShaderPassApply, ListsFindByExactNameAndStepOverEmptyEntries) {
    auto effect = std::make_shared<ShaderEffect>(device_, WriteEffectBinary(SampleEffectLayout(6)));
    const auto& other = effect->GetTechniques().FindByName("Other");
    ASSERT_NE(other, nullptr);
    // Names are compared with case, so a lower-case spelling finds nothing.
    EXPECT_EQ(effect->GetTechniques().FindByName("other"), nullptr);
    EXPECT_EQ(other->GetPasses().FindByName("p1"), nullptr);
    EXPECT_NE(other->GetPasses().FindByName("P1"), nullptr);
    ASSERT_EQ(other->GetAnnotations()->Count(), 1);
    EXPECT_EQ(other->GetAnnotations()->FindByName("anything"), nullptr);
    // The sample has two techniques, at 0 and 1.
    EXPECT_THROW(effect->GetTechniques().GetAt(2), IndexOutOfRangeError);

    ShaderPassList empty;
    auto walk = empty.Iterate();
    EXPECT_FALSE(walk.Advance());
    // Advance has already returned false, so the walk is past the end and reading the current
    // entry is an error.
    EXPECT_THROW(walk.CheckedCurrent(), InvalidOperationError);
    auto passes = other->GetPasses().Iterate();
    // Before the first Advance the walk stands in front of the first entry, and reading it gives
    // null without an error, unlike reading past the end.
    EXPECT_EQ(passes.CheckedCurrent(), nullptr);
    int count = 0;
    while (passes.Advance()) {
        ++count;
    }
    // The first Advance moves onto entry 0, so two passes give two successful steps.
    EXPECT_EQ(count, 2);
}

TEST_F(ShaderPassApply, AnEmptyNameIsReachableByPositionOnly) {
    auto layout = SampleEffectLayout(7);
    layout.Parameters[3].Name = "";
    auto effect = std::make_shared<ShaderEffect>(device_, WriteEffectBinary(layout));
    EXPECT_EQ(effect->GetParameters()->FindByName(""), nullptr);
    // Position 3 still gives the Bool parameter. Lookup by position does not depend on its name.
    EXPECT_EQ(effect->GetParameters()->GetAt(3)->GetType(), EffectParam::Bool);
    // The change of name does not move the other parameters, so Tint stays at position 0.
    EXPECT_EQ(effect->GetParameters()->FindByName("Tint"), effect->GetParameters()->GetAt(0));
}

}  // namespace
