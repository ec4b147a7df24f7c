// Seeds of the player profile harness: records of every version 0-31 written by the versioned profile
// record writer, from version 26 on with a stored run in the room-contents form of its version.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/BinaryWriter.h"
#include "fuzz/seeds/SeedSet.h"
#include "game/services/RunSnapshot.h"
#include "tools/writers/ProfileRecordWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A resumable run on a 2 x 1 floor; its room holds no entries, which both room-contents forms store
// alike, and one with entries for the newest form.
Bytes StoredRun(bool withEntries) {
    game::RunSnapshot snapshot;
    snapshot.RoomX = 1;
    snapshot.CellLayerA.emplace(2, 1);
    snapshot.CellLayerB.emplace(2, 1);
    snapshot.CellFlags.emplace(2, 1);
    snapshot.CellLayerC.emplace(2, 1);
    snapshot.CellContents.emplace(2, 1);
    game::RoomContentsRecord contents(withEntries ? 1 : 0);
    if (withEntries) {
        contents.EntryKinds = {3};
        contents.EntryLists[0] = std::vector<std::int32_t>{1, 2};
    }
    snapshot.CellContents->At(1, 0) = contents;
    snapshot.Health = 4;
    snapshot.GameMode = 5;
    snapshot.RunFlagLevels = std::vector<std::int32_t>(45, -1);
    snapshot.RunMarkers = {true, false};
    Bytes bytes;
    fw::BinaryWriter writer(bytes);
    snapshot.Write(writer);
    return bytes;
}

}  // namespace

FUZZ_SEEDS(PlayerProfileLoadFuzz) {
    testsupport::ProfileRecordItems items;
    items.UpgradePoints = 10;
    items.UnlockedOptions = (1u << 19) | 0b101u;
    items.EnabledOptions = 1u << 19;
    items.StoryFlags[2] = items.StoryFlags[7] = items.StoryFlags[18] = true;
    items.CollectibleBits = 0x1Fu;
    items.DiscoveryGroup0 = std::vector<std::int32_t>(24, 1);
    items.DiscoveryGroup1 = {2, 0, 1};
    items.DiscoveryTemplates = {2, 2, 0, 0, 0, 0, 2};
    items.CarriedRunFlag = std::uint64_t{1} << 40 | 1u;
    items.Achievements.assign(44, false);
    items.SecondaryFlags = {true};
    for (std::int32_t version = 0; version <= 31; ++version) {
        items.SavedRunPresent = version >= 26;
        items.SnapshotBytes = StoredRun(version >= 28);
        seeds.Add("version" + std::to_string(version) + ".profile", testsupport::WriteProfileRecord(items, version));
    }
}
