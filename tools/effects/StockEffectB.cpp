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
    effect.AddSpecularLitParameters();
    const StagePacking packing = SpecularLitPacking(effect.AddDirLights(true));
    effect.PackVertex(packing.Vertex);
    effect.PackPixel(packing.Pixel);
    effect.AddAttribute("a_position", UsagePosition);
    effect.AddAttribute("a_normal", UsageNormal);
    effect.AddAttribute("a_texcoord", UsageTextureCoordinate);
    effect.AddAttribute("a_color", UsageColor);
    effect.AddPixelSampler(names::Texture);

    static const char* const lightingNames[] = {"", "VertexLighting", "OneLight", "PixelLighting"};
    for (int index = 0; index < 32; ++index) {
        std::vector<std::string> defines;
        std::string name = "Basic";
        AddFogAndVertexColorVariant(index, defines, name);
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
