// The two-texture effect: the first texture times the second (both on their own texture
// coordinates), times the material colour and optionally the vertex colour, optional fog. Four
// techniques, index = (fog ? 0 : 1) + (vertex colour ? 2 : 0).
#include "framework/graphics/BuiltinEffectParamNames.h"
#include "tools/effects/EffectDescriptions.h"

namespace packeffects {

testsupport::EffectBinaryLayout DescribeStockEffectC(const ShaderSources& sources) {
    namespace names = fw::BuiltinEffectParamNames;
    EffectBuilder effect(0x53454331, sources);
    effect.AddTexture2D(names::Texture);
    effect.AddTexture2D(names::SecondTexture);
    effect.AddVector(names::DiffuseColor, {1, 1, 1, 1});
    effect.AddVector(names::FogColor, {0, 0, 0});
    effect.AddVector(names::FogVector, {0, 0, 0, 0});
    effect.AddMatrix(names::WorldViewProj);
    effect.PackVertex({names::WorldViewProj, names::DiffuseColor, names::FogVector});
    effect.PackPixel({names::FogColor});
    effect.AddAttribute("a_position", UsagePosition);
    effect.AddAttribute("a_texcoord", UsageTextureCoordinate);
    effect.AddAttribute("a_texcoord2", UsageTextureCoordinate, 1);
    effect.AddAttribute("a_color", UsageColor);
    effect.AddPixelSampler(names::Texture);
    effect.AddPixelSampler(names::SecondTexture);

    for (int index = 0; index < 4; ++index) {
        std::vector<std::string> defines;
        std::string name = "TwoTexture";
        AddFogAndVertexColorVariant(index, defines, name);
        effect.AddTechnique(name, defines, defines);
    }
    return effect.Build();
}

}  // namespace packeffects
