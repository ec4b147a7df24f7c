/*
 * Checks the byte format of a saved run and how reading and writing it treat damaged or
 * inconsistent data. A filled record goes through Write into a byte vector and back through Read,
 * and the tests compare whole records or single bytes at hand-computed offsets. Those offsets
 * share one order: start and room, grid dimensions, cells, floor values, run fields. A change of
 * format therefore moves the numbers in several tests at once. Failure has to be free of side
 * effects both ways: a failed read leaves its target unchanged and a refused write produces no
 * bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "game/services/RunSnapshot.h"
#include "game/services/SaveDataError.h"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The version matters here through the entry parameters: records of version 27 lack them, while
// those of version 28 already hold them.
constexpr std::int32_t CurrentVersion = 29;

// Room contents with one entry of each shape: a list and triples, neither, and empty ones.
RoomContentsRecord MakeContents() {
    // Entry i is spread over index i of all the vectors, so each one assigned below needs exactly
    // three elements. Write refuses a record in which a parameter vector is shorter than the rest.
    RoomContentsRecord contents(3);
    contents.EntryKinds = {7, -1, 12};
    contents.EntryValues = {2, 0, 5};
    contents.EntryPositions = {{10.5f, -3.25f}, {0.0f, 0.0f}, {300.0f, 200.0f}};
    contents.EntryLists[0] = std::vector<std::int32_t>{4, 5, 6};
    contents.EntryLists[2] = std::vector<std::int32_t>{};
    contents.EntryParamA = {1, 0, -1};
    contents.EntryParamB = {2, 0, -2};
    contents.EntryParamC = {3, 0, -3};
    contents.EntryParamD = {4, 0, -4};
    // The three lists of an entry belong together: they are all present or all absent, and of
    // equal length. Read across, entry 0 holds the triples (1, 3, 5) and (2, 4, 6), entry 1 has no
    // lists, and entry 2 has three empty ones.
    contents.EntryTriplesA[0] = std::vector<std::int32_t>{1, 2};
    contents.EntryTriplesB[0] = std::vector<std::int32_t>{3, 4};
    contents.EntryTriplesC[0] = std::vector<std::int32_t>{5, 6};
    contents.EntryTriplesA[2] = std::vector<std::int32_t>{};
    contents.EntryTriplesB[2] = std::vector<std::int32_t>{};
    contents.EntryTriplesC[2] = std::vector<std::int32_t>{};
    return contents;
}

// A resumable 3 x 2 floor in stage mode 3 whose run fields all differ from their defaults.
RunSnapshot MakeFilled() {
    RunSnapshot snapshot;
    snapshot.StartX = 120.5f;
    snapshot.StartY = 88.0f;
    snapshot.RoomX = 2;
    snapshot.RoomY = 1;
    snapshot.CellLayerA.emplace(3, 2);
    snapshot.CellLayerB.emplace(3, 2);
    snapshot.CellFlags.emplace(3, 2);
    snapshot.CellLayerC.emplace(3, 2);
    snapshot.CellContents.emplace(3, 2);
    for (std::int32_t j = 0; j < 2; ++j) {
        for (std::int32_t i = 0; i < 3; ++i) {
            // 10 * i + j gives the six cells six different values, so swapped columns and rows
            // would show: cell (1, 0) holds 10 and cell (0, 1) holds 1. Cell (2, 1) gets 21, 2,
            // false and 101 in the four layers.
            snapshot.CellLayerA->At(i, j) = 10 * i + j;
            snapshot.CellLayerB->At(i, j) = i == 1 ? -1 : j + 1;
            snapshot.CellFlags->At(i, j) = (i + j) % 2 == 0;
            snapshot.CellLayerC->At(i, j) = 100 + i - j;
        }
    }
    // Gives the floor three kinds of cell: one with three entries, one whose record is present but
    // has no entries, and four with no record at all.
    snapshot.CellContents->At(0, 0) = MakeContents();
    snapshot.CellContents->At(2, 1) = RoomContentsRecord(0);
    snapshot.FloorValue0 = 1;
    snapshot.FloorValue3 = -1;
    snapshot.FloorValue7 = 77;
    snapshot.FloorFlag = true;
    snapshot.FloorValue8 = 8;
    snapshot.FloorValue11 = 11;

    snapshot.RunSeed = -123456789;
    snapshot.Health = 5;
    snapshot.MaxHealth = 9;
    snapshot.GuardPoints = 2;
    snapshot.GuardCapacity = 3;
    snapshot.AssistActive = true;
    snapshot.Currency = 99999;
    snapshot.FloorNumber = 2;
    snapshot.SpecialMeter = 0.1f;
    snapshot.Gauge = 37.5f;
    snapshot.LevelEntries = {0, 1, 2, 0xFFFFFFFFu};
    snapshot.StatLevel6 = 4;
    snapshot.SlotId2 = 9;
    // Bit 44 lies above the low 32 bits, so storing the flags as a 32-bit number would lose it.
    // RunFlagLevels gets 45 elements to make 44 its last index.
    snapshot.RunFlags = (std::uint64_t{1} << 44) | 1u;
    snapshot.RunFlagLevels = std::vector<std::int32_t>(45, -1);
    snapshot.RunFlagLevels[44] = 2;
    snapshot.RunRandomFactor = 0.55f;
    snapshot.RunRandomPick = 6;
    snapshot.GameMode = 3;
    snapshot.AuxTimer = 1.0e-7f;
    snapshot.SelectionsActive = true;
    snapshot.RunMarkers = {true, false, true};
    snapshot.RunTally5 = 31;
    snapshot.RunScore = -2.5f;
    snapshot.AchievementBlockB = true;
    snapshot.RunCounterB = 12;
    snapshot.RunConditionB = true;
    return snapshot;
}

Bytes Write(const RunSnapshot& snapshot) {
    // The vector starts empty, so index 0 is the first byte of the record. The offsets in the
    // tests count from there.
    Bytes bytes;
    fw::BinaryWriter writer(bytes);
    snapshot.Write(writer);
    return bytes;
}

RunSnapshot Read(const Bytes& bytes, std::int32_t version = CurrentVersion) {
    fw::BinaryReader reader(bytes);
    RunSnapshot snapshot;
    snapshot.Read(reader, version);
    // Leftover bytes mean that Read and Write disagree about the layout even if the fields happen
    // to match. It has to be EXPECT, because a gtest ASSERT returns without a value and does not
    // compile in a function that returns a snapshot.
    EXPECT_EQ(reader.Remaining(), 0u) << "the read must consume exactly the record";
    return snapshot;
}

TEST(RunSnapshot, RoundTripsAFilledRecord) {
    const RunSnapshot original = MakeFilled();
    const RunSnapshot copy = Read(Write(original));
    EXPECT_EQ(copy, original);
    ASSERT_TRUE(copy.CellContents);
    // Cell (1, 0) has no record and cell (2, 1) has one without entries. Checking both directly
    // would catch an equality operator that treats the two as the same.
    EXPECT_FALSE(copy.CellContents->At(1, 0).has_value());
    EXPECT_EQ(copy.CellContents->At(2, 1), RoomContentsRecord(0));
    // Absent lists stay absent and empty ones stay empty.
    const RoomContentsRecord& contents = *copy.CellContents->At(0, 0);
    EXPECT_FALSE(contents.EntryLists[1].has_value());
    EXPECT_TRUE(contents.EntryLists[2].has_value());
    EXPECT_FALSE(contents.EntryTriplesA[1].has_value());
    EXPECT_TRUE(contents.EntryTriplesC[2].has_value());
    EXPECT_TRUE(copy.HasData());
}

TEST(RunSnapshot, RunArraysKeepTheirLengthsAndEmptyArraysReadBackEmpty) {
    RunSnapshot original = MakeFilled();
    const RunSnapshot copy = Read(Write(original));
    EXPECT_EQ(copy.LevelEntries.size(), 4u);
    EXPECT_EQ(copy.LevelEntries[3], 0xFFFFFFFFu);
    EXPECT_EQ(copy.RunFlagLevels.size(), 45u);
    EXPECT_EQ(copy.RunMarkers, (std::vector<bool>{true, false, true}));

    // RunFlags keeps bit 44 while RunFlagLevels becomes empty, and the record is still written and
    // read back: the length of the array is not tied to the highest flag that is set.
    original.LevelEntries.clear();
    original.RunFlagLevels.clear();
    original.RunMarkers.clear();
    const RunSnapshot emptied = Read(Write(original));
    EXPECT_TRUE(emptied.LevelEntries.empty());
    EXPECT_TRUE(emptied.RunFlagLevels.empty());
    EXPECT_TRUE(emptied.RunMarkers.empty());
    EXPECT_EQ(emptied, original);
}

// Any one missing grid stores the floor as 0 x 0, which reads back with all five grids absent
// while the run part survives.
TEST(RunSnapshot, AMissingGridStoresNoGridAtAll) {
    const std::vector<std::function<void(RunSnapshot&)>> drops = {
        [](RunSnapshot& s) { s.CellLayerA.reset(); },   [](RunSnapshot& s) { s.CellLayerB.reset(); },
        [](RunSnapshot& s) { s.CellFlags.reset(); },    [](RunSnapshot& s) { s.CellLayerC.reset(); },
        [](RunSnapshot& s) { s.CellContents.reset(); },
    };
    for (std::size_t k = 0; k < drops.size(); ++k) {
        RunSnapshot original = MakeFilled();
        drops[k](original);
        const Bytes bytes = Write(original);
        // Fatal, because the iterators in the next check would run past the end of a shorter
        // vector.
        ASSERT_GE(bytes.size(), 24u);
        // Bytes 16 to 23 hold the two dimensions. Four intact 3 x 2 grids are still there in each
        // round, so zeroes here mean that they are given up as well and no partial floor is
        // stored.
        EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 24), Bytes(8, 0)) << k;
        const RunSnapshot copy = Read(bytes);
        EXPECT_FALSE(copy.CellLayerA || copy.CellLayerB || copy.CellFlags || copy.CellLayerC || copy.CellContents) << k;
        EXPECT_FALSE(copy.HasData()) << k;
        EXPECT_EQ(copy.RunSeed, original.RunSeed) << k;
        EXPECT_EQ(copy.RunConditionB, original.RunConditionB) << k;
        EXPECT_EQ(copy.FloorValue11, original.FloorValue11) << k;
    }
}

// A cell without contents takes one false byte, directly followed by the next cell or the floor
// values.
TEST(RunSnapshot, ACellWithoutContentsIsOneFalseByte) {
    RunSnapshot snapshot = MakeFilled();
    // The grids shrink together because Write refuses grids of different dimensions. With a single
    // cell, the first floor value comes right after that cell's presence byte.
    snapshot.CellLayerA.emplace(1, 1);
    snapshot.CellLayerB.emplace(1, 1);
    snapshot.CellFlags.emplace(1, 1);
    snapshot.CellLayerC.emplace(1, 1);
    snapshot.CellContents.emplace(1, 1);
    snapshot.FloorValue0 = 0x11223344;
    const Bytes bytes = Write(snapshot);
    // Start and room (16), dimensions (8), three layers and the flag (13), then the presence byte.
    EXPECT_EQ(bytes[16 + 8 + 13], 0);
    // Integers are stored low byte first, so 0x11223344 fills bytes 38 to 41 as 44 33 22 11. Byte
    // 37 is the presence byte checked above.
    EXPECT_EQ(bytes[16 + 8 + 14], 0x44);
    EXPECT_EQ(bytes[16 + 8 + 17], 0x11);
    EXPECT_EQ(Read(bytes), snapshot);
}

// Version 27 stored no entry parameters: the same record is 16 bytes shorter per entry, and the
// parameters read as 0 with the rest of the record in step.
TEST(RunSnapshot, Version27EntriesHoldNoParameters) {
    RunSnapshot snapshot = MakeFilled();
    RoomContentsRecord contents(2);
    contents.EntryKinds = {3, 4};
    contents.EntryPositions = {{1.0f, 2.0f}, {3.0f, 4.0f}};
    contents.EntryParamA = {5, 6};
    contents.EntryParamD = {-7, 8};
    snapshot.CellContents->At(0, 0) = contents;
    // Leaves cell (0, 0) with the one stored record, so exactly two entries lose their parameters
    // and the size differs by 2 * 16 = 32 bytes.
    snapshot.CellContents->At(2, 1).reset();

    const Bytes current = Write(snapshot);
    // The one saved room is the first cell: its entries begin after start and room (16), the
    // dimensions (8), the cell (13), its presence byte and the entry count (4); each entry holds
    // kind, value, position and the list flag (17 bytes) before its four parameters.
    Bytes old = current;
    const std::size_t first = 16 + 8 + 13 + 1 + 4;
    // The final 1 is the flag for the triples, which are absent here, so an entry takes 34 bytes.
    // With first at 42, the parameters fill bytes 59 to 74 of the first entry and 93 to 108 of the
    // second.
    const std::size_t entry = 17 + 16 + 1;
    // The second entry is cut before the first. The other way round, its bytes would already have
    // moved down by 16 and this offset would remove the wrong ones.
    old.erase(old.begin() + static_cast<std::ptrdiff_t>(first + entry + 17),
              old.begin() + static_cast<std::ptrdiff_t>(first + entry + 33));
    old.erase(old.begin() + static_cast<std::ptrdiff_t>(first + 17),
              old.begin() + static_cast<std::ptrdiff_t>(first + 33));
    ASSERT_EQ(current.size() - old.size(), 32u);

    const RunSnapshot fromOld = Read(old, 27);
    const RoomContentsRecord& read = *fromOld.CellContents->At(0, 0);
    EXPECT_EQ(read.EntryParamA, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(read.EntryParamD, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(read.EntryKinds, contents.EntryKinds);
    EXPECT_EQ(read.EntryPositions, contents.EntryPositions);
    // These run fields are stored after the room contents. Reading the old entries even one byte
    // too far or too short would shift them.
    EXPECT_EQ(fromOld.RunConditionB, snapshot.RunConditionB);
    EXPECT_EQ(fromOld.RunFlagLevels, snapshot.RunFlagLevels);
    // The uncut bytes read as version 28 give the full record, which places the change of format
    // between 27 and 28.
    EXPECT_EQ(Read(current, 28), snapshot);
}

// Each case applies one change to a freshly filled record, so a false result has a single cause.
// The filled record itself uses mode 3, which together with modes 0 and 7 counts as resumable.
TEST(RunSnapshot, HasDataNeedsGridsRoomHealthAndAStageMode) {
    struct Case {
        const char* name;
        std::function<void(RunSnapshot&)> change;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"filled", [](RunSnapshot&) {}, true},
        {"mode 0", [](RunSnapshot& s) { s.GameMode = 0; }, true},
        {"mode 7", [](RunSnapshot& s) { s.GameMode = 7; }, true},
        {"mode 1, between runs", [](RunSnapshot& s) { s.GameMode = 1; }, false},
        {"mode 4, introduction", [](RunSnapshot& s) { s.GameMode = 4; }, false},
        {"empty mode", [](RunSnapshot& s) { s.GameMode = -1; }, false},
        {"cleared", [](RunSnapshot& s) { s.Clear(); }, false},
        {"no health", [](RunSnapshot& s) { s.Health = 0; }, false},
        {"no room x", [](RunSnapshot& s) { s.RoomX = -1; }, false},
        {"no room y", [](RunSnapshot& s) { s.RoomY = -1; }, false},
        {"no contents grid", [](RunSnapshot& s) { s.CellContents.reset(); }, false},
        {"no third layer", [](RunSnapshot& s) { s.CellLayerC.reset(); }, false},
    };
    for (const Case& c : cases) {
        RunSnapshot snapshot = MakeFilled();
        c.change(snapshot);
        EXPECT_EQ(snapshot.HasData(), c.expected) << c.name;
    }
    EXPECT_FALSE(RunSnapshot().HasData());
    EXPECT_EQ(RunSnapshot().GameMode, RunSnapshot::EmptyMode);
}

// Clear sets GameMode to EmptyMode and leaves the grids and Health as they were. Whether a run can
// be resumed must therefore be asked through HasData and not read off the presence of the grids.
TEST(RunSnapshot, ClearOnlyMarksTheRecordEmpty) {
    RunSnapshot snapshot = MakeFilled();
    snapshot.Clear();
    EXPECT_EQ(snapshot.GameMode, -1);
    EXPECT_TRUE(snapshot.CellContents.has_value());
    EXPECT_EQ(snapshot.Health, 5);
}

// A record cut anywhere fails with the reader's error and leaves the record it was read into
// exactly as it was.
TEST(RunSnapshot, ATruncatedRecordChangesNothing) {
    const Bytes bytes = Write(MakeFilled());
    RunSnapshot before = MakeFilled();
    // Makes the target differ from the stored bytes, in the seed and in cell (1, 1), which the
    // bytes leave without contents. If both were equal, a read that stored some fields before
    // failing would go unnoticed.
    before.RunSeed = 4242;
    before.CellContents->At(1, 1) = RoomContentsRecord(1);
    // Tries each length from 0 up to one byte short of the full record, so the cut falls between
    // fields as well as inside them.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        fw::BinaryReader reader(cut);
        RunSnapshot target = before;
        EXPECT_THROW(target.Read(reader, CurrentVersion), fw::EndOfDataError) << size;
        EXPECT_EQ(target, before) << size;
    }
}

// Counts and dimensions that the bytes do not back fail when the data runs out, without reserving
// memory for them first; a negative count is a damaged record.
TEST(RunSnapshot, CountsTheBytesDoNotBackAreRefused) {
    Bytes header(16, 0);
    auto withInts = [&](std::initializer_list<std::int32_t> values) {
        Bytes bytes = header;
        fw::BinaryWriter writer(bytes);
        for (const std::int32_t v : values) {
            writer.WriteInt32(v);
        }
        // The padding lets the read get past the counts before it runs dry. For {1, 1, 0, 0}, the
        // rest of the cell and its presence byte use 6 of the 20 bytes, and the remaining 14
        // cannot fill the 49 bytes of floor values. For {big, big}, one cell of 14 bytes fits and
        // the second does not; the product of these dimensions also exceeds 32 bits.
        bytes.resize(bytes.size() + 20, 0);
        return bytes;
    };
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    for (const Bytes& bytes : {withInts({big, big}), withInts({1, 1, 0, 0})}) {
        fw::BinaryReader reader(bytes);
        RunSnapshot snapshot;
        EXPECT_THROW(snapshot.Read(reader, CurrentVersion), fw::EndOfDataError);
    }

    // A room whose entry count, list count or triple count is huge or negative.
    const std::vector<std::pair<std::int32_t, bool>> counts = {{big, false}, {-1, true}};
    for (const auto& [count, negative] : counts) {
        for (const std::size_t place : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
            Bytes bytes;
            fw::BinaryWriter writer(bytes);
            if (place == 0) {
                writer.WriteInt32(count);
            } else {
                // Builds one entry up to the count under test. For place 1 the list flag is true,
                // so the list count comes next. For place 2 it is false, and the four parameters
                // and a true triple flag lead to the triple count.
                writer.WriteInt32(1);
                writer.WriteInt32(0);
                writer.WriteInt32(0);
                writer.WriteSingle(0.0f);
                writer.WriteSingle(0.0f);
                writer.WriteBoolean(place == 1);
                if (place == 2) {
                    for (int k = 0; k < 4; ++k) {
                        writer.WriteInt32(0);
                    }
                    writer.WriteBoolean(true);
                }
                writer.WriteInt32(count);
            }
            bytes.resize(bytes.size() + 40, 0);
            fw::BinaryReader reader(bytes);
            // Starts with two entries, so that a read which resized or emptied the record before
            // it failed would show in the comparison below.
            RoomContentsRecord record(2);
            const RoomContentsRecord before = record;
            if (negative) {
                EXPECT_THROW(record.Read(reader, CurrentVersion), SaveDataError) << place;
            } else {
                EXPECT_THROW(record.Read(reader, CurrentVersion), fw::EndOfDataError) << place;
            }
            EXPECT_EQ(record, before);
        }
    }

    // A negative run-array count. Without grids the count of LevelEntries sits after start and
    // room (16), the dimensions (8), the floor values (49) and the run fields before it (62).
    RunSnapshot gridless = MakeFilled();
    // One missing grid is enough to store the floor as 0 x 0 without cells, which keeps the offset
    // below independent of the room contents.
    gridless.CellLayerA.reset();
    Bytes bytes = Write(gridless);
    const std::size_t at = 16 + 8 + 49 + 62;
    // The filled record has four LevelEntries, so finding a 4 confirms offset 135 before it is
    // overwritten. Four bytes of 0xFF then read as the signed count -1.
    ASSERT_EQ(bytes[at], 4);
    bytes[at] = bytes[at + 1] = bytes[at + 2] = bytes[at + 3] = 0xFF;
    fw::BinaryReader reader(bytes);
    RunSnapshot target;
    EXPECT_THROW(target.Read(reader, CurrentVersion), SaveDataError);
    EXPECT_EQ(target, RunSnapshot());
}

TEST(RunSnapshot, InconsistentRecordsAreNotWritten) {
    RunSnapshot mismatched = MakeFilled();
    // A 2 x 3 grid has six cells just like the 3 x 2 ones, so comparing cell counts alone would
    // let it through.
    mismatched.CellLayerC.emplace(2, 3);
    RunSnapshot ragged = MakeFilled();
    ragged.CellContents->At(0, 0)->EntryParamB.pop_back();
    RunSnapshot unevenTriples = MakeFilled();
    unevenTriples.CellContents->At(0, 0)->EntryTriplesB[0]->push_back(9);
    for (const RunSnapshot* snapshot : {&mismatched, &ragged, &unevenTriples}) {
        Bytes bytes;
        fw::BinaryWriter writer(bytes);
        EXPECT_THROW(snapshot->Write(writer), fw::InvalidOperationError);
        // The start position precedes the grids in the record. Empty output therefore shows that
        // consistency is checked before the first byte is written, even for a fault deep inside
        // one room.
        EXPECT_TRUE(bytes.empty());
    }
}

}  // namespace
}  // namespace game
