/*
 * Collects frame rectangles from the game's frame tables into named tables and rasterises them
 * into one RGBA sheet. TablesFor picks the tables by set and index, with the Make and Add helpers
 * flattening nested strips and rectangles into one list per table. Paint walks those tables,
 * chooses a colour for each and hands the rectangles to PaintRect, which clips them and sends the
 * texels it keeps to Blend. Within a pass, tables and rectangles are painted in the order they
 * were collected, so that order decides what lies on top where they overlap.
 */
#include "tools/contentgen/SheetPainter.h"

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>

#include "game/core/ScreenTransition.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "tools/contentgen/DialogueSheetTables.h"
#include "tools/contentgen/OptionsSheetTables.h"
#include "tools/contentgen/InterfaceSheetTables.h"
#include "tools/contentgen/SampleFeaturedActors.h"
#include "tools/contentgen/SampleRegularActors.h"
#include "tools/contentgen/NoticePieces.h"
#include "tools/contentgen/RollSheetTables.h"
#include "tools/contentgen/TouchControlPieces.h"
#include "tools/contentgen/TitleMenuTables.h"
#include "tools/contentgen/OverlayPanelTables.h"
#include "tools/contentgen/ScreenSheetTables.h"

namespace contentgen {

namespace {

using game::FrameStrip;
using Table = SheetPainter::Table;
using Rects = std::vector<fw::IntRect>;

// The overloads for strips, optional strips and single rectangles stand before the range template
// because its recursive call looks them up where the template is defined; declared after it, they
// would not be found for these types.
void Add(Rects& out, const FrameStrip& strip) { out.insert(out.end(), strip.begin(), strip.end()); }
// An empty optional adds nothing, so an absent strip leaves no placeholder rectangle in the table.
void Add(Rects& out, const std::optional<FrameStrip>& strip) {
    if (strip) {
        Add(out, *strip);
    }
}
void Add(Rects& out, const fw::IntRect& rect) { out.push_back(rect); }
// Recurses until it reaches a strip or a single rectangle, so an array of arrays of strips still
// ends up as one flat list. The constraint leaves a FrameStrip to its own overload.
template <typename Range>
    requires(!std::is_same_v<Range, FrameStrip>) && requires(const Range& r) { r.begin(); r.end(); }
void Add(Rects& out, const Range& range) {
    for (const auto& item : range) {
        Add(out, item);
    }
}

// The fold over the comma operator adds the parts from left to right, so the rectangles keep the
// order of the arguments. Parts passed together share one name and therefore one tint, as
// strip32Short and strip32Long do.
template <typename... Parts>
Table Make(const char* name, const Parts&... parts) {
    Table table{name, {}, false};
    (Add(table.rects, parts), ...);
    return table;
}

// Sheets the code that draws fixes for a table; tables with none go on every sheet of set 3.
constexpr std::int32_t PlayerSheet = 0;
constexpr std::int32_t DoorSheet = 2;
constexpr std::int32_t ObjectSheet = 3;

// theme indexes the three per-theme tables without a check, so the caller must pass a valid theme;
// TablesFor does it by taking the sheet index modulo ThemeCount.
std::vector<Table> RoomTables(const game::WorldFrameTables& w, std::int32_t theme) {
    const auto t = static_cast<std::size_t>(theme);
    return {Make("roomStripTable", w.roomStripTable), Make("roomSmallFrames", w.roomSmallFrames),
            Make("roomFramesA", w.roomFramesA),       Make("roomFramesB", w.roomFramesB),
            Make("roomFramesC", w.roomFramesC),       Make("roomFramesD", w.roomFramesD),
            Make("roomFramesE", w.roomFramesE),       Make("roomFramesF", w.roomFramesF),
            Make("roomFramesG", w.roomFramesG),       Make("roomBannerFrame", w.roomBannerFrame),
            Make("themeFramesA", w.themeFramesA[t]),  Make("themeFramesB", w.themeFramesB[t]),
            Make("themeFramesC", w.themeFramesC[t])};
}

// Serves two callers: set 4 takes this list as its base, and set 3 gets it through SharedTables
// with the interface tables behind it.
std::vector<Table> TemplateTables(const game::WorldFrameTables& w) {
    return {Make("templateFramesA", w.templateFramesA), Make("templateFramesB", w.templateFramesB),
            Make("templateFramesC", w.templateFramesC), Make("templateFramesD", w.templateFramesD),
            Make("templateFramesE", w.templateFramesE), Make("templateFramesF", w.templateFramesF),
            Make("templateFramesG", w.templateFramesG), Make("templateSizedStrips", w.templateSizedStrips),
            Make("templateTallStrips", w.templateTallStrips), Make("floorLargeFrames", w.floorLargeFrames),
            Make("strip32", w.strip32Short, w.strip32Long)};
}

std::vector<Table> SharedTables(const game::WorldFrameTables& w, const game::InterfaceFrameTables& ui) {
    std::vector<Table> tables = TemplateTables(w);
    const std::vector<Table> more = {
        Make("upgradeDigits", ui.upgradeDigits),
        Make("touchControlFrames", ui.touchControlFrames),
        Make("panelFrames", ui.panelFrames),
        Make("smallGlyphStrip", ui.smallGlyphStrip),
        Make("currencyIconRects", ui.currencyIconRects),
        Make("panelCounterDigitRects", ui.panelCounterDigitRects),
        Make("gaugeValueIconRects", ui.gaugeValueIconRects),
        Make("rowBarRects", ui.rowBarRects),
        Make("statIconRects", ui.statIconRects),
        Make("showcaseFrameRects", ui.showcaseFrameRects),
        Make("counterDigitRects", ui.counterDigitRects),
        Make("percentMeterRects", ui.percentMeterRects),
    };
    tables.insert(tables.end(), more.begin(), more.end());
    return tables;
}

// An index other than 0, 2 or 3 gives an empty list, which changes nothing when TablesFor appends
// it.
std::vector<Table> FixedSet3Tables(const game::WorldFrameTables& w, const game::InterfaceFrameTables& ui,
                                   std::int32_t index) {
    std::vector<Table> tables;
    if (index == PlayerSheet) {
        tables = {Make("playerOverlayFrames", ui.playerOverlayFrames), Make("playerDigitsLarge", ui.playerDigitsLarge),
                  Make("playerDigitsSmall", ui.playerDigitsSmall), Make("hudBarFrames", ui.hudBarFrames),
                  Make("hudIconFrames", ui.hudIconFrames)};
    } else if (index == DoorSheet) {
        tables = {Make("doorFrames", w.doorFrames), Make("doorSmallFrames", w.doorSmallFrames),
                  Make("doorPieceFrames", w.doorPieceFrames), Make("promptGlyphRows", ui.promptGlyphRows),
                  Make("promptSmallGlyphs", ui.promptSmallGlyphs), Make("promptJoinGlyphs", ui.promptJoinGlyphs),
                  Make("arrowGlyphs", ui.arrowGlyphs), Make("optionsFrames", ui.optionsFrames),
                  Make("languageLabelFrames", ui.languageLabelFrames)};
    } else if (index == ObjectSheet) {
        tables = {Make("objectFramesA", w.objectFramesA), Make("objectFramesB", w.objectFramesB),
                  Make("objectFramesC", w.objectFramesC), Make("objectDetailGlyphs", ui.objectDetailGlyphs),
                  Make("objectDetailFrame", ui.objectDetailFrame), Make("objectDigits", ui.objectDigits),
                  Make("objectBadgeFrames", ui.objectBadgeFrames), Make("objectDigitExtras", ui.objectDigitExtras),
                  Make("runFlagIcons", ui.runFlagIcons), Make("achievementIcons", ui.achievementIcons),
                  Make("mapIconRows", ui.mapIconRows), Make("mapIcons", ui.mapIcons)};
        // These builders return finished tables with names of their own, so they are appended as
        // they are instead of going through Make.
        tables.push_back(AchievementNoticeTable());
        tables.push_back(TouchControlTable());
    }
    return tables;
}

std::vector<Table> TransitionTables(std::int32_t index) {
    using game::ScreenTransition;
    std::vector<Table> tables;
    // The two sheet tests are independent, not an else chain, so both groups of tables would be
    // returned if the two constants named the same sheet.
    if (index == ScreenTransition::StripSheet) {
        Table bursts{"transitionBursts", {}, false};
        for (std::int32_t i = 0; i < ScreenTransition::BurstFrameCountA; ++i) {
            bursts.rects.push_back(ScreenTransition::BurstFrameA(i));
        }
        for (std::int32_t i = 0; i < ScreenTransition::BurstFrameCountB; ++i) {
            bursts.rects.push_back(ScreenTransition::BurstFrameB(i));
        }
        tables.push_back(bursts);
        // Marked as a cover, so the strips come out fully opaque in the cover colour, without the
        // part-transparent fill the bursts get.
        Table strips{"transitionStrips", {}, true};
        for (std::int32_t i = 0; i < 4; ++i) {
            strips.rects.push_back(ScreenTransition::WipeStrip(i));
        }
        tables.push_back(strips);
    }
    if (index == ScreenTransition::TitleSheet) {
        Table titles{"titleCards", {}, false};
        for (std::int32_t mode = 0; mode < ScreenTransition::ModeCount; ++mode) {
            for (std::int32_t language = 0; language < ScreenTransition::LanguageCount; ++language) {
                // The text is looked up by language and then mode, while the bar below takes mode
                // and then frame. All of these are plain integers, so the compiler does not notice
                // swapped arguments.
                titles.rects.push_back(ScreenTransition::TitleCardText(language, mode));
            }
            for (std::int32_t frame = 0; frame < ScreenTransition::BarFrameCount; ++frame) {
                titles.rects.push_back(ScreenTransition::TitleCardBar(mode, frame));
            }
        }
        tables.push_back(titles);
    }
    return tables;
}

// Paint recognises a fill texel by its 1x1 size and not by this table's name, so a rectangle of
// any other size added here is tinted like ordinary art.
Table FillTexels(const game::WorldFrameTables& w, const game::InterfaceFrameTables& ui) {
    Table texels = Make("fillTexels", ui.solidTexel1, ui.solidTexel2, ui.solidTexel3, ui.solidTexel4, ui.solidTexel5,
                        ui.solidTexel6, ui.solidTexel7);
    if (w.doorwayRect) {
        texels.rects.push_back(*w.doorwayRect);
    }
    return texels;
}

// Source-over blending for premultiplied pixels. There is no bounds check here; x and y must
// already lie on the sheet, which PaintRect's clipping ensures.
void Blend(std::vector<std::uint8_t>& pixels, std::int32_t x, std::int32_t y, fw::PackedColor colour,
           std::uint8_t alpha) {
    // Four bytes per texel, row by row: (1, 1) starts at byte (1 * 2048 + 1) * 4 = 8196.
    const std::size_t at =
        (static_cast<std::size_t>(y) * SheetPainter::SheetSize + static_cast<std::size_t>(x)) * 4;
    const std::uint32_t a = alpha;
    const std::uint32_t keep = 255 - a;
    // The colour is scaled by its alpha first, to match the premultiplied destination: a channel
    // of 200 at alpha 160 becomes 125. The sum below then cannot pass 255, since the two terms are
    // at most a and 255 - a. Alpha 160 over 160 gives 160 + 59 = 219.
    const std::array<std::uint32_t, 4> source = {colour.R() * a / 255, colour.G() * a / 255, colour.B() * a / 255, a};
    for (std::size_t c = 0; c < 4; ++c) {
        pixels[at + c] = static_cast<std::uint8_t>(source[c] + pixels[at + c] * keep / 255);
    }
}

// Opacity of a fading cover at (x, y) of rect: 255 at the edge opposite fadeTowards, falling
// linearly to 0 at the far side.
std::uint8_t FadeAlpha(const fw::IntRect& rect, std::int32_t fadeTowards, std::int32_t x, std::int32_t y) {
    std::int32_t along = 0;
    std::int32_t length = 1;
    switch (fadeTowards) {
        case 1: along = rect.X + rect.Width - 1 - x, length = rect.Width; break;
        case 2: along = x - rect.X, length = rect.Width; break;
        case 4: along = rect.Y + rect.Height - 1 - y, length = rect.Height; break;
        case 8: along = y - rect.Y, length = rect.Height; break;
        // Only the four single sides are known; any other value, a combination of sides included,
        // gives a fully opaque texel.
        default: return 255;
    }
    // With a width of 5 and a fade to the right, the columns get 255, 192, 128, 64 and 0. The
    // lower bound of 1 on the divisor avoids a division by zero for a rectangle one texel long,
    // which stays opaque.
    return static_cast<std::uint8_t>(255 - along * 255 / std::max(length - 1, 1));
}

// With onlyClear set, texels that already hold some alpha are left alone, so the rectangle shows
// only through the gaps of what was painted before.
void PaintRect(std::vector<std::uint8_t>& pixels, const fw::IntRect& rect, fw::PackedColor colour, bool solid,
               std::int32_t fadeTowards, bool onlyClear = false) {
    // Clipping keeps each write inside the pixel buffer. A rectangle that is empty or lies wholly
    // off the sheet leaves the loops with nothing to do.
    const std::int32_t left = std::max(rect.X, 0);
    const std::int32_t top = std::max(rect.Y, 0);
    const std::int32_t right = std::min(rect.X + rect.Width, SheetPainter::SheetSize);
    const std::int32_t bottom = std::min(rect.Y + rect.Height, SheetPainter::SheetSize);
    for (std::int32_t y = top; y < bottom; ++y) {
        for (std::int32_t x = left; x < right; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * SheetPainter::SheetSize + static_cast<std::size_t>(x)) * 4;
            if (onlyClear && pixels[at + 3] != 0) {
                continue;
            }
            // Compared with the unclipped rectangle, so a side that lies off the sheet gets no
            // outline along the sheet's border.
            const bool edge = x == rect.X || y == rect.Y || x == rect.X + rect.Width - 1 || y == rect.Y + rect.Height - 1;
            // A fade takes precedence over both solid and edge, so a fading cover has no opaque
            // outline that would spoil its clear side. Otherwise a solid rectangle and any outline
            // are opaque, and the inside of a tinted one gets 160.
            const std::uint8_t alpha = fadeTowards != 0 ? FadeAlpha(rect, fadeTowards, x, y)
                                       : solid || edge  ? 255
                                                        : SheetPainter::FillAlpha;
            Blend(pixels, x, y, colour, alpha);
        }
    }
}

}  // namespace

// The tint depends on nothing but the name, so a table keeps its colour from sheet to sheet and
// from run to run, and renaming a table recolours its art.
fw::PackedColor SheetPainter::TintOf(const std::string& tableName) {
    // FNV-1a of the name, spread over bright colours.
    std::uint32_t hash = 2166136261u;
    for (const char c : tableName) {
        // The cast to an unsigned byte makes the hash the same whether char is signed or not; the
        // multiplication wraps modulo 2^32 by design of the hash.
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    // Each channel takes one byte of the hash masked with 0x9F, at most 159, so it lies between 96
    // and 255: a byte of 0xFF gives 255 and a byte of 0x60 gives 96.
    return fw::PackedColor::FromRgbInts(96 + static_cast<std::int32_t>(hash & 0x9F),
                                        96 + static_cast<std::int32_t>((hash >> 8) & 0x9F),
                                        96 + static_cast<std::int32_t>((hash >> 16) & 0x9F));
}

// Each channel lies below 96, the lowest a tint can have, so covers stay darker than any tinted
// table.
fw::PackedColor SheetPainter::CoverColour() { return fw::PackedColor::FromRgbInts(31, 24, 51); }

std::vector<Table> SheetPainter::TablesFor(std::int32_t set, std::int32_t index) {
    // Built once: the tables never change.
    static const game::WorldFrameTables world;
    static const game::InterfaceFrameTables ui;
    std::vector<Table> tables;
    if (set >= 0 && set <= 2) {
        tables = RoomTables(world, index % game::WorldFrameTables::ThemeCount);
    } else if (set == 4) {
        tables = TemplateTables(world);
        // The featured actors' parts, outlined where their records cut them.
        tables.push_back({"featured parts", SampleFeaturedActors::PartRects(index)});
    } else if (set == 3) {
        tables = SharedTables(world, ui);
        const std::vector<Table> fixed = FixedSet3Tables(world, ui, index);
        tables.insert(tables.end(), fixed.begin(), fixed.end());
        const std::vector<Table> roll = RollTables(set, index);
        tables.insert(tables.end(), roll.begin(), roll.end());
        const std::vector<Table> transition = TransitionTables(index);
        tables.insert(tables.end(), transition.begin(), transition.end());
        const std::vector<Table> overlay = OverlayPanelTables(set, index);
        tables.insert(tables.end(), overlay.begin(), overlay.end());
        const std::vector<Table> indicator = LoadingIndicatorTables(set, index);
        tables.insert(tables.end(), indicator.begin(), indicator.end());
        const std::vector<Table> interfaceTables = InterfaceSheetTables(set, index);
        tables.insert(tables.end(), interfaceTables.begin(), interfaceTables.end());
        const std::vector<Table> title = TitleMenuTables(set, index);
        tables.insert(tables.end(), title.begin(), title.end());
        const std::vector<Table> options = OptionsSheetTables(set, index);
        tables.insert(tables.end(), options.begin(), options.end());
        // The regular actors' frames and entry-list frames, outlined where their records cut them.
        std::vector<fw::IntRect> regular = SampleRegularActors::SheetRects(index);
        if (!regular.empty()) {
            tables.push_back({"regular actors", std::move(regular)});
        }
    }
    // From here on the steps run for each set, so a set without a branch above still gets its
    // dialogue and screen tables, if there are any, and the fill texels.
    const std::vector<Table> dialogue = DialogueSheetTables(set, index);
    tables.insert(tables.end(), dialogue.begin(), dialogue.end());
    const std::vector<Table> screens = ScreenSheetTables(set, index);
    tables.insert(tables.end(), screens.begin(), screens.end());
    tables.push_back(FillTexels(world, ui));
    return tables;
}

std::vector<std::uint8_t> SheetPainter::Paint(std::int32_t set, std::int32_t index) {
    // Starts fully clear, which the underlay pass relies on to tell untouched texels from painted
    // ones. The buffer holds 2048 * 2048 * 4 = 16777216 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(SheetSize) * SheetSize * 4, 0);
    std::vector<fw::IntRect> texels;
    const std::vector<Table> tables = TablesFor(set, index);
    // The ordinary tables go first and the underlays second. In the other order the sheet would
    // still be clear when the underlays arrive, and they would fill the space under the other art.
    // Among overlapping underlays the first one painted keeps the texel.
    for (const bool underlay : {false, true}) {
        for (const Table& table : tables) {
            if (table.underlay != underlay) {
                continue;
            }
            const fw::PackedColor tint = table.cover ? CoverColour() : TintOf(table.name);
            for (const fw::IntRect& rect : table.rects) {
                // Held back until both passes are done; painted in turn, a texel could be tinted
                // over by a later rectangle.
                if (rect.Width == 1 && rect.Height == 1) {
                    texels.push_back(rect);
                } else {
                    PaintRect(pixels, rect, tint, table.cover, table.fadeTowards, underlay);
                }
            }
        }
    }
    for (const fw::IntRect& texel : texels) {
        // At alpha 255 nothing of the old pixel is kept, so the texel ends as pure white whatever
        // was painted there.
        PaintRect(pixels, texel, fw::PackedColor::White, true, 0);
    }
    return pixels;
}

}  // namespace contentgen
