// Seeds of the room library harness: a file of rooms with walls, doors, spawns and room objects (one
// with a weapon, one shown in no cell), an empty file of eight empty buckets, and the first file cut
// inside its last record.
#include <cstdint>
#include <vector>

#include "fuzz/seeds/SeedSet.h"
#include "tools/writers/RoomFileWriter.h"

FUZZ_SEEDS(RoomLibraryFuzz) {
    using testsupport::RoomFileWriter;
    using testsupport::RoomRecordBuilder;
    game::SpriteAnimationDefinition torch;
    torch.id = 1;
    torch.frameCount = 4;
    torch.width = 1;
    torch.height = 1;
    torch.frameTime = 0.1f;
    game::SpriteAnimationDefinition turret = torch;
    turret.id = 2;
    turret.width = 2;
    turret.weaponTemplateId = 0;
    turret.fireFrames = 2;

    RoomFileWriter::Buckets buckets;
    RoomRecordBuilder first(1, 3);
    first.Walls().Doors(15).Kind(8).Chest({8, 6});
    first.Spawn(RoomRecordBuilder::Group::SlotsA, {0, 1, 40.0f, 200.0f, 0, 0.0f});
    first.Spawn(RoomRecordBuilder::Group::D, {1, 2, 80.0f, 100.0f, 1, 2.5f});
    first.Object(torch, {3, 3}, 0)
        .Object(turret, {10, 5}, 16)
        .Object(torch, std::vector<RoomRecordBuilder::ObjectCell>{});
    buckets[1].push_back(first);
    buckets[4].push_back(RoomRecordBuilder(4, 0).Walls().Doors(2).Kind(6));
    const std::vector<std::uint8_t> rooms = RoomFileWriter::Payload(buckets);
    seeds.Add("rooms", rooms);
    seeds.Add("empty", RoomFileWriter::Payload({}));
    seeds.Add("cut", std::vector<std::uint8_t>(rooms.begin(), rooms.end() - 30));
}
