/*
 * Lays out a cue settings file in two passes. The body is written first, noting the file offset at
 * which each table starts; the header, which holds those offsets and the counts, is then written
 * to a second buffer and the body appended to it. Two free helpers patch finished bytes in place.
 */
#include "tools/writers/CueSettingsWriter.h"

#include "framework/base/BinaryWriter.h"

namespace testsupport {

// Lowest byte first, so 77 becomes 4D 00 00 00. The checked at() throws when the position runs
// past the end, so patching never grows the file.
void PutUInt32At(std::vector<std::uint8_t>& bytes, std::size_t pos, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes.at(pos + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutUInt16At(std::vector<std::uint8_t>& bytes, std::size_t pos, std::uint16_t value) {
    bytes.at(pos) = static_cast<std::uint8_t>(value);
    bytes.at(pos + 1) = static_cast<std::uint8_t>(value >> 8);
}

std::vector<std::uint8_t> CueSettingsWriter::Write() {
    std::vector<std::uint8_t> body;
    fw::BinaryWriter w(body);
    // The body lands right behind the header, so adding the header size turns a body position into
    // a file offset; the first name is at 77.
    const auto here = [&] { return static_cast<std::uint32_t>(HeaderSize + body.size()); };
    const auto names = [&](const auto& items) {
        // Names are zero-terminated and carry no index, so they pair with the records by order
        // alone. A category named Music takes 6 bytes, which puts the category table at 83.
        for (const auto& item : items) {
            w.WriteBytes(std::vector<std::uint8_t>(item.name.begin(), item.name.end()));
            w.WriteByte(0);
        }
    };

    const std::uint32_t categoryNames = here();
    names(categories);
    const std::uint32_t categoryTable = here();
    for (const Category& c : categories) {
        w.WriteByte(c.maxInstances);
        w.WriteUInt16(c.fadeInMs);
        w.WriteUInt16(c.fadeOutMs);
        w.WriteByte(0);       // instance flags
        w.WriteUInt16(0);     // unused
        w.WriteByte(c.volumeCode);
        w.WriteByte(0);       // flags
    }
    const std::uint32_t variableNames = here();
    names(variables);
    const std::uint32_t variableTable = here();
    for (const Variable& v : variables) {
        w.WriteByte(v.flags);
        w.WriteSingle(v.initial);
        w.WriteSingle(v.minimum);
        w.WriteSingle(v.maximum);
    }
    const std::uint32_t curveTable = here();
    // Cleared so that a repeated Write reports the offsets of the latest file only.
    curveOffsets_.clear();
    for (const Curve& c : curves) {
        // Taken before the record's first byte. A curve takes 5 bytes plus 9 per point, so after a
        // two-point curve the next one starts 23 bytes later.
        curveOffsets_.push_back(static_cast<std::int32_t>(here()));
        w.WriteUInt16(c.variableIndex);
        // The point count is a single byte, so a curve can hold at most 255 points.
        w.WriteByte(static_cast<std::uint8_t>(c.points.size()));
        w.WriteUInt16(c.parameterCode);
        for (const Point& p : c.points) {
            w.WriteSingle(p.x);
            w.WriteSingle(p.y);
            w.WriteByte(p.shape);
        }
    }
    const std::uint32_t reverbTable = here();
    for (const ReverbParameter& p : reverb) {
        w.WriteByte(0);
        w.WriteSingle(p.value);
        w.WriteSingle(p.minimum);
        w.WriteSingle(p.maximum);
        w.WriteUInt16(0);
    }

    std::vector<std::uint8_t> file;
    fw::BinaryWriter h(file);
    h.WriteUInt32(signature);
    for (int i = 0; i < 3; ++i) h.WriteUInt16(0);
    for (int i = 0; i < 2; ++i) h.WriteUInt32(0);
    h.WriteByte(0);
    h.WriteUInt16(static_cast<std::uint16_t>(categories.size()));
    h.WriteUInt16(static_cast<std::uint16_t>(variables.size()));
    for (int i = 0; i < 2; ++i) h.WriteUInt16(0);
    h.WriteUInt16(static_cast<std::uint16_t>(curves.size()));
    // An override changes only the number in the header; the body keeps the real reverb entries.
    h.WriteUInt16(presetCountOverride.value_or(reverb.empty() ? 0 : 1));
    h.WriteUInt16(parameterCountOverride.value_or(static_cast<std::uint16_t>(reverb.size())));
    h.WriteUInt32(categoryTable);
    h.WriteUInt32(variableTable);
    for (int i = 0; i < 4; ++i) h.WriteUInt32(0);
    h.WriteUInt32(categoryNames);
    h.WriteUInt32(variableNames);
    h.WriteUInt32(curveTable);
    h.WriteUInt32(0);
    h.WriteUInt32(reverbTable);
    h.WriteBytes(body);
    return file;
}

}  // namespace testsupport
