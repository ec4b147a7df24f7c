/*
 * Gathers the rectangles that the game's interface manager cuts from its sheets and groups them
 * into named tables for the sheet painter. A request for a sheet of set 3 reads one shared
 * manager, takes the HUD tables if the sheet is one of the two that carry them, then adds the
 * upgrade previews that name the sheet. Make flattens single rectangles and nested ranges into one
 * table and marks it as an underlay. The loading indicator's tables are built without that helper,
 * so nothing here sets the mark on them.
 */
#include "tools/contentgen/InterfaceSheetTables.h"

#include <string>

#include "game/core/SpriteAtlasCatalog.h"
#include "game/interface/UiManager.h"
#include "game/menus/OverlayScreen.h"

namespace contentgen {

namespace {

using Table = SheetPainter::Table;
using fw::IntRect;

constexpr std::int32_t InterfaceSet = 3;
constexpr std::int32_t HudSheet = 0;
// The in-game panels, the boss banner and some HUD pieces read the same tables from this sheet.
constexpr std::int32_t PanelSheet = 3;

// This overload must stay declared before the template. The call inside the template finds it by
// ordinary lookup only; without it a rectangle would be taken for a range and fail to compile.
void Add(std::vector<IntRect>& out, const IntRect& rect) { out.push_back(rect); }
// Calls itself for nested containers until it reaches rectangles, so an array of rows becomes one
// flat list in row order.
template <typename Range>
void Add(std::vector<IntRect>& out, const Range& range) {
    for (const auto& item : range) {
        Add(out, item);
    }
}

// Parts are appended in argument order. With no parts the result is an empty table, which is how
// the preview table below starts.
template <typename... Parts>
Table Make(const char* name, const Parts&... parts) {
    Table table{name, {}};
    table.underlay = true;
    (Add(table.rects, parts), ...);
    return table;
}

// The tables carry no sheet number: the caller decides which sheets receive them, and both of its
// sheets get the full list.
std::vector<Table> HudTables(const game::UiManager& ui) {
    const game::MapGroup& map = ui.Map;
    const game::HealthGroup& health = ui.Health;
    const game::LevelGroup& level = ui.Level;
    const game::CurrencyGroup& currency = ui.Currency;
    const game::ModifierBoardGroup& board = ui.Board;
    const game::UpgradeTreeGroup& upgrades = ui.Upgrades;
    const game::CodexGroup& codex = ui.Codex;
    const game::SharedGroup& shared = ui.Shared;
    return {
        Make("uiMinimap", map.MinimapRoomRects, map.MinimapArrowRects),
        Make("uiMapScreen", map.MapCellRects, map.MapPanelArrowRects, map.MapCursorFrames, map.MapStripFrames,
             map.MapPanelRect),
        Make("uiCounterIcons", map.CounterIconRects),
        Make("uiLargeGlyphs", map.LargeGlyphRects),
        Make("uiHealth", health.HealthFrameRects, health.HeartIconRects, health.HealthDigitRects,
             health.HealthDigitOutlineRects, health.HealthPipRects, health.HealthLossChunkFrames),
        Make("uiLevelPips", level.LevelPipRects, level.ItemBoxRects),
        Make("uiGauge", level.GaugeCapRects, level.GaugeMarkerRects, level.GaugeTickRects),
        Make("uiCurrency", currency.SmallDigitRects, currency.AltSmallDigitRects, currency.CurrencySparkleRects,
             currency.AltCurrencySparkleRects, currency.AltCurrencyIconRect),
        Make("uiIndicators", ui.Indicators.LargeDigitRects, ui.Indicators.ProgressFlagPieceRect),
        Make("uiChoice", ui.Choice.ChoiceIconRects, ui.Choice.ChoiceArrowRects, ui.Choice.ChoiceAuraRects),
        Make("uiMessageReels", ui.Message.MessageReelRects),
        Make("uiModifierBoard", board.ModifierBoardRects, board.ModifierNodeRects, board.ModifierPortraitRects,
             board.ModifierIconRects, board.ModifierLevelRects, board.ModifierPipRects, board.SwitchOnFrames,
             board.SwitchOffFrames),
        Make("uiUpgradeTree", upgrades.UpgradeIconRects, upgrades.UpgradeBadgeRects, upgrades.UpgradeAltGlyphRect,
             upgrades.UpgradePreviewFrameRect),
        Make("uiCodex", codex.CodexRowIconRects, codex.AchievementFrameRects, codex.CodexDividerRect),
        Make("uiShared", shared.CornerButtonRect),
        // One-texel fills, which the painter leaves opaque white.
        Make("uiFillTexels", shared.SolidPixelRect, board.PanelPlatePixelRect),
    };
}

}  // namespace

std::vector<Table> InterfaceSheetTables(std::int32_t set, std::int32_t index) {
    if (set != InterfaceSet) {
        return {};
    }
    // Built once: the tables never change. The catalog is only asked for a colour.
    static const game::SpriteAtlasCatalog catalog;
    // Declared after the catalog it is built from, so the catalog exists first and is destroyed
    // last.
    static const game::UiManager ui(catalog);
    std::vector<Table> tables;
    if (index == HudSheet || index == PanelSheet) {
        tables = HudTables(ui);
    }
    Table previews = Make("uiUpgradePreviews");
    // The two lists run in parallel: entry s of the first is a sheet number and entry s of the
    // second holds what is cut from that sheet, so they must keep the same order.
    for (std::size_t s = 0; s < ui.Upgrades.UpgradePreviewTextures.size(); ++s) {
        if (ui.Upgrades.UpgradePreviewTextures[s] == index) {
            Add(previews.rects, ui.Upgrades.UpgradePreviewSheets[s]);
        }
    }
    // A sheet that no preview names gets no empty table.
    if (!previews.rects.empty()) {
        tables.push_back(previews);
    }
    // The previews are framed with a piece of the sheet of the root's preview.
    if (index == ui.Upgrades.UpgradePreviewTextures[game::UpgradeTreeGroup::RootOption]) {
        tables.push_back(Make("uiUpgradePreviewFrame", ui.Upgrades.UpgradePreviewFrameRect));
    }
    return tables;
}

std::vector<Table> LoadingIndicatorTables(std::int32_t set, std::int32_t index) {
    std::vector<Table> tables;
    if (set == game::OverlayScreen::SheetSet && index == game::OverlayScreen::SheetIndex) {
        // Made only once the sheet matches, because the frames are read from an instance.
        const game::OverlayScreen indicator;
        for (std::int32_t i = 0; i < game::OverlayScreen::FrameCount; ++i) {
            tables.push_back({"loadingFrame" + std::to_string(i), {indicator.Frames()[static_cast<std::size_t>(i)]}});
        }
    }
    return tables;
}

}  // namespace contentgen
