#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/data/TemplateBDatabase.h"
#include "game/floors/Room.h"
#include "game/floors/RoomTemplateReader.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/RoomContentsRecord.h"
#include "game/world/SpriteInstance.h"
#include "tests/support/game/RegularActorFlags.h"
#include "tools/harness/TestRoomActor.h"
#include "tools/writers/RoomRecordBuilder.h"

namespace game {
namespace {

using testsupport::RoomRecordBuilder;
using Group = RoomRecordBuilder::Group;

// Goes through the byte format instead of filling a Room directly. The reader works on bytes, so
// both live here until Read is done. The level comes from the builder, so the record and the call
// agree on it.
Room ReadTemplate(const RoomRecordBuilder& builder, std::int32_t index = 0) {
    const std::vector<std::uint8_t> bytes = builder.Bytes();
    fw::BinaryReader reader(bytes);
    Room room(0, 0, 0);
    RoomTemplateReader::Read(reader, room, builder.level, index);
    return room;
}

RoomSpawnEntry Slot(std::int32_t group, std::int32_t index, std::int32_t wave) {
    // x carries the wave: wave 6 gives 16.0. Populating a chest room numbers the waves anew but
    // leaves x alone, so a test can get the template's wave back as x - 10.
    return RoomSpawnEntry{group, index, 10.0f + static_cast<float>(wave), 20.0f, wave, 0.0f};
}

class RoomFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three groups of 3, 2 and 3 records. The one true flag, group 1 index 1, marks a record
        // that is not available.
        testsupport::FillRegularActorFlags(
            {std::vector<bool>{false, false, false}, {false, true}, {false, false, false}});
        Room::SetActorMakers(testsupport::StandInRegularActor, nullptr);
        // The reset comes before GameMode is set, so that it cannot undo it.
        PlayerProfile::Instance().ResetToDefaults();
        PlayerProfile::Instance().GameMode = 2;
    }
    void TearDown() override {
        // The makers and the flags are shared state outside the fixture, so they are taken back
        // here along with the profile.
        Room::SetActorMakers(nullptr, nullptr);
        testsupport::FillRegularActorFlags({});
        PlayerProfile::Instance().ResetToDefaults();
    }
};

std::vector<std::int32_t> LiveWaves(const Room& room) {
    std::vector<std::int32_t> waves;
    // Relies on actorsA and spawnListA running in step. A slot left out of the encounter keeps its
    // index and holds a null actor, so its wave is passed over.
    for (std::size_t i = 0; i < room.actorsA.size(); ++i) {
        if (room.actorsA[i]) {
            waves.push_back(room.spawnListA[i].wave);
        }
    }
    return waves;
}

// Doors outside the mask are blocked and keep their cells; a hidden door keeps its cells too; the
// other doors of the mask free their three cells; the sealed side's door carries the seal.
TEST_F(RoomFactoryTest, DoorsAreFittedToTheMasks) {
    const Room source = ReadTemplate(RoomRecordBuilder(2, 3).Walls().Doors(15).Kind(4));
    // The template has all four doors. The mask 1 | 2 | 8 leaves out bit 4, which is the top door,
    // so that one becomes Absent. The two single-bit arguments after it hide the bottom door and
    // seal the right one, and the left door is simply open.
    const std::unique_ptr<Room> room = Room::CreateFromTemplate(source, 1 | 2 | 8, 8, 2);
    EXPECT_EQ(room->OpenDoorMask(), 1 | 2 | 8);
    EXPECT_EQ(room->doorTop.State(), RoomDoor::Absent);
    for (std::int32_t x = 9; x <= 11; ++x) {
        EXPECT_EQ(room->CellAt(x, 0), source.CellAt(x, 0)) << "blocked top door cell " << x;
        EXPECT_EQ(room->CellAt(x, 14), source.CellAt(x, 14)) << "hidden bottom door cell " << x;
        // The template's cells are not empty here, so the equality above compares real wall cells.
        EXPECT_NE(room->CellAt(x, 0), Room::EmptyCell);
    }
    EXPECT_TRUE(room->doorBottom.IsHidden());
    for (std::int32_t y = 6; y <= 8; ++y) {
        EXPECT_EQ(room->CellAt(0, y), Room::EmptyCell) << "left door cell " << y;
        EXPECT_EQ(room->CellAt(20, y), Room::EmptyCell) << "right door cell " << y;
    }
    EXPECT_TRUE(room->doorRight.IsSealed());
    EXPECT_FALSE(room->doorLeft.IsSealed());
    EXPECT_EQ(room->TemplateIndex(), source.TemplateIndex());
    EXPECT_EQ(room->Kind(), 4);
    EXPECT_EQ(room->Variant(), 3);
}

// The cells of one room object share one new animation, never the template's.
TEST_F(RoomFactoryTest, ObjectCellsShareANewAnimation) {
    // The 2 x 2 crate at (4, 4) covers (4, 4) to (5, 5). The torch at (6, 4) touches it, so an
    // animation shared by neighbouring objects instead of by one object would be noticed.
    SpriteAnimationDefinition crate;
    crate.id = 7;
    crate.frameCount = 1;
    crate.width = 2;
    crate.height = 2;
    SpriteAnimationDefinition torch;
    torch.id = 8;
    torch.frameCount = 1;
    torch.width = 1;
    torch.height = 1;
    const Room source = ReadTemplate(RoomRecordBuilder(2, 0).Walls().Object(crate, {4, 4}, 0).Object(torch, {6, 4}, 0));
    const std::unique_ptr<Room> room = Room::CreateFromTemplate(source, 0, 0, 0);
    // Cells are stored row by row, 21 to a row, so (4, 4) is index 4 + 4 * 21 = 88.
    const auto sprite = [&room](std::int32_t x, std::int32_t y) { return room->CellSprites()[x + y * 21]; };
    ASSERT_TRUE(sprite(4, 4) && sprite(5, 5) && sprite(6, 4));
    const auto shared = sprite(4, 4)->Animation();
    for (const auto& [x, y] : {std::pair{5, 4}, std::pair{4, 5}, std::pair{5, 5}}) {
        EXPECT_EQ(sprite(x, y)->Animation(), shared) << x << "," << y;
    }
    // If the template's animation were used, all rooms made from that template would hang on one
    // animation object.
    EXPECT_NE(shared, source.CellSprites()[4 + 4 * 21]->Animation());
    EXPECT_NE(sprite(6, 4)->Animation(), shared);
}

TEST_F(RoomFactoryTest, ChestRoomGetsSixWavesAndFreesItsChestCells) {
    RoomRecordBuilder builder(2, 0);
    builder.Walls().Kind(8).Chest({9, 6});
    // One slot for each wave from 0 to 8 gives each group of three waves three slots to pick two
    // from. wave % 3 keeps the index inside group 0's three records.
    for (std::int32_t wave = 0; wave <= 8; ++wave) {
        builder.Spawn(Group::SlotsA, Slot(0, wave % 3, wave));
    }
    const Room source = ReadTemplate(builder);
    // The 20 rounds take encounter values 0 to 3 five times each; a chest room must end with the
    // same six waves for all of them.
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        const std::unique_ptr<Room> room = Room::CreateFromTemplate(source, 0, 0, 0);
        EXPECT_EQ(room->chestState, 0);
        for (std::int32_t y = 6; y <= 7; ++y) {
            for (std::int32_t x = 9; x <= 11; ++x) {
                EXPECT_EQ(room->CellAt(x, y), Room::EmptyCell);
            }
        }
        // Any encounter value: two slots of waves 6-8, then two of 0-2, then two of 3-5, numbered 0-5.
        Room::PopulateEncounter(*room, static_cast<std::int32_t>(seed % 4));
        ASSERT_EQ(LiveWaves(*room), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
        const auto original = [&room](std::size_t i) {
            // Gets the template's wave back from x: 16.0 - 10.0 gives 6.
            return static_cast<std::int32_t>(room->spawnListA[i].x - 10.0f);
        };
        for (std::size_t i = 0; i < 6; ++i) {
            // Slots 0 and 1 start from wave 6, slots 2 and 3 from 0, slots 4 and 5 from 3. An
            // original wave must lie between that start and two more, so slot 0 may hold 6, 7 or
            // 8.
            const std::int32_t stage = i < 2 ? 6 : (i < 4 ? 0 : 3);
            EXPECT_GE(original(i), stage);
            EXPECT_LE(original(i), stage + 2);
        }
        // Both slots come from waves 6 to 8, so the second pick must not take the slot of the
        // first.
        EXPECT_NE(original(0), original(1));
        EXPECT_EQ(room->actorsA[6], nullptr);
    }
}

TEST_F(RoomFactoryTest, EncounterValueChoosesItsWavesAndLeavesOneOut) {
    RoomRecordBuilder builder(2, 0);
    builder.Walls();
    // Waves 1 and 2 are missing, so encounter value 3 has nothing to leave out further down.
    for (const std::int32_t wave : {0, 3, 4, 5, 6}) {
        builder.Spawn(Group::SlotsA, Slot(0, 0, wave));
    }
    const Room source = ReadTemplate(builder);
    std::set<std::vector<std::int32_t>> seen;
    // Which wave is left out varies from call to call, so the outcomes of 40 rounds are gathered
    // in a set.
    for (std::int32_t k = 0; k < 40; ++k) {
        const std::unique_ptr<Room> room = Room::CreateFromTemplate(source, 0, 0, 0);
        // Value 1 takes waves 3 to 5 and leaves out 4 or 5, but not 3. Two of the five slots are
        // then live, while the list keeps its full length with null in the others.
        Room::PopulateEncounter(*room, 1);
        EXPECT_EQ(room->EncounterValue(), 1);
        EXPECT_EQ(room->actorsA.size(), 5u);
        seen.insert(LiveWaves(*room));
        EXPECT_TRUE(room->HasLiveWaveSlot3to5());
        // Other values: 3 and above take waves 0-7 (one of 1 or 2 left out only when they exist).
        Room::PopulateEncounter(*room, 3);
        EXPECT_EQ(LiveWaves(*room), (std::vector<std::int32_t>{0, 3, 4, 5, 6}));
    }
    // Both outcomes must have turned up, and no other.
    EXPECT_EQ(seen, (std::set<std::vector<std::int32_t>>{{3, 4}, {3, 5}}));

    // In a level-0 room the first encounter leaves out its third wave until progress entry 1 is done.
    RoomRecordBuilder first(0, 0);
    first.Walls();
    for (const std::int32_t wave : {0, 2}) {
        first.Spawn(Group::SlotsA, Slot(0, 0, wave));
    }
    const Room firstSource = ReadTemplate(first);
    for (std::int32_t k = 0; k < 10; ++k) {
        // There is no PopulateEncounter call here: CreateFromTemplate has already chosen the
        // waves. Of waves 0 and 2, only 0 is live.
        EXPECT_EQ(LiveWaves(*Room::CreateFromTemplate(firstSource, 0, 0, 0)), std::vector<std::int32_t>{0});
    }
}

TEST_F(RoomFactoryTest, PickAvailableGroupFavoursTheGroupAfterTheDisallowedOne) {
    std::array<std::int32_t, 3> counts{};
    constexpr std::int32_t draws = 6000;
    for (std::int32_t k = 0; k < draws; ++k) {
        // Group 0 is not allowed, so the index returned can only be 1 or 2.
        ++counts[static_cast<std::size_t>(Room::PickAvailableGroup(false, true, true))];
    }
    EXPECT_EQ(counts[0], 0);
    // A split of two to one is what an even pick among three gives when a hit on 0 moves on to 1.
    // For 6000 draws that is 4000 and 2000, each allowed to be 200 off. With independent draws the
    // standard deviation is about 37, so chance alone hardly ever breaks the limit.
    EXPECT_NEAR(counts[1], draws * 2 / 3, draws / 30);
    EXPECT_NEAR(counts[2], draws / 3, draws / 30);
}

TEST_F(RoomFactoryTest, UnavailableSlotsAndTemplateQueries) {
    struct Case {
        const char* name;
        Group list;
        RoomSpawnEntry entry;
        bool unavailable;
    };
    // The flags come from SetUp: group 1 has one flagged record, at index 1, and group 2 has three
    // records, so index 3 is the first past its end. Index 99 passes in list B because that list
    // is not checked.
    const Case cases[] = {
        {"known record", Group::SlotsA, Slot(1, 0, 0), false},
        {"flagged record", Group::SlotsA, Slot(1, 1, 0), true},
        {"index past the group", Group::C, Slot(2, 3, 0), true},
        {"group outside 0-2", Group::D, Slot(4, 0, 0), true},
        {"negative group", Group::SlotsA, Slot(-1, 0, 0), true},
        {"featured actors are not looked at", Group::B, Slot(0, 99, 0), false},
    };
    for (const Case& c : cases) {
        const Room room = ReadTemplate(RoomRecordBuilder(2, 0).Spawn(c.list, c.entry));
        EXPECT_EQ(room.HasUnavailableSlot(), c.unavailable) << c.name;
        EXPECT_EQ(room.IsExcludedTemplate(), c.unavailable) << c.name;
    }
    // The template's own flag excludes it even though it has no slot at all.
    EXPECT_TRUE(ReadTemplate(RoomRecordBuilder(2, 0).TemplateFlag(true)).IsExcludedTemplate());

    const Room target = ReadTemplate(
        RoomRecordBuilder(2, 0).Kind(2).Spawn(Group::SlotsA, Slot(0, 1, 4)).Spawn(Group::SlotsA, Slot(2, 2, 7)));
    // Wave 4 falls in 3 to 5 and wave 7 in 6 to 8. The kind-0 room further down gives -1 although
    // it also has a slot for group 2 index 2, so a slot alone does not make a target.
    EXPECT_EQ(target.TargetMarkerId(), 2);
    EXPECT_TRUE(target.HasWaveSlot3to5());
    EXPECT_TRUE(target.HasWaveSlot6to8());
    EXPECT_EQ(ReadTemplate(RoomRecordBuilder(2, 0).Kind(0).Spawn(Group::SlotsA, Slot(2, 2, 0))).TargetMarkerId(), -1);

    // A spawn entry naming no record leaves its actor empty instead of failing.
    const std::unique_ptr<Room> room =
        Room::CreateFromTemplate(ReadTemplate(RoomRecordBuilder(2, 0).Spawn(Group::D, Slot(4, 0, 0))), 0, 0, 0);
    // The entry keeps its place with a null actor, so code that walks actorsD has to expect null.
    ASSERT_EQ(room->actorsD.size(), 1u);
    EXPECT_EQ(room->actorsD[0], nullptr);
}

TEST_F(RoomFactoryTest, GroupCActorsWaitInactiveAndKeepTheirPlaces) {
    const Room source =
        ReadTemplate(RoomRecordBuilder(2, 0).Spawn(Group::C, Slot(0, 2, 1)).Spawn(Group::D, Slot(1, 0, 0)));
    const std::unique_ptr<Room> room = Room::CreateFromTemplate(source, 0, 0, 0);
    ASSERT_EQ(room->actorsC.size(), 1u);
    // The cast gives null for an actor of another type, so the assertion after it guards the reads
    // that follow.
    const auto* waiting = dynamic_cast<TestRoomActor*>(room->actorsC[0].get());
    ASSERT_NE(waiting, nullptr);
    // The actor was reset once, as not live. Its record id is the slot's index 2, and its x is 10
    // + wave 1 = 11.
    EXPECT_EQ(waiting->resetCount, 1);
    EXPECT_FALSE(waiting->resetLive);
    EXPECT_EQ(waiting->recordId, 2);
    EXPECT_EQ(waiting->position, fw::Vec2f(11.0f, 20.0f));
    ASSERT_EQ(room->actorsD.size(), 1u);
    EXPECT_NE(room->actorsD[0], nullptr);
}

TEST_F(RoomFactoryTest, SavedObjectsThatDoNotFitAreRefused) {
    Room room(2, 0, 0);
    // Gives the room one object, so a refused record that had already touched the list would show.
    Room::PlaceKindZeroObject(room);
    // Each of the three records is wrong in one way: columns of unequal length, an equipment kind
    // with just two alternatives, and a kind that is not known.
    RoomContentsRecord unequal(2);
    unequal.EntryParamC.pop_back();
    RoomContentsRecord fewAlternatives(1);
    fewAlternatives.EntryKinds[0] = InteractiveObject::FirstEquipmentKind;
    fewAlternatives.EntryLists[0] = std::vector<std::int32_t>{52, 53};
    RoomContentsRecord unknownKind(1);
    unknownKind.EntryKinds[0] = 500;
    for (const RoomContentsRecord* saved : {&unequal, &fewAlternatives, &unknownKind}) {
        EXPECT_FALSE(Room::FitsSavedObjects(*saved));
        // The record is refused before anything changes: after the exception the room still has
        // its one object.
        EXPECT_THROW(Room::RestoreObjects(room, *saved), fw::ArgumentError);
        ASSERT_TRUE(room.Objects().has_value());
        EXPECT_EQ(room.Objects()->size(), 1u);
    }

    RoomContentsRecord saved(2);
    // Kind -1 stands for an empty place and comes back as null, so the second object keeps index
    // 1.
    saved.EntryKinds = {-1, 4};
    saved.EntryPositions[1] = fw::Vec2f(40.0f, 60.0f);
    Room::RestoreObjects(room, saved);
    ASSERT_EQ(room.Objects()->size(), 2u);
    EXPECT_EQ((*room.Objects())[0], nullptr);
    EXPECT_EQ((*room.Objects())[1]->Kind(), 4);
    EXPECT_EQ((*room.Objects())[1]->Position(), fw::Vec2f(40.0f, 60.0f));
    EXPECT_EQ((*room.Objects())[1]->state, InteractiveObject::PresentState);
}

TEST_F(RoomFactoryTest, RewardObjectsOnTheGuidedLevelFollowMissingHealth) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.GameMode = 4;
    profile.MaxHealth = 6;
    struct Case {
        std::int32_t health;
        std::optional<std::int32_t> kind;
    };
    // With a maximum of 6, the missing health is 0, 1, 2 and 5, which gives no object, kind 0,
    // kind 1 and kind 2.
    for (const Case& c : {Case{6, std::nullopt}, Case{5, 0}, Case{4, 1}, Case{1, 2}}) {
        Room room(4, 0, 0);
        profile.Health = c.health;
        Room::PlaceRewardObjects(room);
        if (!c.kind) {
            // With nothing to give, the optional stays unset; it does not hold an empty list. The
            // continue keeps the code below from reading it.
            EXPECT_FALSE(room.Objects().has_value()) << c.health;
            continue;
        }
        ASSERT_TRUE(room.Objects().has_value()) << c.health;
        EXPECT_EQ((*room.Objects())[0]->Kind(), *c.kind) << c.health;
    }
}

TEST_F(RoomFactoryTest, LevelValuesAndStartVariant) {
    struct Case {
        std::int32_t level;
        std::int32_t x;
        std::int32_t y;
        std::int32_t metric;
    };
    for (const Case& c : {Case{0, 224, 192, 192}, Case{2, 112, 112, 192}, Case{3, 192, 80, 192}, Case{5, 112, 80, 144},
                          Case{6, 200, 128, 160}, Case{7, 120, 80, 192}, Case{1, 120, 80, 192}}) {
        // The three functions are static and read the level from GameMode, so it has to be set
        // before they are called.
        PlayerProfile::Instance().GameMode = c.level;
        EXPECT_EQ(Room::LevelAnchorX(), c.x) << c.level;
        EXPECT_EQ(Room::LevelAnchorY(), c.y) << c.level;
        EXPECT_EQ(Room::LevelMetricA(), c.metric) << c.level;
    }
    Room room(0, 0, 0);
    room.ApplyStartVariant();
    EXPECT_EQ(room.TileAt(2, 28), RoomDoor::SolidTile);
    // Tiles are addressed column first, two to a cell each way. 21 cells across make columns 0 to
    // 41, so this one lies in the last column.
    EXPECT_EQ(room.TileAt(41, 25), RoomDoor::PlatformTile);
    EXPECT_EQ(room.TileAt(3, 26), RoomDoor::PlatformTile);
    EXPECT_EQ(room.DeviceStateA(), 0);
    room.SetKind(6);
    EXPECT_EQ(room.DeviceStateA(), 0);
    // Kind 5 puts device A in state 6, while kind 6 above leaves it at 0.
    room.SetKind(5);
    EXPECT_EQ(room.DeviceStateA(), 6);
}

TEST_F(RoomFactoryTest, ObjectPopulationPlacesItsCountsStatesAndPlaces) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // Reads through the optional without a check, so it may be used only after a call that does
    // place objects.
    const auto objects = [](const Room& room) -> const Room::ObjectList& { return *room.Objects(); };
    for (std::int32_t k = 0; k < 20; ++k) {
        profile.GameMode = 2;
        Room shop(2, 0, 0);
        // Sub kind 2 is the shop whose objects are priced in health.
        shop.SetSubKind(2);
        Room::PlaceShopObjects(shop);
        ASSERT_EQ(objects(shop).size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const InteractiveObject& object = *objects(shop)[i];
            // The three objects stand in a row at x = 128, 168 and 208.
            EXPECT_EQ(object.Position(), fw::Vec2f(128.0f + 40.0f * static_cast<float>(i), 150.0f));
            EXPECT_EQ(object.state, InteractiveObject::PendingState);
            EXPECT_EQ(object.priceMode, InteractiveObject::HealthPrice);
        }

        Room kind3(2, 0, 0);
        Room::PlaceKind3Objects(kind3);
        const std::size_t count = objects(kind3).size();
        // The number of objects varies between 2 and 4, but the last one is kind 18 each time.
        EXPECT_GE(count, 2u);
        EXPECT_LE(count, 4u);
        EXPECT_EQ(objects(kind3).back()->Kind(), 18);

        Room chest(2, 0, 0);
        Room::PlaceChestRoomObjects(chest);
        ASSERT_EQ(objects(chest).size(), 6u);
        EXPECT_EQ(objects(chest)[1]->Kind(), 18);
        for (const auto& object : objects(chest)) {
            EXPECT_TRUE(object->altArrivalSound);
            // The objects stay in this state until Room::OpenChest launches them.
            EXPECT_EQ(object->state, InteractiveObject::WaitingState);
        }

        profile.GameMode = 7;
        Room centre(7, 0, 0);
        Room::PlaceCentreObject(centre, false);
        ASSERT_EQ(objects(centre).size(), 1u);
        EXPECT_EQ(objects(centre)[0]->Position(), fw::Vec2f(168.0f, 112.0f));
        EXPECT_EQ(objects(centre)[0]->state, InteractiveObject::PresentState);
    }
    // On the last level only template 29 places its objects.
    Room last(7, 0, 0);
    Room::PlaceKind3Objects(last);
    EXPECT_FALSE(last.Objects().has_value());

    profile.GameMode = 0;
    Room anchor(0, 0, 0);
    Room::PlaceAnchorObjects(anchor);
    std::vector<std::int32_t> kinds;
    for (const auto& object : objects(anchor)) {
        kinds.push_back(object->Kind());
    }
    // The order of the list counts here, not just which kinds are in it.
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{4, 21, 23, 25, 56}));
}

}  // namespace
}  // namespace game
