/*
 * Checks how RoomLibrary turns serialized room records into Room templates, and that a failed read
 * leaves the earlier templates in place. RoomRecordBuilder objects are grouped into buckets and
 * written as a raw payload, which tests read straight from memory, or as a compressed file in a
 * temporary bundle, which Load() opens. The same builder records then serve as the expected values
 * for the rooms. One test works on the shared RandomSource, since building doors draws from it.
 * File tests must write the room file before calling Load().
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/core/ContentNames.h"
#include "game/core/GzipInputStream.h"
#include "game/data/DataFileError.h"
#include "game/floors/RoomLibrary.h"
#include "game/services/RandomSource.h"
#include "game/world/SpriteInstance.h"
#include "tests/support/AssetBundleFolder.h"
#include "tests/support/game/ItemWeapons.h"
#include "tools/writers/RoomFileWriter.h"

namespace game {
namespace {

using testsupport::RoomFileWriter;
using testsupport::RoomRecordBuilder;
using Bytes = std::vector<std::uint8_t>;
using Group = RoomRecordBuilder::Group;

// Builds an object that does not fire: weaponTemplateId and the weapon timings keep their
// defaults, and the loaded animation is expected to have no weapon. The other values are mostly
// distinct, so a reader that swaps two fields breaks the comparison of whole definitions.
SpriteAnimationDefinition Object(std::int32_t id, std::int32_t width, std::int32_t height) {
    SpriteAnimationDefinition d;
    d.id = id;
    d.frameCount = 3;
    d.altFrameCount = 1;
    d.width = width;
    d.height = height;
    d.startTile = width;
    d.frameTime = 0.25f;
    d.cycleDelayMax = 1.5f;
    d.maxHitPoints = 4.0f;
    d.cueFirstFrame = 1;
    d.cueLastFrame = 2;
    d.startSound = 7;
    return d;
}

// The ten extra fields of an object that fires.
SpriteAnimationDefinition Turret(std::int32_t id) {
    SpriteAnimationDefinition d = Object(id, 1, 1);
    // The loaded turret is expected to hold a weapon with this id, and the fixture's weapon scope
    // has to provide it, so the three change together.
    d.weaponTemplateId = 3;
    d.fireAngle = 1.25f;
    d.warningTime = 0.5f;
    d.reloadTime = 2.0f;
    d.firstDelay = 0.75f;
    d.burstTime = 1.0f;
    d.idleFrames = 1;
    d.windupFrames = 2;
    d.chargeFrames = 1;
    d.fireFrames = 2;
    d.recoverFrames = 1;
    return d;
}

// Spreads the seed over the fields so that entries differ from one another and a lost or reordered
// entry shows. Entry(4) gives 4 % 3 = 1, 4, 66.0, 8.25, 4 % 4 = 0 and 2.0.
RoomSpawnEntry Entry(std::int32_t seed) {
    const float s = static_cast<float>(seed);
    return RoomSpawnEntry{seed % 3, seed, 16.5f * s, 8.25f, seed % 4, 0.5f * s};
}

// Bucket 0: a device room with the left and top doors, spawns in every list, a 2x2 object, a turret
// and an object shown in no cell; and a plain room with no doors. Bucket 3: a chest room whose kind
// is stored with bits above the low byte. The other buckets are empty.
RoomFileWriter::Buckets Sample() {
    RoomFileWriter::Buckets buckets;
    // The level inside the record (2) differs from the bucket it is put in (0), so a test can tell
    // whether Level() comes from the record or from the bucket.
    RoomRecordBuilder device(2, 17);
    device.Walls().Doors(RoomRecordBuilder::SideLeft | RoomRecordBuilder::SideTop).Kind(6, 1).TemplateFlag(true);
    device.TileRow(20, 4, 9, RoomRecordBuilder::PlatformTile);
    device.cells[100] = 7;
    device.Spawn(Group::SlotsA, Entry(1)).Spawn(Group::SlotsA, Entry(2)).Spawn(Group::D, Entry(3));
    device.Spawn(Group::C, Entry(4)).Spawn(Group::B, Entry(5)).Spawn(Group::B, Entry(6));
    device.Chest({4, 5});
    device.Object(Object(11, 2, 2), {5, 3}, 34);
    device.Object(Turret(12), {10, 10}, 3);
    // The explicit vector type picks the form that takes a list of cells; an empty list still
    // writes the object's definition, followed by a cell count of zero.
    device.Object(Object(13, 1, 1), std::vector<RoomRecordBuilder::ObjectCell>{});
    device.Object(Object(14, 1, 1), {18, 12}, 9);
    buckets[0].push_back(device);
    buckets[0].push_back(RoomRecordBuilder(0, 3));
    RoomRecordBuilder chest(7, 23);
    // 0x108 is 264; its low byte is 8, which is what Kind() must report after loading.
    chest.Walls().Doors(15).Kind(0x108).Chest({18, 13});
    buckets[3].push_back(chest);
    return buckets;
}

// Copies the bytes instead of casting the pointer because offsets such as 1947 are not aligned for
// an int32. The value is taken in the host's byte order, and the caller must leave four bytes
// after the offset.
std::int32_t Int32At(const Bytes& bytes, std::size_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The builder's byte layout, checked by hand: 1964 bytes for a record without lists or objects.
TEST(RoomRecordBuilder, WritesTheRecordInFileOrder) {
    // The size adds up as 8 bytes for level and variant, 630 for 315 two-byte cells, 1260 for the
    // tiles, 32 for the door cells, 16 for four list counts, 1 for the flag, 16 for kind, sub-kind
    // and chest cell, and 1 closing byte: 1964.
    RoomRecordBuilder record(3, 5);
    record.DoorCell(4, {9, 0}).DoorCell(8, {9, 14}).DoorCell(2, {20, 6}).DoorCell(1, {0, 7});
    record.cells[1] = 0x1234;
    record.tiles[1259] = 32;
    record.TemplateFlag(true).Kind(6, 2).Chest({4, 5});
    const Bytes bytes = record.Bytes();
    ASSERT_EQ(bytes.size(), 1964u);
    EXPECT_EQ(Int32At(bytes, 0), 3);
    EXPECT_EQ(Int32At(bytes, 4), 5);
    // Cells start at byte 8. Cell 0 was left alone and reads as -1; cell 1 holds 0x1234 with the
    // low byte first.
    EXPECT_EQ((Bytes{bytes[8], bytes[9], bytes[10], bytes[11]}), (Bytes{0xFF, 0xFF, 0x34, 0x12}));
    // The last cell ends at byte 637 and the tiles begin at 638, so tile 1259 lands on 638 + 1259
    // = 1897.
    EXPECT_EQ(bytes[637], 0xFF);
    EXPECT_EQ(bytes[638], 0);
    EXPECT_EQ(bytes[1897], 32);
    // Doors are stored as x, y pairs in the order top, bottom, right, left, which is not the
    // numeric order of the side bits 4, 8, 2, 1.
    const std::int32_t doors[] = {9, 0, 9, 14, 20, 6, 0, 7};
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(Int32At(bytes, 1898 + 4 * k), doors[k]) << k;
    }
    for (std::size_t list = 0; list < 4; ++list) {
        EXPECT_EQ(Int32At(bytes, 1930 + 4 * list), 0);
    }
    EXPECT_EQ(bytes[1946], 1);
    EXPECT_EQ(Int32At(bytes, 1947), 6);
    EXPECT_EQ(Int32At(bytes, 1951), 2);
    EXPECT_EQ(Int32At(bytes, 1955), 4);
    EXPECT_EQ(Int32At(bytes, 1959), 5);
    // The closing false: no object follows.
    EXPECT_EQ(bytes[1963], 0);
}

class RoomLibraryTest : public ::testing::Test {
protected:
    // The room objects under test name weapon template 3.
    testsupport::ItemWeaponsScope weaponTable;
    // Each call reads from the start of its payload with a new reader. Errors pass through to the
    // test, which can then inspect what the library still holds.
    void Read(const Bytes& payload) {
        fw::BinaryReader reader(payload);
        library.Read(reader);
    }

    // Declared after the weapon scope, so it is destroyed first and lets go of its templates while
    // the weapon table is still in place.
    RoomLibrary library;
};

TEST_F(RoomLibraryTest, TemplatesReadBackFieldByField) {
    const RoomFileWriter::Buckets written = Sample();
    Read(RoomFileWriter::Payload(written));
    EXPECT_TRUE(library.IsLoaded());
    const std::int32_t counts[] = {2, 0, 0, 1, 0, 0, 0, 0};
    for (std::int32_t b = 0; b < RoomLibrary::BucketCount; ++b) {
        EXPECT_EQ(library.Count(b), counts[b]) << b;
        EXPECT_EQ(library.GetBucket(b).size(), static_cast<std::size_t>(counts[b]));
    }
    // Asking for a template at or past the end of a valid bucket gives null, not an error; a
    // negative index is treated differently and throws.
    EXPECT_EQ(library.GetTemplate(1, 0), nullptr);
    EXPECT_EQ(library.GetTemplate(0, 2), nullptr);

    // These three pairs are all the templates in the sample, given as bucket and index within the
    // bucket.
    for (const auto& [b, i] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{3, 0}}) {
        SCOPED_TRACE(std::to_string(b) + "/" + std::to_string(i));
        const RoomRecordBuilder& record = written[static_cast<std::size_t>(b)][static_cast<std::size_t>(i)];
        const std::shared_ptr<Room> room = library.GetTemplate(b, i);
        ASSERT_NE(room, nullptr);
        // Both ways of reaching a template must hand out the same Room object, not equal copies.
        EXPECT_EQ(room, library.GetBucket(b)[static_cast<std::size_t>(i)]);
        EXPECT_EQ(room->TemplateIndex(), i);
        EXPECT_EQ(room->Level(), record.level);
        EXPECT_EQ(room->Variant(), record.variant);
        EXPECT_TRUE(std::equal(room->cellGrid.begin(), room->cellGrid.end(), record.cells.begin()));
        EXPECT_TRUE(std::ranges::equal(room->TileGrid(), record.tiles));
        EXPECT_EQ(room->TopDoorCell(), record.topDoor);
        EXPECT_EQ(room->BottomDoorCell(), record.bottomDoor);
        EXPECT_EQ(room->RightDoorCell(), record.rightDoor);
        EXPECT_EQ(room->LeftDoorCell(), record.leftDoor);
        EXPECT_EQ(room->spawnSlotsA, record.slotsA);
        EXPECT_EQ(room->spawnListD, record.listD);
        EXPECT_EQ(room->spawnListC, record.listC);
        EXPECT_EQ(room->spawnListB, record.listB);
        // The record carries four spawn lists and none of them feeds this one, so it must stay
        // empty after loading.
        EXPECT_TRUE(room->spawnListA.empty());
        EXPECT_EQ(room->templateFlag, record.templateFlag);
        EXPECT_EQ(room->SubKind(), record.subKind);
        EXPECT_EQ(room->FeatureCCellX(), record.chestCell.X);
        EXPECT_EQ(room->FeatureCCellY(), record.chestCell.Y);
    }
    // Only the low byte of the kind is kept.
    EXPECT_EQ(library.GetTemplate(0, 0)->Kind(), 6);
    EXPECT_EQ(library.GetTemplate(3, 0)->Kind(), 8);
}

TEST_F(RoomLibraryTest, AbsentDoorsAreBuiltAbsentAndLeaveTheMask) {
    Read(RoomFileWriter::Payload(Sample()));
    const Room& device = *library.GetTemplate(0, 0);
    // Left is bit 1 and top is bit 4, so the expected mask is 5.
    EXPECT_EQ(device.OpenDoorMask(), Room::SideLeft | Room::SideTop);
    EXPECT_EQ(device.doorTop.State(), RoomDoor::Locking);
    EXPECT_EQ(device.doorLeft.State(), RoomDoor::Locking);
    EXPECT_EQ(device.doorRight.State(), RoomDoor::Absent);
    EXPECT_EQ(device.doorBottom.State(), RoomDoor::Absent);
    EXPECT_EQ(device.doorLeft.PassRect(), fw::IntRect(-32, 88, 32, 64));
    EXPECT_EQ(library.GetTemplate(0, 1)->OpenDoorMask(), 0);
    EXPECT_EQ(library.GetTemplate(3, 0)->OpenDoorMask(), 15);
}

TEST_F(RoomLibraryTest, OnlyADeviceRoomStartsItsDevicesIdle) {
    RoomFileWriter::Buckets buckets;
    // The last two kinds test the truncation to the low byte: 0x306 keeps 0x06, and -250 is
    // 0xFFFFFF06 in 32 bits, which also keeps 6. All six records share level and variant, so
    // duplicates within a bucket must load as separate templates.
    for (const std::int32_t kind : {0, 5, 6, 7, 0x306, -250}) {
        buckets[2].push_back(RoomRecordBuilder(2, 0).Kind(kind));
    }
    Read(RoomFileWriter::Payload(buckets));
    // These are device states, not kinds: the three rooms whose kind reduces to 6 start at state
    // 0, and the rest start at state 6.
    const std::int32_t expected[] = {6, 6, 0, 6, 0, 0};
    for (std::int32_t i = 0; i < library.Count(2); ++i) {
        const Room& room = *library.GetTemplate(2, i);
        EXPECT_EQ(room.DeviceStateA(), expected[i]) << i;
        EXPECT_EQ(room.deviceStateB, expected[i]) << i;
    }
}

TEST_F(RoomLibraryTest, CellsOfOneObjectShareOneAnimation) {
    const RoomFileWriter::Buckets written = Sample();
    Read(RoomFileWriter::Payload(written));
    const Room& room = *library.GetTemplate(0, 0);
    // Cells are stored row by row, 21 to a row: (5, 3) is index 5 + 21 * 3 = 68.
    auto sprite = [&](std::int32_t x, std::int32_t y) {
        return room.CellSprites()[static_cast<std::size_t>(x + 21 * y)];
    };

    // The 2x2 object at (5, 3): four cells, one animation of the definition written (37 fields).
    const std::shared_ptr<SpriteAnimation> shared = sprite(5, 3)->Animation();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->Definition(), Object(11, 2, 2));
    EXPECT_EQ(shared->GetWeapon(), nullptr);
    struct Cell {
        std::int32_t x, y, baseTile, offsetX, offsetY;
    };
    // One step right adds 1 to the base tile and one step down adds 16, so offset (1, 1) gives 34
    // + 1 + 16 = 51.
    for (const Cell c : {Cell{5, 3, 34, 0, 0}, Cell{6, 3, 35, 1, 0}, Cell{5, 4, 50, 0, 1}, Cell{6, 4, 51, 1, 1}}) {
        ASSERT_NE(sprite(c.x, c.y), nullptr);
        EXPECT_EQ(sprite(c.x, c.y)->Animation(), shared);
        EXPECT_EQ(sprite(c.x, c.y)->BaseTile(), c.baseTile);
        EXPECT_EQ(sprite(c.x, c.y)->OffsetX(), c.offsetX);
        EXPECT_EQ(sprite(c.x, c.y)->OffsetY(), c.offsetY);
    }
    // A change through one cell shows through every other.
    sprite(6, 4)->Animation()->SetEnabled(false);
    EXPECT_FALSE(sprite(5, 3)->Animation()->IsEnabled());

    // The turret's record carries the ten weapon fields (47 in all) and gets its weapon.
    const std::shared_ptr<SpriteAnimation> turret = sprite(10, 10)->Animation();
    EXPECT_EQ(turret->Definition(), Turret(12));
    ASSERT_NE(turret->GetWeapon(), nullptr);
    EXPECT_EQ(turret->GetWeapon()->TemplateId(), 3);

    // The object shown in no cell is read and placed nowhere; the block after it still reads.
    std::int32_t cellsShown = 0;
    for (const std::shared_ptr<SpriteInstance>& cell : room.CellSprites()) {
        if (cell) {
            ++cellsShown;
            EXPECT_NE(cell->Animation()->Id(), 13);
        }
    }
    // Four cells for the 2x2 object, one for the turret and one for object 14.
    EXPECT_EQ(cellsShown, 6);
    EXPECT_EQ(sprite(18, 12)->Animation()->Definition(), Object(14, 1, 1));
    EXPECT_NE(sprite(18, 12)->Animation(), shared);
}

// Every template is built with its four doors at the no-door cell (top, bottom, left, right), and
// then gets a fresh door per side as the record names them (top, bottom, right, left): one draw from
// the shared random source each.
TEST_F(RoomLibraryTest, EachTemplateTakesEightDrawsAndItsDoorsKeepTheRecordsDraws) {
    RoomFileWriter::Buckets buckets;
    buckets[5].push_back(RoomRecordBuilder(5, 0).Walls().Doors(15));
    buckets[5].push_back(RoomRecordBuilder(5, 1));
    RandomSource& random = RandomSource::Instance();
    // Seeding the shared generator and copying it before the read gives a replay that yields the
    // same draws as the doors receive. Anything that draws between these lines and the read would
    // put the two out of step.
    random.Generator() = TinyMt32Generator(4321);
    TinyMt32Generator replay = random.Generator();
    Read(RoomFileWriter::Payload(buckets));

    // Repeats the door's calculation, in double and then rounded to float, because the delays are
    // compared exactly. A draw of 0.5 gives 3.75 + 4.125 = 7.875.
    auto hint = [&replay] { return static_cast<float>(3.75 + 8.25 * static_cast<double>(replay.NextFloat())); };
    for (std::int32_t i = 0; i < 2; ++i) {
        for (std::int32_t k = 0; k < 4; ++k) {
            // Skips the draws of the four doors made at construction, whose delays are lost when
            // the record's doors replace them.
            replay.NextFloat();
        }
        const Room& room = *library.GetTemplate(5, i);
        // Each hint() call takes the next draw, so the order of these four checks is part of the
        // test and must stay top, bottom, right, left.
        EXPECT_EQ(room.doorTop.hintDelay, hint()) << i;
        EXPECT_EQ(room.doorBottom.hintDelay, hint()) << i;
        EXPECT_EQ(room.doorRight.hintDelay, hint()) << i;
        EXPECT_EQ(room.doorLeft.hintDelay, hint()) << i;
    }
    // Equal next draws show that both generators stand at the same point: two templates used
    // sixteen draws, no more and no fewer.
    EXPECT_EQ(random.NextFloat(), replay.NextFloat());
}

TEST_F(RoomLibraryTest, BucketsOutsideZeroToSevenAndNegativeIndexesAreIndexErrors) {
    Read(RoomFileWriter::Payload(Sample()));
    for (const std::int32_t b : {-1, 8, 1000}) {
        EXPECT_THROW(library.Count(b), fw::IndexOutOfRangeError) << b;
        EXPECT_THROW(library.GetBucket(b), fw::IndexOutOfRangeError) << b;
        EXPECT_THROW(library.GetTemplate(b, 0), fw::IndexOutOfRangeError) << b;
    }
    EXPECT_THROW(library.GetTemplate(0, -1), fw::IndexOutOfRangeError);
    // Bucket 1 is empty, yet a negative index still throws there; the null result is kept for
    // indexes past the end.
    EXPECT_THROW(library.GetTemplate(1, -1), fw::IndexOutOfRangeError);
}

TEST_F(RoomLibraryTest, ANewLibraryIsEmpty) {
    EXPECT_FALSE(library.IsLoaded());
    for (std::int32_t b = 0; b < RoomLibrary::BucketCount; ++b) {
        EXPECT_EQ(library.Count(b), 0);
        EXPECT_EQ(library.GetTemplate(b, 0), nullptr);
    }
}

// A cut anywhere (at a record boundary or inside a field) is the end of data, and a failed read
// keeps every template of the library before it.
TEST_F(RoomLibraryTest, EveryCutOfTheContentFailsAndKeepsTheLibrary) {
    // Uses bucket 6, which the sample leaves empty, while the sample fills bucket 0. A partial
    // replacement would therefore show as a lost room in one or a new room in the other.
    RoomFileWriter::Buckets before;
    before[6].push_back(RoomRecordBuilder(6, 1));
    Read(RoomFileWriter::Payload(before));
    // Holding the pointer keeps the room alive, so no newly built room can take its address and
    // pass the identity check by chance.
    const std::shared_ptr<Room> kept = library.GetTemplate(6, 0);

    const Bytes payload = RoomFileWriter::Payload(Sample());
    // Runs from no bytes at all to one byte short; the full payload is left out because it reads
    // successfully.
    for (std::size_t size = 0; size < payload.size(); ++size) {
        const Bytes cut(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(size));
        ASSERT_THROW(Read(cut), fw::EndOfDataError) << size;
        ASSERT_EQ(library.Count(0), 0) << size;
        ASSERT_EQ(library.GetTemplate(6, 0), kept) << size;
    }
}

// The product's load: the bundle's room file, inflated by the game's gzip stream.
class RoomFileTest : public RoomLibraryTest {
protected:
    void WriteFile(const Bytes& file) { bundle.Write(ContentNames::RoomLibraryFile, file); }

    testsupport::AssetBundleFolder bundle;
};

TEST_F(RoomFileTest, TheBundleFileFillsTheBuckets) {
    WriteFile(RoomFileWriter::Build(Sample()));
    library.Load();
    EXPECT_TRUE(library.IsLoaded());
    EXPECT_EQ(library.Count(0), 2);
    EXPECT_EQ(library.Count(3), 1);
    EXPECT_EQ(library.GetTemplate(3, 0)->Variant(), 23);

    // A second load replaces the templates whole.
    RoomFileWriter::Buckets other;
    other[7].push_back(RoomRecordBuilder(7, 4));
    WriteFile(RoomFileWriter::Build(other));
    library.Load();
    EXPECT_EQ(library.Count(0), 0);
    EXPECT_EQ(library.Count(7), 1);
}

// Compresses with a zlib header where the room file needs a gzip one. The buffer starts at the
// worst-case size, compress2 stores the real length in size, and the final resize drops the unused
// tail.
Bytes ZlibWrapped(const Bytes& payload) {
    uLongf size = compressBound(static_cast<uLong>(payload.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, payload.data(), static_cast<uLong>(payload.size()), 9), Z_OK);
    out.resize(size);
    return out;
}

// The payload with one int32 at a byte offset replaced.
Bytes Patched(Bytes payload, std::size_t offset, std::int32_t value) {
    // Needs offset + 4 to lie within the payload. The payload came in by value, so the caller's
    // bytes stay as they were and can be patched again for another case.
    std::memcpy(payload.data() + offset, &value, sizeof value);
    return payload;
}

TEST_F(RoomFileTest, ABadFileIsAClearErrorAndKeepsThePreviousLibrary) {
    using Cells = std::vector<RoomRecordBuilder::ObjectCell>;
    // Puts the bad record behind a good one, so the failure comes when a template of the bucket
    // has already been read and could leak into the library.
    auto file = [](RoomRecordBuilder record) {
        RoomFileWriter::Buckets buckets;
        buckets[2].push_back(RoomRecordBuilder(2, 0));
        buckets[2].push_back(std::move(record));
        return RoomFileWriter::Build(buckets);
    };
    auto withObject = [](const SpriteAnimationDefinition& definition, const Cells& cells) {
        return RoomRecordBuilder(2, 0).Object(definition, cells);
    };
    SpriteAnimationDefinition zeroWidth = Object(21, 1, 1);
    zeroWidth.width = 0;
    SpriteAnimationDefinition zeroCycle = Object(22, 1, 1);
    zeroCycle.frameCount = 0;

    const Bytes good = RoomFileWriter::Build(Sample());
    const Bytes payload = RoomFileWriter::Payload(Sample());
    // Offsets in the payload: the first record starts after bucket 0's count, its doors after the two
    // ints and the two grids, its slots of group A after the doors.
    const std::size_t record = 4;
    // The doors start at 4 + 8 + 630 + 1260 = 1902 and the first spawn count at 1934, which is the
    // record layout checked above shifted by the four-byte bucket count. A change to the record
    // format must be carried over here.
    const std::size_t doors = record + 8 + 630 + 1260;
    const std::size_t slotsA = doors + 32;
    Bytes badCrc = good;
    // A gzip file ends with a four-byte checksum and a four-byte length, so the eighth byte from
    // the end belongs to the checksum. The compressed data stays intact.
    badCrc[badCrc.size() - 8] ^= 0x01;
    Bytes trailing = payload;
    trailing.push_back(0);
    // A record whose last object is shown in no cell ends with that object's count and the closing
    // false: the count, patched negative.
    Bytes negativeCells = RoomFileWriter::Payload([&] {
        RoomFileWriter::Buckets buckets;
        buckets[2].push_back(withObject(Object(3, 1, 1), Cells{}));
        return buckets;
    }());
    // Counts back from the end: five empty buckets after bucket 2 take 4 * 5 = 20 bytes, and the
    // cell count with the closing false takes 5, so the count starts 25 bytes before the end.
    negativeCells = game::GzipInputStream::Compress(Patched(negativeCells, negativeCells.size() - 5 - 4 * 5, -3));

    struct Case {
        const char* name;
        Bytes file;
        // Part of the error's text; empty: the type is enough.
        std::string says;
    };
    // The grid is 21 by 15. Cell (0, 15) would be index 315, one past the last, but (21, 0) would
    // be index 21, a valid index in the wrong row, so each coordinate needs its own bound. Doors
    // and chests cover several cells and must fit whole: the sample's chest at (18, 13) loads,
    // while column 19 or row 14 is refused. The huge counts must end in the library's own error
    // type as well.
    const std::vector<Case> cases = {
        {"negative bucket count", game::GzipInputStream::Compress(Patched(payload, 0, -1)), "count -1"},
        {"negative spawn count", game::GzipInputStream::Compress(Patched(payload, slotsA, -2)), "count -2"},
        {"negative object cell count", negativeCells, "count -3"},
        {"object cell 315", file(withObject(Object(5, 1, 1), Cells{{0, 15, 0, 0, 0}})), "(0, 15)"},
        {"object cell past the row", file(withObject(Object(5, 1, 1), Cells{{21, 0, 0, 0, 0}})), "(21, 0)"},
        {"object cell before the grid", file(withObject(Object(5, 1, 1), Cells{{3, -1, 0, 0, 0}})), "(3, -1)"},
        {"left door span past the bottom", file(RoomRecordBuilder(2, 0).DoorCell(1, {0, 13})), "(0, 13)"},
        {"top door span past the right", file(RoomRecordBuilder(2, 0).DoorCell(4, {19, 0})), "(19, 0)"},
        {"right door off the grid", file(RoomRecordBuilder(2, 0).DoorCell(2, {21, 6})), "(21, 6)"},
        {"bottom door before the grid", file(RoomRecordBuilder(2, 0).DoorCell(8, {-1, 14})), "(-1, 14)"},
        {"chest past the bottom", file(RoomRecordBuilder(2, 0).Kind(8).Chest({10, 14})), "(10, 14)"},
        {"chest past the right", file(RoomRecordBuilder(2, 0).Kind(8).Chest({19, 3})), "(19, 3)"},
        {"level 8", file(RoomRecordBuilder(8, 0)), "level 8"},
        {"level -1", file(RoomRecordBuilder(-1, 0)), "level -1"},
        {"zero object width", file(withObject(zeroWidth, Cells{{4, 4, 0, 0, 0}})), "width 0"},
        {"zero object cycle", file(withObject(zeroCycle, Cells{{4, 4, 0, 0, 0}})), "0 frames"},
        {"huge bucket count", game::GzipInputStream::Compress(Patched(payload, 0, 0x7FFFFFFF)), ""},
        {"huge spawn count", game::GzipInputStream::Compress(Patched(payload, slotsA, 0x7FFFFFFF)), ""},
        {"cut record", Bytes(good.begin(), good.end() - 30), ""},
        {"bad CRC", badCrc, ""},
        {"zlib-wrapped", ZlibWrapped(payload), ""},
        {"bytes after the last bucket", game::GzipInputStream::Compress(trailing), ""},
        {"empty file", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading the good file first gives each case the same starting library, whatever the case
        // before it did.
        WriteFile(good);
        library.Load();
        const std::shared_ptr<Room> kept = library.GetTemplate(0, 0);
        WriteFile(c.file);
        // Only fw::Error is accepted; an exception outside that type, such as a failed allocation,
        // leaves the loop and fails the test.
        try {
            library.Load();
            ADD_FAILURE() << "the load succeeded";
        } catch (const fw::Error& error) {
            EXPECT_NE(std::string(error.what()), "");
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
        // The same Room object must remain, not one rebuilt with equal content. Bucket 2 is empty
        // in the good file and is where the records made by file() go, so its count would reveal a
        // half-applied load.
        EXPECT_EQ(library.GetTemplate(0, 0), kept);
        EXPECT_EQ(library.Count(0), 2);
        EXPECT_EQ(library.Count(2), 0);
    }
}

TEST_F(RoomFileTest, AMissingFileFailsTheLoad) {
    // No room file was written to the bundle in this test, so Load() has to throw and the library
    // must not count as loaded.
    EXPECT_THROW(library.Load(), fw::Error);
    EXPECT_FALSE(library.IsLoaded());
}

}  // namespace
}  // namespace game
