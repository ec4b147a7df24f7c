/*
 * Fills one payload with counts and record fields, then gzips a copy on Build, leaving the writer
 * usable.
 */
#include "tools/writers/DataFileWriter.h"

#include "game/core/GzipInputStream.h"

namespace testsupport {

DataFileWriter& DataFileWriter::List(std::int32_t count) {
    fields_.WriteInt32(count);
    return *this;
}

std::vector<std::uint8_t> DataFileWriter::Build() const { return game::GzipInputStream::Compress(payload_); }

std::vector<std::uint8_t> DataFileWriter::EmptyOneList() {
    DataFileWriter writer;
    writer.List(0);
    return writer.Build();
}

std::vector<std::uint8_t> DataFileWriter::EmptyThreeGroups() {
    DataFileWriter writer;
    // Three zero counts, so 12 bytes before compression.
    writer.List(0).List(0).List(0);
    return writer.Build();
}

}  // namespace testsupport
