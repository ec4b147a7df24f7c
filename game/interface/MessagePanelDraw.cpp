// The message panel over the dimmed play: the message's text (or the reel scene of message 8), its
// one or two answer prompts, and for the exchange the second currency's counter.
#include <algorithm>
#include <array>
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

namespace game {

namespace {

constexpr std::int32_t ScreenWidth = 480;
constexpr std::int32_t ScreenHeight = 270;
constexpr float PhaseSeconds = 0.24f;
constexpr float CloseSeconds = 0.1f;
constexpr float DimStrength = 0.85f;
// The text box is centred on the screen: 102 plus half of 275 is 239.5, beside the middle at 240.
constexpr float TextX = 102.0f;
constexpr float TextBoxWidth = 275.0f;
constexpr std::int32_t ReelMessage = 8;
constexpr std::int32_t ExchangeMessage = 14;
constexpr std::int32_t NoText = -1;
constexpr std::int32_t PlainLabel = 252;

// Section 6 entries of a message: body, first answer, second answer (questions only).
struct MessageTexts {
    std::int32_t body;
    std::int32_t first;
    std::int32_t second;
};
// The row index is the message number, so rows must keep their order. NoText as the second answer
// means a single prompt, and message 8 has no body because the reels take its place.
constexpr std::array<MessageTexts, 17> MessageTable = {{
    {192, 193, 194},
    {195, 196, 197},
    {284, PlainLabel, NoText},
    {285, PlainLabel, NoText},
    {286, PlainLabel, NoText},
    {287, 288, 289},
    {290, PlainLabel, NoText},
    {291, PlainLabel, NoText},
    {NoText, 253, NoText},
    {254, PlainLabel, NoText},
    {255, PlainLabel, NoText},
    {256, PlainLabel, NoText},
    {257, PlainLabel, NoText},
    {258, PlainLabel, NoText},
    {292, 293, 294},
    {295, PlainLabel, NoText},
    {296, PlainLabel, NoText},
}};

// A number outside the table shows no text and offers the plain answer, which closes it.
MessageTexts TextsOf(std::int32_t message) noexcept {
    if (const MessageTexts* texts = hud::EntryAt(MessageTable, message)) {
        return *texts;
    }
    return {NoText, PlainLabel, NoText};
}

// The reels' darkened rims: the outermost line darkest.
constexpr std::array<float, 3> RimShades = {0.75f, 0.5f, 0.25f};

}  // namespace

// Besides drawing, this records which prompt lies under the pointer, so
// IsMessageFirstPromptHovered and IsMessageSecondPromptHovered answer for the last frame drawn.
void UiManager::DrawMessagePanel(fw::QuadBatch& batch) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(0, InterfaceSet);
    // The two opening phases run one after the other: a brings in the dimming, then d the text. At
    // 0.36 s, a is 1 and d is 0.5.
    const float a = std::clamp(Message.MessageOpenTimer / PhaseSeconds, 0.0f, 1.0f);
    const float d = std::clamp((Message.MessageOpenTimer - PhaseSeconds) / PhaseSeconds, 0.0f, 1.0f);
    const bool closing = MessageCloseTimer > 0.0f;
    // While closing, the close countdown drives the dimming in place of the opening: with 0.05 s
    // left p is 0.5 and the dimming 0.425.
    const float p = closing ? MessageCloseTimer / CloseSeconds : a;
    const std::int32_t m = Message.MessageId;
    const MessageTexts texts = TextsOf(m);
    const TextTables& tables = TextTables::Instance();

    hud::DrawPiece(batch, sheet, fw::IntRect(0, 0, ScreenWidth, ScreenHeight), catalog.GetSolidTexel1(),
                   catalog.GetDarkColour() * (DimStrength * p));
    if (m == ReelMessage) {
        DrawMessageReels(batch);
    } else if (a >= 1.0f && font && texts.body != NoText) {
        // Later cases override earlier ones, so a running switch decides the alpha. The factor 2
        // fits the 0.5 s switch: fading out, 0.25 s left gives 0.5; fading in, 0.5 s left gives 0
        // and 0 s gives 1. A change to SwitchSeconds needs this factor changed with it.
        float alpha = d;
        if (closing) {
            alpha = MessageCloseTimer / CloseSeconds;
        }
        if (Message.MessageOutTimer > 0.0f) {
            alpha = 2.0f * Message.MessageOutTimer;
        }
        if (Message.MessageInTimer > 0.0f) {
            alpha = 1.0f - 2.0f * Message.MessageInTimer;
        }
        const std::string_view body = tables.GetSection6Text(texts.body);
        // The measured height centres the text: 60 high gives a top of (270 - 60) / 2 = 105.
        // Truncating keeps the text on whole pixels.
        const float height = font->MeasureString(body, 0, 0, false, fw::Vec2f(TextBoxWidth, 0.0f), 1.0f).Y;
        const float top = static_cast<float>(fw::TruncateToInt32((static_cast<float>(ScreenHeight) - height) / 2.0f));
        font->DrawString(body, fw::Vec2f(TextX, top), fw::Vec2f(TextBoxWidth, 0.0f), Choice.PanelTextColor * alpha,
                         TextRenderer::AlignCentre, -1.0f, 0.0f, 1.0f);
    }

    // Both flags are cleared before the early return, so a hover cannot outlive the prompt it
    // belonged to while the prompts are hidden.
    Message.MessageFirstHovered = false;
    Message.MessageSecondHovered = false;
    // Prompts show only at full dimming and outside a switch. They appear after the first opening
    // phase, at 0.24 s, while IsMessagePanelReady still waits for 0.48 s.
    if (p < 1.0f || Message.MessageInTimer > 0.0f || Message.MessageOutTimer > 0.0f) {
        return;
    }
    const bool touch = activeinput::IsTouchPlay();
    const std::optional<fw::IntPoint2> pointer = activeinput::Pointer();
    const std::int32_t right = touch ? 470 : 454;
    // The reel message has one prompt and puts it in the lower place at 231. Elsewhere the first
    // prompt sits above that place, 24 pixels higher, or 34 in touch play.
    const std::int32_t firstTop = m == ReelMessage ? 231 : (touch ? 197 : 207);
    Message.MessageFirstHovered =
        DrawButtonPrompt(batch, right, firstTop, 0, tables.GetSection6Text(texts.first), pointer, false, false).second;
    if (texts.second != NoText) {
        Message.MessageSecondHovered =
            DrawButtonPrompt(batch, right, 231, 1, tables.GetSection6Text(texts.second), pointer, false, false).second;
    }
    if (m == ExchangeMessage) {
        DrawCurrencyCounter(batch, sheet, 215, 175, 1, Hud.BankingFrame, false);
    }
}

// Each reel is a strip cut in two at its offset, with the pieces swapped so that together they
// fill the reel's height without a gap.
void UiManager::DrawMessageReels(fw::QuadBatch& batch) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(0, InterfaceSet);
    const fw::IntRect first = Message.MessageReelRects[0];
    const std::int32_t left0 = (ScreenWidth - 3 * first.Width) / 2;
    const std::int32_t top0 = (ScreenHeight - first.Height) / 2;
    for (std::size_t k = 0; k < Message.MessageReelRects.size(); ++k) {
        const fw::IntRect r = Message.MessageReelRects[k];
        const std::int32_t w = r.Width;
        const std::int32_t h = r.Height;
        // Bounding the offset to the strip keeps both piece heights from going negative; the inner
        // max keeps the clamp's bounds in order.
        const std::int32_t o = std::clamp(fw::TruncateToInt32(Message.MessageReelOffsets[k]), 0, std::max(h, 0));
        const std::int32_t top = (ScreenHeight - h) / 2;
        // The three reels stand side by side, centred as a group: at a width of 100 their left
        // edges are 90, 190 and 290.
        const std::int32_t left = (ScreenWidth - 3 * w) / 2 + static_cast<std::int32_t>(k) * w;
        // The outer reels run down, the middle one up: the strip wraps at the offset.
        const bool middle = k == 1;
        // With a height of 100 and an offset of 30, an outer reel puts its first 70 rows 30 lower
        // and its last 30 rows on top. The middle reel puts its first 30 rows 70 lower and the
        // other 70 on top. At offset 0 one piece is empty and the other is the whole strip.
        const std::int32_t shown = middle ? o : h - o;
        const std::int32_t shift = middle ? h - o : o;
        hud::DrawPiece(batch, sheet, fw::IntRect(left, top + shift, w, shown), fw::IntRect(r.X, r.Y, w, shown),
                       fw::PackedColor::White);
        hud::DrawPiece(batch, sheet, fw::IntRect(left, top, w, h - shown), fw::IntRect(r.X, r.Y + shown, w, h - shown),
                       fw::PackedColor::White);
    }
    // Drawn after the reels so that it darkens them. Each line spans all three reels, and the
    // steps go inward from the top and bottom edges, using the first reel's size for the whole
    // group.
    for (const bool bottom : {false, true}) {
        for (std::size_t i = 0; i < RimShades.size(); ++i) {
            const auto step = static_cast<std::int32_t>(i);
            const std::int32_t y = bottom ? top0 + first.Height - 1 - step : top0 + step;
            hud::DrawPiece(batch, sheet, fw::IntRect(left0, y, 3 * first.Width, 1), catalog.GetSolidTexel1(),
                           catalog.GetDarkColour() * RimShades[i]);
        }
    }
}

}  // namespace game
