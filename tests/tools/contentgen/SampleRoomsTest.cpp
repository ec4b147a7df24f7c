#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/data/WeaponTemplateDatabase.h"
#include "game/floors/RoomLibrary.h"
#include "game/world/SpriteInstance.h"
#include "tests/support/AssetBundleFolder.h"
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
        library.Load();
    }

    testsupport::AssetBundleFolder bundle;
    // The weapon tables stay loaded while the rooms' turrets live.
    std::unique_ptr<WeaponTablesScope> tables;
    game::RoomLibrary library;
};

TEST_F(SampleRoomsTest, EachLevelHasTheTemplatesFloorGenerationAsksFor) {
    EXPECT_EQ(library.Count(1), 2);
    ASSERT_EQ(library.Count(4), 9);
    for (std::int32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(library.GetTemplate(4, i)->OpenDoorMask(), SampleRooms::GuidedDoorMasks[i]) << i;
    }
    for (const std::int32_t level : {0, 2, 3, 5, 6, 7}) {
        ASSERT_EQ(library.Count(level), 1) << level;
        const game::Room& room = *library.GetTemplate(level, 0);
        EXPECT_EQ(room.Kind(), 0);
        EXPECT_EQ(room.OpenDoorMask(), 15);
    }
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
            EXPECT_TRUE(room->spawnSlotsA.empty() && room->spawnListB.empty() && room->spawnListC.empty() &&
                        room->spawnListD.empty());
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

}  // namespace
}  // namespace contentgen
