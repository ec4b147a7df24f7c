/*
 * Checks how a profile turns the current run and floor into a stored snapshot and brings it back.
 * The capture tests script the grids of the Floor singleton, place rooms in them, call
 * CaptureRunSnapshot and compare the cell layers, room contents and floor values it leaves in
 * Snapshot. The restore tests go the other way, from a snapshot, handed over directly or through
 * Save and Load, into a profile's run fields. Because the tests share one floor, the fixture
 * clears its grids and positions after each of its tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/BinaryWriter.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/PlatformServices.h"
#include "game/services/PlayerProfile.h"
#include "game/world/InteractiveObject.h"
#include "tools/harness/TestRoomActor.h"

namespace game {
namespace {

using IntList = InteractiveObject::IntList;

IntList List(std::initializer_list<std::int32_t> values) { return std::vector<std::int32_t>(values); }

// The default state 3 is one that a capture keeps; an object in FinishedState is stored as an
// empty entry instead.
std::unique_ptr<InteractiveObject> MakeObject(std::int32_t kind, float x, float y, std::int32_t state = 3) {
    return std::make_unique<InteractiveObject>(kind, state, 0, false, x, y);
}

// The index and the encounter value differ by 100, so a capture that mixed up their layers would
// show: index 3 gives 3 in CellLayerA and 103 in CellLayerC.
std::unique_ptr<Room> MakeRoom(std::uint8_t kind, std::int32_t templateIndex) {
    auto room = std::make_unique<Room>();
    room->kind = kind;
    room->templateIndex = templateIndex;
    room->encounterValue = 100 + templateIndex;
    return room;
}

// One object of kind 12 at (10, 20): a room that keeps its contents stores exactly it (an effect
// kind, so that it has no options of its own).
void GiveOneObject(Room& room) {
    room.objects.emplace();
    room.objects->push_back(MakeObject(12, 10.0f, 20.0f));
}

// The record expected for a room filled by GiveOneObject; the fields not set here keep the values
// the one-entry constructor gives them.
RoomContentsRecord OneObjectRecord() {
    RoomContentsRecord record(1);
    record.EntryKinds[0] = 12;
    record.EntryPositions[0] = fw::Vec2f(10.0f, 20.0f);
    return record;
}

// The floor singleton with a scripted grid; every test leaves it without one.
class PlayerProfileCapture : public ::testing::Test {
protected:
    // Also called by hand in the middle of a test that needs a bare floor again, so it has to work
    // more than once per test.
    void TearDown() override {
        Floor& floor = Floor::Instance();
        floor.rooms.reset();
        floor.mapCells.reset();
        floor.currentRoomX = floor.currentRoomY = 0;
        floor.lastSafePosition = fw::Vec2f();
    }

    // A width x height grid without rooms whose map cell (i, j) holds 10 i + j; the current room
    // is (0, 0).
    static Floor& ScriptFloor(std::int32_t width, std::int32_t height) {
        Floor& floor = Floor::Instance();
        floor.currentRoomX = floor.currentRoomY = 0;
        // Emplacing replaces any earlier grids and destroys the rooms they owned, so references
        // returned by Place before this call are no longer valid.
        floor.rooms.emplace(width, height);
        floor.mapCells.emplace(width, height);
        for (std::int32_t j = 0; j < height; ++j) {
            for (std::int32_t i = 0; i < width; ++i) {
                // Cell (2, 1) holds 21, so swapped coordinates would show up as 12.
                floor.mapCells->At(i, j) = 10 * i + j;
            }
        }
        return floor;
    }

    // The reference is taken before the move, which leaves the pointer null. It stays valid while
    // the grid owns the room, so tests can go on changing the room after placing it.
    static Room& Place(std::int32_t i, std::int32_t j, std::unique_ptr<Room> room) {
        Room& placed = *room;
        Floor::Instance().rooms->At(i, j) = std::move(room);
        return placed;
    }

    PlayerProfile profile;
};

// Kinds 5 and 9 keep their contents even with an actor present, while an actor in kind 0 or 2
// prevents it. Kinds 6 and 8 depend on their device or chest state, and kinds 1, 4, 7 and 10 keep
// nothing even with no actors added.
TEST_F(PlayerProfileCapture, EachRoomKindKeepsItsContentsOnlyWhenItsRuleSaysSo) {
    struct Case {
        std::string name;
        std::uint8_t kind;
        std::function<void(Room&)> setUp;
        bool keeps;
    };
    const std::vector<Case> cases = {
        {"plain room, cleared", 0, [](Room&) {}, true},
        {"plain room, fight on", 0, [](Room& r) { r.actorsA.push_back(std::make_shared<TestRoomActor>()); }, false},
        {"target room, fight on", 2, [](Room& r) { r.actorsB.push_back(std::make_shared<TestRoomActor>()); }, false},
        {"room behind the seal, cleared", 3, [](Room&) {}, true},
        {"objects room", 5, [](Room& r) { r.actorsA.push_back(std::make_shared<TestRoomActor>()); }, true},
        {"device room, idle", 6, [](Room& r) { r.deviceStateA = 0; }, false},
        {"device room, finished", 6, [](Room& r) { r.deviceStateA = 2; }, true},
        {"chest room, chest dormant", 8, [](Room& r) { r.chestState = 0; }, false},
        {"chest room, chest opened", 8, [](Room& r) { r.chestState = 4; }, true},
        {"hidden room", 9, [](Room& r) { r.actorsA.push_back(std::make_shared<TestRoomActor>()); }, true},
        {"start room", 1, [](Room&) {}, false},
        {"sealed room", 4, [](Room&) {}, false},
        {"kind 7", 7, [](Room&) {}, false},
        {"feature room", 10, [](Room&) {}, false},
    };
    // Each case gets its own column in row 0, so one capture covers the whole table; row 1 stays
    // without rooms.
    const auto width = static_cast<std::int32_t>(cases.size());
    ScriptFloor(width, 2);
    for (std::int32_t i = 0; i < width; ++i) {
        Room& room = Place(i, 0, MakeRoom(cases[static_cast<std::size_t>(i)].kind, i));
        // The rooms that are expected to keep nothing get the object too, so their missing record
        // comes from the rule and not from having nothing to store.
        GiveOneObject(room);
        cases[static_cast<std::size_t>(i)].setUp(room);
    }

    profile.CaptureRunSnapshot();

    const RunSnapshot& s = profile.Snapshot;
    // The grids are dereferenced below, so the test has to stop here if one of them is absent.
    ASSERT_TRUE(s.CellLayerA && s.CellLayerB && s.CellFlags && s.CellLayerC && s.CellContents);
    ASSERT_EQ(s.CellLayerA->Width(), width);
    ASSERT_EQ(s.CellLayerA->Height(), 2);
    for (std::int32_t i = 0; i < width; ++i) {
        const Case& c = cases[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.CellFlags->At(i, 0), c.keeps) << c.name;
        EXPECT_EQ(s.CellContents->At(i, 0), c.keeps ? std::optional(OneObjectRecord()) : std::nullopt) << c.name;
        // The three number layers are filled whether or not the contents are kept: column 13, the
        // feature room, still expects 13, 130 and 113.
        EXPECT_EQ(s.CellLayerA->At(i, 0), i) << c.name;
        EXPECT_EQ(s.CellLayerB->At(i, 0), 10 * i) << c.name;
        EXPECT_EQ(s.CellLayerC->At(i, 0), 100 + i) << c.name;
        // The second row holds no rooms: identifier -1, the map cell, and nothing else.
        EXPECT_EQ(s.CellLayerA->At(i, 1), -1);
        EXPECT_EQ(s.CellLayerB->At(i, 1), 10 * i + 1);
        EXPECT_FALSE(s.CellFlags->At(i, 1));
        EXPECT_EQ(s.CellLayerC->At(i, 1), 0);
        EXPECT_FALSE(s.CellContents->At(i, 1).has_value());
    }
}

// Kind 9 keeps its contents regardless of actors, so the object list is what differs between the
// two rooms. The flag is set even where there is no list to record; an empty list gives a record
// of zero entries.
TEST_F(PlayerProfileCapture, ARoomWithoutAnObjectListKeepsNoContentsButAnEmptyListIsKept) {
    ScriptFloor(2, 1);
    Place(0, 0, MakeRoom(9, 0));
    Place(1, 0, MakeRoom(9, 1)).objects.emplace();

    profile.CaptureRunSnapshot();

    EXPECT_TRUE(profile.Snapshot.CellFlags->At(0, 0));
    EXPECT_FALSE(profile.Snapshot.CellContents->At(0, 0).has_value());
    EXPECT_EQ(profile.Snapshot.CellContents->At(1, 0), std::optional(RoomContentsRecord(0)));
}

TEST_F(PlayerProfileCapture, FloorValuesFindTheLastVisitedMatch) {
    // Visited j outer, i inner: (2, 0) comes before (0, 1), so the room at (0, 1) wins each search.
    Floor& floor = ScriptFloor(3, 2);
    // The safe position ends up in StartX and StartY, and the current room in RoomX and RoomY.
    floor.lastSafePosition = fw::Vec2f(168.5f, 104.25f);
    floor.currentRoomX = 2;
    floor.currentRoomY = 1;
    // Both rooms with subKind 2 match three searches: the subKind search behind FloorValue0 and 1,
    // the featureBCell search behind 4 and 5, and the featureACell search behind 8 and 9. Their
    // cells and kinds differ, so the results tell which room won.
    Room& firstShop = Place(2, 0, MakeRoom(5, 1));
    firstShop.subKind = 2;
    firstShop.featureBCell = {3, 4};
    // Kind 0 here against 3 in the later room makes FloorFlag show which one it was taken from: it
    // is true for a winner of kind 0.
    firstShop.featureBKind = 0;
    firstShop.featureACell = {5, 6};
    Room& lastShop = Place(0, 1, MakeRoom(5, 2));
    lastShop.subKind = 2;
    lastShop.featureBCell = {7, 8};
    lastShop.featureBKind = 3;
    lastShop.featureACell = {9, 10};
    // The single room with subKind 1 is the match behind FloorValue2 and 3.
    Place(1, 0, MakeRoom(5, 3)).subKind = 1;
    // Half-set feature cells count as none.
    Room& halfSet = Place(1, 1, MakeRoom(0, 4));
    // Room (1, 1) is visited after (0, 1), so it would take over both feature searches if one set
    // coordinate were enough.
    halfSet.featureBCell = {-1, 2};
    halfSet.featureACell = {2, -1};

    profile.CaptureRunSnapshot();

    const RunSnapshot& s = profile.Snapshot;
    EXPECT_EQ(s.StartX, 168.5f);
    EXPECT_EQ(s.StartY, 104.25f);
    EXPECT_EQ(s.RoomX, 2);
    EXPECT_EQ(s.RoomY, 1);
    EXPECT_EQ(std::pair(s.FloorValue0, s.FloorValue1), std::pair(0, 1));
    EXPECT_EQ(std::pair(s.FloorValue2, s.FloorValue3), std::pair(1, 0));
    EXPECT_EQ(std::pair(s.FloorValue4, s.FloorValue5), std::pair(0, 1));
    EXPECT_EQ(std::pair(s.FloorValue6, s.FloorValue7), std::pair(7, 8));
    EXPECT_FALSE(s.FloorFlag) << "the winning secret spot has something to reveal";
    EXPECT_EQ(std::pair(s.FloorValue8, s.FloorValue9), std::pair(0, 1));
    EXPECT_EQ(std::pair(s.FloorValue10, s.FloorValue11), std::pair(9, 10));

    // The grid still owns this room, so the change reaches the next capture and turns the flag on.
    lastShop.featureBKind = 0;
    profile.CaptureRunSnapshot();
    EXPECT_TRUE(profile.Snapshot.FloorFlag);
}

// A room coordinate of -1 tells "no match" apart from a match at (0, 0). The kind 5 room with
// subKind 0 fits neither subKind search, and the feature cells of both rooms are left at their
// defaults, which count as none.
TEST_F(PlayerProfileCapture, FloorValuesWithoutMatchesAreMinusOneAndTheirCellsZero) {
    ScriptFloor(2, 2);
    Place(0, 0, MakeRoom(0, 0));
    Place(1, 1, MakeRoom(5, 1)).subKind = 0;

    profile.CaptureRunSnapshot();

    const RunSnapshot& s = profile.Snapshot;
    for (const std::int32_t value :
         {s.FloorValue0, s.FloorValue1, s.FloorValue2, s.FloorValue3, s.FloorValue4, s.FloorValue5, s.FloorValue8,
          s.FloorValue9}) {
        EXPECT_EQ(value, -1);
    }
    for (const std::int32_t value : {s.FloorValue6, s.FloorValue7, s.FloorValue10, s.FloorValue11}) {
        EXPECT_EQ(value, 0);
    }
    EXPECT_FALSE(s.FloorFlag);
}

// Two rooms of kind 5 and kind 0 receive the same five objects, so the differences between their
// records come from the room kind alone.
TEST_F(PlayerProfileCapture, AnObjectsRoomKeepsEachOfferAndOtherRoomsOnlyKindAndPlace) {
    ScriptFloor(2, 1);
    const auto fill = [](Room& room) {
        room.objects.emplace();
        // A null object still takes up an entry, with kind -1 and a zero position, so the later
        // objects keep their indices.
        room.objects->push_back(nullptr);
        // A finished object is stored like a null one: its kind becomes -1 and its position (1, 2)
        // is dropped.
        room.objects->push_back(MakeObject(30, 1.0f, 2.0f, InteractiveObject::FinishedState));
        auto offer = MakeObject(55, 3.5f, 4.5f);
        // The first argument comes back as EntryValues, the list after it as EntryLists, the four
        // numbers as EntryParamA to EntryParamD and the last three lists as the triples.
        offer->RestoreSaved(1, List({55, 61, 70}), 2, 3, 4, 5, List({1, 2, 3}), List({4, 5, 6}),
                            List({7, 8, 9}));
        room.objects->push_back(std::move(offer));
        // Option lists that do not make triples are not kept; the alternatives are.
        auto uneven = MakeObject(56, 6.0f, 7.0f);
        // Lists of lengths 1, 1 and 2 are not triples, so entry 3 keeps {56} and the parameter 1
        // but has empty triples.
        uneven->RestoreSaved(0, List({56}), 0, 1, 0, 0, List({1}), List({2}), List({3, 4}));
        room.objects->push_back(std::move(uneven));
        auto plain = MakeObject(12, 8.0f, 9.0f, 0);
        room.objects->push_back(std::move(plain));
    };
    fill(Place(0, 0, MakeRoom(5, 0)));
    fill(Place(1, 0, MakeRoom(0, 1)));

    profile.CaptureRunSnapshot();

    RoomContentsRecord shop(5);
    // The entry arrays run in parallel: index 2 is the full offer in each of them, index 3 the
    // uneven one and index 4 the plain object.
    shop.EntryKinds = {-1, -1, 55, 56, 12};
    shop.EntryPositions = {{}, {}, {3.5f, 4.5f}, {6.0f, 7.0f}, {8.0f, 9.0f}};
    shop.EntryValues = {0, 0, 1, 0, 0};
    shop.EntryParamA = {0, 0, 2, 0, 0};
    shop.EntryParamB = {0, 0, 3, 1, 0};
    shop.EntryParamC = {0, 0, 4, 0, 0};
    shop.EntryParamD = {0, 0, 5, 0, 0};
    shop.EntryLists[2] = {55, 61, 70};
    shop.EntryLists[3] = {56};
    shop.EntryTriplesA[2] = {1, 2, 3};
    shop.EntryTriplesB[2] = {4, 5, 6};
    shop.EntryTriplesC[2] = {7, 8, 9};
    EXPECT_EQ(profile.Snapshot.CellContents->At(0, 0), std::optional(shop));

    // Kind 0 stores the kinds and positions, so the values, parameters and lists of objects 55 and
    // 56 stay at the record's defaults.
    RoomContentsRecord plainRoom(5);
    plainRoom.EntryKinds = {-1, -1, 55, 56, 12};
    plainRoom.EntryPositions = shop.EntryPositions;
    EXPECT_EQ(profile.Snapshot.CellContents->At(1, 0), std::optional(plainRoom));

    // What was captured can be stored.
    profile.Snapshot.GameMode = 2;
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    // This checks that writing does not throw; reading the stored run back is left to the save and
    // load test.
    EXPECT_NO_THROW(profile.Snapshot.Write(writer));
}

TEST_F(PlayerProfileCapture, ACaptureOfAFloorWithAGridIsResumable) {
    ScriptFloor(1, 1);
    Place(0, 0, MakeRoom(0, 0));
    profile.Health = 3;
    profile.GameMode = 2;

    profile.CaptureRunSnapshot();

    EXPECT_TRUE(profile.Snapshot.HasData());
}

// The first capture has both grids and fills the snapshot, so that values left over from it would
// show in the captures that follow.
TEST_F(PlayerProfileCapture, WithoutARoomGridTheRunIsKeptButCannotBeResumed) {
    Floor& floor = ScriptFloor(1, 1);
    Place(0, 0, MakeRoom(0, 0)).featureBCell = {1, 1};
    floor.lastSafePosition = fw::Vec2f(5.0f, 6.0f);
    profile.Health = 4;
    profile.GameMode = 3;
    profile.Currency = 250;
    profile.RunFlagLevels[3] = 0;
    profile.CaptureRunSnapshot();
    ASSERT_TRUE(profile.Snapshot.HasData());

    // The capture replaces the stored run whole, grids and floor values included.
    for (const bool withoutRooms : {true, false}) {
        // Both grids are rebuilt on each pass and then one is removed: the rooms on the first
        // pass, the map cells on the second. Missing either one is enough to make the run
        // impossible to resume.
        TearDown();
        ScriptFloor(1, 1);
        if (withoutRooms) {
            floor.rooms.reset();
        } else {
            floor.mapCells.reset();
        }
        // This has to follow TearDown, which zeroes the position. With (5, 6) set, a StartX of 0
        // proves that the position was not captured.
        floor.lastSafePosition = fw::Vec2f(5.0f, 6.0f);
        profile.CaptureRunSnapshot();

        const RunSnapshot& s = profile.Snapshot;
        EXPECT_FALSE(s.HasData());
        EXPECT_FALSE(s.CellLayerA || s.CellLayerB || s.CellFlags || s.CellLayerC || s.CellContents);
        EXPECT_EQ(s.StartX, 0.0f);
        EXPECT_EQ(s.StartY, 0.0f);
        EXPECT_EQ(s.RoomX, -1);
        EXPECT_EQ(s.RoomY, -1);
        // Without a grid the searches do not run, so this stays at 0; a search that ran and found
        // no match would leave -1.
        EXPECT_EQ(s.FloorValue4, 0);
        EXPECT_EQ(s.FloorValue6, 0);
        // The run's own fields are captured even though the floor part is not.
        EXPECT_EQ(s.Health, 4);
        EXPECT_EQ(s.GameMode, 3);
        EXPECT_EQ(s.Currency, 250);
        EXPECT_EQ(s.RunFlagLevels, profile.RunFlagLevels);
    }
}

// Every run field set apart from its default, so a field the copies miss shows.
void FillRunFields(PlayerProfile& p) {
    p.RunSeed = 77;
    p.Health = 5;
    p.MaxHealth = 9;
    p.GuardPoints = 2;
    p.GuardCapacity = 3;
    p.AssistNoticePending = true;
    p.AssistActive = true;
    p.BonusCurrency = 120;
    p.Currency = 3400;
    p.UpgradeCurrency = 56;
    p.FloorNumber = 2;
    p.FloorCycle = 3;
    p.SpecialMeter = 42.5f;
    p.StatLevel0 = 1;
    p.Gauge = 0.75f;
    p.Level = 6;
    p.SlotKind = 11;
    p.LevelEntries[0] = 7;
    // Index 25 is the last of the 26 entries, and the largest 32-bit value shows a copy that
    // narrows or changes sign.
    p.LevelEntries[25] = 0xFFFFFFFFu;
    p.StatLevel1 = 2;
    p.StatLevel2 = 3;
    p.StatLevel3 = 4;
    p.StatLevel4 = 5;
    p.StatLevel5 = 6;
    p.StatLevel6 = 7;
    p.SlotId0 = 1;
    p.SlotId1 = 4;
    p.SlotId2 = 9;
    // The shifted 1 has to be 64 bits wide, because bit 44 does not fit in a 32-bit int. Bits 3
    // and 44 pair with the two levels set below, 44 being the last index of the 45 levels.
    p.RunFlags = (std::uint64_t{1} << 44) | (std::uint64_t{1} << 3);
    p.RunFlagLevels[3] = 0;
    p.RunFlagLevels[44] = 1;
    p.RunCounterA = 8;
    p.EventValue = 9;
    p.HealProgress = 700;
    p.RunRandomFactor = 0.3f;
    p.RunRandomPick = 4;
    p.StreakCount = 6;
    p.GameMode = 5;
    p.RunTime = 612.5f;
    p.DisplayTimer = 1.5f;
    p.AuxTimer = 0.25f;
    p.SelectionsActive = true;
    p.RunMarkers = {false, true, true};
    p.RunTally0 = 10;
    p.RunTally1 = 11;
    p.RunTally2 = 12;
    p.RunTally3 = 13;
    p.RunTally4 = 14;
    p.RunTally5 = 15;
    p.RunScore = 1234.5f;
    p.AchievementBlockA = true;
    p.AchievementBlockB = true;
    p.RunCounterB = 16;
    p.RunConditionA = true;
    p.RunConditionB = true;
}

// The comparison is generated from the run field list, so a field added there is checked here
// without an edit. FillRunFields is written by hand and needs the new field added, or the
// comparison may see two equal defaults.
void ExpectSameRunFields(const PlayerProfile& actual, const PlayerProfile& expected) {
#define STONEWAKE_EXPECT_RUN_FIELD(type, name) EXPECT_EQ(actual.name, expected.name) << #name;
    STONEWAKE_RUN_FIELDS(STONEWAKE_EXPECT_RUN_FIELD)
#undef STONEWAKE_EXPECT_RUN_FIELD
}

TEST_F(PlayerProfileCapture, ARestoreBringsBackEveryRunFieldCaptured) {
    PlayerProfile original;
    FillRunFields(original);
    // No grid is scripted here; the run fields are captured without one, which is all this test
    // needs.
    original.CaptureRunSnapshot();

    // A restore fits the markers to the number the profile already holds, so it needs three slots
    // to take back the three markers of FillRunFields.
    profile.RunMarkers = {false, false, false};
    // Handing over just the snapshot means that the run fields can reach this profile through the
    // restore alone.
    profile.Snapshot = original.Snapshot;
    profile.RestoreRunSnapshot();

    ExpectSameRunFields(profile, original);
    EXPECT_EQ(profile.Snapshot, original.Snapshot) << "the stored run stays after a restore";
}

TEST_F(PlayerProfileCapture, ACapturedRunSurvivesSaveAndLoad) {
    // Empties the slot first, so that data left there by another test cannot take part.
    PlatformServices::Instance().SetSlot2Data(std::vector<std::uint8_t>{});
    ScriptFloor(2, 2);
    Room& shop = Place(1, 0, MakeRoom(5, 7));
    // With subKind 1 here and the feature cell of the room at (0, 1), the floor values hold real
    // matches too, not just -1 and 0.
    shop.subKind = 1;
    GiveOneObject(shop);
    // All three lists have length 3, as lists that do not make triples would be dropped by the
    // capture.
    shop.objects->front()->RestoreSaved(2, List({60, 61, 62}), 1, 2, 3, 4, List({1, 2, 3}), List({4, 5, 6}),
                                        List({7, 8, 9}));
    Place(0, 1, MakeRoom(0, 3)).featureACell = {4, 5};
    PlayerProfile saved;
    saved.LoadFrom(std::nullopt);
    FillRunFields(saved);
    saved.CaptureRunSnapshot();
    saved.Save(true, false);

    PlayerProfile loaded;
    // Three slots are needed before the restore further down, which keeps the profile's own marker
    // count.
    loaded.RunMarkers = {false, false, false};
    loaded.Load();
    ASSERT_TRUE(loaded.HasResumableRun());
    // Compared before the restore, so a mismatch here points to saving or loading and not to
    // copying the fields back.
    EXPECT_EQ(loaded.Snapshot, saved.Snapshot);
    loaded.RestoreRunSnapshot();
    ExpectSameRunFields(loaded, saved);
}

// A restore fits the stored arrays to 26 entries, 45 levels and the profile's own number of
// markers, whatever lengths the snapshot holds. An empty array counts as absent and leaves the
// profile's values alone.
TEST_F(PlayerProfileCapture, ARestoreKeepsTheRunArraysAtTheirLengths) {
    struct Case {
        std::string name;
        std::vector<std::uint32_t> entries;
        std::vector<std::int32_t> levels;
        std::vector<bool> markers;
        std::vector<std::uint32_t> expectedEntries;
        std::vector<std::int32_t> expectedLevels;
        std::vector<bool> expectedMarkers;
    };
    std::vector<std::uint32_t> longEntries(30, 5u);
    std::vector<std::int32_t> longLevels(50, 2);
    // Missing entries become 0: {8, 9} turns into 8, 9 and 24 zeros.
    std::vector<std::uint32_t> shortEntriesPadded(26, 0u);
    shortEntriesPadded[0] = 8u;
    shortEntriesPadded[1] = 9u;
    // Missing levels are padded with -1 and not 0, since 0 is a level that a run can hold.
    std::vector<std::int32_t> shortLevelsPadded(45, -1);
    shortLevelsPadded[0] = 1;
    shortLevelsPadded[1] = 0;
    // These values differ from the stored ones and from the padding, so an array that was left
    // alone can be told from one that was overwritten.
    const std::vector<std::uint32_t> ownEntries(26, 3u);
    const std::vector<std::int32_t> ownLevels(45, 4);
    const std::vector<bool> ownMarkers = {true, false, true, false};
    const std::vector<Case> cases = {
        {"longer arrays are cut", longEntries, longLevels, {true, true, true, true, true, true},
         std::vector<std::uint32_t>(26, 5u), std::vector<std::int32_t>(45, 2), {true, true, true, true}},
        {"shorter arrays are padded", {8u, 9u}, {1, 0}, {true}, shortEntriesPadded, shortLevelsPadded,
         {true, false, false, false}},
        {"absent arrays leave the profile's", {}, {}, {}, ownEntries, ownLevels, ownMarkers},
    };
    for (const Case& c : cases) {
        PlayerProfile p;
        p.LevelEntries = ownEntries;
        p.RunFlagLevels = ownLevels;
        p.RunMarkers = ownMarkers;
        p.Snapshot.LevelEntries = c.entries;
        p.Snapshot.RunFlagLevels = c.levels;
        p.Snapshot.RunMarkers = c.markers;

        p.RestoreRunSnapshot();

        EXPECT_EQ(p.LevelEntries, c.expectedEntries) << c.name;
        EXPECT_EQ(p.RunFlagLevels, c.expectedLevels) << c.name;
        EXPECT_EQ(p.RunMarkers, c.expectedMarkers) << c.name;
    }
}

TEST(PlayerProfileSnapshot, DeductingHealthStopsAtTheLastPoint) {
    PlayerProfile profile;
    profile.Health = 3;
    profile.Snapshot.Health = 3;
    // Starting from 3, the calls give 2, then 1, and the third leaves it at 1.
    const std::vector<std::int32_t> expected = {2, 1, 1};
    for (const std::int32_t health : expected) {
        profile.DeductSnapshotHealth();
        EXPECT_EQ(profile.Snapshot.Health, health);
    }
    EXPECT_EQ(profile.Health, 3) << "only the stored run loses health";

    // A stored health already at 0 stays there; the lower limit does not raise it to 1.
    profile.Snapshot.Health = 0;
    profile.DeductSnapshotHealth();
    EXPECT_EQ(profile.Snapshot.Health, 0);
}

}  // namespace
}  // namespace game
