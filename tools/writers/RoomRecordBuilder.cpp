/*
 * Collects the parts of a room in public fields through chained setters; Write then puts them out
 * in the file's fixed order, whatever order the setters ran in. A later call overwrites an earlier
 * one for the same cell, tile or door, while Spawn and Object append. Write leaves the builder
 * unchanged, so it can be called again, and Bytes wraps it for a record on its own.
 */
#include "tools/writers/RoomRecordBuilder.h"

#include <utility>

#include "tools/writers/SpriteAnimationWriter.h"

namespace testsupport {

namespace {

constexpr std::int32_t SheetColumns = 16;

void WriteCell(fw::BinaryWriter& writer, fw::IntPoint2 cell) {
    writer.WriteInt32(cell.X);
    writer.WriteInt32(cell.Y);
}

void WriteList(fw::BinaryWriter& writer, const std::vector<game::RoomSpawnEntry>& list) {
    writer.WriteInt32(static_cast<std::int32_t>(list.size()));
    for (const game::RoomSpawnEntry& entry : list) {
        writer.WriteInt32(entry.group);
        writer.WriteInt32(entry.index);
        writer.WriteSingle(entry.x);
        writer.WriteSingle(entry.y);
        writer.WriteInt32(entry.wave);
        writer.WriteSingle(entry.time);
    }
}

}  // namespace

RoomRecordBuilder::RoomRecordBuilder(std::int32_t levelValue, std::int32_t variantValue)
    : level(levelValue), variant(variantValue) {
    // -1 marks a cell with no block; 0 would show WallBlock. The tiles stay at the 0 of their
    // initialiser.
    cells.fill(-1);
}

RoomRecordBuilder& RoomRecordBuilder::Walls() {
    for (std::int32_t y = 0; y < CellRows; ++y) {
        for (std::int32_t x = 0; x < CellColumns; ++x) {
            if (x != 0 && y != 0 && x != CellColumns - 1 && y != CellRows - 1) {
                continue;
            }
            cells[static_cast<std::size_t>(x + y * CellColumns)] = WallBlock;
            // One cell covers 2 x 2 tiles. Cell (20, 14), the last, sets tile columns 40 and 41 in
            // rows 28 and 29, ending at index 41 + 29 * 42 = 1259, the last of the 1260 tiles.
            for (const std::int32_t ty : {2 * y, 2 * y + 1}) {
                for (const std::int32_t tx : {2 * x, 2 * x + 1}) {
                    tiles[static_cast<std::size_t>(tx + ty * TileColumns)] = SolidTile;
                }
            }
        }
    }
    return *this;
}

RoomRecordBuilder& RoomRecordBuilder::Doors(std::int32_t mask) {
    // Bits are tested one by one: mask 5 sets the left and top doors, and sides outside the mask
    // keep the door they had.
    if ((mask & SideLeft) != 0) {
        DoorCell(SideLeft, {0, SideDoorRow});
    }
    if ((mask & SideRight) != 0) {
        DoorCell(SideRight, {CellColumns - 1, SideDoorRow});
    }
    if ((mask & SideTop) != 0) {
        DoorCell(SideTop, {EndDoorColumn, 0});
    }
    if ((mask & SideBottom) != 0) {
        DoorCell(SideBottom, {EndDoorColumn, CellRows - 1});
    }
    return *this;
}

RoomRecordBuilder& RoomRecordBuilder::DoorCell(std::int32_t side, fw::IntPoint2 cell) {
    switch (side) {
        case SideLeft: leftDoor = cell; break;
        case SideRight: rightDoor = cell; break;
        case SideTop: topDoor = cell; break;
        // Takes SideBottom and also any value that is not exactly one of the three sides above; a
        // combined mask belongs in Doors.
        default: bottomDoor = cell; break;
    }
    return *this;
}

RoomRecordBuilder& RoomRecordBuilder::TileRow(std::int32_t y, std::int32_t x0, std::int32_t x1, std::uint8_t code) {
    // When x0 is greater than x1 nothing is written. The row and columns must lie within the 42 x
    // 30 tiles, as the index is not checked.
    for (std::int32_t x = x0; x <= x1; ++x) {
        tiles[static_cast<std::size_t>(x + y * TileColumns)] = code;
    }
    return *this;
}

RoomRecordBuilder& RoomRecordBuilder::Kind(std::int32_t kindValue, std::int32_t subKindValue) {
    kind = kindValue;
    subKind = subKindValue;
    return *this;
}

RoomRecordBuilder& RoomRecordBuilder::Chest(fw::IntPoint2 cell) {
    chestCell = cell;
    return *this;
}

RoomRecordBuilder& RoomRecordBuilder::TemplateFlag(bool value) {
    templateFlag = value;
    return *this;
}

RoomRecordBuilder& RoomRecordBuilder::Spawn(Group group, const game::RoomSpawnEntry& entry) {
    switch (group) {
        case Group::SlotsA: slotsA.push_back(entry); break;
        case Group::D: listD.push_back(entry); break;
        case Group::C: listC.push_back(entry); break;
        case Group::B: listB.push_back(entry); break;
    }
    return *this;
}

RoomRecordBuilder& RoomRecordBuilder::Object(const game::SpriteAnimationDefinition& definition, fw::IntPoint2 corner,
                                             std::int32_t baseTile) {
    std::vector<ObjectCell> objectCells;
    for (std::int32_t oy = 0; oy < definition.height; ++oy) {
        for (std::int32_t ox = 0; ox < definition.width; ++ox) {
            // Moving down one row of the object skips a whole sheet row: from base tile 100, the
            // cell at offset (1, 2) gets 100 + 1 + 2 * 16 = 133.
            objectCells.push_back({corner.X + ox, corner.Y + oy, baseTile + ox + oy * SheetColumns, ox, oy});
        }
    }
    return Object(definition, std::move(objectCells));
}

RoomRecordBuilder& RoomRecordBuilder::Object(const game::SpriteAnimationDefinition& definition,
                                             std::vector<ObjectCell> objectCells) {
    decorations.push_back({definition, std::move(objectCells)});
    return *this;
}

void RoomRecordBuilder::Write(fw::BinaryWriter& writer) const {
    writer.WriteInt32(level);
    writer.WriteInt32(variant);
    // Cells and tiles are stored without counts: always 315 int16 values, then 1260 bytes.
    for (const std::int16_t cell : cells) {
        writer.WriteInt16(cell);
    }
    writer.WriteBytes(tiles);
    // The door order here, top, bottom, right, left, is not the order of the side bits.
    WriteCell(writer, topDoor);
    WriteCell(writer, bottomDoor);
    WriteCell(writer, rightDoor);
    WriteCell(writer, leftDoor);
    WriteList(writer, slotsA);
    WriteList(writer, listD);
    WriteList(writer, listC);
    WriteList(writer, listB);
    writer.WriteBoolean(templateFlag);
    writer.WriteInt32(kind);
    writer.WriteInt32(subKind);
    WriteCell(writer, chestCell);
    // Objects have no count: true announces each one and a false ends the list, so a room without
    // objects stores a single false.
    for (const Decoration& decoration : decorations) {
        writer.WriteBoolean(true);
        SpriteAnimationWriter::Write(writer, decoration.definition);
        writer.WriteInt32(static_cast<std::int32_t>(decoration.cells.size()));
        for (const ObjectCell& cell : decoration.cells) {
            writer.WriteInt32(cell.x);
            writer.WriteInt32(cell.y);
            SpriteAnimationWriter::WriteInstance(writer, cell.baseTile, cell.offsetX, cell.offsetY);
        }
    }
    writer.WriteBoolean(false);
}

std::vector<std::uint8_t> RoomRecordBuilder::Bytes() const {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    Write(writer);
    return bytes;
}

}  // namespace testsupport
