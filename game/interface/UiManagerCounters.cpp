/*
 * Draws and measures the small counter boxes, stacks them into the row of stat bonuses, and draws
 * run times digit by digit. The box's draw and its measure lay out icon, sign, number and suffix
 * from the same truncated widths, so a change to the spacing of one needs the same change in the
 * other. The run timer splits a time in seconds into parts and passes them to the precise time
 * display, which like the shorter minutes display writes through a local pen that moves right
 * after each piece. Font and icon sheet come from the sprite catalog, and a missing one leaves out
 * just what depends on it.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

constexpr std::int32_t CounterKindCount = 7;
// Kind 5 shows a bare number.
constexpr std::int32_t UnsuffixedKind = 5;
// The run timer is not shown in this game mode.
constexpr std::int32_t TimerlessMode = 1;
// The largest value that fits the three minute digits; both time displays cap their minutes here.
constexpr std::int32_t MaxMinutes = 999;

// These kinds show a minus sign although their value is passed as a positive number.
bool UsesAltSign(std::int32_t kind) noexcept { return kind == 4 || kind == 6; }

// Widths are cut to whole units because the box layout adds them up as integers.
std::int32_t TextWidth(const TextRenderer& font, std::string_view text) {
    return fw::TruncateToInt32(font.MeasureString(text, 0, 0, false, TextRenderer::NoLimits, 1.0f).X);
}

std::int32_t NumberWidth(const TextRenderer& font, std::int32_t value) {
    return fw::TruncateToInt32(font.MeasureNumber(value, 1.0f));
}

void DrawText(const TextRenderer& font, std::string_view text, float x, float y, fw::PackedColor colour) {
    font.DrawString(text, fw::Vec2f(x, y), TextRenderer::NoLimits, colour, TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
}

// Draws time digits and separators from a pen that each one moves by its own width.
class TimePen {
public:
    TimePen(const TextRenderer& font, float x, float y, fw::PackedColor colour)
        : font_(font), x_(x), y_(y), colour_(colour) {}

    void Digit(std::int32_t digit) {
        font_.DrawNumber(digit, fw::Vec2f(x_, y_), colour_, 1.0f);
        x_ += static_cast<float>(NumberWidth(font_, digit));
    }
    // count digits of a value, leading zeros included (the first takes whatever lies above it).
    void Digits(std::int32_t value, std::int32_t count) {
        // With count 3 the divisor starts at 100, so 75 gives 0, 7, 5. A value of 1234 gives 12,
        // 3, 4: the first step takes no remainder, and the pen moves by the width of the whole 12.
        std::int32_t divisor = 1;
        for (std::int32_t i = 1; i < count; ++i) {
            divisor *= 10;
        }
        Digit(value / divisor);
        for (divisor /= 10; divisor > 0; divisor /= 10) {
            Digit(value / divisor % 10);
        }
    }
    void Separator(std::string_view text) {
        DrawText(font_, text, x_, y_, colour_);
        // One extra unit keeps the next digit off the separator.
        x_ += static_cast<float>(TextWidth(font_, text) + 1);
    }

private:
    // Held by reference, so the font must outlive the pen.
    const TextRenderer& font_;
    float x_;
    float y_;
    fw::PackedColor colour_;
};

}  // namespace

void UiManager::DrawCounterBox(fw::QuadBatch& batch, std::int32_t x, std::int32_t y, std::int32_t value,
                               std::int32_t kind, bool noIcon) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    // Guards the icon table's index. An unknown kind gets no icon but still draws its plus sign,
    // value and suffix.
    const bool knownKind = kind >= 0 && kind < CounterKindCount;
    std::int32_t iconWidth = 0;
    if (!noIcon && knownKind) {
        const fw::IntRect icon = Map.CounterIconRects[static_cast<std::size_t>(kind)];
        // Set before the texture is looked up, so the text keeps its place even when the icon
        // can't be drawn.
        iconWidth = icon.Width;
        if (const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(CounterSheet, InterfaceSet)) {
            batch.DrawToRectangle(sheet, fw::IntRect(x, y, icon.Width, icon.Height), icon, fw::PackedColor::White);
        }
    }
    if (!font) {
        return;
    }
    const char* sign = UsesAltSign(kind) ? CounterAltSignText : CounterSignText;
    // The room is measured from the plus sign for every kind, so numbers line up down a column of
    // mixed signs. With a room of 6 and a sign 4 wide, the sign moves right by 1.
    const std::int32_t signRoom = TextWidth(*font, CounterSignText);
    const std::int32_t signWidth = TextWidth(*font, sign);
    const float textY = static_cast<float>(y - 3);
    const fw::PackedColor colour = Shared.AlertColor;
    // A narrower sign is centred in the room of the wider one.
    DrawText(*font, sign, static_cast<float>(x + iconWidth + (signRoom - signWidth) / 2 + 2), textY, colour);
    font->DrawNumber(value, fw::Vec2f(static_cast<float>(x + iconWidth + signRoom + 4), textY), colour, 1.0f);
    if (kind != UnsuffixedKind) {
        DrawText(*font, CounterSuffixText,
                 static_cast<float>(x + iconWidth + signRoom + NumberWidth(*font, value) + 5), textY, colour);
    }
}

std::int32_t UiManager::MeasureCounterBox(std::int32_t value, std::int32_t kind, bool noIcon) const {
    const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
    // These 3 units and the 2 added with the suffix make up the 5 that the draw puts before the
    // suffix, so a suffixed box ends exactly at the measured width.
    std::int32_t width = 3;
    if (!noIcon && kind >= 0 && kind < CounterKindCount) {
        width += Map.CounterIconRects[static_cast<std::size_t>(kind)].Width;
    }
    if (font) {
        width += TextWidth(*font, CounterSignText) + NumberWidth(*font, value);
        if (kind != UnsuffixedKind) {
            width += TextWidth(*font, CounterSuffixText) + 2;
        }
    }
    return width;
}

void UiManager::DrawCounterRow(fw::QuadBatch& batch, std::int32_t x, std::int32_t y) const {
    const PlayerProfile& profile = PlayerProfile::Instance();
    // Bonuses in percent: 5 a level of stats 1-4, 7 a level of stat 5.
    struct Row {
        std::int32_t kind;
        std::int32_t value;
    };
    // The order here is the order on screen. The last two rows have minus kinds: StatLevel1 at 2
    // reads -10%, StatLevel5 at 3 reads -21%. A stat at level 0 still takes its row.
    const Row rows[] = {
        {0, profile.StatLevel2 * 5}, {1, profile.StatLevel3 * 5}, {2, profile.StatLevel4 * 5},
        {4, profile.StatLevel1 * 5}, {6, profile.StatLevel5 * 7},
    };
    for (const Row& row : rows) {
        DrawCounterBox(batch, x, y, row.value, row.kind, false);
        y += 11;
    }
}

void UiManager::DrawRunTimer(fw::QuadBatch&, bool fullTime) const {
    const PlayerProfile& profile = PlayerProfile::Instance();
    const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
    if (profile.GameMode == TimerlessMode || !GameSettings::Instance().ShowRunTimer() || !font) {
        return;
    }
    // Single precision throughout; milliseconds are truncated, never carried into the next second.
    const float time = fullTime ? profile.DisplayTimer : profile.RunTime;
    // A time of 125.5 gives 2 minutes, 5 seconds and 500 milliseconds, shown as 002:05:500.
    const std::int32_t minutes = fw::TruncateToInt32(time / 60.0f);
    const float secondsPart = std::fmod(time, 60.0f);
    const std::int32_t seconds = fw::TruncateToInt32(secondsPart);
    const std::int32_t milliseconds = fw::TruncateToInt32(std::fmod(secondsPart, 1.0f) * 1000.0f);
    // Centred on x 240 by the width of a fixed template, not of the current digits, so the start
    // doesn't shift as the time runs. The 2 equals the extra unit the pen adds after each of the
    // two separators. A template 50 wide starts at 214.
    const std::int32_t x =
        fw::TruncateToInt32(240.0f - static_cast<float>(TextWidth(*font, TimeTemplateText) + 2) * 0.5f);
    // The full time sits one text line below the stopped run time.
    const std::int32_t y = fullTime ? font->GetLineHeight() / 4 : 0;
    DrawPreciseTime(*font, minutes, seconds, milliseconds, static_cast<float>(x), static_cast<float>(y),
                    fw::PackedColor::White);
}

void UiManager::DrawPreciseTime(const TextRenderer& font, std::int32_t minutes, std::int32_t seconds,
                                std::int32_t milliseconds, float x, float y, fw::PackedColor colour) {
    TimePen pen(font, x, y, colour);
    pen.Digits(std::min(minutes, MaxMinutes), 3);
    pen.Separator(MinutesSeparatorText);
    pen.Digits(seconds, 2);
    pen.Separator(SecondsSeparatorText);
    pen.Digits(milliseconds, 3);
}

void UiManager::DrawMinutesSeconds(const TextRenderer& font, std::int32_t totalSeconds, float x, float y,
                                   fw::PackedColor colour) {
    TimePen pen(font, x, y, colour);
    // From 60000 seconds, which is 1000 minutes, the minutes stay at 999. The seconds still come
    // from the real total, so 60061 shows 999:01.
    pen.Digits(totalSeconds >= 60000 ? MaxMinutes : totalSeconds / 60, 3);
    pen.Separator(ShortSeparatorText);
    pen.Digits(totalSeconds - 60 * (totalSeconds / 60), 2);
}

}  // namespace game
