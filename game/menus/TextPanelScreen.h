#pragma once

#include <array>
#include <cstdint>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "game/menus/ScreenSounds.h"

namespace fw {
class QuadBatch;
}

namespace game {

// The ending screen after a run that reached one of the three endings: two full-screen pictures,
// each fading in and captioned with a typed text, then the dimmed last picture under the credits
// roll and a fade to dark. Confirm hurries every step. The game object opens it with the ending's
// kind, loads its sheet on the worker (LoadAtlas), updates it until IsAtEnd and then closes it.
// Update, Confirm and Draw run on the main thread.
class TextPanelScreen {
public:
    static constexpr std::int32_t SheetSet = 3;
    static constexpr std::int32_t SheetIndex = 13;
    static constexpr std::int32_t KindCount = 3;
    static constexpr std::int32_t PicturesPerKind = 2;
    static constexpr float HoldSeconds = 10.0f;
    static constexpr float DimSeconds = 0.75f;
    // The veil over the picture while the roll plays.
    static constexpr float RollVeil = 0.8f;
    // The ending music of kind 0; kinds 1 and 2 follow it.
    static constexpr std::int32_t FirstEndingMusic = 19;

    // Phases beyond the shared fade-in, pause, typing and hold.
    static constexpr std::int32_t Dimming = 5;
    static constexpr std::int32_t Rolling = 6;
    static constexpr std::int32_t FadingOut = 7;

    static TextPanelScreen& Instance() {
        static TextPanelScreen instance;
        return instance;
    }

    TextPanelScreen();

    void SetSounds(ScreenSounds::Player player) { sounds_.Set(std::move(player)); }

    // Worker: makes sure the pictures' sheet and sheet (3, 0) are loaded.
    void LoadAtlas();
    // Starts the ending of that kind from its first picture with its music; a kind outside 0-2 has
    // no pictures and no music, and is at its end at once.
    void Open(std::int32_t kind);
    // The active device's input (the flag passed on), then one step of the sequence.
    void Update(bool inputFlag, float step);
    // The player's confirm: hurries the current step; nothing while fading in from nothing or in the
    // pause before the caption.
    void Confirm();
    bool IsAtEnd() const noexcept { return Page >= PictureCount(); }
    // The pictures of the kind being shown: 2 for kinds 0-2, none otherwise.
    std::int32_t PictureCount() const noexcept;
    void Draw(fw::QuadBatch& batch);

    // Tables by kind, then picture.
    std::array<std::array<fw::IntRect, PicturesPerKind>, KindCount> Pictures;
    std::array<std::array<fw::Vec2f, PicturesPerKind>, KindCount> BoxSizes;
    std::array<std::array<std::int32_t, PicturesPerKind>, KindCount> TextIds;
    std::array<std::array<std::int32_t, PicturesPerKind>, KindCount> Alignments;
    std::array<std::array<fw::Vec2f, PicturesPerKind>, KindCount> Margins;
    fw::PackedColor TextColor;

    std::int32_t Kind = 0;
    std::int32_t Page = 0;
    // 0 not started, 1 fade-in, 2 pause, 3 typing, 4 hold, 5 dim for the roll, 6 roll, 7 fade-out.
    std::int32_t Phase = 0;
    float PhaseTimer = 0.0f;
    float TypeTimer = 0.0f;

private:
    bool HasNextPicture() const noexcept { return Page + 1 < PictureCount(); }
    void SetPhase(std::int32_t phase) noexcept;
    // Leaves the hold: the next picture's fade-out, or the dim before the roll after the last one.
    void LeaveHold() noexcept;
    void StartRoll();
    void NextPicture() noexcept;
    std::int32_t CaptionGlyphs() const;

    ScreenSounds sounds_;
};

}  // namespace game
