#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/base/BinaryWriter.h"
#include "framework/math/IntPoint2.h"
#include "game/floors/RoomSpawnEntry.h"
#include "game/world/SpriteAnimation.h"

namespace testsupport {

// One room record of the room file, built up piece by piece (walls, doors, spawns, room objects) and
// written field by field in the order the room template reader reads it. Nothing is checked: tests
// build bad records with the same builder.
class RoomRecordBuilder {
public:
    static constexpr std::int32_t CellColumns = 21;
    static constexpr std::int32_t CellRows = 15;
    static constexpr std::int32_t TileColumns = 42;
    static constexpr std::int32_t TileRows = 30;
    static constexpr std::uint8_t SolidTile = 32;
    static constexpr std::uint8_t PlatformTile = 16;
    // The block tile the wall cells show.
    static constexpr std::int16_t WallBlock = 0;
    // Door sides, as bits: 1 left, 2 right, 4 top, 8 bottom.
    static constexpr std::int32_t SideLeft = 1;
    static constexpr std::int32_t SideRight = 2;
    static constexpr std::int32_t SideTop = 4;
    static constexpr std::int32_t SideBottom = 8;
    // Where Door places each side's span: rows 6-8 on the left and right edges, columns 9-11 on the
    // top and bottom edges.
    static constexpr std::int32_t SideDoorRow = 6;
    static constexpr std::int32_t EndDoorColumn = 9;

    // One cell that shows a room object: its place in the grid and the instance record.
    struct ObjectCell {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t baseTile = 0;
        std::int32_t offsetX = 0;
        std::int32_t offsetY = 0;
    };
    struct Decoration {
        game::SpriteAnimationDefinition definition;
        std::vector<ObjectCell> cells;
    };

    // An open room: no walls, no doors, every cell empty.
    RoomRecordBuilder(std::int32_t level, std::int32_t variant);

    // A wall one cell thick around the edge: solid tiles under wall blocks. Doors placed on it keep
    // the wall whole: a room built from the template frees the door's cells, and the door sets its
    // own tiles as it opens and shuts.
    RoomRecordBuilder& Walls();
    // The door of each side in the mask at its standard span on the edge.
    RoomRecordBuilder& Doors(std::int32_t mask);
    // The door of one side at any cell (the no-door cell (0, 0) removes it).
    RoomRecordBuilder& DoorCell(std::int32_t side, fw::IntPoint2 cell);
    // A run of tiles of one code along a row, from column x0 to x1 inclusive.
    RoomRecordBuilder& TileRow(std::int32_t y, std::int32_t x0, std::int32_t x1, std::uint8_t code);
    RoomRecordBuilder& Kind(std::int32_t kind, std::int32_t subKind = 0);
    RoomRecordBuilder& Chest(fw::IntPoint2 cell);
    RoomRecordBuilder& TemplateFlag(bool value);

    // Spawn lists, in their file order: encounter slots of group A, then groups D, C and B.
    enum class Group { SlotsA, D, C, B };
    RoomRecordBuilder& Spawn(Group group, const game::RoomSpawnEntry& entry);

    // An object of width x height cells with its top-left cell at the corner; each cell's base tile
    // is its place in the object's frame 0 on a sheet 16 tiles wide.
    RoomRecordBuilder& Object(const game::SpriteAnimationDefinition& definition, fw::IntPoint2 corner,
                              std::int32_t baseTile);
    // Any cells, as they stand (none at all, cells off the grid).
    RoomRecordBuilder& Object(const game::SpriteAnimationDefinition& definition, std::vector<ObjectCell> cells);

    void Write(fw::BinaryWriter& writer) const;
    std::vector<std::uint8_t> Bytes() const;

    // The record's fields, in file order.
    std::int32_t level;
    std::int32_t variant;
    std::array<std::int16_t, CellColumns * CellRows> cells{};
    std::array<std::uint8_t, TileColumns * TileRows> tiles{};
    fw::IntPoint2 topDoor{0, 0};
    fw::IntPoint2 bottomDoor{0, 0};
    fw::IntPoint2 rightDoor{0, 0};
    fw::IntPoint2 leftDoor{0, 0};
    std::vector<game::RoomSpawnEntry> slotsA;
    std::vector<game::RoomSpawnEntry> listD;
    std::vector<game::RoomSpawnEntry> listC;
    std::vector<game::RoomSpawnEntry> listB;
    bool templateFlag = false;
    std::int32_t kind = 0;
    std::int32_t subKind = 0;
    fw::IntPoint2 chestCell{0, 0};
    std::vector<Decoration> decorations;
};

}  // namespace testsupport
