#pragma once

#include <array>
#include <cstdint>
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
#include "game/interface/LevelGroup.h"
#include "game/interface/MapGroup.h"
#include "game/interface/MessagePanelGroup.h"
#include "game/interface/ModifierBoardGroup.h"
#include "game/interface/ModifierIndicatorGroup.h"
#include "game/interface/SharedGroup.h"
#include "game/interface/UpgradeTreeGroup.h"

namespace fw {
class QuadBatch;
}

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
//
// Of its draws, the button prompts, counter boxes and times stand; the HUD's and the panels' come
// later. The corner button's area has the size of its 57x57 minimap frame piece.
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
    // The gauge display: the raw gain of the profile's gauge and whether it is now full; totalled
    // and counted here.
    void AddGaugeGain(float delta, bool full) noexcept {
        gaugeGainTotal_ += delta;
        fullGaugeCount_ += full ? 1 : 0;
    }
    float GaugeGainTotal() const noexcept { return gaugeGainTotal_; }
    std::int32_t FullGaugeCount() const noexcept { return fullGaugeCount_; }
    // The slot highlights (0-2); clearing one is counted here.
    void ClearSlotPulse(std::int32_t k) noexcept {
        if (k >= 0 && k < 3) {
            ++slotPulseClears_[static_cast<std::size_t>(k)];
        }
    }
    std::int32_t SlotPulseClears(std::int32_t k) const noexcept {
        return k >= 0 && k < 3 ? slotPulseClears_[static_cast<std::size_t>(k)] : 0;
    }
    // The item slot the player chose (0-2), or -1.
    std::int32_t GetHighlightedSlot() const noexcept { return highlightedSlot_; }
    void SetHighlightedSlot(std::int32_t k) noexcept { highlightedSlot_ = k; }

private:
    float gaugeGainTotal_ = 0.0f;
    std::int32_t fullGaugeCount_ = 0;
    std::array<std::int32_t, 3> slotPulseClears_{};
    std::int32_t highlightedSlot_ = -1;

public:
    // The health bar jumps to the value without a hit animation; the placeholder keeps it.
    void SetShownHealth(std::int32_t health) noexcept { shownHealth_ = health; }
    std::int32_t ShownHealth() const noexcept { return shownHealth_; }
    // Starts the currency popup (skipping its first multiplication when asked); counted here.
    void StartBanking(bool skipFirst) noexcept {
        ++bankingStarts_;
        bankingSkipFirst_ = skipFirst;
    }
    std::int32_t BankingStarts() const noexcept { return bankingStarts_; }
    bool BankingSkipFirst() const noexcept { return bankingSkipFirst_; }

private:
    std::int32_t shownHealth_ = 0;
    std::int32_t bankingStarts_ = 0;
    bool bankingSkipFirst_ = false;

public:
    // The weapon display of the HUD when the player equips or refreshes its item: the pips fill from
    // zero when levelFromZero is set; the placeholder keeps the values.
    void ResetWeaponDisplay(bool levelFromZero, std::int32_t pipCount, std::int32_t itemValue,
                            float gaugeCapacity) noexcept {
        weaponDisplayFromZero = levelFromZero;
        weaponPipCount = pipCount;
        weaponItemValue = itemValue;
        weaponGaugeCapacity = gaugeCapacity;
    }
    bool weaponDisplayFromZero = false;
    std::int32_t weaponPipCount = 0;
    std::int32_t weaponItemValue = 0;
    float weaponGaugeCapacity = 0.0f;

    // The featured actor's damage gauge: damage as a fraction of its health (0 ends a freeze).
    void AddBossDamage(float amount) noexcept { bossDamage += amount; }
    float bossDamage = 0.0f;

    // HUD operations the world calls before the HUD draws them (UiManagerHudStubs.cpp): the short
    // banking popup of a purchase the player cannot pay plays only while no popup runs; counted here.
    void StartShortBanking() noexcept;
    std::int32_t ShortBankingStarts() const noexcept { return shortBankingStarts_; }

    // The item comparison the player's interact target asks for: the HUD counters refreshed from the
    // profile, or no comparison (-1).
    void RefreshHudCounters();
    std::int32_t itemComparisonSlot = -1;

    // The HUD and panel draws that the floor's two passes call (least bodies until the HUD and the
    // panels land). The world pass: the HUD with its minimap, or the base level's currency counter,
    // and the boss banner of an encounter room; the interface pass: the open panels.
    void DrawHud(fw::QuadBatch& batch, const CellGrid<std::int32_t>& grid,
                 const CellGrid<std::unique_ptr<Room>>& rooms, std::int32_t roomX, std::int32_t roomY,
                 const Player* player);
    void DrawSecondCurrencyCounter(fw::QuadBatch& batch);
    void DrawBossBanner(fw::QuadBatch& batch, float x, float y, std::int32_t bossIndex, float t, bool alternate,
                        float healthFraction, bool playerFlag);
    void DrawChoicePanel(fw::QuadBatch& batch, const std::array<std::uint64_t, 4>& offered, std::int32_t selected,
                         bool specialRoom);
    void DrawMapScreen(fw::QuadBatch& batch, const CellGrid<std::int32_t>& grid,
                       const CellGrid<std::unique_ptr<Room>>& rooms, std::int32_t currentX, std::int32_t currentY,
                       bool canTravel);
    void DrawUpgradePanel(fw::QuadBatch& batch);
    void DrawModifierBoard(fw::QuadBatch& batch);
    void DrawEntryList(fw::QuadBatch& batch);
    void DrawMessagePanel(fw::QuadBatch& batch);
    // The message panel's closing fade runs (it still draws after its flag is cleared).
    bool IsMessagePanelClosing() const;

private:
    std::int32_t shortBankingStarts_ = 0;
};

}  // namespace game
