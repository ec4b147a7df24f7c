#include "tools/contentgen/SampleRooms.h"

#include <array>

namespace contentgen {

namespace {

using testsupport::RoomRecordBuilder;

constexpr std::int32_t AllDoors = 15;
constexpr std::int32_t LastLevel = 7;
constexpr std::array<std::int32_t, 6> OrdinaryLevels = {0, 2, 3, 5, 6, 7};

std::int32_t Backdrop(std::int32_t level, std::int32_t index) {
    const std::int32_t count = level == LastLevel ? SampleRooms::LastLevelBackdropCount : SampleRooms::BackdropCount;
    return (level * 5 + index * 3) % count;
}

// A torch: one cell, four frames looping with a short random pause between cycles.
game::SpriteAnimationDefinition Torch() {
    game::SpriteAnimationDefinition d;
    d.id = 1;
    d.frameCount = 4;
    d.width = 1;
    d.height = 1;
    d.frameTime = 0.12f;
    d.cycleDelayMin = 0.0f;
    d.cycleDelayMax = 0.5f;
    return d;
}

// A crate two cells wide that breaks after a few hits.
game::SpriteAnimationDefinition Crate() {
    game::SpriteAnimationDefinition d;
    d.id = 2;
    d.frameCount = 1;
    d.width = 2;
    d.height = 1;
    d.maxHitPoints = 3.0f;
    return d;
}

// A one-cell turret firing sample weapon 0: idle, wind-up, charge, fire and recovery frames.
game::SpriteAnimationDefinition Turret() {
    game::SpriteAnimationDefinition d;
    d.id = 3;
    d.frameCount = 10;
    d.width = 1;
    d.height = 1;
    d.frameTime = 0.1f;
    d.weaponTemplateId = 0;
    d.warningTime = 0.4f;
    d.reloadTime = 1.5f;
    d.firstDelay = 1.0f;
    d.burstTime = 0.3f;
    d.idleFrames = 2;
    d.windupFrames = 2;
    d.chargeFrames = 2;
    d.fireFrames = 2;
    d.recoverFrames = 2;
    return d;
}

// Walls, the doors of the mask, platform ledges just under the side doors and a step between them.
RoomRecordBuilder Room(std::int32_t level, std::int32_t index, std::int32_t doorMask) {
    constexpr std::uint8_t platform = RoomRecordBuilder::PlatformTile;
    RoomRecordBuilder room(level, Backdrop(level, index));
    room.Walls()
        .Doors(doorMask)
        .TileRow(18, 2, 7, platform)
        .TileRow(18, 34, 39, platform)
        .TileRow(23, 15, 26, platform);
    return room;
}

}  // namespace

testsupport::RoomFileWriter::Buckets SampleRooms::Build() {
    testsupport::RoomFileWriter::Buckets buckets;
    // The base level's fixed map: two rooms, their doors never opened.
    buckets[1].push_back(Room(1, 0, 0).Object(Torch(), {4, 3}, 0).Object(Torch(), {16, 3}, 0));
    buckets[1].push_back(Room(1, 1, 0));
    std::int32_t index = 0;
    for (const std::int32_t mask : GuidedDoorMasks) {
        RoomRecordBuilder room = Room(4, index, mask);
        if (index % 3 == 0) {
            room.Object(Torch(), {5, 4}, 0);
        }
        buckets[4].push_back(room);
        ++index;
    }
    for (const std::int32_t level : OrdinaryLevels) {
        RoomRecordBuilder room = Room(level, 0, AllDoors);
        room.Object(Torch(), {3, 4}, 0).Object(Crate(), {14, 13}, 16);
        if (level == 2) {
            room.Object(Turret(), {10, 2}, 0);
        }
        buckets[static_cast<std::size_t>(level)].push_back(room);
    }
    return buckets;
}

}  // namespace contentgen
