/*
 * Draws one sample room alone and reads single pixels back, telling backdrop, wall and door apart
 * by the flat colour each sheet was given. Set-up prepares the bundle and textures before the
 * library loads, and the test then draws once and probes that frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>

#include "game/floors/RoomLibrary.h"
#include "tests/tools/contentgen/SampleRoomFrame.h"

namespace contentgen {
namespace {

constexpr std::int32_t Level = 0;

// A room of the sample bundle's level-0 bucket, read through the game's room library, drawn alone.
class SampleRoomDrawTest : public SampleRoomFrameFixture {
protected:
    void SetUp() override {
        SetUpBundle({Level});
        library_.Load();
        // Set after SetUpBundle, which resets the profile and would undo it.
        game::PlayerProfile::Instance().GameMode = Level;
    }

    game::RoomLibrary library_;
};

TEST_F(SampleRoomDrawTest, ARoomReachesTheFrameWithItsBackdropWallsAndDoors) {
    ASSERT_GE(library_.Count(Level), 1);
    const game::Room& room = *library_.GetTemplate(Level, 0);
    // Without a door the loop at the end would pass without probing anything.
    ASSERT_NE(room.OpenDoorMask(), 0);

    DrawRoom(room);

    const fw::PackedColor backdrop = game::SpriteAtlasCatalog::Instance().GetThemePalettes()[Level][1];
    const std::optional<std::array<std::int32_t, 2>> open = CellCentre(room, false);
    const std::optional<std::array<std::int32_t, 2>> wall = CellCentre(room, true);
    ASSERT_TRUE(open && wall);
    EXPECT_EQ(Probe((*open)[0], (*open)[1]), Rgb(backdrop)) << "the picture, tinted with the level's colour";
    EXPECT_EQ(Probe((*wall)[0], (*wall)[1]), GreenPixel) << "a wall block";
    EXPECT_EQ(Probe(30, 100), BlackPixel) << "left of the room";
    EXPECT_EQ(Probe(240, 262), BlackPixel) << "below the room";
    // Sides are single bits. A door at cell (2, 3) is probed at (72 + 32 + 8, 15 + 48 + 8) = (112,
    // 71), the middle of its cell.
    for (const std::int32_t side : {1, 2, 4, 8}) {
        const game::RoomDoor& door = *room.DoorOnSide(side);
        if (!door.Exists()) {
            continue;
        }
        // The door's frame covers its first cell.
        EXPECT_EQ(Probe(OriginX + 16 * door.Cell().X + 8, OriginY + 16 * door.Cell().Y + 8), WhitePixel)
            << "door " << side;
    }
}

}  // namespace
}  // namespace contentgen
