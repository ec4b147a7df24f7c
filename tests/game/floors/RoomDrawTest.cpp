/*
 * Draws rooms into a real quad batch and compares the queued quads with expected destinations,
 * sources and colours, in the order they were queued. The fixture writes single colour sheets into
 * a bundle and loads them through the shared atlas catalog, so only geometry and tint matter. Each
 * test then sets fields on a room, runs one draw pass and reads the batch. Profile, floor and
 * dialogue box are singletons that also steer the drawing, so tests must put back what they
 * change.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/QuadBatch.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/menus/DialogueBox.h"
#include "game/services/PlayerProfile.h"
#include "tests/support/BackBufferFixture.h"
#include "tests/support/QueuedQuads.h"
#include "tests/support/game/RoomObjectPlacer.h"
#include "tools/writers/AssetWriter.h"

namespace game {
namespace {

using testsupport::QueuedQuad;

constexpr std::int32_t Level = 2;
// Rounding would give 73 for 72.7, so the expected 72 pins down that the fraction is cut off.
const fw::Vec2f RoomOffset{72.7f, 15.2f};  // drawn at (72, 15)
constexpr std::int32_t Ox = 72;
constexpr std::int32_t Oy = 15;

// A level's three room sheets made in the test: a backdrop sheet of the given width (two picture
// rows), a 64-texel block sheet (four tiles a row) and a one-texel device sheet, each a single opaque
// colour, loaded through the game's atlas catalog; the quads a draw pass queues are read from a
// real sprite batch before it ends.
class RoomDrawTest : public testsupport::WorldLayerFixture {
protected:
    void SetUp() override {
        // The device has to exist first: both the catalog and the batch are given it below.
        ContentDeviceFixture::SetUp();
        PlayerProfile::Instance().ResetToDefaults();
        PlayerProfile::Instance().GameMode = Level;
        SpriteAtlasCatalog::Instance().SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        batch_ = std::make_unique<fw::QuadBatch>(device_, 256);
    }
    void TearDown() override {
        // Taken down in reverse order, so the batch and the catalog's textures are gone before the
        // device is.
        batch_.reset();
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        PlayerProfile::Instance().ResetToDefaults();
        ContentDeviceFixture::TearDown();
    }

    void WriteSheet(std::int32_t level, std::int32_t set, std::int32_t width, std::int32_t height,
                    std::array<std::uint8_t, 4> colour) {
        // Four bytes a texel, the same colour repeated, so a 64 by 64 sheet takes 16384 bytes.
        std::vector<std::uint8_t> pixels;
        for (std::int32_t i = 0; i < width * height; ++i) {
            pixels.insert(pixels.end(), colour.begin(), colour.end());
        }
        bundle_.Write(std::string(ContentNames::ContentRoot) + "/" + ContentNames::AtlasSheetName(set, level) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(0, width, height, {pixels}, {}));
        // The catalog loads the sheet from the bundle, so the file must have been written under
        // the catalog's own name for it by now.
        SpriteAtlasCatalog::Instance().EnsureTexture(level, set);
    }
    void LoadSheets(std::int32_t level, std::int32_t backdropWidth) {
        // Set 0 is the backdrop, 1 the blocks and 2 the devices. Level 7 needs double the height,
        // 960, because its pictures are stacked in pairs of 240 high halves.
        WriteSheet(level, 0, backdropWidth, level == 7 ? 960 : 480, {40, 60, 80, 255});
        WriteSheet(level, 1, 64, 64, {0, 200, 0, 255});
        WriteSheet(level, 2, 1, 1, {255, 255, 255, 255});
    }

    // Takes any callable that draws into the batch. The pass must not begin or end the batch
    // itself, as both happen here.
    template <typename Pass>
    std::vector<QueuedQuad> Queued(Pass pass) {
        batch_->Begin();
        pass();
        std::vector<QueuedQuad> quads = testsupport::ReadQueuedQuads(*batch_);
        batch_->End();
        return quads;
    }
    // Passing false for contents draws the room as it looks during the super attack.
    std::vector<QueuedQuad> Drawn(const Room& room, bool contents) {
        return Queued([&] { room.Draw(*batch_, contents, true, RoomOffset); });
    }
    static fw::PackedColor Colour(std::int32_t level, std::int32_t k) {
        return SpriteAtlasCatalog::Instance().GetThemePalettes()[static_cast<std::size_t>(level)]
                                                               [static_cast<std::size_t>(k)];
    }
    // Turns a position in the room into one on the screen. Only the width and height of the source
    // are used, so callers may pass {0, 0, 16, 16} just to give a size.
    static fw::IntRect At(std::int32_t x, std::int32_t y, const fw::IntRect& source) {
        return {Ox + x, Oy + y, source.Width, source.Height};
    }
    // The fill and the backdrop picture every room starts with.
    static void ExpectBackground(const std::vector<QueuedQuad>& quads, std::int32_t sheetWidth, std::int32_t k,
                                 const fw::IntRect& picture, const std::string& name) {
        // A failed assertion leaves only this helper, not the calling test, so callers that index
        // further quads check the count themselves.
        ASSERT_GE(quads.size(), 2u) << name;
        EXPECT_EQ(quads[0].Destination(), (fw::IntRect{Ox, Oy, 336, 240})) << name;
        // The fill stretches a single texel, two in from the right edge, over the whole room. For
        // a sheet 700 wide that is x = 698.
        EXPECT_EQ(quads[0].Source(), (fw::IntRect{sheetWidth - 2, 2, 1, 1})) << name;
        EXPECT_EQ(quads[0].Colour, Colour(Level, k)) << name;
        EXPECT_EQ(quads[1].Destination(), (fw::IntRect{Ox, Oy, 336, 240})) << name;
        EXPECT_EQ(quads[1].Source(), picture) << name;
        // Fill and picture use neighbouring palette entries: k = 0 means colours 0 and 1, k = 10
        // means 10 and 11.
        EXPECT_EQ(quads[1].Colour, Colour(Level, k + 1)) << name;
    }

    // A room with a bit of everything its contents draw: blocks, an object tile, the three
    // features, doors and an object.
    static Room FurnishedRoom() {
        Room room(Level, 3, 0);
        room.SetCell(0, 0, 5);
        // Block 0 is a real block that gets drawn, not an empty cell.
        room.SetCell(20, 14, 0);
        testsupport::PlaceRoomObject(room, 4, 4, testsupport::PlainRoomObject(1, 1));
        // The first two features are placed on the 8 pixel tile grid, so (10, 10) is drawn at (80,
        // 80). The third uses 16 pixel cells, so (6, 8) is drawn at (96, 128).
        room.SetFeatureACell(10, 10);
        room.SetFeatureBCell(20, 12);
        room.featureBKind = 1;
        room.featureCCell = {6, 8};
        room.chestState = 0;
        room.SetTopDoorCell({9, 0});
        room.doorTop.Open(true);
        // The object list is optional and starts out unset, so it has to be created before
        // anything can be added.
        room.objects.emplace();
        room.objects->push_back(
            std::make_unique<InteractiveObject>(7, InteractiveObject::PresentState, 0, false, 50.0f, 60.0f));
        return room;
    }

    std::unique_ptr<fw::QuadBatch> batch_;
};

TEST_F(RoomDrawTest, AnEmptyRoomDrawsOnlyItsFillAndBackdropPicture) {
    struct Case {
        std::string name;
        std::int32_t sheetWidth;
        std::int32_t variant;
        fw::IntRect picture;
    };
    // Pictures lie in rows of sheet width / 336; a sheet narrower than a picture still holds one.
    for (const Case& c : {Case{"two columns", 700, 3, {336, 240, 336, 240}},
                          Case{"first picture", 700, 0, {0, 0, 336, 240}},
                          Case{"narrow sheet", 100, 1, {0, 240, 336, 240}}}) {
        // The cases reuse one level with different sheet widths, so the sheets of the case before
        // are dropped first.
        SpriteAtlasCatalog::Instance().UnloadContent(false);
        LoadSheets(Level, c.sheetWidth);
        Room room(Level, c.variant, 0);
        const std::vector<QueuedQuad> quads = Drawn(room, true);
        ASSERT_EQ(quads.size(), 2u) << c.name;
        ExpectBackground(quads, c.sheetWidth, 0, c.picture, c.name);
        EXPECT_TRUE(Queued([&] { room.DrawObjectDetails(*batch_, RoomOffset); }).empty()) << c.name;
        EXPECT_TRUE(Queued([&] { room.DrawOverlay(*batch_, RoomOffset); }).empty()) << c.name;
        EXPECT_TRUE(Queued([&] { room.DrawFeatures(*batch_, RoomOffset); }).empty()) << c.name;
    }
}

TEST_F(RoomDrawTest, ContentsDrawBlocksObjectTilesFeaturesAndDoorsButNotDuringTheSuperAttack) {
    LoadSheets(Level, 700);
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    const Room room = FurnishedRoom();

    std::vector<QueuedQuad> quads = Drawn(room, true);
    ExpectBackground(quads, 700, 0, {336, 240, 336, 240}, "contents");
    // Ten in all: two for the background, three tiles, three features, then the door and its glow.
    // The checks below rely on this order.
    ASSERT_EQ(quads.size(), 10u);
    EXPECT_EQ(quads[2].Destination(), At(0, 0, {0, 0, 16, 16})) << "block 5, column 0 first";
    // Tiles are queued with the room object's tile in sequence among the blocks. The 64 texel
    // sheet holds four tiles a row, so tile 5 is column 5 % 4 = 1, row 5 / 4 = 1, at (16, 16).
    EXPECT_EQ(quads[2].Source(), (fw::IntRect{16, 16, 16, 16})) << "tile 5 of four a row";
    EXPECT_EQ(quads[3].Destination(), At(64, 64, {0, 0, 16, 16})) << "the room object's tile";
    EXPECT_EQ(quads[4].Destination(), At(320, 224, {0, 0, 16, 16})) << "block 0, last column";
    EXPECT_EQ(quads[4].Source(), (fw::IntRect{0, 0, 16, 16}));
    const fw::IntRect landmark = atlas.GetThemeFramesB()[Level][0];
    EXPECT_EQ(quads[5].Destination(), At(80, 80, landmark));
    EXPECT_EQ(quads[5].Source(), landmark);
    const fw::IntRect spot = atlas.GetThemeFramesA()[Level][0][0];
    EXPECT_EQ(quads[6].Destination(), At(160, 96, spot));
    EXPECT_EQ(quads[6].Source(), spot);
    const fw::IntRect chest = atlas.GetThemeFramesC()[Level][0][0];
    EXPECT_EQ(quads[7].Destination(), At(96, 128, chest));
    EXPECT_EQ(quads[7].Source(), chest);
    EXPECT_EQ(quads[8].Source(), atlas.GetDoorFrames(4, RoomDoor::Opened)[0]) << "the open top door";
    EXPECT_EQ(quads[9].Source(), atlas.GetDoorSmallFrames(4)[0]) << "and its glow";

    // Above the actors: the open door's dark doorway (the object panels are the objects' own).
    const std::vector<QueuedQuad> front = Queued([&] { room.DrawObjectDetails(*batch_, RoomOffset); });
    ASSERT_EQ(front.size(), 1u);
    EXPECT_EQ(front[0].Source(), *atlas.GetDoorwayRect());

    // The revealed spot twinkles with its empty frames.
    Room revealed = FurnishedRoom();
    revealed.featureBKind = 0;
    revealed.featureBFrame = 0;
    // Kind 0 switches to the second frame list. The spot keeps its place in the order, still the
    // seventh quad.
    EXPECT_EQ(Drawn(revealed, true)[6].Source(), atlas.GetThemeFramesA()[Level][1][0]);

    // The super attack: no blocks, objects, features, doors or markers; the fill turns to colour 10.
    quads = Drawn(room, false);
    ASSERT_EQ(quads.size(), 2u);
    ExpectBackground(quads, 700, 10, {336, 240, 336, 240}, "super attack");
    // A running phase colours both, whatever the contents.
    Room flashing = FurnishedRoom();
    flashing.phase = 1;
    // The phase wins over the super attack: contents are off, yet the colours start at 4 and not
    // at 10.
    ExpectBackground(Drawn(flashing, false), 700, 4, {336, 240, 336, 240}, "phase 1");
}

TEST_F(RoomDrawTest, ADeviceShowsItsFirstAnimationWhileItsSecondOnlyPlaysBeforeItFinishes) {
    LoadSheets(Level, 700);
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    struct Case {
        std::int32_t state;
        std::int32_t frame;
        std::int32_t overlayX;  // -1: none
        std::int32_t rise;
    };
    // States 2 and 4 have no second animation. The device itself is drawn in all five states,
    // always from (140, 128).
    for (const Case c : {Case{0, 3, 148, 0}, Case{1, 2, 135, 0}, Case{2, 0, -1, 0}, Case{3, 1, 119, 14},
                         Case{4, 0, -1, 0}}) {
        Room room(Level, 0, 0);
        room.kind = 6;
        // The two animations have their own state and frame. Both are set alike here so that one
        // table row can describe the pair.
        room.deviceStateA = room.deviceStateB = c.state;
        room.deviceFrameA = room.deviceFrameB = c.frame;
        const std::vector<QueuedQuad> quads = Drawn(room, true);
        ASSERT_EQ(quads.size(), 3u) << c.state;
        const fw::IntRect device = atlas.GetRoomFramesA()[static_cast<std::size_t>(c.state)]
                                                         [static_cast<std::size_t>(c.frame)];
        EXPECT_EQ(quads[2].Source(), device) << c.state;
        EXPECT_EQ(quads[2].Destination(), At(140, 128, device)) << c.state;

        const std::vector<QueuedQuad> overlay = Queued([&] { room.DrawOverlay(*batch_, RoomOffset); });
        if (c.overlayX < 0) {
            EXPECT_TRUE(overlay.empty()) << c.state;
            continue;
        }
        ASSERT_EQ(overlay.size(), 1u) << c.state;
        const fw::IntRect second = atlas.GetRoomFramesB()[static_cast<std::size_t>(c.state)]
                                                         [static_cast<std::size_t>(c.frame)];
        EXPECT_EQ(overlay[0].Source(), second) << c.state;
        // The second animation stands on the device's top edge at y = 128, so a taller frame
        // starts higher. In state 3 it floats another 14 pixels above that.
        EXPECT_EQ(overlay[0].Destination(), At(c.overlayX, 128 - second.Height - c.rise, second)) << c.state;
    }
    // Outside a device room the device stands lower left, drawn from the other list.
    Room other(Level, 0, 0);
    other.deviceStateA = 1;
    other.deviceFrameA = 2;
    const std::vector<QueuedQuad> quads = Drawn(other, true);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[2].Destination(), At(60, 200, atlas.GetRoomFramesC()[1][2]));
}

TEST_F(RoomDrawTest, OnTheLastLevelTheUpperHalfOfThePictureShowsOnlyDuringPhaseZero) {
    LoadSheets(7, 700);
    PlayerProfile::Instance().GameMode = 7;
    for (const std::int32_t phase : {-1, 0, 1}) {
        Room room(7, 2, 0);
        room.phase = phase;
        const std::vector<QueuedQuad> quads = Drawn(room, true);
        // Outside phase 0 a second picture follows the first. Variant 2 of two columns is in row
        // 1, and a row is 480 high on this level, so the halves lie at y = 480 and y = 720.
        ASSERT_EQ(quads.size(), phase == 0 ? 2u : 3u) << phase;
        EXPECT_EQ(quads[1].Source(), (fw::IntRect{0, 480, 336, 240})) << phase;
        if (phase != 0) {
            EXPECT_EQ(quads[2].Source(), (fw::IntRect{0, 720, 336, 240})) << phase;
            // White leaves the texture's own colours unchanged, so this half does not take the
            // palette tint.
            EXPECT_EQ(quads[2].Colour, fw::PackedColor::White) << phase;
        }
    }
}


TEST_F(RoomDrawTest, BaseLevelRoomsHangTheirForegroundAlongTheBottomOrUpsideDownFromTheTop) {
    LoadSheets(1, 700);
    PlayerProfile::Instance().GameMode = 1;
    const fw::IntRect f = SpriteAtlasCatalog::Instance().GetRoomFramesD()[3];  // 368 x 24
    const fw::IntRect e = SpriteAtlasCatalog::Instance().GetRoomFramesD()[2];  // 92 x 224
    // The body leaves out the frame's top 6 rows. The remaining 18 are stretched to 33 high,
    // running from y = 237 to the screen's bottom at 270.
    const fw::IntRect body{f.X, f.Y + 6, f.Width, f.Height - 6};
    struct Piece {
        fw::IntRect destination;
        fw::IntRect source;
        bool mirrorX;
        bool mirrorY;
    };
    struct Case {
        std::int32_t templateIndex;
        std::vector<Piece> pieces;
    };
    // These are screen positions and not room positions: the pieces span the full 480 by 270
    // screen. The right hand one starts at 480 - 92 = 388. The second case is the first turned
    // over, so a piece at y with height h moves to 270 - y - h; the long frame goes from 231 to
    // 270 - 231 - 24 = 15. Upside down, the side pieces end at 31 + 224 = 255, so one row of
    // texels is stretched over the last 15.
    const std::vector<Case> cases = {
        {0,
         {{{0, 237, 480, 33}, body, false, false},
          {{40, 231, 368, 24}, f, false, false},
          {{0, 15, 92, 224}, e, false, false},
          {{388, 15, 92, 224}, e, true, false}}},
        {1,
         {{{0, 0, 480, 33}, body, false, true},
          {{40, 15, 368, 24}, f, false, true},
          {{0, 31, 92, 224}, e, false, true},
          {{388, 31, 92, 224}, e, true, true},
          {{0, 255, 92, 15}, {e.X, e.Y, 92, 1}, false, true},
          {{388, 255, 92, 15}, {e.X, e.Y, 92, 1}, true, true}}},
    };
    for (const Case& c : cases) {
        Room room(1, 0, 0);
        room.templateIndex = c.templateIndex;
        const std::vector<QueuedQuad> quads = Queued([&] { room.DrawFeatures(*batch_, RoomOffset); });
        ASSERT_EQ(quads.size(), c.pieces.size()) << c.templateIndex;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(quads[i].Destination(), c.pieces[i].destination) << c.templateIndex << " piece " << i;
            EXPECT_EQ(quads[i].Source(), c.pieces[i].source) << c.templateIndex << " piece " << i;
            EXPECT_EQ(quads[i].MirroredX(), c.pieces[i].mirrorX) << c.templateIndex << " piece " << i;
            EXPECT_EQ(quads[i].MirroredY(), c.pieces[i].mirrorY) << c.templateIndex << " piece " << i;
        }
    }
    // The first room also shows the two end pieces beside the room, and never its doors.
    Room first(1, 0, 0);
    // The door is set on purpose: a count of four, two of them background, shows that it is left
    // out.
    first.SetTopDoorCell({9, 0});
    const std::vector<QueuedQuad> quads = Drawn(first, true);
    ASSERT_EQ(quads.size(), 4u);
    const fw::IntRect left = SpriteAtlasCatalog::Instance().GetRoomFramesD()[0];
    const fw::IntRect right = SpriteAtlasCatalog::Instance().GetRoomFramesD()[1];
    // The left piece ends where the room begins and the right one starts at its width of 336. Both
    // take their height on the screen from their own y in the sheet.
    EXPECT_EQ(quads[2].Destination(), At(-left.Width, left.Y, left));
    EXPECT_EQ(quads[3].Destination(), At(336, right.Y, right));
}

TEST_F(RoomDrawTest, TheExitAndTheKindTenForegroundStandOnTheRoom) {
    LoadSheets(Level, 700);
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    Room room(Level, 0, 0);
    room.exitState = 2;
    room.exitFrame = 1;
    const fw::IntRect exit = atlas.GetRoomFramesG()[2][1];
    std::vector<QueuedQuad> quads = Drawn(room, false);
    ASSERT_EQ(quads.size(), 3u) << "the exit shows also during the super attack";
    EXPECT_EQ(quads[2].Destination(), At(120, 56, exit));
    EXPECT_EQ(quads[2].Source(), exit);
    PlayerProfile::Instance().SetExtraModeFlag();
    // The extra mode uses a second set of exit frames in the same sheet, 432 texels further down;
    // position and size stay the same.
    EXPECT_EQ(Drawn(room, true)[2].Source(), (fw::IntRect{exit.X, exit.Y + 432, exit.Width, exit.Height}));

    Room tenth(Level, 0, 0);
    tenth.kind = 10;
    tenth.kindTenFrameA = 5;
    quads = Queued([&] { tenth.DrawFeatures(*batch_, RoomOffset); });
    ASSERT_EQ(quads.size(), 1u);
    const fw::IntRect front = atlas.GetRoomFramesF()[5];
    // Centred across the room's 336 pixels and standing on its lower edge at 240, whatever the
    // frame's size.
    EXPECT_EQ(quads[0].Destination(), At((336 - front.Width) / 2, 240 - front.Height, front));
}


TEST_F(RoomDrawTest, DecorationsShowTheirTableFramesAndTheLitPieceOnlyWhileNoLineShows) {
    LoadSheets(7, 700);
    PlayerProfile::Instance().GameMode = 7;
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    Room room(7, 0, 0);
    room.kind = 3;
    room.templateIndex = 29;
    room.decorFrameA = 2;
    room.decorFrameC = 1;
    room.phase = 0;  // one backdrop quad on this level
    EXPECT_EQ(Drawn(room, true).size(), 2u) << "no decoration while the encounter does not hold the room";

    // The floor is a singleton, so this hold outlives the room and is cleared by hand further
    // down.
    Floor::Instance().encounterHold = true;
    // The strip supplies the first decoration, at the index given by decorFrameA; the lit piece
    // takes its frame from decorFrameC.
    const fw::IntRect a = (*atlas.GetRoomStrip(0, 0))[2];
    const fw::IntRect c = atlas.GetRoomFramesE()[1];
    std::vector<QueuedQuad> quads = Drawn(room, true);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[2].Destination(), At(144, 128, a));
    EXPECT_EQ(quads[3].Destination(), At(168 - c.Width / 2, 128 - c.Height / 2, c)) << "centred on its point";
    // Showing a line removes just the lit piece, so the count drops from four to three and the
    // first decoration stays.
    DialogueBox::Instance().ShowLine(3);
    EXPECT_EQ(Drawn(room, true).size(), 3u) << "a dialogue line hides the lit piece";
    DialogueBox::Instance().Close();
    Floor::Instance().encounterHold = false;
    EXPECT_EQ(Drawn(room, false).size(), 2u);

    // Kind 7 takes its first frame from column 2 until something is unlocked; it has no second frame.
    Room seventh(7, 0, 0);
    seventh.kind = 7;
    seventh.phase = 0;
    // The encounter hold is off again by now, so for this kind the decoration appears with a
    // dialogue line showing instead.
    DialogueBox::Instance().ShowLine(0);
    for (const std::int32_t unlocks : {0, 1}) {
        PlayerProfile::Instance().UnlockCounter = unlocks;
        quads = Drawn(seventh, true);
        ASSERT_EQ(quads.size(), 3u) << unlocks;
        // With nothing unlocked the strip is column 2, and after one unlock it is column 0. The
        // position does not change.
        const fw::IntRect first = (*atlas.GetRoomStrip(1, unlocks == 0 ? 2 : 0))[0];
        EXPECT_EQ(quads[2].Destination(), At(250, 152, first)) << unlocks;
        EXPECT_EQ(quads[2].Source(), first) << unlocks;
    }
    // The dialogue box is shared too, so an open line would carry over into whatever draws a room
    // next.
    DialogueBox::Instance().Close();
}

}  // namespace
}  // namespace game
