/*
 * Applies a pass, following the effect when its pre-apply step picks another technique.
 * ApplyAtDepth runs that step first, because it can change both the selection and the parameter
 * values that the constant buffers are filled from. It then either hands over to the newly
 * selected technique or records this pass: each shader present with its textures, samplers and
 * buffers, and the render states last.
 */
#include "framework/graphics/ShaderPass.h"

#include "framework/base/Errors.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/graphics/UniformBlock.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/SamplerSlotSet.h"
#include "framework/resources/TextureSlotSet.h"

namespace fw {
namespace {

// A pre-apply step that keeps switching techniques would otherwise recurse without end.
constexpr int MaxTechniqueSwitches = 16;

}  // namespace

// The effect is held as a plain pointer, so it must still exist whenever the pass is applied.
// Shaders and states may be null; applying the pass then leaves that setting of the device
// untouched.
ShaderPass::ShaderPass(ShaderEffect* effect, std::string name, std::shared_ptr<GpuShader> vertexShader,
                       std::shared_ptr<GpuShader> pixelShader, std::shared_ptr<BlendSettings> blend,
                       std::shared_ptr<DepthStencilSettings> depthStencil,
                       std::shared_ptr<RasterizerSettings> rasterizer,
                       std::shared_ptr<ParamAnnotationList> annotations)
    : effect_(effect),
      name_(std::move(name)),
      vertexShader_(std::move(vertexShader)),
      pixelShader_(std::move(pixelShader)),
      blend_(std::move(blend)),
      depthStencil_(std::move(depthStencil)),
      rasterizer_(std::move(rasterizer)),
      annotations_(std::move(annotations)) {}

ShaderPass::ShaderPass(ShaderEffect* effect, const ShaderPass& source)
    : effect_(effect),
      name_(source.name_),
      vertexShader_(source.vertexShader_),
      pixelShader_(source.pixelShader_),
      blend_(source.blend_),
      depthStencil_(source.depthStencil_),
      rasterizer_(source.rasterizer_),
      annotations_(source.annotations_) {}

void ShaderPass::Apply() { ApplyAtDepth(0); }

void ShaderPass::ApplyAtDepth(int depth) {
    ShaderEffect& effect = *effect_;
    const ShaderTechnique* const before = effect.GetSelectedTechnique().get();
    effect.PreApply();
    const std::shared_ptr<ShaderTechnique>& now = effect.GetSelectedTechnique();
    if (!now) {
        throw InvalidOperationError("the effect has no current technique");
    }
    // Each handover runs PreApply again from the new pass, and the chain ends once a run leaves
    // the selection unchanged. Apply starts at depth 0, so 16 handovers in a row are followed and
    // a 17th switch throws.
    if (now.get() != before) {
        if (depth >= MaxTechniqueSwitches) {
            throw InvalidOperationError("the effect keeps switching techniques while applying a pass");
        }
        // Pass 0 is used whatever position this pass holds; a technique without passes makes GetAt
        // throw IndexOutOfRangeError.
        now->GetPasses().GetAt(0)->ApplyAtDepth(depth + 1);
        return;
    }
    const std::shared_ptr<RenderDevice> device = RenderDevice::From(effect.GetDevice());
    if (!device) {
        throw ObjectDisposedError("ShaderEffect");
    }
    if (vertexShader_) {
        device->SetVertexShader(vertexShader_);
        BindSamplers(*vertexShader_, device->GetVertexTextures(), device->GetVertexSamplers());
        ApplyStage(vertexShader_, 0);
    }
    if (pixelShader_) {
        device->SetPixelShader(pixelShader_);
        BindSamplers(*pixelShader_, device->GetTextures(), device->GetSamplers());
        ApplyStage(pixelShader_, 1);
    }
    if (rasterizer_) {
        device->SetRasterizerState(rasterizer_);
    }
    if (blend_) {
        device->SetBlendState(blend_);
    }
    if (depthStencil_) {
        device->SetDepthStencilState(depthStencil_);
    }
}

void ShaderPass::ApplyStage(const std::shared_ptr<GpuShader>& shader, std::int32_t stage) {
    const std::vector<std::shared_ptr<UniformBlock>>& buffers = effect_->GetConstantBuffers();
    const std::shared_ptr<RenderDevice> device = RenderDevice::From(effect_->GetDevice());
    const std::vector<std::int32_t>& indexes = shader->GetConstantBufferIndexes();
    // The position in the list is the slot and the value picks the effect's buffer: a list of 2, 0
    // puts buffer 2 in slot 0 and buffer 0 in slot 1.
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const std::int32_t index = indexes[i];
        if (index < 0 || static_cast<std::size_t>(index) >= buffers.size()) {
            throw IndexOutOfRangeError("constant buffer index " + std::to_string(index));
        }
        const std::shared_ptr<UniformBlock>& buffer = buffers[static_cast<std::size_t>(index)];
        // The buffer takes in the current parameters before it is recorded; one listed by both
        // shaders goes through this once per stage.
        buffer->Update(*effect_->GetParameters());
        device->SetConstantBuffer(stage, static_cast<std::int32_t>(i), buffer);
    }
}

void ShaderPass::BindSamplers(const GpuShader& shader, TextureSlotSet& textures, SamplerSlotSet& samplers) {
    const EffectParamCollection& parameters = *effect_->GetParameters();
    for (const ShaderSamplerSlot& sampler : shader.GetSamplers()) {
        const std::shared_ptr<EffectParam>& parameter = parameters.GetAt(sampler.ParameterIndex);
        textures.SetTexture(sampler.TextureSlot, parameter->GetTexture());
        // Without a state of its own the sampler leaves its slot as it was, whereas the texture is
        // set every time.
        if (sampler.State) {
            samplers.Set(sampler.SamplerSlot, sampler.State);
        }
    }
}

}  // namespace fw
