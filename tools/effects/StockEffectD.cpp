// The environment-map effect: a texture lit per vertex by an ambient colour and one or three
// directional lights (diffuse only), blended toward a cube environment map looked up along the
// reflected eye ray, optionally weighted by a fresnel term, optionally with the map's alpha adding
// a specular colour, optional fog. Sixteen techniques, index = (fog ? 0 : 1) + (fresnel ? 2 : 0) +
// (environment specular ? 4 : 0) + (light 0 alone ? 8 : 0).
#include "framework/graphics/BuiltinEffectParamNames.h"
#include "tools/effects/EffectDescriptions.h"

namespace packeffects {

testsupport::EffectBinaryLayout DescribeStockEffectD(const ShaderSources& sources) {
    namespace names = fw::BuiltinEffectParamNames;
    EffectBuilder effect(0x53454431, sources);
    effect.AddTexture2D(names::Texture);
    effect.AddTextureCube(names::EnvironmentMap);
    effect.AddScalar(names::EnvironmentMapAmount, 1);
    effect.AddVector(names::EnvironmentMapSpecular, {0, 0, 0});
    effect.AddScalar(names::FresnelFactor, 1);
    effect.AddVector(names::DiffuseColor, {1, 1, 1, 1});
    effect.AddVector(names::EmissiveColor, {0, 0, 0});
    effect.AddVector(names::EyePosition, {0, 0, 0});
    effect.AddVector(names::FogColor, {0, 0, 0});
    effect.AddVector(names::FogVector, {0, 0, 0, 0});
    effect.AddMatrix(names::World);
    effect.AddMatrix(names::WorldInverseTranspose);
    effect.AddMatrix(names::WorldViewProj);
    std::vector<std::string> vertex = {names::WorldViewProj,   names::World,        names::WorldInverseTranspose,
                                       names::FogVector,       names::DiffuseColor, names::EmissiveColor,
                                       names::EyePosition,     names::EnvironmentMapAmount,
                                       names::FresnelFactor};
    const std::vector<std::string> lights = effect.AddDirLights(false);
    vertex.insert(vertex.end(), lights.begin(), lights.end());
    effect.PackVertex(vertex);
    effect.PackPixel({names::EnvironmentMapSpecular, names::FogColor});
    effect.AddAttribute("a_position", UsagePosition);
    effect.AddAttribute("a_normal", UsageNormal);
    effect.AddAttribute("a_texcoord", UsageTextureCoordinate);
    effect.AddPixelSampler(names::Texture);
    effect.AddPixelSampler(names::EnvironmentMap);

    for (int index = 0; index < 16; ++index) {
        std::vector<std::string> vertexDefines;
        std::vector<std::string> pixelDefines;
        std::string name = "EnvironmentMap";
        if ((index & 1) == 0) {
            vertexDefines.emplace_back("FOG");
            pixelDefines.emplace_back("FOG");
            name += "Fog";
        }
        if ((index & 2) != 0) {
            vertexDefines.emplace_back("FRESNEL");
            name += "Fresnel";
        }
        if ((index & 4) != 0) {
            pixelDefines.emplace_back("ENVIRONMENT_SPECULAR");
            name += "Specular";
        }
        vertexDefines.emplace_back((index & 8) != 0 ? "LIGHT_COUNT 1" : "LIGHT_COUNT 3");
        name += (index & 8) != 0 ? "OneLight" : "";
        effect.AddTechnique(name, vertexDefines, pixelDefines);
    }
    return effect.Build();
}

}  // namespace packeffects
