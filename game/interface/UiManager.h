#pragma once

#include <array>
#include <cstdint>

#include "framework/math/IntRect.h"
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

class SpriteAtlasCatalog;

// The in-game interface: the source rectangles and colours of the HUD and the in-game panels and
// their live state, each group in a small type of its own, read by the floor's draws and updates.
// Built once; the tables never change and nothing per frame allocates. Game loop thread only.
//
// Until the HUD lands it draws nothing, and answers the corner button's area with the size of its
// 57x57 minimap frame piece.
class UiManager {
public:
    static UiManager& Instance() {
        static UiManager instance;
        return instance;
    }

    // Every table, the outline colour copied from the catalog's dark text colour.
    UiManager();
    explicit UiManager(const SpriteAtlasCatalog& catalog);

    void DrawRunTimer(fw::QuadBatch&, bool) {}
    // In game units; the touch controls read it as their corner button.
    fw::IntRect GetCornerButtonRect() const noexcept { return fw::IntRect(413, 14, 57, 57); }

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
};

}  // namespace game
