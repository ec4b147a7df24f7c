/*
 * Draws the guide as GuidePresenter's state, timers and frame counters stand; nothing here changes
 * them, so a frame can be drawn again with the same result. Draw picks the cover and opening frame
 * from the script state, then the gauge overlay and the tip panel on top, each of which fades by
 * PhaseAlpha. The opening is split at FlashFrame: Draw shows the frames up to it, DrawIntroFrames
 * the ones after, while Draw lays the fading white cover. Art comes from the one sheet that
 * Sheet() fetches, and a null sheet skips the art that needs it.
 */
#include <memory>
#include <string>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/InputBindings.h"

namespace game {

namespace {

// The whole screen in the 480 x 270 units that the panel positions below also use.
const fw::IntRect ScreenRect(0, 0, 480, 270);
constexpr std::int32_t IntroX = 128;
// The cover's texel: (50, 150) inside intro frame 52.
constexpr std::int32_t CoverFrame = 52;
// Counted from the corner of the cover frame, not of the sheet, so the texel follows the frame if
// its rectangle moves.
constexpr std::int32_t CoverTexelX = 50;
constexpr std::int32_t CoverTexelY = 150;
constexpr std::int32_t OverlayText = 29;
constexpr float OverlayColumn = 64.0f;
// In the pair topic, one glyph at least this wide is enough to stack both in a column instead of
// using their table positions.
constexpr std::int32_t WideGlyph = 26;
constexpr std::int32_t PulseTopic = 6;
constexpr std::int32_t HandTopic = 4;
constexpr std::int32_t PairTopic = 1;

// Chooses the touch layout: higher panels, the hand animation and no join mark.
bool TouchPlay() { return InputBindings::Instance().GetActiveDeviceFlag(); }

// Fetched anew for each use and possibly null, so callers test it before drawing.
std::shared_ptr<fw::Texture2DObject> Sheet() {
    return SpriteAtlasCatalog::Instance().GetTexture(GuidePresenter::SheetIndex, GuidePresenter::SheetSet);
}

}  // namespace

// The fade is linear over 0.3 s: a timer of 0.15 gives 0.5 either way, and 0.075 gives 0.25 while
// opening but 0.75 while closing. The result is not clamped, so the timer must stay within 0 to
// 0.3. Hidden also gives 1, which is why Draw tests for Hidden before it calls the two panel
// methods.
float GuidePresenter::PhaseAlpha(std::int32_t phase, float timer) noexcept {
    constexpr float Seconds = 0.3f;
    if (phase == Opening) {
        return timer / Seconds;
    }
    if (phase == Closing) {
        return 1.0f - timer / Seconds;
    }
    return 1.0f;
}

float GuidePresenter::GetIntroFadeAlpha() const {
    // Before the flash frame there is no white at all; Draw uses the dark cover then.
    if (state_ != 1 || introFrame_ < FlashFrame) {
        return 0.0f;
    }
    if (introFrame_ == FlashFrame) {
        return GameSettings::Instance().ReduceFlashing() ? 0.0f : 1.0f;
    }
    constexpr float FrameSeconds = 0.08f;
    // Time since the flash frame began, over the 7 x 0.08 = 0.56 s from frame 53 to 60. Frame 56
    // with 0.04 s on its timer gives 0.28 s, so alpha 0.5. FrameSeconds must match the pace at
    // which the frames advance, or the fade would jump between frames.
    const float elapsed = static_cast<float>(introFrame_ - FlashFrame) * FrameSeconds + introTimer_;
    return 1.0f - elapsed / (static_cast<float>(IntroFrameCount - FlashFrame) * FrameSeconds);
}

fw::IntRect GuidePresenter::CoverTexel() const noexcept {
    const fw::IntRect& frame = introFrames_[CoverFrame];
    return fw::IntRect(frame.X + CoverTexelX, frame.Y + CoverTexelY, 1, 1);
}

void GuidePresenter::DrawCover(fw::QuadBatch& batch, bool white, float alpha) const {
    const std::shared_ptr<fw::Texture2DObject> sheet = Sheet();
    if (!sheet) {
        return;
    }
    // Alpha counts for the white cover only; the dark one is drawn in the catalogue's colour as it
    // is.
    const fw::PackedColor colour =
        white ? fw::PackedColor::White * alpha : SpriteAtlasCatalog::Instance().GetDarkColour();
    // A single texel stretched over the screen gives one flat colour, so no separate fill texture
    // is needed.
    batch.DrawToRectangle(sheet, ScreenRect, CoverTexel(), colour);
}

void GuidePresenter::DrawIntroFrames(fw::QuadBatch& batch, std::int32_t x, std::int32_t y) const {
    // Takes frames 54 to 59 only. Draw shows 0 to 53, so no frame appears twice, and 60 would
    // index past the end of introFrames_.
    if (state_ != 1 || introFrame_ <= FlashFrame || introFrame_ >= IntroFrameCount) {
        return;
    }
    if (const std::shared_ptr<fw::Texture2DObject> sheet = Sheet()) {
        const fw::IntRect& frame = introFrames_[static_cast<std::size_t>(introFrame_)];
        batch.DrawToRectangle(sheet, fw::IntRect(x + IntroX, y, frame.Width, frame.Height), frame,
                              fw::PackedColor::White);
    }
}

// The offset x, y moves the opening frames only; the cover, the overlay and the tip panel keep
// fixed screen positions.
void GuidePresenter::Draw(fw::QuadBatch& batch, std::int32_t x, std::int32_t y) const {
    if (state_ == 0) {
        DrawCover(batch, false, 1.0f);
    } else if (state_ == 1 && introFrame_ >= 0 && introFrame_ <= FlashFrame) {
        // With reduced flashing the flash frame keeps the dark cover of the frames before it.
        const bool flash = introFrame_ == FlashFrame && !GameSettings::Instance().ReduceFlashing();
        // The cover goes first, as it fills the screen and would hide the frame if drawn after it.
        DrawCover(batch, flash, 1.0f);
        if (const std::shared_ptr<fw::Texture2DObject> sheet = Sheet()) {
            const fw::IntRect& frame = introFrames_[static_cast<std::size_t>(introFrame_)];
            batch.DrawToRectangle(sheet, fw::IntRect(x + IntroX, y, frame.Width, frame.Height), frame,
                                  fw::PackedColor::White);
        }
    } else if (state_ == 1 && introFrame_ > FlashFrame) {
        // Only the white veil is drawn here; the frames themselves now come from DrawIntroFrames.
        DrawCover(batch, true, GetIntroFadeAlpha());
    }
    const std::int32_t dy = TouchPlay() ? -46 : 0;
    if (overlayPhase_ != Hidden) {
        DrawOverlay(batch, dy);
    }
    // The range test also protects the lookups in DrawTopicPanel: topicActions_ and topicPoints_
    // hold 8 entries, so OverlayTopic (8) and NoTopic (9) must not get through.
    if (topic_ >= 0 && topic_ < TopicCount && panelPhase_ != Hidden) {
        DrawTopicPanel(batch);
    }
}

void GuidePresenter::DrawOverlay(fw::QuadBatch& batch, std::int32_t dy) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const float alpha = PhaseAlpha(overlayPhase_, overlayTimer_);
    const fw::PackedColor accent = catalog.GetCyanColour();
    if (const std::shared_ptr<fw::Texture2DObject> sheet = Sheet()) {
        const fw::IntRect& marker = topicPanels_[OverlayTopic];
        batch.DrawToRectangle(sheet, fw::IntRect(TouchPlay() ? 34 : 44, 101 + dy, marker.Width, marker.Height),
                              marker, accent * alpha);
    }
    if (const std::shared_ptr<TextRenderer> font = catalog.GetFont()) {
        const std::string& text = TextTables::Instance().GetSection3Text(OverlayText);
        // The text is measured so that it grows upwards: its bottom edge stays at 99, two units
        // above the marker at 101. A height of 30 starts it at 69, or at 23 with the touch offset
        // of -46.
        const float height = font->MeasureString(text, 0, 0, false, {OverlayColumn, 0.0f}, 1.0f).Y;
        font->DrawString(text, {4.0f, 99.0f - height + static_cast<float>(dy)}, {OverlayColumn, 0.0f}, accent,
                         TextRenderer::AlignCentre, -1.0f, 0.0f, 1.0f);
    }
}

void GuidePresenter::DrawTopicPanel(fw::QuadBatch& batch) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const UiManager& ui = UiManager::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = Sheet();
    const bool touch = TouchPlay();
    const float alpha = PhaseAlpha(panelPhase_, panelTimer_);
    const fw::PackedColor white = fw::PackedColor::White * alpha;
    const fw::IntRect& panel = topicPanels_[static_cast<std::size_t>(topic_)];
    // Touch play lifts the panel by 40, and by 60 for the pulse topic.
    const std::int32_t dy2 = touch ? (topic_ == PulseTopic ? -60 : -40) : 0;
    // Keeps the panel's right edge 6 units from the screen's edge and centres it vertically: a
    // panel 100 x 70 lands at (374, 100), with touch at (374, 60).
    const std::int32_t px = 474 - panel.Width;
    const std::int32_t py = (270 - panel.Height) / 2 + dy2;
    if (sheet) {
        batch.DrawToRectangle(sheet, fw::IntRect(px, py, panel.Width, panel.Height), panel, white);
        if (topic_ == PulseTopic) {
            const fw::IntRect& pulse = pulseFrames_[static_cast<std::size_t>(pulseFrame_)];
            // In terms of the panel this is px + 40, since px is 474 minus the same width.
            batch.DrawToRectangle(sheet, fw::IntRect(480 - panel.Width + 34, py + 9, pulse.Width, pulse.Height), pulse,
                                  white);
        }
    }
    const std::vector<std::int32_t>& actions = topicActions_[static_cast<std::size_t>(topic_)];
    const std::vector<fw::IntPoint2>& points = topicPoints_[static_cast<std::size_t>(topic_)];
    // The loop below reads points[k] for each action, so lists of unequal length would run out of
    // range; then the panel stays without glyphs.
    if (actions.size() != points.size()) {
        return;
    }
    // Decided before the loop because one wide glyph moves both of the pair, including a first one
    // that is narrow itself.
    bool wide = false;
    if (topic_ == PairTopic) {
        for (const std::int32_t action : actions) {
            wide = wide || ui.MeasureActionGlyph(action, false) >= WideGlyph;
        }
    }
    const fw::PackedColor accent = catalog.GetCyanColour();
    const fw::PackedColor keyText = catalog.GetDarkColour() * alpha;
    for (std::size_t k = 0; k < actions.size(); ++k) {
        fw::IntPoint2 centre(px + points[k].X, py + points[k].Y);
        if (wide) {
            // Wide glyphs share one column, the first at height 21 and the next at 35, in place of
            // their table positions.
            centre = fw::IntPoint2(px + 30, py + (k == 0 ? 21 : 35));
        }
        if (topic_ == HandTopic && touch && sheet) {
            const fw::IntRect& hand = handFrames_[static_cast<std::size_t>(handFrame_)];
            batch.DrawToRectangle(sheet, fw::IntRect(px + 22, py + 44, hand.Width, hand.Height), hand, white);
        }
        // Even steps light a glyph and odd steps are the dark gaps between: step 0 lights the
        // first, 1 none, 2 the second. The pair topic lights its glyphs together on every even
        // step, as they are to be pressed as one. Step -1 lights nothing.
        const bool lit = topic_ == PairTopic ? highlightStep_ >= 0 && highlightStep_ % 2 == 0
                                             : highlightStep_ == 2 * static_cast<std::int32_t>(k);
        const fw::PackedColor glyph = (lit ? fw::PackedColor::White : accent) * alpha;
        // Tied to the first glyph so that the mark is drawn once per panel; its x depends on
        // whether the glyphs are stacked.
        if (topic_ == PairTopic && !touch && k == 0 && sheet) {
            batch.DrawToRectangle(sheet, fw::IntRect(px + (wide ? 53 : 28), py + 25, joinMark_.Width, joinMark_.Height),
                                  joinMark_, white);
        }
        ui.DrawActionGlyph(batch, actions[k], centre.X, centre.Y, glyph, keyText, false);
    }
}

}  // namespace game
