#pragma once

#include <cstdint>

#include "framework/math/PackedColor.h"

namespace fw {
class QuadBatch;
}

namespace game {

class GameSettings;

// What the game core uses of menus, dialogue and settings: the settings, the title menu, the options,
// loading, ending and run-summary screens, and the dialogue box's relayout after a language load.
class MenusSeam {
public:
    virtual ~MenusSeam() = default;

    virtual GameSettings& Settings() = 0;

    virtual void UpdateMenu(bool platformActive, float dt) = 0;
    virtual void DrawMenu(fw::QuadBatch& batch) = 0;
    virtual void ResetMenu() = 0;
    // Runs on the worker.
    virtual void LoadMenuAtlas() = 0;
    virtual std::int32_t MenuState() = 0;
    virtual bool MenuStartRequested() = 0;
    virtual bool MenuOptionsOpen() = 0;
    virtual bool MenuCreditsOpen() = 0;
    virtual bool MenuDialogOpen() = 0;

    virtual void BuildOptionValueTexts() = 0;
    virtual void UpdateOptions(float dt) = 0;
    virtual void DrawOptions(fw::QuadBatch& batch) = 0;

    virtual void UpdateLoadingIndicator(float dt) = 0;
    virtual void DrawLoadingIndicator(fw::QuadBatch& batch) = 0;

    // Runs on the worker.
    virtual void LoadTextPanelAtlas() = 0;
    virtual void OpenTextPanel(std::int32_t kind) = 0;
    virtual bool IsTextPanelAtEnd() = 0;
    virtual void UpdateTextPanel(bool platformActive, float dt) = 0;
    virtual void DrawTextPanel(fw::QuadBatch& batch) = 0;

    // Runs on the worker.
    virtual void EnterPanelScreen() = 0;
    virtual void UpdatePanelScreen(bool platformActive, float dt) = 0;
    virtual void DrawPanelScreen(fw::QuadBatch& batch) = 0;
    virtual void SetPanelScreenTint(fw::PackedColor tint) = 0;

    virtual void RefreshDialogueLayout() = 0;
};

}  // namespace game
