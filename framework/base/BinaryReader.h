#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <vector>

namespace fw {

// Little-endian reading of fixed-size fields, 7-bit variable-length integers and length-prefixed
// UTF-8 text, from a byte span or a stream. A read that runs past the end raises EndOfDataError and
// consumes nothing it can avoid (a span reader's position stays where the read began).
class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::uint8_t> bytes) noexcept : bytes_(bytes) {}
    explicit BinaryReader(std::istream& stream) noexcept : stream_(&stream) {}

    std::uint8_t ReadByte();
    std::int8_t ReadSByte();
    bool ReadBoolean();
    std::int16_t ReadInt16();
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::int64_t ReadInt64();
    std::uint64_t ReadUInt64();
    float ReadSingle();
    double ReadDouble();

    // At most five bytes of seven bits each, low group first; a longer or overflowing encoding
    // raises GeneralError.
    std::int32_t Read7BitEncodedInt();
    // A 7-bit encoded byte length followed by that many bytes of UTF-8. A negative length raises
    // GeneralError.
    std::string ReadString();

    std::vector<std::uint8_t> ReadBytes(std::size_t count);
    void ReadExactly(std::span<std::uint8_t> destination);
    void Skip(std::size_t count);

    // Bytes consumed so far (span readers and streams alike).
    std::uint64_t Position() const noexcept { return position_; }
    // For span readers: bytes left to read. Streams answer 0.
    std::size_t Remaining() const noexcept;

private:
    template <typename T>
    T ReadLittle();

    std::span<const std::uint8_t> bytes_;
    std::istream* stream_ = nullptr;
    std::uint64_t position_ = 0;
};

}  // namespace fw
