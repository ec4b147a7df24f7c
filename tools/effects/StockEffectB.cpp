// The lit effect: material colours, optional lighting by an ambient colour and three directional
// lights, per vertex or per pixel, optional fog, texture and vertex colours. 32 techniques, index =
// (fog ? 0 : 1) + (vertex colour ? 2 : 0) + (texture ? 4 : 0) + lighting, where lighting is 0 off,
// 8 per vertex with three lights, 16 per vertex with light 0 alone, 24 per pixel.
#include "framework/graphics/BuiltinEffectParamNames.h"
#include "tools/effects/EffectDescriptions.h"

namespace packeffects {

testsupport::EffectBinaryLayout DescribeStockEffectB(const ShaderSources& sources) {
    namespace names = fw::BuiltinEffectParamNames;
    EffectBuilder effect(0x53454231, sources);
    effect.AddTexture2D(names::Texture);
    effect.AddVector(names::DiffuseColor, {1, 1, 1, 1});
    effect.AddVector(names::EmissiveColor, {0, 0, 0});
    effect.AddVector(names::SpecularColor, {1, 1, 1});
    effect.AddScalar(names::SpecularPower, 16);
    effect.AddVector(names::EyePosition, {0, 0, 0});
    effect.AddVector(names::FogColor, {0, 0, 0});
    effect.AddVector(names::FogVector, {0, 0, 0, 0});
    effect.AddMatrix(names::World);
    effect.AddMatrix(names::WorldInverseTranspose);
    effect.AddMatrix(names::WorldViewProj);
    std::vector<std::string> lights;
    for (int n = 0; n < 3; ++n) {
        effect.AddVector(names::DirLightDirection[n], {0, 0, -1});
        effect.AddVector(names::DirLightDiffuseColor[n], {0, 0, 0});
        effect.AddVector(names::DirLightSpecularColor[n], {0, 0, 0});
        lights.insert(lights.end(),
                      {names::DirLightDirection[n], names::DirLightDiffuseColor[n], names::DirLightSpecularColor[n]});
    }
    const std::vector<std::string> material = {names::DiffuseColor, names::EmissiveColor, names::SpecularColor,
                                               names::SpecularPower, names::EyePosition};
    std::vector<std::string> vertex = {names::WorldViewProj, names::World, names::WorldInverseTranspose,
                                       names::FogVector};
    vertex.insert(vertex.end(), material.begin(), material.end());
    vertex.insert(vertex.end(), lights.begin(), lights.end());
    std::vector<std::string> pixel = material;
    pixel.emplace_back(names::FogColor);
    pixel.insert(pixel.end(), lights.begin(), lights.end());
    effect.PackVertex(vertex);
    effect.PackPixel(pixel);
    effect.AddAttribute("a_position", UsagePosition);
    effect.AddAttribute("a_normal", UsageNormal);
    effect.AddAttribute("a_texcoord", UsageTextureCoordinate);
    effect.AddAttribute("a_color", UsageColor);
    effect.AddPixelSampler(names::Texture);

    static const char* const lightingNames[] = {"", "VertexLighting", "OneLight", "PixelLighting"};
    for (int index = 0; index < 32; ++index) {
        std::vector<std::string> defines;
        std::string name = "Basic";
        if ((index & 1) == 0) {
            defines.emplace_back("FOG");
            name += "Fog";
        }
        if ((index & 2) != 0) {
            defines.emplace_back("VERTEX_COLOR");
            name += "VertexColor";
        }
        if ((index & 4) != 0) {
            defines.emplace_back("TEXTURE");
            name += "Texture";
        }
        const int lighting = index >> 3;
        if (lighting == 3) {
            defines.emplace_back("PIXEL_LIGHTING");
        } else if (lighting != 0) {
            defines.emplace_back("VERTEX_LIGHTING");
        }
        // The light count matters to the vertex stage only, so both counts share their pixel stage.
        std::vector<std::string> vertexDefines = defines;
        if (lighting == 1 || lighting == 2) {
            vertexDefines.emplace_back(lighting == 1 ? "LIGHT_COUNT 3" : "LIGHT_COUNT 1");
        }
        name += lightingNames[lighting];
        effect.AddTechnique(name, vertexDefines, defines);
    }
    return effect.Build();
}

}  // namespace packeffects
