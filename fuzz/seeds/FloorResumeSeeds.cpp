// Seeds of the floor resume harness: stored runs of a small floor over the harness's room library
// (templates 0-10 of each level), one that resumes and one whose saved objects do not fit.
#include <cstdint>
#include <vector>

#include "framework/base/BinaryWriter.h"
#include "fuzz/seeds/SeedSet.h"
#include "game/services/RunSnapshot.h"

namespace {

// Start room, target room and an ordinary room in a row on level 2, objects saved in the last.
game::RunSnapshot Floor() {
    game::RunSnapshot snapshot;
    snapshot.CellLayerA = game::CellGrid<std::int32_t>(3, 2, {1, 2, 0, -1, 10, -1});
    snapshot.CellLayerB = game::CellGrid<std::int32_t>(3, 2);
    snapshot.CellFlags = game::CellGrid<bool>(3, 2);
    snapshot.CellLayerC = game::CellGrid<std::int32_t>(3, 2, {0, 1, 2, 0, 0, 0});
    snapshot.CellContents.emplace(3, 2);
    game::RoomContentsRecord objects(2);
    objects.EntryKinds = {4, 53};
    objects.EntryPositions[1] = fw::Vec2f(168.0f, 120.0f);
    snapshot.CellContents->At(2, 0) = objects;
    snapshot.FloorValue0 = snapshot.FloorValue1 = snapshot.FloorValue2 = snapshot.FloorValue3 = -1;
    snapshot.FloorValue4 = 2;
    snapshot.FloorValue5 = 0;
    snapshot.FloorValue6 = 20;
    snapshot.FloorValue7 = 10;
    snapshot.FloorValue8 = snapshot.FloorValue9 = -1;
    snapshot.Health = 4;
    snapshot.MaxHealth = 6;
    snapshot.GameMode = 2;
    snapshot.Level = 2;
    return snapshot;
}

std::vector<std::uint8_t> Written(const game::RunSnapshot& snapshot) {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    snapshot.Write(writer);
    return bytes;
}

}  // namespace

FUZZ_SEEDS(FloorResumeFuzz) {
    seeds.Add("resumes", Written(Floor()));
    game::RunSnapshot unknownKind = Floor();
    unknownKind.CellContents->At(2, 0)->EntryKinds[0] = 900;
    seeds.Add("unknown-object-kind", Written(unknownKind));
}
