#pragma once

#include <cstdint>

#include "tools/writers/TestShaders.h"
#include "tools/writers/EffectWriter.h"

namespace testsupport {

// A small valid effect: the test shaders of TestShaders.h (vertex 0, pixel 1), parameters
// 0 "Tint" (float4), 1 "World" (4x4 float matrix), 2 "Tex" (2-D texture, fed to the pixel shader's
// sampler on texture slot 3), 3 "Flag" (bool); constant buffer 0 "ps_uniforms" (32 bytes: Tint at
// 0) read by the pixel shader; techniques "Main" (one pass "P0" with both shaders) and "Other" (two
// passes, "P0" and "P1").
inline EffectBinaryLayout SampleEffectLayout(std::int32_t key) {
    EffectBinaryLayout layout;
    layout.EffectKey = key;
    layout.ConstantBuffers.push_back({"ps_uniforms", 32, {{0, 0}}});
    EffectShaderSpec vertex;
    vertex.Code = std::string(VertexSource);
    vertex.Attributes = {{"a_position", 0, 0, 0}, {"a_color", 1, 0, 1}};
    layout.Shaders.push_back(vertex);
    EffectShaderSpec pixel;
    pixel.Vertex = false;
    pixel.Code = std::string(PixelSource);
    EffectSamplerSpec sampler;
    sampler.TextureSlot = 3;
    sampler.SamplerSlot = 3;
    sampler.Name = "tex0";
    sampler.ParameterIndex = 2;
    pixel.Samplers.push_back(sampler);
    pixel.ConstantBuffers = {0};
    layout.Shaders.push_back(pixel);

    EffectParameterSpec tint{1, 3, "Tint", "", 0, 1, 4, {}, {}, {1, 1, 1, 1}};
    EffectParameterSpec world{2, 3, "World", "WORLD", 0, 4, 4, {}, {}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    EffectParameterSpec tex{3, 7, "Tex", "", 0, 0, 0, {}, {}, {}};
    EffectParameterSpec flag{0, 1, "Flag", "", 2, 1, 1, {}, {}, {1}};
    layout.Parameters = {tint, world, tex, flag};

    EffectPassSpec pass{"P0", 0, 0, 1, std::nullopt, std::nullopt, std::nullopt};
    layout.Techniques.push_back({"Main", 0, {pass}});
    EffectPassSpec second = pass;
    second.Name = "P1";
    layout.Techniques.push_back({"Other", 1, {pass, second}});
    return layout;
}

}  // namespace testsupport
