/*
 * Checks how PlayerProfile turns stored bytes into fields and back: record layout, migration of
 * old versions, refusal of damaged data, and when a save may replace what is stored. Most tests
 * encode hand-filled ProfileRecordItems at a chosen version, pass the bytes to ReadRecord or
 * LoadFrom, and compare fields or the bytes WriteRecord returns. ReadRecord throws on bad bytes,
 * while LoadFrom leaves the profile's values standing and still derives achievements. Load and
 * Save go through the PlatformServices slot and the private store, which outlive a test, so the
 * fixture clears them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlatformServices.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SaveDataError.h"
#include "platform/storage/PrivateStore.h"
#include "tools/writers/ProfileRecordWriter.h"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::ProfileRecordItems;
using testsupport::WriteProfileRecord;

// A resumable run on a 2 x 1 floor in the given mode; its one room's contents have no entries, which
// both room-contents forms store alike.
RunSnapshot Resumable(std::int32_t mode) {
    RunSnapshot snapshot;
    snapshot.RoomX = 1;
    snapshot.RoomY = 0;
    snapshot.CellLayerA.emplace(2, 1);
    snapshot.CellLayerB.emplace(2, 1);
    snapshot.CellFlags.emplace(2, 1);
    snapshot.CellLayerC.emplace(2, 1);
    snapshot.CellContents.emplace(2, 1);
    snapshot.CellContents->At(1, 0) = RoomContentsRecord(0);
    snapshot.CellLayerA->At(1, 0) = 7;
    snapshot.Health = 3;
    snapshot.GameMode = mode;
    // Bit 40 lies above the low 32 bits, so a run that came back with only half of its flags would
    // not compare equal.
    snapshot.RunFlags = std::uint64_t{1} << 40;
    snapshot.RunFlagLevels = std::vector<std::int32_t>(45, -1);
    return snapshot;
}

// Encodes the run with the program's own RunSnapshot::Write and hands it to the record writer as a
// finished block. The tests therefore check where a run sits in a record and that it reads back,
// not the layout inside it.
Bytes SnapshotBytes(const RunSnapshot& snapshot) {
    Bytes bytes;
    fw::BinaryWriter writer(bytes);
    snapshot.Write(writer);
    return bytes;
}

// A profile as the start-up load leaves it: discovery arrays sized (20, 10, 5 and 8 records).
PlayerProfile SizedProfile() {
    // The sizes must match the arrays in DistinctItems: reading fills the arrays a profile has
    // without resizing them, so other sizes would make WriteRecord differ from the test writer.
    PlayerProfile profile;
    profile.DiscoveryGroup0.assign(20, 0);
    profile.DiscoveryGroup1.assign(10, 0);
    profile.DiscoveryGroup2.assign(5, 0);
    profile.DiscoveryTemplates.assign(8, 0);
    return profile;
}

// Items with a distinct value in every field, fitting the sized profile.
ProfileRecordItems DistinctItems() {
    ProfileRecordItems items;
    items.UpgradeCapacity = 7;
    items.UpgradePoints = 23;
    items.UnlockedOptions = 0x4000'0013u;
    // Sets the multiples of 3 from 0 to 39, 14 of the 42 flags. Later checks rely on this: 6, 27
    // and 39 are on, 2 and 40 are off.
    for (std::int32_t n = 0; n < 42; n += 3) {
        items.StoryFlags[static_cast<std::size_t>(n)] = true;
    }
    items.RunCount = 41;
    items.TotalRunTime = 1234.5;
    items.TotalPlayTime = 98765.25;
    items.StatTotals = {1, 2, 3, 4, 0xFFFF'FFFFu};
    items.CollectibleBits = 0x5A5Au & 0x7FFFu;
    items.DiscoveryGroup0 = std::vector<std::int32_t>(20, 1);
    items.DiscoveryGroup0[19] = 2;
    items.DiscoveryGroup1 = {2, 0, 1, 0, 2, 0, 1, 0, 2, 1};
    items.DiscoveryGroup2 = {1, 1, 2, 2, 0};
    items.DiscoveryTemplates = {0, 1, 0, 1, 0, 1, 0, 1};
    items.EnabledOptions = 0x11u;
    items.RecentRunScores = {1.5f, -2.0f, 0.0f, 3.25f, 100.0f};
    items.TrendRunCount = -1;
    items.CarriedRunFlag = std::uint64_t{1} << 40;
    items.OptionSelections = {0, 2, 1, 0, 2, 1, 0, 1, 0, 1, 1};
    items.BestOptionScore = 2;
    items.CollectionItems = {true, false, true, false, false};
    items.DialogueCounter = 4;
    items.ProgressLineShown = true;
    items.PlanThreshold = 77;
    items.PlanCounter = 12;
    items.Achievements[12] = true;
    items.Achievements[41] = true;
    items.SecondaryFlags[0] = true;
    items.SecondaryFlags[9] = true;
    items.ModeRecords = {5, -6, 7, -8, 9};
    items.MenuFlagA = true;
    items.PlatformRequestDone = true;
    return items;
}

// The items a record of this version stands for once migrated, for versions 23 and later (no
// migration applies there; items a version lacks take their older-file values).
ProfileRecordItems AsLoaded(ProfileRecordItems items, std::int32_t version) {
    // The conditions add up. For version 26 the first three apply and the last two do not, so the
    // run flag is cut and the platform request, mode records and menu flag fall back, while the
    // secondary flags stay.
    if (version < 30) {
        // Only the low 32 bits are stored before version 30: 1 << 40 becomes 0, but a flag at bit
        // 31 or below would survive.
        items.CarriedRunFlag &= 0xFFFF'FFFFu;
    }
    if (version < 29) {
        items.PlatformRequestDone = false;
    }
    if (version < 27) {
        items.ModeRecords = {};
        items.MenuFlagA = false;
    }
    if (version < 25) {
        items.StoryFlags[37] = false;
    }
    if (version < 24) {
        items.SecondaryFlags.assign(10, false);
    }
    return items;
}

std::vector<bool> ArrayOf(const PlayerProfile& profile, bool secondary) {
    return secondary ? std::vector<bool>(profile.SecondaryFlags.begin(), profile.SecondaryFlags.end())
                     : std::vector<bool>(profile.Achievements.begin(), profile.Achievements.end());
}

// Starts each test with an empty slot and without a backup or kept file. The clearing is done at
// construction, so a test does not depend on how the one before it ended.
class PlayerProfileFile : public testing::Test {
protected:
    PlayerProfileFile() {
        // An empty array counts as nothing stored, and Slot() then gives no value.
        SetSlot(Bytes{});
        for (const std::string& name : {PlayerProfile::BackupFileName(), PlayerProfile::KeptFileName()}) {
            store.Remove(name);
        }
    }
    static void SetSlot(const Bytes& bytes) { PlatformServices::Instance().SetSlot2Data(bytes); }
    static std::optional<Bytes> Slot() { return PlatformServices::Instance().GetSlot2Data(); }

    platform::PrivateStore store = platform::PrivateStore::Default();
};

// Compares the test writer with bytes worked out by hand. The other tests use its output as their
// reference, so a mistake in it would be blamed on the program.
TEST_F(PlayerProfileFile, HandCheckedRecordsGuardTheWriter) {
    ProfileRecordItems items;
    items.UpgradePoints = 10;
    items.UnlockedOptions = 0b101;
    items.StoryFlags[0] = true;
    // Version 0 takes 14 bytes: the version, then capacity 6, points 10 and option mask 5 as four
    // little-endian bytes each, then story flag 0. Version 1 adds one byte for flag 7.
    EXPECT_EQ(WriteProfileRecord(items, 0), (Bytes{0, 6, 0, 0, 0, 10, 0, 0, 0, 5, 0, 0, 0, 1}));
    items.StoryFlags[7] = true;
    EXPECT_EQ(WriteProfileRecord(items, 1), (Bytes{1, 6, 0, 0, 0, 10, 0, 0, 0, 5, 0, 0, 0, 1, 1}));

    // A new profile at format 30: 300 bytes with empty discovery arrays. The last item is the high
    // half of the carried run flag; the 42 and 10 flags are counted arrays.
    ProfileRecordItems fresh;
    // Gives 0x010203040A0B0C0D. Eight different bytes show both the byte order and which half is
    // where: the low half stands at 124, far from the high half.
    fresh.CarriedRunFlag = std::uint64_t{0x0102'0304} << 32 | 0x0A0B'0C0Du;
    const Bytes record = WriteProfileRecord(fresh, 30);
    ASSERT_EQ(record.size(), 300u);
    EXPECT_EQ(Bytes(record.begin() + 124, record.begin() + 128), (Bytes{0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(Bytes(record.end() - 4, record.end()), (Bytes{0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(Bytes(record.begin() + 204, record.begin() + 217), (Bytes{30, 0, 0, 0, 0, 0, 0, 0, 42, 0, 0, 0, 0}));
}

TEST_F(PlayerProfileFile, TheProgramWritesWhatTheVersionedWriterWritesAtFormat30) {
    PlayerProfile profile = SizedProfile();
    // The single fields are checked as well as the bytes, because a reader and a writer that
    // swapped the same two fields would still reproduce the record.
    profile.ReadRecord(WriteProfileRecord(DistinctItems(), 30));
    EXPECT_EQ(profile.WriteRecord(), WriteProfileRecord(DistinctItems(), 30));
    EXPECT_EQ(profile.CarriedRunFlag, std::uint64_t{1} << 40);
    EXPECT_EQ(profile.UpgradePoints, 23);
    EXPECT_EQ(profile.DiscoveryGroup1[8], 2);
    EXPECT_EQ(profile.PlanThreshold, 77);
    EXPECT_EQ(profile.RecentRunScores[3], 3.25f);
    EXPECT_EQ(profile.OptionSelection10, 1);
    EXPECT_TRUE(profile.StoryFlag(39));
    EXPECT_FALSE(profile.StoryFlag(40));
    EXPECT_FALSE(profile.LegacySave);
}

TEST_F(PlayerProfileFile, RecordsOfVersions23To30LoadUnchanged) {
    for (std::int32_t version = 23; version <= 30; ++version) {
        PlayerProfile profile = SizedProfile();
        profile.ReadRecord(WriteProfileRecord(DistinctItems(), version));
        EXPECT_EQ(profile.WriteRecord(), WriteProfileRecord(AsLoaded(DistinctItems(), version), 30)) << version;
    }
}

TEST_F(PlayerProfileFile, EveryOlderVersionLoadsWhatItHolds) {
    for (std::int32_t version = 0; version <= 30; ++version) {
        ProfileRecordItems items = DistinctItems();
        // Flag 2 must stay off: in old records a finished introduction marks further discoveries,
        // as the version 8 case below shows.
        items.StoryFlags[2] = false;
        PlayerProfile profile = SizedProfile();
        profile.ReadRecord(WriteProfileRecord(items, version));
        SCOPED_TRACE(version);
        EXPECT_EQ(profile.LegacySave, version <= 19);
        // Here and in the checks like it, the number is the first version whose stored value is
        // used; below it the profile must show its default.
        EXPECT_EQ(profile.RunCount, version >= 4 ? 41u : 0u);
        EXPECT_EQ(profile.CollectibleBits, version >= 6 ? items.CollectibleBits : 0u);
        EXPECT_EQ(profile.DiscoveryGroup2, version >= 8 ? items.DiscoveryGroup2 : std::vector<std::int32_t>(5, 0));
        EXPECT_EQ(profile.TrendRunCount, version >= 10 ? -1 : 0);
        EXPECT_EQ(profile.CarriedRunFlag, version >= 30 ? std::uint64_t{1} << 40 : 0u);
        EXPECT_EQ(profile.StoryFlag(6), version >= 12 && items.StoryFlags[6]);
        EXPECT_EQ(profile.OptionSelection0, version >= 15 ? 0 : 1);
        EXPECT_EQ(profile.OptionSelection1, version >= 15 ? 2 : 0);
        EXPECT_EQ(profile.BestOptionScore, version >= 16 ? 2 : 0);
        EXPECT_EQ(profile.StoryFlag(27), version >= 18);
        EXPECT_EQ(profile.DialogueCounter, version >= 19 ? 4 : 0);
        EXPECT_EQ(profile.ProgressLineShown, version >= 20);
        EXPECT_EQ(profile.ModeRecord4, version >= 27 ? 9 : 0);
        EXPECT_EQ(profile.PlatformRequestDone, version >= 29);
        // From version 23 the stored 77 is used. Before that the threshold is drawn, so only its
        // range can be tested.
        EXPECT_GE(profile.PlanThreshold, 30);
        EXPECT_LE(profile.PlanThreshold, 119);
        // Versions 0 and 1 do store a capacity, but loading resets it to 6. From version 2 the
        // stored 7 is kept.
        EXPECT_EQ(profile.UpgradeCapacity, version >= 2 ? 7 : 6);
    }
}

TEST_F(PlayerProfileFile, MigrationsOfOldRecords) {
    // One old record: write changes the default items before encoding, and check looks at the
    // profile after LoadFrom. Some neighbouring cases pin a boundary from both sides, such as
    // versions 13 and 14 for option 19.
    struct Case {
        const char* what;
        std::int32_t version;
        std::function<void(ProfileRecordItems&)> write;
        std::function<void(const PlayerProfile&)> check;
    };
    const std::vector<Case> cases = {
        {"version 1 refunds its options as points, up to 11", 1,
         [](ProfileRecordItems& items) {
             // Two options give two points back: 10 + 2 = 12, cut to 11. The options are cleared
             // too, or the player would hold both them and their price.
             items.UnlockedOptions = 0b101;
             items.UpgradePoints = 10;
             items.UpgradeCapacity = 3;
             items.StoryFlags[0] = items.StoryFlags[7] = true;
         },
         [](const PlayerProfile& p) {
             EXPECT_EQ(p.UpgradePoints, 11);
             EXPECT_EQ(p.UnlockedOptions, 0u);
             EXPECT_EQ(p.EnabledOptions, 0u);
             EXPECT_EQ(p.UpgradeCapacity, 6);
             EXPECT_FALSE(p.StoryFlag(0));
             EXPECT_FALSE(p.StoryFlag(7));
             EXPECT_TRUE(p.LegacySave);
         }},
        {"version 1 below the limit keeps the sum", 1,
         [](ProfileRecordItems& items) {
             items.UnlockedOptions = 0b111;
             // Three options give three points back: 2 + 3 = 5, under the limit of 11.
             items.UpgradePoints = 2;
         },
         [](const PlayerProfile& p) { EXPECT_EQ(p.UpgradePoints, 5); }},
        {"version 8 with the introduction finished finds its actors", 8,
         [](ProfileRecordItems& items) {
             items.StoryFlags[2] = true;
             // Only two entries are stored, so the 2s expected at 14, 15 and 16 must come from the
             // migration. Entry 13 stays 0 and entry 0 keeps its stored 1.
             items.DiscoveryGroup0 = {1, 1};
         },
         [](const PlayerProfile& p) {
             EXPECT_EQ(p.DiscoveryGroup0[0], 1);
             EXPECT_EQ(p.DiscoveryGroup0[13], 0);
             EXPECT_EQ(p.DiscoveryGroup0[14], 2);
             EXPECT_EQ(p.DiscoveryGroup0[15], 2);
             EXPECT_EQ(p.DiscoveryGroup0[16], 2);
             EXPECT_EQ(p.DiscoveryGroup1[8], 2);
         }},
        {"version 8 enables what it bought", 8, [](ProfileRecordItems& items) { items.UnlockedOptions = 0x30u; },
         [](const PlayerProfile& p) { EXPECT_EQ(p.EnabledOptions, 0x30u); }},
        {"version 13 moves option 19 to option 24", 13,
         [](ProfileRecordItems& items) {
             // Bit 0 shows that only bit 19 moves. Both masks have to move together, or the option
             // would be bought but switched off.
             items.UnlockedOptions = (1u << 19) | 1u;
             items.EnabledOptions = (1u << 19) | 1u;
         },
         [](const PlayerProfile& p) {
             EXPECT_EQ(p.UnlockedOptions, (1u << 24) | 1u);
             EXPECT_EQ(p.EnabledOptions, (1u << 24) | 1u);
         }},
        {"version 14 keeps option 19", 14,
         [](ProfileRecordItems& items) { items.UnlockedOptions = items.EnabledOptions = 1u << 19; },
         [](const PlayerProfile& p) { EXPECT_EQ(p.UnlockedOptions, 1u << 19); }},
        {"version 20 raises a capacity below 6", 20, [](ProfileRecordItems& items) { items.UpgradeCapacity = 4; },
         [](const PlayerProfile& p) { EXPECT_EQ(p.UpgradeCapacity, 6); }},
        {"version 21 keeps a capacity of 4", 21, [](ProfileRecordItems& items) { items.UpgradeCapacity = 4; },
         [](const PlayerProfile& p) { EXPECT_EQ(p.UpgradeCapacity, 4); }},
        {"version 21 takes flag 20 from flag 18", 21,
         [](ProfileRecordItems& items) { items.StoryFlags[18] = items.StoryFlags[19] = true; },
         [](const PlayerProfile& p) {
             // Flag 20 is set because the record has flag 18; the stored flag 19 is not taken
             // over. At version 22, the next case, it is the other way round.
             EXPECT_TRUE(p.StoryFlag(20));
             EXPECT_FALSE(p.StoryFlag(19));
         }},
        {"version 22 reads both flags", 22,
         [](ProfileRecordItems& items) { items.StoryFlags[18] = items.StoryFlags[19] = true; },
         [](const PlayerProfile& p) {
             EXPECT_FALSE(p.StoryFlag(20));
             EXPECT_TRUE(p.StoryFlag(19));
         }},
        {"version 22 draws a plan threshold and starts the achievements afresh", 22,
         [](ProfileRecordItems& items) { items.StoryFlags[7] = true; },
         [](const PlayerProfile& p) {
             EXPECT_GE(p.PlanThreshold, 30);
             EXPECT_LE(p.PlanThreshold, 119);
             EXPECT_EQ(p.PlanCounter, 0);
             // The achievements are rebuilt from progress here: story flag 7 earns achievement 7
             // and nothing else is held.
             std::vector<bool> expected(42, false);
             expected[7] = true;
             EXPECT_EQ(ArrayOf(p, false), expected);
             EXPECT_EQ(ArrayOf(p, true), std::vector<bool>(10, false));
         }},
        {"version 26 drops a run of the guided introduction", 26,
         [](ProfileRecordItems& items) {
             items.SavedRunPresent = true;
             items.SnapshotBytes = SnapshotBytes(Resumable(4));
             // Mode records begin at version 27, so this version does not carry them and
             // ModeRecord0 loads as 0.
             items.ModeRecords = {1, 2, 3, 4, 5};
         },
         [](const PlayerProfile& p) {
             EXPECT_FALSE(p.HasSavedRun);
             EXPECT_EQ(p.Snapshot.GameMode, RunSnapshot::EmptyMode);
             EXPECT_EQ(p.ModeRecord0, 0);
         }},
        {"version 26 keeps a resumable run and reads on after it", 26,
         [](ProfileRecordItems& items) {
             items.SavedRunPresent = true;
             items.SnapshotBytes = SnapshotBytes(Resumable(3));
         },
         [](const PlayerProfile& p) {
             EXPECT_TRUE(p.HasResumableRun());
             EXPECT_EQ(p.Snapshot, Resumable(3));
         }},
        {"version 25 has no run", 25, [](ProfileRecordItems&) {},
         [](const PlayerProfile& p) {
             EXPECT_FALSE(p.HasSavedRun);
             EXPECT_EQ(p.Snapshot.GameMode, RunSnapshot::EmptyMode);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileRecordItems items;
        c.write(items);
        PlayerProfile profile = SizedProfile();
        // The profile already holds a run in mode 2. Cases without a run thus prove that loading
        // clears the old one, and the case with mode 3 that it is replaced.
        profile.HasSavedRun = true;
        profile.Snapshot = Resumable(2);
        profile.LoadFrom(WriteProfileRecord(items, c.version));
        c.check(profile);
    }
}

TEST_F(PlayerProfileFile, StoredArraysLongerOrShorterThanTheProfilesOwn) {
    ProfileRecordItems items;
    // The profile has room for 100 of these 120 entries. The other 20 must still be read past, or
    // the next count would be taken from the wrong place.
    items.DiscoveryGroup0.assign(120, 2);
    items.DiscoveryGroup1 = {1, 2};
    // The fixed arrays follow the same rule: 50 flags meet 42 places, and one flag meets 10, where
    // the other nine stay false.
    items.Achievements.assign(50, true);
    items.SecondaryFlags = {true};
    items.EnabledOptions = 0xABCDu;
    PlayerProfile profile;
    profile.DiscoveryGroup0.assign(100, 0);
    // Two entries are stored for these four, so the last two, 1 and 2, keep their values.
    profile.DiscoveryGroup1 = {0, 0, 1, 2};

    profile.ReadRecord(WriteProfileRecord(items, 30));

    EXPECT_EQ(profile.DiscoveryGroup0, std::vector<std::int32_t>(100, 2));
    EXPECT_EQ(profile.DiscoveryGroup1, (std::vector<std::int32_t>{1, 2, 1, 2}));
    EXPECT_EQ(ArrayOf(profile, false), std::vector<bool>(42, true));
    EXPECT_EQ(ArrayOf(profile, true), (std::vector<bool>{true, false, false, false, false, false, false, false,
                                                         false, false}));
    // The values after the arrays are read from their own place.
    EXPECT_EQ(profile.EnabledOptions, 0xABCDu);
    EXPECT_EQ(profile.SecondaryFlags.size(), 10u);
}

TEST_F(PlayerProfileFile, ACarriedRunFlagAbove31SurvivesSaveAndLoad) {
    PlayerProfile saved;
    saved.LoadFrom(std::nullopt);
    saved.CarriedRunFlag = std::uint64_t{1} << 40;
    // The first argument keeps the run, the second sends the record to the backup file instead of
    // the slot. Bit 40 is stored as 0x100 in the high half.
    saved.Save(false, false);

    PlayerProfile loaded;
    loaded.Load();
    EXPECT_EQ(loaded.CarriedRunFlag, std::uint64_t{1} << 40);
}

TEST_F(PlayerProfileFile, AKeptRunSurvivesSaveAndLoadAndADroppedOneIsNotWritten) {
    PlayerProfile saved;
    saved.LoadFrom(std::nullopt);
    saved.Snapshot = Resumable(5);
    saved.Save(true, false);
    PlayerProfile loaded;
    loaded.Load();
    EXPECT_TRUE(loaded.HasResumableRun());
    EXPECT_EQ(loaded.Snapshot, Resumable(5));

    // The profile still has its run in memory, so leaving it out is up to the first argument. The
    // next Load must also clear the run that loaded got before.
    saved.Save(false, false);
    loaded.Load();
    EXPECT_FALSE(loaded.HasSavedRun);
    EXPECT_EQ(Slot()->size(), saved.WriteRecord().size());
    // The 42 achievement flags fill 216 to 257, a count and 10 flags run to 271, and one byte
    // follows. The offset holds only while the discovery arrays, stored further ahead, are empty.
    EXPECT_EQ((*Slot())[273], 0) << "the saved-run flag";
}

TEST_F(PlayerProfileFile, SavingTwiceWithoutChangesIsByteIdentical) {
    PlayerProfile profile = SizedProfile();
    profile.ReadRecord(WriteProfileRecord(DistinctItems(), 30));
    profile.Snapshot = Resumable(6);
    profile.Save(true, false);
    const std::optional<Bytes> first = Slot();
    profile.Save(true, false);
    // Without this, two missing values would compare equal and the test would pass with nothing
    // saved.
    ASSERT_TRUE(first);
    EXPECT_EQ(Slot(), first);
}

TEST_F(PlayerProfileFile, ATruncatedRecordChangesNothingAtEveryOffset) {
    ProfileRecordItems items = DistinctItems();
    items.SavedRunPresent = true;
    items.SnapshotBytes = SnapshotBytes(Resumable(3));
    const Bytes record = WriteProfileRecord(items, 30);
    PlayerProfile before = SizedProfile();
    // LoadFrom derives the achievements even when reading fails, so the expected bytes need the
    // same step.
    before.RederiveAchievements();
    const Bytes expected = before.WriteRecord();

    // Length 0 is an empty record; the full length is left out because it would load. Each cut
    // gets a fresh copy, so changes cannot carry over.
    for (std::size_t length = 0; length < record.size(); ++length) {
        PlayerProfile profile = before;
        const Bytes cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length));
        profile.LoadFrom(cut);
        ASSERT_EQ(profile.WriteRecord(), expected) << "cut at " << length;
        ASSERT_FALSE(profile.LegacySave) << "cut at " << length;
    }
}

TEST_F(PlayerProfileFile, AnUnreadableRecordIsKeptBeforeTheNextSaveReplacesIt) {
    const Bytes full = WriteProfileRecord(DistinctItems(), 30);
    // Byte 150 falls inside the first discovery array, whose 20 entries take bytes 81 to 160, so
    // reading fails after many items were already read.
    const Bytes cut(full.begin(), full.begin() + 150);
    SetSlot(cut);
    PlayerProfile profile = SizedProfile();
    profile.Load();
    EXPECT_EQ(profile.UpgradeCapacity, 6) << "the defaults stay";
    EXPECT_EQ(Slot(), cut) << "the stored bytes are untouched";
    // Loading alone makes no copy. The Save below does, as the first step that would lose the
    // bytes.
    EXPECT_FALSE(store.Exists(PlayerProfile::KeptFileName()));

    profile.Save(false, false);
    EXPECT_EQ(store.Read(PlayerProfile::KeptFileName()), cut);
    EXPECT_EQ(Slot(), profile.WriteRecord());
}

TEST_F(PlayerProfileFile, DamagedCountsAreRefusedBeforeTheyAreUsed) {
    // A negative count, one whose size in bytes overflows 32 bits, and one too large for the
    // record: 1000 entries need 4000 bytes, and the record has 472.
    for (const std::int32_t count : {-1, 0x7FFF'FFFF, 1000}) {
        ProfileRecordItems items = DistinctItems();
        Bytes record = WriteProfileRecord(items, 30);
        // The first discovery count stands after items 1-33: 77 bytes in.
        const Bytes countBytes = {static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8),
                                  static_cast<std::uint8_t>(count >> 16), static_cast<std::uint8_t>(count >> 24)};
        // Replaces the true count, 20, in little-endian order: 1000 is 0x3E8 and becomes E8 03 00
        // 00.
        std::copy(countBytes.begin(), countBytes.end(), record.begin() + 77);
        PlayerProfile profile = SizedProfile();
        const Bytes before = profile.WriteRecord();
        EXPECT_THROW(profile.ReadRecord(record), SaveDataError) << count;
        // The items before the bad count are sound and differ from the defaults, yet they must not
        // reach the profile either.
        EXPECT_EQ(profile.WriteRecord(), before) << count;
    }
}

TEST_F(PlayerProfileFile, ANewerVersionIsReadAsFormat30AndKeptBeforeItIsOverwritten) {
    ProfileRecordItems items = DistinctItems();
    Bytes record = WriteProfileRecord(items, 31);
    record.push_back(0xEE);  // an item this program does not know
    SetSlot(record);
    PlayerProfile profile = SizedProfile();
    profile.Load();
    EXPECT_EQ(profile.CarriedRunFlag, std::uint64_t{1} << 40);
    EXPECT_EQ(profile.ModeRecord3, -8);

    // Saving writes format 30 and would lose the unknown byte, so the whole record goes to the
    // kept file.
    profile.Save(false, false);
    EXPECT_EQ(store.Read(PlayerProfile::KeptFileName()), record);
    EXPECT_EQ((*Slot())[0], 30);
}

TEST_F(PlayerProfileFile, NothingIsSavedOverAStoredProfileBeforeItIsLoaded) {
    const Bytes stored = WriteProfileRecord(DistinctItems(), 30);
    SetSlot(stored);
    PlayerProfile profile = SizedProfile();
    // Resetting does not count as loading. While the slot has data, Save must do nothing until
    // Load has run, or defaults would wipe the stored progress.
    profile.ResetToDefaults();
    profile.Save(false, false);
    EXPECT_EQ(Slot(), stored);

    profile.Load();
    profile.UpgradePoints = 1;
    profile.Save(false, false);
    EXPECT_EQ(Slot(), profile.WriteRecord());
    EXPECT_NE(Slot(), stored);
}

TEST_F(PlayerProfileFile, AnEmptySlotIsSavedWithoutALoad) {
    PlayerProfile profile;
    // The slot has nothing to lose, so the rule of the test above does not apply.
    profile.UpgradePoints = 3;
    profile.Save(false, false);
    EXPECT_EQ(Slot(), profile.WriteRecord());
}

TEST_F(PlayerProfileFile, TheBackupFlagWritesTheBackupFileAndLeavesTheSlot) {
    PlayerProfile profile;
    profile.LoadFrom(std::nullopt);
    profile.UpgradePoints = 9;
    profile.Save(false, true);
    EXPECT_EQ(store.Read(PlayerProfile::BackupFileName()), profile.WriteRecord());
    EXPECT_FALSE(Slot());
}

TEST_F(PlayerProfileFile, LoadingRederivesTheAchievementsOfTheProgress) {
    const ConstantTables& tables = ConstantTables::Instance();
    struct Case {
        const char* what;
        std::function<void(ProfileRecordItems&)> write;
        std::vector<std::int32_t> expected;
    };
    // Option groups count by number, not by which ones: groups 0 and 3 are two whole groups and
    // earn 3 and 4. Collectibles come in fives: 0x7C1F has bits 0-4 and 10-14 and earns 23 and 25,
    // while 0x1E0 lacks bit 9 and earns nothing.
    const std::vector<Case> cases = {
        {"nothing", [](ProfileRecordItems&) {}, {}},
        {"two option groups",
         [&](ProfileRecordItems& items) { items.UnlockedOptions = tables.GetOptionGroupMask(0) | tables.GetOptionGroupMask(3); },
         {3, 4}},
        {"all option groups",
         [&](ProfileRecordItems& items) {
             for (std::int32_t g = 0; g < ConstantTables::OptionGroupCount; ++g) {
                 items.UnlockedOptions |= tables.GetOptionGroupMask(g);
             }
         },
         {3, 4, 5, 6, 21, 28, 31}},
        {"story flags 7 and 38", [](ProfileRecordItems& items) { items.StoryFlags[7] = items.StoryFlags[38] = true; },
         {7, 22}},
        {"featured actors found", [](ProfileRecordItems& items) { items.DiscoveryTemplates = {2, 1, 2, 0, 2, 2, 2, 2}; },
         {9, 11, 26, 32, 33}},
        {"collectible groups 1 and 3", [](ProfileRecordItems& items) { items.CollectibleBits = 0x7C1Fu; }, {23, 25}},
        {"four of group 2", [](ProfileRecordItems& items) { items.CollectibleBits = 0x1E0u; }, {}},
        {"all collection items", [](ProfileRecordItems& items) { items.CollectionItems = {true, true, true, true, true}; },
         {39}},
        {"best score 3", [](ProfileRecordItems& items) { items.BestOptionScore = 3; }, {40}},
        {"best score 5", [](ProfileRecordItems& items) { items.BestOptionScore = 5; }, {40, 41}},
        {"stored achievements stay", [](ProfileRecordItems& items) { items.Achievements[17] = true; }, {17}},
    };
    for (const Case& c : cases) {
        ProfileRecordItems items;
        c.write(items);
        PlayerProfile profile = SizedProfile();
        profile.LoadFrom(WriteProfileRecord(items, 30));
        std::vector<bool> expected(42, false);
        for (const std::int32_t n : c.expected) {
            expected[static_cast<std::size_t>(n)] = true;
        }
        EXPECT_EQ(ArrayOf(profile, false), expected) << c.what;
    }
}

TEST_F(PlayerProfileFile, AFailedLoadStillRederivesTheAchievements) {
    PlayerProfile profile = SizedProfile();
    profile.BestOptionScore = 5;
    // After version 30 come two bytes where a four-byte capacity belongs, so reading fails. The
    // score of 5 set in memory stays and earns 40 and 41.
    profile.LoadFrom(Bytes{30, 1, 2});
    EXPECT_TRUE(profile.Achievements[40]);
    EXPECT_TRUE(profile.Achievements[41]);
}

}  // namespace
}  // namespace game
