#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

namespace fw {

// Little-endian writing, the mirror of BinaryReader, into a byte vector or a stream.
class BinaryWriter {
public:
    explicit BinaryWriter(std::vector<std::uint8_t>& bytes) noexcept : bytes_(&bytes) {}
    explicit BinaryWriter(std::ostream& stream) noexcept : stream_(&stream) {}

    void WriteByte(std::uint8_t value);
    void WriteSByte(std::int8_t value);
    void WriteBoolean(bool value);
    void WriteInt16(std::int16_t value);
    void WriteUInt16(std::uint16_t value);
    void WriteInt32(std::int32_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteInt64(std::int64_t value);
    void WriteUInt64(std::uint64_t value);
    void WriteSingle(float value);
    void WriteDouble(double value);
    void Write7BitEncodedInt(std::int32_t value);
    // Byte length as a 7-bit encoded integer, then the UTF-8 bytes unchanged.
    void WriteString(std::string_view utf8);
    void WriteBytes(std::span<const std::uint8_t> bytes);

    std::uint64_t Position() const noexcept { return position_; }

private:
    template <typename T>
    void WriteLittle(T value);

    std::vector<std::uint8_t>* bytes_ = nullptr;
    std::ostream* stream_ = nullptr;
    std::uint64_t position_ = 0;
};

}  // namespace fw
