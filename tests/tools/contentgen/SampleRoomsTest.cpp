#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/floors/Floor.h"
#include "game/floors/FloorLayoutGenerator.h"
#include "game/floors/RoomLibrary.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/Player.h"
#include "game/world/SpriteInstance.h"
#include "tests/game/floors/FloorPlayFixture.h"
#include "tests/support/AssetBundleFolder.h"
#include "tools/contentgen/ActorTablesScope.h"
#include "tools/contentgen/BundleGenerator.h"
#include "tools/contentgen/BundleRootScope.h"
#include "tools/contentgen/SampleRooms.h"
#include "tools/contentgen/WeaponTablesScope.h"

namespace contentgen {
namespace {

// The sample bundle's room file, as its data step writes it, loaded through the game's own load.
class SampleRoomsTest : public ::testing::Test {
protected:
    void SetUp() override {
        BundleGenerator::WriteData(bundle.Path());
        const BundleRootScope root(bundle.Path());
        tables = std::make_unique<WeaponTablesScope>();
        actors = std::make_unique<ActorTablesScope>();
        library.Load();
    }

    testsupport::AssetBundleFolder bundle;
    // The weapon tables stay loaded while the rooms' turrets live; the actor tables while rooms are
    // checked and made.
    std::unique_ptr<WeaponTablesScope> tables;
    std::unique_ptr<ActorTablesScope> actors;
    game::RoomLibrary library;
};

TEST_F(SampleRoomsTest, EachLevelHasTheTemplatesFloorGenerationAsksFor) {
    EXPECT_NO_THROW(game::FloorLayoutGenerator::CheckLibrary(library));
    EXPECT_EQ(library.Count(1), 2);
    ASSERT_EQ(library.Count(4), 9);
    for (std::int32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(library.GetTemplate(4, i)->OpenDoorMask(), SampleRooms::GuidedDoorMasks[i]) << i;
        // The first room is the start room: the guide's lessons begin where the floor does.
        EXPECT_EQ(library.GetTemplate(4, i)->Kind(), i == 0 ? 1 : 0) << i;
        // The rooms from the attack lesson's on but the one before the last have one actor of the first
        // wave, which every visit brings; the gauge lesson's room a second one in the next wave. An
        // encounter with waves 0 and 2 would lose one of them at random.
        std::vector<std::int32_t> waves;
        for (const game::RoomSpawnEntry& slot : library.GetTemplate(4, i)->spawnSlotsA) {
            EXPECT_EQ(slot.group, 0) << i;
            EXPECT_EQ(slot.index, SampleRooms::GuidedSparringActor) << i;
            waves.push_back(slot.wave);
        }
        const std::vector<std::int32_t> expected = i < 3 || i == 7 ? std::vector<std::int32_t>{}
                                                   : i == 6 ? std::vector<std::int32_t>{0, 1}
                                                            : std::vector<std::int32_t>{0};
        EXPECT_EQ(waves, expected) << i;
    }
    std::set<std::int32_t> markers;
    for (const std::int32_t level : {0, 2, 3, 5, 6, 7}) {
        std::map<std::int32_t, std::int32_t> kinds;
        std::set<std::int32_t> subKinds;
        for (const std::shared_ptr<game::Room>& room : library.GetBucket(level)) {
            EXPECT_FALSE(room->IsExcludedTemplate()) << level << "/" << room->TemplateIndex();
            ++kinds[room->Kind()];
            if (room->Kind() == 5) {
                subKinds.insert(room->SubKind());
            }
            if (room->Kind() == 2) {
                ASSERT_GE(room->TargetMarkerId(), 0);
                EXPECT_TRUE(markers.insert(room->TargetMarkerId()).second) << "marker " << room->TargetMarkerId();
                EXPECT_LT(room->TargetMarkerId(), game::TemplateBDatabase::Instance().Count(2));
            }
            if (room->Kind() == 8) {
                EXPECT_EQ(room->FeatureCCellX(), SampleRooms::ChestCell.X);
                EXPECT_EQ(room->FeatureCCellY(), SampleRooms::ChestCell.Y);
            }
        }
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(kinds[2], SampleRooms::TargetCounts[static_cast<std::size_t>(level)]);
        EXPECT_EQ(kinds[3], level == 7 ? 2 : 1);
        for (const std::int32_t kind : {1, 4, 6, 8, 10}) {
            EXPECT_EQ(kinds[kind], 1) << "kind " << kind;
        }
        EXPECT_EQ(subKinds, (std::set<std::int32_t>{0, 1, 2}));
        EXPECT_EQ(library.GetTemplate(level, 0)->OpenDoorMask(), 15);
    }
    EXPECT_EQ(library.GetTemplate(7, SampleRooms::LastLevelSecondBehindSeal)->Kind(), 3);
}

// Every door span lies on the wall (wall blocks over solid tiles), backdrops are in range, nothing
// names an actor, effect or weapon the sample tables lack, and some rooms carry room objects, one a
// turret with a weapon.
TEST_F(SampleRoomsTest, RoomsAreWalledAndNameOnlyWhatTheBundleHolds) {
    std::int32_t objectCells = 0;
    std::int32_t turretCells = 0;
    for (std::int32_t b = 0; b < game::RoomLibrary::BucketCount; ++b) {
        for (const std::shared_ptr<game::Room>& room : library.GetBucket(b)) {
            SCOPED_TRACE(std::to_string(b) + "/" + std::to_string(room->TemplateIndex()));
            EXPECT_EQ(room->Level(), b);
            EXPECT_GE(room->Variant(), 0);
            EXPECT_LT(room->Variant(), b == 7 ? 24 : 48);
            for (const std::int32_t side : {1, 2, 4, 8}) {
                const game::RoomDoor& door = *room->DoorOnSide(side);
                if (!door.Exists()) {
                    continue;
                }
                const bool across = side == 4 || side == 8;
                for (std::int32_t k = 0; k < 3; ++k) {
                    const std::int32_t cx = door.Cell().X + (across ? k : 0);
                    const std::int32_t cy = door.Cell().Y + (across ? 0 : k);
                    EXPECT_NE(room->CellAt(cx, cy), game::Room::EmptyCell) << side;
                    EXPECT_EQ(room->TileAt(2 * cx + 1, 2 * cy + 1), 32) << side;
                }
            }
            EXPECT_FALSE(room->HasUnavailableSlot());
            for (const game::RoomSpawnEntry& entry : room->spawnListB) {
                EXPECT_LT(entry.index, game::TemplateADatabase::Instance().Count());
            }
            for (const std::shared_ptr<game::SpriteInstance>& cell : room->CellSprites()) {
                if (!cell) {
                    continue;
                }
                ++objectCells;
                const game::SpriteAnimationDefinition& d = cell->Animation()->Definition();
                EXPECT_LT(d.weaponTemplateId, game::WeaponTemplateDatabase::Instance().Count());
                if (d.weaponTemplateId >= 0) {
                    ++turretCells;
                    EXPECT_NE(cell->Animation()->GetWeapon(), nullptr);
                }
                EXPECT_LT(d.destroyEffect, 0);
                EXPECT_LT(d.ambientEffect, 0);
                EXPECT_LT(d.workEffect, 0);
                EXPECT_LT(d.reactEffect, 0);
            }
        }
    }
    EXPECT_GT(objectCells, 0);
    EXPECT_EQ(turretCells, 1);
}

// Whether a top door can be reached from the floor by straight jumps: ledges (runs of solid or one-way
// tiles with two free rows above) rise from the floor to the door, each at most MaxRise rows above one
// it overlaps, the tiles between being open air or one-way platforms to jump through. A full jump
// rises about eight rows; five leave room for a jump that is not held to its height.
bool TopDoorReachableByJumps(const game::Room& room) {
    constexpr std::int32_t MaxRise = 5;
    constexpr std::int32_t Columns = game::Room::TileColumns;
    constexpr std::int32_t Rows = game::Room::TileRows;
    const auto solid = [&](std::int32_t x, std::int32_t y) { return room.TileAt(x, y) == 32; };
    const auto ground = [&](std::int32_t x, std::int32_t y) {
        return room.TileAt(x, y) == 32 || room.TileAt(x, y) == 16;
    };
    const auto standable = [&](std::int32_t x, std::int32_t y) {
        return y >= 2 && ground(x, y) && !solid(x, y - 1) && !solid(x, y - 2);
    };
    const auto clearBetween = [&](std::int32_t x, std::int32_t low, std::int32_t high) {
        for (std::int32_t y = high; y < low; ++y) {
            if (solid(x, y)) {
                return false;
            }
        }
        return true;
    };
    // Standing places reached, by tile (x, y) under the feet; the floor's interior first.
    std::vector<bool> reached(static_cast<std::size_t>(Columns * Rows), false);
    std::vector<std::pair<std::int32_t, std::int32_t>> queue;
    for (std::int32_t x = 2; x < Columns - 2; ++x) {
        if (standable(x, Rows - 2)) {
            reached[static_cast<std::size_t>(x + Columns * (Rows - 2))] = true;
            queue.emplace_back(x, Rows - 2);
        }
    }
    const game::RoomDoor& door = *room.DoorOnSide(4);
    const std::int32_t doorFirst = 2 * door.Cell().X;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const auto [x, y] = queue[head];
        if (x >= doorFirst && x < doorFirst + 6 && y - 2 <= MaxRise && clearBetween(x, y - 2, 2)) {
            return true;
        }
        for (std::int32_t nx = x - 1; nx <= x + 1; ++nx) {
            for (std::int32_t ny = y - MaxRise; ny <= y; ++ny) {
                if (nx < 0 || nx >= Columns || ny < 0 || !standable(nx, ny) || !clearBetween(nx, y, ny)) {
                    continue;
                }
                if (!reached[static_cast<std::size_t>(nx + Columns * ny)]) {
                    reached[static_cast<std::size_t>(nx + Columns * ny)] = true;
                    queue.emplace_back(nx, ny);
                }
            }
        }
    }
    return false;
}

// Every room with a top door has a way up to it: the ladder of one-way platforms under the door,
// clear of the column the player falls down at a floor's start.
TEST_F(SampleRoomsTest, EveryTopDoorCanBeReachedByJumpingFromTheFloor) {
    std::int32_t topDoors = 0;
    for (std::int32_t b = 0; b < game::RoomLibrary::BucketCount; ++b) {
        for (const std::shared_ptr<game::Room>& room : library.GetBucket(b)) {
            if ((room->OpenDoorMask() & 4) == 0) {
                continue;
            }
            ++topDoors;
            SCOPED_TRACE(std::to_string(b) + "/" + std::to_string(room->TemplateIndex()));
            EXPECT_TRUE(TopDoorReachableByJumps(*room));
            // The fresh start (168, 104): the player's box over tile columns 20-21 and rows 12-13.
            for (const std::int32_t y : {12, 13}) {
                for (const std::int32_t x : {20, 21}) {
                    EXPECT_EQ(room->TileAt(x, y), 0) << x << ", " << y;
                }
            }
        }
    }
    EXPECT_GT(topDoors, 3);
    // Without its ladder a room's top door is out of reach.
    const std::unique_ptr<game::Room> bare = game::Room::CreateFromTemplate(*library.GetTemplate(4, 2), 5, 0, 0);
    ASSERT_TRUE(TopDoorReachableByJumps(*bare)) << "the guided level's first climb";
    for (const SampleRooms::Rung& rung : SampleRooms::LadderRungs) {
        for (std::int32_t x = rung.first; x <= rung.last; ++x) {
            bare->SetTile(x, rung.row, 0);
        }
    }
    EXPECT_FALSE(TopDoorReachableByJumps(*bare));
}

// The guide's jump lesson, played in its room with the player's own movement: from the floor a jump
// and the air jump up onto the first platform, a jump from its right end up onto the second, and from
// the second's right end down through it to the floor. Each landing is one of the guide's steps.
class GuidedJumpLesson : public SampleRoomsTest {
protected:
    static constexpr float Step = 1.0f / 60.0f;
    static constexpr std::int32_t GuidedLevel = 4;
    // Left and right doors, as the corridor has them.
    static constexpr std::int32_t DoorMask = 3;

    void SetUp() override {
        SampleRoomsTest::SetUp();
        scene.Enter();
        game::PlayerProfile::Instance().GameMode = GuidedLevel;
        scene.floor.rooms->At(0, 0) = game::Room::CreateFromTemplate(
            *library.GetTemplate(GuidedLevel, SampleRooms::JumpLessonTemplate), DoorMask, 0, 0);
        // The guide as entering the room leaves it: the lesson shown, its steps armed.
        game::GuidePresenter::ResetForTests(4);
        game::GuidePresenter::Instance().OnEvent(1, 3);
    }
    void TearDown() override {
        scene.Leave();
        SampleRoomsTest::TearDown();
    }

    game::Room& LessonRoom() { return *scene.floor.CurrentRoom(); }
    game::Player& Hero() { return *scene.floor.GetPlayer(); }
    static std::int32_t GuideState() { return game::GuidePresenter::Instance().GetState(); }

    // One step with the inputs held; answers where the player landed in it, if it did.
    std::optional<fw::Vec2f> Tick(fw::Vec2f move, bool jump) {
        game::Player::Actions actions;
        actions.jump = jump;
        const bool airborne = !Hero().IsOnGround();
        Hero().Update(Step, Step, move, {}, {}, actions, LessonRoom());
        if (airborne && Hero().IsOnGround()) {
            return Hero().GetPosition();
        }
        return std::nullopt;
    }
    // Steps with the inputs until the player lands; the landing place (none within two seconds).
    std::optional<fw::Vec2f> UntilLanding(fw::Vec2f move, bool jump) {
        for (std::int32_t n = 0; n < 120; ++n) {
            if (const std::optional<fw::Vec2f> landed = Tick(move, jump)) {
                return landed;
            }
        }
        return std::nullopt;
    }
    // Walks along the ground until the player's x passes the mark.
    void WalkTo(float x) {
        const float direction = x > Hero().GetPosition().X ? 1.0f : -1.0f;
        for (std::int32_t n = 0; n < 240 && (Hero().GetPosition().X - x) * direction < 0.0f; ++n) {
            Tick({direction, 0.0f}, false);
        }
        Tick({}, false);
    }
    // A jump held until the player is as high as y (or its rise ends), then let go.
    void JumpUpTo(float y) {
        for (std::int32_t n = 0; n < 60 && Hero().GetPosition().Y > y && (n == 0 || Hero().state == 1); ++n) {
            Tick({}, true);
        }
    }

    game::floortest::FloorPlayScene scene;
};

TEST_F(GuidedJumpLesson, ItsThreeLandingsCanBeReachedWithThePlayersJumps) {
    const SampleRooms::Rung& first = SampleRooms::JumpLessonPlatforms[0];
    const SampleRooms::Rung& second = SampleRooms::JumpLessonPlatforms[1];
    // Standing on a row of tiles: the player's feet (y + 8) on its top.
    const auto standingY = [](const SampleRooms::Rung& rung) { return 8.0f * static_cast<float>(rung.row) - 8.0f; };
    // The player starts on the floor under the first platform's left end, where the second is not above it.
    const float startX = 8.0f * static_cast<float>(first.first) + 8.0f;
    ASSERT_LT(startX + 5.0f, 8.0f * static_cast<float>(second.first));
    Hero().ResetState({startX, 150.0f}, &LessonRoom(), 0);
    ASSERT_TRUE(UntilLanding({}, false).has_value());
    ASSERT_EQ(Hero().GetPosition().Y, 216.0f) << "the player does not stand on the floor";
    ASSERT_EQ(GuideState(), 5);

    // A single jump does not reach the first platform from the floor: the lesson asks for the air jump too.
    JumpUpTo(0.0f);
    std::optional<fw::Vec2f> landed = UntilLanding({}, false);
    ASSERT_TRUE(landed.has_value());
    EXPECT_EQ(landed->Y, 216.0f);
    EXPECT_EQ(GuideState(), 5);
    for (std::int32_t n = 0; n < 30; ++n) {
        Tick({}, false);
    }

    // Jump, air jump at the top of the first, held until above the platform: the first step.
    JumpUpTo(0.0f);
    Tick({}, false);
    JumpUpTo(standingY(first) - 2.0f);
    landed = UntilLanding({}, false);
    ASSERT_TRUE(landed.has_value());
    EXPECT_EQ(landed->Y, standingY(first));
    EXPECT_GT(landed->Y, 90.0f);
    EXPECT_LE(landed->Y, 128.0f);
    EXPECT_EQ(GuideState(), 6) << "landing on the first platform";

    // Along to its right end, under the second platform, and a jump up through it: the second step.
    WalkTo(8.0f * static_cast<float>(first.last) + 2.0f);
    EXPECT_TRUE(Hero().IsOnGround());
    JumpUpTo(standingY(second) - 2.0f);
    landed = UntilLanding({}, false);
    ASSERT_TRUE(landed.has_value());
    EXPECT_EQ(landed->Y, standingY(second));
    EXPECT_LE(landed->Y, 90.0f);
    EXPECT_EQ(GuideState(), 7) << "landing on the second platform";

    // To its right end and down through it (down with jump) onto the floor on the right: the third step.
    WalkTo(8.0f * static_cast<float>(second.last) - 8.0f);
    EXPECT_TRUE(Hero().IsOnGround());
    landed = UntilLanding({0.0f, 1.0f}, true);
    ASSERT_TRUE(landed.has_value());
    EXPECT_GE(landed->X, 200.0f);
    EXPECT_EQ(landed->Y, 216.0f);
    EXPECT_EQ(GuideState(), 8) << "dropping to the floor on the right";
}

// The lesson's platforms leave the room's ways alone: the doorways and the ledges under them, and the
// column the player falls down at a floor's start.
TEST_F(SampleRoomsTest, TheJumpLessonPlatformsKeepTheDoorsAndTheStartColumnClear) {
    const std::shared_ptr<game::Room> room =
        library.GetBucket(4)[static_cast<std::size_t>(SampleRooms::JumpLessonTemplate)];
    ASSERT_EQ(room->OpenDoorMask(), 3);
    for (const SampleRooms::Rung& platform : SampleRooms::JumpLessonPlatforms) {
        std::int32_t oneWay = 0;
        for (std::int32_t x = platform.first; x <= platform.last; ++x) {
            oneWay += room->TileAt(x, platform.row) == 16 ? 1 : 0;
        }
        EXPECT_EQ(oneWay, platform.last - platform.first + 1) << "row " << platform.row;
        // Above the side doors' ledges (columns 2-7 and 34-39) from the doorways' top down.
        EXPECT_GT(platform.first, 7);
        EXPECT_LT(platform.last, 34);
        // Under the fresh start (168, 104), whose box covers columns 20-21 from row 12.
        if (platform.row >= 12) {
            EXPECT_TRUE(platform.last < 20 || platform.first > 21) << "row " << platform.row;
        }
    }
}

// The game's own grid growth and floor generation over the sample library, on every generated level,
// over many seeds and flag combinations: every special room finds its template, each floor has its
// start, sealed room and room behind the seal, and every door leads to a door back.
TEST_F(SampleRoomsTest, FloorsGenerateOnEveryLevelWithMatchingDoors) {
    game::RoomLibrary& shared = game::RoomLibrary::Instance();
    {
        const BundleRootScope root(bundle.Path());
        shared.Load();
    }
    game::PlayerProfile& profile = game::PlayerProfile::Instance();
    game::FloorLayoutGenerator& generator = game::FloorLayoutGenerator::Instance();
    generator.ResetParameters();
    const auto at = [](const game::FloorLayoutGenerator::RoomGrid& rooms, std::int32_t x, std::int32_t y) {
        return x < 0 || y < 0 || x >= rooms.Width() || y >= rooms.Height() ? nullptr : rooms.At(x, y).get();
    };
    constexpr std::array<std::array<std::int32_t, 3>, 4> steps{{{-1, 0, 1}, {1, 0, 2}, {0, -1, 4}, {0, 1, 8}}};
    const auto opposite = [](std::int32_t side) { return side == 1 ? 2 : side == 2 ? 1 : side == 4 ? 8 : 4; };
    for (const std::int32_t level : {0, 2, 3, 5, 6, 7}) {
        for (std::int32_t flags = 0; flags < 4; ++flags) {
            for (std::int32_t seed = 0; seed < 25; ++seed) {
                SCOPED_TRACE("level " + std::to_string(level) + " flags " + std::to_string(flags) + " seed " +
                             std::to_string(seed));
                profile.ResetToDefaults();
                profile.GameMode = level;
                profile.RunMarkers.assign(static_cast<std::size_t>(game::TemplateBDatabase::Instance().Count(2)),
                                          false);
                profile.DiscoveryTemplates.assign(7, (flags & 1) != 0 ? 2 : 0);
                if ((flags & 2) != 0) {
                    profile.SetWorldFlagAndRefresh();
                }
                game::TinyMt32Generator& random = game::RandomSource::Instance().Generator();
                random = game::TinyMt32Generator(seed * 131 + level * 17 + flags);
                random.Init(0);
                const std::int32_t targets = game::Floor::TargetRoomCount(level);
                const game::FloorLayoutGenerator::LayoutGrid grid =
                    generator.BuildGrid(level, 12, targets, (flags & 1) != 0, (flags & 2) != 0);
                EXPECT_GE(grid.Width(), 3);
                const game::FloorLayoutGenerator::RoomGrid rooms = generator.GenerateFloor(level, 12, targets);
                std::map<std::int32_t, std::int32_t> kinds;
                for (std::int32_t x = 0; x < rooms.Width(); ++x) {
                    for (std::int32_t y = 0; y < rooms.Height(); ++y) {
                        const game::Room* room = at(rooms, x, y);
                        if (room == nullptr) {
                            continue;
                        }
                        ++kinds[room->Kind()];
                        for (const auto& [dx, dy, side] : steps) {
                            const game::Room* next = at(rooms, x + dx, y + dy);
                            const bool door = (room->OpenDoorMask() & side) != 0;
                            ASSERT_EQ(door, next != nullptr && (next->OpenDoorMask() & opposite(side)) != 0)
                                << "room (" << x << ", " << y << ") side " << side;
                        }
                    }
                }
                EXPECT_EQ(kinds[1], 1);
                EXPECT_EQ(kinds[4], 1);
                EXPECT_GE(kinds[3], 1);
                // Every target cell took a target template (on the last level, or the room behind the seal).
                EXPECT_EQ(kinds[2] + (level == 7 ? kinds[3] - 1 : 0), targets);
            }
        }
    }
    shared = game::RoomLibrary();
    profile.ResetToDefaults();
}

}  // namespace
}  // namespace contentgen
