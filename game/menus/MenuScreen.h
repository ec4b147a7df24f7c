#pragma once

#include <cstdint>

namespace fw {
class QuadBatch;
}

namespace game {

// The title menu. Placeholder until it lands: it shows nothing, never requests a start and opens no
// panel or dialog, so the game rests on the title once it gets there.
class MenuScreen {
public:
    static MenuScreen& Instance() {
        static MenuScreen instance;
        return instance;
    }

    void Update(bool platformActive, float) {
        ++updateCount_;
        UpdateInput(platformActive);
    }
    void Draw(fw::QuadBatch&) {}
    void Reset() {}
    void LoadAtlas() {}

    std::int32_t State() const noexcept { return 0; }
    bool StartRequested() const noexcept { return false; }
    bool OptionsOpen() const noexcept { return false; }
    bool CreditsOpen() const noexcept { return false; }
    // The notice or the old-save dialog is open.
    bool IsDialogOpen() const noexcept { return false; }
    std::int32_t UpdateCount() const noexcept { return updateCount_; }

    // Input operations (the input devices); the confirm flag is true for a pointer click.
    void OnConfirm(bool) {}
    void OnBack() {}
    void OnSecondaryButton() {}
    void OnPreviousTab() {}
    void OnNextTab() {}
    void OnUp() {}
    void OnDown() {}
    void OnLeft() {}
    void OnRight() {}
    // The waiting state creates the input device at the first input and loads the bindings once
    // the saved documents have settled; afterwards the device drives the menu.
    void UpdateInput(bool platformActive);

private:
    std::int32_t updateCount_ = 0;
    bool bindingsLoaded_ = false;
};

}  // namespace game
