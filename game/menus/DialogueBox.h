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
};

}  // namespace game
