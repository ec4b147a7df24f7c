#pragma once

#include <cstdint>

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

    // The speaking blips of the line on show, advanced by the floor's world time.
    void PlayVoiceBlips(float dt);
};

}  // namespace game
