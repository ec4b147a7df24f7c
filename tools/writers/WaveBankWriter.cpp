/*
 * Assembles a wave bank in memory from the public fields of the object. Write first fills three
 * separate buffers, for bank data, entry table and wave data, because the header lists their
 * offsets and sizes and these are known only afterwards. It then writes the header and appends the
 * buffers in the order in which the offsets were computed. Format and Pcm prepare entries
 * beforehand and must be given the same version as the bank.
 */
#include "tools/writers/WaveBankWriter.h"

#include "framework/base/BinaryWriter.h"

namespace testsupport {

// Version 1 has a 1-bit codec with channels from bit 1; later versions have a 2-bit codec with
// channels from bit 2. The rate starts at bit 5 and the block alignment at bit 23 in both.
// Example: codec 0, 1 channel, 44100 Hz, alignment 2, version 44 gives 4 + 1411200 + 16777216 =
// 18188420. The rate is not masked, so it must stay below 262144 to keep out of the alignment
// bits.
std::int32_t WaveBankWriter::Format(std::int32_t codec, std::int32_t channels, std::int32_t sampleRate,
                                    std::int32_t blockAlign, std::int32_t version) {
    std::uint32_t f = static_cast<std::uint32_t>(sampleRate) << 5 | static_cast<std::uint32_t>(blockAlign) << 23;
    if (version == 1) {
        f |= static_cast<std::uint32_t>(codec & 1) | static_cast<std::uint32_t>(channels & 7) << 1;
    } else {
        f |= static_cast<std::uint32_t>(codec & 3) | static_cast<std::uint32_t>(channels & 7) << 2;
    }
    return static_cast<std::int32_t>(f);
}

WaveBankWriter::Entry WaveBankWriter::Pcm(const std::vector<std::int16_t>& samples, std::int32_t sampleRate,
                                          std::int32_t version) {
    Entry entry;
    entry.format = Format(0, 1, sampleRate, 2, version);
    // The writer appends straight into entry.data, so each sample adds two bytes there. The loop
    // fields keep their zero defaults.
    fw::BinaryWriter w(entry.data);
    for (const std::int16_t s : samples) w.WriteInt16(s);
    return entry;
}

std::vector<std::uint8_t> WaveBankWriter::Write() const {
    const std::int32_t stride = version == 1 ? 20 : elementSize;
    // Bank data right after the header.
    std::vector<std::uint8_t> bankData;
    fw::BinaryWriter b(bankData);
    b.WriteInt32(compact ? 0x00020000 : 0);
    b.WriteInt32(static_cast<std::int32_t>(entries.size()));
    // A shorter name is padded with zeros and a longer one is cut. A name that fills the whole
    // field has no terminating zero.
    std::vector<std::uint8_t> nameField(version == 2 || version == 3 ? 16 : 64, 0);
    for (std::size_t i = 0; i < name.size() && i < nameField.size(); ++i) nameField[i] = static_cast<std::uint8_t>(name[i]);
    b.WriteBytes(nameField);
    if (version != 1) {
        b.WriteInt32(stride);
        b.WriteInt32(64);  // entry name element size
        b.WriteInt32(alignment);
    }
    if (compact) b.WriteInt32(compactFormat);

    // Wave data: compact entries padded to the alignment.
    std::vector<std::uint8_t> play;
    std::vector<std::int32_t> offsets;
    for (const Entry& e : entries) {
        if (compact && alignment > 0) {
            while (play.size() % static_cast<std::size_t>(alignment) != 0) play.push_back(0);
        }
        // Offsets count from the start of the play region, not of the file. With compact set and
        // alignment 4, a first entry of 6 bytes is padded to 8, so the second starts at 8.
        offsets.push_back(static_cast<std::int32_t>(play.size()));
        play.insert(play.end(), e.data.begin(), e.data.end());
    }

    std::vector<std::uint8_t> table;
    fw::BinaryWriter t(table);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (compact) {
            // A compact element is just the offset in alignment units, so offset 8 with alignment
            // 4 is stored as 2. The padding above makes the division exact, and an alignment of 0
            // yields 0 instead of a division by zero.
            t.WriteUInt32(static_cast<std::uint32_t>(alignment > 0 ? offsets[i] / alignment : 0));
        } else if (version == 1) {
            t.WriteInt32(e.format);
            t.WriteInt32(offsets[i]);
            t.WriteInt32(static_cast<std::int32_t>(e.data.size()));
            t.WriteInt32(e.loopStart);
            t.WriteInt32(e.loopLength);
        } else {
            const std::vector<std::int32_t> fields{0, e.format, offsets[i], static_cast<std::int32_t>(e.data.size()),
                                                   e.loopStart, e.loopLength};
            std::vector<std::uint8_t> element;
            fw::BinaryWriter el(element);
            for (const std::int32_t f : fields) el.WriteInt32(f);
            // The six fields take 24 bytes. A larger elementSize adds zeros at the end, and a
            // smaller one cuts fields off: 20 would lose loopLength.
            element.resize(static_cast<std::size_t>(stride), 0);
            t.WriteBytes(element);
        }
    }

    // HeaderSize must agree with what is written below, or every offset is wrong. For version 44
    // it is 8 + 4 + 5 * 8 = 52; regular bank data takes 84 bytes, so the table starts at 136, and
    // one 24-byte entry puts the wave data at 160.
    const auto header = static_cast<std::int32_t>(HeaderSize());
    const std::int32_t bankOffset = header;
    const std::int32_t tableOffset = bankOffset + static_cast<std::int32_t>(bankData.size());
    const std::int32_t playOffset = tableOffset + static_cast<std::int32_t>(table.size());

    std::vector<std::uint8_t> file;
    fw::BinaryWriter w(file);
    w.WriteUInt32(signature);
    w.WriteInt32(version);
    if (version >= 42) w.WriteInt32(version);
    const std::size_t lastRegion = RegionCount() - 1;
    for (std::size_t r = 0; r <= lastRegion; ++r) {
        if (r == 0) {
            w.WriteInt32(bankOffset);
            w.WriteInt32(static_cast<std::int32_t>(bankData.size()));
        } else if (r == 1) {
            w.WriteInt32(tableOffset);
            w.WriteInt32(static_cast<std::int32_t>(table.size()));
        } else if (r == lastRegion) {
            // The flag changes only the recorded offset. The wave data keeps its place after the
            // table and its size is still given.
            w.WriteInt32(zeroPlayRegionOffset ? 0 : playOffset);
            w.WriteInt32(static_cast<std::int32_t>(play.size()));
        } else {
            w.WriteInt32(0);  // entry names and the rest: not written
            w.WriteInt32(0);
        }
    }
    w.WriteBytes(bankData);
    w.WriteBytes(table);
    w.WriteBytes(play);
    return file;
}

}  // namespace testsupport
