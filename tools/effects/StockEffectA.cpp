// The alpha-test effect: a texture times the material colour (optionally times the vertex colour),
// an alpha test against a reference, optional fog. Eight techniques, index = (fog ? 0 : 1) +
// (vertex colour ? 2 : 0) + (equal or not-equal test ? 4 : 0).
#include "framework/graphics/BuiltinEffectParamNames.h"
#include "tools/effects/EffectDescriptions.h"

namespace packeffects {

testsupport::EffectBinaryLayout DescribeStockEffectA(const ShaderSources& sources) {
    namespace names = fw::BuiltinEffectParamNames;
    EffectBuilder effect(0x53454131, sources);
    effect.AddTexture2D(names::Texture);
    effect.AddVector(names::DiffuseColor, {1, 1, 1, 1});
    effect.AddVector(names::AlphaTest, {0, 0, 0, 0});
    effect.AddVector(names::FogColor, {0, 0, 0});
    effect.AddVector(names::FogVector, {0, 0, 0, 0});
    effect.AddMatrix(names::WorldViewProj);
    effect.PackVertex({names::WorldViewProj, names::DiffuseColor, names::FogVector});
    effect.PackPixel({names::AlphaTest, names::FogColor});
    effect.AddAttribute("a_position", UsagePosition);
    effect.AddAttribute("a_texcoord", UsageTextureCoordinate);
    effect.AddAttribute("a_color", UsageColor);
    effect.AddPixelSampler(names::Texture);

    for (int index = 0; index < 8; ++index) {
        std::vector<std::string> shared;
        std::string name = "AlphaTest";
        AddFogAndVertexColorVariant(index, shared, name);
        std::vector<std::string> pixel = shared;
        if ((index & 4) != 0) {
            pixel.emplace_back("ALPHA_EQUALITY");
            name += "Equality";
        }
        effect.AddTechnique(name, shared, pixel);
    }
    return effect.Build();
}

}  // namespace packeffects
