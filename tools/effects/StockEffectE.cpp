// The skinned effect: each vertex is moved by a weighted blend of 1, 2 or 4 matrices of a bone
// palette, then textured and lit like the lit effect (per vertex with one or three lights, or per
// pixel), optional fog. Eighteen techniques, index = (fog ? 0 : 1) + (2 weights ? 2 : 4 weights ?
// 4 : 0) + (per-pixel lighting ? 12 : light 0 alone ? 6 : 0).
#include "framework/graphics/BuiltinEffectParamNames.h"
#include "tools/effects/EffectDescriptions.h"

namespace packeffects {
namespace {

// StockEffectE::MaxBones: the palette setter and getter check against it.
constexpr std::int32_t PaletteSize = 72;

}  // namespace

testsupport::EffectBinaryLayout DescribeStockEffectE(const ShaderSources& sources) {
    namespace names = fw::BuiltinEffectParamNames;
    EffectBuilder effect(0x53454531, sources);
    effect.AddSpecularLitParameters();
    effect.AddMatrixArray(names::Bones, PaletteSize);
    StagePacking packing = SpecularLitPacking(effect.AddDirLights(true));
    // The palette last: the registers of everything else stay the same whatever its size. It fills
    // 288 of the vertex stage's 307 registers (4x4 elements, so that the matrix reader can read
    // them back), more than the 256 vectors a GL ES 3 driver must offer at least: the software
    // rasteriser and desktop-class drivers give thousands.
    packing.Vertex.emplace_back(names::Bones);
    effect.PackVertex(packing.Vertex);
    effect.PackPixel(packing.Pixel);
    effect.AddAttribute("a_position", UsagePosition);
    effect.AddAttribute("a_normal", UsageNormal);
    effect.AddAttribute("a_texcoord", UsageTextureCoordinate);
    effect.AddAttribute("a_boneIndices", UsageBlendIndices);
    effect.AddAttribute("a_boneWeights", UsageBlendWeight);
    effect.AddPixelSampler(names::Texture);

    static const char* const weightNames[] = {"OneBone", "TwoBones", "FourBones"};
    static const char* const weightDefines[] = {"BONE_WEIGHTS 1", "BONE_WEIGHTS 2", "BONE_WEIGHTS 4"};
    static const char* const lightingNames[] = {"VertexLighting", "OneLight", "PixelLighting"};
    for (int index = 0; index < 18; ++index) {
        std::vector<std::string> pixelDefines;
        std::string name = "Skinned";
        if ((index & 1) == 0) {
            pixelDefines.emplace_back("FOG");
            name += "Fog";
        }
        const int weights = (index % 6) / 2;
        const int lighting = index / 6;
        pixelDefines.emplace_back(lighting == 2 ? "PIXEL_LIGHTING" : "VERTEX_LIGHTING");
        // Weights and the light count matter to the vertex stage only.
        std::vector<std::string> vertexDefines = pixelDefines;
        vertexDefines.emplace_back(weightDefines[weights]);
        if (lighting != 2) {
            vertexDefines.emplace_back(lighting == 1 ? "LIGHT_COUNT 1" : "LIGHT_COUNT 3");
        }
        name += weightNames[weights];
        name += lightingNames[lighting];
        effect.AddTechnique(name, vertexDefines, pixelDefines);
    }
    return effect.Build();
}

}  // namespace packeffects
