#pragma once

#include <cstdint>

namespace fw {
class QuadBatch;
}

namespace game {

// Placeholder until the dialogue box lands: no line ever shows, so there is no layout to refresh.
class DialogueBox {
public:
    static DialogueBox& Instance() {
        static DialogueBox instance;
        return instance;
    }

    // Restarts the open page after a font or language change.
    void RefreshLayout() {}

    // The line on show, or -1 (read by the touch controls).
    std::int32_t CurrentLineIndex = -1;

    // Lines that interactive objects start; the placeholder remembers the last line asked for.
    void ShowLine(std::int32_t line) noexcept { lastLineShown = line; }
    std::int32_t presentation = 0;
    std::int32_t lastLineShown = -1;

    // The box in the floor's interface pass (a least body until the box lands: it draws nothing).
    void Draw(fw::QuadBatch& batch);
};

}  // namespace game
