#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/TemplateBDatabase.h"
#include "game/floors/Floor.h"
#include "game/floors/FloorLayoutGenerator.h"
#include "game/floors/RoomDrawPieces.h"
#include "game/floors/RoomLibrary.h"
#include "game/services/RandomSource.h"
#include "tests/tools/contentgen/SampleRoomFrame.h"
#include "tools/contentgen/ActorTablesScope.h"

namespace contentgen {
namespace {

constexpr std::int32_t StartKind = 1;
constexpr std::int32_t DeviceKind = 6;
constexpr std::int32_t ChestKind = 8;
constexpr std::int32_t NoDevice = 6;
constexpr std::int32_t NoChest = 6;
constexpr std::int32_t AllDoors = 15;

// Floors of the sample bundle generated as a run starts them (the shared library and the bundle's layout
// parameters, the floor's own generation, a seeded shared random source), and some of their rooms drawn
// alone into a real frame: the start room, a room with a door on every side, and the rooms of the floor
// that carry a device or a chest.
class SampleFloorFrameTest : public SampleRoomFrameFixture {
protected:
    void SetUp() override {
        SetUpBundle({0, 2});
        actors_ = std::make_unique<ActorTablesScope>();
        game::RoomLibrary::Instance().Load();
        game::FloorLayoutGenerator::Instance().LoadParameters();
    }
    void TearDown() override {
        game::Floor::Instance().rooms.reset();
        game::RoomLibrary::Instance() = game::RoomLibrary();
        game::FloorLayoutGenerator::Instance().ResetParameters();
        actors_.reset();
        SampleRoomFrameFixture::TearDown();
    }

    // A new floor of the level from a fixed seed; the chest room's draw is open (the first progress
    // entry completed).
    static void GenerateFloor(std::int32_t level, std::int32_t seed) {
        game::PlayerProfile& profile = game::PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.GameMode = level;
        profile.GameMode = level;
        profile.RunMarkers.assign(static_cast<std::size_t>(game::TemplateBDatabase::Instance().Count(2)), false);
        profile.DiscoveryTemplates.assign(7, 2);
        game::TinyMt32Generator& random = game::RandomSource::Instance().Generator();
        random = game::TinyMt32Generator(seed);
        random.Init(0);
        game::Floor::Instance().GenerateRooms(level, 12);
    }

    // The rooms worth a frame, each once.
    static std::vector<const game::Room*> PickRooms() {
        const game::FloorLayoutGenerator::RoomGrid& rooms = *game::Floor::Instance().Rooms();
        const game::Room* start = nullptr;
        const game::Room* crossing = nullptr;
        const game::Room* device = nullptr;
        const game::Room* chest = nullptr;
        for (std::int32_t y = 0; y < rooms.Height(); ++y) {
            for (std::int32_t x = 0; x < rooms.Width(); ++x) {
                const game::Room* room = rooms.At(x, y).get();
                if (room == nullptr) {
                    continue;
                }
                const auto keep = [room](const game::Room*& slot, bool wanted) {
                    if (wanted && slot == nullptr) {
                        slot = room;
                    }
                };
                keep(start, room->Kind() == StartKind);
                keep(crossing, room->Kind() != StartKind && room->OpenDoorMask() == AllDoors);
                keep(device, room->Kind() == DeviceKind);
                keep(chest, room->Kind() == ChestKind);
            }
        }
        std::vector<const game::Room*> picked;
        for (const game::Room* room : {start, crossing, device, chest}) {
            if (room != nullptr) {
                picked.push_back(room);
            }
        }
        return picked;
    }

    // Where the room's device and chest are drawn, on screen; none when the room shows neither.
    static std::optional<fw::IntRect> DeviceArea(const game::Room& room) {
        if (room.DeviceStateA() == NoDevice) {
            return std::nullopt;
        }
        const game::SpriteAtlasCatalog& atlas = game::SpriteAtlasCatalog::Instance();
        const bool deviceRoom = room.Kind() == DeviceKind;
        const auto& lists = deviceRoom ? atlas.GetRoomFramesA() : atlas.GetRoomFramesC();
        const std::optional<fw::IntRect> frame = game::roomdraw::FrameAt(
            &lists.at(static_cast<std::size_t>(room.DeviceStateA())), room.deviceFrameA);
        if (!frame) {
            return std::nullopt;
        }
        const fw::IntPoint2 base = deviceRoom ? fw::IntPoint2{140, 128} : fw::IntPoint2{60, 200};
        return fw::IntRect{OriginX + base.X, OriginY + base.Y, frame->Width, frame->Height};
    }
    static std::optional<fw::IntRect> ChestArea(const game::Room& room) {
        if (room.chestState == NoChest) {
            return std::nullopt;
        }
        const auto& chests = game::SpriteAtlasCatalog::Instance().GetThemeFramesC().at(
            static_cast<std::size_t>(game::PlayerProfile::Instance().Level));
        const std::optional<fw::IntRect> frame =
            game::roomdraw::FrameAt(&chests.at(static_cast<std::size_t>(room.chestState)), room.chestFrame);
        if (!frame) {
            return std::nullopt;
        }
        return fw::IntRect{OriginX + 16 * room.FeatureCCellX(), OriginY + 16 * room.FeatureCCellY(), frame->Width,
                           frame->Height};
    }

    // Probes one drawn room: its backdrop, a wall, the outside, every door the template has (open ones
    // framed, closed ones kept as wall), and its device and chest.
    void CheckRoom(const game::Room& room) {
        const std::int32_t level = room.Level();
        std::vector<fw::IntRect> features;
        const std::optional<fw::IntRect> device = DeviceArea(room);
        const std::optional<fw::IntRect> chest = ChestArea(room);
        for (const std::optional<fw::IntRect>& area : {device, chest}) {
            if (area) {
                features.push_back(*area);
            }
        }
        const std::optional<std::array<std::int32_t, 2>> open = CellCentre(room, false, features);
        const std::optional<std::array<std::int32_t, 2>> wall = CellCentre(room, true, features);
        EXPECT_TRUE(open && wall);
        if (open) {
            EXPECT_EQ(Probe((*open)[0], (*open)[1]),
                      Rgb(game::SpriteAtlasCatalog::Instance().GetThemePalettes()[static_cast<std::size_t>(level)][1]))
                << "backdrop at " << (*open)[0] << ", " << (*open)[1];
        }
        if (wall) {
            EXPECT_EQ(Probe((*wall)[0], (*wall)[1]), GreenPixel) << "wall at " << (*wall)[0] << ", " << (*wall)[1];
        }
        EXPECT_EQ(Probe(OriginX - 8, OriginY + 120), BlackPixel) << "left of the room";
        EXPECT_EQ(Probe(OriginX + 168, OriginY + 248), BlackPixel) << "below the room";

        for (const std::int32_t side : {1, 2, 4, 8}) {
            const game::RoomDoor& door = *room.DoorOnSide(side);
            if (door.IsNoDoorCell()) {
                EXPECT_EQ(room.OpenDoorMask() & side, 0) << "side " << side;
                continue;
            }
            // A door's frame covers its first cell; a door the floor closed, or one hidden toward a
            // secret neighbour, leaves the wall.
            const bool opened = (room.OpenDoorMask() & side) != 0;
            EXPECT_EQ(door.Exists(), opened) << "side " << side;
            EXPECT_EQ(Probe(OriginX + 16 * door.Cell().X + 8, OriginY + 16 * door.Cell().Y + 8),
                      opened && !door.IsHidden() ? WhitePixel : GreenPixel)
                << "door on side " << side << (door.IsHidden() ? " (hidden)" : "");
        }

        if (device) {
            EXPECT_EQ(Probe(device->X + device->Width / 2, device->Y + device->Height / 2), WhitePixel) << "device";
        }
        if (chest) {
            // The chest's cells were emptied for it: green there is the chest, not a block.
            EXPECT_EQ(room.CellAt(room.FeatureCCellX(), room.FeatureCCellY()), game::Room::EmptyCell);
            EXPECT_EQ(Probe(chest->X + 8, chest->Y + 8), GreenPixel) << "chest";
        }
        devices_ += device ? 1 : 0;
        chests_ += chest ? 1 : 0;
    }

    std::unique_ptr<ActorTablesScope> actors_;
    std::int32_t devices_ = 0;
    std::int32_t chests_ = 0;
};

TEST_F(SampleFloorFrameTest, GeneratedRoomsReachTheFrameWithDoorsWallsBackdropAndFeatures) {
    for (const auto& [level, seed] : std::vector<std::array<std::int32_t, 2>>{{0, 7}, {2, 11}}) {
        SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
        GenerateFloor(level, seed);
        ASSERT_TRUE(game::Floor::Instance().Rooms().has_value());
        ASSERT_FALSE(game::Floor::Instance().resumedFloor);
        const std::vector<const game::Room*> rooms = PickRooms();
        ASSERT_FALSE(rooms.empty());
        EXPECT_EQ(rooms.front()->Kind(), StartKind);
        for (const game::Room* room : rooms) {
            SCOPED_TRACE("room kind " + std::to_string(room->Kind()) + " template " +
                         std::to_string(room->TemplateIndex()) + " doors " + std::to_string(room->OpenDoorMask()));
            DrawRoom(*room);
            CheckRoom(*room);
        }
    }
    EXPECT_GE(devices_, 1) << "no device among the drawn rooms";
    EXPECT_GE(chests_, 1) << "no chest among the drawn rooms";
}

}  // namespace
}  // namespace contentgen
