// The game-service stand-in's saved-game records from arbitrary bytes: the whole-record reader and
// the header reader fail only with SavedGameFormatError, and a record that reads writes back to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/gamekit/SavedGameStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const platform::SavedGameRecord record = platform::SavedGameStore::ReadRecord(bytes);
        if (platform::SavedGameStore::WriteRecord(record) != std::vector<std::uint8_t>(data, data + size)) {
            std::abort();
        }
    } catch (const platform::SavedGameFormatError&) {
    }
    try {
        platform::SavedGameStore::ReadHeader(bytes);
    } catch (const platform::SavedGameFormatError&) {
    }
    return 0;
}
