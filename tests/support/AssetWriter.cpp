/*
 * Builds asset files in memory for tests. Value writers append to one body buffer, Payload puts
 * the reader list and shared count in front of it, and Wrap adds the container header and any
 * compression. The writers return the object itself so that calls can be chained. Build and
 * Payload change nothing, so one writer can produce several containers from the same content.
 */
#include "tests/support/AssetWriter.h"

#include <lz4.h>

#include <bit>
#include <stdexcept>

namespace testsupport {

// The buffer starts at the worst-case size, which can exceed the input, and is cut to the bytes
// really used.
std::vector<std::uint8_t> CompressLz4Block(std::span<const std::uint8_t> bytes) {
    const int bound = LZ4_compressBound(static_cast<int>(bytes.size()));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(bound));
    const int size = LZ4_compress_default(reinterpret_cast<const char*>(bytes.data()), reinterpret_cast<char*>(out.data()),
                                          static_cast<int>(bytes.size()), bound);
    if (size <= 0) {
        throw std::runtime_error("LZ4 compression failed");
    }
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// The size after the push is the index, so the first reader gets 1. Adding the same name twice
// makes two entries.
std::int32_t AssetWriter::AddReader(const std::string& name, std::int32_t version) {
    readers_.push_back({name, version});
    return static_cast<std::int32_t>(readers_.size());
}

// Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
// The shift works on the unsigned form, so a negative value ends after five bytes instead of
// looping forever.
void AssetWriter::AppendVarInt(std::vector<std::uint8_t>& out, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    while (bits >= 0x80u) {
        out.push_back(static_cast<std::uint8_t>(bits | 0x80u));
        bits >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(bits));
}

// Lowest byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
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

// The length prefix counts bytes, not characters, which matters for text outside ASCII.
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

// Stores the bit pattern, not a converted number: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
AssetWriter& AssetWriter::WriteSingle(float value) { return WriteInt32(std::bit_cast<std::int32_t>(value)); }

AssetWriter& AssetWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    body_.insert(body_.end(), bytes.begin(), bytes.end());
    return *this;
}

// The reader list and count are put together only here, so readers may be added after the body has
// been written.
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

std::vector<std::uint8_t> AssetWriter::Wrap(std::span<const std::uint8_t> payload, const Container& container) {
    std::uint8_t flags = container.extraFlags;
    std::vector<std::uint8_t> stored(payload.begin(), payload.end());
    if (container.compression == Compression::Lz4) {
        // Clears both top bits before setting 0x40, so extra flags of 0xFF become 0x7F.
        flags = static_cast<std::uint8_t>((flags & 0x3Fu) | 0x40u);
        stored = CompressLz4Block(payload);
    } else if (container.compression == Compression::Lzx) {
        // Only the header marks this kind: the stored bytes remain the payload as given, so
        // callers must pass data already in the form they want in the file.
        flags = static_cast<std::uint8_t>(flags | 0x80u);
    } else {
        flags = static_cast<std::uint8_t>(flags & 0x3Fu);
    }
    const bool compressed = container.compression != Compression::None;
    // Three signature bytes, platform, version, flags and a four-byte file size make 10;
    // compressed files add four bytes for the payload size.
    const std::size_t headerSize = compressed ? 14 : 10;
    std::vector<std::uint8_t> file{0x58, 0x4E, 0x42, container.platform, container.version, flags};
    // The size covers the header too: an uncompressed payload of 100 bytes gives 110. A size set
    // by the caller is written as it is, which lets a test make a header that disagrees with the
    // file.
    AppendInt32(file, container.fileSize.value_or(static_cast<std::int32_t>(headerSize + stored.size())));
    if (compressed) {
        AppendInt32(file, static_cast<std::int32_t>(payload.size()));
    }
    file.insert(file.end(), stored.begin(), stored.end());
    return file;
}

}  // namespace testsupport
