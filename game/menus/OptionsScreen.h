#pragma once

#include <cstdint>

namespace fw {
class QuadBatch;
class ScreenModeList;
}

namespace game {

// Placeholder until the options screen lands: it has no value texts to build and is never opened.
class OptionsScreen {
public:
    static OptionsScreen& Instance() {
        static OptionsScreen instance;
        return instance;
    }

    // Rebuilds the value texts from the display modes, or from none.
    void BuildValueTexts(const fw::ScreenModeList* = nullptr) {}
    void Update(float) {}
    void Draw(fw::QuadBatch&) {}

    // What the pause menu drives while the options run inside it. Switching tabs works; the row
    // cursor, the values and leaving are least bodies that only count what they were asked (leaving
    // answers LeaveAnswer) until the options screen lands.
    static constexpr std::int32_t TabCount = 5;
    // Back to tab 1, its first option, no scroll, hover, slide or row flash.
    void ResetView();
    // Tab 2 is skipped both ways; past either end wraps. Nothing while a binding is captured.
    void PreviousTab();
    void NextTab();
    bool IsWaitingForBinding() const noexcept { return WaitingForBinding; }
    void MoveUp();
    void MoveDown();
    void DecreaseValue();
    void IncreaseValue(bool wrap);
    // The confirm action (true when the options were left) and the back action, which saves.
    bool HandleInput(bool fromPointer);
    bool SaveSettings();
    void ResetBindings();

    std::int32_t Tab = 1;
    std::int32_t OptionId = 1;
    std::int32_t ScrollOffset = 0;
    std::int32_t HoveredTab = 0;
    std::int32_t HoveredControl = 0;
    std::int32_t SlideOffset = 0;
    float SlideTimer = 0.0f;
    float RowFlashTimer = 0.0f;
    std::int32_t RowFlashFrame = 0;
    float NoteFlashTimer = 0.0f;
    bool WaitingForBinding = false;
    // The least bodies' record: calls by kind and the answer the leaving operations give.
    struct Requests {
        std::int32_t moveUp = 0;
        std::int32_t moveDown = 0;
        std::int32_t decrease = 0;
        std::int32_t increase = 0;
        std::int32_t handleInput = 0;
        std::int32_t save = 0;
        std::int32_t resetBindings = 0;
        bool lastFromPointer = false;
        bool lastWrap = false;
    };
    Requests requests;
    bool LeaveAnswer = false;

private:
    void SwitchTab(std::int32_t step);
};

}  // namespace game
