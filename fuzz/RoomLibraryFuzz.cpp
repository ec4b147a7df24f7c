// Room files from arbitrary bytes, taken as the inflated room file and read into a library that
// holds one template already; then the same bytes once more as a gzip member, read through the
// game's inflating stream as the load reads the bundle's file. Every failure must be one of the
// framework's errors and leave the library as it was (the very same templates); nothing may allocate
// by a count the bytes do not back. Both paths must agree, and a library that reads must hold only
// what the reader lets through: levels 0-7, door spans and object cells on the 21x15 cell grid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/core/GzipInputStream.h"
#include "game/floors/RoomLibrary.h"
#include "game/world/SpriteInstance.h"
#include "tools/writers/RoomFileWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A library with one template in bucket 0.
std::unique_ptr<game::RoomLibrary> Previous() {
    static const Bytes payload = [] {
        testsupport::RoomFileWriter::Buckets buckets;
        buckets[0].push_back(testsupport::RoomRecordBuilder(0, 1));
        return testsupport::RoomFileWriter::Payload(buckets);
    }();
    auto library = std::make_unique<game::RoomLibrary>();
    fw::BinaryReader reader(payload);
    library->Read(reader);
    return library;
}

bool DoorOnGrid(const game::RoomDoor& door) {
    const fw::IntPoint2 cell = door.Cell();
    if (cell == game::RoomDoor::NoDoorCell) {
        return door.State() == game::RoomDoor::Absent;
    }
    const bool across = door.Side() == game::Room::SideTop || door.Side() == game::Room::SideBottom;
    return cell.X >= 0 && cell.Y >= 0 && cell.X + (across ? 2 : 0) < game::Room::CellColumns &&
           cell.Y + (across ? 0 : 2) < game::Room::CellRows;
}

void CheckTemplates(const game::RoomLibrary& library) {
    for (std::int32_t b = 0; b < game::RoomLibrary::BucketCount; ++b) {
        for (const std::shared_ptr<game::Room>& room : library.GetBucket(b)) {
            if (!room || room->Level() < 0 || room->Level() > 7) {
                std::abort();
            }
            for (const std::int32_t side : {1, 2, 4, 8}) {
                if (!DoorOnGrid(*room->DoorOnSide(side))) {
                    std::abort();
                }
            }
            for (const std::shared_ptr<game::SpriteInstance>& cell : room->CellSprites()) {
                if (cell && (!cell->Animation() || cell->Animation()->Width() < 1)) {
                    std::abort();
                }
            }
        }
    }
}

// The counts of a library that read, or -1 for one that failed.
std::vector<std::int32_t> ReadInto(game::RoomLibrary& library, fw::BinaryReader& reader) {
    const std::shared_ptr<game::Room> kept = library.GetTemplate(0, 0);
    try {
        library.Read(reader);
    } catch (const fw::Error&) {
        if (library.GetTemplate(0, 0) != kept || library.Count(0) != 1) {
            std::abort();
        }
        return {-1};
    }
    CheckTemplates(library);
    std::vector<std::int32_t> counts;
    for (std::int32_t b = 0; b < game::RoomLibrary::BucketCount; ++b) {
        counts.push_back(library.Count(b));
    }
    return counts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes input(data, data + size);
    std::unique_ptr<game::RoomLibrary> fromBytes = Previous();
    fw::BinaryReader bytes{std::span<const std::uint8_t>(input)};
    const std::vector<std::int32_t> direct = ReadInto(*fromBytes, bytes);

    const Bytes compressed = game::GzipInputStream::Compress(input, 1);
    std::istringstream file(std::string(compressed.begin(), compressed.end()));
    game::GzipInputStream inflating(file);
    fw::BinaryReader stream(inflating);
    std::unique_ptr<game::RoomLibrary> fromStream = Previous();
    if (ReadInto(*fromStream, stream) != direct) {
        std::abort();
    }
    return 0;
}
