// The codex over the dimmed play: title, header rule, prompts, the page of the level and its header.
// The draw also feeds the pointer back: hovering a row, cell or achievement with a moved pointer
// selects it, and the prompts and arrows under the pointer are recorded for the next update.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/ScreenTransition.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/data/TemplateA.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateB.h"
#include "game/data/TemplateBDatabase.h"
#include "game/floors/Floor.h"
#include "game/interface/ActiveInput.h"
#include "game/interface/CatalogEntryLocation.h"
#include "game/interface/CodexSupport.h"
#include "game/interface/HudPieces.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GameSettings.h"
#include "game/services/AchievementTracker.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

using namespace codex;
using fw::IntRect;
using fw::PackedColor;

constexpr std::int32_t ScreenWidth = 480;
constexpr std::int32_t ScreenHeight = 270;
constexpr std::int32_t FillSheet = 0;
constexpr std::int32_t PieceSheet = 2;
constexpr std::int32_t IconSheet = 3;
constexpr std::size_t CodexTitleEntry = 11;
constexpr std::size_t UnseenMarkEntry = 6;
constexpr std::int32_t RuleY = 64;
constexpr std::int32_t ListX = 90;
constexpr std::int32_t MenuWidth = 300;
constexpr std::int32_t CollectibleWidth = 115;
// The one-unit leader of the statistics rows.
constexpr IntRect LeaderPixel(1325, 198, 1, 1);
// The separator of the collectible entry counter and of the statistics pair.
constexpr std::string_view CounterSeparator = "/";

std::shared_ptr<TextRenderer> Font() { return SpriteAtlasCatalog::Instance().GetFont(); }

std::int32_t TextWidth(const TextRenderer& font, std::string_view text) {
    return fw::TruncateToInt32(font.MeasureString(text, 0, 0, false, TextRenderer::NoLimits, 1.0f).X);
}

void DrawText(const TextRenderer& font, std::string_view text, std::int32_t x, std::int32_t y, PackedColor colour,
              float wrap = 0.0f, float reveal = -1.0f) {
    font.DrawString(text, fw::Vec2f(static_cast<float>(x), static_cast<float>(y)), fw::Vec2f(wrap, 0.0f), colour,
                    TextRenderer::AlignLeft, reveal, 0.0f, 1.0f);
}

void DrawTextRightAligned(const TextRenderer& font, std::string_view text, std::int32_t right, std::int32_t y,
                          PackedColor colour) {
    DrawText(font, text, right - TextWidth(font, text), y, colour);
}

// Backdrop boxes in a colour behind the text, then the text in the dark ink.
void DrawPlate(fw::QuadBatch& batch, const TextRenderer& font, std::string_view text, std::int32_t x, std::int32_t y,
               PackedColor colour) {
    const fw::Vec2f at(static_cast<float>(x), static_cast<float>(y));
    font.DrawStringGetBounds(batch, text, at, TextRenderer::NoLimits, colour, TextRenderer::AlignLeft, -1.0f, 0.0f,
                             1.0f);
    DrawText(font, text, x, y, SpriteAtlasCatalog::Instance().GetDarkColour());
}

IntRect EntryOf(const FrameStrip& strip, std::size_t i) { return i < strip.size() ? strip[i] : IntRect(); }

// A rectangle grown by the given units on each side.
IntRect Grown(const IntRect& r, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    return IntRect(r.X - left, r.Y - top, r.Width + left + right, r.Height + top + bottom);
}

bool Inside(const std::optional<fw::IntPoint2>& pointer, const IntRect& area) {
    return pointer.has_value() && area.ContainsPoint(*pointer);
}

PackedColor Transparent() { return PackedColor::FromRgbaBytes(0, 0, 0, 0); }

std::int32_t Clamped(std::uint32_t value) {
    return static_cast<std::int32_t>(std::min<std::uint32_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// The width of DrawMinutesSeconds's two fields: three digits, the separator one unit on, two digits.
std::int32_t MeasureMinutesSeconds(const TextRenderer& font, std::int32_t totalSeconds) {
    const auto digits = [&font](std::int32_t value, std::int32_t count) {
        std::int32_t divisor = 1;
        for (std::int32_t i = 1; i < count; ++i) {
            divisor *= 10;
        }
        std::int32_t width = fw::TruncateToInt32(font.MeasureNumber(value / divisor, 1.0f));
        for (divisor /= 10; divisor > 0; divisor /= 10) {
            width += fw::TruncateToInt32(font.MeasureNumber(value / divisor % 10, 1.0f));
        }
        return width;
    };
    return digits(totalSeconds >= 60000 ? 999 : totalSeconds / 60, 3) + TextWidth(font, UiManager::ShortSeparatorText) +
           1 + digits(totalSeconds % 60, 2);
}

}  // namespace

void UiManager::DrawEntryList(fw::QuadBatch& batch) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<TextRenderer> font = Font();
    const std::shared_ptr<fw::Texture2DObject> pieces = catalog.GetTexture(PieceSheet, InterfaceSet);
    const std::int32_t s = Codex.CodexSlide;

    hud::DrawPiece(batch, catalog.GetTexture(FillSheet, InterfaceSet), IntRect(0, 0, ScreenWidth, ScreenHeight),
                   catalog.GetSolidTexel1(), catalog.GetDarkColour() * 0.85f);
    const std::optional<fw::IntPoint2> pointer =
        Floor::Instance().IsPanelPointerOff() ? std::nullopt : activeinput::Pointer();

    // The title piece of the settings' language, and the caption beside it.
    const auto& titles = catalog.GetLanguageLabelFrames();
    const auto language = static_cast<std::size_t>(std::max(GameSettings::Instance().Language(), 0));
    const IntRect title = language < titles.size() ? EntryOf(titles[language], CodexTitleEntry) : IntRect();
    hud::DrawPieceAt(batch, pieces, ListX + s, 61 - title.Height, title, PackedColor::White);
    if (font) {
        DrawText(*font, Codex.CodexCaption, 93 + s + title.Width, 62 - title.Height, Shared.AlertColor);
    }

    const FrameStrip& frames = catalog.GetOptionsFrames();
    const IntRect ruleLeft = EntryOf(frames, 0);
    const IntRect ruleMiddle = EntryOf(frames, 1);
    const IntRect ruleRight = EntryOf(frames, 2);
    const std::int32_t ruleStart = 88 + s + ruleLeft.Width;
    const std::int32_t ruleEnd = 392 + s - ruleRight.Width;
    hud::DrawPieceAt(batch, pieces, 88 + s, RuleY, ruleLeft, Shared.AccentColor);
    hud::DrawPiece(batch, pieces, IntRect(ruleStart, RuleY, ruleEnd - ruleStart, ruleMiddle.Height), ruleMiddle,
                   Shared.AccentColor);
    hud::DrawPieceAt(batch, pieces, ruleEnd, RuleY, ruleRight, Shared.AccentColor);

    const bool touch = activeinput::IsTouchPlay();
    const TextTables& texts = TextTables::Instance();
    const std::int32_t promptY = (touch ? 69 : 67) + ruleLeft.Height;
    const auto [closeWidth, closeHovered] =
        DrawButtonPrompt(batch, 390 + s, promptY, 1, texts.GetSection1Text(56), pointer, false, false);
    Shared.Panels.PanelCloseHovered = closeHovered;
    Codex.CodexConfirmHovered = false;

    const std::int32_t level = Codex.CodexLevel;
    const bool collectibleCycles = level == 1 && OwnsCollectible(Codex.CodexCursor) &&
                                   DialogueBox::Instance().GetItemLineCount(Codex.CodexCursor) >= 2;
    const bool confirmShown = level == 0 || (level == 2 && !Codex.CodexDetailOpen) || collectibleCycles;
    if (confirmShown && (!touch || level == 1 || HasPhysicalInput())) {
        const std::string_view label = level == 1 ? texts.GetSection3Text(40) : texts.GetSection1Text(58);
        Codex.CodexConfirmHovered =
            DrawButtonPrompt(batch, 387 + s - closeWidth, promptY, 0, label, pointer, false, false).second;
    }

    // The first slide step blinks the page out.
    if (s != SlideIn && s != SlideBack) {
        Codex.CodexPrevArrowHovered = Codex.CodexNextArrowHovered = false;
        switch (level) {
            case 0:
                for (std::int32_t id = 0; id < MenuRows; ++id) {
                    DrawEntryListRow(batch, pieces, ListX + s, MenuWidth, id, id, pointer);
                }
                break;
            case 1: DrawCodexCollectibles(batch, s, pointer); break;
            case 2: DrawCodexCatalogue(batch, s, pointer); break;
            case 3: DrawCodexAchievements(batch, s, pointer); break;
            case 4: DrawCodexStatistics(batch, s); break;
            default: break;
        }
        DrawCodexHeader(batch, s);
    }
    if (pointer) {
        Shared.Panels.LastPointerPosition = *pointer;
    }
}

void UiManager::DrawCodexHeader(fw::QuadBatch& batch, std::int32_t s) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const PlayerProfile& profile = PlayerProfile::Instance();
    const TextTables& texts = TextTables::Instance();
    const std::int32_t level = Codex.CodexLevel;
    const std::int32_t o = level == 3 ? 129 : 0;
    const PackedColor dark = catalog.GetDarkColour();
    const std::shared_ptr<fw::Texture2DObject> pieces = catalog.GetTexture(PieceSheet, InterfaceSet);
    hud::DrawPiece(batch, catalog.GetTexture(FillSheet, InterfaceSet), IntRect(97 + o + s, 71, 286 - o, 14),
                   catalog.GetSolidTexel1(), Shared.AlertColor);
    const IntRect icon = Codex.CodexRowIconRects[level == 0 ? 2 : 3];
    hud::DrawPieceAt(batch, pieces, 102 + o + s, 74, icon, dark);
    const std::shared_ptr<TextRenderer> font = Font();
    if (!font) {
        return;
    }
    std::string_view title;
    std::string_view progress;
    switch (level) {
        case 0:
            title = texts.GetSection3Text(30);
            progress = profile.CompletionText;
            break;
        case 1:
            title = texts.GetSection3Text(32);
            progress = profile.CollectibleText;
            break;
        case 2:
            title = CatalogEntryLocation(Codex.CodexCursor).Title();
            progress = profile.DiscoveryText;
            break;
        case 3:
            title = texts.GetSection3Text(44);
            progress = profile.AchievementText;
            break;
        default: title = texts.GetSection3Text(46); break;
    }
    DrawText(*font, title, 107 + o + s + icon.Width, 71, dark);
    if (!progress.empty()) {
        DrawTextRightAligned(*font, progress, 377 + s, 71, dark);
    }
}

void UiManager::DrawEntryListRow(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                                 std::int32_t x, std::int32_t width, std::int32_t row, std::int32_t id,
                                 std::optional<fw::IntPoint2> pointer) {
    if (row < 0 || row >= ListRows) {
        return;
    }
    const bool menu = Codex.CodexLevel == 0;
    const IntRect rect = menu ? IntRect(x + 36, 25 * row + 98, width - 47, 15) : IntRect(x, 16 * row + 98, width, 15);
    const std::int32_t reach = menu ? Codex.CodexRowIconRects[0].Width + 4 : 0;
    if (Inside(pointer, Grown(rect, reach, 0, 0, 0))) {
        Codex.CodexConfirmHovered = true;
        if (*pointer != Shared.Panels.LastPointerPosition) {
            SelectByPointer(*this, id);
        }
    }

    const bool owned = menu || OwnsCollectible(id);
    const bool selected = id == Codex.CodexCursor;
    PackedColor colour = owned ? Shared.AccentColor : Shared.AlertColor;
    if (selected) {
        colour = Codex.CodexHighlightFrame != 0 ? Transparent() : Codex.InkColor;
    }
    const std::int32_t y = rect.Y;
    const FrameStrip& bar = SpriteAtlasCatalog::Instance().GetRowBarRects();
    if (selected && Codex.CodexHighlightFrame != 1 && bar.size() >= 3) {
        const IntRect cap = bar[0];
        std::int32_t grow = 0;
        std::int32_t lift = 0;
        std::int32_t taller = 0;
        if (Codex.CodexHighlightFrame == 2) {
            grow = 4;
            lift = -2;
            taller = -4;
        } else if (Codex.CodexHighlightFrame == 3) {
            grow = -1;
            lift = 1;
            taller = 2;
        }
        const std::int32_t by = y - lift;
        const std::int32_t bh = cap.Height + taller;
        const std::int32_t bx = rect.X;
        const std::int32_t bw = rect.Width;
        hud::DrawPiece(batch, texture, IntRect(bx + 7 - grow, by, cap.Width, bh), cap, PackedColor::White);
        hud::DrawPiece(batch, texture, IntRect(bx + cap.Width + 6 - grow, by, bw - cap.Width - 17 + 2 * grow, bh),
                       bar[1], PackedColor::White);
        hud::DrawPiece(batch, texture, IntRect(bx + bw - 11 + grow, by, bar[2].Width, bh), bar[2], PackedColor::White);
    }

    const TextTables& texts = TextTables::Instance();
    const std::shared_ptr<TextRenderer> font = Font();
    if (menu) {
        hud::DrawPieceAt(batch, texture, x + 19, y - 1, Codex.CodexRowIconRects[selected ? 1 : 0], PackedColor::White);
        if (!font) {
            return;
        }
        static constexpr std::int32_t MenuTexts[MenuRows] = {31, 33, 43, 45};
        DrawText(*font, texts.GetSection3Text(MenuTexts[std::clamp(id, 0, MenuRows - 1)]), x + 48, y, colour);
        const PlayerProfile& profile = PlayerProfile::Instance();
        const std::string* progress = id == 0   ? &profile.CollectibleText
                                      : id == 1 ? &profile.DiscoveryText
                                      : id == 2 ? &profile.AchievementText
                                                : nullptr;
        if (progress != nullptr && !progress->empty()) {
            DrawTextRightAligned(*font, *progress, x + width - 34, y, colour);
        }
        return;
    }
    const IntRect icon = Codex.CodexRowIconRects[owned ? 4 : 5];
    hud::DrawPieceAt(batch, texture, x + 18, y + 3, icon, colour);
    if (font) {
        DrawText(*font, owned ? texts.GetSection6Text(92 + id) : texts.GetSection6Text(91), x + 25 + icon.Width, y,
                 colour);
    }
}

void UiManager::DrawCodexCollectibles(fw::QuadBatch& batch, std::int32_t s, std::optional<fw::IntPoint2> pointer) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> pieces = catalog.GetTexture(PieceSheet, InterfaceSet);
    for (std::int32_t id = 0; id < CollectibleCount; ++id) {
        DrawEntryListRow(batch, pieces, ListX + s, CollectibleWidth, id + Codex.CodexListScroll, id, pointer);
    }

    // The arrows light while rows are hidden that way.
    const FrameStrip& arrows = catalog.GetArrowGlyphs();
    const IntRect upArrow = EntryOf(arrows, 2);
    const IntRect downArrow = EntryOf(arrows, 3);
    const IntRect upAt(ListX + s + (CollectibleWidth - upArrow.Width) / 2, 91, upArrow.Width, upArrow.Height);
    const IntRect downAt(ListX + s + (CollectibleWidth - downArrow.Width) / 2, 194, downArrow.Width, downArrow.Height);
    Codex.CodexPrevArrowHovered = Inside(pointer, Grown(upAt, 36, 8, 36, 4));
    Codex.CodexNextArrowHovered = Inside(pointer, Grown(downAt, 36, 2, 36, 10));
    const auto arrowColour = [&](bool hovered, bool more) {
        return hovered ? PackedColor::White : more ? Shared.AccentColor : Shared.AlertColor;
    };
    hud::DrawPiece(batch, pieces, upAt, upArrow, arrowColour(Codex.CodexPrevArrowHovered, Codex.CodexListScroll < 0));
    hud::DrawPiece(batch, pieces, downAt, downArrow,
                   arrowColour(Codex.CodexNextArrowHovered, CollectibleCount + Codex.CodexListScroll > ListRows));
    hud::DrawPieceAt(batch, pieces, 202 + s, 95, Codex.CodexDividerRect, PackedColor::White);

    const std::shared_ptr<TextRenderer> font = Font();
    if (!font) {
        return;
    }
    const TextTables& texts = TextTables::Instance();
    const std::int32_t k = Codex.CodexCursor;
    if (!OwnsCollectible(k)) {
        DrawPlate(batch, *font, texts.GetSection3Text(41), 213 + s, 98, Shared.AlertColor);
        DrawText(*font, texts.GetSection3Text(42), 213 + s, 114, Shared.AlertColor, 216.0f, Codex.CodexRevealTimer);
        return;
    }
    const std::string_view name = texts.GetSection6Text(107 + k);
    DrawPlate(batch, *font, name, 213 + s, 98, Shared.AccentColor);
    // The collectible's picture by its place in its group of five.
    struct Picture {
        std::int32_t table;
        std::int32_t entry;
        std::int32_t shift;
    };
    static constexpr Picture Pictures[5] = {{0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {5, 1, 1}, {6, 0, 0}};
    const Picture& picture = Pictures[k % 5];
    const IntRect source = ScreenTransition::Instance().GetTitleCardIcon(picture.table, picture.entry);
    hud::DrawPieceAt(batch, catalog.GetTexture(ScreenTransition::TitleSheet, ScreenTransition::SheetSet),
                     219 + s + TextWidth(*font, name) + picture.shift, 101, source, PackedColor::White);
    DrawText(*font, DialogueBox::Instance().GetLineText(k, Codex.CodexEntryPage), 213 + s, 114, Shared.AccentColor,
             171.0f, Codex.CodexRevealTimer);
    const std::int32_t entries = DialogueBox::Instance().GetItemLineCount(k);
    if (entries >= 2) {
        // "page / count", right-aligned, each piece one unit from the next.
        const std::int32_t countWidth = fw::TruncateToInt32(font->MeasureNumber(entries, 1.0f));
        const std::int32_t pageWidth = fw::TruncateToInt32(font->MeasureNumber(Codex.CodexEntryPage + 1, 1.0f));
        std::int32_t x = 384 + s - countWidth;
        font->DrawNumber(entries, fw::Vec2f(static_cast<float>(x), 184.0f), Shared.AccentColor, 1.0f);
        x -= 1 + TextWidth(*font, CounterSeparator);
        DrawText(*font, CounterSeparator, x, 184, Shared.AccentColor);
        x -= 1 + pageWidth;
        font->DrawNumber(Codex.CodexEntryPage + 1, fw::Vec2f(static_cast<float>(x), 184.0f), Shared.AccentColor, 1.0f);
        DrawTextRightAligned(*font, texts.GetSection3Text(39), x - 1, 184, Shared.AccentColor);
    }
}

void UiManager::DrawCodexCatalogue(fw::QuadBatch& batch, std::int32_t s, std::optional<fw::IntPoint2> pointer) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> pieces = catalog.GetTexture(PieceSheet, InterfaceSet);
    const FrameStrip& frames = catalog.GetOptionsFrames();
    const IntRect unseen = EntryOf(frames, UnseenMarkEntry);
    TemplateBDatabase& groups = TemplateBDatabase::Instance();
    TemplateADatabase& templates = TemplateADatabase::Instance();
    // A record draws its own portrait centred on a point; slots past the databases draw nothing.
    const auto drawPortrait = [&](const CatalogEntryLocation& at, fw::Vec2f centre) {
        if (at.Group <= 2) {
            if (at.EntryIndex < groups.Count(at.Group)) {
                groups.Get(at.Group, at.EntryIndex).DrawDisplay(batch, centre);
            }
        } else if (at.EntryIndex < templates.Count()) {
            templates.Get(at.EntryIndex).DrawIcon(batch, centre);
        }
    };

    const CatalogEntryLocation at(Codex.CodexCursor);
    const bool detail = Codex.CodexDetailOpen && !at.IsEmpty();
    if (!detail) {
        const IntRect frame = at.Frame;
        const std::int32_t pitchX = frame.Width + 2;
        const std::int32_t pitchY = frame.Height + 2;
        const std::int32_t gx = ListX + s + (302 - at.Columns * pitchX) / 2;
        const std::int32_t gy = 85 + (117 - at.Rows * pitchY) / 2;
        for (std::int32_t c = 0; c < at.Columns; ++c) {
            for (std::int32_t r = 0; r < at.Rows; ++r) {
                const std::int32_t inGroup = (at.Page * at.Rows + r) * at.Columns + c;
                if (inGroup >= at.GroupSize) {
                    continue;
                }
                const std::int32_t slot = at.FirstIndex + inGroup;
                const CatalogEntryLocation cell(slot);
                if (cell.IsEmpty()) {
                    continue;
                }
                const IntRect area(gx + pitchX * c, gy + pitchY * r, frame.Width, frame.Height);
                if (Inside(pointer, area) && *pointer != Shared.Panels.LastPointerPosition) {
                    SelectByPointer(*this, slot);
                }
                const std::int32_t state = cell.State();
                const bool selected = slot == Codex.CodexCursor;
                const PackedColor colour = selected         ? PackedColor::White
                                           : state == 2     ? Shared.AccentColor
                                                            : Shared.AlertColor;
                hud::DrawPiece(batch, pieces, area, frame, colour);
                const fw::Vec2f centre(static_cast<float>(area.X + area.Width / 2),
                                       static_cast<float>(area.Y + area.Height / 2));
                if (state >= 1) {
                    drawPortrait(cell, centre);
                } else {
                    hud::DrawPieceAt(batch, pieces, area.X + (area.Width - unseen.Width) / 2,
                                     area.Y + (area.Height - unseen.Height) / 2, unseen,
                                     selected ? PackedColor::White : colour);
                }
            }
        }
    }

    // Page arrows: lit while there is more that way.
    const FrameStrip& arrows = catalog.GetArrowGlyphs();
    const IntRect leftArrow = EntryOf(arrows, 0);
    const IntRect rightArrow = EntryOf(arrows, 1);
    const IntRect leftAt(100 + s, 85 + (115 - leftArrow.Height) / 2, leftArrow.Width, leftArrow.Height);
    const IntRect rightAt(380 + s - rightArrow.Width, 85 + (115 - rightArrow.Height) / 2, rightArrow.Width,
                          rightArrow.Height);
    const bool moreBefore = detail ? NearestSeen(Codex.CodexCursor, -1) >= 0 : !(at.Group == 0 && at.Page == 0);
    const bool moreAfter =
        detail ? NearestSeen(Codex.CodexCursor, 1) >= 0 : !(at.Group == 4 && at.Page == at.PageCount - 1);
    Codex.CodexPrevArrowHovered = Inside(pointer, Grown(leftAt, 12, 42, 8, 42));
    Codex.CodexNextArrowHovered = Inside(pointer, Grown(rightAt, 6, 42, 14, 42));
    const auto arrowColour = [&](bool hovered, bool more) {
        return hovered ? PackedColor::White : more ? Shared.AccentColor : Shared.AlertColor;
    };
    hud::DrawPiece(batch, pieces, leftAt, leftArrow, arrowColour(Codex.CodexPrevArrowHovered, moreBefore));
    hud::DrawPiece(batch, pieces, rightAt, rightArrow, arrowColour(Codex.CodexNextArrowHovered, moreAfter));
    if (!detail) {
        return;
    }

    hud::DrawPieceAt(batch, pieces, 187 + s, 95, Codex.CodexDividerRect, PackedColor::White);
    const FrameStrip& backdrops = catalog.GetShowcaseFrameRects();
    const IntRect backdrop = EntryOf(backdrops, static_cast<std::size_t>(std::max(PlayerProfile::Instance().GameMode, 0)));
    hud::DrawPieceAt(batch, pieces, 146 + s - backdrop.Width / 2, 142 - backdrop.Height / 2, backdrop,
                     PackedColor::White);
    drawPortrait(at, fw::Vec2f(static_cast<float>(146 + s), 142.0f));

    const std::shared_ptr<TextRenderer> font = Font();
    if (!font) {
        return;
    }
    const TextTables& texts = TextTables::Instance();
    std::int32_t category = 2;
    if (at.Group <= 2 && at.EntryIndex < groups.Count(at.Group)) {
        category = groups.Get(at.Group, at.EntryIndex).GetCategory();
    } else if (at.Group == 4 && at.EntryIndex < templates.Count()) {
        category = templates.Get(at.EntryIndex).GetCategory();
    }
    const bool seenOnce = at.State() == 1;
    const std::int32_t kindEntry = category == 0 ? 260 : category == 1 ? 261 : 262;
    DrawPlate(batch, *font, texts.GetSection3Text(kindEntry), 198 + s, 98,
              seenOnce ? Shared.AlertColor : Shared.AccentColor);
    if (seenOnce) {
        DrawText(*font, texts.GetSection3Text(38), 198 + s, 114, Shared.AlertColor, 176.0f, Codex.CodexRevealTimer);
        return;
    }
    DrawText(*font, CatalogueName(at), 198 + s, 114, Shared.AlertColor);
    DrawText(*font, CatalogueDescription(at), 198 + s, 130, Shared.AccentColor, 176.0f, Codex.CodexRevealTimer);
}

void UiManager::DrawCodexAchievements(fw::QuadBatch& batch, std::int32_t s, std::optional<fw::IntPoint2> pointer) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> pieces = catalog.GetTexture(PieceSheet, InterfaceSet);
    const std::shared_ptr<fw::Texture2DObject> icons = catalog.GetTexture(IconSheet, InterfaceSet);
    const AchievementTracker& tracker = AchievementTracker::Instance();
    const auto& iconRects = catalog.GetAchievementIcons();
    const IntRect unseen = EntryOf(catalog.GetOptionsFrames(), UnseenMarkEntry);
    for (std::int32_t r = 0; r < AchievementColumns; ++r) {
        for (std::int32_t c = 0; c < AchievementColumns; ++c) {
            const std::int32_t p = AchievementColumns * r + c - Codex.CodexAchievementScroll;
            if (p < 0 || p >= AchievementCount) {
                continue;
            }
            const std::int32_t n = tracker.GetListOrderEntry(p);
            const bool earned = IsEarned(n);
            const bool selected = p == Codex.CodexCursor;
            const std::int32_t x = 117 + s + 38 * c;
            IntRect mark;
            if (!IsSecretUnearned(n)) {
                const auto* pair = hud::EntryAt(iconRects, n);
                const IntRect icon = pair != nullptr ? EntryOf(*pair, earned ? 0 : 1) : IntRect();
                mark = IntRect(x - 12, 79 + 38 * r, icon.Width, icon.Height);
                hud::DrawPiece(batch, icons, mark, icon, PackedColor::White);
            } else {
                mark = IntRect(x, 89 + 38 * r, unseen.Width, unseen.Height);
                hud::DrawPiece(batch, pieces, mark, unseen, selected ? PackedColor::White : Shared.AlertColor);
            }
            if (Inside(pointer, Grown(mark, 2, 2, 2, 2)) && *pointer != Shared.Panels.LastPointerPosition) {
                SelectByPointer(*this, p);
            }
            const PackedColor frameColour = p == Codex.CodexCursor ? PackedColor::White
                                            : earned               ? Shared.AccentColor
                                                                   : Shared.AlertColor;
            hud::DrawPieceAt(batch, pieces, x - 20, 71 + 38 * r, Codex.AchievementFrameRects[0], frameColour);
        }
    }

    const FrameStrip& arrows = catalog.GetArrowGlyphs();
    const IntRect upArrow = EntryOf(arrows, 2);
    const IntRect downArrow = EntryOf(arrows, 3);
    const IntRect upAt(ListX + s + (139 - upArrow.Width) / 2, 70, upArrow.Width, upArrow.Height);
    const IntRect downAt(ListX + s + (139 - downArrow.Width) / 2, 192, downArrow.Width, downArrow.Height);
    Codex.CodexPrevArrowHovered = Inside(pointer, Grown(upAt, 36, 8, 36, 4));
    Codex.CodexNextArrowHovered = Inside(pointer, Grown(downAt, 36, 2, 36, 10));
    const auto arrowColour = [&](bool hovered, bool more) {
        return hovered ? PackedColor::White : more ? Shared.AccentColor : Shared.AlertColor;
    };
    hud::DrawPiece(batch, pieces, upAt, upArrow,
                   arrowColour(Codex.CodexPrevArrowHovered, Codex.CodexAchievementScroll < 0));
    hud::DrawPiece(batch, pieces, downAt, downArrow,
                   arrowColour(Codex.CodexNextArrowHovered, AchievementCount + Codex.CodexAchievementScroll > AchievementWindow));
    hud::DrawPieceAt(batch, pieces, 226 + s, 83, Codex.CodexDividerRect, PackedColor::White);
    hud::DrawPieceAt(batch, pieces, 226 + s, 95, Codex.CodexDividerRect, PackedColor::White);

    const std::shared_ptr<TextRenderer> font = Font();
    const std::int32_t n = tracker.GetListOrderEntry(Codex.CodexCursor);
    if (!font || n < 0 || n >= AchievementCount) {
        return;
    }
    const TextTables& texts = TextTables::Instance();
    const bool earned = IsEarned(n);
    const bool secret = IsSecretUnearned(n);
    const PackedColor colour = earned ? Shared.AccentColor : Shared.AlertColor;
    DrawPlate(batch, *font, secret ? texts.GetSection3Text(CodexSecretTitleEntry) : texts.GetSection7Text(2 * n + 21),
              237 + s, 98, colour);
    DrawText(*font,
             secret ? texts.GetSection3Text(CodexSecretDescriptionEntry) : texts.GetSection7Text(2 * n + 22), 237 + s,
             114, colour, 147.0f, Codex.CodexRevealTimer);
}

void UiManager::DrawCodexStatistics(fw::QuadBatch& batch, std::int32_t s) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> pieces = catalog.GetTexture(PieceSheet, InterfaceSet);
    const std::shared_ptr<TextRenderer> font = Font();
    const FrameStrip& icons = catalog.GetStatIconRects();
    const PlayerProfile& profile = PlayerProfile::Instance();
    const TextTables& texts = TextTables::Instance();

    // Each row: icon, label, the value (two for the pair) and the icons that follow it.
    struct Row {
        std::int32_t y;
        std::size_t icon;
        std::int32_t label;
        std::int32_t value;
        std::int32_t second;
        std::size_t after0;
        std::size_t after1;
    };
    constexpr std::size_t None = 99;
    constexpr std::int32_t NoSecond = -1;
    const Row rows[] = {
        {95, 5, 86, 0, NoSecond, None, None},
        {111, 2, 48, Clamped(profile.RunCount), NoSecond, None, None},
        {127, 10, 47, Clamped(profile.StatTotal0), NoSecond, 5, None},
        {143, 2, 87, Clamped(profile.StatTotal1), NoSecond, 5, None},
        {159, 3, 88, Clamped(profile.StatTotal2), Clamped(profile.StatTotal3), 14, 0},
        {175, 4, 89, Clamped(profile.StatTotal4), NoSecond, None, None},
    };
    for (const Row& row : rows) {
        const IntRect icon = EntryOf(icons, row.icon);
        hud::DrawPieceAt(batch, pieces, 105 + s, row.y + 3, icon, PackedColor::White);
        if (!font) {
            continue;
        }
        const std::string_view label = texts.GetSection3Text(row.label);
        const std::int32_t labelX = 110 + s + icon.Width;
        DrawText(*font, label, labelX, row.y, Shared.AccentColor);
        std::int32_t valueStart = 0;
        if (row.label == 86) {
            // Hours and minutes: the time display's two fields given whole minutes.
            const std::int32_t minutes = std::max(
                static_cast<std::int32_t>(std::min(profile.TotalPlayTime / 60.0,
                                                   static_cast<double>(std::numeric_limits<std::int32_t>::max()))),
                0);
            const std::int32_t width = MeasureMinutesSeconds(*font, minutes);
            valueStart = 374 - width;
            DrawMinutesSeconds(*font, minutes, static_cast<float>(valueStart), static_cast<float>(row.y),
                               Shared.AccentColor);
        } else {
            // The value (and the icons after it) end at x 373.
            std::int32_t trailing = 0;
            for (const std::size_t after : {row.after0, row.after1}) {
                if (after != None) {
                    trailing += EntryOf(icons, after).Width + 1;
                }
            }
            std::int32_t x = 373 - trailing;
            const auto drawNumber = [&](std::int32_t value) {
                x -= fw::TruncateToInt32(font->MeasureNumber(value, 1.0f));
                font->DrawNumber(value, fw::Vec2f(static_cast<float>(x), static_cast<float>(row.y)),
                                 Shared.AccentColor, 1.0f);
            };
            const std::int32_t valueEnd = x;
            if (row.second != NoSecond) {
                drawNumber(row.second);
                x -= 1 + TextWidth(*font, CounterSeparator);
                DrawText(*font, CounterSeparator, x, row.y, Shared.AccentColor);
                x -= 1;
            }
            drawNumber(row.value);
            valueStart = x;
            std::int32_t ix = valueEnd + 1;
            for (const std::size_t after : {row.after0, row.after1}) {
                if (after != None) {
                    const IntRect piece = EntryOf(icons, after);
                    hud::DrawPieceAt(batch, pieces, ix, row.y + 3, piece, PackedColor::White);
                    ix += piece.Width + 1;
                }
            }
        }
        const std::int32_t leaderStart = labelX + TextWidth(*font, label) + 3;
        hud::DrawPiece(batch, pieces, IntRect(leaderStart, row.y + 10, valueStart - 3 - leaderStart, 1), LeaderPixel,
                       Shared.AlertColor);
    }
}

}  // namespace game
