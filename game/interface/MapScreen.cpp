/*
 * Draws the floor map screen and keeps its selection. SelectMapCell and StartMapStrip set the
 * state: the selected and previous cells, the cursor and strip frames and their timers.
 * DrawMapScreen reads it and paints from back to front: backdrop, panel, prompt, header, arrows,
 * the cells through DrawMapCell, then strip or cursor, and last the slot list. DrawMapCell takes
 * its glyph table and origin as arguments, so it is not tied to this screen's layout. The prompt
 * and its hit area share PlaceMapPrompt, which keeps them in one place.
 */
#include <array>
#include <memory>
#include <string_view>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/floors/Room.h"
#include "game/interface/ActiveInput.h"
#include "game/interface/HudPieces.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {

constexpr std::int32_t ScreenWidth = 480;
constexpr std::int32_t ScreenHeight = 270;
// The map screen lays the floor out in a square of this many cells.
constexpr std::int32_t MapLayoutCells = 17;
constexpr std::int32_t SelectionSound = 93;
// Action and texts of the travel prompt.
constexpr std::int32_t TravelAction = 31;
constexpr std::int32_t TravelLabelEntry = 7;
constexpr std::int32_t NoTravelLabelEntry = 56;
constexpr std::int32_t MapTitleEntry = 8;
// In this game mode a kind-3 room of this template is shown as a kind-5 room.
constexpr std::int32_t TemplateSwapMode = 7;
constexpr std::int32_t SwappedTemplate = 29;
constexpr std::int32_t HighestRoomKind = 10;
// Follows the pair of the highest kind: kind 10 uses entries 21 and 22. A higher HighestRoomKind
// would need larger glyph tables and a new place for this mark.
constexpr std::int32_t PendingMarkEntry = 23;
constexpr std::int32_t StateSeen = 2;
constexpr std::int32_t StateEntered = 3;
constexpr std::int32_t SlotListLeft = 5;
constexpr std::int32_t SlotListMargin = 16;

// The room standing on a cell of the rooms grid; none outside it.
const Room* RoomAt(const CellGrid<std::unique_ptr<Room>>& rooms, std::int32_t x, std::int32_t y) {
    // The pointer is borrowed from the grid, which keeps ownership. A cell inside the grid may
    // also hold no room, so callers test for null.
    if (x < 0 || y < 0 || x >= rooms.Width() || y >= rooms.Height()) {
        return nullptr;
    }
    return rooms.At(x, y).get();
}

// The kind the map shows for a room.
std::int32_t ShownKind(const Room& room) {
    const std::int32_t kind = room.Kind();
    if (kind == 3 && room.TemplateIndex() == SwappedTemplate &&
        PlayerProfile::Instance().GetGameMode() == TemplateSwapMode) {
        return 5;
    }
    return kind;
}

// The name of a room's kind on the map screen's header.
std::string_view KindName(const Room* room) {
    if (room == nullptr) {
        return {};
    }
    const TextTables& texts = TextTables::Instance();
    // Works on the room's own kind, not ShownKind, so the swapped room gets text 9, the one kind 8
    // has, and not a kind 5 text. Kinds without a case, such as 0 and 7, give an empty name, which
    // the header leaves out.
    switch (room->Kind()) {
        case 1: return texts.GetSection3Text(0);
        case 2: return texts.GetSection3Text(4);
        case 3:
            return texts.GetSection3Text(PlayerProfile::Instance().GetGameMode() == TemplateSwapMode &&
                                                 room->TemplateIndex() == SwappedTemplate
                                             ? 9
                                             : 5);
        case 4: return texts.GetSection3Text(6);
        case 5:
            switch (room->SubKind()) {
                case 1: return texts.GetSection3Text(2);
                case 2: return texts.GetSection3Text(3);
                default: return texts.GetSection3Text(1);
            }
        case 6: return texts.GetSection3Text(8);
        case 8: return texts.GetSection3Text(9);
        case 9: return texts.GetSection3Text(10);
        case 10: return UiManager::MapKindTenName;
        default: return {};
    }
}

void DrawText(const TextRenderer& font, std::string_view text, float x, float y, float wrapWidth,
              fw::PackedColor colour) {
    font.DrawString(text, fw::Vec2f(x, y), fw::Vec2f(wrapWidth, 0.0f), colour, TextRenderer::AlignLeft, -1.0f, 0.0f,
                    1.0f);
}

float TextHeight(const TextRenderer& font, std::string_view text, float wrapWidth) {
    return font.MeasureString(text, 0, 0, false, fw::Vec2f(wrapWidth, 0.0f), 1.0f).Y;
}

// The map screen's prompt: its right edge and top (moved in touch play) and its label, which says
// whether the selected room can be travelled to.
struct MapPromptPlace {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::string_view Label;
};

MapPromptPlace PlaceMapPrompt(const fw::IntRect& panel, bool canTravel) {
    // With the 203 by 209 panel, px is 138 and py is 30, so the prompt sits at (334, 239), or at
    // (354, 218) in touch play.
    const bool touch = activeinput::IsTouchPlay();
    const std::int32_t px = (ScreenWidth - panel.Width) / 2;
    const std::int32_t py = (ScreenHeight - panel.Height) / 2;
    const TextTables& texts = TextTables::Instance();
    return {px + (touch ? 20 : 0) + panel.Width - 7, py + panel.Height + (touch ? -21 : 0),
            canTravel ? texts.GetSection3Text(TravelLabelEntry) : texts.GetSection1Text(NoTravelLabelEntry)};
}

}  // namespace

void UiManager::SelectMapCell(std::int32_t x, std::int32_t y, bool fresh) {
    // Compared before the selection is overwritten, so that choosing the same cell again plays no
    // sound. The cursor still restarts in that case, and the previous cell becomes equal to the
    // selected one.
    const bool moved = x != Map.SelectedMapX || y != Map.SelectedMapY;
    Map.PreviousMapX = Map.SelectedMapX;
    Map.PreviousMapY = Map.SelectedMapY;
    Map.SelectedMapX = x;
    Map.SelectedMapY = y;
    if (moved) {
        SoundManager::Instance().Play(SelectionSound);
    }
    // Frame 1 shows on the cell that was left; a fresh selection starts past it.
    Hud.MapCursorFrame = fresh ? 2 : 1;
    Hud.MapCursorTimer = 0.0f;
    Hud.MapStripTimer = 0.0f;
    // A negative frame ends a running strip; DrawMapScreen shows the cursor only while this is
    // negative.
    Map.MapStripFrame = -1;
}

// Frame 0 makes DrawMapScreen draw the strip at the selected cell in place of the cursor; a frame
// past the last strip frame shows neither.
void UiManager::StartMapStrip() noexcept {
    Hud.MapStripTimer = 0.0f;
    Map.MapStripFrame = 0;
}

// The cell drawn is centre + offset, while the offset alone gives its place from the origin. The
// map screen passes centre (0, 0), so there the origin is where cell (0, 0) lands.
void UiManager::DrawMapCell(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                            const std::array<fw::IntRect, 24>& glyphs, const CellGrid<std::int32_t>& grid,
                            const CellGrid<std::unique_ptr<Room>>& rooms, std::int32_t originX, std::int32_t originY,
                            std::int32_t centreX, std::int32_t centreY, std::int32_t offsetX, std::int32_t offsetY,
                            bool current) const {
    const std::int32_t cx = centreX + offsetX;
    const std::int32_t cy = centreY + offsetY;
    if (cx < 0 || cy < 0 || cx >= grid.Width() || cy >= grid.Height()) {
        return;
    }
    const std::int32_t state = grid.At(cx, cy);
    if (state != StateSeen && state != StateEntered) {
        return;
    }
    // A seen cell without its room, or of a kind the glyph tables do not hold, is left out.
    const Room* room = RoomAt(rooms, cx, cy);
    if (room == nullptr) {
        return;
    }
    const std::int32_t kind = ShownKind(*room);
    if (kind < 0 || kind > HighestRoomKind) {
        return;
    }
    // An entered room of kind 3 takes entry 7, a seen one entry 8. The kind check above keeps the
    // index at 22 or less, below the pending mark.
    std::int32_t index = state == StateEntered ? 2 * kind + 1 : 2 * kind + 2;
    if (current && Hud.BlinkOn) {
        index = 0;
    }
    const fw::IntRect glyph = glyphs[static_cast<std::size_t>(index)];
    // The 2 extra units are the gap between cells that the connectors fill.
    const std::int32_t pitch = glyph.Width + 2;
    const std::int32_t x = originX + pitch * offsetX;
    const std::int32_t y = originY + pitch * offsetY;
    hud::DrawPieceAt(batch, texture, x, y, glyph, fw::PackedColor::White);
    // A seen room stops here: its doors and pending objects stay off the map until it is entered.
    if (state != StateEntered) {
        return;
    }

    const fw::IntRect fill = SpriteAtlasCatalog::Instance().GetSolidTexel1();
    const std::int32_t w = glyph.Width;
    const std::int32_t h = w / 2;
    const std::int32_t doors = room->OpenDoorMask();
    struct Connector {
        std::int32_t dx, dy, bit;
        fw::IntRect rect;
    };
    // Door bits: 1 left, 2 right, 4 up, 8 down; a mask of 10 opens right and down. The glyphs are
    // square, so w also serves as the height for the lower connector.
    const Connector connectors[] = {
        {1, 0, 2, fw::IntRect(x + w, y + h, 2, 1)},
        {-1, 0, 1, fw::IntRect(x - 2, y + h, 2, 1)},
        {0, -1, 4, fw::IntRect(x + h, y - 2, 1, 2)},
        {0, 1, 8, fw::IntRect(x + h, y + w, 1, 2)},
    };
    for (const Connector& c : connectors) {
        const std::int32_t nx = cx + c.dx;
        const std::int32_t ny = cy + c.dy;
        // The bounds come first, so grid.At is reached only for a neighbour inside the grid. A
        // neighbour in state 0 hides the connector even when the door is open.
        if (nx < 0 || ny < 0 || nx >= grid.Width() || ny >= grid.Height() || grid.At(nx, ny) == 0 ||
            (doors & c.bit) == 0) {
            continue;
        }
        hud::DrawPiece(batch, texture, c.rect, fill, Shared.HighlightColor);
    }
    if (room->HasPendingObjects()) {
        const fw::IntRect mark = glyphs[PendingMarkEntry];
        // On the map screen the mark is 4 wide and the glyph 9, so it starts at x + 6 and sticks
        // out one unit to the right and two above.
        hud::DrawPieceAt(batch, texture, x + w + 1 - mark.Width, y - 2, mark, fw::PackedColor::White);
    }
}

fw::IntRect UiManager::MapPromptHitArea(bool canTravel) const {
    // Uses the same place, action and label as the draw. canTravel must be the value the draw
    // gets, since it selects the label the area is computed for.
    const MapPromptPlace prompt = PlaceMapPrompt(Map.MapPanelRect, canTravel);
    return ActionPromptHitArea(prompt.X, prompt.Y, TravelAction, prompt.Label);
}

void UiManager::DrawMapScreen(fw::QuadBatch& batch, const CellGrid<std::int32_t>& grid,
                              const CellGrid<std::unique_ptr<Room>>& rooms, std::int32_t currentX,
                              std::int32_t currentY, bool canTravel) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(0, InterfaceSet);
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    const fw::IntRect panel = Map.MapPanelRect;
    const std::int32_t px = (ScreenWidth - panel.Width) / 2;
    const std::int32_t py = (ScreenHeight - panel.Height) / 2;

    hud::DrawPiece(batch, sheet, fw::IntRect(0, 0, ScreenWidth, ScreenHeight), catalog.GetSolidTexel1(),
                   catalog.GetDarkColour() * 0.85f);
    hud::DrawPiece(batch, sheet, fw::IntRect(px, py, panel.Width, panel.Height), panel, fw::PackedColor::White);
    DrawCounterRow(batch, px + panel.Width + 3, py + 2);

    const std::optional<fw::IntPoint2> pointer = activeinput::Pointer();
    const bool touch = activeinput::IsTouchPlay();
    const std::int32_t xs = touch ? 20 : 0;
    const MapPromptPlace prompt = PlaceMapPrompt(panel, canTravel);
    Map.MapPromptHovered =
        DrawActionPrompt(batch, prompt.X, prompt.Y, TravelAction, prompt.Label, Shared.AlertColor, pointer);

    // The title image of the settings' language.
    const auto& titles = catalog.GetLanguageLabelFrames();
    const auto language = static_cast<std::size_t>(GameSettings::Instance().Language());
    if (language < titles.size() && titles[language].size() > static_cast<std::size_t>(MapTitleEntry)) {
        const fw::IntRect title = titles[language][MapTitleEntry];
        hud::DrawPieceAt(batch, catalog.GetTexture(PromptSheet, InterfaceSet), px, py - title.Height, title,
                         Shared.HighlightColor);
    }

    if (font) {
        const float hy = static_cast<float>(py + 3 - font->GetLineHeight() / 4);
        const std::int32_t headerWidth =
            fw::TruncateToInt32(font->MeasureString(MapHeaderText, 0, 0, false, TextRenderer::NoLimits, 1.0f).X);
        DrawText(*font, MapHeaderText, static_cast<float>(px + xs + 1), hy, 0.0f, Shared.AccentColor);
        // RoomAt accepts a position outside the grid, so a kept selection that does not fit the
        // present floor gives no name instead of a bad read.
        const std::string_view name = KindName(RoomAt(rooms, Map.SelectedMapX, Map.SelectedMapY));
        if (!name.empty()) {
            DrawText(*font, name, static_cast<float>(px + xs + headerWidth + 3), hy, 0.0f, Shared.AccentColor);
        }
    }

    // Border arrows: right and left on the middle row, top and bottom on the middle column.
    const fw::IntRect across = Map.MapPanelArrowRects[0][0];
    const fw::IntRect upright = Map.MapPanelArrowRects[1][0];
    const std::int32_t arrowY = py + panel.Height / 2 - across.Height / 2;
    const std::int32_t arrowX = px + panel.Width / 2 - upright.Width / 2;
    hud::DrawPieceAt(batch, sheet, px + panel.Width + 2 - across.Width, arrowY, across, fw::PackedColor::White);
    // These two calls go to the batch directly, so the texture is tested here. The left and top
    // arrows are mirrored copies of the right and bottom ones.
    if (sheet) {
        batch.DrawToRectangleEx(sheet, fw::IntRect(px - 2, arrowY, across.Width, across.Height), across,
                                fw::PackedColor::White, 0.0f, fw::Vec2f::Zero, fw::QuadFlip::MirrorX, 0.0f);
        batch.DrawToRectangleEx(sheet, fw::IntRect(arrowX, py + 1, upright.Width, upright.Height), upright,
                                fw::PackedColor::White, 0.0f, fw::Vec2f::Zero, fw::QuadFlip::MirrorY, 0.0f);
    }
    hud::DrawPieceAt(batch, sheet, arrowX, py + panel.Height - 1 - upright.Height, upright, fw::PackedColor::White);

    const std::int32_t pitch = Map.MapCellRects[0].Width + 2;
    // Centres the grid in the 17 cell layout: a width of 9 leaves 8 / 2 = 4 cells of 11 units on
    // the left, so ox = 138 + 44 + 9 = 191. An odd remainder puts the spare cell on the right or
    // bottom. HitTestMapCell repeats this sum with offsets one unit smaller, so its 11 unit areas
    // reach one unit around each 9 unit glyph; change both together.
    const std::int32_t ox = px + pitch * ((MapLayoutCells - grid.Width()) / 2) + 9;
    const std::int32_t oy = py + pitch * ((MapLayoutCells - grid.Height()) / 2) + 12;
    for (std::int32_t i = 0; i < grid.Width(); ++i) {
        for (std::int32_t j = 0; j < grid.Height(); ++j) {
            DrawMapCell(batch, sheet, Map.MapCellRects, grid, rooms, ox, oy, 0, 0, i, j,
                        i == currentX && j == currentY);
        }
    }

    // The strip replaces the cursor while it runs; the cursor's first frame stays on the cell left.
    if (Map.MapStripFrame >= 0 && Map.MapStripFrame < static_cast<std::int32_t>(Map.MapStripFrames.size())) {
        // Centres the 32 by 144 strip on the 9 unit cell, rounding down: 23 / 2 = 11 and 135 / 2 =
        // 67.
        hud::DrawPieceAt(batch, sheet, ox + pitch * Map.SelectedMapX - 11, oy + pitch * Map.SelectedMapY - 67,
                         Map.MapStripFrames[static_cast<std::size_t>(Map.MapStripFrame)], fw::PackedColor::White);
    } else if (Map.MapStripFrame < 0 && Hud.MapCursorFrame >= 0 &&
               Hud.MapCursorFrame < static_cast<std::int32_t>(Map.MapCursorFrames.size())) {
        const bool onLeftCell = Hud.MapCursorFrame == 1;
        const std::int32_t cellX = onLeftCell ? Map.PreviousMapX : Map.SelectedMapX;
        const std::int32_t cellY = onLeftCell ? Map.PreviousMapY : Map.SelectedMapY;
        // The 15 unit cursor reaches 3 units past the 9 unit cell on each side.
        hud::DrawPieceAt(batch, sheet, ox + pitch * cellX - 3, oy + pitch * cellY - 3,
                         Map.MapCursorFrames[static_cast<std::size_t>(Hud.MapCursorFrame)], fw::PackedColor::White);
    }

    DrawMapSlotList(batch, py + panel.Height, (ScreenWidth - panel.Width) / 2 - SlotListMargin);
}

// The list ends level with the panel's lower edge and uses the space to its left, 138 - 16 = 122
// units wide with the present panel. Ids of 0 take up no space, and without a font or a nonzero id
// nothing is drawn.
void UiManager::DrawMapSlotList(fw::QuadBatch& batch, std::int32_t bottom, std::int32_t wrapWidth) const {
    const PlayerProfile& profile = PlayerProfile::Instance();
    const std::array<std::int32_t, 3> slots = {profile.SlotId2, profile.SlotId1, profile.SlotId0};
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    if (!font || (slots[0] == 0 && slots[1] == 0 && slots[2] == 0)) {
        return;
    }
    const std::shared_ptr<fw::Texture2DObject> icons = catalog.GetTexture(3, InterfaceSet);
    const auto& iconRows = catalog.GetMapIconRows();
    const auto& rings = catalog.GetMapIcons();
    const auto& palette = catalog.GetObjectColours();
    const std::int32_t ringWidth = rings.empty() ? 0 : rings[0].Width;
    const float width = static_cast<float>(wrapWidth);
    const float labelWidth = static_cast<float>(wrapWidth - ringWidth);
    float y = static_cast<float>(bottom);
    // From the third slot up: each slot's label sits above its description.
    for (const std::int32_t slot : slots) {
        if (slot == 0) {
            continue;
        }
        if (slot != 1) {
            const std::string& description = TextTables::Instance().GetTypeDescription(slot);
            // y moves up by the text's height before the draw, since texts are placed by their
            // top. With bottom 239, a description 20 high goes to 219 and a label 10 high above it
            // to 209.
            y -= TextHeight(*font, description, width);
            DrawText(*font, description, static_cast<float>(SlotListLeft), y, width, palette[5]);
        }
        const std::string& label = TextTables::Instance().GetKindLabel(slot);
        y -= TextHeight(*font, label, labelWidth);
        DrawText(*font, label, static_cast<float>(SlotListLeft + ringWidth), y, labelWidth, palette[3]);
        // An id past the icon table has no icon.
        if (slot < 0 || static_cast<std::size_t>(slot) >= iconRows.size() ||
            iconRows[static_cast<std::size_t>(slot)].size() < 3 || rings.size() < 3) {
            continue;
        }
        // Entry 2 of both strips with palette[5] is the look that a slot with a nonzero id has at
        // rest in DrawItemBoxAndSlots.
        const fw::IntRect icon = iconRows[static_cast<std::size_t>(slot)][2];
        const fw::IntRect place(3, fw::TruncateToInt32(y) - 3, icon.Width, icon.Height);
        hud::DrawPiece(batch, icons, place, icon, fw::PackedColor::White);
        hud::DrawPiece(batch, icons, place, rings[2], palette[5]);
    }
}

}  // namespace game
