/*
 * Provides the timing and drawing for a typed caption, its continue prompt and the veil over a
 * picture. It holds no state: the calling screen owns the phase and both timers and passes them
 * in. The glyph count links the two halves, since TypingSeconds turns it into the length of the
 * typing phase, and Draw uses that same length to show a finished caption whole.
 */
#include "game/menus/PictureCaption.h"

#include <algorithm>
#include <string>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/interface/UiManager.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"

namespace game::PictureCaption {

namespace {

constexpr std::int32_t ScreenWidth = 480;
constexpr std::int32_t ScreenHeight = 270;
// A right-aligned caption in touch play rises by this much above the larger prompt.
constexpr std::int32_t TouchCaptionLift = 10;
constexpr std::int32_t PromptRight = 474;
constexpr std::int32_t PromptTop = 250;
constexpr std::int32_t TouchPromptTop = 245;
constexpr std::int32_t ConfirmGlyphColumn = 0;

}  // namespace

std::int32_t CountGlyphs(const Caption& caption) {
    const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
    // Draw counts with the same arguments, so the typing time and the full reveal agree. Without a
    // font the count is 0 and typing lasts just the resting glyphs, 7 * 0.025 = 0.175 seconds.
    return font ? font->CountVisibleGlyphs(caption.Text, caption.Box, 0.0f, 1.0f) : 0;
}

// A caption of 40 glyphs takes (40 + 7) * 0.025 = 1.175 seconds.
float TypingSeconds(std::int32_t glyphs) { return static_cast<float>(glyphs + RestingGlyphs) * GlyphSeconds; }

bool StepTypingSound(float& typeTimer, float step) {
    typeTimer += step;
    if (typeTimer < GlyphSeconds) {
        return false;
    }
    // The rest carries over, which keeps the rhythm even when steps do not divide evenly. After a
    // step longer than a glyph the timer may still be due, and the next call then sounds again.
    typeTimer -= GlyphSeconds;
    return true;
}

bool IsTouchPlay() { return InputBindings::Instance().GetActiveDeviceFlag(); }

// Moves the caller's phase on early and restarts its phase timer. In a phase it does not handle,
// the pause included, it changes nothing and returns false, so the caller can go on to its own
// phases.
bool HurryOpening(std::int32_t& phase, float& phaseTimer, float& typeTimer) noexcept {
    if (phase == FadingIn) {
        phase = Typing;
        // A full timer makes the first typing step sound at once, as StepOpening arranges after
        // the pause.
        typeTimer = GlyphSeconds;
    } else if (phase == Typing) {
        phase = Holding;
    } else {
        return false;
    }
    phaseTimer = 0.0f;
    return true;
}

void Draw(fw::QuadBatch& batch, const Caption& caption, bool typing, float phaseTimer, fw::PackedColor textColour,
          float fade) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    if (!font) {
        return;
    }
    // Once typing is over the phase timer counts something else, so the reveal uses the caption's
    // full typing time, which lies past its last glyph.
    const float revealTime =
        typing ? phaseTimer : TypingSeconds(font->CountVisibleGlyphs(caption.Text, caption.Box, 0.0f, 1.0f));
    // Callers may work the fade out from a timer that has run past its end, which would give a
    // value below 0.
    fade = std::clamp(fade, 0.0f, 1.0f);
    const fw::Vec2f size = font->MeasureString(caption.Text, 0, 0, false, caption.Box, 1.0f);
    const std::int32_t marginX = fw::TruncateToInt32(caption.Margin.X);
    // The caption is placed by its bottom edge, so more lines grow upwards: a text 30 high with a
    // margin of 35 starts at 270 - 30 - 35 = 205.
    std::int32_t y = ScreenHeight - fw::TruncateToInt32(size.Y) - fw::TruncateToInt32(caption.Margin.Y);
    std::int32_t x = marginX;
    if (caption.Alignment == TextRenderer::AlignCentre) {
        // A centred caption starts at the left edge and ignores the side margin.
        x = 0;
    } else if (caption.Alignment == TextRenderer::AlignRight) {
        // The box, not the text, is set against the right margin: a box 180 wide with a margin of
        // 8 starts at 480 - 180 - 8 = 292.
        x = ScreenWidth - fw::TruncateToInt32(caption.Box.X) - marginX;
        if (IsTouchPlay()) {
            y -= TouchCaptionLift;
        }
    }
    const fw::Vec2f position(static_cast<float>(x), static_cast<float>(y));
    const fw::PackedColor backdrop = catalog.GetDarkColour() * BackdropShade * fade;
    // Backdrop and text share position, box, alignment and reveal time, so the dark boxes keep
    // pace with the letters. A change to one call belongs in the other too.
    font->DrawStringGetBounds(batch, caption.Text, position, caption.Box, backdrop, caption.Alignment, revealTime,
                              0.0f, 1.0f);
    font->DrawString(caption.Text, position, caption.Box, textColour * fade, caption.Alignment, revealTime, 0.0f,
                     1.0f);
}

void DrawPrompt(fw::QuadBatch& batch, bool captionRightAligned) {
    const bool touch = IsTouchPlay();
    // Stays empty when no device is active, and the prompt is then drawn without a pointer
    // position.
    std::optional<fw::IntPoint2> pointer;
    if (const InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice()) {
        pointer = device->GetPointerPosition();
    }
    const std::int32_t top = touch && captionRightAligned ? TouchPromptTop : PromptTop;
    UiManager::Instance().DrawButtonPrompt(batch, PromptRight, top, ConfirmGlyphColumn,
                                           TextTables::Instance().GetSection6Text(PromptText), pointer, true, false);
}

void DrawVeil(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet, const fw::IntRect& texel,
              float v) {
    if (!sheet) {
        return;
    }
    const fw::PackedColor colour = SpriteAtlasCatalog::Instance().GetDarkColour() * std::clamp(v, 0.0f, 1.0f);
    batch.DrawToRectangle(sheet, fw::IntRect(0, 0, ScreenWidth, ScreenHeight), texel, colour);
}

}  // namespace game::PictureCaption
