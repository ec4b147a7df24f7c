/*
 * Checks what RoomDoor draws, first as queued quads and then as pixels of the frame. The fixture
 * writes a door sheet and sets up the catalog, but leaves the loading to LoadSheet so that a test
 * can also draw without it. Queued runs one of the two draw calls inside a batch and returns its
 * quads, which the tests compare in order with rectangles from the catalog. Tests set the door's
 * state and frame fields directly instead of playing its animations.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/graphics/QuadBatch.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/RoomDoor.h"
#include "tests/support/BackBufferFixture.h"
#include "tests/support/QueuedQuads.h"
#include "tools/writers/AssetWriter.h"

namespace game {
namespace {

using testsupport::QueuedQuad;

constexpr std::int32_t Level = 2;
constexpr std::int32_t DoorSet = 2;
// The fractions are there to show that they are dropped: rounding would put the room at (73, 16).
const fw::Vec2f RoomOffset{72.6f, 15.9f};  // drawn at (72, 15)

// Doors drawn through the game's atlas catalog (the level's door sheet, one white texel) into a real
// sprite batch on the 480x270 headless world layer: the queued quads show what each draw asked for,
// and the read-back pixels what reached the frame.
class RoomDoorDrawTest : public testsupport::WorldLayerFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        bundle_.Write(std::string(ContentNames::ContentRoot) + "/" + ContentNames::AtlasSheetName(DoorSet, Level) +
                          ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{255, 255, 255, 255}}, {}));
        SpriteAtlasCatalog::Instance().SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        batch_ = std::make_unique<fw::QuadBatch>(device_, 64);
    }
    // The batch was made from the device, so it goes before the base class takes the device down.
    void TearDown() override {
        batch_.reset();
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        ContentDeviceFixture::TearDown();
    }
    static void LoadSheet() { SpriteAtlasCatalog::Instance().EnsureTexture(Level, DoorSet); }

    // What Draw (under the actors) or DrawFront (above them) queued.
    std::vector<QueuedQuad> Queued(const RoomDoor& door, bool front) {
        batch_->Begin();
        if (front) {
            door.DrawFront(*batch_, Level, RoomOffset);
        } else {
            door.Draw(*batch_, Level, RoomOffset);
        }
        // The quads are read before End, while they are still in the batch's queue.
        std::vector<QueuedQuad> quads = testsupport::ReadQueuedQuads(*batch_);
        batch_->End();
        return quads;
    }
    // Turns room pixels into the expected screen rectangle. The size is that of the source, so a
    // match also shows that the piece is drawn unscaled.
    static fw::IntRect At(std::int32_t x, std::int32_t y, const fw::IntRect& source) {
        return {72 + x, 15 + y, source.Width, source.Height};
    }
    // The catalog must know the combination of side, piece and state, as the lookup is
    // dereferenced unchecked; the frame number is checked by at.
    static const fw::IntRect& Piece(std::int32_t side, std::int32_t piece, std::int32_t state, std::int32_t frame) {
        return SpriteAtlasCatalog::Instance().GetDoorPieceFrames(side, piece, state)->at(static_cast<std::size_t>(frame));
    }

    std::unique_ptr<fw::QuadBatch> batch_;
};

TEST_F(RoomDoorDrawTest, APlainDoorDrawsItsFrameTheOpenOneItsGlowAndTheDarkDoorwayInFront) {
    LoadSheet();
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    struct Case {
        std::int32_t side;
        fw::IntPoint2 cell;
        fw::IntPoint2 glowCell;  // where the glow stands, in cells
        bool mirrorX;
        bool mirrorY;
    };
    // For side 2 the door at cell (20, 6) is expected at screen (72 + 320, 15 + 96) = (392, 111),
    // and its glow one cell lower at (392, 127). The glow is mirrored across for side 1 and upside
    // down for side 4.
    for (const Case c : {Case{1, {0, 6}, {0, 7}, true, false}, Case{2, {20, 6}, {20, 7}, false, false},
                         Case{4, {9, 0}, {10, 0}, false, true}, Case{8, {9, 14}, {10, 14}, false, false}}) {
        RoomDoor door(c.side, c.cell);
        door.state = RoomDoor::Locking;
        door.frame = 3;
        std::vector<QueuedQuad> quads = Queued(door, false);
        const fw::IntRect locking = atlas.GetDoorFrames(c.side, RoomDoor::Locking)[3];
        ASSERT_EQ(quads.size(), 1u) << c.side;
        EXPECT_EQ(quads[0].Destination(), At(16 * c.cell.X, 16 * c.cell.Y, locking)) << c.side;
        EXPECT_EQ(quads[0].Source(), locking) << c.side;
        EXPECT_EQ(quads[0].Colour, fw::PackedColor::White);
        EXPECT_TRUE(Queued(door, true).empty()) << "a shut door leaves the doorway to the room";

        // The frame was 3 while locking; the opened door is expected to show frame 0, so Open has
        // to start the frame count again.
        door.Open(true);
        door.glowFrame = 2;
        quads = Queued(door, false);
        ASSERT_EQ(quads.size(), 2u) << c.side;
        EXPECT_EQ(quads[0].Source(), atlas.GetDoorFrames(c.side, RoomDoor::Opened)[0]);
        const fw::IntRect glow = atlas.GetDoorSmallFrames(c.side)[2];
        EXPECT_EQ(quads[1].Destination(), At(16 * c.glowCell.X, 16 * c.glowCell.Y, glow)) << c.side;
        EXPECT_EQ(quads[1].Source(), glow) << c.side;
        EXPECT_EQ(quads[1].MirroredX(), c.mirrorX) << c.side;
        EXPECT_EQ(quads[1].MirroredY(), c.mirrorY) << c.side;

        for (const std::int32_t state : {RoomDoor::Opening, RoomDoor::Opened}) {
            // Written directly, so that the doorway is checked in both states without running the
            // animation between them.
            door.state = state;
            quads = Queued(door, true);
            ASSERT_EQ(quads.size(), 1u) << c.side << " state " << state;
            const fw::IntRect doorway = door.doorwayRect;
            EXPECT_EQ(quads[0].Destination(), (fw::IntRect{72 + doorway.X, 15 + doorway.Y, doorway.Width,
                                                            doorway.Height}));
            EXPECT_EQ(quads[0].Source(), *atlas.GetDoorwayRect());
            EXPECT_EQ(quads[0].Colour, atlas.GetDoorwayColour());
        }
    }
}

TEST_F(RoomDoorDrawTest, ASealedDoorDrawsItsLayersInOrderAndItsFirstSegmentInFrontOnceBreaking) {
    LoadSheet();
    // The room's tiles, 42 by 30, which SetSeals takes along with the seal count.
    std::array<std::uint8_t, 42 * 30> tiles{};
    RoomDoor door(1, {0, 6});
    door.sealed = true;
    door.SetSeals(2, tiles);  // segments (0, 2, 2)
    door.segFrames = {0, 0, 0};

    // The order of the quads is the order of painting: segment 0 comes after segments 1 and 2, and
    // the seal lies on top of them.
    std::vector<QueuedQuad> quads = Queued(door, false);
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_EQ(quads[0].Destination(), At(0, 48, Piece(1, 0, 0, 0))) << "gate";
    EXPECT_EQ(quads[1].Destination(), At(16, 160, Piece(1, 2, 2, 0))) << "segment 1";
    EXPECT_EQ(quads[2].Destination(), At(16, 64, Piece(1, 3, 2, 0))) << "segment 2";
    EXPECT_EQ(quads[3].Destination(), At(0, 112, Piece(1, 1, 0, 0))) << "segment 0";
    EXPECT_EQ(quads[4].Destination(), At(48, 96, Piece(1, 4, 2, 0))) << "seal";
    EXPECT_TRUE(Queued(door, true).empty()) << "an intact seal draws nothing in front";

    // Breaking: the flash twice, the seal's third frame with the two-seal overlay, and segment 0 in
    // front of the actors.
    door.flashFrame = 1;
    door.segStates = {5, 5, 5};
    door.sealState = 7;
    door.sealFrame = 2;
    quads = Queued(door, false);
    // The five layers, two flashes and the overlay make eight. The flashes come right after the
    // gate and so move the seal from index 4 to index 6.
    ASSERT_EQ(quads.size(), 8u);
    EXPECT_EQ(quads[1].Destination(), At(16, 48, Piece(1, 5, 0, 1))) << "flash A";
    EXPECT_EQ(quads[2].Destination(), At(16, 208, Piece(1, 5, 0, 1))) << "flash B";
    EXPECT_EQ(quads[6].Source(), Piece(1, 4, 7, 2)) << "seal";
    EXPECT_EQ(quads[7].Destination(), At(48, 96, Piece(1, 4, 10, 0))) << "overlay of two seals";
    quads = Queued(door, true);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Destination(), At(0, 112, Piece(1, 1, 5, 0)));

    // Broken open: the glow comes in after the layers.
    door.sealState = 8;
    door.sealFrame = 0;
    // A flash frame of -1 draws no flash. The overlay is gone as well, which leaves the five
    // layers and the glow.
    door.flashFrame = -1;
    quads = Queued(door, false);
    ASSERT_EQ(quads.size(), 6u);
    // The glow of this sealed door stands at cell (3, 8), which is (120, 143) on screen, where a
    // plain door at the same cell has it at (0, 7).
    EXPECT_EQ(quads[5].Destination(),
              At(16 * 3, 16 * 8, SpriteAtlasCatalog::Instance().GetDoorSmallFrames(1)[0]));
    EXPECT_TRUE(quads[5].MirroredX());
}

TEST_F(RoomDoorDrawTest, AbsentAndHiddenDoorsAndAnUnloadedSheetDrawNothing) {
    RoomDoor absent(4, RoomDoor::NoDoorCell);
    // An open door would draw in both passes, so the empty results below come from the sheet that
    // is not loaded.
    RoomDoor open(4, {9, 0});
    open.Open(true);
    EXPECT_TRUE(Queued(open, false).empty()) << "the sheet is not loaded yet";
    EXPECT_TRUE(Queued(open, true).empty());
    // With the sheet loaded, the remaining doors have no other reason to draw nothing than being
    // absent or hidden.
    LoadSheet();
    RoomDoor hidden(2, {20, 6});
    hidden.MakeHidden();
    for (const RoomDoor* door : {&absent, &hidden}) {
        EXPECT_TRUE(Queued(*door, false).empty());
        EXPECT_TRUE(Queued(*door, true).empty());
    }
}

TEST_F(RoomDoorDrawTest, AnOpenDoorReachesTheFrameWithItsDoorwayDarkInFront) {
    LoadSheet();
    RoomDoor door(4, {9, 0});
    door.Open(true);
    // A black frame makes untouched pixels read as zero, which the probe beside the door relies
    // on.
    device_->Clear(fw::PackedColor::FromRgbaBytes(0, 0, 0, 255));
    batch_->Begin();
    // Both draws share one batch, the front one second, as it must lie over the first.
    door.Draw(*batch_, Level, RoomOffset);
    door.DrawFront(*batch_, Level, RoomOffset);
    batch_->End();
    const fw::PackedColor dark = SpriteAtlasCatalog::Instance().GetDoorwayColour();
    // The door's cells span x 216..263 and y 15..30 on screen; the doorway lies just above them.
    EXPECT_EQ(Probe(240, 24), (std::array<int, 3>{255, 255, 255})) << "the open door's frame";
    // The sheet's single texel is white, so the pixel shows the colour given to the quad. Row 8 is
    // above the room's top edge at 15, where the door's own frame does not reach.
    EXPECT_EQ(Probe(240, 8), (std::array<int, 3>{dark.R(), dark.G(), dark.B()})) << "the dark doorway";
    EXPECT_EQ(Probe(200, 24), (std::array<int, 3>{0, 0, 0})) << "beside the door";
}

}  // namespace
}  // namespace game
