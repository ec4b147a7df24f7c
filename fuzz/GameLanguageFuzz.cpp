// Language files from arbitrary bytes: the gzip stream (header, deflate data, trailer CRC and
// length, bytes after the member) and the section reader, both on the bytes as a compressed file
// and on the bytes taken as already decompressed. Every failure must be one of the framework's
// errors; nothing may allocate by a count or length the bytes do not back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/base/Errors.h"
#include "game/core/GzipInputStream.h"
#include "game/core/TextTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        const std::vector<std::uint8_t> inflated = game::GzipInputStream::Decompress(bytes, std::size_t{1} << 20);
        game::TextTables::ReadSections(inflated);
    } catch (const fw::Error&) {
    }
    try {
        game::TextTables::ReadSections(std::span<const std::uint8_t>(bytes));
    } catch (const fw::Error&) {
    }
    return 0;
}
