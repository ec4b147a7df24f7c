/*
 * Starts floors through StartFloor and checks the state this leaves on the Floor singleton and in
 * the player's profile. The fixture prepares what a start reads: sheets in a content bundle, a
 * room library, a profile without a stored run and a seeded generator. Each test then adjusts the
 * profile or the library, calls StartFloor and reads the floor's fields directly. Floor, profile,
 * settings and catalog are singletons, so TearDown puts shared state back before the next test.
 * The last test makes the same call on a worker while its own thread serves the main-thread queue.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <string>
#include <vector>

#include "framework/host/MainThreadDispatch.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/Floor.h"
#include "game/floors/FloorLayoutGenerator.h"
#include "game/floors/Room.h"
#include "game/menus/GameSettings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/Player.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/game/GeneratedRoomLibrary.h"
#include "tests/support/game/RegularActorFlags.h"
#include "tools/harness/TestRoomActor.h"
#include "tools/writers/AssetWriter.h"

namespace game {
namespace {

using testsupport::Template;

// Replaces the shared generator through the reference, so the draws that follow repeat from run to
// run. Init comes after the assignment, because the assignment overwrites the whole generator
// state.
void Seed(std::int32_t seed) {
    TinyMt32Generator& generator = RandomSource::Instance().Generator();
    generator = TinyMt32Generator(seed);
    generator.Init(0);
}

// Floors started the way the game starts them: rooms from a written library, the player's sheet
// loaded through the atlas catalog on headless GL.
class FloorStart : public testsupport::ContentDeviceFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        // Every sheet a room of any level loads on entry, as small blank textures.
        const std::vector<std::uint8_t> sheet = testsupport::AssetWriter::BuildTexture2DAsset(
            0, 16, 16, {std::vector<std::uint8_t>(16 * 16 * 4, 255)}, {});
        // The sheets must be in the bundle before a floor loads them. The same 16 by 16 image,
        // 1024 bytes of 255, serves under each name, since these tests look at no pixels.
        for (std::int32_t set = 0; set < SpriteAtlasCatalog::SetCount; ++set) {
            for (std::int32_t index = 0; index < SpriteAtlasCatalog::SetSizes[static_cast<std::size_t>(set)]; ++index) {
                bundle_.Write(std::string(ContentNames::ContentRoot) + "/" + ContentNames::AtlasSheetName(set, index) +
                                  ".asset",
                              sheet);
            }
        }
        SpriteAtlasCatalog::Instance().SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        testsupport::FillRegularActorFlags(
            {std::vector<bool>{false, false, false}, {false, true}, {false, false, false, false}});
        // The maker is static and outlives the fixture, so TearDown sets it back to null.
        Room::SetActorMakers(testsupport::StandInRegularActor, nullptr);
        // Read before the next line overwrites it; TearDown restores this value.
        savedTutorial_ = GameSettings::Instance().TutorialMode();
        GameSettings::Instance().SetTutorialMode(PlayerProfile::IntroductionCompleted);
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        // Without a snapshot and with the saved-run flag down, StartFloor has nothing to resume.
        // The resume test captures its own run later.
        profile.ClearRunSnapshot();
        profile.HasSavedRun = false;
        profile.RunMarkers.assign(4, false);
        profile.DiscoveryTemplates.assign(7, 0);
        profile.GameMode = 2;
        profile.MaxHealth = profile.Health = 5;
        // Both tallies start at zero so that a test can compare them with exact counts after one
        // start.
        profile.RunTally3 = profile.RunTally4 = 0;
        testsupport::ReadLibrary(testsupport::GeneratedLibrary());
        FloorLayoutGenerator::Instance().ResetParameters();
        Seed(5);
    }
    // The floor outlives the fixture, so its player and grids are dropped first, while the catalog
    // and the device still exist. The base TearDown runs last for the same reason.
    void TearDown() override {
        floor.player.reset();
        floor.rooms.reset();
        floor.mapCells.reset();
        floor.roomDistances.reset();
        Room::SetActorMakers(nullptr, nullptr);
        testsupport::FillRegularActorFlags({});
        testsupport::ReadLibrary({});
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.HasSavedRun = false;
        profile.GameMode = 0;
        GameSettings::Instance().SetTutorialMode(savedTutorial_);
        // Comes after the tutorial mode is put back, so no save request is left standing from that
        // call or from the test itself.
        GameSettings::Instance().SetNeedsSave(false);
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        ContentDeviceFixture::TearDown();
    }

    // The base level's two rooms, (0, 0) and (0, 1), of the given kinds.
    static void BaseLevelOf(std::int32_t first, std::int32_t second) {
        testsupport::RoomFileWriter::Buckets buckets = testsupport::GeneratedLibrary();
        // Replaces bucket 1 whole, so its two templates are the ones named here, while the other
        // buckets keep their generated rooms. Call this before StartFloor, which works from the
        // library as last read.
        buckets[1] = {Template(1, first, 0), Template(1, second, 0)};
        testsupport::ReadLibrary(buckets);
        PlayerProfile::Instance().GameMode = 1;
    }

    Floor& floor = Floor::Instance();
    std::int32_t savedTutorial_ = 0;
};

TEST_F(FloorStart, ANewFloorIsReadyInItsStartRoomAndArriving) {
    PlayerProfile::Instance().GameMode = 2;
    // Leftovers of an earlier floor: three raised flags and state 6. The checks at the end of the
    // test show that StartFloor clears them itself.
    floor.mapOpen = floor.pauseOpen = floor.runEnded = true;
    floor.floorState = 6;
    floor.StartFloor();

    EXPECT_TRUE(floor.IsReady());
    ASSERT_TRUE(floor.rooms.has_value());
    ASSERT_NE(floor.CurrentRoom(), nullptr);
    EXPECT_EQ(floor.CurrentRoom()->Kind(), 1);
    EXPECT_EQ(floor.mapCells->At(floor.currentRoomX, floor.currentRoomY), Floor::CellVisited);
    EXPECT_EQ(floor.mapCells->Width(), floor.rooms->Width());
    EXPECT_EQ(floor.roomSlotCount, floor.rooms->Width() * floor.rooms->Height());
    EXPECT_EQ(static_cast<std::int32_t>(floor.searchStack.size()), floor.roomSlotCount);
    ASSERT_NE(floor.GetPlayer(), nullptr);
    EXPECT_EQ(floor.GetPlayer()->GetPosition().X, 168.0f);
    EXPECT_EQ(floor.lastSafePosition, fw::Vec2f(168.0f, 104.0f)) << "taken before the player is set down";
    EXPECT_EQ(floor.transitionPhase, 2);
    EXPECT_EQ(floor.arrivalTimer, 0.3f);
    EXPECT_TRUE(floor.enteredFromMap);
    // The variant may be either value, so the check does not depend on the seed.
    EXPECT_TRUE(floor.floorVariant == 1 || floor.floorVariant == 2);
    EXPECT_EQ(floor.calmFrom, -1.0f);
    EXPECT_EQ(floor.targetRoomCount, 1) << "level 2 asks for one target room";
    EXPECT_FALSE(floor.mapOpen);
    EXPECT_FALSE(floor.pauseOpen);
    EXPECT_FALSE(floor.runEnded);
    EXPECT_EQ(floor.floorState, 0);
    // Slots of the grid may be empty, so the expected tally is counted from the rooms present and
    // not taken from width times height.
    std::int32_t rooms = 0;
    for (std::int32_t x = 0; x < floor.rooms->Width(); ++x) {
        for (std::int32_t y = 0; y < floor.rooms->Height(); ++y) {
            rooms += floor.rooms->At(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(PlayerProfile::Instance().RunTally4, rooms) << "the rooms of the floor are met";
    EXPECT_EQ(PlayerProfile::Instance().RunTally3, 1) << "and the first one visited";
}

// The base level's fixed pair of rooms with the kinds of the case: where the floor begins, which
// cells the map shows, and which rooms count as seals.
TEST_F(FloorStart, TheStartRoomIsTheLastOfTheWalkOrAFallbackAndHiddenRoomsStayOffTheMap) {
    // One pair of room kinds and what the start makes of it. A startY or secondCell of -1 skips
    // that check, because the case leaves the start room open.
    struct Case {
        const char* name;
        std::int32_t first;
        std::int32_t second;
        std::int32_t startY;  // -1: either room
        std::int32_t secondCell;
        std::int32_t seals;
    };
    // With kinds 2 and 0 there is no start room: the floor falls back to the plain room at (0, 1),
    // and the kind 2 room still counts as one seal. With 1 and 9 the floor starts at (0, 0), and
    // the hidden neighbour's cell stays CellNone where a kind 2 neighbour would read CellUnseen.
    const Case cases[] = {
        {"two start rooms", 1, 1, 1, Floor::CellVisited, 0},
        {"a hidden room", 1, 9, 0, Floor::CellNone, 0},
        {"a seal room", 1, 2, 0, Floor::CellUnseen, 1},
        {"no start room", 2, 0, 1, Floor::CellVisited, 1},
        {"neither start nor plain room", 5, 6, -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass reads a new library and starts over the floor of the pass before, so a count
        // carried over would show up in the next case.
        BaseLevelOf(c.first, c.second);
        floor.StartFloor();
        ASSERT_NE(floor.CurrentRoom(), nullptr);
        EXPECT_EQ(floor.currentRoomX, 0);
        if (c.startY >= 0) {
            EXPECT_EQ(floor.currentRoomY, c.startY);
        }
        if (c.secondCell >= 0) {
            EXPECT_EQ(floor.mapCells->At(0, 1), c.secondCell);
        }
        EXPECT_EQ(floor.targetRoomCount, c.seals);
        EXPECT_EQ(PlayerProfile::Instance().RunTally4, 0) << "the base level counts no rooms";
    }
}

// A stored run resumes on its room and its map; a stored map of another size, or a room position
// where no room stands, gives a fresh floor and leaves the stored run as it was.
TEST_F(FloorStart, AResumedRunTakesTheStoredRoomAndMapUnlessTheyDoNotFit) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.GameMode = 2;
    floor.StartFloor();
    const std::int32_t startX = floor.currentRoomX;
    const std::int32_t startY = floor.currentRoomY;
    // Another room of the floor, visited, where the run is stored.
    std::int32_t roomX = -1;
    std::int32_t roomY = -1;
    std::int32_t emptyX = -1;
    std::int32_t emptyY = -1;
    for (std::int32_t x = 0; x < floor.rooms->Width(); ++x) {
        for (std::int32_t y = 0; y < floor.rooms->Height(); ++y) {
            const bool start = x == startX && y == startY;
            // Keeps the first room that is not the start, while the empty slot below is
            // overwritten and ends as the last one found. Any of either would do.
            if (floor.rooms->At(x, y) && !start && roomX < 0) {
                roomX = x;
                roomY = y;
            }
            if (!floor.rooms->At(x, y)) {
                emptyX = x;
                emptyY = y;
            }
        }
    }
    // The positions index the grids further down, so the test stops here if the layout has no
    // second room or no empty slot.
    ASSERT_GE(roomX, 0);
    ASSERT_GE(emptyX, 0);
    // The run is moved by hand to the other room. This has to precede CaptureRunSnapshot, which
    // takes the room, the map and the safe position from the floor.
    floor.currentRoomX = roomX;
    floor.currentRoomY = roomY;
    floor.mapCells->At(roomX, roomY) = Floor::CellVisited;
    floor.lastSafePosition = {100.0f, 60.0f};
    profile.CaptureRunSnapshot();
    profile.HasSavedRun = true;
    ASSERT_TRUE(profile.CanResumeRun());
    // A copy, so that each damaged case below can begin from the intact run.
    const RunSnapshot stored = profile.Snapshot;

    // Another seed, so that agreement with the stored run cannot come from repeating the first
    // floor's draws.
    Seed(99);
    floor.StartFloor();
    EXPECT_TRUE(floor.resumedFloor);
    EXPECT_EQ(floor.currentRoomX, roomX);
    EXPECT_EQ(floor.currentRoomY, roomY);
    EXPECT_EQ(floor.GetPlayer()->GetPosition().X, 100.0f);
    for (std::int32_t x = 0; x < floor.mapCells->Width(); ++x) {
        for (std::int32_t y = 0; y < floor.mapCells->Height(); ++y) {
            // Entering a room can change the map cells beside it, so the four direct neighbours
            // are left out. For room (2, 3), cell (1, 3) is at distance 1 and skipped, while (1,
            // 2) is at distance 2 and compared.
            const bool neighbour = std::abs(x - roomX) + std::abs(y - roomY) == 1;
            if (!neighbour) {
                EXPECT_EQ(floor.mapCells->At(x, y), stored.CellLayerB->At(x, y)) << x << "," << y;
            }
        }
    }

    // The lambdas capture nothing and so convert to this plain function pointer. They edit the
    // snapshot in place.
    struct Damage {
        const char* name;
        void (*apply)(RunSnapshot&, std::int32_t, std::int32_t);
    };
    const Damage damages[] = {
        {"a map of another size",
         [](RunSnapshot& s, std::int32_t, std::int32_t) {
             s.CellLayerB = CellGrid<std::int32_t>(s.CellLayerB->Width() + 1, s.CellLayerB->Height());
         }},
        {"a room position without a room",
         [](RunSnapshot& s, std::int32_t x, std::int32_t y) {
             s.RoomX = x;
             s.RoomY = y;
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Restores the intact run first, so that the second damage does not add to the first.
        profile.Snapshot = stored;
        d.apply(profile.Snapshot, emptyX, emptyY);
        // Taken after the damage and before the start, so the comparison below shows whether
        // StartFloor wrote to the snapshot.
        const RunSnapshot damaged = profile.Snapshot;
        floor.StartFloor();
        ASSERT_NE(floor.CurrentRoom(), nullptr);
        EXPECT_EQ(floor.CurrentRoom()->Kind(), 1) << "a fresh floor starts in its start room";
        EXPECT_EQ(floor.GetPlayer()->GetPosition().X, 168.0f);
        EXPECT_TRUE(profile.Snapshot == damaged) << "the stored run stays";
    }
}

// As the start-floor task: on a worker, with the player's sheet, the rooms' content and the sound
// calls handed to the main thread, which drains them between its frames.
TEST_F(FloorStart, OnAWorkerTheGlWorkRunsOnTheMainThread) {
    PlayerProfile::Instance().GameMode = 2;
    // Must run on this thread before the worker starts, so that the worker's calls are told apart
    // from main-thread ones.
    fw::MainThreadDispatch::RecordMainThread();
    std::atomic<bool> done{false};
    std::exception_ptr error;
    // An exception leaving a thread function ends the process, so it is carried out in error and
    // checked after the join.
    std::thread worker([&] {
        try {
            floor.StartFloor();
        } catch (...) {
            error = std::current_exception();
        }
        // Stands outside the try, so it is reached after a failure too; otherwise the loop below
        // would never end.
        done.store(true, std::memory_order_release);
    });
    std::int32_t drains = 0;
    // The queue is served while the worker runs, and the join waits until done is set. Joining
    // first would leave the worker's queued calls without a thread to run them.
    while (!done.load(std::memory_order_acquire)) {
        fw::MainThreadDispatch::RunQueued();
        ++drains;
        std::this_thread::yield();
    }
    worker.join();
    ASSERT_FALSE(error);
    // One pass or more means the worker was still busy when the loop first looked.
    EXPECT_GE(drains, 1);
    EXPECT_TRUE(floor.IsReady());
    EXPECT_NE(SpriteAtlasCatalog::Instance().GetTexture(0, 3), nullptr);
    ASSERT_NE(floor.CurrentRoom(), nullptr);
    EXPECT_EQ(floor.mapCells->At(floor.currentRoomX, floor.currentRoomY), Floor::CellVisited);
}

}  // namespace
}  // namespace game
