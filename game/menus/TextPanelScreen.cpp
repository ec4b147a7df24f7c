/*
 * Runs a sequence of captioned pictures that ends in a text roll. Open picks the kind and resets
 * page and phase; Update then advances the phase by time, while Confirm makes the same changes
 * early. The opening phases are stepped by the PictureCaption functions on this screen's own
 * fields, the later ones here. A picture with a successor goes from hold to fade-out, the last one
 * through dim and roll first. Page reaching PictureCount marks the end, and that check also guards
 * the table lookups, so it has to come before them.
 */
#include "game/menus/TextPanelScreen.h"

#include <algorithm>
#include <memory>

#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextOverlayPanel.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/menus/PictureCaption.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"

namespace game {

namespace {

using namespace PictureCaption;

constexpr std::int32_t SharedSheet = 0;

}  // namespace

TextPanelScreen::TextPanelScreen() : TextColor(PictureCaption::TextColour) {
    for (std::int32_t k = 0; k < KindCount; ++k) {
        const auto kind = static_cast<std::size_t>(k);
        for (std::int32_t p = 0; p < PicturesPerKind; ++p) {
            const auto page = static_cast<std::size_t>(p);
            // The sheet has one row per kind and one column per picture: kind 2, picture 1 lies at
            // (480, 540).
            Pictures[kind][page] = fw::IntRect(480 * p, 270 * k, 480, 270);
            // 180 is the wrap width; a height of 0 leaves the caption unclipped.
            BoxSizes[kind][page] = fw::Vec2f(180.0f, 0.0f);
            // Two captions per ending, from text 278 on.
            TextIds[kind][page] = 278 + 2 * k + p;
            // Right-aligned, which also raises the continue prompt in touch play.
            Alignments[kind][page] = 2;
            Margins[kind][page] = fw::Vec2f(8.0f, 35.0f);
        }
    }
}

void TextPanelScreen::LoadAtlas() {
    SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    catalog.EnsureTexture(SheetIndex, SheetSet);
    catalog.EnsureTexture(SharedSheet, SheetSet);
}

std::int32_t TextPanelScreen::PictureCount() const noexcept {
    // A kind out of range counts no pictures, so IsAtEnd holds at page 0 and the tables are not
    // indexed with it.
    return Kind >= 0 && Kind < KindCount ? PicturesPerKind : 0;
}

// TypeTimer needs no reset here, because it is set whenever the typing phase begins.
void TextPanelScreen::Open(std::int32_t kind) {
    Kind = kind;
    Page = 0;
    Phase = NotStarted;
    PhaseTimer = 0.0f;
    if (kind >= 0 && kind < KindCount) {
        sounds_.Play(FirstEndingMusic + kind);
    }
}

void TextPanelScreen::SetPhase(std::int32_t phase) noexcept {
    Phase = phase;
    PhaseTimer = 0.0f;
}

// With two pictures, page 0 goes straight to its fade-out and page 1 to the dim before the roll.
void TextPanelScreen::LeaveHold() noexcept { SetPhase(HasNextPicture() ? FadingOut : Dimming); }

void TextPanelScreen::StartRoll() {
    SetPhase(Rolling);
    // The roll panel is a shared instance, so it is reset before it plays here.
    TextOverlayPanel::Instance().Reset(true);
}

void TextPanelScreen::NextPicture() noexcept {
    // From the last picture Page steps to PictureCount, which is the end state. The check stops
    // further calls from raising it beyond that.
    if (Page < PictureCount()) {
        ++Page;
        SetPhase(FadingIn);
    }
}

std::int32_t TextPanelScreen::CaptionGlyphs() const {
    // Past the end, Page would index outside the tables.
    if (IsAtEnd()) {
        return 0;
    }
    const auto kind = static_cast<std::size_t>(Kind);
    const auto page = static_cast<std::size_t>(Page);
    return CountGlyphs({TextTables::Instance().GetSection6Text(TextIds[kind][page]), BoxSizes[kind][page],
                        Alignments[kind][page], Margins[kind][page]});
}

void TextPanelScreen::Update(bool inputFlag, float step) {
    // Input is handled before the end check, so the check sees a page that the input has changed.
    if (InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice()) {
        device->HandleTextPanelInput(inputFlag);
    }
    // Past the last picture there is nothing left to step (the game object stops calling).
    if (IsAtEnd()) {
        return;
    }
    PhaseTimer += step;
    if (Phase == NotStarted) {
        // The first start keeps the step's time.
        Phase = FadingIn;
    }
    // Relies on the numbering of the phases: the shared opening ones are 0 to 3, and hold and
    // later ones lie above. StepOpening expects PhaseTimer to be advanced already, as done above.
    if (Phase <= Typing) {
        // The glyph count is passed as a function, so the text is measured only during typing.
        if (StepOpening(Phase, PhaseTimer, TypeTimer, step, [this] { return CaptionGlyphs(); })) {
            sounds_.Play(TypingSound);
        }
        return;
    }
    switch (Phase) {
        case Holding:
            if (PhaseTimer >= HoldSeconds) {
                LeaveHold();
            }
            break;
        case Dimming:
            if (PhaseTimer >= DimSeconds) {
                StartRoll();
            }
            break;
        case Rolling: {
            TextOverlayPanel& roll = TextOverlayPanel::Instance();
            roll.Update(step);
            // The roll has no time limit here; the panel itself reports when it is done.
            if (roll.IsFinished()) {
                SetPhase(FadingOut);
            }
            break;
        }
        case FadingOut:
            if (PhaseTimer >= FadeOutSeconds) {
                NextPicture();
            }
            break;
        default:
            break;
    }
}

// The opening is offered to HurryOpening first; phases it declines are handled below. A press
// before the start or in the pause reaches the default and has no effect.
void TextPanelScreen::Confirm() {
    if (HurryOpening(Phase, PhaseTimer, TypeTimer)) {
        return;
    }
    switch (Phase) {
        case Holding:
            LeaveHold();
            break;
        case Dimming:
            StartRoll();
            break;
        case Rolling:
            // Cuts the roll short: in the fade-out it is neither updated nor drawn.
            SetPhase(FadingOut);
            break;
        case FadingOut:
            NextPicture();
            break;
        default:
            break;
    }
}

void TextPanelScreen::Draw(fw::QuadBatch& batch) {
    if (IsAtEnd()) {
        return;
    }
    const auto kind = static_cast<std::size_t>(Kind);
    const auto page = static_cast<std::size_t>(Page);
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(SheetIndex, SheetSet);
    if (sheet) {
        batch.DrawToRectangle(sheet, fw::IntRect(0, 0, 480, 270), Pictures[kind][page], fw::PackedColor::White);
    }
    // False in the fade-out of the last picture, so its caption and prompt, gone since the dim, do
    // not come back after the roll.
    const bool fadingToNext = Phase == FadingOut && HasNextPicture();
    const bool rightAligned = Alignments[kind][page] == TextRenderer::AlignRight;
    if (Phase == Typing || Phase == Holding || Phase == Dimming || fadingToNext) {
        const Caption caption{TextTables::Instance().GetSection6Text(TextIds[kind][page]), BoxSizes[kind][page],
                              Alignments[kind][page], Margins[kind][page]};
        // Dim and fade-out both last 0.75 seconds, so one divisor serves both: at 0.3 seconds the
        // caption is at 1 - 0.4 = 0.6. If DimSeconds changes, this has to follow.
        const float fade = Phase == Dimming || fadingToNext ? 1.0f - PhaseTimer / FadeOutSeconds : 1.0f;
        PictureCaption::Draw(batch, caption, Phase == Typing, PhaseTimer, TextColor, fade);
    }
    if (Phase == Holding || Phase == Dimming || fadingToNext) {
        DrawPrompt(batch, rightAligned);
    }
    const fw::IntRect texel = catalog.GetSolidTexel7();
    switch (Phase) {
        case FadingIn:
            DrawVeil(batch, sheet, texel, 1.0f - PhaseTimer / FadeInSeconds);
            break;
        case FadingOut: {
            // At 0.375 seconds fade is 0.5: the veil then stands at 0.5 between pictures, and at
            // 0.8 + 0.2 * 0.5 = 0.9 after the roll.
            const float fade = std::clamp(PhaseTimer / FadeOutSeconds, 0.0f, 1.0f);
            // After the roll the veil darkens on from the roll's dim, never flashing the picture.
            DrawVeil(batch, sheet, texel, fadingToNext ? fade : RollVeil + (1.0f - RollVeil) * fade);
            break;
        }
        case Dimming:
            // Ends at exactly RollVeil, the strength drawn during the roll, so there is no jump
            // between the phases.
            DrawVeil(batch, sheet, texel, RollVeil * std::clamp(PhaseTimer / DimSeconds, 0.0f, 1.0f));
            break;
        case Rolling:
            DrawVeil(batch, sheet, texel, RollVeil);
            // Drawn after the veil, so the roll's text is not darkened with the picture.
            TextOverlayPanel::Instance().Draw(batch);
            break;
        default:
            break;
    }
}

}  // namespace game
