#pragma once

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
};

}  // namespace game
