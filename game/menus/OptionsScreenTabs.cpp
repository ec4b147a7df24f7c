// The options screen's tabs: the view on opening and the tab changes with their slide.
#include "game/menus/OptionsScreen.h"

#include <array>

namespace game {

namespace {

// The first option id of tabs 1-5.
constexpr std::array<std::int32_t, OptionsScreen::TabCount> FirstOptionOfTab = {1, 9, 13, 16, 32};
// Tab 2 has no header: neither direction ever lands on it.
constexpr std::int32_t HiddenTab = 2;
constexpr std::int32_t TabSlide = 3;
constexpr float TabNoteFlashSeconds = 0.1f;

}  // namespace

void OptionsScreen::ResetView() {
    Tab = 1;
    OptionId = 1;
    ScrollOffset = 0;
    HoveredTab = 0;
    HoveredControl = 0;
    SlideOffset = 0;
    SlideTimer = 0.0f;
    RowFlashTimer = 0.0f;
    RowFlashFrame = 0;
}

void OptionsScreen::PreviousTab() { SwitchTab(-1); }

void OptionsScreen::NextTab() { SwitchTab(1); }

void OptionsScreen::SwitchTab(std::int32_t step) {
    if (WaitingForBinding) {
        return;
    }
    std::int32_t tab = Tab + step;
    if (tab == HiddenTab) {
        tab += step;
    }
    if (tab < 1) {
        tab = TabCount;
    } else if (tab > TabCount) {
        tab = 1;
    }
    if (tab == Tab) {
        return;
    }
    Tab = tab;
    ScrollOffset = 0;
    OptionId = FirstOptionOfTab[static_cast<std::size_t>(tab - 1)];
    if (step < 0) {
        SlideLeft();
    } else {
        SlideRight();
    }
    NoteFlashTimer = TabNoteFlashSeconds;
}

// A header picked with the pointer: the panel slides towards the side the tab lies on.
void OptionsScreen::ChangeTabTo(std::int32_t tab) {
    if (tab == Tab || tab < 1 || tab > TabCount) {
        return;
    }
    const bool left = tab < Tab;
    Tab = tab;
    ScrollOffset = 0;
    OptionId = FirstOptionOfTab[static_cast<std::size_t>(tab - 1)];
    if (left) {
        SlideLeft();
    } else {
        SlideRight();
    }
    NoteFlashTimer = TabNoteFlashSeconds;
}

void OptionsScreen::SlideLeft() {
    SlideOffset = -TabSlide;
    SlideTimer = 0.0f;
}

void OptionsScreen::SlideRight() {
    SlideOffset = TabSlide;
    SlideTimer = 0.0f;
}

}  // namespace game
