/*
 * Grows floor layouts as grids of room codes, checks the rules they keep, and rebuilds saved maps
 * into the same kind of grid. A growth test loads a fixed random state, may feed in its own
 * parameters, and grows. The returned grid holds the codes, while doors, placed count and frontier
 * history are read from the generator and describe its latest growth, so they must be read before
 * the next one. The golden test compares whole pictures and the following draw, which exposes a
 * changed number or order of draws. The resume tests use no random source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "game/floors/FloorLayoutGenerator.h"
#include "game/floors/RoomLibrary.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "tools/writers/FloorLayoutWriter.h"
#include "tools/writers/RoomFileWriter.h"

namespace game {
namespace {

using Generator = FloorLayoutGenerator;
using Grid = FloorLayoutGenerator::LayoutGrid;
using testsupport::FloorLayoutWriter;
using testsupport::RoomFileWriter;
using testsupport::RoomRecordBuilder;

constexpr std::uint8_t Empty = Generator::EmptyCode;

struct Side {
    std::int32_t bit;
    std::int32_t dx;
    std::int32_t dy;
    std::int32_t opposite;
};
// For a room at (x, y), the entry {2, 1, 0, 1} reads: door bit 2 leads to x + 1, and the room
// there must have bit 1 open towards this one.
constexpr Side Sides[] = {{1, -1, 0, 2}, {2, 1, 0, 1}, {4, 0, -1, 8}, {8, 0, 1, 4}};

std::uint8_t CodeAt(const Grid& grid, std::int32_t x, std::int32_t y) {
    return x < 0 || y < 0 || x >= grid.Width() || y >= grid.Height() ? Empty : grid.At(x, y);
}

std::int32_t CountCode(const Grid& grid, std::uint8_t code) {
    std::int32_t n = 0;
    for (std::int32_t y = 0; y < grid.Height(); ++y) {
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            n += grid.At(x, y) == code ? 1 : 0;
        }
    }
    return n;
}

// Grown cells: everything but the cells added beside the map after growth.
bool IsGrown(std::uint8_t code) {
    return code != Empty && code != Generator::BehindSealCode && code != Generator::HiddenCode;
}

// One row per line, '.' for no room, codes as hexadecimal digits (12 = c, 13 = d).
std::string Picture(const Grid& grid) {
    std::string picture;
    for (std::int32_t y = 0; y < grid.Height(); ++y) {
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            const std::uint8_t code = grid.At(x, y);
            picture += code == Empty ? '.' : "0123456789abcdef"[code & 15];
        }
        picture += '\n';
    }
    return picture;
}

// A fixed state of the shared random source: seed word then the four state words.
void LoadState(RandomSource& random, std::uint32_t salt) {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    writer.WriteInt32(20261217);
    for (const std::uint32_t word : {0x9E3779B9u ^ salt, 0x7F4A7C15u, 0x85EBCA6Bu + salt, 0xC2B2AE35u}) {
        writer.WriteUInt32(word);
    }
    fw::BinaryReader reader(bytes);
    random.Generator().Load(reader);
}

// Generator, source and profile are members, not the shared ones, so these tests leave nothing
// behind. Parameters last until the test ends. A growth without a LoadState call before it
// continues from wherever the last one left the source, and its result then depends on the order
// of calls.
class FloorLayoutGrowthTest : public ::testing::Test {
protected:
    void UseParameters(const FloorLayoutParameters& parameters) {
        const std::vector<std::uint8_t> payload = FloorLayoutWriter::Payload(parameters);
        fw::BinaryReader reader(payload);
        generator.ReadParameters(reader);
    }

    Grid Grow(std::int32_t level, std::int32_t roomCount, std::int32_t targetCount, bool addKind8 = false,
              bool addKind5Variant = false) {
        return generator.GrowGrid(level, roomCount, targetCount, addKind8, addKind5Variant, random, profile);
    }

    Generator generator;
    RandomSource random{4242};
    PlayerProfile profile;
};

// Checks every rule a grown map keeps.
void ExpectSoundLayout(const Generator& generator, const Grid& grid, std::int32_t target, std::int32_t targetCount,
                       std::int32_t hiddenCount, const std::string& where) {
    SCOPED_TRACE(where);
    // A border of empty cells surrounds the rooms, so even one room needs 3 by 3. The assertion
    // ends only this function; a caller that wants to stop has to look at HasFailure.
    ASSERT_GE(grid.Width(), 3);
    ASSERT_GE(grid.Height(), 3);
    for (std::int32_t x = 0; x < grid.Width(); ++x) {
        EXPECT_EQ(grid.At(x, 0), Empty);
        EXPECT_EQ(grid.At(x, grid.Height() - 1), Empty);
    }
    for (std::int32_t y = 0; y < grid.Height(); ++y) {
        EXPECT_EQ(grid.At(0, y), Empty);
        EXPECT_EQ(grid.At(grid.Width() - 1, y), Empty);
    }
    EXPECT_EQ(CountCode(grid, Generator::StartCode), 1);
    EXPECT_EQ(CountCode(grid, Generator::SealedCode), 1);
    // These are upper limits, not exact counts: a layout may end up without a room behind the seal
    // or with fewer hidden rooms.
    EXPECT_LE(CountCode(grid, Generator::BehindSealCode), 1);
    EXPECT_LE(CountCode(grid, Generator::TargetCode), targetCount);
    EXPECT_LE(CountCode(grid, Generator::HiddenCode), hiddenCount);
    EXPECT_LE(generator.PlacedCount(), target);
    EXPECT_LE(generator.PlacedCount(), Generator::MaxRooms);

    std::int32_t grown = 0;
    for (std::int32_t y = 0; y < grid.Height(); ++y) {
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            const std::uint8_t code = grid.At(x, y);
            const std::int32_t doors = generator.DoorsOf(x, y);
            if (!IsGrown(code)) {
                // Rooms added after growth are joined by the rooms made from the map, never by growth.
                EXPECT_EQ(doors, 0) << x << "," << y;
                continue;
            }
            ++grown;
            for (const Side& side : Sides) {
                const std::uint8_t neighbour = CodeAt(grid, x + side.dx, y + side.dy);
                const bool joined = (doors & side.bit) != 0;
                // Every pair of grown neighbours is joined both ways, and doors lead only to grown rooms.
                EXPECT_EQ(joined, IsGrown(neighbour)) << x << "," << y << " side " << side.bit;
                if (joined) {
                    EXPECT_NE(generator.DoorsOf(x + side.dx, y + side.dy) & side.opposite, 0);
                }
            }
        }
    }
    // Rooms behind the seal and hidden rooms are left out on both sides, so they come on top of
    // the room count.
    EXPECT_EQ(grown, generator.PlacedCount());

    for (std::int32_t y = 0; y < grid.Height(); ++y) {
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            if (grid.At(x, y) != Generator::BehindSealCode) {
                continue;
            }
            // Beside the kind-4 room, never below it, and no hidden room beside it.
            const bool besideSealed = CodeAt(grid, x - 1, y) == Generator::SealedCode ||
                                      CodeAt(grid, x + 1, y) == Generator::SealedCode ||
                                      CodeAt(grid, x, y + 1) == Generator::SealedCode;
            EXPECT_TRUE(besideSealed) << x << "," << y;
            EXPECT_NE(CodeAt(grid, x, y - 1), Generator::SealedCode) << x << "," << y;
            for (const Side& side : Sides) {
                EXPECT_NE(CodeAt(grid, x + side.dx, y + side.dy), Generator::HiddenCode) << x << "," << y;
            }
        }
    }
}

TEST_F(FloorLayoutGrowthTest, ManySeedsKeepDoorsSealedPairHiddenRoomsAndCapacities) {
    const std::tuple<std::int32_t, std::int32_t, bool, bool> cases[] = {
        {12, 1, false, false}, {20, 3, true, true}, {40, 2, true, false}, {3, 1, false, true}, {60, 3, true, true}};
    for (std::int32_t level = 0; level < FloorLayoutParameters::LevelCount; ++level) {
        for (const auto& [roomCount, targetCount, addKind8, addKind5Variant] : cases) {
            for (std::int32_t seed = 1; seed <= 60; ++seed) {
                LoadState(random, static_cast<std::uint32_t>(seed * 7919 + level));
                const Grid grid = Grow(level, roomCount, targetCount, addKind8, addKind5Variant);
                // The variant adds one room before the cap of 40, and the minimum of targets plus
                // four is applied last. For {3, 1, false, true} that is max(min(4, 40), 5) = 5;
                // for {60, 3, true, true} it is max(40, 7) = 40.
                const std::int32_t target =
                    std::max(std::min(roomCount + (addKind5Variant ? 1 : 0), 40), targetCount + 4);
                // At most one hidden room is allowed when the kind-5 variant is asked for,
                // otherwise two.
                ExpectSoundLayout(generator, grid, target, targetCount, addKind5Variant ? 1 : 2,
                                  "level " + std::to_string(level) + " rooms " + std::to_string(roomCount) +
                                      " seed " + std::to_string(seed));
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

TEST_F(FloorLayoutGrowthTest, RoomCountIsRaisedToTargetsPlusFourAndCappedAtForty) {
    struct Case {
        std::int32_t roomCount;
        std::int32_t targetCount;
        bool addKind5Variant;
        std::int32_t placed;
    };
    // The variant rows sit at the cap: 39 + 1 fits exactly, while 40 + 1 is cut back to 40. Here
    // the placed count must match exactly, so growth may not stop short.
    const Case cases[] = {{3, 1, false, 5}, {3, 3, false, 7}, {10, 1, false, 10}, {10, 1, true, 11},
                          {39, 2, true, 40}, {40, 2, true, 40}, {60, 1, false, 40}};
    for (const Case& c : cases) {
        for (std::int32_t seed = 1; seed <= 10; ++seed) {
            LoadState(random, static_cast<std::uint32_t>(seed));
            Grow(2, c.roomCount, c.targetCount, false, c.addKind5Variant);
            EXPECT_EQ(generator.PlacedCount(), c.placed) << c.roomCount << " seed " << seed;
        }
    }
}

// Replays the frontier's history: with depth-first growth every taken cell is the newest waiting one.
bool AlwaysTakesNewest(const std::vector<FrontierEvent>& log) {
    // Waiting cells form a stack. After adding A and then B, taking B is right and leaves A on
    // top, while taking A first returns false. A take with nothing waiting is false as well, and
    // an empty log counts as true.
    std::vector<FrontierEvent> waiting;
    for (const FrontierEvent& event : log) {
        if (!event.taken) {
            waiting.push_back(event);
            continue;
        }
        if (waiting.empty() || waiting.back().x != event.x || waiting.back().y != event.y) {
            return false;
        }
        waiting.pop_back();
    }
    return true;
}

TEST_F(FloorLayoutGrowthTest, WithoutRandomFrontierTheNewestCellGrowsNext) {
    for (const bool randomFrontier : {false, true}) {
        FloorLayoutParameters parameters;
        parameters.randomFrontier.fill(randomFrontier);
        UseParameters(parameters);
        std::int32_t depthFirst = 0;
        for (std::int32_t seed = 1; seed <= 20; ++seed) {
            LoadState(random, static_cast<std::uint32_t>(seed));
            Grow(3, 30, 2);
            // An empty log would pass as depth-first, so it is ruled out first.
            ASSERT_FALSE(generator.FrontierLog().empty());
            depthFirst += AlwaysTakesNewest(generator.FrontierLog()) ? 1 : 0;
        }
        // A random pick can happen to be the newest cell, so a single depth-first run proves
        // nothing; the check fails only if all 20 runs are depth-first.
        if (randomFrontier) {
            EXPECT_LT(depthFirst, 20) << "a random frontier should not always take the newest cell";
        } else {
            EXPECT_EQ(depthFirst, 20);
        }
    }
}

TEST_F(FloorLayoutGrowthTest, StraightenedCorridorsNeverBranch) {
    // Every ordinary cell wants three neighbours, but a cell with one neighbour always straightens.
    FloorLayoutParameters parameters;
    parameters.oneBranchChance.fill(0.0f);
    parameters.twoBranchChance.fill(0.0f);
    parameters.threeBranchChance.fill(1.0f);
    // The start has weights of its own. These send it out in all four directions, while a
    // straightenChance of 1 keeps the cells after it in line.
    parameters.startTwoBranchChance.fill(0.0f);
    parameters.startThreeBranchChance.fill(0.0f);
    parameters.startFourBranchChance.fill(1.0f);
    parameters.straightenChance.fill(1.0f);
    parameters.crowdRejectChance.fill(0.0f);
    UseParameters(parameters);
    LoadState(random, 5);
    const Grid grid = Grow(0, 13, 1);
    EXPECT_EQ(generator.PlacedCount(), 13);
    // The start has four arms; every other grown cell is part of a straight arm: its doors are
    // left-right or up-down, never a corner or a junction.
    for (std::int32_t y = 0; y < grid.Height(); ++y) {
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            if (!IsGrown(grid.At(x, y)) || grid.At(x, y) == Generator::StartCode) {
                continue;
            }
            const std::int32_t doors = generator.DoorsOf(x, y);
            // Single bits are the ends of arms, 3 is left with right and 12 is up with down. A
            // corner such as 5 or a junction such as 7 would fail.
            EXPECT_TRUE(doors == 1 || doors == 2 || doors == 4 || doors == 8 || doors == 3 || doors == 12)
                << x << "," << y << " doors " << doors;
        }
    }
}

TEST_F(FloorLayoutGrowthTest, ZeroBranchWeightsStillGrowThroughTheLastWaitingCell) {
    FloorLayoutParameters parameters;
    parameters.oneBranchChance.fill(0.0f);
    parameters.twoBranchChance.fill(0.0f);
    parameters.threeBranchChance.fill(0.0f);
    UseParameters(parameters);
    for (std::int32_t seed = 1; seed <= 10; ++seed) {
        LoadState(random, static_cast<std::uint32_t>(seed));
        const Grid grid = Grow(1, 15, 1);
        // With all three weights at 0 no ordinary cell asks for a branch by itself; the exact 15
        // shows that growth keeps going rather than ending with too few rooms.
        EXPECT_EQ(generator.PlacedCount(), 15) << seed;
        ExpectSoundLayout(generator, grid, 15, 1, 2, "seed " + std::to_string(seed));
    }
}

TEST_F(FloorLayoutGrowthTest, SpecialRoomsFollowLevelAndFlags) {
    struct Case {
        std::int32_t level;
        bool addKind8;
        bool addKind5Variant;
        bool objectRooms;
        std::int32_t device;
        std::int32_t objects;
        std::int32_t chest;
        std::int32_t variants;
    };
    // Level 7 is the odd one: it has no device room, and an objects room only when the profile's
    // flag is set. The chest and the variant follow their arguments on all the levels listed.
    const Case cases[] = {
        {0, false, false, false, 1, 1, 0, 0}, {3, true, false, false, 1, 1, 1, 0},
        {5, true, true, false, 1, 1, 1, 1},   {7, true, true, false, 0, 0, 1, 1},
        {7, false, false, true, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // A new profile for each case, because the flag would otherwise carry over into later
        // cases. It is passed to GrowGrid directly, as Grow uses the fixture's own profile.
        PlayerProfile flags;
        if (c.objectRooms) {
            flags.SetWorldFlagAndRefresh();
        }
        LoadState(random, 11);
        const Grid grid = generator.GrowGrid(c.level, 20, 2, c.addKind8, c.addKind5Variant, random, flags);
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(CountCode(grid, Generator::DeviceCode), c.device);
        EXPECT_EQ(CountCode(grid, Generator::ObjectsCode), c.objects);
        EXPECT_EQ(CountCode(grid, Generator::ChestCode), c.chest);
        // Either of the two variant codes satisfies the request, so their sum is compared.
        EXPECT_EQ(CountCode(grid, Generator::ObjectsSubKind1Code) + CountCode(grid, Generator::ObjectsSubKind2Code),
                  c.variants);
        EXPECT_EQ(CountCode(grid, Generator::TargetCode), 2);
        EXPECT_EQ(CountCode(grid, Generator::KindTenCode), 0);
    }
}

TEST_F(FloorLayoutGrowthTest, KindTenRoomOnlyOnLevelZeroWithTheExtraModeAndSeventhDiscovery) {
    struct Case {
        std::int32_t level;
        bool extraMode;
        std::vector<std::int32_t> discoveries;
        std::int32_t kindTen;
    };
    // Level 0, the extra mode and a 2 in entry 6 are all needed, and each later row takes away one
    // of them. The list of six has no entry 6; such a short list must count as not discovered
    // rather than be read past its end.
    const Case cases[] = {{0, true, {0, 0, 0, 0, 0, 0, 2}, 1},
                          {0, false, {0, 0, 0, 0, 0, 0, 2}, 0},
                          {0, true, {0, 0, 0, 0, 0, 0, 1}, 0},
                          {0, true, {2, 2, 2, 2, 2, 2}, 0},
                          {1, true, {0, 0, 0, 0, 0, 0, 2}, 0}};
    for (const Case& c : cases) {
        PlayerProfile flags;
        if (c.extraMode) {
            flags.SetExtraModeFlag();
        }
        flags.DiscoveryTemplates = c.discoveries;
        LoadState(random, 3);
        const Grid grid = generator.GrowGrid(c.level, 20, 1, false, false, random, flags);
        EXPECT_EQ(CountCode(grid, Generator::KindTenCode), c.kindTen) << c.level << " " << c.extraMode;
    }
}

TEST_F(FloorLayoutGrowthTest, LevelsAboveSevenGrowAsLevelSeven) {
    FloorLayoutParameters parameters;
    // Level 7 gets values that differ from the other levels, so growing with another level's
    // entries would be likely to change the picture.
    parameters.randomFrontier = {true, true, true, true, true, true, true, false};
    parameters.oneBranchChance[7] = 0.6f;
    UseParameters(parameters);
    for (const std::int32_t level : {8, 12, 1000}) {
        LoadState(random, 9);
        const Grid seven = Grow(7, 25, 3, true, true);
        const std::int32_t afterSeven = random.Next();
        LoadState(random, 9);
        const Grid above = Grow(level, 25, 3, true, true);
        EXPECT_EQ(Picture(above), Picture(seven)) << level;
        EXPECT_EQ(random.Next(), afterSeven) << level;
        EXPECT_EQ(CountCode(above, Generator::DeviceCode), 0);
    }
}

// The shared generator and source as the floor start uses them, from one saved source state per
// level; the pictures lock the order of every draw, and the draw after the grid locks their number.
TEST(FloorLayoutGrowthGolden, OneGridPerLevelFromAFixedState) {
    struct Golden {
        std::int32_t level;
        const char* picture;
        std::int32_t nextDraw;
    };
    const Golden goldens[] = {
#include "FloorLayoutGrowthGolden.inc"
    };
    Generator& generator = Generator::Instance();
    generator.ResetParameters();
    RandomSource& random = RandomSource::Instance();
    // A resumable run in the shared profile could take the place of growth, so its absence is
    // checked before anything is compared.
    ASSERT_FALSE(PlayerProfile::Instance().CanResumeRun());
    for (const Golden& golden : goldens) {
        LoadState(random, 1000u + static_cast<std::uint32_t>(golden.level));
        // Target counts by level, eight entries for levels 0 to 7; a golden row above level 7
        // would index past the end.
        const std::int32_t targets[] = {1, 1, 1, 2, 1, 2, 3, 1};
        // The two flags vary with the level: level 0 gets both, 1 neither, 2 only the first and 3
        // only the second.
        const Grid grid = generator.BuildGrid(golden.level, 14, targets[golden.level], golden.level % 2 == 0,
                                              golden.level % 3 == 0);
        const std::int32_t next = random.Next();
        if (std::getenv("STONEWAKE_PRINT_GOLDEN") != nullptr) {
            std::printf("{%d, \"%s\", %d},\n", golden.level, Picture(grid).c_str(), next);
            continue;
        }
        EXPECT_EQ(Picture(grid), golden.picture) << "level " << golden.level;
        EXPECT_EQ(next, golden.nextDraw) << "level " << golden.level;
    }
}

// Buckets 2 and 7 of a library whose templates carry the given kinds; everything else plain.
RoomLibrary KindLibrary() {
    RoomFileWriter::Buckets buckets;
    // A template's index is its place in this list, and the tests depend on it: index 2 is the
    // start, 3 is kind 4, 0 and 4 are kind 5, and 5 is past the end.
    for (const std::int32_t kind : {5, 0, 1, 4, 5}) {
        buckets[2].push_back(RoomRecordBuilder(2, 0).Kind(kind));
    }
    // Thirty templates make index 29 exist. It gets kind 2, so a 5 in the resumed picture comes
    // from the rule for that index and not from its kind.
    for (std::int32_t i = 0; i < 30; ++i) {
        buckets[7].push_back(RoomRecordBuilder(7, 0).Kind(i == 29 ? 2 : i == 1 ? 1 : i == 2 ? 5 : 0));
    }
    const std::vector<std::uint8_t> payload = RoomFileWriter::Payload(buckets);
    fw::BinaryReader reader(payload);
    RoomLibrary library;
    library.Read(reader);
    return library;
}

TEST(FloorLayoutResume, SavedMapIsRebuiltWithItsBorderAndObjectsRoomVariants) {
    const RoomLibrary library = KindLibrary();
    PlayerProfile profile;
    RunSnapshot& snapshot = profile.Snapshot;
    // Map x first: (0,0)=kind 5 at the sub-kind-2 spot, (2,0)=kind 5 at the sub-kind-1 spot,
    // (1,1)=start, (2,1)=kind 4, (3,1)=kind 5 elsewhere; -1 is no room.
    snapshot.CellLayerA = CellGrid<std::int32_t>(4, 2, {0, -1, 4, -1, -1, 2, 3, 0});
    // Values 0 and 1 are the x and y of the sub-kind-2 spot, drawn as d; 2 and 3 are those of the
    // sub-kind-1 spot, drawn as c. The grid gains a border, so map cell (0, 0) appears at column 1
    // of row 1, counted from 0.
    snapshot.FloorValue0 = 0;
    snapshot.FloorValue1 = 0;
    snapshot.FloorValue2 = 2;
    snapshot.FloorValue3 = 0;
    const std::optional<Grid> grid = Generator::BuildResumedGrid(2, profile, library);
    ASSERT_TRUE(grid.has_value());
    EXPECT_EQ(Picture(*grid),
              "......\n"
              ".d.c..\n"
              "..145.\n"
              "......\n");

    // On the last level template 29 is the objects room whatever its kind; levels above it read
    // the last level's bucket.
    snapshot.CellLayerA = CellGrid<std::int32_t>(3, 1, {1, 29, 2});
    // Both spots now name cell (2, 0), as value 1 is still 0 and values 2 and 3 keep their 2 and
    // 0. The expected d shows that the sub-kind-2 spot wins.
    snapshot.FloorValue0 = 2;
    for (const std::int32_t level : {7, 9}) {
        const std::optional<Grid> last = Generator::BuildResumedGrid(level, profile, library);
        ASSERT_TRUE(last.has_value()) << level;
        EXPECT_EQ(Picture(*last),
                  ".....\n"
                  ".15d.\n"
                  ".....\n")
            << level;
    }
}

TEST(FloorLayoutResume, MapsThatDoNotFitTheLibraryAreNotResumed) {
    const RoomLibrary library = KindLibrary();
    struct Case {
        const char* name;
        std::optional<CellGrid<std::int32_t>> map;
    };
    // Bucket 2 has five templates, 0 to 4, so index 5 is the first that does not exist. The 2
    // beside it is valid, so one bad cell is enough to refuse the whole map.
    const Case cases[] = {
        {"no map", std::nullopt},
        {"empty map", CellGrid<std::int32_t>(0, 0)},
        {"template past the bucket", CellGrid<std::int32_t>(2, 1, {2, 5})},
        {"too wide", CellGrid<std::int32_t>(81, 1, std::vector<std::int32_t>(81, -1))},
    };
    for (const Case& c : cases) {
        PlayerProfile profile;
        profile.Snapshot.CellLayerA = c.map;
        const RunSnapshot before = profile.Snapshot;
        EXPECT_FALSE(Generator::BuildResumedGrid(2, profile, library).has_value()) << c.name;
        EXPECT_EQ(profile.Snapshot, before) << c.name;
    }
}

}  // namespace
}  // namespace game
