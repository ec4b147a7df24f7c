// Parsing the body of an effect binary into a source effect. The file is outside input: every count
// is bounded by the bytes left, parameter nesting is capped, and every index into the effect's own
// tables is checked here, so that applying a pass never meets a dangling index.
#include <string>
#include <utility>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/ParamAnnotationList.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/graphics/UniformBlock.h"
#include "framework/math/PackedColor.h"
#include "framework/resources/BlendSettings.h"
#include "framework/resources/DepthStencilSettings.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/RasterizerSettings.h"
#include "framework/resources/SamplerSettings.h"

namespace fw {
namespace {

// Annotation entries occupy no bytes, so their count has a fixed cap instead of a byte bound.
constexpr std::int32_t MaxAnnotations = 4096;

// Smallest encodings of one table entry, for bounding counts by the bytes left.
constexpr std::size_t ConstantBufferEntryBytes = 7;
// A 4-byte parameter index and a 2-byte offset.
constexpr std::size_t PackedParameterBytes = 6;
// Stage flag 1, code length 4, then one count byte each for samplers, constant buffers and
// attributes, with all of them empty.
constexpr std::size_t ShaderRecordBytes = 8;
// Class and type 2, two empty strings 2, annotation count 4, rows and columns 2, and the counts of
// the two child tables 8.
constexpr std::size_t ParameterEntryBytes = 18;
// An empty name 1, annotation count 4 and pass count 4.
constexpr std::size_t TechniqueEntryBytes = 9;
// An empty name 1, annotation count 4, two shader indices 8 and three state flags 3.
constexpr std::size_t PassEntryBytes = 16;

// Reads a count and refuses it when the bytes behind it could not hold that many entries even at
// their smallest, so callers can size vectors by it without a huge allocation. Dividing the bytes
// left avoids the overflow a multiplication could have: 40 bytes left and 18-byte entries allow 2,
// so 3 is refused.
std::int32_t ReadCount(BinaryReader& reader, std::size_t entryBytes, const char* what) {
    const std::int32_t count = reader.ReadInt32();
    if (count < 0) {
        throw GeneralError(std::string("malformed effect binary: negative ") + what + " count");
    }
    if (static_cast<std::size_t>(count) > reader.Remaining() / entryBytes) {
        throw GeneralError(std::string("malformed effect binary: ") + what + " count " + std::to_string(count) +
                           " exceeds the bytes left");
    }
    return count;
}

// Each byte is read in its own statement because C++ does not fix the order in which function
// arguments are evaluated; reads placed inside the call could swap channels.
PackedColor ReadColor(BinaryReader& reader) {
    const std::uint8_t r = reader.ReadByte();
    const std::uint8_t g = reader.ReadByte();
    const std::uint8_t b = reader.ReadByte();
    const std::uint8_t a = reader.ReadByte();
    return PackedColor::FromRgbaBytes(r, g, b, a);
}

// The calls follow the byte order of the file, 20 bytes in all. Moving one shifts the meaning of
// the bytes after it without any error at this point. The same holds for the three state readers
// below.
std::shared_ptr<SamplerSettings> ReadSamplerState(BinaryReader& reader) {
    auto state = std::make_shared<SamplerSettings>();
    state->SetWrapU(reader.ReadByte());
    state->SetWrapV(reader.ReadByte());
    state->SetWrapW(reader.ReadByte());
    state->SetBorderColor(ReadColor(reader));
    state->SetFiltering(reader.ReadByte());
    state->SetAnisotropyLimit(reader.ReadInt32());
    state->SetMipLevelLimit(reader.ReadInt32());
    state->SetMipBias(reader.ReadSingle());
    return state;
}

// Takes 18 bytes. The alpha settings come before the color ones, and in both groups the
// destination factor precedes the source factor.
std::shared_ptr<BlendSettings> ReadBlend(BinaryReader& reader) {
    auto state = std::make_shared<BlendSettings>();
    state->SetAlphaEquation(reader.ReadByte());
    state->SetAlphaDestFactor(reader.ReadByte());
    state->SetAlphaSourceFactor(reader.ReadByte());
    state->SetConstantColor(ReadColor(reader));
    state->SetColorEquation(reader.ReadByte());
    state->SetColorDestFactor(reader.ReadByte());
    state->SetColorSourceFactor(reader.ReadByte());
    state->SetWriteMask(reader.ReadByte());
    state->SetWriteMask1(reader.ReadByte());
    state->SetWriteMask2(reader.ReadByte());
    state->SetWriteMask3(reader.ReadByte());
    state->SetSampleMask(reader.ReadInt32());
    return state;
}

// Takes 25 bytes, with back-face, depth and front-face fields interleaved, so the order cannot be
// tidied into groups.
std::shared_ptr<DepthStencilSettings> ReadDepthStencil(BinaryReader& reader) {
    auto state = std::make_shared<DepthStencilSettings>();
    state->SetBackDepthFailOp(reader.ReadByte());
    state->SetBackFailOp(reader.ReadByte());
    state->SetBackStencilCompare(reader.ReadByte());
    state->SetBackPassOp(reader.ReadByte());
    state->SetDepthTest(reader.ReadBoolean());
    state->SetDepthCompare(reader.ReadByte());
    state->SetDepthWrite(reader.ReadBoolean());
    state->SetStencilRef(reader.ReadInt32());
    state->SetFrontDepthFailOp(reader.ReadByte());
    state->SetStencilTest(reader.ReadBoolean());
    state->SetFrontFailOp(reader.ReadByte());
    state->SetFrontStencilCompare(reader.ReadByte());
    state->SetStencilReadMask(reader.ReadInt32());
    state->SetFrontPassOp(reader.ReadByte());
    state->SetStencilWriteMask(reader.ReadInt32());
    state->SetTwoSidedStencil(reader.ReadBoolean());
    return state;
}

// Takes 12 bytes; the two offsets are floats, the rest single bytes.
std::shared_ptr<RasterizerSettings> ReadRasterizer(BinaryReader& reader) {
    auto state = std::make_shared<RasterizerSettings>();
    state->SetFaceCulling(reader.ReadByte());
    state->SetDepthOffset(reader.ReadSingle());
    state->SetPolygonFill(reader.ReadByte());
    state->SetMultisampling(reader.ReadBoolean());
    state->SetScissorTest(reader.ReadBoolean());
    state->SetSlopeOffset(reader.ReadSingle());
    return state;
}

// Only the count is stored in the file, so the list gets that many null entries: a count of 3
// gives three empty places and moves the reader by 4 bytes.
std::shared_ptr<ParamAnnotationList> ReadAnnotations(BinaryReader& reader) {
    const std::int32_t count = reader.ReadInt32();
    if (count < 0 || count > MaxAnnotations) {
        throw GeneralError("malformed effect binary: annotation count " + std::to_string(count));
    }
    if (count == 0) {
        return ParamAnnotationList::Empty();
    }
    return std::make_shared<ParamAnnotationList>(
        std::vector<std::shared_ptr<ParamAnnotation>>(static_cast<std::size_t>(count)));
}

// Reads one shader: stage, code, then the sampler, constant buffer and attribute tables. Constant
// buffer indices can be checked at once because the buffer table comes earlier in the file; the
// samplers' parameter indices have to wait, since parameters come later, and ReadBody checks them.
std::shared_ptr<GpuShader> ReadShaderRecord(const std::shared_ptr<RenderDevice>& device, BinaryReader& reader,
                                            std::size_t constantBufferCount) {
    const bool vertex = reader.ReadBoolean();
    const std::int32_t length = reader.ReadInt32();
    // The length is checked before the read so that a false value cannot ask for more bytes than
    // are left.
    if (length < 0 || static_cast<std::size_t>(length) > reader.Remaining()) {
        throw GeneralError("malformed effect binary: shader code length " + std::to_string(length));
    }
    const std::vector<std::uint8_t> code = reader.ReadBytes(static_cast<std::size_t>(length));
    // The count is a single byte, so the table has at most 255 entries and needs no bound by the
    // bytes left. The two tables after it work the same way.
    std::vector<ShaderSamplerSlot> samplers(reader.ReadByte());
    for (ShaderSamplerSlot& sampler : samplers) {
        sampler.SamplerType = reader.ReadByte();
        sampler.TextureSlot = reader.ReadByte();
        sampler.SamplerSlot = reader.ReadByte();
        // The state is present only when the flag is set; otherwise the slot keeps its initial
        // state and the name follows directly.
        if (reader.ReadBoolean()) {
            sampler.State = ReadSamplerState(reader);
        }
        sampler.Name = reader.ReadString();
        // Being read from one byte, the index is 0 to 255 and cannot be negative, so the later
        // check only needs an upper bound.
        sampler.ParameterIndex = reader.ReadByte();
    }
    std::vector<std::int32_t> buffers(reader.ReadByte());
    for (std::int32_t& index : buffers) {
        index = reader.ReadByte();
        // The index must lie below the number of buffers: with 2 buffers, 0 and 1 pass and 2 is
        // refused.
        if (static_cast<std::size_t>(index) >= constantBufferCount) {
            throw GeneralError("malformed effect binary: a shader reads constant buffer " + std::to_string(index) +
                               " of " + std::to_string(constantBufferCount));
        }
    }
    std::vector<ShaderAttribute> attributes(reader.ReadByte());
    for (ShaderAttribute& attribute : attributes) {
        attribute.Name = reader.ReadString();
        attribute.Usage = reader.ReadByte();
        attribute.UsageIndex = reader.ReadByte();
        attribute.Location = reader.ReadInt16();
    }
    return std::make_shared<GpuShader>(device, vertex ? GpuShader::StageVertex : GpuShader::StagePixel, code,
                                       std::move(samplers), std::move(buffers), std::move(attributes));
}

// Reads a table of parameters and, through itself, the element and member tables inside each one.
// The top table has depth 0. Every parameter reads both child tables even when they are empty, so
// a table at depth 16 passes only with a count of 0: any parameter in it would open a table at
// depth 17, which is refused. This bounds the recursion and with it the stack.
std::shared_ptr<EffectParamCollection> ReadParameters(BinaryReader& reader, int depth) {
    if (depth > ShaderEffect::MaxParameterDepth) {
        throw GeneralError("malformed effect binary: parameter tables nest too deeply");
    }
    const std::int32_t count = ReadCount(reader, ParameterEntryBytes, "parameter");
    if (count == 0) {
        return EffectParamCollection::Empty();
    }
    std::vector<std::shared_ptr<EffectParam>> parameters;
    parameters.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t paramClass = reader.ReadByte();
        const std::int32_t paramType = reader.ReadByte();
        std::string name = reader.ReadString();
        std::string semantic = reader.ReadString();
        std::shared_ptr<ParamAnnotationList> annotations = ReadAnnotations(reader);
        const std::int32_t rows = reader.ReadByte();
        const std::int32_t columns = reader.ReadByte();
        // Elements come before members in the file, and both precede the values, because whether
        // values follow depends on both tables being empty.
        std::shared_ptr<EffectParamCollection> elements = ReadParameters(reader, depth + 1);
        std::shared_ptr<EffectParamCollection> members = ReadParameters(reader, depth + 1);
        EffectParam::Data data;
        // Only a parameter without elements and members carries values of its own; one with
        // children leaves them to those.
        if (elements->Count() == 0 && members->Count() == 0) {
            if (paramType == EffectParam::String) {
                throw NotSupportedError("string parameters cannot be read from an effect binary");
            }
            if (paramType == EffectParam::Bool || paramType == EffectParam::Int || paramType == EffectParam::Float) {
                // Rows and columns are single bytes, so the product is at most 65025 and cannot
                // overflow. A 4 by 4 matrix has 16 values and needs 64 bytes.
                const std::size_t valueCount = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
                if (valueCount > reader.Remaining() / 4) {
                    throw GeneralError("malformed effect binary: parameter values run past the end");
                }
                std::vector<float> values(valueCount);
                // Bool and int values are read as floats too, four bytes each. Other types read
                // nothing here and keep empty data.
                for (float& value : values) {
                    value = reader.ReadSingle();
                }
                data = std::move(values);
            }
        }
        parameters.push_back(std::make_shared<EffectParam>(paramClass, paramType, std::move(name), rows, columns,
                                                           std::move(semantic), std::move(annotations),
                                                           std::move(elements), std::move(members), std::move(data)));
    }
    return std::make_shared<EffectParamCollection>(std::move(parameters));
}

// Turns a pass's shader index into the shader. A negative index means the pass has no shader for
// that stage and gives null, which LinkPrograms passes over. With 3 shaders, index 3 is already
// out of range.
std::shared_ptr<GpuShader> PickShader(const std::vector<std::shared_ptr<GpuShader>>& shaders, std::int32_t index,
                                      std::int32_t stage) {
    if (index < 0) {
        return nullptr;
    }
    if (static_cast<std::size_t>(index) >= shaders.size()) {
        throw IndexOutOfRangeError("a pass names shader " + std::to_string(index) + " of " +
                                   std::to_string(shaders.size()));
    }
    const std::shared_ptr<GpuShader>& shader = shaders[static_cast<std::size_t>(index)];
    // A vertex shader in the pixel place, or the reverse, is refused while parsing instead of
    // showing up when the program is linked.
    if (shader->GetStage() != stage) {
        throw GeneralError("malformed effect binary: a pass names a shader of the other stage");
    }
    return shader;
}

// The effect pointer goes into each pass as its owner. Shaders come from the table passed in,
// because the effect's own list is not filled until the end of ReadBody.
ShaderPassList ReadPasses(BinaryReader& reader, ShaderEffect* effect,
                          const std::vector<std::shared_ptr<GpuShader>>& shaders) {
    const std::int32_t count = ReadCount(reader, PassEntryBytes, "pass");
    std::vector<std::shared_ptr<ShaderPass>> passes;
    passes.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        std::string name = reader.ReadString();
        std::shared_ptr<ParamAnnotationList> annotations = ReadAnnotations(reader);
        // The vertex index comes before the pixel index in the file, and separate statements keep
        // the two reads in that order.
        std::shared_ptr<GpuShader> vertex = PickShader(shaders, reader.ReadInt32(), GpuShader::StageVertex);
        std::shared_ptr<GpuShader> pixel = PickShader(shaders, reader.ReadInt32(), GpuShader::StagePixel);
        // Each of the three states has its own flag and follows that flag at once. A cleared flag
        // leaves a null state and takes no further bytes.
        std::shared_ptr<BlendSettings> blend = reader.ReadBoolean() ? ReadBlend(reader) : nullptr;
        std::shared_ptr<DepthStencilSettings> depthStencil = reader.ReadBoolean() ? ReadDepthStencil(reader) : nullptr;
        std::shared_ptr<RasterizerSettings> rasterizer = reader.ReadBoolean() ? ReadRasterizer(reader) : nullptr;
        passes.push_back(std::make_shared<ShaderPass>(effect, std::move(name), std::move(vertex), std::move(pixel),
                                                      std::move(blend), std::move(depthStencil), std::move(rasterizer),
                                                      std::move(annotations)));
    }
    return ShaderPassList(std::move(passes));
}

// Holds one constant buffer as read, until the parameters it refers to are known. Entries of
// indexes and offsets at the same position belong together: the parameter and its byte offset in
// the buffer.
struct BufferLayout {
    std::int32_t size = 0;
    std::vector<std::int32_t> indexes;
    std::vector<std::int32_t> offsets;
    std::string name;
};

}  // namespace

// Reads the tables in file order: constant buffers, shaders, parameters, techniques. Everything is
// collected in locals and checked across tables, and the members are assigned only at the end, so
// a throw on the way leaves the effect as it was. The caller must have moved the reader past the
// header, and checks the closing signature afterwards.
void ShaderEffect::ReadBody(BinaryReader& reader) {
    // The local pointer keeps the device alive for the whole parse, as shaders and constant
    // buffers are made on it.
    const std::shared_ptr<RenderDevice> device = RenderDevice::From(GetDevice());
    if (!device) {
        throw ObjectDisposedError("ShaderEffect");
    }
    std::vector<BufferLayout> layouts(static_cast<std::size_t>(ReadCount(reader, ConstantBufferEntryBytes,
                                                                          "constant buffer")));
    for (BufferLayout& layout : layouts) {
        layout.name = reader.ReadString();
        // The size is a signed 16-bit value, so a buffer has at most 32767 bytes and a negative
        // size has to be refused.
        layout.size = reader.ReadInt16();
        if (layout.size < 0) {
            throw GeneralError("malformed effect binary: negative constant buffer size");
        }
        const std::int32_t count = ReadCount(reader, PackedParameterBytes, "packed parameter");
        layout.indexes.resize(static_cast<std::size_t>(count));
        layout.offsets.resize(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            // The index is stored unchecked, because the parameter table has not been read yet;
            // the loop after ReadParameters checks it.
            layout.indexes[static_cast<std::size_t>(i)] = reader.ReadInt32();
            layout.offsets[static_cast<std::size_t>(i)] = reader.ReadUInt16();
        }
    }

    const std::int32_t shaderCount = ReadCount(reader, ShaderRecordBytes, "shader");
    auto shaders = std::make_shared<std::vector<std::shared_ptr<GpuShader>>>();
    shaders->reserve(static_cast<std::size_t>(shaderCount));
    for (std::int32_t i = 0; i < shaderCount; ++i) {
        shaders->push_back(ReadShaderRecord(device, reader, layouts.size()));
    }

    std::shared_ptr<EffectParamCollection> parameters = ReadParameters(reader, 0);
    // Only now is the number of parameters known. Indices refer to the top table alone: with 4 top
    // parameters, 0 to 3 are valid, however many elements or members are nested in them.
    for (const BufferLayout& layout : layouts) {
        for (const std::int32_t index : layout.indexes) {
            if (index < 0 || index >= parameters->Count()) {
                throw GeneralError("malformed effect binary: a constant buffer packs parameter " +
                                   std::to_string(index) + " of " + std::to_string(parameters->Count()));
            }
        }
    }
    // Sampler indices were read along with the shaders, ahead of the parameters, so this is the
    // first point where they can be checked.
    for (const std::shared_ptr<GpuShader>& shader : *shaders) {
        for (const ShaderSamplerSlot& sampler : shader->GetSamplers()) {
            if (sampler.ParameterIndex >= parameters->Count()) {
                throw GeneralError("malformed effect binary: a sampler reads parameter " +
                                   std::to_string(sampler.ParameterIndex));
            }
        }
    }

    const std::int32_t techniqueCount = ReadCount(reader, TechniqueEntryBytes, "technique");
    std::vector<std::shared_ptr<ShaderTechnique>> techniques;
    techniques.reserve(static_cast<std::size_t>(techniqueCount));
    for (std::int32_t i = 0; i < techniqueCount; ++i) {
        std::string name = reader.ReadString();
        std::shared_ptr<ParamAnnotationList> annotations = ReadAnnotations(reader);
        ShaderPassList passes = ReadPasses(reader, this, *shaders);
        techniques.push_back(std::make_shared<ShaderTechnique>(std::move(name), std::move(passes),
                                                               std::move(annotations)));
    }
    // At least one technique is required because the first one is selected below.
    if (techniques.empty()) {
        throw IndexOutOfRangeError("the effect binary has no technique");
    }

    std::vector<std::shared_ptr<UniformBlock>> buffers;
    buffers.reserve(layouts.size());
    // The constant buffers are made after the last check, so a malformed file is refused before
    // any of them exists. The layouts give up their vectors and names here and must not be used
    // afterwards.
    for (BufferLayout& layout : layouts) {
        buffers.push_back(std::make_shared<UniformBlock>(device, layout.size, std::move(layout.indexes),
                                                         std::move(layout.offsets), std::move(layout.name)));
    }
    // From here the parsed tables replace the effect's own. The technique list must be assigned
    // before its first entry is taken as the selected technique; clones then carry that selection
    // over by position.
    constantBuffers_ = std::move(buffers);
    shaders_ = std::move(shaders);
    parameters_ = std::move(parameters);
    techniques_ = ShaderTechniqueList(std::move(techniques));
    currentTechnique_ = techniques_.GetAt(0);
}

}  // namespace fw
