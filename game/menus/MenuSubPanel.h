#pragma once

#include <array>
#include <cstdint>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "game/menus/ScreenSounds.h"
#include "game/services/FmodEventInstanceHandle.h"

namespace fw {
class QuadBatch;
}

namespace game {

// The illustrated intro story the title menu plays before the first run: six full-screen pictures,
// each fading in with its own sound, a caption typed out letter by letter, a hold with a continue
// prompt, and a fade to dark. Confirm, back and the third face button hurry each step (Advance).
// The title menu resets it, loads its sheet on the worker (LoadTextures), updates and draws it on
// the main thread and leaves once it IsFinished.
class MenuSubPanel {
public:
    static constexpr std::int32_t PageCount = 6;
    static constexpr std::int32_t SheetSet = 3;
    static constexpr std::int32_t SheetIndex = 11;
    static constexpr float HoldSeconds = 6.0f;
    // Picture p plays sound FirstPageSound + p.
    static constexpr std::int32_t FirstPageSound = 66;
    static constexpr std::int32_t FadingOut = 5;

    static MenuSubPanel& Instance() {
        static MenuSubPanel instance;
        return instance;
    }

    MenuSubPanel();

    void SetSounds(ScreenSounds::Player player, ScreenSounds::Stopper stopper) {
        sounds_.Set(std::move(player), std::move(stopper));
    }

    // Worker: makes sure the pictures' sheet and sheet (3, 0) are loaded.
    void LoadTextures();
    // Back to the first picture, not started.
    void Reset() noexcept;
    void ResetTextColor() noexcept;
    // One step of the sequence; nothing once finished.
    void Update(float step);
    // The player's confirm, back or third face button.
    void Advance();
    bool IsFinished() const noexcept { return Page >= PageCount; }
    // Stops the previous picture's sound (letting it fade) and starts the current one's.
    void PlayPageVoice();
    void Draw(fw::QuadBatch& batch);

    std::array<fw::IntRect, PageCount> PanelRects;
    std::array<fw::Vec2f, PageCount> TextBoxSizes;
    std::array<std::int32_t, PageCount> TextIds;
    std::array<std::int32_t, PageCount> TextAlignments;
    std::array<fw::Vec2f, PageCount> TextMargins;
    fw::PackedColor TextColor;

    // The current picture 0-5; 6 once the story is over.
    std::int32_t Page = 0;
    // 0 not started, 1 fade-in, 2 pause, 3 typing, 4 hold, 5 fade-out.
    std::int32_t Phase = 0;
    float PhaseTimer = 0.0f;
    float TypeTimer = 0.0f;
    FmodEventInstanceHandle VoiceInstance;

private:
    void SetPhase(std::int32_t phase) noexcept;
    void NextPage();

    ScreenSounds sounds_;
};

}  // namespace game
