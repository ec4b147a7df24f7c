#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/graphics/QuadBatch.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/RoomLibrary.h"
#include "game/services/PlayerProfile.h"
#include "tests/support/BackBufferFixture.h"
#include "tools/contentgen/BundleGenerator.h"
#include "tools/contentgen/BundleRootScope.h"
#include "tools/contentgen/WeaponTablesScope.h"
#include "tools/writers/AssetWriter.h"

namespace contentgen {
namespace {

constexpr std::int32_t Level = 0;
constexpr std::array<std::uint8_t, 4> White = {255, 255, 255, 255};
constexpr std::array<std::uint8_t, 4> Green = {0, 200, 0, 255};

// A room of the sample bundle's level-0 bucket, read through the game's room library, drawn into the
// 480x270 world layer on headless GL with one-colour sheets (a white backdrop sheet narrower than a
// picture, green blocks, white doors), and read back at probe points.
class SampleRoomDrawTest : public testsupport::WorldLayerFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        BundleGenerator::WriteData(bundle_.Path());
        root_ = std::make_unique<BundleRootScope>(bundle_.Path());
        tables_ = std::make_unique<WeaponTablesScope>();
        library_.Load();
        game::PlayerProfile::Instance().ResetToDefaults();
        game::PlayerProfile::Instance().Level = Level;
        WriteSheet(0, 8, 8, White);
        WriteSheet(1, 64, 64, Green);
        WriteSheet(2, 1, 1, White);
        game::SpriteAtlasCatalog& atlas = game::SpriteAtlasCatalog::Instance();
        atlas.SetUpContent(&services_, game::ContentNames::ContentRoot, device_.get());
        for (const std::int32_t set : {0, 1, 2}) {
            atlas.EnsureTexture(Level, set);
        }
    }
    void TearDown() override {
        game::SpriteAtlasCatalog::Instance().UnloadContent(true);
        game::PlayerProfile::Instance().ResetToDefaults();
        tables_.reset();
        root_.reset();
        ContentDeviceFixture::TearDown();
    }
    void WriteSheet(std::int32_t set, std::int32_t width, std::int32_t height, std::array<std::uint8_t, 4> colour) {
        std::vector<std::uint8_t> pixels;
        for (std::int32_t i = 0; i < width * height; ++i) {
            pixels.insert(pixels.end(), colour.begin(), colour.end());
        }
        bundle_.Write(std::string(game::ContentNames::ContentRoot) + "/" +
                          game::ContentNames::AtlasSheetName(set, Level) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(0, width, height, {pixels}, {}));
    }

    // A door's frame covers three cells from its own along its edge.
    static bool InDoorSpan(const game::Room& room, std::int32_t x, std::int32_t y) {
        for (const std::int32_t side : {1, 2, 4, 8}) {
            const game::RoomDoor& door = *room.DoorOnSide(side);
            const bool across = side == 4 || side == 8;
            for (std::int32_t k = 0; door.Exists() && k < 3; ++k) {
                if (door.Cell().X + (across ? k : 0) == x && door.Cell().Y + (across ? 0 : k) == y) {
                    return true;
                }
            }
        }
        return false;
    }

    // The centre of the first cell (in reading order) that matches, on screen; none when no cell does.
    static std::optional<std::array<std::int32_t, 2>> CellCentre(const game::Room& room, bool block) {
        for (std::int32_t y = 0; y < game::Room::CellRows; ++y) {
            for (std::int32_t x = 0; x < game::Room::CellColumns; ++x) {
                const bool isBlock = room.CellAt(x, y) != game::Room::EmptyCell;
                const bool free =
                    !room.cellSprites[static_cast<std::size_t>(x + game::Room::CellColumns * y)] && !InDoorSpan(room, x, y);
                if (isBlock == block && free) {
                    return std::array<std::int32_t, 2>{72 + 16 * x + 8, 15 + 16 * y + 8};
                }
            }
        }
        return std::nullopt;
    }

    game::RoomLibrary library_;
    std::unique_ptr<BundleRootScope> root_;
    std::unique_ptr<WeaponTablesScope> tables_;
};

TEST_F(SampleRoomDrawTest, ARoomReachesTheFrameWithItsBackdropWallsAndDoors) {
    ASSERT_GE(library_.Count(Level), 1);
    const game::Room& room = *library_.GetTemplate(Level, 0);
    ASSERT_NE(room.OpenDoorMask(), 0);

    device_->Clear(fw::PackedColor::FromRgbaBytes(0, 0, 0, 255));
    auto batch = std::make_unique<fw::QuadBatch>(device_, 1024);
    batch->Begin();
    room.Draw(*batch, true, true, fw::Vec2f{72.0f, 15.0f});
    room.DrawObjectDetails(*batch, fw::Vec2f{72.0f, 15.0f});
    batch->End();

    const fw::PackedColor backdrop = game::SpriteAtlasCatalog::Instance().GetThemePalettes()[Level][1];
    const std::optional<std::array<std::int32_t, 2>> open = CellCentre(room, false);
    const std::optional<std::array<std::int32_t, 2>> wall = CellCentre(room, true);
    ASSERT_TRUE(open && wall);
    EXPECT_EQ(Probe((*open)[0], (*open)[1]), (std::array<int, 3>{backdrop.R(), backdrop.G(), backdrop.B()}))
        << "the picture, tinted with the level's colour";
    EXPECT_EQ(Probe((*wall)[0], (*wall)[1]), (std::array<int, 3>{0, 200, 0})) << "a wall block";
    EXPECT_EQ(Probe(30, 100), (std::array<int, 3>{0, 0, 0})) << "left of the room";
    EXPECT_EQ(Probe(240, 262), (std::array<int, 3>{0, 0, 0})) << "below the room";
    for (const std::int32_t side : {1, 2, 4, 8}) {
        const game::RoomDoor& door = *room.DoorOnSide(side);
        if (!door.Exists()) {
            continue;
        }
        // The door's frame covers its first cell.
        EXPECT_EQ(Probe(72 + 16 * door.Cell().X + 8, 15 + 16 * door.Cell().Y + 8), (std::array<int, 3>{255, 255, 255}))
            << "door " << side;
    }
    batch.reset();
}

}  // namespace
}  // namespace contentgen
