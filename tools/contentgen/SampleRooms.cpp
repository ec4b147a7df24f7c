#include "tools/contentgen/SampleRooms.h"

#include <array>
#include <vector>

#include "tools/contentgen/SampleFeaturedActors.h"
#include "tools/contentgen/SampleRegularActors.h"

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

// Under a top door a ladder of one-way platforms leads up from the step, each rung one jump above
// the one before and overlapping it: the player jumps through a rung from below and lands on it.
// The rungs keep clear of the column the player falls down at a floor's start.
RoomRecordBuilder& Ladder(RoomRecordBuilder& room, std::int32_t doorMask) {
    if ((doorMask & RoomRecordBuilder::SideTop) != 0) {
        for (const SampleRooms::Rung& rung : SampleRooms::LadderRungs) {
            room.TileRow(rung.row, rung.first, rung.last, RoomRecordBuilder::PlatformTile);
        }
    }
    return room;
}

// Walls, the doors of the mask, platform ledges just under the side doors, a step between them and
// the ladder to a top door.
RoomRecordBuilder Room(std::int32_t level, std::int32_t index, std::int32_t doorMask) {
    constexpr std::uint8_t platform = RoomRecordBuilder::PlatformTile;
    RoomRecordBuilder room(level, Backdrop(level, index));
    room.Walls()
        .Doors(doorMask)
        .TileRow(18, 2, 7, platform)
        .TileRow(18, 34, 39, platform)
        .TileRow(23, 15, 26, platform);
    return Ladder(room, doorMask);
}

game::RoomSpawnEntry Entry(std::int32_t group, std::int32_t index, float x, float y, std::int32_t wave) {
    return game::RoomSpawnEntry{group, index, x, y, wave, 0.0f};
}

// Encounter slots over the three encounter codes: waves 0-2 for a first visit, 3-5 and 6-8 for the
// upgraded encounters, one regular actor of group 0 or 1 each.
RoomRecordBuilder& Encounter(RoomRecordBuilder& room, std::int32_t seed) {
    for (std::int32_t wave = 0; wave <= 8; ++wave) {
        const std::int32_t group = (wave + seed) % 4 == 3 ? 1 : 0;
        const std::int32_t index = (wave + seed) % SampleRegularActors::GroupCounts[static_cast<std::size_t>(group)];
        room.Spawn(RoomRecordBuilder::Group::SlotsA, Entry(group, index, 64.0f + 24.0f * static_cast<float>(wave),
                                                           112.0f + 8.0f * static_cast<float>(wave % 3), wave));
    }
    return room;
}

// The special rooms of a generated level in bucket order, after its ordinary rooms.
void AddSpecialRooms(std::vector<RoomRecordBuilder>& bucket, std::int32_t level, std::int32_t& nextMarker) {
    const auto index = [&bucket] { return static_cast<std::int32_t>(bucket.size()); };
    bucket.push_back(Room(level, index(), AllDoors).Kind(1));
    const std::int32_t targets = SampleRooms::TargetCounts[static_cast<std::size_t>(level)];
    for (std::int32_t t = 0; t < targets; ++t) {
        RoomRecordBuilder target = Room(level, index(), AllDoors).Kind(2);
        Encounter(target, t);
        // The guardian whose record number is the room's run marker.
        target.Spawn(RoomRecordBuilder::Group::SlotsA, Entry(2, nextMarker++, 168.0f, 96.0f, 0));
        bucket.push_back(target);
    }
    RoomRecordBuilder behindSeal = Room(level, index(), AllDoors).Kind(3);
    behindSeal.Spawn(RoomRecordBuilder::Group::B, Entry(0, level % SampleFeaturedActors::Count, 168.0f, 96.0f, 0));
    bucket.push_back(behindSeal);
    // The sealed room keeps its doorways clear: a sealed door's gate stands inside them. Its ladder
    // rises below the top door's gate.
    RoomRecordBuilder sealed(level, Backdrop(level, index()));
    sealed.Walls().Doors(AllDoors).TileRow(23, 15, 26, RoomRecordBuilder::PlatformTile).Kind(4);
    Ladder(sealed, AllDoors);
    bucket.push_back(sealed);
    for (std::int32_t subKind = 0; subKind <= 2; ++subKind) {
        bucket.push_back(Room(level, index(), AllDoors).Kind(5, subKind));
    }
    bucket.push_back(Room(level, index(), AllDoors).Kind(6));
    RoomRecordBuilder chest = Room(level, index(), AllDoors).Kind(8).Chest(SampleRooms::ChestCell);
    Encounter(chest, 1);
    bucket.push_back(chest);
    bucket.push_back(Room(level, index(), AllDoors).Kind(10));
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
        // The guide's lessons follow the corridor from its first room, so the floor starts there.
        if (index == 0) {
            room.Kind(1);
        }
        if (index == JumpLessonTemplate) {
            for (const Rung& platform : JumpLessonPlatforms) {
                room.TileRow(platform.row, platform.first, platform.last, RoomRecordBuilder::PlatformTile);
            }
        }
        if (index % 3 == 0) {
            room.Object(Torch(), {5, 4}, 0);
        }
        for (const GuidedSparring& sparring : GuidedSparrings) {
            if (sparring.templateIndex == index) {
                room.Spawn(RoomRecordBuilder::Group::SlotsA, Entry(0, GuidedSparringActor, sparring.point.X,
                                                                   sparring.point.Y, sparring.wave));
            }
        }
        buckets[4].push_back(room);
        ++index;
    }
    std::int32_t nextMarker = 0;
    for (const std::int32_t level : OrdinaryLevels) {
        std::vector<RoomRecordBuilder>& bucket = buckets[static_cast<std::size_t>(level)];
        RoomRecordBuilder room = Room(level, 0, AllDoors);
        room.Object(Torch(), {3, 4}, 0).Object(Crate(), {14, 13}, 16);
        if (level == 2) {
            room.Object(Turret(), {10, 2}, 0);
        }
        bucket.push_back(Encounter(room, 0));
        // Corridors across and along, so that the offers take turns.
        RoomRecordBuilder across = Room(level, 1, 3);
        bucket.push_back(Encounter(across, 2));
        RoomRecordBuilder along = Room(level, 2, 12);
        bucket.push_back(Encounter(along, 3));
        AddSpecialRooms(bucket, level, nextMarker);
        if (level == LastLevel) {
            // The last level's second room behind the seal stands at its fixed place.
            while (static_cast<std::int32_t>(bucket.size()) < LastLevelSecondBehindSeal) {
                RoomRecordBuilder filler = Room(level, static_cast<std::int32_t>(bucket.size()), AllDoors);
                bucket.push_back(Encounter(filler, static_cast<std::int32_t>(bucket.size())));
            }
            bucket.push_back(Room(level, LastLevelSecondBehindSeal, AllDoors).Kind(3));
        }
    }
    return buckets;
}

}  // namespace contentgen
