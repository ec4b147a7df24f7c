#pragma once

#include <memory>
#include <string>

namespace fw {

class BlendSettings;
class DepthStencilSettings;
class GpuShader;
class ParamAnnotationList;
class RasterizerSettings;
class SamplerSlotSet;
class ShaderEffect;
class TextureSlotSet;

// One pass of a technique: a vertex and a pixel shader of the effect and the render states the pass
// sets. Shaders and states are shared with every clone of the effect; only the effect differs.
// Applying a pass records shaders, textures, samplers, constant buffers and states on the device;
// the device sends them to GL before the next draw.
class ShaderPass {
public:
    ShaderPass(ShaderEffect* effect, std::string name, std::shared_ptr<GpuShader> vertexShader,
               std::shared_ptr<GpuShader> pixelShader, std::shared_ptr<BlendSettings> blend,
               std::shared_ptr<DepthStencilSettings> depthStencil, std::shared_ptr<RasterizerSettings> rasterizer,
               std::shared_ptr<ParamAnnotationList> annotations);
    // The source's pass for another effect.
    ShaderPass(ShaderEffect* effect, const ShaderPass& source);
    ShaderPass(const ShaderPass&) = delete;
    ShaderPass& operator=(const ShaderPass&) = delete;

    const std::string& GetName() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<ParamAnnotationList>& GetAnnotations() const noexcept { return annotations_; }
    void SetAnnotations(std::shared_ptr<ParamAnnotationList> annotations) { annotations_ = std::move(annotations); }
    ShaderEffect* GetEffect() const noexcept { return effect_; }
    const std::shared_ptr<GpuShader>& GetVertexShader() const noexcept { return vertexShader_; }
    const std::shared_ptr<GpuShader>& GetPixelShader() const noexcept { return pixelShader_; }
    const std::shared_ptr<BlendSettings>& GetBlend() const noexcept { return blend_; }
    const std::shared_ptr<DepthStencilSettings>& GetDepthStencil() const noexcept { return depthStencil_; }
    const std::shared_ptr<RasterizerSettings>& GetRasterizer() const noexcept { return rasterizer_; }

    // Runs the effect's pre-apply step, then records the pass on the effect's device. When the
    // pre-apply step selects another technique, pass 0 of that technique is applied instead.
    void Apply();
    void BindSamplers(const GpuShader& shader, TextureSlotSet& textures, SamplerSlotSet& samplers);

private:
    void ApplyAtDepth(int depth);
    void ApplyStage(const std::shared_ptr<GpuShader>& shader, std::int32_t stage);

    ShaderEffect* effect_;
    std::string name_;
    std::shared_ptr<GpuShader> vertexShader_;
    std::shared_ptr<GpuShader> pixelShader_;
    std::shared_ptr<BlendSettings> blend_;
    std::shared_ptr<DepthStencilSettings> depthStencil_;
    std::shared_ptr<RasterizerSettings> rasterizer_;
    std::shared_ptr<ParamAnnotationList> annotations_;
};

}  // namespace fw
