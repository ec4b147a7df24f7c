#pragma once

#include <cstdint>

namespace fw {
class QuadBatch;
}

namespace game {

// The illustrated intro story the title menu plays before the first run. Placeholder until it lands:
// it loads and draws nothing and counts itself finished at its first update.
class MenuSubPanel {
public:
    static constexpr std::int32_t PageCount = 6;

    static MenuSubPanel& Instance() {
        static MenuSubPanel instance;
        return instance;
    }

    void LoadTextures() {}
    void Reset() { Page = 0; }
    void ResetTextColor() {}
    void Update(float) { Page = PageCount; }
    // The player's confirm, back or third face button.
    void Advance() {}
    bool IsFinished() const noexcept { return Page >= PageCount; }
    void Draw(fw::QuadBatch&) {}

    std::int32_t Page = 0;
};

}  // namespace game
