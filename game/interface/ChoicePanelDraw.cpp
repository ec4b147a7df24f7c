// The run-flag choice panel over the dimmed play: title, the offered flags' icons, the selected
// flag's name and description, and the take and re-roll prompts (whose hover the floor reads).
#include <algorithm>
#include <memory>
#include <string_view>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/interface/ActiveInput.h"
#include "game/interface/HudPieces.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonD.h"

namespace game {

namespace {

constexpr std::int32_t ScreenWidth = 480;
constexpr std::int32_t ScreenHeight = 270;
// Has to equal the constant of the same name beside ChoiceIconPlace. Otherwise the frame drawn and
// the place computed there would follow different clocks.
constexpr float PhaseSeconds = 0.24f;
constexpr float DimStrength = 0.85f;
constexpr std::int32_t TutorialMode = 4;
constexpr std::int32_t IconSheet = 3;
// An offer whose first flag is this one or later is of the second family.
constexpr std::uint64_t SecondFamilyMask = std::uint64_t{1} << 34;
// The title image: its entry in each language's row, where the rows start, their pitch, and the
// last language's own row.
constexpr std::size_t TitlePieceEntry = 10;
constexpr std::int32_t TitleTop = 48;
constexpr std::int32_t TitleRowsTop = 1035;
constexpr std::int32_t TitleRowPitch = 32;
constexpr std::int32_t LastLanguage = 11;
constexpr std::int32_t LastLanguageRowTop = 1771;
constexpr std::int32_t TitleTextY = 53;
constexpr std::int32_t SpecialTitleEntry = 11;
constexpr std::int32_t TitleEntry = 14;
constexpr std::int32_t TakeLabelEntry = 12;
constexpr std::int32_t RerollLabelEntry = 13;
constexpr std::int32_t RerollOption = 25;
constexpr std::int32_t ShakeChannel = 2;
// Name plate and description of the selected flag.
constexpr std::int32_t PlateY = 192;
constexpr std::int32_t PlateHeight = 11;
constexpr std::int32_t NameY = 190;
constexpr float DescriptionX = 102.0f;
constexpr float DescriptionY = 206.0f;
constexpr float TextBoxWidth = 275.0f;
// The guided level's message and its continue prompt.
constexpr std::int32_t TutorialTextEntry = 58;
constexpr std::int32_t ContinueLabelEntry = 46;

float Clamp01(float v) noexcept { return std::clamp(v, 0.0f, 1.0f); }

// The width is cut to whole pixels, so that centred text and its plate start on whole pixels.
std::int32_t TextWidth(const TextRenderer& font, std::string_view text) {
    return fw::TruncateToInt32(font.MeasureString(text, 0, 0, false, TextRenderer::NoLimits, 1.0f).X);
}

void DrawLeft(const TextRenderer& font, std::string_view text, std::int32_t x, std::int32_t y, fw::PackedColor colour) {
    font.DrawString(text, fw::Vec2f(static_cast<float>(x), static_cast<float>(y)), TextRenderer::NoLimits, colour,
                    TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
}

// The x is the left edge of the box, not its centre. A box of 275 pixels from 102 has its middle
// at 239.5, about the middle of the screen.
void DrawCentredInBox(const TextRenderer& font, std::string_view text, float x, float y, fw::PackedColor colour) {
    font.DrawString(text, fw::Vec2f(x, y), fw::Vec2f(TextBoxWidth, 0.0f), colour, TextRenderer::AlignCentre, -1.0f,
                    0.0f, 1.0f);
}

}  // namespace

// Drawing also sets the hover flags that IsChoiceConfirmHovered and IsChoiceExtraPromptHovered
// return, so those answer for the frame drawn last.
void UiManager::DrawChoicePanel(fw::QuadBatch& batch, const std::array<std::uint64_t, 4>& offered,
                                std::int32_t selected, bool specialRoom) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    // The first phase's progress is a, the second's is d. At a timer of 0.36 a is 1 and d is 0.5.
    const float a = Clamp01(Choice.ChoiceTimer / PhaseSeconds);
    const float d = Clamp01((Choice.ChoiceTimer - PhaseSeconds) / PhaseSeconds);
    // An instant panel has its dimming, title, text and prompts at once. The icons still wait for
    // a and fly out as usual.
    const float f = Choice.ChoiceInstant ? 1.0f : a;
    const std::int32_t n = CountOfferedFlags(offered);
    // A selection outside the offer shows no flag; the prompts still let the player leave.
    const bool selectionValid = selected >= 0 && selected < n;
    // True when the first mask's highest bit is 34 or above. The first offer alone decides the
    // colour for the whole panel.
    const bool secondFamily = offered[0] >= SecondFamilyMask;
    const fw::PackedColor family = secondFamily ? Choice.PanelAltTextColor : Choice.PanelTextColor;
    const bool tutorial = PlayerProfile::Instance().GameMode == TutorialMode;
    const std::optional<fw::IntPoint2> pointer = activeinput::Pointer();
    // Prompts that are not drawn this frame are under no pointer.
    Choice.ChoiceConfirmHovered = false;
    Choice.ChoiceExtraPromptHovered = false;

    // One solid texel stretched over the screen. Halfway through the fade its strength is 0.85 *
    // 0.5 = 0.425.
    hud::DrawPiece(batch, catalog.GetTexture(0, InterfaceSet), fw::IntRect(0, 0, ScreenWidth, ScreenHeight),
                   catalog.GetSolidTexel1(), catalog.GetDarkColour() * (DimStrength * f));
    // This mode replaces the title, icons and usual prompts, so nothing below runs for it.
    if (tutorial) {
        DrawChoiceTutorial(batch, a, d, f, pointer);
        return;
    }

    if (f >= 1.0f) {
        const auto& rows = catalog.GetLanguageLabelFrames();
        const std::int32_t language = GameSettings::Instance().Language();
        // A language without a row, or with too short a row, loses only the title image. The title
        // text below is drawn regardless.
        if (const auto* row = hud::EntryAt(rows, language); row != nullptr && row->size() > TitlePieceEntry) {
            const fw::IntRect piece = (*row)[TitlePieceEntry];
            // Subtracting the row's start keeps the piece's own offset within its row. For
            // language 2 the row starts at 1035 + 64 = 1099, so a piece at 1103 is drawn at 48 + 4
            // = 52. The last language does not follow the pitch, which would put its row at 1387.
            const std::int32_t rowTop =
                language == LastLanguage ? LastLanguageRowTop : TitleRowsTop + TitleRowPitch * language;
            hud::DrawPieceAt(batch, catalog.GetTexture(PromptSheet, InterfaceSet), (ScreenWidth - piece.Width) / 2,
                             TitleTop + piece.Y - rowTop, piece, family);
        }
        if (font) {
            const std::string_view title =
                TextTables::Instance().GetSection3Text(specialRoom ? SpecialTitleEntry : TitleEntry);
            DrawLeft(*font, title, (ScreenWidth - TextWidth(*font, title)) / 2, TitleTextY, family);
        }
    }

    const std::shared_ptr<fw::Texture2DObject> icons = catalog.GetTexture(IconSheet, InterfaceSet);
    // The same moment at which UpdateChoicePanel starts testing the pointer, so an icon that can
    // be hovered is also drawn.
    if (a >= 1.0f) {
        for (std::int32_t j = 0; j < n; ++j) {
            const bool isSelected = j == selected;
            const std::optional<fw::IntRect> place =
                ChoiceIconPlace(offered[static_cast<std::size_t>(j)], j, n, isSelected);
            if (!place) {
                continue;
            }
            const std::int32_t x = place->X;
            const std::int32_t y = place->Y;
            // Drawn before the icon, so that the aura lies behind it.
            if (isSelected && secondFamily) {
                const auto aura = static_cast<std::size_t>(std::clamp(Choice.ChoiceAuraFrame, 0, 13));
                hud::DrawPieceAt(batch, icons, x + 1, y - 6, Choice.ChoiceAuraRects[aura], fw::PackedColor::White);
            }
            // Used as an index below without a check of its own: ChoiceIconPlace has already
            // returned nothing for a mask with no bit or one past the table.
            const std::int32_t flag = MathUtil::HighestBitIndex64(offered[static_cast<std::size_t>(j)]);
            // The same choice as in ChoiceIconPlace, which takes the rectangle's size from this
            // frame. The two have to change together, or the icon would be stretched.
            const std::int32_t frame = isSelected ? Choice.ChoicePressFrame + 1 : (d < 1.0f ? 1 : 0);
            hud::DrawPiece(batch, icons, *place,
                           Choice.ChoiceIconRects[static_cast<std::size_t>(flag)][static_cast<std::size_t>(
                               std::clamp(frame, 0, 2))],
                           fw::PackedColor::White);
            if (!isSelected) {
                continue;
            }
            const fw::IntRect left = Choice.ChoiceArrowRects[0];
            const fw::IntRect right = Choice.ChoiceArrowRects[1];
            // An arrow appears only on a side that has another icon. It reaches two pixels into
            // the selected icon and is centred on its height.
            if (j > 0) {
                hud::DrawPieceAt(batch, icons, x + 2 - left.Width, y + place->Height / 2 - left.Height / 2, left,
                                 fw::PackedColor::White);
            }
            if (j < n - 1) {
                hud::DrawPieceAt(batch, icons, x + place->Width - 2, y + place->Height / 2 - right.Height / 2, right,
                                 fw::PackedColor::White);
            }
        }
    }

    // A panel that is not instant shows its text and prompts only after the dimming is complete.
    if (f < 1.0f) {
        return;
    }
    // The index is checked before the array is read. A bad selection becomes -1, which skips the
    // name and description but not the prompts.
    const std::int32_t flag =
        selectionValid ? MathUtil::HighestBitIndex64(offered[static_cast<std::size_t>(selected)]) : -1;
    if (font && flag >= 0 && flag < ChoicePanelGroup::RunFlagCount) {
        const TextTables& texts = TextTables::Instance();
        // Names and descriptions alternate in section 4: flag 7 has its name at 14 and its
        // description at 15.
        const std::string_view name = texts.GetSection4Text(2 * flag);
        const std::int32_t w = TextWidth(*font, name);
        // The plate is 8 pixels wider than the name, 4 on each side. A name of 60 pixels starts at
        // 210 on a plate from 206 to 274. The plate goes first, as the dark name is drawn on top
        // of it.
        hud::DrawPiece(batch, icons, fw::IntRect((ScreenWidth - 8 - w) / 2, PlateY, w + 8, PlateHeight),
                       catalog.GetSolidTexel5(), family);
        DrawLeft(*font, name, (ScreenWidth - w) / 2, NameY, catalog.GetDarkColour());
        DrawCentredInBox(*font, texts.GetSection4Text(2 * flag + 1), DescriptionX, DescriptionY, family);
    }
    DrawChoicePrompts(batch, specialRoom, pointer);
}

// The second value of DrawButtonPrompt's result tells whether the pointer is on the prompt, so
// drawing and hit test come from one call.
void UiManager::DrawChoicePrompts(fw::QuadBatch& batch, bool specialRoom, std::optional<fw::IntPoint2> pointer) {
    const TextTables& texts = TextTables::Instance();
    Choice.ChoiceConfirmHovered =
        DrawButtonPrompt(batch, 463, 240, 0, texts.GetSection3Text(TakeLabelEntry), pointer, true, true).second;
    // Cleared before the early return, so a room without the re-roll prompt cannot keep an old
    // hover.
    Choice.ChoiceExtraPromptHovered = false;
    // A re-roll takes both a special room and the active option.
    if (!specialRoom || !PlayerProfile::Instance().IsOptionActive(RerollOption)) {
        return;
    }
    // The re-roll prompt shakes with the HUD's channel when a re-roll is refused.
    const std::string_view label = texts.GetSection3Text(RerollLabelEntry);
    // The measured width goes into the prompt's x: a width of 80 gives 97 before the shake.
    // Measuring has to use the same button and label as the drawing.
    const float width = static_cast<float>(MeasureButtonPrompt(2, label, true));
    const fw::Vec2f shake = SmallSingletonD::Instance().GetOffset(ShakeChannel);
    Choice.ChoiceExtraPromptHovered = DrawButtonPrompt(batch, fw::TruncateToInt32(shake.X + width + 17.0f),
                                                       fw::TruncateToInt32(shake.Y + 240.0f), 2, label, pointer,
                                                       true, true)
                                          .second;
}

// Only the confirm prompt exists here. Both hover flags were cleared by DrawChoicePanel, so they
// stay false until the prompt is drawn.
void UiManager::DrawChoiceTutorial(fw::QuadBatch& batch, float a, float d, float f,
                                   std::optional<fw::IntPoint2> pointer) {
    const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
    const TextTables& texts = TextTables::Instance();
    // The message appears when the first phase ends and fades in with d, reaching full strength at
    // 0.48 s.
    if (a >= 1.0f && font) {
        const std::string_view text = texts.GetSection6Text(TutorialTextEntry);
        // Measured at the width it is drawn with, so the height fits the wrapped lines. A height
        // of 70 puts the top at (270 - 70) / 2 = 100.
        const float height = font->MeasureString(text, 0, 0, false, fw::Vec2f(TextBoxWidth, 0.0f), 1.0f).Y;
        DrawCentredInBox(*font, text, DescriptionX,
                         static_cast<float>(fw::TruncateToInt32((static_cast<float>(ScreenHeight) - height) / 2.0f)),
                         Choice.PanelTextColor * d);
    }
    // This waits for f and not for d, so the prompt can be used while the message is still fading
    // in. Touch play gets its own position for it.
    if (f >= 1.0f) {
        const bool touch = activeinput::IsTouchPlay();
        Choice.ChoiceConfirmHovered = DrawButtonPrompt(batch, touch ? 428 : 408, touch ? 227 : 237, 0,
                                                       texts.GetSection6Text(ContinueLabelEntry), pointer, false, true)
                                          .second;
    }
}

}  // namespace game
