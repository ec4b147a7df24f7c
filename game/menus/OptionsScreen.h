#pragma once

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
};

}  // namespace game
