/*
 * Generates whole floors from a made-up room library and checks doors, fixed maps, templates taken
 * once per run, resumed floors and the library check. The generator, room library, random source,
 * profile and settings are shared singletons, so the fixture fills them before each test and puts
 * them back afterwards. A test seeds the random source, sets up the profile and calls
 * GenerateFloor; the profile's run markers carry over from one floor to the next. For a resume, a
 * finished floor is copied into the profile's snapshot, and the next GenerateFloor call rebuilds
 * it instead of drawing a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "game/data/DataFileError.h"
#include "game/data/TemplateBDatabase.h"
#include "game/floors/Floor.h"
#include "game/floors/FloorLayoutGenerator.h"
#include "game/floors/Room.h"
#include "game/floors/RoomLibrary.h"
#include "game/menus/GameSettings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "tests/support/game/GeneratedRoomLibrary.h"
#include "tests/support/game/RegularActorFlags.h"
#include "tools/harness/TestRoomActor.h"
#include "tools/writers/RoomFileWriter.h"

namespace game {
namespace {

using Generator = FloorLayoutGenerator;
using testsupport::RoomFileWriter;
using testsupport::RoomRecordBuilder;
using Group = RoomRecordBuilder::Group;
using testsupport::AllDoors;
using testsupport::GeneratedBucket;
using testsupport::GeneratedLibrary;
using testsupport::ReadLibrary;
using testsupport::Slot;
using testsupport::Template;

// Replaces the shared generator, so draws made earlier have no effect on the next floor. Call it
// directly before GenerateFloor, since a draw in between shifts everything after it.
void Seed(std::int32_t seed) {
    TinyMt32Generator& generator = RandomSource::Instance().Generator();
    generator = TinyMt32Generator(seed);
    generator.Init(0);
}

// Loads the shared library and profile for each test. Whatever SetUp or a test changes in them has
// to be undone in TearDown, because the singletons outlive the fixture and the next test would
// start from them.
class FloorGenerationTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::FillRegularActorFlags(
            {std::vector<bool>{false, false, false}, {false, true}, {false, false, false, false}});
        Room::SetActorMakers(testsupport::StandInRegularActor, nullptr);
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        // Both lists need their full size here: a test writes entry 6 of DiscoveryTemplates
        // directly, and markers 1 and 2 are set when target templates are taken.
        profile.RunMarkers.assign(4, false);
        profile.DiscoveryTemplates.assign(7, 0);
        profile.GameMode = 2;
        savedTutorial_ = GameSettings::Instance().TutorialMode();
        ReadLibrary(GeneratedLibrary());
        Generator::Instance().ResetParameters();
    }
    void TearDown() override {
        Room::SetActorMakers(nullptr, nullptr);
        testsupport::FillRegularActorFlags({});
        ReadLibrary({});
        PlayerProfile::Instance().ResetToDefaults();
        // A saved run left behind could make a later GenerateFloor call resume it instead of
        // generating.
        PlayerProfile::Instance().HasSavedRun = false;
        GameSettings::Instance().SetTutorialMode(savedTutorial_);
    }

    // Door sides are single bits: 1 is left, 2 right, 4 up and 8 down, with y growing downwards. A
    // mask of 5 therefore opens left and up.
    static fw::IntPoint2 Step(std::int32_t side) {
        switch (side) {
            case 1: return {-1, 0};
            case 2: return {1, 0};
            case 4: return {0, -1};
            default: return {0, 1};
        }
    }
    static std::int32_t Opposite(std::int32_t side) { return side == 1 ? 2 : side == 2 ? 1 : side == 4 ? 8 : 4; }
    // Returns null outside the grid as well as for an empty cell, so a room at the edge needs no
    // special case. The grid keeps the room; the pointer must not outlive it.
    static const Room* At(const Generator::RoomGrid& rooms, std::int32_t x, std::int32_t y) {
        return x < 0 || y < 0 || x >= rooms.Width() || y >= rooms.Height() ? nullptr : rooms.At(x, y).get();
    }

    std::int32_t savedTutorial_ = 0;
};

std::string DoorText(const Room& room) { return "template " + std::to_string(room.TemplateIndex()); }

// Every created room's doors match its neighbours': a door leads to a room that has the door back,
// the room behind the seal opens only to its sealed room, and a hidden room's door is hidden in the
// room beside it, not in the hidden room.
TEST_F(FloorGenerationTest, GeneratedFloorsHaveMatchingDoorsOnEveryLevelOverManySeeds) {
    Generator& generator = Generator::Instance();
    // Levels 1 and 4 are left out because they have fixed maps, which the corridor test checks.
    for (const std::int32_t level : {0, 2, 3, 5, 6, 7}) {
        PlayerProfile::Instance().GameMode = level;
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            // Kind-2 templates are used up by setting markers, so without this reset later seeds
            // would run out of target rooms.
            PlayerProfile::Instance().RunMarkers.assign(4, false);
            // The level is smaller than 7919, so each pair of level and seed starts from its own
            // value: level 7 with seed 2 gives 15845.
            Seed(static_cast<std::int32_t>(seed * 7919u + static_cast<std::uint32_t>(level)));
            const Generator::RoomGrid rooms = generator.GenerateFloor(level, 12, Floor::TargetRoomCount(level));
            std::int32_t count = 0;
            for (std::int32_t x = 0; x < rooms.Width(); ++x) {
                for (std::int32_t y = 0; y < rooms.Height(); ++y) {
                    const Room* room = At(rooms, x, y);
                    if (room == nullptr) {
                        continue;
                    }
                    ++count;
                    for (const std::int32_t side : {1, 2, 4, 8}) {
                        const Room* next = At(rooms, x + Step(side).X, y + Step(side).Y);
                        const bool door = (room->OpenDoorMask() & side) != 0;
                        const bool back = next != nullptr && (next->OpenDoorMask() & Opposite(side)) != 0;
                        // A door towards an empty cell fails here too, as back is false when next
                        // is null. The checks below rely on this: past it, an open door means next
                        // can be dereferenced.
                        ASSERT_EQ(door, back)
                            << "level " << level << " seed " << seed << " " << DoorText(*room) << " side " << side;
                        // On the last level a target cell may hold a room behind the seal.
                        if (door && room->Kind() == 3 && level != 7) {
                            EXPECT_EQ(next->Kind(), 4);
                        }
                        if (door && next->Kind() == 9) {
                            EXPECT_TRUE(room->DoorOnSide(side)->IsHidden());
                            EXPECT_FALSE(next->DoorOnSide(Opposite(side))->IsHidden());
                        }
                        if (door && room->Kind() == 4 && next->Kind() == 3) {
                            EXPECT_TRUE(room->DoorOnSide(side)->IsSealed());
                        }
                    }
                }
            }
            EXPECT_GE(count, 5) << "level " << level << " seed " << seed;
        }
    }
}

TEST_F(FloorGenerationTest, GuidedLevelIsItsFixedCorridor) {
    PlayerProfile::Instance().GameMode = 4;
    const Generator::RoomGrid rooms = Generator::Instance().GenerateFloor(4, 12, 1);
    ASSERT_EQ(rooms.Width(), 4);
    ASSERT_EQ(rooms.Height(), 4);
    // The corridor in walking order, so index i is both the template and the place along the path.
    // Each mask joins neighbours in the list: room 3 at (2, 2) has 10 = 8 + 2, down to room 2 and
    // right to room 4.
    const std::array<fw::IntPoint2, 9> cells{{{0, 3}, {1, 3}, {2, 3}, {2, 2}, {3, 2}, {3, 1}, {3, 0}, {2, 0}, {1, 0}}};
    const std::array<std::int32_t, 9> doors{2, 3, 5, 10, 5, 12, 9, 3, 2};
    std::int32_t count = 0;
    for (std::int32_t x = 0; x < 4; ++x) {
        for (std::int32_t y = 0; y < 4; ++y) {
            count += rooms.At(x, y) ? 1 : 0;
        }
    }
    // Rules out a tenth room, which the loop over the list would miss. The twelve rooms asked for
    // have no effect on this level.
    EXPECT_EQ(count, 9);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Room* room = rooms.At(cells[i].X, cells[i].Y).get();
        ASSERT_NE(room, nullptr) << i;
        EXPECT_EQ(room->TemplateIndex(), static_cast<std::int32_t>(i));
        EXPECT_EQ(room->OpenDoorMask(), doors[i]) << i;
    }

    PlayerProfile::Instance().GameMode = 1;
    const Generator::RoomGrid base = Generator::Instance().GenerateFloor(1, 12, 1);
    ASSERT_EQ(base.Width(), 1);
    ASSERT_EQ(base.Height(), 2);
    EXPECT_EQ(base.At(0, 0)->TemplateIndex(), 0);
    EXPECT_EQ(base.At(0, 1)->TemplateIndex(), 1);
}

// Levels above the last generate as the last level, from its bucket; below the first as the first.
TEST_F(FloorGenerationTest, LevelsOutsideTheBucketsGenerateFromTheNearestOne) {
    for (const auto& [asked, bucket] : {std::pair{9, 7}, std::pair{-3, 0}}) {
        Seed(11);
        const Generator::RoomGrid rooms = Generator::Instance().GenerateFloor(asked, 10, 1);
        std::int32_t count = 0;
        for (std::int32_t x = 0; x < rooms.Width(); ++x) {
            for (std::int32_t y = 0; y < rooms.Height(); ++y) {
                if (rooms.At(x, y)) {
                    EXPECT_EQ(rooms.At(x, y)->Level(), bucket) << asked;
                    ++count;
                }
            }
        }
        EXPECT_GE(count, 5) << asked;
    }
}

// Kind-2 templates are taken once per run: their marker is set and later floors no longer offer them.
TEST_F(FloorGenerationTest, TargetTemplateIsNotOfferedAgainInTheRun) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.GameMode = 3;
    Seed(static_cast<std::int32_t>(99u));
    std::vector<std::int32_t> targets;
    // Three floors with two target cells each ask for more target rooms than the two templates can
    // fill. The markers are not reset between floors, since they are what ends the offer.
    for (std::int32_t floor = 0; floor < 3; ++floor) {
        const Generator::RoomGrid rooms = Generator::Instance().GenerateFloor(3, 10, 2);
        for (std::int32_t x = 0; x < rooms.Width(); ++x) {
            for (std::int32_t y = 0; y < rooms.Height(); ++y) {
                if (rooms.At(x, y) && rooms.At(x, y)->Kind() == 2) {
                    targets.push_back(rooms.At(x, y)->TemplateIndex());
                }
            }
        }
    }
    // Templates 3 and 11 (markers 1 and 2), each once; a later target cell takes an ordinary room.
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<std::int32_t>{3, 11}));
    EXPECT_TRUE(profile.IsRunMarkerSet(1));
    EXPECT_TRUE(profile.IsRunMarkerSet(2));
}

// On the last level a target cell takes the second template behind the seal unless progress entry 6
// is completed and the fill progress is still below its goal.
TEST_F(FloorGenerationTest, LastLevelTargetCellTakesTheSecondRoomBehindTheSeal) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.GameMode = 7;
    for (const bool open : {false, true}) {
        profile.RunMarkers.assign(4, false);
        // Entry 6 is the only input that differs between the passes: both use seed 5 and a
        // progress of 10 against a goal of 50. With the entry at 2 the target cell keeps its
        // kind-2 room; with 0 it becomes template 10 behind the seal.
        profile.DiscoveryTemplates[6] = open ? 2 : 0;
        profile.PlanThreshold = 50;
        profile.PlanCounter = 10;
        Seed(static_cast<std::int32_t>(5u));
        const Generator::RoomGrid rooms = Generator::Instance().GenerateFloor(7, 10, 1);
        std::vector<std::int32_t> behindSeal;
        std::int32_t targetRooms = 0;
        for (std::int32_t x = 0; x < rooms.Width(); ++x) {
            for (std::int32_t y = 0; y < rooms.Height(); ++y) {
                const Room* room = rooms.At(x, y).get();
                if (room && room->Kind() == 3) {
                    behindSeal.push_back(room->TemplateIndex());
                }
                targetRooms += room && room->Kind() == 2 ? 1 : 0;
            }
        }
        if (open) {
            EXPECT_EQ(targetRooms, 1);
            EXPECT_EQ(behindSeal, std::vector<std::int32_t>{4});
        } else {
            EXPECT_EQ(targetRooms, 0);
            std::sort(behindSeal.begin(), behindSeal.end());
            EXPECT_EQ(behindSeal, (std::vector<std::int32_t>{4, 10}));
        }
    }
}

// A snapshot of a generated floor, made the way the run capture reads the floor.
void SaveFloor(const Generator::RoomGrid& rooms, RunSnapshot& snapshot) {
    CellGrid<std::int32_t> templates(rooms.Width(), rooms.Height());
    CellGrid<std::int32_t> encounters(rooms.Width(), rooms.Height());
    for (std::int32_t x = 0; x < rooms.Width(); ++x) {
        for (std::int32_t y = 0; y < rooms.Height(); ++y) {
            // -1 marks a cell without a room, since 0 is a valid template index. Door masks are
            // not stored anywhere in the snapshot made here.
            templates.At(x, y) = rooms.At(x, y) ? rooms.At(x, y)->TemplateIndex() : -1;
            encounters.At(x, y) = rooms.At(x, y) ? rooms.At(x, y)->EncounterValue() : 0;
        }
    }
    snapshot.CellLayerA = templates;
    snapshot.CellLayerB = CellGrid<std::int32_t>(rooms.Width(), rooms.Height());
    snapshot.CellFlags = CellGrid<bool>(rooms.Width(), rooms.Height());
    snapshot.CellLayerC = encounters;
    snapshot.CellContents = CellGrid<std::optional<RoomContentsRecord>>(rooms.Width(), rooms.Height());
    // -1 is no cell of the map, so no room of the saved floor is taken for one of the two objects
    // room variants.
    snapshot.FloorValue0 = snapshot.FloorValue1 = snapshot.FloorValue2 = snapshot.FloorValue3 = -1;
    snapshot.Health = 3;
    snapshot.GameMode = 2;
}

TEST_F(FloorGenerationTest, ResumeRebuildsTheSavedFloorAndAnUnfitSnapshotIsLeftAlone) {
    PlayerProfile& profile = PlayerProfile::Instance();
    GameSettings::Instance().SetTutorialMode(PlayerProfile::IntroductionCompleted);
    Seed(static_cast<std::int32_t>(17u));
    const Generator::RoomGrid first = Generator::Instance().GenerateFloor(2, 12, 1);
    SaveFloor(first, profile.Snapshot);
    // The spot and the landmark in two rooms of the saved floor.
    std::vector<fw::IntPoint2> roomsAt;
    for (std::int32_t x = 0; x < first.Width(); ++x) {
        for (std::int32_t y = 0; y < first.Height(); ++y) {
            if (first.At(x, y)) {
                roomsAt.push_back({x, y});
            }
        }
    }
    ASSERT_GE(roomsAt.size(), 2u);
    // Values 4 to 7 are the spot's map cell and then its cell inside the room; 8 to 11 say the
    // same for the landmark. With two different rooms, mixing up the groups would show.
    profile.Snapshot.FloorValue4 = roomsAt[0].X;
    profile.Snapshot.FloorValue5 = roomsAt[0].Y;
    profile.Snapshot.FloorValue6 = 12;
    profile.Snapshot.FloorValue7 = 20;
    profile.Snapshot.FloorValue8 = roomsAt[1].X;
    profile.Snapshot.FloorValue9 = roomsAt[1].Y;
    profile.Snapshot.FloorValue10 = 18;
    profile.Snapshot.FloorValue11 = 6;
    // Written after the copy, so the resumed room has to take its encounter value from the
    // snapshot: 1, even if the first floor's room had another.
    profile.Snapshot.CellLayerC->At(roomsAt[1].X, roomsAt[1].Y) = 1;
    profile.HasSavedRun = true;
    ASSERT_TRUE(profile.CanResumeRun());

    // The first floor used seed 17, so an equal map now comes from the snapshot and not from equal
    // draws.
    Seed(static_cast<std::int32_t>(4242u));
    const Generator::RoomGrid resumed = Generator::Instance().GenerateFloor(2, 12, 1);
    EXPECT_TRUE(Generator::Instance().LastFloorResumed());
    ASSERT_EQ(resumed.Width(), first.Width());
    ASSERT_EQ(resumed.Height(), first.Height());
    for (std::int32_t x = 0; x < first.Width(); ++x) {
        for (std::int32_t y = 0; y < first.Height(); ++y) {
            ASSERT_EQ(resumed.At(x, y) != nullptr, first.At(x, y) != nullptr);
            if (first.At(x, y)) {
                EXPECT_EQ(resumed.At(x, y)->TemplateIndex(), first.At(x, y)->TemplateIndex());
                // The snapshot holds no doors, so equal masks show that resuming joins the rebuilt
                // rooms the way generation did.
                EXPECT_EQ(resumed.At(x, y)->OpenDoorMask(), first.At(x, y)->OpenDoorMask());
            }
        }
    }
    const Room& spot = *resumed.At(roomsAt[0].X, roomsAt[0].Y);
    EXPECT_EQ(spot.FeatureBCellX(), 12);
    EXPECT_EQ(spot.FeatureBCellY(), 20);
    const Room& landmark = *resumed.At(roomsAt[1].X, roomsAt[1].Y);
    EXPECT_EQ(landmark.FeatureACellX(), 18);
    EXPECT_EQ(landmark.FeatureACellY(), 6);
    EXPECT_EQ(landmark.EncounterValue(), 1);

    // Saved objects whose arrays disagree: the floor is new and the snapshot stays as stored.
    RoomContentsRecord broken(2);
    // The record keeps two entries but now has one position. The map itself still fits, so the
    // objects alone must be enough to refuse the resume.
    broken.EntryPositions.pop_back();
    profile.Snapshot.CellContents->At(roomsAt[0].X, roomsAt[0].Y) = broken;
    const RunSnapshot stored = profile.Snapshot;
    Generator::Instance().GenerateFloor(2, 12, 1);
    EXPECT_FALSE(Generator::Instance().LastFloorResumed());
    EXPECT_EQ(profile.Snapshot, stored);
}

TEST_F(FloorGenerationTest, LibraryCheckNamesTheLevelAndMaskGenerationWouldMiss) {
    EXPECT_NO_THROW(Generator::CheckLibrary(RoomLibrary::Instance()));
    struct Case {
        const char* name;
        std::function<void(RoomFileWriter::Buckets&)> change;
        const char* message;
    };
    // Each change breaks one demand of one level in a new copy of the good library, and the
    // message must name that level and what it lacks.
    const Case cases[] = {
        {"no room with a bottom door on level 5",
         [](RoomFileWriter::Buckets& b) {
             // Mask 7 is 1 + 2 + 4, so the only ordinary template lacks 8; the second template is
             // of kind 1 and does not count as ordinary.
             b[5] = {Template(5, 0, 7), Template(5, 1)};
         },
         "level 5: no ordinary room template offers the doors of mask 8"},
        {"an ordinary room placing an unavailable actor",
         [](RoomFileWriter::Buckets& b) { b[6] = {Template(6, 0).Spawn(Group::SlotsA, Slot(4, 0, 0))}; },
         "level 6: no ordinary room template offers the doors of mask 1"},
        {"guided corridor short of a room", [](RoomFileWriter::Buckets& b) { b[4].pop_back(); },
         "level 4: its fixed map needs 9 room templates"},
        {"guided room without its doors", [](RoomFileWriter::Buckets& b) { b[4][3] = Template(4, 0, 2); },
         "level 4: template 3 lacks the doors of mask 10"},
        {"base room placing a flagged actor",
         [](RoomFileWriter::Buckets& b) { b[1][1].Spawn(Group::C, Slot(1, 1, 0)); },
         "level 1: template 1 of its fixed map places an unavailable actor"},
        {"last level with one room behind the seal", [](RoomFileWriter::Buckets& b) { b[7].erase(b[7].begin() + 10); },
         "level 7: target room templates need two"},
    };
    for (const Case& c : cases) {
        RoomFileWriter::Buckets buckets = GeneratedLibrary();
        c.change(buckets);
        ReadLibrary(buckets);
        try {
            Generator::CheckLibrary(RoomLibrary::Instance());
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const DataFileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

// Stored runs with damaged bytes: each that still reads is resumed or, not fitting the library, a new
// floor is generated; nothing fails and the stored snapshot never changes.
TEST_F(FloorGenerationTest, DamagedStoredRunsResumeOrStartAFreshFloor) {
    PlayerProfile& profile = PlayerProfile::Instance();
    GameSettings::Instance().SetTutorialMode(PlayerProfile::IntroductionCompleted);
    Seed(3);
    const Generator::RoomGrid floor = Generator::Instance().GenerateFloor(2, 12, 1);
    RunSnapshot saved;
    SaveFloor(floor, saved);
    RoomContentsRecord objects(2);
    objects.EntryKinds = {4, 53};
    saved.CellContents->At(saved.RoomX, saved.RoomY) = objects;
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    saved.Write(writer);

    std::int32_t resumed = 0;
    std::int32_t fresh = 0;
    for (std::int32_t trial = 0; trial < 300; ++trial) {
        std::vector<std::uint8_t> damaged = bytes;
        // One seed per trial covers both the damage and the floor built afterwards, so a failing
        // trial can be repeated by its number.
        Seed(1000 + trial);
        RandomSource& random = RandomSource::Instance();
        // Trial 0 reads the bytes undamaged, so there is at least one run that should resume. The
        // others replace one to three bytes, at times with the value already there.
        const std::int32_t changes = trial == 0 ? 0 : 1 + random.NextBelow(3);
        for (std::int32_t k = 0; k < changes; ++k) {
            damaged[static_cast<std::size_t>(random.NextBelow(static_cast<std::int32_t>(damaged.size())))] =
                static_cast<std::uint8_t>(random.NextBelow(256));
        }
        RunSnapshot snapshot;
        try {
            fw::BinaryReader reader(damaged);
            snapshot.Read(reader, RoomContentsRecord::FirstVersionWithParams);
        } catch (const fw::Error&) {
            continue;
        }
        // The reset comes before the snapshot is stored, so markers and progress from the previous
        // trial do not decide how this one turns out.
        profile.ResetToDefaults();
        profile.RunMarkers.assign(4, false);
        profile.Snapshot = snapshot;
        profile.HasSavedRun = true;
        Generator& generator = Generator::Instance();
        // The level comes from the damaged snapshot, so it can be far outside the real ones, and
        // both calls have to cope with it. A resumed floor has its objects restored too, since
        // contents accepted by the resume must also fit their rooms.
        ASSERT_NO_THROW({
            generator.BuildGrid(snapshot.GameMode, 12, 1, false, false);
            const Generator::RoomGrid rooms = generator.GenerateFloor(snapshot.GameMode, 12, 1);
            if (generator.LastFloorResumed()) {
                for (std::int32_t x = 0; x < rooms.Width(); ++x) {
                    for (std::int32_t y = 0; y < rooms.Height(); ++y) {
                        if (rooms.At(x, y) && snapshot.CellContents->At(x, y)) {
                            Room::RestoreObjects(*rooms.At(x, y), *snapshot.CellContents->At(x, y));
                        }
                    }
                }
            }
        }) << "trial "
           << trial;
        (generator.LastFloorResumed() ? resumed : fresh) += 1;
        ASSERT_EQ(profile.Snapshot, snapshot) << "trial " << trial;
    }
    // If all trials went the same way, the loop would have tested only one of the two outcomes.
    EXPECT_GT(resumed, 0);
    EXPECT_GT(fresh, 0);
}

}  // namespace
}  // namespace game
