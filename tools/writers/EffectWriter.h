#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Builds effect binaries field by field, mirroring the effect parser. Render-state and sampler-state
// records are given as their raw bytes, so tests can also write malformed ones. Used by the tests
// and by the build tool that packs the framework's own shaders.
struct EffectSamplerSpec {
    std::uint8_t Type = 0;
    std::uint8_t TextureSlot = 0;
    std::uint8_t SamplerSlot = 0;
    std::optional<std::vector<std::uint8_t>> State;
    std::string Name;
    std::uint8_t ParameterIndex = 0;
};

struct EffectAttributeSpec {
    std::string Name;
    std::uint8_t Usage = 0;
    std::uint8_t UsageIndex = 0;
    std::int16_t Location = 0;
};

struct EffectShaderSpec {
    bool Vertex = true;
    std::string Code;
    std::vector<EffectSamplerSpec> Samplers;
    std::vector<std::uint8_t> ConstantBuffers;
    std::vector<EffectAttributeSpec> Attributes;
};

struct EffectConstantBufferSpec {
    std::string Name;
    std::int16_t Size = 0;
    // Parameter index and byte offset of each packed parameter.
    std::vector<std::pair<std::int32_t, std::uint16_t>> Parameters;
};

struct EffectParameterSpec {
    std::uint8_t Class = 0;
    std::uint8_t Type = 3;
    std::string Name;
    std::string Semantic;
    std::int32_t AnnotationCount = 0;
    std::uint8_t Rows = 1;
    std::uint8_t Columns = 1;
    std::vector<EffectParameterSpec> Elements;
    std::vector<EffectParameterSpec> Members;
    // Written when both nested tables are empty and the type is boolean, integer or float; padded
    // with zeros (or cut) to rows x columns.
    std::vector<float> Values;
};

struct EffectPassSpec {
    std::string Name;
    std::int32_t AnnotationCount = 0;
    std::int32_t VertexShader = -1;
    std::int32_t PixelShader = -1;
    std::optional<std::vector<std::uint8_t>> Blend;
    std::optional<std::vector<std::uint8_t>> DepthStencil;
    std::optional<std::vector<std::uint8_t>> Rasterizer;
};

struct EffectTechniqueSpec {
    std::string Name;
    std::int32_t AnnotationCount = 0;
    std::vector<EffectPassSpec> Passes;
};

struct EffectBinaryLayout {
    std::int32_t Signature = 0x5450455A;
    std::uint8_t Version = 10;
    std::uint8_t Profile = 0;
    std::int32_t EffectKey = 0;
    std::vector<EffectConstantBufferSpec> ConstantBuffers;
    std::vector<EffectShaderSpec> Shaders;
    std::vector<EffectParameterSpec> Parameters;
    std::vector<EffectTechniqueSpec> Techniques;
    std::optional<std::int32_t> Trailer = 0x5450455A;
};

std::vector<std::uint8_t> WriteEffectBinary(const EffectBinaryLayout& layout);

// A blend record: equations, factors, constant colour, four write masks and the sample mask.
std::vector<std::uint8_t> BlendRecord(std::uint8_t colorSource, std::uint8_t colorDest, std::uint8_t alphaSource,
                                      std::uint8_t alphaDest);
// A rasterizer record with the cull mode and everything else at its default.
std::vector<std::uint8_t> RasterizerRecord(std::uint8_t cullMode);
// A depth-stencil record with the two depth switches and everything else at its default.
std::vector<std::uint8_t> DepthStencilRecord(bool depthTest, bool depthWrite);
// A sampler-state record with the filter and one address mode for U, V and W.
std::vector<std::uint8_t> SamplerStateRecord(std::uint8_t filter, std::uint8_t address);

}  // namespace testsupport
