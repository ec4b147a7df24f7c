/*
 * Turns one binary room record into a filled template by reading its fields straight through in
 * file order. All helpers share one reader and have no way to find their place again, so each must
 * consume exactly its own bytes and the calls must stay in the order of the record. Cells, counts
 * and the level are checked as they arrive, and a bad value is raised through a context that knows
 * which record is being read. Since the room is filled as the reading goes on, a caller must not
 * keep it after an exception.
 */
#include "game/floors/RoomTemplateReader.h"

#include <array>
#include <memory>
#include <string>

#include "game/data/DataFileError.h"
#include "game/world/SpriteAnimation.h"
#include "game/world/SpriteInstance.h"

namespace game {

namespace {

constexpr std::int32_t LevelCount = 8;
constexpr std::int32_t ChestRoomKind = 8;
constexpr std::int32_t DeviceRoomKind = 6;
constexpr std::int32_t DeviceIdle = 0;
constexpr std::int32_t NoDevice = 6;
// A door spans three cells along its edge; a chest covers 3x2 cells.
constexpr std::int32_t DoorSpan = 3;
constexpr std::int32_t ChestWidth = 3;
constexpr std::int32_t ChestHeight = 2;

// Carries the bucket and template index through the helpers, so an error found deep in a list
// still names its record.
class RecordContext {
public:
    RecordContext(std::int32_t bucket, std::int32_t index) : bucket_(bucket), index_(index) {}

    // Never returns, so the checks that call it need no return of their own and the code after
    // them can count on a valid value.
    [[noreturn]] void Fail(const std::string& what) const {
        throw DataFileError("room template " + std::to_string(index_) + " of level bucket " + std::to_string(bucket_) +
                            ": " + what);
    }

private:
    std::int32_t bucket_;
    std::int32_t index_;
};

std::string CellText(fw::IntPoint2 cell) { return "(" + std::to_string(cell.X) + ", " + std::to_string(cell.Y) + ")"; }

// The block of cells [x, x + width) x [y, y + height) lies inside the cell grid (no sum can wrap: the
// start is checked first).
bool BlockOnGrid(fw::IntPoint2 cell, std::int32_t width, std::int32_t height) noexcept {
    // The last allowed start is the grid size less the block's size. On 21 columns a block three
    // wide may start at X = 18, covering 18 to 20, but not at 19.
    return cell.X >= 0 && cell.Y >= 0 && cell.X <= Room::CellColumns - width && cell.Y <= Room::CellRows - height;
}

// Zero is a valid count and gives an empty list. There is no upper limit here: a count larger than
// the data holds ends in the reader's end-of-data error.
std::int32_t ReadCount(fw::BinaryReader& reader, const RecordContext& context, const char* what) {
    const std::int32_t count = reader.ReadInt32();
    if (count < 0) {
        context.Fail(std::string(what) + " has count " + std::to_string(count));
    }
    return count;
}

void ReadCellGrid(fw::BinaryReader& reader, Room& room) {
    // Two bytes per cell, taken in one read, so a grid cut short fails before any cell is stored.
    std::array<std::uint8_t, Room::CellCount * 2> raw{};
    reader.ReadExactly(raw);
    for (std::size_t i = 0; i < room.cellGrid.size(); ++i) {
        const auto low = static_cast<std::uint16_t>(raw[2 * i]);
        const auto high = static_cast<std::uint16_t>(raw[2 * i + 1]);
        // The low byte comes first: 0x34 0x12 becomes 0x1234, and 0xFF 0xFF becomes -1. Building
        // the value from single bytes gives the same result whatever the machine's byte order.
        room.cellGrid[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    }
}

// A fresh door of the side at the cell read; the no-door cell makes it absent.
RoomDoor ReadDoor(fw::BinaryReader& reader, std::int32_t side, const RecordContext& context) {
    fw::IntPoint2 cell;
    cell.X = reader.ReadInt32();
    cell.Y = reader.ReadInt32();
    // Top and bottom doors run along a row and need 3x1 cells; left and right doors run down a
    // column and need 1x3.
    const bool across = side == Room::SideTop || side == Room::SideBottom;
    // The no-door cell has to be let through first, as it marks an absent door and is not meant as
    // a place on the grid.
    if (cell != RoomDoor::NoDoorCell && !BlockOnGrid(cell, across ? DoorSpan : 1, across ? 1 : DoorSpan)) {
        context.Fail("the door of side " + std::to_string(side) + " at cell " + CellText(cell) +
                     " runs off the 21x15 cell grid");
    }
    return RoomDoor(side, cell);
}

Room::SpawnList ReadSpawnList(fw::BinaryReader& reader, const RecordContext& context, const char* what) {
    const std::int32_t count = ReadCount(reader, context, what);
    Room::SpawnList list;
    for (std::int32_t i = 0; i < count; ++i) {
        // The fields are read one by one in the order of the struct, 24 bytes per entry. The time
        // is read for every group, even where it is ignored, or the next entry would start at the
        // wrong byte.
        RoomSpawnEntry entry;
        entry.group = reader.ReadInt32();
        entry.index = reader.ReadInt32();
        entry.x = reader.ReadSingle();
        entry.y = reader.ReadSingle();
        entry.wave = reader.ReadInt32();
        entry.time = reader.ReadSingle();
        list.push_back(entry);
    }
    return list;
}

// Room objects: each block, introduced by a true bool, is one object's definition and the cells that
// show it; all of them share the one animation.
void ReadDecorations(fw::BinaryReader& reader, Room& room, const RecordContext& context) {
    // The bool that ends the loop is part of the record, so a room without objects still takes one
    // false byte.
    while (reader.ReadBoolean()) {
        // A new animation for each block. The sprites made below hold the same pointer, so a step
        // of that animation shows in all of its cells.
        auto animation = std::make_shared<SpriteAnimation>();
        animation->Read(reader);
        const std::int32_t cells = ReadCount(reader, context, "a room object's cell list");
        for (std::int32_t k = 0; k < cells; ++k) {
            fw::IntPoint2 cell;
            cell.X = reader.ReadInt32();
            cell.Y = reader.ReadInt32();
            // Must come before the cell is used as an index into cellSprites.
            if (!BlockOnGrid(cell, 1, 1)) {
                context.Fail("room object " + std::to_string(animation->Id()) + " shows in cell " + CellText(cell) +
                             ", off the 21x15 cell grid");
            }
            auto sprite = std::make_shared<SpriteInstance>();
            sprite->Read(reader, animation);
            // Cells are stored row by row: cell (2, 3) goes to 2 + 3 x 21 = 65. If two objects
            // name the same cell, the later one replaces the earlier.
            room.cellSprites[static_cast<std::size_t>(cell.X + cell.Y * Room::CellColumns)] = std::move(sprite);
        }
    }
}

}  // namespace

void RoomTemplateReader::Read(fw::BinaryReader& reader, Room& room, std::int32_t bucket, std::int32_t templateIndex) {
    const RecordContext context(bucket, templateIndex);
    room.templateIndex = templateIndex;
    room.level = reader.ReadInt32();
    // Both ends are checked because the value is read as a signed number.
    if (room.level < 0 || room.level >= LevelCount) {
        context.Fail("level " + std::to_string(room.level) + " lies outside 0-7");
    }
    room.variant = reader.ReadInt32();
    ReadCellGrid(reader, room);
    reader.ReadExactly(room.TileGrid());
    room.doorTop = ReadDoor(reader, Room::SideTop, context);
    room.doorBottom = ReadDoor(reader, Room::SideBottom, context);
    room.doorRight = ReadDoor(reader, Room::SideRight, context);
    room.doorLeft = ReadDoor(reader, Room::SideLeft, context);
    // The four lists share one layout, so reading them in another order would raise no error and
    // would quietly put actors in the wrong group.
    room.spawnSlotsA = ReadSpawnList(reader, context, "the encounter slots of group A");
    room.spawnListD = ReadSpawnList(reader, context, "the spawn list of group D");
    room.spawnListC = ReadSpawnList(reader, context, "the spawn list of group C");
    room.spawnListB = ReadSpawnList(reader, context, "the spawn list of group B");
    room.templateFlag = reader.ReadBoolean();
    // Only the low byte is kept, so 0x106 reads as kind 6. The device and chest tests below use
    // this reduced value and therefore have to follow it.
    room.kind = static_cast<std::uint8_t>(static_cast<std::uint32_t>(reader.ReadInt32()) & 0xFFu);
    room.deviceStateA = room.deviceStateB = room.kind == DeviceRoomKind ? DeviceIdle : NoDevice;
    room.subKind = reader.ReadInt32();
    // The cell is present in every record and must be read even if the room has no chest. The grid
    // check applies to kind 8 alone, where X may reach 18 and Y 13 for the 3x2 block.
    room.featureCCell.X = reader.ReadInt32();
    room.featureCCell.Y = reader.ReadInt32();
    // A chest room frees the chest's cells when a room is built from it.
    if (room.kind == ChestRoomKind && !BlockOnGrid(room.featureCCell, ChestWidth, ChestHeight)) {
        context.Fail("the chest at cell " + CellText(room.featureCCell) + " runs off the 21x15 cell grid");
    }
    ReadDecorations(reader, room, context);
}

}  // namespace game
