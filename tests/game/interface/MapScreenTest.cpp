/*
 * Checks how the interface manager draws and hit-tests the floor map: map screen, minimap, cursor
 * and strip, header, travel prompt and slot list. A typical test fills a small floor with states
 * and rooms, draws it through the fixture's Queued, and finds quads by their source piece to
 * compare destinations. Text takes another path: glyphs land in the shared command list, which
 * Queued clears before drawing, so they must be read before the next draw. The manager, profile,
 * bindings and guide are singletons that tests change freely, because the fixture restores or
 * resets them in TearDown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/floors/RoomTemplateReader.h"
#include "tests/game/interface/MapAndBannerFixture.h"
#include "tools/writers/RoomRecordBuilder.h"

namespace game::interfacetest {
namespace {

using fw::IntPoint2;
using fw::IntRect;
using fw::PackedColor;

// The colour expected of the connector lines. They are drawn from a solid texel, so the tint is
// all that gives them a colour.
const PackedColor Highlight = PackedColor::FromRgbaBytes(255, 173, 59, 255);

// Looks the piece up in the manager's own table. A seen room of kind k uses entry 2k + 2 and an
// entered one the entry before it: kind 2 is 6 when seen and 5 when entered. Entry 0 is the
// blinking current cell and 23 the pending mark.
IntRect Cell(std::int32_t entry) { return UiManager::Instance().Map.MapCellRects[static_cast<std::size_t>(entry)]; }
// The minimap has its own table with the same numbering: an entered kind-1 room is entry 3, a seen
// kind-2 room entry 6.
IntRect MiniCell(std::int32_t entry) {
    return UiManager::Instance().Map.MinimapRoomRects[static_cast<std::size_t>(entry)];
}
// The expected destination of a piece drawn unscaled, so that a test states only its position.
IntRect At(std::int32_t x, std::int32_t y, const IntRect& piece) { return IntRect(x, y, piece.Width, piece.Height); }

// A kind-3 room read from a template record of the given template index.
std::unique_ptr<Room> TemplateRoom(std::int32_t kind, std::int32_t templateIndex) {
    // The record carries the kind, while the template index goes in through Read. MakeRoom sets no
    // template index, so rooms that are told apart by it have to be made here.
    const std::vector<std::uint8_t> bytes = testsupport::RoomRecordBuilder(0, 0).Kind(kind).Bytes();
    fw::BinaryReader reader(bytes);
    auto room = std::make_unique<Room>(0, 0, 0);
    RoomTemplateReader::Read(reader, *room, 0, templateIndex);
    return room;
}

// Adds the ways of drawing a floor, whole screen or bare cells, and a reader for the header text.
class MapScreenTest : public MapAndBannerTest {
protected:
    // Passing (-1, -1) names a position outside the floor, so no cell is the current one and each
    // room keeps its ordinary glyph.
    std::vector<testsupport::QueuedQuad> Screen(const TestFloor& floor, std::int32_t x, std::int32_t y,
                                                bool canTravel = true) {
        return Queued([&](fw::QuadBatch& b) { Ui().DrawMapScreen(b, floor.grid, floor.rooms, x, y, canTravel); });
    }
    // Every cell of the floor drawn from an origin, as the map screen lays them out.
    std::vector<testsupport::QueuedQuad> Cells(const TestFloor& floor, std::int32_t currentX, std::int32_t currentY) {
        // With the origin at (100, 100) and cells 11 apart, cell (i, j) lands at (100 + 11i, 100 +
        // 11j). Drawing the cells without the panel, header and prompt lets a test count every
        // quad.
        return Queued([&](fw::QuadBatch& b) {
            const auto sheet = SpriteAtlasCatalog::Instance().GetTexture(0, UiManager::InterfaceSet);
            for (std::int32_t i = 0; i < floor.grid.Width(); ++i) {
                for (std::int32_t j = 0; j < floor.grid.Height(); ++j) {
                    Ui().DrawMapCell(b, sheet, Ui().Map.MapCellRects, floor.grid, floor.rooms, 100, 100, 0, 0, i, j,
                                     i == currentX && j == currentY);
                }
            }
        });
    }
    // The text drawn on the header line (y 23: the panel's top + 3 - a quarter line), and where it starts.
    static std::pair<std::string, float> Header() {
        std::string text;
        // Negative means no header glyph found yet; it is also what the caller gets when the line
        // is empty.
        float x = -1.0f;
        for (const TextRun& run : Glyphs()) {
            // The exact comparison works because glyph positions are text-layer pixels divided
            // down to game units, and a whole number such as 23 has an exact float value.
            if (run.y == 23.0f) {
                if (x < 0.0f) {
                    x = run.x;
                }
                text += run.text;
            }
        }
        return {text, x};
    }
};

TEST_F(MapScreenTest, TheGridIsCentredInTheSeventeenCellLayout) {
    struct Case {
        std::int32_t w, h;
        std::int32_t ox, oy;
    };
    // Panel at (138, 30); cells 11 apart from (147, 42) for the full layout.
    const Case cases[] = {{17, 17, 147, 42}, {5, 5, 213, 108}, {4, 3, 213, 119}};
    // The grid is shifted by half the unused cells, rounded down. For 4 x 3 that is (17 - 4) / 2 =
    // 6 columns and (17 - 3) / 2 = 7 rows, giving 147 + 66 = 213 and 42 + 77 = 119.
    for (const Case& c : cases) {
        TestFloor floor(c.w, c.h);
        floor.Place(0, 0, 2, MakeRoom(1));
        floor.Place(c.w - 1, c.h - 1, 3, MakeRoom(2));
        const auto quads = Screen(floor, -1, -1);
        EXPECT_EQ(Destinations(WithSource(quads, Cell(4))), (std::vector<IntRect>{At(c.ox, c.oy, Cell(4))}))
            << c.w << " x " << c.h;
        // The far corner proves the spacing as well as the origin: on the 4 x 3 floor it sits at
        // (213 + 33, 119 + 22) = (246, 141).
        EXPECT_EQ(Destinations(WithSource(quads, Cell(5))),
                  (std::vector<IntRect>{At(c.ox + 11 * (c.w - 1), c.oy + 11 * (c.h - 1), Cell(5))}));
    }
}

// Each neighbour of the centre covers a different state, and the corner cells hold the cases that
// must add nothing beyond a plain glyph.
TEST_F(MapScreenTest, EnteredCellsGetConnectorsTowardOpenDoorsAndThePendingMark) {
    // The centre room has every door; its neighbours: right state 1, left state 0, up a seen room,
    // down an entered kind-6 room (its idle device is pending). Seen rooms get no connectors or mark.
    TestFloor floor(3, 3);
    floor.Place(1, 1, 3, MakeRoom(2, 15));
    floor.grid.At(2, 1) = 1;
    floor.Place(1, 0, 2, MakeRoom(1, 15));
    floor.Place(1, 2, 3, MakeRoom(6));
    floor.Place(0, 0, 2, MakeRoom(6, 15));
    floor.Place(2, 2, 3, MakeRoom(11, 15));  // no glyph for this kind
    floor.grid.At(2, 0) = 3;                 // a seen cell without its room
    const auto quads = Cells(floor, 1, 1);

    EXPECT_EQ(Destinations(WithSource(quads, Cell(5))), (std::vector<IntRect>{At(111, 111, Cell(5))}));
    EXPECT_EQ(Destinations(WithSource(quads, Cell(4))), (std::vector<IntRect>{At(111, 100, Cell(4))}));
    EXPECT_EQ(Destinations(WithSource(quads, Cell(13))), (std::vector<IntRect>{At(111, 122, Cell(13))}));
    EXPECT_EQ(Destinations(WithSource(quads, Cell(14))), (std::vector<IntRect>{At(100, 100, Cell(14))}));
    // The total matters as much as the matches: it shows that the kind-11 room and the cell
    // without a room queue nothing, not even connectors.
    EXPECT_EQ(quads.size(), 4u + 3u + 1u) << "four glyphs, three connectors, one mark";

    // A connector fills the 2-unit gap between cells. From the centre at (111, 111) the right one
    // starts at x 120 and ends at 122, where the next cell begins. State 1 is enough for a
    // neighbour to get one.
    const auto connectors = WithSource(quads, SpriteAtlasCatalog::Instance().GetSolidTexel1());
    EXPECT_EQ(Destinations(connectors),
              (std::vector<IntRect>{IntRect(120, 115, 2, 1), IntRect(115, 109, 1, 2), IntRect(115, 120, 1, 2)}))
        << "right, up, down; none toward the empty cell on the left";
    for (const auto& quad : connectors) {
        EXPECT_EQ(quad.Colour, Highlight);
    }
    // The mark overlaps the top of its cell: 6 right of and 2 above the kind-6 room's origin at
    // (111, 122).
    EXPECT_EQ(Destinations(WithSource(quads, Cell(23))), (std::vector<IntRect>{IntRect(117, 120, 4, 7)}));

    // With the blink on, entry 0 replaces the current room's glyph instead of being drawn over it.
    Ui().Hud.BlinkOn = true;
    const auto blinking = Cells(floor, 1, 1);
    EXPECT_EQ(Destinations(WithSource(blinking, Cell(0))), (std::vector<IntRect>{At(111, 111, Cell(0))}));
    EXPECT_TRUE(WithSource(blinking, Cell(5)).empty());
}

TEST_F(MapScreenTest, TheMinimapShowsAFiveCellWindowAndArrowsTowardRoomsBeyondIt) {
    TestFloor floor(9, 9);
    // The window is centred on the current cell (4, 4), so it covers columns and rows 2 to 6. Cell
    // (6, 4) is still inside, two steps of 9 units right of the centre: 438 + 18 = 456.
    floor.Place(4, 4, 3, MakeRoom(1));
    floor.Place(6, 4, 2, MakeRoom(2));
    floor.Place(1, 1, 2, MakeRoom(4));  // beyond the window up and to the left
    floor.Place(7, 4, 1, MakeRoom(4));  // state 1 counts for no arrow
    const auto draw = [&] {
        return Queued([&](fw::QuadBatch& b) { Ui().DrawMinimap(b, floor.grid, floor.rooms, 4, 4); });
    };
    const auto quads = draw();
    EXPECT_EQ(Destinations(WithSource(quads, Ui().Shared.CornerButtonRect)),
              (std::vector<IntRect>{IntRect(413, 14, 57, 57)}));
    EXPECT_EQ(Destinations(WithSource(quads, MiniCell(3))), (std::vector<IntRect>{At(438, 39, MiniCell(3))}));
    EXPECT_EQ(Destinations(WithSource(quads, MiniCell(6))), (std::vector<IntRect>{At(456, 39, MiniCell(6))}));
    const auto& arrows = Ui().Map.MinimapArrowRects;
    EXPECT_TRUE(WithSource(quads, arrows[0]).empty());
    // The one room at (1, 1) lies outside in both directions and so raises two arrows, one on the
    // left edge and one on the top edge.
    EXPECT_EQ(Destinations(WithSource(quads, arrows[1])), (std::vector<IntRect>{At(413, 38, arrows[1])}));
    EXPECT_EQ(Destinations(WithSource(quads, arrows[2])), (std::vector<IntRect>{At(437, 14, arrows[2])}));
    EXPECT_TRUE(WithSource(quads, arrows[3]).empty());
    // The button, two cells and two arrows; rooms outside the window add no cell of their own.
    EXPECT_EQ(quads.size(), 5u);

    // SetUp chose mode 2, so the guide had no say until now. In mode 4 its state decides: 0 hides
    // the whole minimap, button included, and 32 shows it again.
    PlayerProfile::Instance().GameMode = 4;
    GuidePresenter::ResetForTests(0);
    EXPECT_TRUE(draw().empty()) << "hidden while the guide runs";
    GuidePresenter::ResetForTests(32);
    EXPECT_EQ(draw().size(), 5u);
}

TEST_F(MapScreenTest, TheCursorLeavesFromTheOldCellAndTheStripReplacesIt) {
    UsePad();
    TestFloor floor(5, 5);  // cells from (213, 108)
    const auto& frames = Ui().Map.MapCursorFrames;
    // Empty when the cursor is drawn with another frame, so a match confirms both the frame and
    // the place.
    const auto cursor = [&](std::int32_t frame) {
        return Destinations(WithSource(Screen(floor, 0, 0), frames[frame]));
    };

    // Cell (1, 1) is at (224, 119), and the 15-unit cursor starts 3 units up and left of it, at
    // (221, 116).
    Ui().SelectMapCell(1, 1, true);
    EXPECT_EQ(Ui().Hud.MapCursorFrame, 2);
    EXPECT_EQ(cursor(2), (std::vector<IntRect>{IntRect(221, 116, 15, 15)})) << "a fresh selection skips the old cell";
    Ui().SelectMapCell(3, 2, false);
    EXPECT_EQ(cursor(1), (std::vector<IntRect>{IntRect(221, 116, 15, 15)})) << "frame 1 on the cell left";
    // Set by hand in place of the animation's advance: frame 0 is the one drawn on the new cell,
    // (246, 130) less 3 each way.
    Ui().Hud.MapCursorFrame = 0;
    EXPECT_EQ(cursor(0), (std::vector<IntRect>{IntRect(243, 127, 15, 15)}));

    Ui().StartMapStrip();
    EXPECT_FALSE(Ui().IsMapStripStopped());
    const auto quads = Screen(floor, 0, 0);
    EXPECT_EQ(Destinations(WithSource(quads, Ui().Map.MapStripFrames[0])),
              (std::vector<IntRect>{IntRect(235, 63, 32, 144)}));
    EXPECT_TRUE(WithSource(quads, frames[0]).empty()) << "no cursor under the strip";

    // The same cell again: the cursor restarts (on the cell itself) and the strip stops.
    Ui().SelectMapCell(3, 2, false);
    EXPECT_TRUE(Ui().IsMapStripStopped());
    EXPECT_EQ(Ui().Map.PreviousMapX, 3);
    EXPECT_EQ(cursor(1), (std::vector<IntRect>{IntRect(243, 127, 15, 15)}));
}

TEST_F(MapScreenTest, TheHeaderNamesTheSelectedRoomsKind) {
    struct Case {
        std::unique_ptr<Room> (*make)();
        std::int32_t mode;
        std::string name;
        std::int32_t glyph;  // of the seen cell
    };
    // Rooms come from functions because Place takes ownership and a room could not be moved out of
    // a const table. Template 29 in mode 7 borrows the name of kind 8 and the glyph of kind 5;
    // with either condition missing, the room reads as plain kind 3. Kind 7 has a glyph but no
    // name, and kind 10 takes its name from a constant, not the language table.
    const Case cases[] = {
        {[] { return MakeRoom(1); }, 2, "K0", 4},
        {[] { return MakeRoom(2); }, 2, "K4", 6},
        {[] { return MakeRoom(3); }, 2, "K5", 8},
        {[] { return TemplateRoom(3, 29); }, 7, "K9", 12},
        {[] { return TemplateRoom(3, 29); }, 2, "K5", 8},
        {[] { return TemplateRoom(3, 28); }, 7, "K5", 8},
        {[] { return MakeRoom(4); }, 2, "K6", 10},
        {[] { return MakeRoom(5, 0, 1); }, 2, "K2", 12},
        {[] { return MakeRoom(5, 0, 2); }, 2, "K3", 12},
        {[] { return MakeRoom(5, 0, 0); }, 2, "K1", 12},
        {[] { return MakeRoom(6); }, 2, "K8", 14},
        {[] { return MakeRoom(7); }, 2, "", 16},
        {[] { return MakeRoom(8); }, 2, "K9", 18},
        {[] { return MakeRoom(9); }, 2, "K10", 20},
        {[] { return MakeRoom(10); }, 2, UiManager::MapKindTenName, 22},
    };
    UsePad();
    for (const Case& c : cases) {
        PlayerProfile::Instance().GameMode = c.mode;
        TestFloor floor(1, 1);
        floor.Place(0, 0, 2, c.make());
        const auto quads = Screen(floor, -1, -1);
        const auto [text, x] = Header();
        EXPECT_EQ(text, std::string(UiManager::MapHeaderText) + c.name) << c.name;
        EXPECT_EQ(x, 139.0f);
        EXPECT_EQ(WithSource(quads, Cell(c.glyph)).size(), 1u) << c.name;
    }
    // Touch play moves the header 20 units right.
    UseTouch();
    TestFloor floor(1, 1);
    floor.Place(0, 0, 2, MakeRoom(1));
    Screen(floor, -1, -1);
    EXPECT_EQ(Header().second, 159.0f);
}

TEST_F(MapScreenTest, ThePromptOffersTravelAndTellsWhetherThePointerIsOverIt) {
    TestFloor floor(1, 1);
    // The limit of 230 leaves out the header line at y 23. The labels are searched for, not
    // compared whole, as other text may be drawn this low.
    const auto labels = [] {
        std::string text;
        for (const TextRun& run : Glyphs()) {
            if (run.y >= 230.0f) {
                text += run.text;
            }
        }
        return text;
    };
    // The prompt's right edge is 7 units inside the panel's (x 334), its top on the panel's bottom line.
    UsePadWithPointer(IntPoint2(330, 245));
    // Hovering is worked out during the draw, so the pointer must be placed first and the flag
    // read afterwards.
    Screen(floor, 0, 0, true);
    EXPECT_NE(labels().find("GO"), std::string::npos);
    EXPECT_TRUE(Ui().IsMapPromptHovered());
    UsePadWithPointer(IntPoint2(340, 245));
    Screen(floor, 0, 0, false);
    EXPECT_NE(labels().find("NO"), std::string::npos);
    EXPECT_FALSE(Ui().IsMapPromptHovered());
}

// The prompt's hit area is where the draw takes the pointer, with a pad and in touch play (where the
// prompt moves and grows), whichever label it shows.
TEST_F(MapScreenTest, ThePromptsHitAreaIsWhereTheDrawTakesThePointer) {
    TestFloor floor(1, 1);
    for (const bool touch : {false, true}) {
        for (const bool canTravel : {false, true}) {
            SCOPED_TRACE(std::string(touch ? "touch" : "pad") + (canTravel ? ", travel" : ", no travel"));
            // Touch play needs a device here, since the point comes from its pointer; UseTouch
            // installs none.
            const auto pointAt = [touch](std::optional<IntPoint2> point) {
                auto device = std::make_unique<testsupport::FakeInputDevice>(touch, InputDeviceInterface::KindPad);
                device->pointer = point;
                InputBindings::Instance().SetActiveDevice(std::move(device));
            };
            // The area is asked for with the right kind of device already active, because the
            // prompt's place and size depend on it.
            pointAt(std::nullopt);
            const fw::IntRect area = Ui().MapPromptHitArea(canTravel);
            // An empty area would make the centre point below meaningless, so the test stops here.
            ASSERT_GT(area.Width, 0);
            pointAt(IntPoint2(area.X + area.Width / 2, area.Y + area.Height / 2));
            Screen(floor, 0, 0, canTravel);
            EXPECT_TRUE(Ui().IsMapPromptHovered());
            // One unit left of the area, at the same height, so only the left edge decides the
            // result.
            pointAt(IntPoint2(area.X - 1, area.Y + area.Height / 2));
            Screen(floor, 0, 0, canTravel);
            EXPECT_FALSE(Ui().IsMapPromptHovered());
        }
    }
}

// Slots are laid out from the last to the first, and a slot with id 0 takes no room.
TEST_F(MapScreenTest, TheSlotListGrowsUpwardFromThePanelsBottomLine) {
    TestFloor floor(1, 1);
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const auto icon = [&](std::int32_t id) { return catalog.GetMapIconRows()[static_cast<std::size_t>(id)][2]; };
    const IntRect ring = catalog.GetMapIcons()[2];

    PlayerProfile& profile = PlayerProfile::Instance();
    profile.SlotId0 = 2;
    profile.SlotId1 = 0;
    profile.SlotId2 = 1;
    // Third slot first: id 1 has a label (one 10-unit line) and no description; then the first
    // slot's description and label above it.
    const auto quads = Screen(floor, 0, 0);
    EXPECT_EQ(Destinations(WithSource(quads, icon(1))), (std::vector<IntRect>{IntRect(3, 226, 21, 21)}));
    EXPECT_EQ(Destinations(WithSource(quads, icon(2))), (std::vector<IntRect>{IntRect(3, 206, 21, 21)}));
    const auto rings = WithSource(quads, ring);
    EXPECT_EQ(Destinations(rings), (std::vector<IntRect>{IntRect(3, 226, 21, 21), IntRect(3, 206, 21, 21)}));
    std::vector<std::pair<float, float>> lines;
    for (const TextRun& run : Glyphs()) {
        // Text left of x 100 belongs to the list, as the header starts at 139. The first such
        // glyph sits 2 units right of the ring (3 + 21 + 2 = 26) and 3 below its top (226 + 3 =
        // 229).
        if (run.x < 100.0f && (lines.empty() || lines.back() != std::make_pair(run.x, run.y))) {
            lines.emplace_back(run.x, run.y);
        }
    }
    EXPECT_EQ(lines.front(), std::make_pair(26.0f, 229.0f)) << "the label beside the ring";

    profile.SlotId0 = profile.SlotId2 = 0;
    const auto none = Screen(floor, 0, 0);
    EXPECT_TRUE(WithSource(none, ring).empty());
}

TEST_F(MapScreenTest, APointerPicksAPickableCellOnceUntilItMoves) {
    TestFloor full(17, 17);  // hit cells from (146, 41), 11 x 11
    full.grid.At(0, 0) = 3;
    // State 3 would make this cell a pick; being the selected one is what rules it out below.
    full.grid.At(1, 0) = 3;
    full.grid.At(2, 0) = 2;
    Ui().Map.SelectedMapX = 1;
    Ui().Map.SelectedMapY = 0;
    // The bindings own the device, so this reference must not be used once UseTouch has replaced
    // it.
    auto& device = UsePadWithPointer(IntPoint2(146, 41));
    EXPECT_EQ(Ui().HitTestMapCell(full.grid), std::optional<IntPoint2>(IntPoint2(0, 0))) << "cell (0, 0) is a pick";
    EXPECT_EQ(Ui().HitTestMapCell(full.grid), std::nullopt) << "a resting pointer picks once";
    device.pointer = IntPoint2(150, 45);
    // Getting the same cell again after a move also shows that the hit test reports a pick without
    // selecting it.
    EXPECT_EQ(Ui().HitTestMapCell(full.grid), std::optional<IntPoint2>(IntPoint2(0, 0)));

    device.pointer = IntPoint2(160, 45);  // the selected cell
    EXPECT_EQ(Ui().HitTestMapCell(full.grid), std::nullopt);
    device.pointer = IntPoint2(170, 45);  // a seen cell
    EXPECT_EQ(Ui().HitTestMapCell(full.grid), std::nullopt);
    // A position is remembered even when its cell is refused.
    EXPECT_EQ(Ui().Shared.Panels.LastPointerPosition, IntPoint2(170, 45));

    TestFloor small(5, 5);  // hit cells from (212, 107)
    small.grid.At(1, 0) = 3;
    // Moves the selection off (1, 0), which would otherwise be refused as the selected cell.
    Ui().Map.SelectedMapX = 4;
    // The last column of the cell: (233 - 212) / 11 = 1, while 234 gives 22 / 11 = 2, the next
    // cell, whose state is 0.
    device.pointer = IntPoint2(233, 117);
    EXPECT_EQ(Ui().HitTestMapCell(small.grid), std::optional<IntPoint2>(IntPoint2(1, 0)));
    device.pointer = IntPoint2(234, 117);
    EXPECT_EQ(Ui().HitTestMapCell(small.grid), std::nullopt) << "the right edge is outside";

    UseTouch();  // no device, no pointer: nothing picked and nothing remembered
    Ui().Shared.Panels.LastPointerPosition = IntPoint2(1, 2);
    EXPECT_EQ(Ui().HitTestMapCell(small.grid), std::nullopt);
    EXPECT_EQ(Ui().Shared.Panels.LastPointerPosition, IntPoint2(1, 2));
}

}  // namespace
}  // namespace game::interfacetest
