// Run snapshots from arbitrary bytes, as a profile file of any version carries them: the first
// byte is the file version, the rest the record. Every failure must be one of the framework's
// errors, nothing may allocate by a count or dimension the bytes do not back, and a record that
// reads must write back to bytes that read to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "game/services/RunSnapshot.h"

namespace {

std::vector<std::uint8_t> Written(const game::RunSnapshot& snapshot) {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    snapshot.Write(writer);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::int32_t version = data[0];
    fw::BinaryReader reader(std::span<const std::uint8_t>(data + 1, size - 1));
    game::RunSnapshot snapshot;
    try {
        snapshot.Read(reader, version);
    } catch (const fw::Error&) {
        return 0;
    }
    // Written records are always in the newest room-contents form; bools come back as 0 or 1.
    const std::vector<std::uint8_t> first = Written(snapshot);
    game::RunSnapshot again;
    fw::BinaryReader rereader(first);
    again.Read(rereader, game::RoomContentsRecord::FirstVersionWithParams);
    if (rereader.Remaining() != 0 || Written(again) != first) {
        std::abort();
    }
    return 0;
}
