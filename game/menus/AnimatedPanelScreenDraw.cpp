/*
 * Draws the run-summary screen from top to bottom and, in the same pass, works out which target
 * the pointer is over. Draw clears HoverTarget, gathers the batch, pieces sheet, font and pointer
 * into one DrawContext and hands it to the section methods in a fixed order. The sections take the
 * run's figures from PlayerProfile, captions and labels from section 3 of the text tables, and
 * picture areas from the sprite catalogue or from members of the screen. The scroll bar, the
 * continue prompt and the page arrows write HoverTarget as they are drawn, so a later one
 * overrides an earlier one where their areas overlap.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <limits>
#include <span>
#include <string>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/data/RoomActor.h"
#include "game/interface/UiManager.h"
#include "game/menus/AnimatedPanelScreen.h"
#include "game/menus/GameSettings.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

constexpr std::int32_t ScreenWidth = 480;
// The content column is centred on the screen: (156 + 324) / 2 = 240, half of ScreenWidth. Labels
// are laid out forward from its left edge and values backward from its right edge.
constexpr std::int32_t ContentLeft = 156;
constexpr std::int32_t ContentRight = 324;
constexpr std::int32_t ContentWidth = ContentRight - ContentLeft;
constexpr std::int32_t ScoreRight = 467;
constexpr std::int32_t TitleY = 21;
constexpr std::int32_t FirstRowY = 37;
constexpr std::int32_t RowSpacing = 16;
// The showcase's base line, and the sections below it.
constexpr std::int32_t ShowcaseY = 101;
// With ShowcaseY at 101 these four come to 165, 181, 219 and 238, so moving the showcase shifts
// the sections below it by the same amount.
constexpr std::int32_t UpgradesCaptionY = ShowcaseY + 64;
constexpr std::int32_t UpgradesY = ShowcaseY + 80;
constexpr std::int32_t ClosingCaptionCentreY = ShowcaseY + 118;
constexpr std::int32_t PromptY = ShowcaseY + 137;
constexpr fw::IntPoint2 LeftArrowAt{132, 65};
constexpr fw::IntPoint2 RightArrowAt{342, 65};

// The fraction is dropped because the layout adds and subtracts widths as whole units. The limits
// and the final 1.0f match what DrawText passes, so that a measured text takes up the room
// reserved for it.
std::int32_t TextWidth(const TextRenderer& font, std::string_view text) {
    return fw::TruncateToInt32(font.MeasureString(text, 0, 0, false, TextRenderer::NoLimits, 1.0f).X);
}

std::int32_t NumberWidth(const TextRenderer& font, std::int32_t value) {
    return fw::TruncateToInt32(font.MeasureNumber(value, 1.0f));
}

void DrawText(const TextRenderer& font, std::string_view text, std::int32_t x, std::int32_t y,
              fw::PackedColor colour) {
    font.DrawString(text, fw::Vec2f(static_cast<float>(x), static_cast<float>(y)), TextRenderer::NoLimits, colour,
                    TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
}

void DrawNumber(const TextRenderer& font, std::int32_t value, std::int32_t x, std::int32_t y,
                fw::PackedColor colour) {
    font.DrawNumber(value, fw::Vec2f(static_cast<float>(x), static_cast<float>(y)), colour, 1.0f);
}

// Answers the empty rectangle for an index outside the strip. Callers lean on this: an empty entry
// has no width, so the layout closes up around it, and Piece skips it instead of drawing.
fw::IntRect EntryOf(const FrameStrip& strip, std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < strip.size() ? strip[static_cast<std::size_t>(i)]
                                                                  : fw::IntRect::Empty;
}

// A row of the stat pages: its label, its icon, and for the bonus rows the counter kind and value.
struct StatRow {
    // Id of the label in section 3 of the text tables.
    std::int32_t label;
    // Index into the catalogue's stat icon strip.
    std::int32_t icon;
    // Passed to both the measuring and the drawing of the counter box, which must agree or the box
    // would miss the right edge. The results rows leave kind and value at 0, since DrawResultsRow
    // fetches its own figures.
    std::int32_t kind;
    std::int32_t value;
};

}  // namespace

// Lives for one draw call. Font is a plain pointer that owns nothing, so whoever builds the
// context must keep the font alive; it is null when the catalogue has no font, and DrawSectionRule
// passes null because it draws no text.
struct AnimatedPanelScreen::DrawContext {
    fw::QuadBatch& Batch;
    std::shared_ptr<fw::Texture2DObject> Pieces;
    const TextRenderer* Font;
    std::optional<fw::IntPoint2> Pointer;

    // A piece of the pieces sheet at (x, y), its own size.
    void Piece(const fw::IntRect& source, std::int32_t x, std::int32_t y, fw::PackedColor colour) const {
        if (Pieces && !source.IsEmpty()) {
            Batch.DrawToRectangle(Pieces, fw::IntRect(x, y, source.Width, source.Height), source, colour);
        }
    }
    // The one-texel piece stretched over the area.
    void Fill(const fw::IntRect& texel, const fw::IntRect& area, fw::PackedColor colour) const {
        // A width or height of zero or less draws nothing. The rule and leader lines depend on
        // this when a long caption or label leaves no room between their two ends.
        if (Pieces && area.Width > 0 && area.Height > 0) {
            Batch.DrawToRectangle(Pieces, area, texel, colour);
        }
    }
};

// Overwrites whatever was hovered before, so the last matching call in a draw wins. Without a
// pointer position nothing is ever marked.
void AnimatedPanelScreen::Hover(const DrawContext& context, const fw::IntRect& area, std::int32_t target) {
    if (context.Pointer && area.ContainsPoint(*context.Pointer)) {
        HoverTarget = target;
    }
}

void AnimatedPanelScreen::Draw(fw::QuadBatch& batch) {
    // Cleared before the sections run, otherwise a target would stay hovered after the pointer had
    // left it.
    HoverTarget = NoTarget;
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    // This local shared pointer keeps the font alive for the whole draw, because the context
    // stores just the raw pointer.
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    DrawContext context{batch, catalog.GetTexture(PieceSheet, SheetSet), font.get(), std::nullopt};
    if (const InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice()) {
        context.Pointer = device->GetPointerPosition();
    }
    DrawScoreHeader(context);
    DrawTitle(context);
    DrawStatRows(context);
    DrawShowcase(context);
    DrawUpgrades(context);
    DrawClosingCaption(context);
    DrawContinuePrompt(context);
    DrawPageArrows(context);
}

// Draws a line on both sides of a centred caption, with a cap at the outer end and an end piece
// near the caption. For a caption 100 wide and content 168 wide, outer is (462 - 168) / 2 + 1 =
// 148 and captionLeft is 190. The left half then runs from 148 to 184 and the right half from 296
// to 332, mirrored around 240.
void AnimatedPanelScreen::DrawSectionRule(fw::QuadBatch& batch, std::int32_t captionWidth, std::int32_t section,
                                          std::int32_t width, std::int32_t y) const {
    // The section indexes the cap and end tables, so a number without an entry draws no rule at
    // all.
    if (section < 0 || section >= static_cast<std::int32_t>(RuleCapRects.size())) {
        return;
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const DrawContext context{batch, catalog.GetTexture(PieceSheet, SheetSet), nullptr, std::nullopt};
    const auto n = static_cast<std::size_t>(section);
    const std::int32_t outer = (462 - width) / 2 + 1;
    const std::int32_t captionLeft = (ScreenWidth - captionWidth) / 2;
    const std::int32_t lineY = y + 9;
    // Each half: outer cap, the line, and the inner end 6 units short of the caption.
    const std::int32_t leftInner = captionLeft - 6;
    const std::int32_t rightInner = captionLeft + captionWidth + 6;
    const std::int32_t rightOuter = ScreenWidth - outer;
    const fw::IntRect& leftCap = RuleCapRects[n][0];
    const fw::IntRect& rightCap = RuleCapRects[n][1];
    const fw::IntRect& leftEnd = RuleEndRects[n][0];
    const fw::IntRect& rightEnd = RuleEndRects[n][1];
    // The left cap's height sets the top of all four pieces, so pieces of differing heights would
    // not be centred on the line.
    const std::int32_t pieceY = lineY - leftCap.Height / 2;
    context.Piece(leftCap, outer, pieceY, HighlightColor);
    // The line fills what remains between cap and end piece. If the caption is so wide that this
    // is zero or negative, Fill skips it and just the pieces are drawn.
    context.Fill(PixelRect,
                 fw::IntRect(outer + leftCap.Width, lineY, leftInner - leftEnd.Width - (outer + leftCap.Width), 1),
                 HighlightColor);
    context.Piece(leftEnd, leftInner - leftEnd.Width, pieceY, HighlightColor);
    context.Piece(rightEnd, rightInner, pieceY, HighlightColor);
    context.Fill(PixelRect,
                 fw::IntRect(rightInner + rightEnd.Width, lineY,
                             rightOuter - rightCap.Width - (rightInner + rightEnd.Width), 1),
                 HighlightColor);
    context.Piece(rightCap, rightOuter - rightCap.Width, pieceY, HighlightColor);
}

// Shown only while the profile's selections are active. Both numbers end at ScoreRight and
// everything else is placed leftward from them: a number 20 wide starts at 447, and its icon ends
// one unit before that, at 446.
void AnimatedPanelScreen::DrawScoreHeader(DrawContext& context) const {
    const PlayerProfile& profile = PlayerProfile::Instance();
    if (!profile.SelectionsActive || context.Font == nullptr) {
        return;
    }
    const TextRenderer& font = *context.Font;
    const std::int32_t score = profile.ComputeOptionScore();
    const std::int32_t scoreX = ScoreRight - NumberWidth(font, score);
    DrawNumber(font, score, scoreX, 17, HighlightColor);
    context.Piece(ScoreIconRects[1], scoreX - 1 - ScoreIconRects[1].Width, 17, fw::PackedColor::White);
    const std::int32_t bestX = ScoreRight - NumberWidth(font, profile.BestOptionScore);
    DrawNumber(font, profile.BestOptionScore, bestX, 32, LabelColor);
    const std::int32_t iconX = bestX - 1 - ScoreIconRects[0].Width;
    context.Piece(ScoreIconRects[0], iconX, 34, fw::PackedColor::White);
    const std::string& label = TextTables::Instance().GetSection3Text(26);
    DrawText(font, label, iconX - 5 - TextWidth(font, label), 32, LabelColor);
}

void AnimatedPanelScreen::DrawTitle(DrawContext& context) const {
    if (context.Font == nullptr) {
        return;
    }
    const TextRenderer& font = *context.Font;
    const std::string& title = TextTables::Instance().GetSection3Text(85);
    // RunCount is unsigned. Capping it at the largest signed value before the cast keeps a huge
    // count from turning into a negative number on screen.
    const auto run = static_cast<std::int32_t>(std::min<std::uint32_t>(PlayerProfile::Instance().RunCount, std::numeric_limits<std::int32_t>::max()));
    const std::int32_t titleWidth = TextWidth(font, title);
    const std::int32_t markWidth = TextWidth(font, RunNumberMark);
    // Title, mark and number are centred as one group, so their widths are summed first. The same
    // sum goes to DrawSectionRule, which works out the same left edge and leaves its gap around
    // the whole group.
    const std::int32_t width = titleWidth + markWidth + NumberWidth(font, run);
    const std::int32_t x = (ScreenWidth - width) / 2;
    DrawText(font, title, x, TitleY, HighlightColor);
    DrawText(font, RunNumberMark, x + titleWidth, TitleY, HighlightColor);
    DrawNumber(font, run, x + titleWidth + markWidth, TitleY, HighlightColor);
    DrawSectionRule(context.Batch, width, 0, ContentWidth, TitleY);
}

// Draws the rows of the current page: icon and label on the left, value on the right, and a thin
// leader line filling the space between. The value is drawn before the leader because its width
// decides where the leader stops.
void AnimatedPanelScreen::DrawStatRows(DrawContext& context) const {
    if (context.Font == nullptr) {
        return;
    }
    const TextRenderer& font = *context.Font;
    const PlayerProfile& profile = PlayerProfile::Instance();
    const FrameStrip& icons = SpriteAtlasCatalog::Instance().GetStatIconRects();
    const UiManager& ui = UiManager::Instance();
    // The bonuses in percent: 5 a level of stats 1-4, 7 a level of stat 5.
    const std::array<StatRow, 3> firstBonuses = {
        {{90, 7, 0, profile.StatLevel2 * 5}, {92, 9, 2, profile.StatLevel4 * 5}, {96, 13, 6, profile.StatLevel5 * 7}}};
    const std::array<StatRow, 2> secondBonuses = {
        {{91, 8, 1, profile.StatLevel3 * 5}, {94, 11, 4, profile.StatLevel1 * 5}}};
    const std::array<StatRow, 4> results = {{{86, 1, 0, 0}, {87, 2, 0, 0}, {88, 3, 0, 0}, {89, 4, 0, 0}}};
    // The span refers to the local arrays above and copies nothing, so those arrays must outlive
    // the loop. The results rows are the starting choice, and pages 1 and 2 replace them.
    std::span<const StatRow> rows = results;
    if (Page == 1) {
        rows = firstBonuses;
    } else if (Page == 2) {
        rows = secondBonuses;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const StatRow& row = rows[i];
        const std::int32_t y = FirstRowY + RowSpacing * static_cast<std::int32_t>(i);
        const fw::IntRect icon = EntryOf(icons, row.icon);
        context.Piece(icon, ContentLeft, y + 3, fw::PackedColor::White);
        const std::string& label = TextTables::Instance().GetSection3Text(row.label);
        // The label follows the icon's own width. An icon 11 wide puts it at 156 + 11 + 5 = 172,
        // while a missing icon has width 0 and lets the label move up to 161.
        const std::int32_t labelX = ContentLeft + icon.Width + 5;
        DrawText(font, label, labelX, y, LabelColor);
        std::int32_t leaderEnd = 0;
        if (Page == 0) {
            leaderEnd = DrawResultsRow(context, static_cast<std::int32_t>(i), y);
        } else {
            // Measured first so that the box ends exactly at ContentRight, however many digits the
            // value has.
            const std::int32_t valueX = ContentRight - ui.MeasureCounterBox(row.value, row.kind, true);
            ui.DrawCounterBox(context.Batch, valueX, y, row.value, row.kind, true);
            leaderEnd = valueX - 1;
        }
        const std::int32_t leaderStart = labelX + TextWidth(font, label) + 3;
        // If a long label reaches the value, the width is not positive and Fill leaves the leader
        // out.
        context.Fill(PixelRect, fw::IntRect(leaderStart, y + 10, leaderEnd - leaderStart, 1), LabelColor);
    }
}

// Works leftward from ContentRight, as each item's position depends on the width of what stands to
// its right. The font is used without a check, so the caller must have made sure that there is
// one; DrawStatRows returns early without it.
std::int32_t AnimatedPanelScreen::DrawResultsRow(DrawContext& context, std::int32_t row, std::int32_t y) const {
    const TextRenderer& font = *context.Font;
    const PlayerProfile& profile = PlayerProfile::Instance();
    const FrameStrip& icons = SpriteAtlasCatalog::Instance().GetStatIconRects();
    const std::int32_t iconY = y + 3;
    switch (row) {
        case 0: {
            const float t = profile.RunTime;
            // Splits the time into minutes, seconds and milliseconds, cutting off fractions. A
            // RunTime of 125.5 gives 125.5 / 60 = 2 minutes, a remainder of 5.5 and so 5 seconds,
            // and 0.5 * 1000 = 500 milliseconds.
            const float seconds = std::fmod(t, 60.0f);
            // The width comes from the template text and not from the actual digits, so the time's
            // starting point and the leader's end stay put whatever the time is.
            const std::int32_t width = TextWidth(font, UiManager::TimeTemplateText);
            UiManager::DrawPreciseTime(font, fw::TruncateToInt32(t / 60.0f), fw::TruncateToInt32(seconds),
                                       fw::TruncateToInt32(std::fmod(seconds, 1.0f) * 1000.0f),
                                       static_cast<float>(ContentRight + 1 - width), static_cast<float>(y),
                                       LabelColor);
            return ContentRight - 2 - width;
        }
        case 1: {
            // count, one unit, icon 5.
            const fw::IntRect icon = EntryOf(icons, 5);
            // With an icon 10 wide and a count 12 wide, the icon starts at 314, the count at 314 -
            // 1 - 12 = 301, and the leader ends at 298.
            const std::int32_t iconX = ContentRight - icon.Width;
            const std::int32_t numberX = iconX - 1 - NumberWidth(font, profile.RunTally0);
            DrawNumber(font, profile.RunTally0, numberX, y, LabelColor);
            context.Piece(icon, iconX, iconY, fw::PackedColor::White);
            return numberX - 3;
        }
        case 2: {
            // first count, icon 14, one unit, separator, one unit, second count, one unit, icon 0.
            const fw::IntRect last = EntryOf(icons, 0);
            const fw::IntRect middle = EntryOf(icons, 14);
            // Each x is derived from the one to its right, so the order of these five lines
            // matters. A wider second count pushes the separator, the middle icon and the first
            // count left together.
            const std::int32_t lastX = ContentRight - last.Width;
            const std::int32_t secondX = lastX - 1 - NumberWidth(font, profile.RunTally2);
            const std::int32_t separatorX = secondX - 1 - TextWidth(font, FirstSeparatorText);
            const std::int32_t middleX = separatorX - 1 - middle.Width;
            const std::int32_t firstX = middleX - NumberWidth(font, profile.RunTally1);
            DrawNumber(font, profile.RunTally1, firstX, y, LabelColor);
            context.Piece(middle, middleX, iconY, fw::PackedColor::White);
            DrawText(font, FirstSeparatorText, separatorX, y, HighlightColor);
            DrawNumber(font, profile.RunTally2, secondX, y, LabelColor);
            context.Piece(last, lastX, iconY, fw::PackedColor::White);
            return firstX - 3;
        }
        default: {
            // first count, separator, two units, second count; the group ends one unit further right.
            const std::int32_t secondX = ContentRight + 1 - NumberWidth(font, profile.RunTally4);
            const std::int32_t separatorX = secondX - 2 - TextWidth(font, SecondSeparatorText);
            const std::int32_t firstX = separatorX - NumberWidth(font, profile.RunTally3);
            DrawNumber(font, profile.RunTally3, firstX, y, LabelColor);
            DrawText(font, SecondSeparatorText, separatorX, y, LabelColor);
            DrawNumber(font, profile.RunTally4, secondX, y, LabelColor);
            return firstX - 3;
        }
    }
}

// Draws the unlocked record or figure in its frame, then the caption, name and description. A
// record takes precedence over a figure. With neither, the section is left out entirely, including
// its caption and rule.
void AnimatedPanelScreen::DrawShowcase(DrawContext& context) {
    if (ShowcaseRecord == nullptr && ShowcaseMode == 0) {
        return;
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    // The run mode picks both the frame here and the figure's sheet further down, so the two
    // follow the same numbering.
    const std::int32_t runMode = PlayerProfile::Instance().GameMode;
    const fw::IntRect frame = EntryOf(catalog.GetShowcaseFrameRects(), runMode);
    // A run mode past the frames shows no frame and nothing in it.
    if (!frame.IsEmpty()) {
        // The frame stands outside the content column, with its right edge touching ContentLeft,
        // so it takes no room from the texts.
        const std::int32_t frameX = ContentLeft - frame.Width;
        const std::int32_t frameY = ShowcaseY + 3;
        context.Piece(frame, frameX, frameY, fw::PackedColor::White);
        if (ShowcaseRecord != nullptr) {
            // The record gets the centre of the frame as its position, in contrast to the figure
            // below, which is placed from the frame's top left corner plus its own offset.
            ShowcaseRecord->DrawIcon(context.Batch, fw::Vec2f(static_cast<float>(frameX + frame.Width / 2),
                                                               static_cast<float>(frameY + frame.Height / 2)));
        } else if (ShowcaseMode > 0 && ShowcaseMode < FigureCount) {
            const auto mode = static_cast<std::size_t>(ShowcaseMode);
            const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(runMode, FigureSet);
            const std::vector<fw::IntRect>& frames = FigureFrames[mode];
            // The frame index is checked against this figure's own list, because the figures each
            // have their own set of frames and an empty list must draw nothing.
            if (sheet && FigureFrame >= 0 && static_cast<std::size_t>(FigureFrame) < frames.size()) {
                const fw::IntRect& source = frames[static_cast<std::size_t>(FigureFrame)];
                context.Batch.DrawToRectangle(sheet,
                                              fw::IntRect(frameX + FigureOffsets[mode].X, frameY + FigureOffsets[mode].Y,
                                                          source.Width, source.Height),
                                              source, fw::PackedColor::White);
            }
        }
    }
    if (context.Font == nullptr) {
        return;
    }
    const TextRenderer& font = *context.Font;
    const std::string& caption = TextTables::Instance().GetSection3Text(97);
    const std::int32_t captionWidth = TextWidth(font, caption);
    DrawText(font, caption, (ScreenWidth - captionWidth) / 2, ShowcaseY, HighlightColor);
    DrawSectionRule(context.Batch, captionWidth, 1, ContentWidth, ShowcaseY);

    const auto [nameId, descriptionId] = ShowcaseTextIds();
    const std::string& name = ShowcaseText(nameId);
    const fw::Vec2f namePosition(static_cast<float>(ContentLeft), static_cast<float>(ShowcaseY + 16));
    font.DrawStringGetBounds(context.Batch, name, namePosition, TextRenderer::NoLimits, catalog.GetDarkColour(),
                             TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
    font.DrawString(name, namePosition, TextRenderer::NoLimits, HighlightColor, TextRenderer::AlignLeft, -1.0f, 0.0f,
                    1.0f);

    // One scroll line is a quarter of the font's reported line height. A reported 64 gives 16, so
    // the visible area is 2 * 16 = 32 high, and ScrollLine 2 shifts the text by 32.
    const std::int32_t line = font.GetLineHeight() / 4;
    const std::string& description = ShowcaseText(descriptionId);
    // A description that scrolls is narrowed from 168 to 159, so that its text does not run under
    // the bar.
    const std::int32_t width = ScrollLimit > 0 ? ScrollingDescriptionWidth : DescriptionWidth;
    const std::int32_t top = ShowcaseY + 32;
    font.DrawString(description, fw::Vec2f(static_cast<float>(ContentLeft), static_cast<float>(top)),
                    fw::Vec2f(static_cast<float>(width), static_cast<float>(VisibleLines * line)),
                    fw::PackedColor::White, TextRenderer::AlignLeft, -1.0f, static_cast<float>(ScrollLine * line),
                    1.0f);
    // The line height divides the measured height below, so a zero must be kept out. The
    // description is measured at the narrower width, the one it was just drawn with, to count the
    // same wrapped lines.
    if (ScrollLimit > 0 && line > 0) {
        const float height =
            font.MeasureString(description, 0, 0, false, fw::Vec2f(ScrollingDescriptionWidth, 0.0f), 1.0f).Y;
        DrawScrollBar(context, top, height / static_cast<float>(line));
    }
}

// Draws the bar against the right edge of the content column and marks its arrows as pointer
// targets. The last parameter is a count of text lines, not a height in units.
void AnimatedPanelScreen::DrawScrollBar(DrawContext& context, std::int32_t top, float descriptionLines) {
    const fw::IntRect& up = ScrollBarRects[0];
    const fw::IntRect& track = ScrollBarRects[1];
    const fw::IntRect& down = ScrollBarRects[2];
    const fw::IntRect upArea(ContentRight - up.Width, top, up.Width, up.Height);
    const fw::IntRect downArea(ContentRight - down.Width, top + up.Height + track.Height, down.Width, down.Height);
    // An arrow is a target only while there is something to scroll to in its direction. Its area
    // is wider than the picture: 10 units on both sides, 15 away from the track and 5 towards it.
    if (ScrollLine >= 1) {
        Hover(context, fw::IntRect(upArea.X - 10, upArea.Y - 15, upArea.Width + 20, upArea.Height + 20),
              ScrollUpTarget);
    }
    if (ScrollLine < ScrollLimit) {
        Hover(context, fw::IntRect(downArea.X - 10, downArea.Y - 5, downArea.Width + 20, downArea.Height + 20),
              ScrollDownTarget);
    }
    // Reads HoverTarget, so it has to be called after both Hover calls above. White marks the
    // hovered arrow, the highlight colour one that can still scroll, and the label colour one at
    // its limit.
    const auto arrowColour = [&](std::int32_t target, bool canAct) {
        return HoverTarget == target ? fw::PackedColor::White : canAct ? HighlightColor : LabelColor;
    };
    context.Piece(up, upArea.X, upArea.Y, arrowColour(ScrollUpTarget, ScrollLine > 0));
    context.Piece(track, ContentRight - track.Width, top + up.Height, LabelColor);
    context.Piece(down, downArea.X, downArea.Y, arrowColour(ScrollDownTarget, ScrollLine < ScrollLimit));
    // The thumb moves one length per two lines; at the end it reaches the track's foot.
    const std::int32_t length = fw::TruncateToInt32(2.0f / descriptionLines * 11.0f);
    const std::int32_t thumbY = top + 2 + up.Height + (ScrollLine / 2) * length;
    const std::int32_t thumbHeight = ScrollLine >= ScrollLimit ? top + 13 + up.Height - thumbY : length;
    context.Fill(PixelRect, fw::IntRect(ContentRight - track.Width + 2, thumbY, 3, thumbHeight), HighlightColor);
}

// Caption and rule are drawn even when no upgrade is held; just the row of icons is then missing.
void AnimatedPanelScreen::DrawUpgrades(DrawContext& context) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    if (context.Font != nullptr) {
        const std::string& caption = TextTables::Instance().GetSection3Text(98);
        const std::int32_t captionWidth = TextWidth(*context.Font, caption);
        DrawText(*context.Font, caption, (ScreenWidth - captionWidth) / 2, UpgradesCaptionY, HighlightColor);
        DrawSectionRule(context.Batch, captionWidth, 2, ContentWidth, UpgradesCaptionY);
    }
    const PlayerProfile& profile = PlayerProfile::Instance();
    const FrameStrip& icons = catalog.GetRunFlagIcons();
    const std::vector<std::int32_t>& orders = profile.GetRunFlagLevels();
    // A flag without an entry in the list gets -1 and therefore sorts ahead of flags whose order
    // is zero or more.
    const auto orderOf = [&](std::int32_t flag) {
        return static_cast<std::size_t>(flag) < orders.size() ? orders[static_cast<std::size_t>(flag)] : -1;
    };
    std::int32_t count = 0;
    std::int32_t width = 0;
    for (std::int32_t flag = 0; flag < PlayerProfile::RunFlagCount; ++flag) {
        if (profile.IsRunFlagHeld(flag)) {
            // The first held flag's icon sets the slot width for the whole row, so the row is
            // evenly spaced only if the icons are equally wide.
            width = count == 0 ? EntryOf(icons, flag).Width : width;
            ++count;
        }
    }
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(FlagSheet, SheetSet);
    if (count == 0 || !sheet) {
        return;
    }
    // Every slot has a gap of 3 after it, the last one too. Four icons 16 wide take 19 * 4 = 76,
    // so the row starts at (480 - 76) / 2 = 202.
    const std::int32_t start = (ScreenWidth - (width + 3) * count) / 2;
    for (std::int32_t flag = 0; flag < PlayerProfile::RunFlagCount; ++flag) {
        if (!profile.IsRunFlagHeld(flag)) {
            continue;
        }
        // Placed by acquisition order; a flag granted again keeps the row closed up.
        std::int32_t place = 0;
        // A flag's place is the number of held flags that come before it. Equal orders are settled
        // by flag number, which gives every held flag a place of its own. Held flags 2, 5 and 7
        // with orders 4, 1 and 4 get places 1, 0 and 2.
        for (std::int32_t other = 0; other < PlayerProfile::RunFlagCount; ++other) {
            if (other != flag && profile.IsRunFlagHeld(other) &&
                (orderOf(other) < orderOf(flag) || (orderOf(other) == orderOf(flag) && other < flag))) {
                ++place;
            }
        }
        const fw::IntRect icon = EntryOf(icons, flag);
        // An upgrade without an icon still counts towards the places, so its slot stays blank and
        // the others do not move.
        if (!icon.IsEmpty()) {
            context.Batch.DrawToRectangle(sheet, fw::IntRect(start + (width + 3) * place, UpgradesY, icon.Width,
                                                             icon.Height),
                                          icon, fw::PackedColor::White);
        }
    }
}

// The caption is a picture chosen by language, not text, so it needs no font. It is centred on its
// line by its own height: one 20 high starts at 219 - 10 = 209.
void AnimatedPanelScreen::DrawClosingCaption(DrawContext& context) const {
    const std::int32_t language = GameSettings::Instance().Language();
    if (language < 0 || language >= LanguageCount) {
        return;
    }
    const fw::IntRect& caption = ClosingCaptionRects[static_cast<std::size_t>(language)];
    context.Piece(caption, (ScreenWidth - caption.Width) / 2, ClosingCaptionCentreY - caption.Height / 2,
                  fw::PackedColor::White);
}

void AnimatedPanelScreen::DrawContinuePrompt(DrawContext& context) {
    UiManager& ui = UiManager::Instance();
    const std::string& label = TextTables::Instance().GetSection3Text(99);
    const std::int32_t width = ui.MeasureButtonPrompt(0, label, false);
    // The x passed is half the measured width to the right of the screen's centre, so the
    // measuring call must be given the same button and label as the drawing call.
    const auto [drawn, hovered] =
        ui.DrawButtonPrompt(context.Batch, ScreenWidth / 2 + width / 2, PromptY, 0, label, context.Pointer, false, false);
    static_cast<void>(drawn);
    if (hovered) {
        HoverTarget = ContinueTarget;
    }
}

// Runs last in Draw, so an arrow's area wins over any target marked earlier.
void AnimatedPanelScreen::DrawPageArrows(DrawContext& context) {
    const std::array<fw::IntPoint2, 2> places = {LeftArrowAt, RightArrowAt};
    for (std::size_t side = 0; side < places.size(); ++side) {
        const fw::IntRect& normal = ArrowRects[side][0];
        const fw::IntRect arrow(places[side].X, places[side].Y, normal.Width, normal.Height);
        // The picture changes only when the pointer is on the arrow itself, while the target
        // covers the larger area below. The pointer can therefore select an arrow that is still
        // drawn in its normal look.
        const bool over = context.Pointer && arrow.ContainsPoint(*context.Pointer);
        // The left arrow's area reaches 6 units either side; the right one's 12 to the right.
        const fw::IntRect area = side == 0 ? fw::IntRect(arrow.X - 6, arrow.Y - 30, arrow.Width + 12, arrow.Height + 60)
                                           : fw::IntRect(arrow.X, arrow.Y - 30, arrow.Width + 12, arrow.Height + 60);
        Hover(context, area, side == 0 ? PreviousPageTarget : NextPageTarget);
        context.Piece(ArrowRects[side][over ? 1 : 0], arrow.X, arrow.Y, fw::PackedColor::White);
    }
}

}  // namespace game
