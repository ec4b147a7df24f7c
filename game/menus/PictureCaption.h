#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"

namespace fw {
class QuadBatch;
class Texture2DObject;
}  // namespace fw

namespace game {

// What the intro story and the ending pictures share: a full-screen picture fades in from dark, a
// caption near the bottom types out letter by letter with a typing sound, a continue prompt waits,
// and the picture fades out. Positions are in 480x270 units.
namespace PictureCaption {

inline constexpr float FadeInSeconds = 4.0f;
inline constexpr float PauseSeconds = 0.25f;
inline constexpr float FadeOutSeconds = 0.75f;
inline constexpr float GlyphSeconds = 0.025f;
// A typed caption rests this many glyph steps once its last glyph shows.
inline constexpr std::int32_t RestingGlyphs = 7;
inline constexpr std::int32_t TypingSound = 65;
// The continue prompt's label (dialogue section).
inline constexpr std::int32_t PromptText = 46;
inline constexpr fw::PackedColor TextColour = fw::PackedColor::FromRgbaBytes(255, 173, 59, 255);
inline constexpr float BackdropShade = 0.75f;

// Phases of a picture, in the order they come.
inline constexpr std::int32_t NotStarted = 0;
inline constexpr std::int32_t FadingIn = 1;
inline constexpr std::int32_t Pausing = 2;
inline constexpr std::int32_t Typing = 3;
inline constexpr std::int32_t Holding = 4;

struct Caption {
    std::string_view Text;
    // Wrap width and height (0: unclipped).
    fw::Vec2f Box;
    // 0 left, 1 centred, 2 right.
    std::int32_t Alignment = 0;
    fw::Vec2f Margin;
};

// The glyphs the caption shows in its box; 0 without the game font.
std::int32_t CountGlyphs(const Caption& caption);
// How long typing a caption of that many glyphs lasts, resting glyphs included.
float TypingSeconds(std::int32_t glyphs);
// Advances the typing-sound timer by one step; true when a typing sound is due (at most one a step).
bool StepTypingSound(float& typeTimer, float step);
// Touch play: no pad drives the game.
bool IsTouchPlay();

// The steps a picture opens with, on the screen's own phase fields once its phase timer has
// advanced: the fade-in, the pause and the typing of the caption (glyphs() counts it, asked only
// while typing). Answers whether a typing sound is due; other phases are left to the screen.
template <typename GlyphCount>
bool StepOpening(std::int32_t& phase, float& phaseTimer, float& typeTimer, float step, GlyphCount&& glyphs) {
    const auto enter = [&](std::int32_t next) {
        phase = next;
        phaseTimer = 0.0f;
    };
    if (phase == FadingIn && phaseTimer >= FadeInSeconds) {
        enter(Pausing);
    } else if (phase == Pausing && phaseTimer >= PauseSeconds) {
        enter(Typing);
        typeTimer = GlyphSeconds;
    } else if (phase == Typing) {
        if (TypingSeconds(glyphs()) < phaseTimer) {
            enter(Holding);
        }
        return StepTypingSound(typeTimer, step);
    }
    return false;
}
// The player's hurry in the opening: the fade-in skips the pause to the typing, the typing shows the
// whole caption. Answers whether the press was taken; other phases are left to the screen.
bool HurryOpening(std::int32_t& phase, float& phaseTimer, float& typeTimer) noexcept;

// The caption over a backdrop of dark boxes, faded by fade (1 opaque): while typing revealed up to
// the phase timer, otherwise whole. Nothing without the game font.
void Draw(fw::QuadBatch& batch, const Caption& caption, bool typing, float phaseTimer, fw::PackedColor textColour,
          float fade);
// The continue prompt at the bottom right, raised a little more in touch play when the caption is
// right-aligned.
void DrawPrompt(fw::QuadBatch& batch, bool captionRightAligned);
// The picture's dark veil: one texel of the sheet stretched over the screen at strength v (0-1).
void DrawVeil(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet, const fw::IntRect& texel,
              float v);

}  // namespace PictureCaption

}  // namespace game
