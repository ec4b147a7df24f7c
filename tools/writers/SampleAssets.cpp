/*
 * Builds a fixed set of small assets in memory. The helpers make raw content such as texels,
 * samples and vertices from constants and simple formulas; SampleAssets passes it to the asset
 * writers and pairs each file's bytes with a name and a kind. The quad's vertices and indices
 * serve both the model and the standalone buffers, so a change to them alters all three.
 */
#include "tools/writers/SampleAssets.h"

#include <cstring>

#include "framework/math/Matrix4.h"
#include "tools/writers/ModelAssetWriter.h"
#include "tools/writers/TestEffects.h"
#include "tools/writers/WaveWriter.h"
#include "tools/writers/AssetWriter.h"
#include "tools/writers/EffectWriter.h"
#include "tools/writers/ResourceAssetWriters.h"

namespace testsupport {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = SampleAsset::Kind;

AssetWriter::Container In(AssetWriter::Compression compression) {
    AssetWriter::Container container;
    container.compression = compression;
    return container;
}

// An 8 x 8 RGBA picture and its chain of halved levels, each texel its own colour.
std::vector<Bytes> ColourLevels() {
    std::vector<Bytes> levels;
    for (std::int32_t side = 8; side >= 1; side /= 2) {
        Bytes level;
        for (std::int32_t i = 0; i < side * side; ++i) {
            // The casts keep the low byte: in the 8 x 8 level, texel 63 has red 441, stored as
            // 185. Green depends on the side alone, 160 at side 8, so it tells the levels apart.
            level.insert(level.end(), {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(side * 20),
                                       static_cast<std::uint8_t>(255 - i), 255});
        }
        levels.push_back(level);
    }
    return levels;
}

Bytes CubeAsset() {
    AssetWriter writer;
    writer.WriteVarInt(writer.AddReader("CubeTextureReader"));
    std::vector<Bytes> faces;
    for (std::uint8_t face = 0; face < 6; ++face) {
        // Four bytes for each of 4 x 4 texels, all of one value per face: 0, 40 and so on up to
        // 200 for face 5, which still fits a byte.
        faces.push_back(Bytes(4 * 4 * 4, static_cast<std::uint8_t>(40 * face)));
    }
    writer.WriteCubeTexture(0, 4, 1, faces);
    return writer.Build();
}

ResourceAssetWriters::GlyphFontSource Font() {
    ResourceAssetWriters::GlyphFontSource font;
    font.width = 8;
    font.height = 8;
    font.levels = {ColourLevels().front()};
    // Entry n of each table belongs to character n: the bounds split the sheet into a left half
    // for A and a right half for B.
    font.bounds = {{0, 0, 4, 8}, {4, 0, 4, 8}};
    font.croppings = {{0, 0, 4, 8}, {0, 1, 4, 7}};
    font.characters = {u'A', u'B'};
    font.lineSpacing = 9;
    font.spacing = 1.0f;
    font.kerning = {{0, 4, 1}, {1, 4, 0}};
    font.defaultCharacter = u'A';
    return font;
}

ResourceAssetWriters::SoundSource Sound(Bytes header, Bytes data, std::int32_t durationMs) {
    ResourceAssetWriters::SoundSource sound;
    sound.header = std::move(header);
    sound.data = std::move(data);
    sound.durationMs = durationMs;
    return sound;
}

Bytes PcmRamp(std::int32_t frames) {
    Bytes data;
    for (std::int32_t i = 0; i < frames; ++i) {
        // The low byte goes first, as in a wave file's 16-bit PCM: frame 3 has the value 291, or
        // 0x0123, and gives 0x23, 0x01.
        const auto sample = static_cast<std::uint16_t>(i * 97);
        data.push_back(static_cast<std::uint8_t>(sample));
        data.push_back(static_cast<std::uint8_t>(sample >> 8));
    }
    return data;
}

Bytes QuadVertices() {
    const float corners[4][2] = {{-1, 1}, {0, 1}, {-1, -1}, {0, -1}};
    Bytes bytes;
    for (const auto& corner : corners) {
        const float position[3] = {corner[0], corner[1], 0};
        const std::size_t at = bytes.size();
        // Each vertex takes 16 bytes of 0xFF, then the position overwrites the first 12, leaving
        // four colour bytes of 0xFF. The pointer is taken after the resize because growing may
        // move the buffer.
        bytes.resize(at + 16, 0xFF);
        std::memcpy(bytes.data() + at, position, sizeof(position));
    }
    return bytes;
}

Bytes QuadIndices() {
    const std::uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
    Bytes bytes(sizeof(indices));
    std::memcpy(bytes.data(), indices, sizeof(indices));
    return bytes;
}

// Matches QuadVertices: position at byte 0, colour at byte 12. The stride of 16 is passed
// separately, so all three must change together.
const std::vector<fw::VertexElementValue> kPositionColour{{0, 2, 0, 0}, {12, 4, 1, 0}};

// A root bone and its child, one mesh of two parts over a shared vertex buffer, index buffer and
// lit effect.
Bytes ModelAsset() {
    ModelSource model;
    model.bones = {{"root", fw::Matrix4::FromTranslation(0.5f, 0, 0), -1, {1}},
                   {"child", fw::Matrix4::FromTranslation(0.5f, 0, 0), 0, {}}};
    ModelSource::Mesh mesh{"quad", 1, fw::BoundSphere(fw::Vec3f(1, 2, 3), 4), {}};
    // The last three numbers name the shared objects in the order they are written after the
    // model: 1 the vertex buffer, 2 the index buffer, 3 the effect. The two parts differ only in
    // the fourth number.
    mesh.parts.push_back({0, 4, 0, 2, 1, 2, 3});
    mesh.parts.push_back({0, 4, 0, 0, 1, 2, 3});
    model.meshes.push_back(mesh);
    AssetWriter writer;
    const std::int32_t modelReader = writer.AddReader("SceneModelReader");
    const std::int32_t textReader = writer.AddReader("TextValueReader");
    const std::int32_t vertexReader = writer.AddReader("VertexBufferObjectReader");
    writer.AddReader("VertexLayoutReader");
    const std::int32_t indexReader = writer.AddReader("IndexBufferObjectReader");
    const std::int32_t effectReader = writer.AddReader("StockEffectBReader");
    // The count must equal the number of shared objects written below, each with its own reader
    // index first.
    writer.SetSharedCount(3);
    writer.WriteVarInt(modelReader);
    ModelAssetWriter::WriteModel(writer, textReader, model);
    writer.WriteVarInt(vertexReader);
    ResourceAssetWriters::WriteVertexBuffer(writer, 16, kPositionColour, 4, QuadVertices());
    writer.WriteVarInt(indexReader);
    ResourceAssetWriters::WriteIndexBuffer(writer, true, QuadIndices());
    writer.WriteVarInt(effectReader).WriteString("");
    for (int colour = 0; colour < 3; ++colour) {
        writer.WriteSingle(colour == 0 ? 1.0f : 0.0f).WriteSingle(0).WriteSingle(0);
    }
    writer.WriteSingle(1).WriteSingle(1).WriteBoolean(false);
    return writer.Build();
}

Bytes EffectAsset() {
    const Bytes code = WriteEffectBinary(SampleEffectLayout(0x5EED));
    AssetWriter writer;
    writer.WriteVarInt(writer.AddReader("ShaderEffectReader"))
        .WriteInt32(static_cast<std::int32_t>(code.size()))
        .WriteBytes(code);
    return writer.Build();
}

}  // namespace

std::vector<SampleAsset> SampleAssets() {
    using Compression = AssetWriter::Compression;
    // The three compression cases share one picture, so they differ only in how the container
    // packs it.
    const auto texture = [](Compression compression) {
        return AssetWriter::BuildTexture2DAsset(0, 8, 8, ColourLevels(), In(compression));
    };
    // One 4 x 4 block of DXT1: two colours and their indices.
    const Bytes dxt1{0x00, 0xF8, 0x1F, 0x00, 0x1B, 0x1B, 0xE4, 0xE4};
    // These figures fit the durations given below, rounded down. PCM: 441 frames at 22050 Hz last
    // 20 ms. IMA, mono: a 256-byte block holds (256 - 4) * 2 + 1 = 505 samples, so 2 blocks last
    // 45 ms. MS ADPCM, stereo: a 140-byte block holds 128 frames, so 3 blocks last 17 ms.
    const Bytes pcmHeader = WaveWriter::FormatBody(1, 1, 22050, 2, 16);
    const Bytes imaHeader = WaveWriter::FormatBody(17, 1, 22050, 256, 4);
    const Bytes msHeader = WaveWriter::FormatBody(2, 2, 22050, 140, 4);
    return {
        {"texture", Kind::Texture2D, texture(Compression::None)},
        {"texture-lz4", Kind::Texture2D, texture(Compression::Lz4)},
        {"texture-lzx", Kind::Texture2D, texture(Compression::Lzx)},
        {"texture-dxt1", Kind::Texture2D, AssetWriter::BuildTexture2DAsset(4, 4, 4, {dxt1}, {})},
        {"cube", Kind::CubeTexture, CubeAsset()},
        {"font", Kind::GlyphFont, ResourceAssetWriters::BuildGlyphFontAsset(Font())},
        {"sound-pcm", Kind::SoundClip, ResourceAssetWriters::BuildSoundClipAsset(Sound(pcmHeader, PcmRamp(441), 20))},
        {"sound-ima", Kind::SoundClip,
         ResourceAssetWriters::BuildSoundClipAsset(Sound(imaHeader, WaveWriter::ImaBlocks(1, 256, 2, 4), 45))},
        {"sound-msadpcm", Kind::SoundClip,
         ResourceAssetWriters::BuildSoundClipAsset(Sound(msHeader, WaveWriter::MsAdpcmBlocks(2, 140, 3, 5), 17),
                                                   In(Compression::Lz4))},
        {"model", Kind::SceneModel, ModelAsset()},
        {"effect", Kind::ShaderEffect, EffectAsset()},
        {"indices", Kind::IndexBuffer, ResourceAssetWriters::BuildIndexBufferAsset(true, QuadIndices())},
        {"vertices", Kind::VertexBuffer,
         ResourceAssetWriters::BuildVertexBufferAsset(16, kPositionColour, 4, QuadVertices(), In(Compression::Lzx))},
    };
}

}  // namespace testsupport
