/*
 * Assembles a bitmap font file in memory. Each typed Add method serializes its records into a
 * scratch buffer and passes it to AddBlock, which writes the type and the measured size ahead of
 * the bytes. Block order and duplicates are not checked, so callers choose the sequence.
 */
#include "tools/writers/FontFileWriter.h"

namespace testsupport {

namespace {

// Keeps only the low eight bits; the wider helpers rely on that to write the low byte first, so
// Put16 of 0x0102 gives 02 01.
void Put8(std::vector<std::uint8_t>& out, std::uint32_t value) { out.push_back(static_cast<std::uint8_t>(value)); }
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put8(out, value);
    Put8(out, value >> 8);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value);
    Put16(out, value >> 16);
}
void PutTerminated(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

}  // namespace

// The header goes in at construction, so it precedes whatever blocks are added.
FontFileWriter::FontFileWriter(std::uint8_t version) : bytes_{0x42, 0x4D, 0x46, version} {}

FontFileWriter& FontFileWriter::AddBlock(std::uint8_t type, std::span<const std::uint8_t> bytes) {
    Put8(bytes_, type);
    Put32(bytes_, static_cast<std::uint32_t>(bytes.size()));
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

FontFileWriter& FontFileWriter::AddInfo(const Info& info) {
    std::vector<std::uint8_t> b;
    // The cast keeps the two's complement bits: -16 becomes 0xFFF0 and is stored as F0 FF.
    Put16(b, static_cast<std::uint16_t>(info.fontSize));
    Put8(b, info.flags);
    Put8(b, info.charSet);
    Put16(b, info.stretchHeight);
    Put8(b, info.antiAliasing);
    Put8(b, info.paddingUp);
    Put8(b, info.paddingRight);
    Put8(b, info.paddingDown);
    Put8(b, info.paddingLeft);
    Put8(b, info.spacingHorizontal);
    Put8(b, info.spacingVertical);
    Put8(b, info.outline);
    PutTerminated(b, info.faceName);
    return AddBlock(1, b);
}

FontFileWriter& FontFileWriter::AddCommon(const Common& common) {
    std::vector<std::uint8_t> b;
    Put16(b, common.lineHeight);
    Put16(b, common.baseLine);
    Put16(b, common.textureWidth);
    Put16(b, common.textureHeight);
    Put16(b, common.pageCount);
    Put8(b, common.flags);
    Put8(b, common.alphaChannel);
    Put8(b, common.redChannel);
    Put8(b, common.greenChannel);
    Put8(b, common.blueChannel);
    return AddBlock(2, b);
}

// The block has no name count; the terminators and the block size alone delimit the names.
FontFileWriter& FontFileWriter::AddPages(const std::vector<std::string>& names) {
    std::vector<std::uint8_t> b;
    for (const std::string& name : names) {
        PutTerminated(b, name);
    }
    return AddBlock(3, b);
}

FontFileWriter& FontFileWriter::AddChars(const std::vector<Char>& chars) {
    std::vector<std::uint8_t> b;
    // A record takes 20 bytes and no count is written, so the number of characters is the block
    // size divided by 20.
    for (const Char& c : chars) {
        Put32(b, c.id);
        Put16(b, c.x);
        Put16(b, c.y);
        Put16(b, c.width);
        Put16(b, c.height);
        Put16(b, static_cast<std::uint16_t>(c.offsetX));
        Put16(b, static_cast<std::uint16_t>(c.offsetY));
        Put16(b, static_cast<std::uint16_t>(c.advance));
        Put8(b, c.page);
        Put8(b, c.channel);
    }
    return AddBlock(4, b);
}

FontFileWriter& FontFileWriter::AddKerning(const std::vector<KerningPair>& pairs) {
    std::vector<std::uint8_t> b;
    // Ten bytes per pair, again counted only through the block size.
    for (const KerningPair& k : pairs) {
        Put32(b, k.first);
        Put32(b, k.second);
        Put16(b, static_cast<std::uint16_t>(k.amount));
    }
    return AddBlock(5, b);
}

}  // namespace testsupport
