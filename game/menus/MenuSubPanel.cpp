/*
 * Plays the picture story page by page, each with a caption that types itself and a voice. Update
 * moves Phase on by time, Advance does so on a press, and Draw only reads the result. A page runs
 * from FadingIn through Typing and Holding to FadingOut, after which NextPage starts the next one.
 * The opening phases are stepped by PictureCaption's helpers, which change Phase and the timers
 * through the arguments passed to them.
 */
#include "game/menus/MenuSubPanel.h"

#include <algorithm>
#include <memory>

#include "framework/graphics/QuadBatch.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/menus/PictureCaption.h"

namespace game {

namespace {

using namespace PictureCaption;

constexpr std::int32_t SharedSheet = 0;

}  // namespace

MenuSubPanel::MenuSubPanel()
    : TextBoxSizes{fw::Vec2f(180.0f, 0.0f), fw::Vec2f(160.0f, 0.0f), fw::Vec2f(180.0f, 0.0f),
                   fw::Vec2f(480.0f, 0.0f), fw::Vec2f(480.0f, 0.0f), fw::Vec2f(480.0f, 0.0f)},
      TextIds(ContentNames::StoryTextIds),
      TextAlignments(ContentNames::StoryTextAlignments),
      TextColor(PictureCaption::TextColour) {
    // Page 3, for example, takes the picture at x 480, y 270.
    for (std::int32_t p = 0; p < PageCount; ++p) {
        // Two pictures to a row of the sheet.
        PanelRects[static_cast<std::size_t>(p)] = fw::IntRect(480 * (p % 2), 270 * (p / 2), 480, 270);
        TextMargins[static_cast<std::size_t>(p)] = fw::Vec2f(8.0f, 35.0f);
    }
}

void MenuSubPanel::LoadTextures() {
    SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    catalog.EnsureTexture(SheetIndex, SheetSet);
    catalog.EnsureTexture(SharedSheet, SheetSet);
}

// Puts the story back to its first page without starting it; the next Update sees NotStarted and
// begins the fade and the voice.
void MenuSubPanel::Reset() noexcept {
    Page = 0;
    Phase = NotStarted;
    PhaseTimer = 0.0f;
}

void MenuSubPanel::ResetTextColor() noexcept { TextColor = PictureCaption::TextColour; }

// The timer restarts with the phase, as Update and Draw measure it from the start of the phase.
void MenuSubPanel::SetPhase(std::int32_t phase) noexcept {
    Phase = phase;
    PhaseTimer = 0.0f;
}

void MenuSubPanel::PlayPageVoice() {
    // The old voice is stopped first so that two pages do not speak over each other. This comes
    // before the page test, so moving past the last page still silences it.
    if (VoiceInstance.HasHandle()) {
        sounds_.Stop(VoiceInstance);
        VoiceInstance = FmodEventInstanceHandle::Empty;
    }
    if (Page < PageCount) {
        // The page sounds must have consecutive numbers from FirstPageSound on.
        VoiceInstance = sounds_.Play(FirstPageSound + Page);
    }
}

void MenuSubPanel::NextPage() {
    if (Page < PageCount) {
        // Page may become PageCount here, one past the last page; PlayPageVoice then only stops
        // the old voice.
        ++Page;
        SetPhase(FadingIn);
        PlayPageVoice();
    }
}

void MenuSubPanel::Update(float step) {
    if (IsFinished()) {
        return;
    }
    PhaseTimer += step;
    if (Phase == NotStarted) {
        // The first start keeps the step's time.
        Phase = FadingIn;
        PlayPageVoice();
    }
    // This relies on the order of the phase values: those up to Typing are the opening, and
    // Holding and FadingOut come after it. Draw compares them in the same way.
    if (Phase <= Typing) {
        // The count is passed as a function, so the text is measured only if StepOpening calls it.
        const auto glyphs = [this] {
            const auto page = static_cast<std::size_t>(Page);
            return CountGlyphs({TextTables::Instance().GetSection6Text(TextIds[page]), TextBoxSizes[page],
                                TextAlignments[page], TextMargins[page]});
        };
        if (StepOpening(Phase, PhaseTimer, TypeTimer, step, glyphs)) {
            sounds_.Play(TypingSound);
        }
        return;
    }
    switch (Phase) {
        case Holding:
            if (PhaseTimer >= HoldSeconds) {
                SetPhase(FadingOut);
            }
            break;
        case FadingOut:
            if (PhaseTimer >= FadeOutSeconds) {
                NextPage();
            }
            break;
        default:
            break;
    }
}

void MenuSubPanel::Advance() {
    // When HurryOpening returns true it has used the press, and the page must not move on as well.
    if (IsFinished() || HurryOpening(Phase, PhaseTimer, TypeTimer)) {
        return;
    }
    switch (Phase) {
        case Holding:
            SetPhase(FadingOut);
            break;
        // A press during the fade cuts it short and goes straight to the next page.
        case FadingOut:
            NextPage();
            break;
        default:
            break;
    }
}

void MenuSubPanel::Draw(fw::QuadBatch& batch) {
    if (IsFinished()) {
        return;
    }
    const auto page = static_cast<std::size_t>(Page);
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(SheetIndex, SheetSet);
    // A missing sheet leaves out the picture, but the caption is still drawn.
    if (sheet) {
        batch.DrawToRectangle(sheet, fw::IntRect(0, 0, 480, 270), PanelRects[page], fw::PackedColor::White);
    }
    if (Phase >= Typing) {
        const Caption caption{TextTables::Instance().GetSection6Text(TextIds[page]), TextBoxSizes[page],
                              TextAlignments[page], TextMargins[page]};
        // The caption fades with the page: halfway through FadeOutSeconds it is drawn at 0.5.
        const float fade = Phase == FadingOut ? 1.0f - PhaseTimer / FadeOutSeconds : 1.0f;
        PictureCaption::Draw(batch, caption, Phase == Typing, PhaseTimer, TextColor, fade);
    }
    if (Phase >= Holding) {
        DrawPrompt(batch, TextAlignments[page] == TextRenderer::AlignRight);
    }
    // The story's veil: a texel of the pictures' sheet.
    const fw::IntRect texel = catalog.GetSolidTexel6();
    // The veil comes last so that it covers picture, caption and prompt. It thins from 1 to 0
    // while fading in and thickens from 0 to 1 while fading out.
    if (Phase == FadingIn) {
        DrawVeil(batch, sheet, texel, 1.0f - PhaseTimer / FadeInSeconds);
    } else if (Phase == FadingOut) {
        DrawVeil(batch, sheet, texel, PhaseTimer / FadeOutSeconds);
    }
}

}  // namespace game
