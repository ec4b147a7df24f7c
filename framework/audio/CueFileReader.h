#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace fw {

// Little-endian reading of a cue-engine file held in memory, with seeking. Every read and seek is
// checked against the end of the file and raises CueFormatError, so a short or lying file fails
// at load instead of reading outside its bytes.
class CueFileReader {
public:
    explicit CueFileReader(std::span<const std::uint8_t> bytes) noexcept : bytes_(bytes) {}

    std::uint8_t ReadByte();
    std::uint16_t ReadUInt16();
    std::int16_t ReadInt16();
    std::uint32_t ReadUInt32();
    std::int32_t ReadInt32();
    float ReadSingle();
    std::span<const std::uint8_t> ReadBytes(std::uint64_t count);
    void Skip(std::uint64_t count);
    // Offsets come from the file as unsigned or signed numbers; both are checked here.
    void Seek(std::int64_t offset);

    std::size_t Position() const noexcept { return position_; }
    std::size_t Size() const noexcept { return bytes_.size(); }

    // UTF-8 text of a fixed-size field with its zero characters removed.
    static std::string FixedText(std::span<const std::uint8_t> field);

private:
    std::span<const std::uint8_t> Take(std::uint64_t count);

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace fw
