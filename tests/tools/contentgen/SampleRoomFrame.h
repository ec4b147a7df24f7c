#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/graphics/QuadBatch.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "tests/support/BackBufferFixture.h"
#include "tools/contentgen/BundleGenerator.h"
#include "tools/contentgen/BundleRootScope.h"
#include "tools/contentgen/WeaponTablesScope.h"
#include "tools/writers/AssetWriter.h"

namespace contentgen {

// Rooms of the sample bundle drawn into the 480x270 world layer on headless GL and read back at probe
// points. The sheets of each level are one colour, so that a probe tells which of them a pixel came
// from: a white backdrop sheet narrower than a picture (tinted by the level's colours), green blocks
// and white doors and devices.
class SampleRoomFrameFixture : public testsupport::WorldLayerFixture {
protected:
    static constexpr std::array<std::uint8_t, 4> White = {255, 255, 255, 255};
    static constexpr std::array<std::uint8_t, 4> Green = {0, 200, 0, 255};
    static constexpr std::array<int, 3> WhitePixel = {255, 255, 255};
    static constexpr std::array<int, 3> GreenPixel = {0, 200, 0};
    static constexpr std::array<int, 3> BlackPixel = {0, 0, 0};
    // Where a room's top-left corner lands in the layer, as the floor places it.
    static constexpr std::int32_t OriginX = 72;
    static constexpr std::int32_t OriginY = 15;

    // The bundle's data (rooms, actor and weapon tables) and the one-colour sheets of the levels.
    void SetUpBundle(std::initializer_list<std::int32_t> levels) {
        ContentDeviceFixture::SetUp();
        BundleGenerator::WriteData(bundle_.Path());
        root_ = std::make_unique<BundleRootScope>(bundle_.Path());
        tables_ = std::make_unique<WeaponTablesScope>();
        game::PlayerProfile::Instance().ResetToDefaults();
        for (const std::int32_t level : levels) {
            WriteSheet(level, 0, 8, 8, White);
            WriteSheet(level, 1, 64, 64, Green);
            WriteSheet(level, 2, 1, 1, White);
        }
        game::SpriteAtlasCatalog& atlas = game::SpriteAtlasCatalog::Instance();
        atlas.SetUpContent(&services_, game::ContentNames::ContentRoot, device_.get());
        for (const std::int32_t level : levels) {
            for (const std::int32_t set : {0, 1, 2}) {
                atlas.EnsureTexture(level, set);
            }
        }
    }
    void TearDown() override {
        game::SpriteAtlasCatalog::Instance().UnloadContent(true);
        game::PlayerProfile::Instance().ResetToDefaults();
        tables_.reset();
        root_.reset();
        ContentDeviceFixture::TearDown();
    }

    // The room alone on a black frame, as the floor's room pass draws it, with its detail panels.
    void DrawRoom(const game::Room& room) {
        device_->Clear(fw::PackedColor::FromRgbaBytes(0, 0, 0, 255));
        auto batch = std::make_unique<fw::QuadBatch>(device_, 1024);
        batch->Begin();
        room.Draw(*batch, true, true, fw::Vec2f{static_cast<float>(OriginX), static_cast<float>(OriginY)});
        room.DrawObjectDetails(*batch, fw::Vec2f{static_cast<float>(OriginX), static_cast<float>(OriginY)});
        batch->End();
    }

    static std::array<int, 3> Rgb(fw::PackedColor colour) { return {colour.R(), colour.G(), colour.B()}; }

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

    // The centre of the first cell (in reading order) that matches, on screen, outside the door spans,
    // the room objects' cells and the given screen areas; none when no cell does.
    static std::optional<std::array<std::int32_t, 2>> CellCentre(const game::Room& room, bool block,
                                                                 const std::vector<fw::IntRect>& covered = {}) {
        for (std::int32_t y = 0; y < game::Room::CellRows; ++y) {
            for (std::int32_t x = 0; x < game::Room::CellColumns; ++x) {
                const bool isBlock = room.CellAt(x, y) != game::Room::EmptyCell;
                const fw::IntRect cell{OriginX + 16 * x, OriginY + 16 * y, 16, 16};
                bool free = !room.cellSprites[static_cast<std::size_t>(x + game::Room::CellColumns * y)] &&
                            !InDoorSpan(room, x, y);
                for (const fw::IntRect& area : covered) {
                    free = free && !(cell.X < area.X + area.Width && area.X < cell.X + cell.Width &&
                                     cell.Y < area.Y + area.Height && area.Y < cell.Y + cell.Height);
                }
                if (isBlock == block && free) {
                    return std::array<std::int32_t, 2>{cell.X + 8, cell.Y + 8};
                }
            }
        }
        return std::nullopt;
    }

    std::unique_ptr<BundleRootScope> root_;
    std::unique_ptr<WeaponTablesScope> tables_;

private:
    void WriteSheet(std::int32_t level, std::int32_t set, std::int32_t width, std::int32_t height,
                    std::array<std::uint8_t, 4> colour) {
        std::vector<std::uint8_t> pixels;
        for (std::int32_t i = 0; i < width * height; ++i) {
            pixels.insert(pixels.end(), colour.begin(), colour.end());
        }
        bundle_.Write(std::string(game::ContentNames::ContentRoot) + "/" +
                          game::ContentNames::AtlasSheetName(set, level) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(0, width, height, {pixels}, {}));
    }
};

}  // namespace contentgen
