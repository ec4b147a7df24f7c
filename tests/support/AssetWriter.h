#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace testsupport {

// One LZ4 block of the bytes, as liblz4's default compressor makes it.
std::vector<std::uint8_t> CompressLz4Block(std::span<const std::uint8_t> bytes);

// Writes asset files field by field, mirroring the asset reader: the reader list, the shared
// resource count, then the object data (root object first, then each shared resource) that the
// caller writes through the value writers, and finally the container header around the payload.
class AssetWriter {
public:
    enum class Compression { None, Lz4, Lzx };

    struct Container {
        std::uint8_t platform = 'w';
        std::uint8_t version = 5;
        // Flag bits besides the compression bits; they are ignored by readers.
        std::uint8_t extraFlags = 0;
        Compression compression = Compression::None;
        // The header's file size; the real size when absent.
        std::optional<std::int32_t> fileSize;
    };

    // Adds a reader entry and answers its reader index (1-based).
    std::int32_t AddReader(const std::string& name, std::int32_t version = 0);
    void SetSharedCount(std::int32_t count) { sharedCount_ = count; }

    AssetWriter& WriteVarInt(std::int32_t value);
    AssetWriter& WriteString(const std::string& text);
    AssetWriter& WriteByte(std::uint8_t value);
    AssetWriter& WriteBoolean(bool value);
    AssetWriter& WriteInt32(std::int32_t value);
    AssetWriter& WriteSingle(float value);
    AssetWriter& WriteBytes(std::span<const std::uint8_t> bytes);

    // The decompressed payload: reader list, shared count, object data.
    std::vector<std::uint8_t> Payload() const;
    // The whole file.
    std::vector<std::uint8_t> Build(const Container& container) const;
    std::vector<std::uint8_t> Build() const { return Build(Container{}); }

    // A container around any payload bytes.
    static std::vector<std::uint8_t> Wrap(std::span<const std::uint8_t> payload, const Container& container);
    static void AppendVarInt(std::vector<std::uint8_t>& out, std::int32_t value);
    static void AppendInt32(std::vector<std::uint8_t>& out, std::int32_t value);

private:
    struct ReaderEntry {
        std::string name;
        std::int32_t version;
    };
    std::vector<ReaderEntry> readers_;
    std::int32_t sharedCount_ = 0;
    std::vector<std::uint8_t> body_;
};

}  // namespace testsupport
