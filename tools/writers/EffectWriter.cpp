/*
 * Serialises an effect description into one byte buffer: a fixed head, then constant buffers,
 * shaders, parameters and techniques with their passes. Lists are preceded by their own count, and
 * state records are optional blobs behind a presence flag. The record functions at the end build
 * blobs that can be stored in the layout for the writer to copy unchanged. Indices and annotation
 * counts are written as given, without checks against the lists.
 */
#include "tools/writers/EffectWriter.h"

#include "framework/base/BinaryWriter.h"

namespace testsupport {
namespace {

// Recurses through array elements and struct members, writing a count for each list even when it
// is empty. A leaf therefore carries two zero counts, which end the recursion, before its values.
void WriteParameters(fw::BinaryWriter& out, const std::vector<EffectParameterSpec>& parameters) {
    out.WriteInt32(static_cast<std::int32_t>(parameters.size()));
    for (const EffectParameterSpec& p : parameters) {
        out.WriteByte(p.Class);
        out.WriteByte(p.Type);
        out.WriteString(p.Name);
        out.WriteString(p.Semantic);
        // Only the number is written; no annotation data follows it.
        out.WriteInt32(p.AnnotationCount);
        out.WriteByte(p.Rows);
        out.WriteByte(p.Columns);
        WriteParameters(out, p.Elements);
        WriteParameters(out, p.Members);
        // Values belong to leaves of types 1 to 3 only; an array or struct leaves them to its
        // children.
        if (p.Elements.empty() && p.Members.empty() && p.Type >= 1 && p.Type <= 3) {
            const std::size_t count = static_cast<std::size_t>(p.Rows) * p.Columns;
            for (std::size_t i = 0; i < count; ++i) {
                // The number of floats comes from rows times columns, not from the supplied
                // values. A 1 x 4 leaf given 1 and 2 writes 1, 2, 0, 0, and surplus values are
                // dropped.
                out.WriteSingle(i < p.Values.size() ? p.Values[i] : 0.0f);
            }
        }
    }
}

// The blob has no length prefix, so its size must be the fixed one that the format expects, or
// everything after it shifts.
void WriteOptionalRecord(fw::BinaryWriter& out, const std::optional<std::vector<std::uint8_t>>& record) {
    out.WriteBoolean(record.has_value());
    if (record) {
        out.WriteBytes(*record);
    }
}

// Appends to the bytes already there, which lets the record functions mix single bytes and 32-bit
// fields.
void WriteLittle32(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    fw::BinaryWriter out(bytes);
    out.WriteInt32(value);
}

}  // namespace

std::vector<std::uint8_t> WriteEffectBinary(const EffectBinaryLayout& layout) {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter out(bytes);
    out.WriteInt32(layout.Signature);
    out.WriteByte(layout.Version);
    out.WriteByte(layout.Profile);
    out.WriteInt32(layout.EffectKey);

    out.WriteInt32(static_cast<std::int32_t>(layout.ConstantBuffers.size()));
    for (const EffectConstantBufferSpec& buffer : layout.ConstantBuffers) {
        out.WriteString(buffer.Name);
        out.WriteInt16(buffer.Size);
        out.WriteInt32(static_cast<std::int32_t>(buffer.Parameters.size()));
        for (const auto& [index, offset] : buffer.Parameters) {
            out.WriteInt32(index);
            out.WriteUInt16(offset);
        }
    }

    out.WriteInt32(static_cast<std::int32_t>(layout.Shaders.size()));
    for (const EffectShaderSpec& shader : layout.Shaders) {
        out.WriteBoolean(shader.Vertex);
        out.WriteInt32(static_cast<std::int32_t>(shader.Code.size()));
        out.WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(shader.Code.data()), shader.Code.size()));
        // This count and the next two in the shader are single bytes, unlike the 32-bit list
        // counts elsewhere, so each of these lists is limited to 255 entries.
        out.WriteByte(static_cast<std::uint8_t>(shader.Samplers.size()));
        for (const EffectSamplerSpec& sampler : shader.Samplers) {
            out.WriteByte(sampler.Type);
            out.WriteByte(sampler.TextureSlot);
            out.WriteByte(sampler.SamplerSlot);
            WriteOptionalRecord(out, sampler.State);
            out.WriteString(sampler.Name);
            out.WriteByte(sampler.ParameterIndex);
        }
        out.WriteByte(static_cast<std::uint8_t>(shader.ConstantBuffers.size()));
        for (const std::uint8_t index : shader.ConstantBuffers) {
            out.WriteByte(index);
        }
        out.WriteByte(static_cast<std::uint8_t>(shader.Attributes.size()));
        for (const EffectAttributeSpec& attribute : shader.Attributes) {
            out.WriteString(attribute.Name);
            out.WriteByte(attribute.Usage);
            out.WriteByte(attribute.UsageIndex);
            out.WriteInt16(attribute.Location);
        }
    }

    WriteParameters(out, layout.Parameters);

    out.WriteInt32(static_cast<std::int32_t>(layout.Techniques.size()));
    for (const EffectTechniqueSpec& technique : layout.Techniques) {
        out.WriteString(technique.Name);
        out.WriteInt32(technique.AnnotationCount);
        out.WriteInt32(static_cast<std::int32_t>(technique.Passes.size()));
        for (const EffectPassSpec& pass : technique.Passes) {
            out.WriteString(pass.Name);
            out.WriteInt32(pass.AnnotationCount);
            out.WriteInt32(pass.VertexShader);
            out.WriteInt32(pass.PixelShader);
            WriteOptionalRecord(out, pass.Blend);
            WriteOptionalRecord(out, pass.DepthStencil);
            WriteOptionalRecord(out, pass.Rasterizer);
        }
    }
    // Without a trailer the file ends right after the last technique.
    if (layout.Trailer) {
        out.WriteInt32(*layout.Trailer);
    }
    return bytes;
}

// The record puts alpha before colour and destination before source, the reverse of the argument
// order. Arguments 1, 2, 3, 4 give 0, 4, 3, four 255s, 0, 2, 1, four 15s, then four FF bytes: 18
// in all.
std::vector<std::uint8_t> BlendRecord(std::uint8_t colorSource, std::uint8_t colorDest, std::uint8_t alphaSource,
                                      std::uint8_t alphaDest) {
    // Alpha equation, alpha dest, alpha source, constant colour, colour equation, colour dest,
    // colour source, four write masks, sample mask.
    std::vector<std::uint8_t> bytes{0, alphaDest, alphaSource, 255, 255, 255, 255, 0, colorDest, colorSource,
                                    15, 15, 15, 15};
    // Minus one sets all 32 bits, so no sample is masked out.
    WriteLittle32(bytes, -1);
    return bytes;
}

// Always 12 bytes; only the cull mode varies.
std::vector<std::uint8_t> RasterizerRecord(std::uint8_t cullMode) {
    std::vector<std::uint8_t> bytes{cullMode, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    // cull, depth bias (4), fill, multisampling, scissor, slope bias (4)
    return bytes;
}

// Always 25 bytes. The 32-bit fields lie between single bytes, so the appends must stay in this
// order.
std::vector<std::uint8_t> DepthStencilRecord(bool depthTest, bool depthWrite) {
    std::vector<std::uint8_t> bytes{0, 0, 0, 0, depthTest ? std::uint8_t{1} : std::uint8_t{0}, 3,
                                    depthWrite ? std::uint8_t{1} : std::uint8_t{0}};
    WriteLittle32(bytes, 0);   // stencil reference
    bytes.insert(bytes.end(), {0, 0, 0, 0});  // front depth-fail op, stencil test, front fail op, front compare
    WriteLittle32(bytes, -1);  // read mask
    bytes.push_back(0);        // front pass op
    WriteLittle32(bytes, -1);  // write mask
    bytes.push_back(0);        // two-sided
    return bytes;
}

// One address mode serves all three axes. The record is 20 bytes: eight single ones, then three
// 32-bit fields.
std::vector<std::uint8_t> SamplerStateRecord(std::uint8_t filter, std::uint8_t address) {
    std::vector<std::uint8_t> bytes{address, address, address, 0, 0, 0, 0, filter};
    WriteLittle32(bytes, 4);  // anisotropy
    WriteLittle32(bytes, 0);  // mip level limit
    // An integer zero has the same four bytes as 0.0f.
    WriteLittle32(bytes, 0);  // mip bias 0.0f
    return bytes;
}

}  // namespace testsupport
