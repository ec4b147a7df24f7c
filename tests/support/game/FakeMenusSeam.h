/*
 * Stands in for the menus in three ways: updates raise counters, loads and other actions go to a
 * shared trace, and questions are answered from public fields that the test sets. Draws also hand
 * their batch to the trace's Paint under the draw's name. Updates ignore their flags and times, so
 * apart from the text panel's end no state moves on by itself.
 */
#pragma once

#include <cstdint>
#include <string>

#include "game/core/MenusSeam.h"
#include "game/menus/GameSettings.h"
#include "tests/support/game/SeamTrace.h"

namespace testsupport {

// Menus with their own settings and the title menu's and text panel's flags set by the test. Screen
// updates are counted; preparation on the worker (atlas loads, panel entry) is traced and can be held.
class FakeMenusSeam final : public game::MenusSeam {
public:
    // The trace is borrowed and must outlive this object.
    explicit FakeMenusSeam(SeamTrace& trace) : trace_(&trace) {}

    game::GameSettings settings;
    bool startRequested = false;
    bool optionsOpen = false;
    bool creditsOpen = false;
    bool dialogOpen = false;
    std::int32_t menuState = 0;
    bool textPanelAtEnd = false;
    // The ending reaches its end during its next update.
    bool textPanelEndsOnUpdate = false;
    fw::PackedColor panelTint{};

    // Nothing here sets the counters back, so a test with several phases compares against an
    // earlier value.
    int menuUpdates = 0;
    int optionsUpdates = 0;
    int indicatorUpdates = 0;
    int indicatorDraws = 0;
    int textPanelUpdates = 0;
    int panelUpdates = 0;

    // Hands out the field itself, so changes made by the code under test show up in settings and
    // the other way round.
    game::GameSettings& Settings() override { return settings; }

    void UpdateMenu(bool, float) override { ++menuUpdates; }
    void DrawMenu(fw::QuadBatch& batch) override {
        trace_->Record("DrawMenu");
        trace_->Paint("DrawMenu", batch);
    }
    void ResetMenu() override { trace_->Record("ResetMenu"); }
    void LoadMenuAtlas() override { trace_->Record("LoadMenuAtlas"); }
    std::int32_t MenuState() override { return menuState; }
    bool MenuStartRequested() override { return startRequested; }
    bool MenuOptionsOpen() override { return optionsOpen; }
    bool MenuCreditsOpen() override { return creditsOpen; }
    bool MenuDialogOpen() override { return dialogOpen; }

    void BuildOptionValueTexts() override { trace_->Record("BuildOptionValueTexts"); }
    void UpdateOptions(float) override { ++optionsUpdates; }
    void DrawOptions(fw::QuadBatch& batch) override {
        trace_->Record("DrawOptions");
        trace_->Paint("DrawOptions", batch);
    }

    void UpdateLoadingIndicator(float) override { ++indicatorUpdates; }
    // Counted instead of recorded by name; tests check indicatorDraws for it.
    void DrawLoadingIndicator(fw::QuadBatch& batch) override {
        ++indicatorDraws;
        trace_->Paint("DrawLoadingIndicator", batch);
    }

    void LoadTextPanelAtlas() override { trace_->Record("LoadTextPanelAtlas"); }
    // The kind is part of the entry: kind 2 is recorded as "OpenTextPanel 2".
    void OpenTextPanel(std::int32_t kind) override { trace_->Record("OpenTextPanel " + std::to_string(kind)); }
    bool IsTextPanelAtEnd() override { return textPanelAtEnd; }
    void UpdateTextPanel(bool, float) override {
        ++textPanelUpdates;
        // The end flag latches: with textPanelEndsOnUpdate set, the first update turns it true,
        // and later updates keep it true even if that switch is cleared. Only the test can set it
        // back.
        textPanelAtEnd = textPanelAtEnd || textPanelEndsOnUpdate;
    }
    void DrawTextPanel(fw::QuadBatch& batch) override {
        trace_->Record("DrawTextPanel");
        trace_->Paint("DrawTextPanel", batch);
    }

    void EnterPanelScreen() override { trace_->Record("EnterPanelScreen"); }
    void UpdatePanelScreen(bool, float) override { ++panelUpdates; }
    void DrawPanelScreen(fw::QuadBatch& batch) override {
        trace_->Record("DrawPanelScreen");
        trace_->Paint("DrawPanelScreen", batch);
    }
    // The entry carries no colour, so the value is checked through panelTint, which is stored
    // before the call is recorded.
    void SetPanelScreenTint(fw::PackedColor tint) override {
        panelTint = tint;
        trace_->Record("SetPanelScreenTint");
    }

    void RefreshDialogueLayout() override { trace_->Record("RefreshDialogueLayout"); }

private:
    SeamTrace* trace_;
};

}  // namespace testsupport
