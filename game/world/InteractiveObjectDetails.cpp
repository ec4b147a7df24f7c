/*
 * Draws the information panel of a selected object: its name beside a header of counters or weapon
 * numbers, a description or option list, and a prompt to use the object. DrawDetails measures the
 * parts first, then has PlaceDetails find a corner that keeps the panel in the room, and only then
 * draws, so widths and gaps used for measuring have to match those used for drawing. flashStep
 * decides the colours, the lift and which parts appear yet. The object itself is not changed, and
 * CanStillChange puts back the shared random generator it touches.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/math/PackedColor.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/interface/UiManager.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/InteractiveObject.h"
#include "game/world/InteractiveObjectArt.h"

namespace game {
using namespace objectart;
namespace {

// Widest line of text before it wraps. The name shares this width with the header and the mark, so
// a wide header makes a long name wrap sooner.
constexpr float PanelWidth = 150.0f;
constexpr float HeaderGap = 4.0f;
constexpr float RerollMarkGap = 4.0f;
constexpr float CounterGap = 3.0f;
// Fixed steps of the equipment header: 2 before each number, 4 and 5 before the second and fourth
// icons and 1 before the bar make 14, and the other 4 stay free between the bar and the frame's
// right edge. Change it together with the drawing steps.
constexpr float EquipmentHeaderExtra = 18.0f;
// Height added to the options' text: 2 above the first line, the rest below the last.
constexpr float OptionListExtra = 6.0f;
// The panel's lowest edge sits this far above the object's centre.
constexpr float PanelRise = 21.0f;
// Limits PlaceDetails keeps the panel within, in the units of the object's position.
constexpr float RoomWidth = 336.0f;
constexpr float RoomHeight = 240.0f;
// The frame reaches 4 units left of the text and 3 right of it.
constexpr std::int32_t FrameLeft = 4;
constexpr std::int32_t FrameExtraWidth = 7;

// Palette entries of the catalog's object colours.
constexpr std::size_t NumberAColour = 0;
constexpr std::size_t NumberBColour = 1;
constexpr std::size_t BarColour = 2;
constexpr std::size_t NameColour = 3;
constexpr std::size_t DescriptionColour = 4;
constexpr std::size_t OptionColour = 5;
constexpr std::size_t OptionFrameColour = 6;
constexpr std::size_t FrameColour = 7;

// Panel icons: badge frames 0-2, the equipment header 3-7, category icons from 8.
constexpr std::int32_t FirstHeaderIcon = 3;
constexpr std::int32_t BarIcon = 7;
constexpr std::int32_t FirstCategoryIcon = 8;
// The text shown for equipment without options: entry 52 of the second section.
constexpr std::int32_t NoOptionsText = 52;
constexpr std::int32_t UseAction = 25;
// Squared speed (48) below which a free object counts as at rest for its panel.
constexpr float RestingSpeedSquared = 2304.0f;

struct Counter {
    std::int32_t icon = 0;
    std::int32_t amount = 0;
};

// The counters a kind's header shows: kinds 8-17, 20-25 one, kinds 36-41 two; none for the others.
struct HeaderCounters {
    // A second counter occurs only beside a first and is drawn to the left of it.
    std::optional<Counter> first;
    std::optional<Counter> second;
};

// Searches the rows for the kind and returns an empty pair when none matches. Kind 36, for
// instance, gives icon 3 with amount 20 and icon 4 with amount 10.
HeaderCounters CountersOf(std::int32_t kind) {
    struct Row {
        std::int32_t kind;
        Counter first;
        std::optional<Counter> second;
    };
    // The size has to equal the number of rows written out: a larger one would add zeroed rows,
    // and kind 0 would then match one and show a counter.
    static constexpr std::array<Row, 22> Rows = {{
        {8, {3, 10}, std::nullopt},  {9, {3, 20}, std::nullopt},  {10, {3, 10}, std::nullopt},
        {11, {3, 20}, std::nullopt}, {12, {5, 1}, std::nullopt},  {13, {5, 2}, std::nullopt},
        {14, {4, 5}, std::nullopt},  {15, {4, 10}, std::nullopt}, {16, {6, 7}, std::nullopt},
        {17, {6, 14}, std::nullopt}, {20, {0, 5}, std::nullopt},  {21, {0, 10}, std::nullopt},
        {22, {1, 5}, std::nullopt},  {23, {1, 10}, std::nullopt}, {24, {2, 5}, std::nullopt},
        {25, {2, 10}, std::nullopt}, {36, {3, 20}, Counter{4, 10}}, {37, {1, 10}, Counter{4, 10}},
        {38, {1, 10}, Counter{0, 10}}, {39, {2, 10}, Counter{0, 10}}, {40, {6, 14}, Counter{4, 10}},
        {41, {6, 14}, Counter{2, 10}},
    }};
    for (const Row& row : Rows) {
        if (row.kind == kind) {
            return {row.first, row.second};
        }
    }
    return {};
}

// A frame that does not exist counts as zero wide, which matches DrawIcon leaving it out.
float WidthOf(const fw::IntRect* frame) { return frame ? static_cast<float>(frame->Width) : 0.0f; }

std::int32_t Trunc(float v) { return fw::TruncateToInt32(v); }

// The result is a reference, so the fallback is a static string that outlives the call. Only
// equipment kinds are checked against the size of the name index here.
const std::string& EntryName(std::int32_t kind) {
    const TextTables& texts = TextTables::Instance();
    if (kind >= InteractiveObject::FirstEquipmentKind &&
        kind - InteractiveObject::FirstEquipmentKind >= static_cast<std::int32_t>(TextTables::EntryNameIndex.size())) {
        static const std::string unnamed;
        return unnamed;
    }
    return texts.GetEntryName(kind);
}

// The equipment's weapon numbers and the band of its rating, when the kind names a known weapon.
struct WeaponFigures {
    bool known = false;
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t band = 0;
};

// Goes from kind to weapon in two lookups: the offset from the first equipment kind picks a table
// entry, and that entry is the template's index. If either index is out of range, known stays
// false and the panel gets no equipment header.
WeaponFigures WeaponOf(std::int32_t kind) {
    const std::span<const std::int32_t> table = ConstantTables::Instance().GetWeaponTemplateTable();
    const std::int32_t equipment = kind - InteractiveObject::FirstEquipmentKind;
    if (equipment < 0 || equipment >= static_cast<std::int32_t>(table.size())) {
        return {};
    }
    const WeaponTemplateDatabase& weapons = WeaponTemplateDatabase::Instance();
    const std::int32_t index = table[static_cast<std::size_t>(equipment)];
    if (index < 0 || index >= weapons.Count()) {
        return {};
    }
    const WeaponTemplate& weapon = weapons.Get(index);
    return WeaponFigures{true, weapon.Count, weapon.Amount, weapons.ValueBand(weapon.Interval)};
}

// Stretches the source area over the target, so one small piece of the sheet can paint both the
// thin outline and the whole frame.
void Fill(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet, const fw::IntRect& fill,
          fw::IntRect area, fw::PackedColor colour) {
    batch.DrawToRectangle(sheet, area, fill, colour);
}

void DrawIcon(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet, const fw::IntRect* icon,
              std::int32_t x, std::int32_t y, fw::PackedColor colour) {
    if (icon) {
        batch.DrawToRectangle(sheet, fw::IntRect(x, y, icon->Width, icon->Height), *icon, colour);
    }
}

}  // namespace

// Returns the corner where the text starts: centred on the object and above it, then pushed back
// into the room. With the object at (10, 30), width 100, height 40 and no lift, x comes out as -40
// and becomes 4, and y as -31 and becomes 0. The lift is taken off before the clamps, so a panel
// held at the top edge does not show it.
fw::IntPoint2 InteractiveObject::PlaceDetails(fw::Vec2f at, float width, float height, std::int32_t lift) noexcept {
    std::int32_t x0 = Trunc(at.X - width / 2.0f);
    std::int32_t y0 = Trunc(at.Y - height - PanelRise) - lift;
    if (y0 < 0) {
        y0 = 0;
    } else if (static_cast<float>(y0) + height + 1.0f > RoomHeight) {
        // The extra unit is the one the frame adds to the text height: a panel 40 high is held at
        // 199 and its frame ends at 240.
        y0 = Trunc(RoomHeight - height - 1.0f);
    }
    if (x0 - FrameLeft < 0) {
        x0 = FrameLeft;
    } else if (static_cast<float>(x0) + width + static_cast<float>(FrameExtraWidth) > RoomWidth) {
        // A width of 100 near the right edge gives 229. The frame then spans 225 to 332, because
        // all 7 extra units are counted from the text and not from the frame's left edge.
        x0 = Trunc(RoomWidth - width - static_cast<float>(FrameExtraWidth));
    }
    return {x0, y0};
}

bool InteractiveObject::CanStillChange() const {
    // The upgrade rules may toss a coin; the panel asks them without using up the run's draws.
    TinyMt32Generator& generator = RandomSource::Instance().Generator();
    // Copies the whole state, to be written back after the query. A return before the restore
    // would shift later draws from the shared generator.
    const TinyMt32Generator saved = generator;
    ConstantTables& tables = ConstantTables::Instance();
    // A kind that maps to itself has nothing further to become. Equipment is looked up by its
    // offset from the first equipment kind, other kinds by the kind itself.
    const bool changes = IsEquipment() ? tables.MapTypeGroup(kind - FirstEquipmentKind) != kind - FirstEquipmentKind
                                       : tables.NextTypeInChain(kind) != kind;
    generator = saved;
    return changes;
}

void InteractiveObject::DrawDetails(fw::QuadBatch& batch, fw::Vec2f offset) const {
    // An object that is not airborne counts as at rest whatever its velocity. This matters only in
    // the present state; a displayed object shows its panel regardless.
    const bool atRest = !airborne || velocity.LengthSquared() <= RestingSpeedSquared;
    if (!selected || !(state == DisplayedState || (state == PresentState && atRest))) {
        return;
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const InterfaceFrameTables& ui = catalog.Interface();
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(ObjectSheet, WorldSet);
    if (!font || !sheet) {
        return;
    }
    const TextTables& texts = TextTables::Instance();
    UiManager& manager = UiManager::Instance();
    const auto& palette = ui.objectColours;

    // Flash: the panel settles from 2 units higher, white at first, in its own colours from step 3.
    const std::int32_t lift = flashStep == 0 ? 2 : (flashStep == 1 ? 1 : 0);
    fw::PackedColor nameColour = palette[NameColour];
    fw::PackedColor descriptionColour = palette[DescriptionColour];
    fw::PackedColor optionColour = palette[OptionColour];
    fw::PackedColor optionFrameColour = palette[OptionFrameColour];
    fw::PackedColor frameColour = palette[FrameColour];
    // Steps 0 and 1 whiten the frame and step 2 the texts, so the frame already has its own colour
    // when the name first appears.
    if (flashStep <= 1) {
        frameColour = fw::PackedColor::White;
    } else if (flashStep == 2) {
        nameColour = descriptionColour = optionColour = optionFrameColour = fw::PackedColor::White;
    }

    // Header.
    const HeaderCounters counters = IsEquipment() ? HeaderCounters{} : CountersOf(kind);
    // The width includes the gap, and an absent counter takes none, so these widths also serve as
    // distances from the right edge when drawing.
    const auto counterWidth = [&](const std::optional<Counter>& c) {
        return c ? static_cast<float>(manager.MeasureCounterBox(c->amount, c->icon, false)) + CounterGap : 0.0f;
    };
    const float c1 = counterWidth(counters.first);
    const float c2 = counterWidth(counters.second);
    float header = c1 + c2;
    const WeaponFigures weapon = IsEquipment() ? WeaponOf(kind) : WeaponFigures{};
    float numberA = 0.0f;
    float numberB = 0.0f;
    if (weapon.known) {
        // Cut to whole units because the drawing advances in whole units too; otherwise the
        // header's width and the sum of its parts could differ.
        numberA = static_cast<float>(Trunc(font->MeasureNumber(weapon.a, 1.0f)));
        numberB = static_cast<float>(Trunc(font->MeasureNumber(weapon.b, 1.0f)));
        header = numberA + numberB + EquipmentHeaderExtra;
        for (std::int32_t i = FirstHeaderIcon; i <= BarIcon; ++i) {
            header += WidthOf(FrameAt(ui.objectDetailGlyphs, i));
        }
    }
    const float gap = header > 0.0f ? HeaderGap : 0.0f;
    // CanStillChange comes last, so the tables are asked only for a present object while the
    // option is active.
    const bool showMark = state == PresentState && PlayerProfile::Instance().IsOptionActive(RerollOption) &&
                          CanStillChange();
    const float mark = showMark ? static_cast<float>(ui.objectDetailFrame.Width) + RerollMarkGap : 0.0f;

    // Measure.
    const std::string& name = EntryName(kind);
    // A header 40 wide with its gap of 4 and no mark leaves the name 106. The same width has to be
    // passed when the name is drawn, or it would wrap differently from its measured size.
    const float nameWrap = PanelWidth - mark - header - gap;
    const fw::Vec2f nameSize = font->MeasureString(name, 0, 0, false, fw::Vec2f(nameWrap, 0.0f), 1.0f);
    const std::array<std::int32_t, 3> options = {option1, option2, option3};
    const bool noOptions = option1 == 0 && option2 == 0 && option3 == 0;
    fw::Vec2f body;
    if (!IsEquipment()) {
        body = font->MeasureString(texts.GetEntryDescription(kind), 0, 0, false, fw::Vec2f(PanelWidth, 0.0f), 1.0f);
    } else {
        const float iconWidth = WidthOf(FrameAt(ui.mapIcons, 0));
        // Heights add up line by line: two options 10 high give 20, and the 6 added after the loop
        // makes the body 26.
        const auto addLine = [&](const std::string& text) {
            const fw::Vec2f size = font->MeasureString(text, 0, 0, false, fw::Vec2f(PanelWidth - iconWidth, 0.0f), 1.0f);
            body.Y += size.Y;
            body.X = std::max(body.X, size.X) + iconWidth;
        };
        if (noOptions) {
            addLine(texts.GetSection2Text(NoOptionsText));
        }
        for (const std::int32_t option : options) {
            if (option != 0) {
                addLine(texts.GetKindLabel(option));
            }
        }
        body.Y += OptionListExtra;
    }
    const float width = std::max(nameSize.X + header + gap + mark, body.X);
    const float height = nameSize.Y + body.Y;

    // Place.
    const fw::IntPoint2 origin = PlaceDetails(position, width, height, lift);
    // The offset is added after the clamps, so it moves text and frame together, even past the
    // room's limits.
    fw::Vec2f text = fw::Vec2f(static_cast<float>(origin.X), static_cast<float>(origin.Y)) + offset;
    const fw::IntRect frame(Trunc(text.X) - FrameLeft, Trunc(text.Y), Trunc(width + static_cast<float>(FrameExtraWidth)),
                            Trunc(height + 1.0f));

    // Frame: an outline while it flashes in, then filled.
    const fw::IntRect& fill = ui.solidTexel5;
    // The lower and right lines sit one unit inside, since X + Width and Y + Height lie just past
    // the frame.
    if (flashStep == 0) {
        Fill(batch, sheet, fill, fw::IntRect(frame.X, frame.Y, frame.Width, 1), frameColour);
        Fill(batch, sheet, fill, fw::IntRect(frame.X, frame.Y + frame.Height - 1, frame.Width, 1), frameColour);
        Fill(batch, sheet, fill, fw::IntRect(frame.X, frame.Y, 1, frame.Height), frameColour);
        Fill(batch, sheet, fill, fw::IntRect(frame.X + frame.Width - 1, frame.Y, 1, frame.Height), frameColour);
    } else {
        Fill(batch, sheet, fill, frame, frameColour);
    }

    // Header.
    const std::int32_t frameRight = frame.X + frame.Width;
    // Counters are placed back from the right edge, the first one outermost. As each width
    // includes the gap, 3 units stay free to the right of each box.
    if (counters.first) {
        manager.DrawCounterBox(batch, frameRight - Trunc(c1), frame.Y + 2, counters.first->amount,
                               counters.first->icon, false);
    }
    if (counters.second) {
        manager.DrawCounterBox(batch, frameRight - Trunc(c1) - Trunc(c2), frame.Y + 2, counters.second->amount,
                               counters.second->icon, false);
    }
    if (weapon.known) {
        const std::int32_t iconY = frame.Y + 2;
        // x walks through the header from left to right. It starts the measured width back from
        // the right edge, so the steps below have to add up to what was measured.
        std::int32_t x = frameRight - Trunc(header);
        const auto icon = [&](std::int32_t i, std::int32_t gapBefore) {
            x += gapBefore;
            const fw::IntRect* glyph = FrameAt(ui.objectDetailGlyphs, i);
            DrawIcon(batch, sheet, glyph, x, iconY, fw::PackedColor::White);
            x += glyph ? glyph->Width : 0;
        };
        const auto number = [&](std::int32_t value, float measured, std::size_t colour) {
            x += 2;
            font->DrawNumber(value, fw::Vec2f(static_cast<float>(x), static_cast<float>(frame.Y)), palette[colour],
                             1.0f);
            x += Trunc(measured);
        };
        icon(FirstHeaderIcon, 0);
        number(weapon.a, numberA, NumberAColour);
        icon(FirstHeaderIcon + 1, 4);
        number(weapon.b, numberB, NumberBColour);
        icon(FirstHeaderIcon + 2, 0);
        icon(FirstHeaderIcon + 3, 5);
        x += 1;
        if (const fw::IntRect* bar = FrameAt(ui.objectDetailGlyphs, BarIcon)) {
            DrawIcon(batch, sheet, bar, x, iconY, palette[BarColour]);
            if (weapon.band > 0) {
                // Covers 2 units of the bar per band in the second number's colour, so band 3
                // fills 6. The source is cut to that width as well, which keeps the glyph from
                // being stretched.
                const fw::IntRect filled(bar->X, bar->Y, 2 * weapon.band, bar->Height);
                DrawIcon(batch, sheet, &filled, x, iconY, palette[NumberBColour]);
            }
        }
    }

    // Corner badge.
    const std::int32_t textX = Trunc(text.X);
    // The badge goes through frames 0, 1 and 2 with the flash and then stays on the last.
    DrawIcon(batch, sheet, FrameAt(ui.objectDetailGlyphs, std::min(flashStep, 2)), textX - 8, Trunc(text.Y) - 5,
             fw::PackedColor::White);

    if (flashStep >= 2) {
        font->DrawString(name, text, fw::Vec2f(nameWrap, 0.0f), nameColour, TextRenderer::AlignLeft, -1.0f, 0.0f,
                         1.0f);
        const fw::IntRect* category =
            FrameAt(ui.objectDetailGlyphs, ConstantTables::Instance().LookupItemEntry(kind) + FirstCategoryIcon);
        if (category) {
            // Centres the icon on the name. If that puts it 4 or more units left of the text, it
            // starts 4 units right of the text's edge instead: a 10-wide name and a 30-wide icon
            // give -10, which becomes 4.
            std::int32_t x = Trunc(text.X + nameSize.X / 2.0f) - category->Width / 2;
            if (!(x > textX - 4)) {
                x = textX + 4;
            }
            DrawIcon(batch, sheet, category, x, Trunc(text.Y) - 5, fw::PackedColor::White);
        }
        if (showMark) {
            // The mark follows the name's measured width, in the space that the narrower wrap kept
            // free.
            DrawIcon(batch, sheet, &ui.objectDetailFrame, Trunc(text.X + nameSize.X) + 2, Trunc(text.Y) + 4,
                     fw::PackedColor::White);
        }
    }

    // Options appear one step before the name and the description. The body starts below the
    // name's measured height even while the name is not drawn, so nothing jumps when it appears.
    if (flashStep >= 1) {
        text.Y += nameSize.Y;
        if (!IsEquipment()) {
            if (flashStep >= 2) {
                font->DrawString(texts.GetEntryDescription(kind), text, fw::Vec2f(PanelWidth, 0.0f), descriptionColour,
                                 TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
            }
        } else {
            text.Y += 2.0f;
            const std::int32_t f = flashStep == 1 ? 0 : (flashStep == 2 ? 1 : 2);
            const fw::IntRect* optionFrame = FrameAt(ui.mapIcons, f);
            const float iconWidth = WidthOf(optionFrame);
            // An option without a row of its own gets no icon, but its label and frame are still
            // drawn.
            const auto optionIcon = [&](std::int32_t option) {
                return option >= 0 && static_cast<std::size_t>(option) < ui.mapIconRows.size()
                           ? FrameAt(ui.mapIconRows[static_cast<std::size_t>(option)], f)
                           : nullptr;
            };
            const auto label = [&](const std::string& words) {
                font->DrawString(words, fw::Vec2f(text.X + iconWidth, text.Y), fw::Vec2f(PanelWidth - iconWidth, 0.0f),
                                 optionColour, TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
            };
            if (noOptions) {
                label(texts.GetSection2Text(NoOptionsText));
                DrawIcon(batch, sheet, optionIcon(0), textX - 2, Trunc(text.Y) - 3, fw::PackedColor::White);
                DrawIcon(batch, sheet, optionFrame, textX - 2, Trunc(text.Y) - 3, optionFrameColour);
            } else {
                // Remembers each label's icon height for the second pass. Entries of empty options
                // stay unused.
                std::array<std::int32_t, 3> iconY{};
                for (std::size_t i = 0; i < options.size(); ++i) {
                    if (options[i] == 0) {
                        continue;
                    }
                    const std::string& words = texts.GetKindLabel(options[i]);
                    label(words);
                    iconY[i] = Trunc(text.Y) - 3;
                    // Advances by the wrapped height, so a label on two lines pushes the next
                    // option further down.
                    text.Y += font->MeasureString(words, 0, 0, false, fw::Vec2f(PanelWidth - iconWidth, 0.0f), 1.0f).Y;
                }
                // Icons follow after all labels, from the last option to the first, so where
                // neighbours overlap the upper one is drawn later.
                for (std::size_t i = options.size(); i-- > 0;) {
                    if (options[i] != 0) {
                        DrawIcon(batch, sheet, optionIcon(options[i]), textX - 2, iconY[i], fw::PackedColor::White);
                        DrawIcon(batch, sheet, optionFrame, textX - 2, iconY[i], optionColour);
                    }
                }
            }
        }
    }

    // Use prompt, below the panel when the panel covers the object.
    fw::Vec2f prompt = position + offset + (state == DisplayedState ? fw::Vec2f(0.0f, 33.0f) : fw::Vec2f(22.0f, -12.0f));
    // A displayed object at Y 10 under a panel 60 high, without offset, would have its prompt at
    // 43. The frame ends at 61, so the prompt moves to 67.
    if (prompt.Y + 3.0f < static_cast<float>(frame.Y + frame.Height)) {
        prompt.Y = static_cast<float>(frame.Y + frame.Height + 6);
    }
    manager.DrawActionGlyph(batch, UseAction, Trunc(prompt.X), Trunc(prompt.Y), fw::PackedColor::White,
                            catalog.GetDarkColour(), false);
}

}  // namespace game
