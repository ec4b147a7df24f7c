/*
 * Builds binary asset files in memory. The Write methods append values to a body and return the
 * writer so that calls can be chained; AddReader keeps a separate table of reader names. Payload
 * joins the table, the shared-resource count and the body, and Wrap adds the file header and
 * optional compression. Values are stored without tags or type checks, so the order of Write calls
 * must match what the named reader expects.
 */
#include "tools/writers/AssetWriter.h"

#include <lz4.h>

#include <bit>
#include <memory>
#include <stdexcept>

#include "tools/writers/LzxWriter.h"

namespace testsupport {

std::vector<std::uint8_t> CompressLz4Block(std::span<const std::uint8_t> bytes) {
    // The bound is the worst-case compressed size, so incompressible input still fits the scratch
    // block.
    const int bound = LZ4_compressBound(static_cast<int>(bytes.size()));
    // A scratch block left uninitialised (the compressor writes what it returns), then only the
    // compressed bytes are kept: zero-filling the bound of a large image costs more than compressing it.
    const auto scratch = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(bound));
    const int size = LZ4_compress_default(reinterpret_cast<const char*>(bytes.data()), scratch.get(),
                                          static_cast<int>(bytes.size()), bound);
    if (size <= 0) {
        throw std::runtime_error("LZ4 compression failed");
    }
    return std::vector<std::uint8_t>(scratch.get(), scratch.get() + size);
}

// Answers the reader's position counted from 1: the first call gives 1, the second 2. That number
// is what the body writes in front of an object to name its reader. Names are not compared, so
// adding one twice makes two entries.
std::int32_t AssetWriter::AddReader(const std::string& name, std::int32_t version) {
    readers_.push_back({name, version});
    return static_cast<std::int32_t>(readers_.size());
}

// Stores seven bits per byte, lowest first, with the high bit set while more follow. 300 becomes
// AC 02: its low seven bits are 2C, plus 80, and 2 is left over. The unsigned cast makes the shift
// end for negative values, which take five bytes.
void AssetWriter::AppendVarInt(std::vector<std::uint8_t>& out, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    while (bits >= 0x80u) {
        out.push_back(static_cast<std::uint8_t>(bits | 0x80u));
        bits >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(bits));
}

// Writes the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void AssetWriter::AppendInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

AssetWriter& AssetWriter::WriteVarInt(std::int32_t value) {
    AppendVarInt(body_, value);
    return *this;
}

// The length prefix counts bytes, not characters, so a two-byte UTF-8 letter adds 2. No terminator
// is written.
AssetWriter& AssetWriter::WriteString(const std::string& text) {
    AppendVarInt(body_, static_cast<std::int32_t>(text.size()));
    body_.insert(body_.end(), text.begin(), text.end());
    return *this;
}

AssetWriter& AssetWriter::WriteByte(std::uint8_t value) {
    body_.push_back(value);
    return *this;
}

AssetWriter& AssetWriter::WriteBoolean(bool value) { return WriteByte(value ? 1 : 0); }

AssetWriter& AssetWriter::WriteInt32(std::int32_t value) {
    AppendInt32(body_, value);
    return *this;
}

// Stores the float's bit pattern, not its rounded value: 1.0f is 0x3F800000 and becomes 00 00 80
// 3F.
AssetWriter& AssetWriter::WriteSingle(float value) { return WriteInt32(std::bit_cast<std::int32_t>(value)); }

AssetWriter& AssetWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    body_.insert(body_.end(), bytes.begin(), bytes.end());
    return *this;
}

// The signed writers go through the unsigned ones of the same width, which keeps the two's
// complement bits: -2 becomes FE FF.
AssetWriter& AssetWriter::WriteInt16(std::int16_t value) { return WriteUInt16(static_cast<std::uint16_t>(value)); }

AssetWriter& AssetWriter::WriteUInt16(std::uint16_t value) {
    body_.push_back(static_cast<std::uint8_t>(value));
    body_.push_back(static_cast<std::uint8_t>(value >> 8));
    return *this;
}

AssetWriter& AssetWriter::WriteUInt32(std::uint32_t value) { return WriteInt32(static_cast<std::int32_t>(value)); }

AssetWriter& AssetWriter::WriteInt64(std::int64_t value) { return WriteUInt64(static_cast<std::uint64_t>(value)); }

// Low byte first, like AppendInt32, over eight bytes. WriteInt64, WriteDouble and WriteDateTime
// all end up here.
AssetWriter& AssetWriter::WriteUInt64(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        body_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    return *this;
}

AssetWriter& AssetWriter::WriteDouble(double value) { return WriteUInt64(std::bit_cast<std::uint64_t>(value)); }

// Encodes one character as UTF-8 with no length in front; the lead byte tells how many bytes
// follow. U+00E9 falls in the two-byte range and becomes C3 A9, U+20AC takes three bytes, E2 82
// AC. The value is not checked, so surrogates are encoded like other three-byte characters.
AssetWriter& AssetWriter::WriteChar(char32_t value) {
    const auto c = static_cast<std::uint32_t>(value);
    if (c < 0x80) {
        body_.push_back(static_cast<std::uint8_t>(c));
    } else if (c < 0x800) {
        body_.push_back(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
        body_.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        body_.push_back(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
        body_.push_back(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
        body_.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else {
        body_.push_back(static_cast<std::uint8_t>(0xF0 | (c >> 18)));
        body_.push_back(static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F)));
        body_.push_back(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
        body_.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    }
    return *this;
}

// Four 32-bit words, the lowest part of the number first and the flags last.
AssetWriter& AssetWriter::WriteDecimal(std::uint32_t low, std::uint32_t middle, std::uint32_t high, std::uint32_t flags) {
    return WriteUInt32(low).WriteUInt32(middle).WriteUInt32(high).WriteUInt32(flags);
}

// The ticks keep the low 62 bits and the kind takes the top two, so kind 1 sets bit 62 alone. The
// mask stops large tick values from spilling into the kind.
AssetWriter& AssetWriter::WriteDateTime(std::uint64_t ticks, std::uint32_t kindCode) {
    return WriteUInt64((ticks & 0x3FFFFFFFFFFFFFFFull) | (static_cast<std::uint64_t>(kindCode) << 62));
}

AssetWriter& AssetWriter::WriteVec2f(const fw::Vec2f& v) { return WriteSingle(v.X).WriteSingle(v.Y); }

AssetWriter& AssetWriter::WriteVec3f(const fw::Vec3f& v) { return WriteSingle(v.X).WriteSingle(v.Y).WriteSingle(v.Z); }

AssetWriter& AssetWriter::WriteVec4f(const fw::Vec4f& v) {
    return WriteSingle(v.X).WriteSingle(v.Y).WriteSingle(v.Z).WriteSingle(v.W);
}

AssetWriter& AssetWriter::WriteQuaternion(const fw::QuaternionValue& q) {
    return WriteSingle(q.X).WriteSingle(q.Y).WriteSingle(q.Z).WriteSingle(q.W);
}

// Goes row by row, M11 to M14 first, for 64 bytes in all.
AssetWriter& AssetWriter::WriteMatrix4(const fw::Matrix4& m) {
    for (const float value : {m.M11, m.M12, m.M13, m.M14, m.M21, m.M22, m.M23, m.M24, m.M31, m.M32, m.M33, m.M34, m.M41,
                              m.M42, m.M43, m.M44}) {
        WriteSingle(value);
    }
    return *this;
}

AssetWriter& AssetWriter::WritePlane(const fw::PlaneValue& plane) { return WriteVec3f(plane.Normal).WriteSingle(plane.D); }

AssetWriter& AssetWriter::WriteRay(const fw::ProbeRay& ray) { return WriteVec3f(ray.Position).WriteVec3f(ray.Direction); }

AssetWriter& AssetWriter::WriteBox(const fw::AxisAlignedBox& box) { return WriteVec3f(box.Min).WriteVec3f(box.Max); }

AssetWriter& AssetWriter::WriteSphere(const fw::BoundSphere& sphere) {
    return WriteVec3f(sphere.Center).WriteSingle(sphere.Radius);
}

AssetWriter& AssetWriter::WriteIntPoint2(const fw::IntPoint2& point) { return WriteInt32(point.X).WriteInt32(point.Y); }

AssetWriter& AssetWriter::WriteIntRect(const fw::IntRect& rect) {
    return WriteInt32(rect.X).WriteInt32(rect.Y).WriteInt32(rect.Width).WriteInt32(rect.Height);
}

// Written channel by channel, so the order in the file is R, G, B, A however the colour is packed
// in memory.
AssetWriter& AssetWriter::WritePackedColor(const fw::PackedColor& color) {
    return WriteByte(color.R()).WriteByte(color.G()).WriteByte(color.B()).WriteByte(color.A());
}

// The level count comes from the list, and each level is preceded by its size in bytes. A 4x4 RGBA
// image with a 2x2 level after it writes sizes 64 and 16. Width and height are stored as given and
// not compared with the data.
AssetWriter& AssetWriter::WriteTexture2D(std::int32_t format, std::int32_t width, std::int32_t height,
                                         const std::vector<std::vector<std::uint8_t>>& levels) {
    WriteInt32(format).WriteInt32(width).WriteInt32(height).WriteInt32(static_cast<std::int32_t>(levels.size()));
    for (const std::vector<std::uint8_t>& level : levels) {
        WriteInt32(static_cast<std::int32_t>(level.size())).WriteBytes(level);
    }
    return *this;
}

// Unlike WriteTexture2D, the level count is an argument, because the list holds the levels of all
// faces in one run. The caller must keep the two in step; no face count is written.
AssetWriter& AssetWriter::WriteCubeTexture(std::int32_t format, std::int32_t size, std::int32_t levelCount,
                                           const std::vector<std::vector<std::uint8_t>>& faceLevels) {
    WriteInt32(format).WriteInt32(size).WriteInt32(levelCount);
    for (const std::vector<std::uint8_t>& level : faceLevels) {
        WriteInt32(static_cast<std::int32_t>(level.size())).WriteBytes(level);
    }
    return *this;
}

std::vector<std::uint8_t> AssetWriter::BuildTexture2DAsset(std::int32_t format, std::int32_t width,
                                                           std::int32_t height,
                                                           const std::vector<std::vector<std::uint8_t>>& levels,
                                                           const Container& container) {
    AssetWriter writer;
    const std::int32_t reader = writer.AddReader("Texture2DObjectReader");
    // The reader's number must precede the object's fields, since it tells which reader takes over
    // from there.
    writer.WriteVarInt(reader).WriteTexture2D(format, width, height, levels);
    return writer.Build(container);
}

// Each key takes 20 bytes: four floats and a 32-bit continuity code.
AssetWriter& AssetWriter::WriteCurve(std::int32_t preLoop, std::int32_t postLoop, const std::vector<CurveKey>& keys) {
    WriteInt32(preLoop).WriteInt32(postLoop).WriteInt32(static_cast<std::int32_t>(keys.size()));
    for (const CurveKey& key : keys) {
        WriteSingle(key.position).WriteSingle(key.value).WriteSingle(key.tangentIn).WriteSingle(key.tangentOut);
        WriteInt32(key.continuity);
    }
    return *this;
}

// The reader table is put in front only here, so AddReader may still be called after body values
// have been written. Nothing in the writer changes, and each call builds the bytes anew.
std::vector<std::uint8_t> AssetWriter::Payload() const {
    std::vector<std::uint8_t> payload;
    AppendVarInt(payload, static_cast<std::int32_t>(readers_.size()));
    for (const ReaderEntry& reader : readers_) {
        AppendVarInt(payload, static_cast<std::int32_t>(reader.name.size()));
        payload.insert(payload.end(), reader.name.begin(), reader.name.end());
        AppendInt32(payload, reader.version);
    }
    AppendVarInt(payload, sharedCount_);
    payload.insert(payload.end(), body_.begin(), body_.end());
    return payload;
}

std::vector<std::uint8_t> AssetWriter::Build(const Container& container) const {
    const std::vector<std::uint8_t> payload = Payload();
    return Wrap(payload, container);
}

// Takes any bytes as the payload, so a container can also be put around data that no writer
// produced.
std::vector<std::uint8_t> AssetWriter::Wrap(std::span<const std::uint8_t> payload, const Container& container) {
    std::uint8_t flags = container.extraFlags;
    // Compressed payloads are never copied whole: sheets run to megabytes.
    std::vector<std::uint8_t> stored;
    if (container.compression == Compression::Lz4) {
        // Clears the top two flag bits before setting the LZ4 one, so extra flags cannot announce
        // a second compression: 0x81 becomes 0x41.
        flags = static_cast<std::uint8_t>((flags & 0x3Fu) | 0x40u);
        stored = CompressLz4Block(payload);
    } else if (container.compression == Compression::Lzx) {
        flags = static_cast<std::uint8_t>(flags | 0x80u);
        stored = LzxWriter::Compress(payload, LzxWriter::Options{});
    } else {
        flags = static_cast<std::uint8_t>(flags & 0x3Fu);
        stored.assign(payload.begin(), payload.end());
    }
    const bool compressed = container.compression != Compression::None;
    // Three fixed bytes, platform, version, flags and the 32-bit file size make 10. Compressed
    // files add the 32-bit unpacked size, which makes 14.
    const std::size_t headerSize = compressed ? 14 : 10;
    std::vector<std::uint8_t> file{0x58, 0x4E, 0x42, container.platform, container.version, flags};
    // The size covers the header too: 100 stored bytes give 114 when compressed and 110 when
    // plain. A fileSize set in the container is written instead, even if it does not match.
    AppendInt32(file, container.fileSize.value_or(static_cast<std::int32_t>(headerSize + stored.size())));
    if (compressed) {
        // An LZ4 block does not record its unpacked length, so the header has to carry it for the
        // reader.
        AppendInt32(file, static_cast<std::int32_t>(payload.size()));
    }
    file.insert(file.end(), stored.begin(), stored.end());
    return file;
}

}  // namespace testsupport
