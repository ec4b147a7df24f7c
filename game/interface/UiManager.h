#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "game/interface/ChoicePanelGroup.h"
#include "game/interface/CodexGroup.h"
#include "game/interface/CurrencyGroup.h"
#include "game/interface/HealthGroup.h"
#include "game/interface/HudGroup.h"
#include "game/interface/LevelGroup.h"
#include "game/interface/MapGroup.h"
#include "game/interface/MessagePanelGroup.h"
#include "game/interface/ModifierBoardGroup.h"
#include "game/interface/ModifierIndicatorGroup.h"
#include "game/interface/SharedGroup.h"
#include "game/interface/UpgradeTreeGroup.h"
#include "game/services/CellGrid.h"

namespace fw {
class QuadBatch;
class Texture2DObject;
}  // namespace fw

namespace game {

template <typename T>
class CellGrid;
class Player;
class Room;
class SpriteAtlasCatalog;
class TextRenderer;

// The in-game interface: the source rectangles and colours of the HUD and the in-game panels and
// their live state, each group in a small type of its own, read by the floor's draws and updates.
// Built once; the tables never change and nothing per frame allocates. Game loop thread only.
// The corner button's area has the size of its 57x57 minimap frame piece.
class UiManager {
public:
    static UiManager& Instance() {
        static UiManager instance;
        return instance;
    }

    // Every table, the outline colour copied from the catalog's dark text colour.
    UiManager();
    explicit UiManager(const SpriteAtlasCatalog& catalog);

    // Interface manager tables and panel textures.
    // Loads each set-3 texture the upgrade previews name, unless loaded.
    void LoadPanelAtlas();
    void LoadPanelAtlas(SpriteAtlasCatalog& catalog);

    MapGroup Map;
    HealthGroup Health;
    LevelGroup Level;
    CurrencyGroup Currency;
    ModifierIndicatorGroup Indicators;
    ChoicePanelGroup Choice;
    MessagePanelGroup Message;
    ModifierBoardGroup Board;
    UpgradeTreeGroup Upgrades;
    CodexGroup Codex;
    SharedGroup Shared;

    // Button prompts, action glyphs, counter boxes and time displays.
    // Prompts draw into the sprite layer from sheet (3, 2); glyph columns 0 confirm, 1 back, 2 third
    // face button, 4 none; touch play (no pad in use) shows the label alone, larger.
    static constexpr std::int32_t PromptSheet = 2;
    static constexpr std::int32_t CounterSheet = 0;
    static constexpr std::int32_t InterfaceSet = 3;
    static constexpr std::int32_t NoGlyphColumn = 4;
    // Rebindable game actions; action a uses binding a - FirstActionId.
    static constexpr std::int32_t FirstActionId = 20;
    static constexpr std::int32_t LastActionId = 31;
    // The program's own texts of the counters and times, the same in every language.
    static constexpr const char* CounterSignText = "+";
    static constexpr const char* CounterAltSignText = "-";
    static constexpr const char* CounterSuffixText = "%";
    static constexpr const char* TimeTemplateText = "000:00:000";
    static constexpr const char* MinutesSeparatorText = ":";
    static constexpr const char* SecondsSeparatorText = ":";
    static constexpr const char* ShortSeparatorText = ":";
    static constexpr std::array<const char*, 7> FixedTexts = {
        CounterSignText,      CounterAltSignText,   CounterSuffixText, TimeTemplateText,
        MinutesSeparatorText, SecondsSeparatorText, ShortSeparatorText};
    // Right-aligned at x; answers the width drawn and whether the pointer is over the prompt.
    std::pair<std::int32_t, bool> DrawButtonPrompt(fw::QuadBatch& batch, std::int32_t x, std::int32_t y,
                                                   std::int32_t column, std::string_view label,
                                                   std::optional<fw::IntPoint2> pointer, bool raised, bool compact);
    std::int32_t MeasureButtonPrompt(std::int32_t column, std::string_view label, bool compact) const;
    // A prompt showing the pad button bound to an action; answers whether the pointer is over it.
    bool DrawActionPrompt(fw::QuadBatch& batch, std::int32_t x, std::int32_t y, std::int32_t actionId,
                          std::string_view label, fw::PackedColor frameColour, std::optional<fw::IntPoint2> pointer);
    // The bound pad glyph centred on (cx, cy); nothing in touch play.
    void DrawActionGlyph(fw::QuadBatch& batch, std::int32_t actionId, std::int32_t cx, std::int32_t cy,
                         fw::PackedColor glyphColour, fw::PackedColor keyTextColour, bool noShadow) const;
    std::int32_t MeasureActionGlyph(std::int32_t actionId, bool plusOne) const;
    // In game units; the touch controls read it as their corner button.
    fw::IntRect GetCornerButtonRect() const noexcept;
    // Counter kinds 0-6: icon, sign, value and suffix (kind 5 has none) in the alert colour.
    void DrawCounterBox(fw::QuadBatch& batch, std::int32_t x, std::int32_t y, std::int32_t value, std::int32_t kind,
                        bool noIcon) const;
    std::int32_t MeasureCounterBox(std::int32_t value, std::int32_t kind, bool noIcon) const;
    // The run's five stat bonuses, one box every 11 units downward.
    void DrawCounterRow(fw::QuadBatch& batch, std::int32_t x, std::int32_t y) const;
    // The run time at the top centre (the full time one line lower), when the settings show it.
    void DrawRunTimer(fw::QuadBatch& batch, bool fullTime) const;
    static void DrawPreciseTime(const TextRenderer& font, std::int32_t minutes, std::int32_t seconds,
                                std::int32_t milliseconds, float x, float y, fw::PackedColor colour);
    static void DrawMinutesSeconds(const TextRenderer& font, std::int32_t totalSeconds, float x, float y,
                                   fw::PackedColor colour);
    // HUD state, layout and draw: the per-step update of the HUD's clocks, the small operations the
    // world and the panels start HUD animations with, and the HUD's draws (positions in 480x270
    // units; the draws record what they showed, so they run once per frame).
    HudGroup Hud;
    void UpdateHud(float dt);
    // Restarts the banking popup; the first multiplication is skipped when asked.
    void StartBanking(bool skipFirst) noexcept;
    // The popup's last three frames without a transfer, only while no popup runs.
    void StartShortBanking() noexcept;
    // Moves both pending currencies into the banked ones and starts the counters' transfer.
    void CommitPendingCurrency();
    // The bar jumps to the value without a hit animation.
    void SetShownHealth(std::int32_t health) noexcept;
    void ResetWeaponDisplay(bool shownLevelZero, std::int32_t pipCount, std::int32_t itemValue, float gaugeCapacity);
    void ResetSlotHighlight(bool allSlots);
    // A raw gain of the profile's gauge, shown as a fraction of the capacity.
    void AddGaugeGain(float amount, bool flash) noexcept;
    // Slot 0-2 restarts its pulse; anything else does nothing.
    void ClearSlotPulse(std::int32_t slot) noexcept;
    std::int32_t GetHighlightedSlot() const noexcept { return Hud.HighlightedSlot; }
    void ClearHighlightedSlot() noexcept { Hud.HighlightedSlot = -1; }
    void NoOperation() noexcept {}
    void DrawHud(fw::QuadBatch& batch, const CellGrid<std::int32_t>& grid,
                 const CellGrid<std::unique_ptr<Room>>& rooms, std::int32_t roomX, std::int32_t roomY,
                 const Player* player);
    void DrawSecondCurrencyCounter(fw::QuadBatch& batch);
    void DrawRecoveryCounter(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                             std::int32_t count);
    void DrawHealthBar(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, std::int32_t x,
                       std::int32_t y, std::int32_t health, std::int32_t maximum);
    void DrawCurrencyCounter(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                             std::int32_t rightMargin, std::int32_t y, std::int32_t counter, std::int32_t bankingFrame,
                             bool panelStyle);
    // Answers the pip column's height, 110 when nothing is drawn.
    std::int32_t DrawLevelPips(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                               std::int32_t baseY, std::int32_t level);
    void DrawGauge(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, std::int32_t y,
                   std::int32_t length, float fill, float threshold, float gain, float ease, std::int32_t value,
                   std::int32_t frame);

    // Floor map screen, minimap, map pointer pick, floor-modifier indicators and boss banner.
    // The program's own texts of the map screen's header and of the name of a room of kind 10.
    static constexpr const char* MapHeaderText = "FLOOR";
    static constexpr const char* MapKindTenName = "UNCHARTED";
    // The cell of the floor's map grid under a pointer that moved since the last look: only cells of
    // state 3 other than the selected one; none when nothing is picked.
    std::optional<fw::IntPoint2> HitTestMapCell(const CellGrid<std::int32_t>& grid);
    // Moves the selection (sound 93 when it changes) and restarts the cursor: a fresh selection
    // skips the frame on the cell that was left. A running strip stops.
    void SelectMapCell(std::int32_t x, std::int32_t y, bool fresh);
    void StartMapStrip() noexcept;
    bool IsMapStripStopped() const noexcept { return Map.MapStripFrame < 0; }
    bool IsMapPromptHovered() const noexcept { return Map.MapPromptHovered; }
    // The whole floor over the dimmed game, with the counter row, the travel prompt, the selected
    // room's kind and the run's slots.
    void DrawMapScreen(fw::QuadBatch& batch, const CellGrid<std::int32_t>& grid,
                       const CellGrid<std::unique_ptr<Room>>& rooms, std::int32_t currentX, std::int32_t currentY,
                       bool canTravel);
    // One cell (centre + offset) of either view, placed by offset from the origin; cells of state 2
    // and 3 with a room of kind 0-10 only.
    void DrawMapCell(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                     const std::array<fw::IntRect, 24>& glyphs, const CellGrid<std::int32_t>& grid,
                     const CellGrid<std::unique_ptr<Room>>& rooms, std::int32_t originX, std::int32_t originY,
                     std::int32_t centreX, std::int32_t centreY, std::int32_t offsetX, std::int32_t offsetY,
                     bool current) const;
    // The boss banner's damage chunk: a hit's share of the boss's health rests 0.8 s, then drains.
    void AddBossDamage(float amount);
    void ClearBossDamage() noexcept;
    // The boss's name in large letters, then its subtitle and health bar; (x, y) is the playfield's
    // origin and t the banner clock (nothing while negative).
    void DrawBossBanner(fw::QuadBatch& batch, float x, float y, std::int32_t bossIndex, float t, bool alternate,
                        float healthFraction, bool playerFlag);
    // The minimap and the floor-modifier indicators the HUD draw calls.
    void DrawMinimap(fw::QuadBatch& batch, const CellGrid<std::int32_t>& grid,
                     const CellGrid<std::unique_ptr<Room>>& rooms, std::int32_t currentX, std::int32_t currentY);
    void DrawMultiplierIndicator(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                                 std::int32_t rightMargin, std::int32_t y, std::int32_t whole, std::int32_t tenths,
                                 std::int32_t frame, float remainingFactor);
    void DrawFloorProgressIndicator(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                                    std::int32_t rightMargin, std::int32_t y, std::int32_t kind);
    // The in-game panels the floor opens and feeds (choice, message, modifier board, upgrade tree,
    // codex).
    void SetChoiceIndex(std::int32_t index);
    void ScatterChoicePanel(bool instant);
    bool IsChoiceConfirmHovered() const;
    bool IsChoiceExtraPromptHovered() const;
    void OpenMessagePanel(std::int32_t message);
    // first: the confirm answer, else the back answer; true asks the caller to close the panel.
    bool HandleMessagePanelInput(bool first);
    bool IsMessagePanelReady() const;
    bool IsMessageFirstPromptHovered() const;
    bool IsMessageSecondPromptHovered() const;
    void SeedPanelInputs(bool up, bool down, bool left, bool right, bool confirm, bool pointerPress);
    // Each step answers true when the panel asks to close.
    bool UpdateModifierBoard(bool up, bool down, bool left, bool right, bool confirm, bool pointerPress,
                             bool pointerClick, float dt);
    void OpenUpgradePanel();
    bool UpdateUpgradePanel(bool up, bool down, bool left, bool right, bool confirm, bool pointerPress,
                            bool pointerClick, float dt);
    void OpenEntryList();
    // One step back; true when the codex was at its top and should close.
    bool EntryListBack();
    bool UpdateEntryList(bool up, bool down, bool left, bool right, bool confirm, bool pointerPress, bool wheelMoved,
                         float dt, bool pointerClick);

    // The floor's update of the panels it shows: the run-flag choice and the message panel (which
    // keeps updating while its close timer runs).
    void UpdateChoicePanel(const std::array<std::uint64_t, 4>& offered, float dt);
    void UpdateMessagePanel(float dt);
    float MessageCloseTimer = 0.0f;

    // The panel draws of the floor's interface pass.
    void DrawChoicePanel(fw::QuadBatch& batch, const std::array<std::uint64_t, 4>& offered, std::int32_t selected,
                         bool specialRoom);
    void DrawUpgradePanel(fw::QuadBatch& batch);
    void DrawModifierBoard(fw::QuadBatch& batch);
    void DrawEntryList(fw::QuadBatch& batch);
    void DrawMessagePanel(fw::QuadBatch& batch);
    // The message panel's closing fade runs (it still draws after its flag is cleared).
    bool IsMessagePanelClosing() const;

    // Run-flag choice panel and message panel (ChoicePanel*.cpp, MessagePanel*.cpp). Every panel
    // plays its sounds through PlayPanelSound; a test hears them through SetPanelSoundPlayer
    // instead of the sound manager (none: played).
    static void SetPanelSoundPlayer(std::function<void(std::int32_t)> player);
    static void PlayPanelSound(std::int32_t sound);
    // The offered flags before the first empty entry (at most four).
    static std::int32_t CountOfferedFlags(const std::array<std::uint64_t, 4>& offered) noexcept;
    // Run-modifier board: cursor and score.
    // Selects a node of the board (sound 103 when it moves); a node off the board is ignored.
    void SetModifierCursor(std::int32_t node);
    // Every modifier at its highest value sums to this.
    static constexpr std::int32_t ModifierScoreTotal = 17;
    // Between the sum and the total on the board's score row, the same in every language.
    static constexpr const char* ModifierScoreSeparatorText = "/";
    // Upgrade tree: its model (tiers, availability, option masks, prices) and its cursor.
    // Moves the cursor (node 0-28 or the root, -1) and restarts the cursor animation; sound 97 on a change.
    void SetUpgradeCursor(std::int32_t node);
    // Tier 0-6 of a node; -1 for the root or anything outside the tree.
    static std::int32_t UpgradeTierOf(std::int32_t node) noexcept;
    bool IsUpgradeNodeAvailable(std::int32_t node) const;
    // Locked nodes counted inward from the outer end of tier row 0-5, up to the first unlocked one.
    std::int32_t CountLockedAtRowEnd(std::int32_t row) const;
    // The node's option mask; 0 for a node outside the tree or one the balance data leaves empty.
    static std::uint32_t UpgradeNodeMask(std::int32_t node);
    // The node's option bit where the per-option tables (icons, badges, previews, texts) have a row
    // for it; -1 for an empty mask or a bit past them.
    static std::int32_t UpgradeOptionOf(std::int32_t node);
    static bool IsUpgradeBought(std::int32_t node);
    // The price of a node's option; 0 for an empty mask.
    static std::int32_t UpgradePriceOf(std::int32_t node);
    // Whole per cent of the tree's upgrades bought (only the bits of the tree's nodes count).
    static std::int32_t BoughtUpgradeShare();
    // Codex panel: one row of its menu (ids 0-3) or collectible list (ids 0-14) at row 0-5; a
    // pointer over it arms confirm and, having moved, selects it.
    void DrawEntryListRow(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, std::int32_t x,
                          std::int32_t width, std::int32_t row, std::int32_t id, std::optional<fw::IntPoint2> pointer);
    // Section 3 holds what a secret achievement not yet earned shows: its title and its description.
    static constexpr std::int32_t CodexSecretTitleEntry = 50;
    static constexpr std::int32_t CodexSecretDescriptionEntry = 51;

    // Where a button prompt drawn by DrawButtonPrompt with the same arguments takes the pointer, in
    // screen units (touch play taps prompts there).
    fw::IntRect ButtonPromptHitArea(std::int32_t x, std::int32_t y, std::int32_t column, std::string_view label,
                                    bool raised, bool compact) const;
    // The same for a prompt drawn by DrawActionPrompt (empty for an id that is no action).
    fw::IntRect ActionPromptHitArea(std::int32_t x, std::int32_t y, std::int32_t actionId,
                                    std::string_view label) const;
    // Where the map screen's prompt takes the pointer: a tap there travels (canTravel, as the floor
    // answers it) or closes the map.
    fw::IntRect MapPromptHitArea(bool canTravel) const;

private:
    // Map screen: the run's slots listed upward from the panel's bottom line at the screen's left.
    void DrawMapSlotList(fw::QuadBatch& batch, std::int32_t bottom, std::int32_t wrapWidth) const;

    // HUD layout and draw.
    void DrawGaugeForLevel(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                           std::int32_t baseY, const Player* player);
    void DrawFloorModifierIndicators(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture);
    void DrawRunFlagIcons(fw::QuadBatch& batch) const;
    void DrawPercentMeter(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                          std::int32_t baseY);
    void DrawItemBoxAndSlots(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                             std::int32_t baseY) const;
    void StepBankingPopup(float dt);
    void StepHealthAnimations(float dt);
    void StepWeaponDisplay(float dt);

    // Run-flag choice panel and message panel.
    // Where slot j of n shows its flag this frame; none for a flag without icons.
    std::optional<fw::IntRect> ChoiceIconPlace(std::uint64_t mask, std::int32_t j, std::int32_t n,
                                               bool selected) const;
    void DrawChoiceTutorial(fw::QuadBatch& batch, float a, float d, float f, std::optional<fw::IntPoint2> pointer);
    void DrawChoicePrompts(fw::QuadBatch& batch, bool specialRoom, std::optional<fw::IntPoint2> pointer);
    void DrawMessageReels(fw::QuadBatch& batch) const;
    void ExchangeForStock();
    // Run-modifier board: its steps and the pieces of its draw.
    void StepModifierAnimations(float dt);
    void MoveModifierCursor(ModifierBoardGroup::Direction direction);
    void ActivateModifier();
    void DrawModifierNodes(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet,
                           fw::IntPoint2 shake) const;
    void DrawModifierScore(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet) const;
    void DrawModifierDetails(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet,
                             fw::IntPoint2 shake, std::optional<fw::IntPoint2> pointer);
    // Upgrade tree: the steps of its update and the pieces of its draw.
    void StepUpgradeAnimations(float dt);
    void StepUpgradePointer();
    void StepUpgradeDirections(bool up, bool down, bool left, bool right);
    void StepUpgradePreviews(float dt);
    void ActivateUpgradeNode(std::int32_t node);
    void StartUpgradeSwitch(std::int32_t node, bool on);
    void DrawUpgradeWires(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet) const;
    void DrawUpgradeNodes(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet) const;
    void DrawUpgradePreviews(fw::QuadBatch& batch) const;
    void DrawUpgradeRoot(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet) const;
    void DrawUpgradeDetails(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet);
    // Codex panel: the moves of one step, its activation, and its pages' draws.
    void MoveCodexVertically(bool up, bool byWheel, bool byArrow);
    void MoveCodexSideways(bool left);
    void ActivateCodex(bool pointerPress, bool pointerClick);
    void DrawCodexCollectibles(fw::QuadBatch& batch, std::int32_t s, std::optional<fw::IntPoint2> pointer);
    void DrawCodexCatalogue(fw::QuadBatch& batch, std::int32_t s, std::optional<fw::IntPoint2> pointer);
    void DrawCodexAchievements(fw::QuadBatch& batch, std::int32_t s, std::optional<fw::IntPoint2> pointer);
    void DrawCodexStatistics(fw::QuadBatch& batch, std::int32_t s) const;
    void DrawCodexHeader(fw::QuadBatch& batch, std::int32_t s) const;
};

}  // namespace game
