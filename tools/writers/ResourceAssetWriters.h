#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/math/IntRect.h"
#include "framework/math/Vec3f.h"
#include "framework/resources/VertexElementValue.h"
#include "tools/writers/AssetWriter.h"

namespace testsupport {

// Writes the stored forms of buffers, vertex layouts, sprite fonts, sound effects, songs and
// videos through an AssetWriter, field by field as their readers read them. The Write functions
// write one object's fields (what follows its reader index); the Build functions make whole asset
// files holding one such object as their root. The content tool packs with the same functions.
class ResourceAssetWriters {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Container = AssetWriter::Container;

    // The 16-bit flag, the byte count, the index bytes.
    static void WriteIndexBuffer(AssetWriter& writer, bool sixteenBits, const Bytes& indexBytes);
    // The stride, the element count, then offset, format, usage and usage index of each element.
    static void WriteVertexLayout(AssetWriter& writer, std::int32_t stride,
                                  const std::vector<fw::VertexElementValue>& elements);
    // The layout in place, the vertex count, then the vertex bytes (given whole, not checked).
    static void WriteVertexBuffer(AssetWriter& writer, std::int32_t stride,
                                  const std::vector<fw::VertexElementValue>& elements, std::uint32_t vertexCount,
                                  const Bytes& vertexBytes);

    static Bytes BuildIndexBufferAsset(bool sixteenBits, const Bytes& indexBytes, const Container& container = {});
    // Lists the vertex layout reader too, which the vertex buffer reader reads its layout with.
    static Bytes BuildVertexBufferAsset(std::int32_t stride, const std::vector<fw::VertexElementValue>& elements,
                                        std::uint32_t vertexCount, const Bytes& vertexBytes,
                                        const Container& container = {});

    // A sprite font: its sheet (a 2-D texture of the given format and levels) and glyph tables.
    struct GlyphFontSource {
        std::int32_t format = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::vector<Bytes> levels;
        std::vector<fw::IntRect> bounds;
        std::vector<fw::IntRect> croppings;
        std::vector<char16_t> characters;
        std::int32_t lineSpacing = 0;
        float spacing = 0.0f;
        std::vector<fw::Vec3f> kerning;
        std::optional<char16_t> defaultCharacter;
    };
    // The readers a sprite font file names, as reader indices of one writer.
    struct GlyphFontReaders {
        std::int32_t font = 0;
        std::int32_t texture = 0;
        std::int32_t rectList = 0;
        std::int32_t charList = 0;
        std::int32_t vec3List = 0;
    };
    static GlyphFontReaders AddGlyphFontReaders(AssetWriter& writer);
    static void WriteGlyphFont(AssetWriter& writer, const GlyphFontReaders& readers, const GlyphFontSource& font);
    static Bytes BuildGlyphFontAsset(const GlyphFontSource& font, const Container& container = {});

    // A sound effect: the wave format header (the first 16 bytes of a fmt chunk) and its samples.
    struct SoundSource {
        Bytes header;
        Bytes data;
        std::int32_t loopStart = 0;
        std::int32_t loopLength = 0;
        std::int32_t durationMs = 0;
    };
    static void WriteSoundClip(AssetWriter& writer, const SoundSource& sound);
    static Bytes BuildSoundClipAsset(const SoundSource& sound, const Container& container = {});

    // A song: its path as plain text, its length as an object of the given 32-bit integer reader.
    static void WriteMusicTrack(AssetWriter& writer, std::int32_t int32Reader, const std::string& path,
                                std::int32_t lengthMs);
    static Bytes BuildMusicTrackAsset(const std::string& path, std::int32_t lengthMs, const Container& container = {});

    // A video: every field an object (text, four 32-bit integers and a float, in file order).
    struct VideoSource {
        std::string path;
        std::int32_t lengthMs = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        float framesPerSecond = 0.0f;
        std::int32_t soundtrackKind = 0;
    };
    static void WriteVideoClip(AssetWriter& writer, std::int32_t textReader, std::int32_t int32Reader,
                               std::int32_t floatReader, const VideoSource& video);
    static Bytes BuildVideoClipAsset(const VideoSource& video, const Container& container = {});
};

}  // namespace testsupport
