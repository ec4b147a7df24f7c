#pragma once

#include <cstdint>

namespace fw {
class QuadBatch;
}

namespace game {

// The ending screen. Placeholder until it lands: it loads and draws nothing and reaches its end at
// its first update, so the game moves on at once.
class TextPanelScreen {
public:
    static TextPanelScreen& Instance() {
        static TextPanelScreen instance;
        return instance;
    }

    void LoadAtlas() {}
    void Open(std::int32_t kind) {
        kind_ = kind;
        atEnd_ = false;
    }
    bool IsAtEnd() const noexcept { return atEnd_; }
    void Update(bool, float) { atEnd_ = true; }
    void Draw(fw::QuadBatch&) {}
    std::int32_t Kind() const noexcept { return kind_; }

    // Input operation (the input devices): advances the panel.
    void Confirm() {}

private:
    std::int32_t kind_ = 3;
    bool atEnd_ = false;
};

}  // namespace game
