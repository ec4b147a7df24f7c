/*
 * Builds the binary layout of an effect from one vertex and one pixel shader source. Callers first
 * add parameters, then pack them by name into the vec4 registers of a stage, and add attributes,
 * samplers and techniques; packing or sampling a name that has not been added throws. Build then
 * writes one constant buffer per stage in use and, for each technique, compiles the text of a
 * shader pair from its defines, a generated preamble and the source. The register numbers from
 * Pack link the two sides: they appear in the preamble's macros and, as byte offsets, in the
 * buffers.
 */
#include "tools/effects/EffectBuilder.h"

#include <stdexcept>

#include "framework/graphics/BuiltinEffectParamNames.h"

namespace packeffects {
namespace {

// Used both for the uniform array in the shader text and for the constant buffer in the layout, so
// the two always carry the same name.
constexpr const char* VertexBufferName = "vs_uniforms";
constexpr const char* PixelBufferName = "ps_uniforms";
// The device's position fix-up uniform (RenderDevice::PositionFixupUniform).
constexpr const char* PositionFixupUniform = "posFixup";

// These class and type codes are stored as they are in the parameter specs, so changing a value
// changes the data Build hands out.
constexpr std::uint8_t ClassScalar = 0;
constexpr std::uint8_t ClassVector = 1;
constexpr std::uint8_t ClassMatrix = 2;
constexpr std::uint8_t ClassObject = 3;
constexpr std::uint8_t TypeFloat = 3;
constexpr std::uint8_t TypeTexture2D = 7;
constexpr std::uint8_t TypeTextureCube = 9;

std::string RegisterText(const char* buffer, std::int32_t index) {
    return std::string(buffer) + "[" + std::to_string(index) + "]";
}

}  // namespace

// The order of the names is the order of the registers. With the parameters of
// AddSpecularLitParameters, the three matrices take vertex registers 0 to 11, the fog vector 12,
// the five material values 13 to 17, and the lights start at 18. In the pixel stage the material
// takes 0 to 4, the fog colour 5, and the lights start at 6.
StagePacking SpecularLitPacking(const std::vector<std::string>& lights) {
    namespace names = fw::BuiltinEffectParamNames;
    const std::vector<std::string> material = {names::DiffuseColor, names::EmissiveColor, names::SpecularColor,
                                               names::SpecularPower, names::EyePosition};
    StagePacking packing;
    packing.Vertex = {names::WorldViewProj, names::World, names::WorldInverseTranspose, names::FogVector};
    packing.Vertex.insert(packing.Vertex.end(), material.begin(), material.end());
    packing.Vertex.insert(packing.Vertex.end(), lights.begin(), lights.end());
    packing.Pixel = material;
    packing.Pixel.emplace_back(names::FogColor);
    packing.Pixel.insert(packing.Pixel.end(), lights.begin(), lights.end());
    return packing;
}

// Bit 0 turns fog off and bit 1 turns vertex colour on, so indexes 0 to 3 append "Fog", nothing,
// "FogVertexColor" and "VertexColor". Both defines and name are extended, not replaced.
void AddFogAndVertexColorVariant(int index, std::vector<std::string>& defines, std::string& name) {
    if ((index & 1) == 0) {
        defines.emplace_back("FOG");
        name += "Fog";
    }
    if ((index & 2) != 0) {
        defines.emplace_back("VERTEX_COLOR");
        name += "VertexColor";
    }
}

EffectBuilder::EffectBuilder(std::int32_t effectKey, ShaderSources sources)
    : effectKey_(effectKey), sources_(std::move(sources)) {
    // Build hands samplers to the pixel shader only. This is a plain text search, so the word in a
    // comment of the source is rejected too.
    if (sources_.Vertex.find("sampler") != std::string::npos) {
        throw std::runtime_error("a built-in vertex shader may not sample textures");
    }
    if (sources_.Vertex.find("ApplyPositionFixup") == std::string::npos) {
        throw std::runtime_error("a built-in vertex shader must apply the position fix-up");
    }
}

// The returned index is the parameter's position in parameters_. Packed entries and samplers keep
// that number, so the list may only grow at its end.
std::int32_t EffectBuilder::AddParameter(testsupport::EffectParameterSpec parameter) {
    for (const testsupport::EffectParameterSpec& existing : parameters_) {
        if (existing.Name == parameter.Name) {
            throw std::runtime_error("parameter '" + parameter.Name + "' added twice");
        }
    }
    // The highest index handed out is 254, which fits the single byte that AddPixelSampler narrows
    // it to.
    if (parameters_.size() >= 255) {
        throw std::runtime_error("too many parameters for the sampler records' one-byte index");
    }
    parameters_.push_back(std::move(parameter));
    return static_cast<std::int32_t>(parameters_.size() - 1);
}

std::int32_t EffectBuilder::AddMatrix(const std::string& name) {
    testsupport::EffectParameterSpec p;
    p.Class = ClassMatrix;
    p.Type = TypeFloat;
    p.Name = name;
    p.Rows = 4;
    p.Columns = 4;
    // Starts as the identity matrix.
    p.Values = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return AddParameter(std::move(p));
}

std::int32_t EffectBuilder::AddMatrixArray(const std::string& name, std::int32_t count) {
    // An empty Elements list is how Pack and Preamble recognise a plain matrix, so an array of no
    // elements would be taken for a single one.
    if (count < 1) {
        throw std::runtime_error("matrix array '" + name + "' needs an element");
    }
    testsupport::EffectParameterSpec p;
    p.Class = ClassMatrix;
    p.Type = TypeFloat;
    p.Name = name;
    p.Rows = 4;
    p.Columns = 4;
    // Copied before p receives its elements, so the elements do not nest. They have no name and
    // each holds an identity matrix, while the array itself is given no values.
    testsupport::EffectParameterSpec element = p;
    element.Name.clear();
    element.Values = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    p.Elements.assign(static_cast<std::size_t>(count), element);
    return AddParameter(std::move(p));
}

std::int32_t EffectBuilder::AddVector(const std::string& name, std::vector<float> values) {
    // The limit of four makes a vector fit one vec4 register, and the number of values becomes
    // Columns, from which Preamble picks the swizzle.
    if (values.empty() || values.size() > 4) {
        throw std::runtime_error("vector parameter '" + name + "' needs 1 to 4 values");
    }
    testsupport::EffectParameterSpec p;
    p.Class = ClassVector;
    p.Type = TypeFloat;
    p.Name = name;
    p.Rows = 1;
    p.Columns = static_cast<std::uint8_t>(values.size());
    p.Values = std::move(values);
    return AddParameter(std::move(p));
}

std::int32_t EffectBuilder::AddScalar(const std::string& name, float value) {
    testsupport::EffectParameterSpec p;
    p.Class = ClassScalar;
    p.Type = TypeFloat;
    p.Name = name;
    p.Values = {value};
    return AddParameter(std::move(p));
}

// Textures have no float values and Pack refuses them; they reach the pixel shader through
// AddPixelSampler instead.
std::int32_t EffectBuilder::AddTexture2D(const std::string& name) {
    testsupport::EffectParameterSpec p;
    p.Class = ClassObject;
    p.Type = TypeTexture2D;
    p.Name = name;
    return AddParameter(std::move(p));
}

std::int32_t EffectBuilder::AddTextureCube(const std::string& name) {
    testsupport::EffectParameterSpec p;
    p.Class = ClassObject;
    p.Type = TypeTextureCube;
    p.Name = name;
    return AddParameter(std::move(p));
}

std::int32_t EffectBuilder::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].Name == name) {
            return static_cast<std::int32_t>(i);
        }
    }
    throw std::runtime_error("no parameter named '" + name + "'");
}

// Gives each named parameter the next free registers of one stage. The counter belongs to the
// stage, so a second call carries on where the first one stopped.
void EffectBuilder::Pack(const std::vector<std::string>& names, std::vector<Packed>& packed, std::int32_t& registers) {
    for (const std::string& name : names) {
        const std::int32_t index = IndexOf(name);
        const testsupport::EffectParameterSpec& p = parameters_[static_cast<std::size_t>(index)];
        if (p.Type != TypeFloat || (p.Class == ClassMatrix && (p.Rows != 4 || p.Columns != 4))) {
            throw std::runtime_error("parameter '" + name + "' cannot be packed");
        }
        // Only this stage's list is searched: a parameter may be packed into both stages, but
        // twice in one stage would define its macro twice.
        for (const Packed& existing : packed) {
            if (existing.Parameter == index) {
                throw std::runtime_error("parameter '" + name + "' packed twice into one stage");
            }
        }
        packed.push_back({index, registers});
        // Each element of an array fills the registers of one value.
        const auto elements = static_cast<std::int32_t>(p.Elements.empty() ? 1 : p.Elements.size());
        // A scalar or short vector still uses a whole register, a matrix uses four, and an array
        // of 3 matrices uses 4 * 3 = 12.
        registers += (p.Class == ClassMatrix ? 4 : 1) * elements;
    }
}

void EffectBuilder::PackVertex(const std::vector<std::string>& names) { Pack(names, vertexPacked_, vertexRegisters_); }

void EffectBuilder::PackPixel(const std::vector<std::string>& names) { Pack(names, pixelPacked_, pixelRegisters_); }

void EffectBuilder::AddAttribute(const std::string& name, AttributeUsage usage, std::uint8_t usageIndex) {
    // The last field numbers the attributes from 0 in the order they are added, so the order of
    // the calls matters.
    attributes_.push_back({name, usage, usageIndex, static_cast<std::int16_t>(attributes_.size())});
}

void EffectBuilder::AddPixelSampler(const std::string& textureParameter) {
    const std::int32_t index = IndexOf(textureParameter);
    const std::uint8_t type = parameters_[static_cast<std::size_t>(index)].Type;
    if (type != TypeTexture2D && type != TypeTextureCube) {
        throw std::runtime_error("parameter '" + textureParameter + "' is not a texture");
    }
    testsupport::EffectSamplerSpec sampler;
    sampler.Type = type == TypeTextureCube ? 1 : 0;  // 0 a 2-D sampler, 1 a cube sampler
    // Texture and sampler slots are equal and count up from 0 with each call.
    sampler.TextureSlot = static_cast<std::uint8_t>(samplers_.size());
    sampler.SamplerSlot = sampler.TextureSlot;
    sampler.Name = textureParameter;
    sampler.ParameterIndex = static_cast<std::uint8_t>(index);
    samplers_.push_back(sampler);
}

void EffectBuilder::AddTechnique(const std::string& name, const std::vector<std::string>& vertexDefines,
                                 const std::vector<std::string>& pixelDefines) {
    techniques_.push_back({name, vertexDefines, pixelDefines});
}

// Produces the text that lets a shader use parameters by their plain names: each name becomes a
// macro that reads the registers Pack assigned to it.
std::string EffectBuilder::Preamble(bool vertex, const std::vector<std::string>& defines) const {
    std::string text;
    for (const std::string& define : defines) {
        text += "#define " + define + "\n";
    }
    // GLSL ES has no default float precision in the fragment stage, so this must come before the
    // uniform array is declared.
    if (!vertex) {
        text += "precision mediump float;\n";
    }
    const char* const buffer = vertex ? VertexBufferName : PixelBufferName;
    const std::vector<Packed>& packed = vertex ? vertexPacked_ : pixelPacked_;
    const std::int32_t registers = vertex ? vertexRegisters_ : pixelRegisters_;
    // A stage without packed parameters declares no array, since GLSL does not allow one of length
    // zero.
    if (registers > 0) {
        text += "uniform vec4 " + std::string(buffer) + "[" + std::to_string(registers) + "];\n";
    }
    static const char* const swizzles[] = {"", ".x", ".xy", ".xyz", ""};
    for (const Packed& entry : packed) {
        const testsupport::EffectParameterSpec& p = parameters_[static_cast<std::size_t>(entry.Parameter)];
        const bool matrixArray = p.Class == ClassMatrix && !p.Elements.empty();
        // No space may stand between the name and "(i)", or the preprocessor would read the
        // parenthesis as part of the replacement text.
        text += "#define " + p.Name + (matrixArray ? "(i) " : " ");
        if (matrixArray) {
            // The parentheses around i keep an index such as n + 1 whole. For an array at register
            // 4, element 2 starts at 4 + 4 * 2 = 12.
            const std::string first = std::to_string(entry.Register) + " + 4 * (i)";
            text += "mat4(" + std::string(buffer) + "[" + first + "], " + buffer + "[" + first + " + 1], " + buffer +
                    "[" + first + " + 2], " + buffer + "[" + first + " + 3])";
        } else if (p.Class == ClassMatrix) {
            // The mat4 constructor takes columns, so the four registers become the matrix's
            // columns in order.
            text += "mat4(" + RegisterText(buffer, entry.Register) + ", " + RegisterText(buffer, entry.Register + 1) +
                    ", " + RegisterText(buffer, entry.Register + 2) + ", " + RegisterText(buffer, entry.Register + 3) +
                    ")";
        } else {
            // The component count picks the swizzle: a 1x3 vector gives .xyz, while four
            // components need none because they fill the register.
            text += RegisterText(buffer, entry.Register) + swizzles[static_cast<std::size_t>(p.Columns) * p.Rows];
        }
        text += "\n";
    }
    if (vertex) {
        text += "uniform vec4 " + std::string(PositionFixupUniform) + ";\n";
        // The offset is multiplied by w so that it is a constant shift after the perspective
        // divide: with x = 2, w = 2, scale 1 and offset 0.5, x becomes 3, and 3 / 2 is 1 + 0.5.
        text += "vec4 ApplyPositionFixup(vec4 p) {\n"
                "    p.xy = p.xy * " + std::string(PositionFixupUniform) + ".xy + " + PositionFixupUniform +
                ".zw * p.w;\n"
                "    return p;\n"
                "}\n";
    }
    return text;
}

std::string EffectBuilder::Variant(bool vertex, const std::vector<std::string>& defines) const {
    const std::string& source = vertex ? sources_.Vertex : sources_.Pixel;
    // GLSL wants #version ahead of any other statement, so the preamble can only go in behind that
    // line; the search from position 0 tests that the text begins with it.
    if (source.rfind("#version", 0) != 0) {
        throw std::runtime_error("a built-in shader must start with its #version line");
    }
    const std::size_t lineEnd = source.find('\n');
    if (lineEnd == std::string::npos) {
        throw std::runtime_error("a built-in shader has nothing behind its #version line");
    }
    // The original line numbers follow the preamble, so compile logs point into the source file.
    return source.substr(0, lineEnd + 1) + Preamble(vertex, defines) + "#line 2\n" + source.substr(lineEnd + 1);
}

// Adds a shader to the layout or returns the index of an equal one, so techniques whose defines
// give the same text share it. Comparing stage and code is enough, because Build gives all shaders
// of a stage the same buffers, attributes and samplers.
std::int32_t EffectBuilder::ShaderIndex(testsupport::EffectBinaryLayout& layout,
                                        std::map<std::string, std::int32_t>& known,
                                        testsupport::EffectShaderSpec shader) {
    // The prefix keeps the stages apart even if their code were equal. The key is a copy made
    // before the shader is moved into the layout.
    const std::string key = (shader.Vertex ? "v" : "p") + shader.Code;
    const auto found = known.find(key);
    if (found != known.end()) {
        return found->second;
    }
    layout.Shaders.push_back(std::move(shader));
    const auto index = static_cast<std::int32_t>(layout.Shaders.size() - 1);
    known.emplace(key, index);
    return index;
}

// Adds the parameters that SpecularLitPacking names, apart from the lights, which AddDirLights
// adds. The texture is an extra that is not packed.
void EffectBuilder::AddSpecularLitParameters() {
    namespace names = fw::BuiltinEffectParamNames;
    AddTexture2D(names::Texture);
    AddVector(names::DiffuseColor, {1, 1, 1, 1});
    AddVector(names::EmissiveColor, {0, 0, 0});
    AddVector(names::SpecularColor, {1, 1, 1});
    AddScalar(names::SpecularPower, 16);
    AddVector(names::EyePosition, {0, 0, 0});
    AddVector(names::FogColor, {0, 0, 0});
    AddVector(names::FogVector, {0, 0, 0, 0});
    AddMatrix(names::World);
    AddMatrix(names::WorldInverseTranspose);
    AddMatrix(names::WorldViewProj);
}

// Returns the names in the order they were added, six for the three lights or nine with specular,
// ready to pass to SpecularLitPacking. The colours start black.
std::vector<std::string> EffectBuilder::AddDirLights(bool withSpecular) {
    namespace names = fw::BuiltinEffectParamNames;
    std::vector<std::string> lights;
    for (int n = 0; n < 3; ++n) {
        AddVector(names::DirLightDirection[n], {0, 0, -1});
        AddVector(names::DirLightDiffuseColor[n], {0, 0, 0});
        lights.insert(lights.end(), {names::DirLightDirection[n], names::DirLightDiffuseColor[n]});
        if (withSpecular) {
            AddVector(names::DirLightSpecularColor[n], {0, 0, 0});
            lights.emplace_back(names::DirLightSpecularColor[n]);
        }
    }
    return lights;
}

testsupport::EffectBinaryLayout EffectBuilder::Build() const {
    if (techniques_.empty()) {
        throw std::runtime_error("an effect needs a technique");
    }
    testsupport::EffectBinaryLayout layout;
    layout.EffectKey = effectKey_;
    std::vector<std::uint8_t> vertexBuffers;
    std::vector<std::uint8_t> pixelBuffers;
    const auto addBuffer = [&layout](const char* name, std::int32_t registers, const std::vector<Packed>& packed,
                                     std::vector<std::uint8_t>& indexes) {
        // Matches Preamble, which leaves the uniform array out in the same case.
        if (registers == 0) {
            return;
        }
        // Size is a signed 16-bit number of bytes at 16 per register, so 2047 registers (32752
        // bytes) fit and 2048 do not.
        if (registers * 16 > 0x7FFF) {
            throw std::runtime_error("constant buffer too large");
        }
        testsupport::EffectConstantBufferSpec buffer;
        buffer.Name = name;
        buffer.Size = static_cast<std::int16_t>(registers * 16);
        for (const Packed& entry : packed) {
            // Registers become byte offsets here: register 12 lies at byte 192.
            buffer.Parameters.emplace_back(entry.Parameter, static_cast<std::uint16_t>(entry.Register * 16));
        }
        // Taken before the push, so it is the position the new buffer will have. The pixel buffer
        // gets 1 after a vertex buffer, or 0 if there is none.
        indexes.push_back(static_cast<std::uint8_t>(layout.ConstantBuffers.size()));
        layout.ConstantBuffers.push_back(std::move(buffer));
    };
    addBuffer(VertexBufferName, vertexRegisters_, vertexPacked_, vertexBuffers);
    addBuffer(PixelBufferName, pixelRegisters_, pixelPacked_, pixelBuffers);
    layout.Parameters = parameters_;

    // Lives for one Build only, since the indexes it holds refer to this layout's shader list.
    std::map<std::string, std::int32_t> known;
    for (const Technique& technique : techniques_) {
        testsupport::EffectShaderSpec vertex;
        vertex.Vertex = true;
        vertex.Code = Variant(true, technique.VertexDefines);
        vertex.ConstantBuffers = vertexBuffers;
        vertex.Attributes = attributes_;
        testsupport::EffectShaderSpec pixel;
        pixel.Vertex = false;
        pixel.Code = Variant(false, technique.PixelDefines);
        pixel.ConstantBuffers = pixelBuffers;
        pixel.Samplers = samplers_;

        testsupport::EffectPassSpec pass;
        // Each technique gets a single pass, so one vertex and one pixel shader make up the whole
        // technique.
        pass.Name = "P0";
        pass.VertexShader = ShaderIndex(layout, known, std::move(vertex));
        pass.PixelShader = ShaderIndex(layout, known, std::move(pixel));
        testsupport::EffectTechniqueSpec entry;
        entry.Name = technique.Name;
        entry.Passes.push_back(std::move(pass));
        layout.Techniques.push_back(std::move(entry));
    }
    return layout;
}

}  // namespace packeffects
