/*
 * Drives a room door through its states and checks what each one does to a 42 by 30 tile grid that
 * the caller owns and passes in. Plain doors take commands and animation frames, after which the
 * tiles they claim are counted. Hidden doors are hit or left waiting, and the outcome is read back
 * from the effects they add to the shared world layer. Sealed doors are stepped in hundredths of a
 * second, because their segments open and shake over time.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/EffectDatabase.h"
#include "game/floors/Room.h"
#include "game/floors/RoomDoor.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "tests/support/game/PlainEffectTable.h"
#include "tools/writers/EffectRecordWriter.h"

namespace {

using game::RoomDoor;
using Tiles = std::array<std::uint8_t, 42 * 30>;

// The grid is stored row by row, so tile (18, 24) is index 18 + 42 * 24 = 1026. Nothing is range
// checked: x must stay within 0 to 41 and y within 0 to 29.
std::uint8_t At(const Tiles& tiles, std::int32_t x, std::int32_t y) { return tiles[static_cast<std::size_t>(x + 42 * y)]; }

// Free tiles of the door's own span (two tiles thick: each step of the width frees two).
std::int32_t FreeInSpan(const RoomDoor& door, const Tiles& tiles) {
    std::int32_t free = 0;
    for (std::int32_t y = 0; y < 30; ++y) {
        for (std::int32_t x = 0; x < 42; ++x) {
            // Only the value 0 counts as free. A platform tile (16) inside the span is left out,
            // which halves the count for an open bottom door.
            free += door.OccupiesTile(x, y) && At(tiles, x, y) == 0 ? 1 : 0;
        }
    }
    return free;
}

TEST(RoomDoor, TheNoDoorCellIsAbsentAndTouchesNothing) {
    RoomDoor door(4, {0, 0});
    EXPECT_EQ(door.state, RoomDoor::Absent);
    EXPECT_FALSE(door.Exists());
    Tiles tiles{};
    // Seven is neither 0 nor one of the values doors are expected to write below (16 and 32), so a
    // stray clear or write shows in the final comparison.
    tiles.fill(7);
    door.SetState(false, true, tiles);
    door.Open(true);
    EXPECT_FALSE(door.Unlock());
    EXPECT_EQ(door.state, RoomDoor::Absent);
    for (std::int32_t y = 0; y < 30; ++y) {
        for (std::int32_t x = 0; x < 42; ++x) {
            EXPECT_FALSE(door.OccupiesTile(x, y));
        }
    }
    game::Room room;
    door.Update(0.5f, tiles, 0, 0, room);
    Tiles untouched{};
    untouched.fill(7);
    EXPECT_EQ(tiles, untouched);
}

TEST(RoomDoor, OpeningFramesFreeTheMiddleOfTheSpanFirst) {
    // Frames 0-4 of the opening animation free 0, 0, 2, 4 and 6 of the six tiles, the middle first.
    struct Case {
        std::int32_t side;
        fw::IntPoint2 cell;
    };
    // One case for each side value. A cell is two tiles wide and high, so cell (9, 14) begins at
    // tile (18, 28), on the last two rows of the grid.
    for (const Case c : {Case{1, {0, 6}}, Case{2, {20, 6}}, Case{4, {9, 0}}, Case{8, {9, 14}}}) {
        SCOPED_TRACE(c.side);
        for (const auto [frame, free] : std::array<std::array<std::int32_t, 2>, 5>{{{0, 0}, {1, 0}, {2, 2}, {3, 4}, {4, 6}}}) {
            SCOPED_TRACE(frame);
            // Door and grid are made anew for each frame, so tiles freed at one width cannot carry
            // over into the next count.
            RoomDoor door(c.side, c.cell);
            Tiles tiles{};
            // The grid starts at 0, which counts as free, so a count of 0 afterwards proves that
            // this call wrote the closed door into it.
            door.SetState(false, true, tiles);
            EXPECT_EQ(FreeInSpan(door, tiles), 0);
            door.Open(false);
            ASSERT_EQ(door.state, RoomDoor::Opening);
            // The frame is set by hand instead of through Update, which checks each width without
            // depending on the animation's timing.
            door.frame = frame;
            EXPECT_EQ(door.OpenWidth(), free);
            // Tiles follow the frame only once they are applied. At frame 3 the width is 4, so a
            // side door frees 2 * 4 = 8 tiles while the bottom door counts 4.
            door.ApplyTiles(tiles, false);
            // An open bottom door's top row becomes a platform, which is not free.
            EXPECT_EQ(FreeInSpan(door, tiles), c.side == 8 ? free : 2 * free);
        }
    }
}

TEST(RoomDoor, AnOpenBottomDoorsTopRowIsAPlatform) {
    RoomDoor door(8, {9, 12});
    Tiles tiles{};
    tiles.fill(32);
    door.Open(true);
    door.ApplyTiles(tiles, false);
    // Cell (9, 12) starts at tile (18, 24), and six tiles of width end at column 23. Rows 24 and
    // 25 are the door's own thickness; rows 26 to 29 lie between it and the room's edge.
    for (std::int32_t x = 18; x < 24; ++x) {
        EXPECT_EQ(At(tiles, x, 24), 16) << x;
        for (std::int32_t y = 25; y < 30; ++y) {
            EXPECT_EQ(At(tiles, x, y), 0) << x << "," << y;  // the wall behind the door opens too
        }
    }
    // The columns on either side of the span keep their old value, so the opening is exactly six
    // tiles wide.
    EXPECT_EQ(At(tiles, 17, 24), 32);
    EXPECT_EQ(At(tiles, 24, 24), 32);
}

TEST(RoomDoor, StateCommandsFollowTheirTable) {
    Tiles tiles{};
    RoomDoor door(2, {20, 6});
    door.SetState(true, true, tiles);
    EXPECT_EQ(door.state, RoomDoor::Locked);
    EXPECT_TRUE(door.IsLocked());
    door.Open(false);  // a locked door does not open
    EXPECT_EQ(door.state, RoomDoor::Locked);
    EXPECT_TRUE(door.Unlock());
    EXPECT_EQ(door.state, RoomDoor::Unlocking);
    // Unlocking succeeds once: the door has already left the locked state, so a second call
    // reports false.
    EXPECT_FALSE(door.Unlock());

    game::Room room;
    float time = 0.0f;
    // The five second limit ends the loop if the door gets stuck, and the state check after it
    // then fails instead of the test hanging.
    while (door.state != RoomDoor::Opened && time < 5.0f) {
        door.Update(0.01f, tiles, 0, 0, room);
        time += 0.01f;
    }
    EXPECT_EQ(door.state, RoomDoor::Opened);
    EXPECT_EQ(FreeInSpan(door, tiles), 12);

    // Closing fills the span at once. No Update or ApplyTiles runs before the count, so the way is
    // blocked while the state is still Closing.
    door.SetState(false, false, tiles);
    EXPECT_EQ(door.state, RoomDoor::Closing);
    EXPECT_EQ(FreeInSpan(door, tiles), 0);
}

// Doors spawn their sparkles and wall pieces by number on the world effect layer.
class HiddenDoor : public ::testing::Test {
protected:
    // The highest effect number the tests look for is 171, so the table needs 172 entries. The
    // game mode is set as well because the delay between hints depends on it.
    void SetUp() override {
        game::PlayerProfile::Instance().GameMode = 2;
        testsupport::LoadPlainEffects(172);
    }
    void TearDown() override { testsupport::LoadPlainEffects(0); }

    static game::EffectPool& World() { return game::EffectsManager::Instance().Layer(1); }
    // Finds an effect's number by the address of its definition, not by its contents, since plain
    // definitions may be alike. The answer holds only while the table that the effect was spawned
    // from is still loaded; -1 means no entry matches.
    static std::int32_t TypeOf(const game::Effect& effect) {
        const game::EffectDatabase& definitions = game::EffectDatabase::Instance();
        for (std::int32_t i = 0; i < definitions.Count(); ++i) {
            if (&definitions.Get(i) == effect.definition) {
                return i;
            }
        }
        return -1;
    }
    // Every live world effect lies on the door's current frame at its cell.
    static void ExpectOnFrame(const RoomDoor& door, std::int32_t from) {
        // The rectangle comes from the door's state at the time of the call, so call this right
        // after the hit or update under test. Passing the earlier effect count as the start skips
        // effects that were checked before.
        const fw::IntRect frame = game::SpriteAtlasCatalog::Instance().GetDoorFrames(door.side, door.state)[0];
        for (std::int32_t i = from; i < World().Count(); ++i) {
            const fw::Vec2f p = World().At(i).position;
            EXPECT_GE(p.X, 16.0f * door.cell.X);
            EXPECT_LE(p.X, 16.0f * door.cell.X + frame.Width);
            EXPECT_GE(p.Y, 16.0f * door.cell.Y);
            EXPECT_LE(p.Y, 16.0f * door.cell.Y + frame.Height);
        }
    }
};

TEST_F(HiddenDoor, BreaksOnlyUnderKindThreeWithSparklesThenPiecesAndDust) {
    RoomDoor door(1, {0, 6});
    door.MakeHidden();
    EXPECT_TRUE(door.IsHidden());
    EXPECT_FALSE(door.IsLocked());
    door.Open(true);
    EXPECT_NE(door.state, RoomDoor::Opened);  // a hidden door does not open
    // A hit of 100 would break a door with 10 hit points many times over, so unchanged hit points
    // show that these kinds are refused and not merely weakened.
    for (const std::int32_t kind : {0, 1, 2, 4, 5}) {
        EXPECT_FALSE(door.TakeHit(kind, 100.0f)) << kind;
        EXPECT_EQ(door.hitPoints, 10.0f);
    }
    EXPECT_EQ(World().Count(), 0);

    // 10 - 4 leaves 6 hit points. The return value is false because the door still stands; it
    // turns true only for the hit that breaks it.
    EXPECT_FALSE(door.TakeHit(3, 4.0f));
    EXPECT_EQ(door.hitPoints, 6.0f);
    const std::int32_t sparkles = World().Count();
    EXPECT_GE(sparkles, 3);
    EXPECT_LE(sparkles, 6);
    for (std::int32_t i = 0; i < sparkles; ++i) {
        EXPECT_EQ(TypeOf(World().At(i)), 171);
    }
    ExpectOnFrame(door, 0);

    EXPECT_TRUE(door.TakeHit(3, 6.0f));
    EXPECT_FALSE(door.IsHidden());
    // Nothing updates the layer between the two hits, so the sparkles still lead the list and the
    // difference is what the break added. Despite its name it counts pieces and dust together,
    // hence the halving below.
    const std::int32_t pieces = World().Count() - sparkles;
    ASSERT_EQ(pieces % 2, 0);
    EXPECT_GE(pieces / 2, 3);
    EXPECT_LE(pieces / 2, 6);
    // Each piece is followed directly by its dust at the same position, so the loop walks in pairs
    // from the first entry after the sparkles.
    for (std::int32_t i = sparkles; i < World().Count(); i += 2) {
        const std::int32_t piece = TypeOf(World().At(i));
        EXPECT_GE(piece, 166);
        EXPECT_LE(piece, 169);
        EXPECT_EQ(World().At(i).flip, 0) << "left-side pieces are never mirrored";
        EXPECT_EQ(TypeOf(World().At(i + 1)), 170);
        EXPECT_EQ(World().At(i).position, World().At(i + 1).position);
    }
    ExpectOnFrame(door, sparkles);
    EXPECT_FALSE(door.TakeHit(3, 1.0f));  // broken doors take no more hits
}

TEST_F(HiddenDoor, RightSidePiecesAreMirroredAndShiftedByTheirFrameLessTwiceTheOrigin) {
    // The pieces need a real width and origin, or the shift would not show: 12 - 2 * 2 = 8 pixels
    // between a piece and its dust.
    game::Effect piece = testsupport::EffectRecordWriter::Simple(1, 1.0f, 12, 8);
    piece.originX = 2.0f;
    std::vector<game::Effect> definitions(172, testsupport::EffectRecordWriter::Simple(1, 1.0f));
    for (std::size_t i = 166; i < 170; ++i) {
        definitions[i] = piece;
    }
    const std::vector<std::uint8_t> table = testsupport::EffectRecordWriter::Table(definitions);
    fw::BinaryReader reader(table);
    // Replaces the table loaded by SetUp. This has to happen before the door breaks, because
    // spawned effects point at their definitions.
    game::EffectDatabase::Instance().Read(reader);

    RoomDoor door(2, {20, 6});
    door.MakeHidden();
    // One hit for all ten hit points breaks the door without sparkles first, so the pairs start at
    // index 0. At least three pairs make six effects.
    ASSERT_TRUE(door.TakeHit(3, 10.0f));
    ASSERT_GE(World().Count(), 6);
    for (std::int32_t i = 0; i < World().Count(); i += 2) {
        EXPECT_EQ(World().At(i).flip, 1);
        EXPECT_FLOAT_EQ(World().At(i).position.X, World().At(i + 1).position.X - (12.0f - 2.0f * 2.0f));
        EXPECT_EQ(World().At(i + 1).flip, 0) << "the dust is not mirrored";
    }
}

TEST_F(HiddenDoor, SparklesWhenItsHintIsDueAndDrawsTheNextDelay) {
    struct Case {
        std::int32_t level;
        float longest;
    };
    // Level 0 hints fifteen times as often: its longest delay is 12 / 15 = 0.8 seconds and its
    // shortest 3.75 / 15 = 0.25.
    for (const Case c : {Case{2, 12.0f}, Case{0, 12.0f / 15.0f}}) {
        game::PlayerProfile::Instance().GameMode = c.level;
        game::EffectsManager::Instance().ClearAll();
        Tiles tiles{};
        game::Room room;
        RoomDoor door(8, {9, 14});
        door.MakeHidden();
        // The delay varies from door to door, so it is read back and the updates are placed around
        // it: 0.01 seconds short of it, then 0.01 past it.
        const float first = door.hintDelay;
        door.Update(first - 0.01f, tiles, 0, 0, room);
        EXPECT_EQ(World().Count(), 0) << c.level;
        door.Update(0.02f, tiles, 0, 0, room);
        ASSERT_EQ(World().Count(), 1) << c.level;
        EXPECT_EQ(TypeOf(World().At(0)), 171);
        ExpectOnFrame(door, 0);
        EXPECT_GT(door.hintDelay, 3.75f / (c.level == 0 ? 15.0f : 1.0f) - 0.001f) << c.level;
        EXPECT_LE(door.hintDelay, c.longest) << c.level;
    }
}

class SealedDoor : public ::testing::Test {
protected:
    void SetUp() override {
        door.sealed = true;
        // Three segments, set while the door is already marked as sealed. This also moves the
        // door's cell and writes its tiles.
        door.SetSeals(3, tiles);
    }
    void Run(float seconds, std::int32_t targets, std::int32_t done) {
        // Adding 0.5 rounds to the nearest whole step, so a product such as 21.99 gives 22 steps
        // and not 21.
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(seconds * 100.0f + 0.5f); ++i) {
            Step(targets, done);
        }
    }
    void Step(std::int32_t targets, std::int32_t done) {
        door.Update(0.01f, tiles, targets, done, room);
        time += 0.01f;
    }
    // Counts segments in state 4 or 5, the two states a segment has once it has started to open.
    std::int32_t Opening() const {
        std::int32_t n = 0;
        for (const std::int32_t s : door.segStates) {
            n += s == 4 || s == 5 ? 1 : 0;
        }
        return n;
    }

    Tiles tiles{};
    game::Room room;
    RoomDoor door{1, {0, 6}};
    float time = 0.0f;
};

TEST_F(SealedDoor, TwoOfThreeSealsOpenApartAndNotBeforeOneSecond) {
    // Sealing moves the cell from (0, 6) to (3, 7), which puts the seals inside the room.
    EXPECT_EQ(door.cell.X, 3);
    EXPECT_EQ(door.cell.Y, 7);
    EXPECT_EQ(At(tiles, 0, 6), 32);
    std::vector<float> opened;
    std::int32_t seen = 0;
    while (time < 4.0f) {
        Step(3, 2);
        // A time is recorded only when the count rises. Two segments opening in the same step
        // would leave a single entry, so a size of 2 already proves they open apart.
        if (Opening() > seen) {
            seen = Opening();
            opened.push_back(time);
        }
    }
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_GT(opened[0], 1.0f);
    EXPECT_LT(opened[0], 1.05f);
    // The tolerance of 0.015 is one and a half steps, enough for the step size and float rounding.
    EXPECT_NEAR(opened[1] - opened[0], 0.2f, 0.015f);
    EXPECT_EQ(door.sealsOpened, 2);
    // Two open segments against three target rooms: the seal holds.
    EXPECT_EQ(door.sealState, 2);
    EXPECT_EQ(door.OpenWidth(), 0);
}

TEST_F(SealedDoor, WithoutTargetRoomsOrSegmentsTheSealHolds) {
    RoomDoor bare(4, {9, 0});
    bare.sealed = true;
    bare.SetSeals(0, tiles);
    // Three seconds is well past the one second wait, so the seal is holding and not just late.
    // Zero done out of zero targets must not count as complete.
    for (std::int32_t i = 0; i < 300; ++i) {
        bare.Update(0.01f, tiles, 0, 0, room);
    }
    EXPECT_EQ(bare.sealState, 2);
    EXPECT_EQ(bare.segStates, (std::array<std::int32_t, 3>{0, 0, 0}));
}

TEST_F(SealedDoor, AllSegmentsOpenBreakTheSealAndFreeTheWay) {
    Run(6.0f, 3, 3);
    EXPECT_EQ(door.sealState, 8);
    EXPECT_EQ(door.OpenWidth(), 6);
    EXPECT_EQ(FreeInSpan(door, tiles), 12);
}

TEST_F(SealedDoor, AHitWithinHalfASecondOrDuringAShakeIsIgnored) {
    door.HitSeals();
    EXPECT_EQ(door.sealState, 3);
    EXPECT_EQ(door.segStates, (std::array<std::int32_t, 3>{3, 3, 3}));
    EXPECT_FLOAT_EQ(door.hitCooldown, 0.5f);
    door.HitSeals();  // during the shake
    EXPECT_EQ(door.sealState, 3);
    // Waits for the door and its first segment to return to state 2. The assertion also bounds the
    // loop, since time grows with each step.
    while (door.sealState != 2 || door.segStates[0] != 2) {
        Step(3, 0);
        ASSERT_LT(time, 0.5f) << "the shake outlasts the cooldown";
    }
    door.HitSeals();  // shake over, cooldown still running
    EXPECT_EQ(door.sealState, 2);
    // Runs what is left of the cooldown plus two steps. If the shake ended at 0.30, this is 0.22
    // seconds, ending at 0.52.
    Run(0.5f - time + 0.02f, 3, 0);
    door.HitSeals();
    EXPECT_EQ(door.sealState, 3);
}

}  // namespace
