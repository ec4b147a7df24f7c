#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace testsupport {

// Writes bitmap font files (binary, version 3) block by block, mirroring the game's font reader:
// a 4-byte header, then blocks of (type, 32-bit size, bytes). Blocks are written in the order
// they are added.
class FontFileWriter {
public:
    struct Info {
        std::int16_t fontSize = 16;
        std::uint8_t flags = 0;
        std::uint8_t charSet = 0;
        std::uint16_t stretchHeight = 100;
        std::uint8_t antiAliasing = 1;
        std::uint8_t paddingUp = 0;
        std::uint8_t paddingRight = 0;
        std::uint8_t paddingDown = 0;
        std::uint8_t paddingLeft = 0;
        std::uint8_t spacingHorizontal = 1;
        std::uint8_t spacingVertical = 1;
        std::uint8_t outline = 0;
        std::string faceName = "Face";
    };
    struct Common {
        std::uint16_t lineHeight = 16;
        std::uint16_t baseLine = 12;
        std::uint16_t textureWidth = 256;
        std::uint16_t textureHeight = 256;
        std::uint16_t pageCount = 1;
        std::uint8_t flags = 0;
        std::uint8_t alphaChannel = 0;
        std::uint8_t redChannel = 4;
        std::uint8_t greenChannel = 4;
        std::uint8_t blueChannel = 4;
    };
    struct Char {
        std::uint32_t id = 0;
        std::uint16_t x = 0;
        std::uint16_t y = 0;
        std::uint16_t width = 0;
        std::uint16_t height = 0;
        std::int16_t offsetX = 0;
        std::int16_t offsetY = 0;
        std::int16_t advance = 0;
        std::uint8_t page = 0;
        std::uint8_t channel = 15;
    };
    struct KerningPair {
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        std::int16_t amount = 0;
    };

    explicit FontFileWriter(std::uint8_t version = 3);

    FontFileWriter& AddInfo(const Info& info);
    FontFileWriter& AddCommon(const Common& common);
    FontFileWriter& AddPages(const std::vector<std::string>& names);
    FontFileWriter& AddChars(const std::vector<Char>& chars);
    FontFileWriter& AddKerning(const std::vector<KerningPair>& pairs);
    // Any block, with the size its bytes have.
    FontFileWriter& AddBlock(std::uint8_t type, std::span<const std::uint8_t> bytes);

    const std::vector<std::uint8_t>& Bytes() const noexcept { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace testsupport
