// The sprite effect: one 4x4 matrix packed into the vertex stage's constant buffer, one texture
// sampled on slot 0, one technique of one pass. Its shaders declare their own uniforms (the
// builder's preamble is not used), so the layout is written out field by field.
#include "tools/effects/EffectDescriptions.h"

namespace packeffects {

testsupport::EffectBinaryLayout DescribeQuadBatchEffect(const ShaderSources& sources) {
    testsupport::EffectBinaryLayout layout;
    layout.EffectKey = 0x51424531;
    layout.ConstantBuffers.push_back({"vs_uniforms", 64, {{0, 0}}});

    testsupport::EffectShaderSpec vertex;
    vertex.Vertex = true;
    vertex.Code = sources.Vertex;
    vertex.ConstantBuffers = {0};
    vertex.Attributes = {{"a_position", UsagePosition, 0, 0},
                         {"a_color", UsageColor, 0, 1},
                         {"a_texcoord", UsageTextureCoordinate, 0, 2}};
    layout.Shaders.push_back(vertex);

    testsupport::EffectShaderSpec pixel;
    pixel.Vertex = false;
    pixel.Code = sources.Pixel;
    testsupport::EffectSamplerSpec sampler;
    sampler.Name = "Texture";
    sampler.ParameterIndex = 1;
    pixel.Samplers.push_back(sampler);
    layout.Shaders.push_back(pixel);

    testsupport::EffectParameterSpec matrix;
    matrix.Class = 2;
    matrix.Type = 3;
    matrix.Name = "MatrixTransform";
    matrix.Rows = 4;
    matrix.Columns = 4;
    matrix.Values = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    layout.Parameters.push_back(matrix);
    testsupport::EffectParameterSpec texture;
    texture.Class = 3;
    texture.Type = 7;
    texture.Name = "Texture";
    layout.Parameters.push_back(texture);

    testsupport::EffectTechniqueSpec technique;
    technique.Name = "SpriteBatch";
    testsupport::EffectPassSpec pass;
    pass.Name = "P0";
    pass.VertexShader = 0;
    pass.PixelShader = 1;
    technique.Passes.push_back(pass);
    layout.Techniques.push_back(technique);
    return layout;
}

}  // namespace packeffects
