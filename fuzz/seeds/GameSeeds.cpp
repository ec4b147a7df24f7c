// Seeds of the game's harnesses: run snapshots, data tables and their gzip frame, the platform
// services' saved-game data, the game service's saved-game records and the audio kit's banks, each
// written by the product's own writer.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/BinaryWriter.h"
#include "fuzz/seeds/SeedSet.h"
#include "game/services/PlatformServices.h"
#include "game/services/RunSnapshot.h"
#include "platform/gamekit/SavedGameStore.h"
#include "tools/writers/AudioBankWriter.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/EffectRecordWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::DataFileWriter;

// A leading selector byte, then the bytes it selects the reading of.
Bytes Selected(std::uint8_t selector, const Bytes& rest) {
    Bytes bytes{selector};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

// Room contents with a list and the three triple lists on one entry, none on the other.
game::RoomContentsRecord Contents() {
    game::RoomContentsRecord contents(2);
    contents.EntryKinds = {7, 12};
    contents.EntryValues = {2, 5};
    contents.EntryPositions = {{10.5f, -3.25f}, {300.0f, 200.0f}};
    contents.EntryLists[0] = std::vector<std::int32_t>{4, 5, 6};
    contents.EntryParamA = {1, -1};
    contents.EntryParamD = {4, -4};
    contents.EntryTriplesA[0] = std::vector<std::int32_t>{1, 2};
    contents.EntryTriplesB[0] = std::vector<std::int32_t>{3, 4};
    contents.EntryTriplesC[0] = std::vector<std::int32_t>{5, 6};
    return contents;
}

// A resumable 2 x 2 floor with contents in two rooms and some run arrays filled.
game::RunSnapshot Filled() {
    game::RunSnapshot snapshot;
    snapshot.StartX = 120.5f;
    snapshot.StartY = 88.0f;
    snapshot.RoomX = 1;
    snapshot.RoomY = 0;
    snapshot.CellLayerA.emplace(2, 2);
    snapshot.CellLayerB.emplace(2, 2);
    snapshot.CellFlags.emplace(2, 2);
    snapshot.CellLayerC.emplace(2, 2);
    snapshot.CellContents.emplace(2, 2);
    for (std::int32_t j = 0; j < 2; ++j) {
        for (std::int32_t i = 0; i < 2; ++i) {
            snapshot.CellLayerA->At(i, j) = 10 * i + j;
            snapshot.CellLayerB->At(i, j) = i == 1 ? -1 : j + 1;
            snapshot.CellFlags->At(i, j) = (i + j) % 2 == 0;
            snapshot.CellLayerC->At(i, j) = 100 + i - j;
        }
    }
    snapshot.CellContents->At(0, 0) = Contents();
    snapshot.CellContents->At(1, 1) = game::RoomContentsRecord(0);
    snapshot.FloorValue0 = 1;
    snapshot.FloorFlag = true;
    snapshot.FloorValue11 = 11;
    snapshot.RunSeed = -123456789;
    snapshot.Health = 5;
    snapshot.MaxHealth = 9;
    snapshot.LevelEntries = {1, 2, 3};
    snapshot.RunFlagLevels = {0, 4};
    snapshot.RunMarkers = {true, false, true};
    snapshot.GameMode = 3;
    return snapshot;
}

Bytes Written(const game::RunSnapshot& snapshot) {
    Bytes bytes;
    fw::BinaryWriter writer(bytes);
    snapshot.Write(writer);
    return bytes;
}

// A weapon list in the stand-in layout the harness reads besides the real one (interval, name).
void WeaponStandIns(DataFileWriter& writer) {
    writer.List(3);
    const float intervals[] = {0.25f, 1.0f, 0.5f};
    for (std::int32_t i = 0; i < 3; ++i) {
        writer.Fields().WriteSingle(intervals[i]);
        writer.Fields().WriteString("weapon" + std::to_string(i));
    }
}

// The regular actors' three groups in the stand-in layout (category, flag), one group empty.
void TemplateBStandIns(DataFileWriter& writer) {
    writer.List(2);
    writer.Fields().WriteInt32(1);
    writer.Fields().WriteBoolean(true);
    writer.Fields().WriteInt32(2);
    writer.Fields().WriteBoolean(false);
    writer.List(0);
    writer.List(1);
    writer.Fields().WriteInt32(-3);
    writer.Fields().WriteBoolean(true);
}

}  // namespace

FUZZ_SEEDS(RunSnapshotFuzz) {
    // Written records are in the newest room-contents form, which files from version 28 on hold; a
    // record without grids reads the same in older versions too.
    const Bytes filled = Written(Filled());
    seeds.Add("filled-v29", Selected(29, filled));
    seeds.Add("filled-v28", Selected(game::RoomContentsRecord::FirstVersionWithParams, filled));
    const Bytes empty = Written(game::RunSnapshot());
    seeds.Add("empty-v29", Selected(29, empty));
    seeds.Add("empty-v27", Selected(27, empty));
}

FUZZ_SEEDS(DataTableFuzz) {
    DataFileWriter oneList;
    oneList.List(0);
    seeds.Add("empty-one-list", oneList.Payload());
    DataFileWriter threeGroups;
    threeGroups.List(0).List(0).List(0);
    seeds.Add("empty-three-groups", threeGroups.Payload());
    DataFileWriter weapons;
    WeaponStandIns(weapons);
    seeds.Add("weapons", weapons.Payload());
    DataFileWriter templatesB;
    TemplateBStandIns(templatesB);
    seeds.Add("groups", templatesB.Payload());
}

FUZZ_SEEDS(EffectRecordFuzz) {
    using testsupport::EffectRecordWriter;
    game::Effect spark = EffectRecordWriter::Simple(4, 0.05f);
    spark.lifeIsAnimation = true;
    spark.followUpEffect = 1;
    spark.followUpSound = 3;
    spark.velocityX = 30.0f;
    spark.angleSpread = 0.5f;
    spark.jitterX = spark.jitterY = 2.0f;
    game::Effect dust = EffectRecordWriter::Simple(3, 0.1f);
    dust.frameSets.push_back({{0, 8, 8, 8}, {8, 8, 8, 8}});
    dust.rotationMode = 2;
    dust.loopStartFrame = 1;
    dust.delayMin = 0.05f;
    dust.delayMax = 0.15f;
    dust.fadeOut = 0.2f;
    dust.collidesWithRoom = true;
    dust.collisionRadius = 3.0f;
    dust.followUpEffect = 0;
    seeds.Add("spark-and-dust", EffectRecordWriter::Table({spark, dust}));
    DataFileWriter empty;
    empty.List(0);
    seeds.Add("empty", empty.Payload());
}

FUZZ_SEEDS(GzipFrameFuzz) {
    // The first byte sets the read size (1 + byte % 64).
    seeds.Add("empty-one-list.gz", Selected(0, DataFileWriter::EmptyOneList()));
    seeds.Add("empty-three-groups.gz", Selected(63, DataFileWriter::EmptyThreeGroups()));
    DataFileWriter weapons;
    WeaponStandIns(weapons);
    seeds.Add("weapons.gz", Selected(6, weapons.Build()));
}

FUZZ_SEEDS(CloudBlobFuzz) {
    using game::PlatformServices;
    const auto add = [&seeds](std::string name, const std::array<PlatformServices::Slot, PlatformServices::SlotCount>& slots) {
        seeds.Add(std::move(name), PlatformServices::PackSlots(slots).value());
    };
    add("three-slots", {Bytes{'s', 'e', 't'}, Bytes{9, 8, 7, 6, 5}, Bytes{42}});
    add("same-as-local", {Bytes{'s', 'e', 't'}, Bytes{1, 2, 3, 4}, std::nullopt});
    add("empty-and-absent", {Bytes{}, std::nullopt, std::nullopt});
}

FUZZ_SEEDS(SavedGameStoreFuzz) {
    using platform::SavedGameRecord;
    using platform::SavedGameStore;
    seeds.Add("profile.savedgame", SavedGameStore::WriteRecord(SavedGameRecord{"profile", 819936000.5, {1, 2, 3, 4, 5}}));
    seeds.Add("empty.savedgame", SavedGameStore::WriteRecord(SavedGameRecord{"slot_2-b", 0.0, {}}));
    seeds.Add("before-reference.savedgame", SavedGameStore::WriteRecord(SavedGameRecord{"A", -3600.0, {0xFF}}));
}

FUZZ_SEEDS(AudioBankFuzz) {
    // An even first byte reads a manifest, an odd one a WAV file.
    using testsupport::AudioBankWriter;
    const std::string manifest = AudioBankWriter::Manifest(
        {"b:/main", "b:/ui"}, {{"e:/loop", "loop.wav", true, "b:/main", {"p", "q"}}, {"e:/click", "click.wav", false, "b:/ui", {}}});
    seeds.Add("two-events.manifest", Selected(0, Bytes(manifest.begin(), manifest.end())));
    const std::string bare = AudioBankWriter::Manifest({"b:/x"}, {});
    seeds.Add("no-events.manifest", Selected(2, Bytes(bare.begin(), bare.end())));
    seeds.Add("mono.wav", Selected(1, AudioBankWriter::Wave(1, 22050, AudioBankWriter::Tone(440.0, 0.01, 22050, 0.5))));
    seeds.Add("stereo.wav", Selected(3, AudioBankWriter::Wave(2, 8000, AudioBankWriter::Constant(1000, 16, 2))));
}
