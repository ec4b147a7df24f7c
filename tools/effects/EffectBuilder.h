#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/writers/EffectWriter.h"

namespace packeffects {

// The GLSL ES pair of one built-in effect, read from framework/graphics/shaders/<Name>.vert/.frag.
struct ShaderSources {
    std::string Vertex;
    std::string Pixel;
};

// Vertex-element usage codes of the attributes a vertex shader reads.
enum AttributeUsage : std::uint8_t {
    UsagePosition = 0,
    UsageColor = 1,
    UsageTextureCoordinate = 2,
    UsageNormal = 3,
    UsageBlendIndices = 6,
    UsageBlendWeight = 7
};

// The parameter names each stage's constant buffer packs, in register order.
struct StagePacking {
    std::vector<std::string> Vertex;
    std::vector<std::string> Pixel;
};

// The packing of the lit effects with specular colours: the matrices and fog vector, the material,
// then the lights for the vertex stage; the material, fog colour and the lights for the pixel stage.
StagePacking SpecularLitPacking(const std::vector<std::string>& lights);

// The two variant flags the low bits of a technique index choose in the alpha-test, lit and
// two-texture effects: bit 0 clear adds fog, bit 1 set adds vertex colours, each with its define
// and its part of the technique's name.
void AddFogAndVertexColorVariant(int index, std::vector<std::string>& defines, std::string& name);

// Builds the binary layout of a built-in effect whose techniques are variants of one .vert/.frag
// pair. Each technique is one pass; its shaders are the pair with a preamble put right behind the
// #version line:
//
//   - one "#define NAME" line per define the technique asks for, so the sources pick their
//     variant with #ifdef;
//   - the stage's constant buffer, a vec4 array named "vs_uniforms" (vertex) or "ps_uniforms"
//     (pixel), with one macro per parameter packed into it that reads the parameter under its own
//     name: a 4x4 matrix as a mat4 (use it as `row * Matrix`), a vector or scalar as the matching
//     swizzle of its register, an array of 4x4 matrices as a function-like macro Name(i) giving
//     element i as a mat4. So the sources use parameter names and never register numbers;
//   - in the pixel stage a default float precision (mediump);
//   - in the vertex stage the device's position fix-up uniform and `ApplyPositionFixup(p)`, which
//     every vertex source must call on its clip-space position.
//
// Variants whose text comes out the same are stored once. Vertex sources may not sample textures.
// Parameter names of the same role are shared by all built-in effects: see
// framework/graphics/BuiltinEffectParamNames.h.
class EffectBuilder {
public:
    EffectBuilder(std::int32_t effectKey, ShaderSources sources);

    // Each returns the parameter's index in the top-level table. Names must be unique.
    std::int32_t AddMatrix(const std::string& name);  // 4x4 float, identity
    std::int32_t AddMatrixArray(const std::string& name, std::int32_t count);  // count 4x4 elements, identity
    std::int32_t AddVector(const std::string& name, std::vector<float> values);  // 1 x values.size() float
    std::int32_t AddScalar(const std::string& name, float value);
    std::int32_t AddTexture2D(const std::string& name);
    std::int32_t AddTextureCube(const std::string& name);

    // Packs already added parameters into the stage's constant buffer in the order given, each
    // from a register of its own. A parameter may sit in both stages' buffers.
    void PackVertex(const std::vector<std::string>& names);
    void PackPixel(const std::vector<std::string>& names);

    // An input of every vertex variant; a variant that does not read it simply lacks it.
    void AddAttribute(const std::string& name, AttributeUsage usage, std::uint8_t usageIndex = 0);
    // A texture parameter sampled by the pixel stage through the sampler uniform of the same name,
    // on the next texture and sampler slot (0, 1, ...).
    void AddPixelSampler(const std::string& textureParameter);

    void AddTechnique(const std::string& name, const std::vector<std::string>& vertexDefines,
                      const std::vector<std::string>& pixelDefines);

    // The parameters the lit effects with specular colours share, in their table order: texture,
    // material colours, specular power, eye position, fog, and the world, inverse-transpose world
    // and world-view-projection matrices.
    void AddSpecularLitParameters();
    // Direction, diffuse and (withSpecular) specular colour of each of the three directional lights;
    // returns their names in that order, for packing.
    std::vector<std::string> AddDirLights(bool withSpecular);

    testsupport::EffectBinaryLayout Build() const;

    // The source with the preamble of a stage inserted; exposed for the packer's own checks.
    std::string Variant(bool vertex, const std::vector<std::string>& defines) const;

private:
    struct Packed {
        std::int32_t Parameter;
        std::int32_t Register;
    };

    std::int32_t AddParameter(testsupport::EffectParameterSpec parameter);
    std::int32_t IndexOf(const std::string& name) const;
    void Pack(const std::vector<std::string>& names, std::vector<Packed>& packed, std::int32_t& registers);
    std::string Preamble(bool vertex, const std::vector<std::string>& defines) const;
    static std::int32_t ShaderIndex(testsupport::EffectBinaryLayout& layout, std::map<std::string, std::int32_t>& known,
                                    testsupport::EffectShaderSpec shader);

    std::int32_t effectKey_;
    ShaderSources sources_;
    std::vector<testsupport::EffectParameterSpec> parameters_;
    std::vector<Packed> vertexPacked_;
    std::vector<Packed> pixelPacked_;
    std::int32_t vertexRegisters_ = 0;
    std::int32_t pixelRegisters_ = 0;
    std::vector<testsupport::EffectAttributeSpec> attributes_;
    std::vector<testsupport::EffectSamplerSpec> samplers_;
    struct Technique {
        std::string Name;
        std::vector<std::string> VertexDefines;
        std::vector<std::string> PixelDefines;
    };
    std::vector<Technique> techniques_;
};

}  // namespace packeffects
