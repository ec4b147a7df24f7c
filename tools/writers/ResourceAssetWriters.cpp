/*
 * Each Build function follows one path: it makes a fresh AssetWriter, lists the readers, writes
 * the root object's reader index, calls the matching Write function for the fields and returns
 * what AssetWriter::Build packs for the container. The Write functions keep no state and only
 * append, so they also serve for objects inside a larger file, provided the caller has written the
 * object's own reader index first. Reader indices passed to them must come from the same writer.
 */
#include "tools/writers/ResourceAssetWriters.h"

namespace testsupport {

namespace {

// Counts are stored as int32, so a size must not exceed 2147483647 for the stored count to match
// the data that follows it.
std::int32_t Size(std::size_t size) { return static_cast<std::int32_t>(size); }

}  // namespace

void ResourceAssetWriters::WriteIndexBuffer(AssetWriter& writer, bool sixteenBits, const Bytes& indexBytes) {
    // The count is in bytes, not indices: six 16-bit indices store 12.
    writer.WriteBoolean(sixteenBits).WriteInt32(Size(indexBytes.size())).WriteBytes(indexBytes);
}

void ResourceAssetWriters::WriteVertexLayout(AssetWriter& writer, std::int32_t stride,
                                             const std::vector<fw::VertexElementValue>& elements) {
    writer.WriteInt32(stride).WriteInt32(Size(elements.size()));
    for (const fw::VertexElementValue& element : elements) {
        writer.WriteInt32(element.Offset).WriteInt32(element.Format).WriteInt32(element.Usage);
        writer.WriteInt32(element.UsageIndex);
    }
}

void ResourceAssetWriters::WriteVertexBuffer(AssetWriter& writer, std::int32_t stride,
                                             const std::vector<fw::VertexElementValue>& elements,
                                             std::uint32_t vertexCount, const Bytes& vertexBytes) {
    // The layout goes in without a reader index of its own. No byte length is stored either, so
    // vertexBytes must hold stride times vertexCount bytes for the next field to be found: 4
    // vertices of stride 16 take 64.
    WriteVertexLayout(writer, stride, elements);
    writer.WriteUInt32(vertexCount).WriteBytes(vertexBytes);
}

ResourceAssetWriters::Bytes ResourceAssetWriters::BuildIndexBufferAsset(bool sixteenBits, const Bytes& indexBytes,
                                                                        const Container& container) {
    AssetWriter writer;
    // The argument is evaluated first, so the reader is listed before its index is written as the
    // root's.
    writer.WriteVarInt(writer.AddReader("IndexBufferObjectReader"));
    WriteIndexBuffer(writer, sixteenBits, indexBytes);
    return writer.Build(container);
}

ResourceAssetWriters::Bytes ResourceAssetWriters::BuildVertexBufferAsset(
    std::int32_t stride, const std::vector<fw::VertexElementValue>& elements, std::uint32_t vertexCount,
    const Bytes& vertexBytes, const Container& container) {
    AssetWriter writer;
    const std::int32_t buffer = writer.AddReader("VertexBufferObjectReader");
    // The returned index is not kept, since the layout is written in place with no index before
    // it.
    writer.AddReader("VertexLayoutReader");
    writer.WriteVarInt(buffer);
    WriteVertexBuffer(writer, stride, elements, vertexCount, vertexBytes);
    return writer.Build(container);
}

ResourceAssetWriters::GlyphFontReaders ResourceAssetWriters::AddGlyphFontReaders(AssetWriter& writer) {
    GlyphFontReaders readers;
    readers.font = writer.AddReader("GlyphFontReader");
    readers.texture = writer.AddReader("Texture2DObjectReader");
    readers.rectList = writer.AddReader("ListElementsReader<IntRect>");
    // The element readers are listed but their indices dropped: list elements here are plain
    // values, written with no index before each one.
    writer.AddReader("IntRectReader");
    readers.charList = writer.AddReader("ListElementsReader<Char>");
    writer.AddReader("CharValueReader");
    readers.vec3List = writer.AddReader("ListElementsReader<Vec3f>");
    writer.AddReader("Vec3fReader");
    return readers;
}

void ResourceAssetWriters::WriteGlyphFont(AssetWriter& writer, const GlyphFontReaders& readers,
                                          const GlyphFontSource& font) {
    writer.WriteVarInt(readers.texture).WriteTexture2D(font.format, font.width, font.height, font.levels);
    // Both rectangle lists go through one reader index, bounds before croppings. Each list stores
    // its own length and nothing compares them, so the caller must keep bounds, croppings,
    // characters and kerning in step.
    for (const auto* rects : {&font.bounds, &font.croppings}) {
        writer.WriteVarInt(readers.rectList).WriteInt32(Size(rects->size()));
        for (const fw::IntRect& rect : *rects) {
            writer.WriteIntRect(rect);
        }
    }
    writer.WriteVarInt(readers.charList).WriteInt32(Size(font.characters.size()));
    for (const char16_t c : font.characters) {
        writer.WriteChar(c);
    }
    writer.WriteInt32(font.lineSpacing).WriteSingle(font.spacing);
    writer.WriteVarInt(readers.vec3List).WriteInt32(Size(font.kerning.size()));
    for (const fw::Vec3f& k : font.kerning) {
        writer.WriteVec3f(k);
    }
    // The flag is written in either case; the character follows only when it is set, so an absent
    // default takes no placeholder.
    writer.WriteBoolean(font.defaultCharacter.has_value());
    if (font.defaultCharacter) {
        writer.WriteChar(*font.defaultCharacter);
    }
}

ResourceAssetWriters::Bytes ResourceAssetWriters::BuildGlyphFontAsset(const GlyphFontSource& font,
                                                                      const Container& container) {
    AssetWriter writer;
    const GlyphFontReaders readers = AddGlyphFontReaders(writer);
    writer.WriteVarInt(readers.font);
    WriteGlyphFont(writer, readers, font);
    return writer.Build(container);
}

void ResourceAssetWriters::WriteSoundClip(AssetWriter& writer, const SoundSource& sound) {
    // Header and data each carry their own byte count, so the data can be found whatever the
    // header's length.
    writer.WriteInt32(Size(sound.header.size())).WriteBytes(sound.header);
    writer.WriteInt32(Size(sound.data.size())).WriteBytes(sound.data);
    writer.WriteInt32(sound.loopStart).WriteInt32(sound.loopLength).WriteInt32(sound.durationMs);
}

ResourceAssetWriters::Bytes ResourceAssetWriters::BuildSoundClipAsset(const SoundSource& sound,
                                                                      const Container& container) {
    AssetWriter writer;
    writer.WriteVarInt(writer.AddReader("SoundClipReader"));
    WriteSoundClip(writer, sound);
    return writer.Build(container);
}

void ResourceAssetWriters::WriteMusicTrack(AssetWriter& writer, std::int32_t int32Reader, const std::string& path,
                                           std::int32_t lengthMs) {
    // The path has no reader index in front, unlike the video's path; only the length is stored as
    // an object.
    writer.WriteString(path).WriteVarInt(int32Reader).WriteInt32(lengthMs);
}

ResourceAssetWriters::Bytes ResourceAssetWriters::BuildMusicTrackAsset(const std::string& path, std::int32_t lengthMs,
                                                                       const Container& container) {
    AssetWriter writer;
    const std::int32_t song = writer.AddReader("MusicTrackReader");
    const std::int32_t int32Reader = writer.AddReader("Int32ValueReader");
    writer.WriteVarInt(song);
    WriteMusicTrack(writer, int32Reader, path, lengthMs);
    return writer.Build(container);
}

void ResourceAssetWriters::WriteVideoClip(AssetWriter& writer, std::int32_t textReader, std::int32_t int32Reader,
                                          std::int32_t floatReader, const VideoSource& video) {
    // Each value is preceded by the index of the reader for its type, so the four integers repeat
    // int32Reader; a wrong index would have the bytes decoded as another type.
    writer.WriteVarInt(textReader).WriteString(video.path);
    writer.WriteVarInt(int32Reader).WriteInt32(video.lengthMs);
    writer.WriteVarInt(int32Reader).WriteInt32(video.width);
    writer.WriteVarInt(int32Reader).WriteInt32(video.height);
    writer.WriteVarInt(floatReader).WriteSingle(video.framesPerSecond);
    writer.WriteVarInt(int32Reader).WriteInt32(video.soundtrackKind);
}

ResourceAssetWriters::Bytes ResourceAssetWriters::BuildVideoClipAsset(const VideoSource& video,
                                                                      const Container& container) {
    AssetWriter writer;
    const std::int32_t clip = writer.AddReader("VideoClipReader");
    const std::int32_t text = writer.AddReader("TextValueReader");
    const std::int32_t int32Reader = writer.AddReader("Int32ValueReader");
    const std::int32_t floatReader = writer.AddReader("Float32ValueReader");
    writer.WriteVarInt(clip);
    WriteVideoClip(writer, text, int32Reader, floatReader, video);
    return writer.Build(container);
}

}  // namespace testsupport
