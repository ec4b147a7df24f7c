// Drawing the options screen into the 480x270 sprite layer and its text layer: the dim, the title,
// the panel frame, the tab bar, the prompts, the notes and the rows of the current tab. The draw
// also finds what the pointer is over, which the update and the confirm action then act on.
#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/menus/OptionsScreen.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

// Draws the options panel and records what the pointer touches while doing so. Draw builds one
// context with the layout, sheet, font and pointer and hands it to each slice. The order matters:
// the tab bar returns the header height that places prompts, notes and rows, and the prompts store
// widths that the notes need. HoveredTab and HoveredControl are cleared, then set by the slice
// that finds the pointer, while a pointer moved onto a row also changes OptionId. The hit-area
// queries repeat the same placement without drawing.
constexpr std::int32_t ScreenWidth = 480;
constexpr std::int32_t ScreenHeight = 270;
constexpr float DimShare = 0.85f;
constexpr std::int32_t TitleEntry = 2;
constexpr std::int32_t SideBadgeY = 93;
constexpr std::int32_t BackColumn = 1;
constexpr std::int32_t ConfirmColumn = 0;
constexpr std::int32_t ThirdColumn = 2;
constexpr std::int32_t BackLabel = 56;
constexpr std::int32_t ApplyDisplayLabel = 57;
constexpr std::int32_t ResetBindingsLabel = 42;
// The row of TabGlyphRects used when the active device is not a pad. Its second glyph is empty,
// and Piece draws nothing for an empty source.
constexpr std::int32_t PadKindGlyphRowFallback = 3;
constexpr std::int32_t VolumeSegments = 10;
// Ten segments at a pitch of 5 units, each 4 wide: 9 * 5 + 4 = 49.
constexpr std::int32_t VolumeBarWidth = 49;
constexpr std::int32_t WindowedBorderless = 1;
constexpr fw::PackedColor SeparatorColour = fw::PackedColor::FromRgbaBytes(201, 48, 56, 255);
// Colour of the selected row's text while a row flash runs; the text is still measured, so
// positions taken from its width stay the same.
constexpr fw::PackedColor Transparent = fw::PackedColor::FromRgbaBytes(0, 0, 0, 0);
// Tab headers in the bar's order with their label entries; tab 4 only with a pad.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 4> TabHeaders = {{{1, 51}, {3, 53}, {4, 54}, {5, 55}}};

std::int32_t Trunc(float value) { return fw::TruncateToInt32(static_cast<double>(value)); }

fw::Vec2f At(std::int32_t x, std::int32_t y) { return fw::Vec2f(static_cast<float>(x), static_cast<float>(y)); }

}  // namespace

// The panel's measures for the input in use (with a pad: the smaller panel and single-scale text).
struct OptionsScreen::Layout {
    bool Pad = false;
    std::int32_t W = 400;
    std::int32_t H = 170;
    std::int32_t L = 40;
    std::int32_t T = 50;
    std::int32_t FrameTop = 56;
    std::int32_t RowHeight = 20;
    std::int32_t OptionPositions = 8;
    float HeaderScale = 1.5f;
    float RowScale = 1.3f;
    // R is the top of the first row, and B is the line from which prompts and notes are placed
    // downwards. Both stay 0 until PlaceRows runs, so RowTop and PromptTop have no meaning before
    // it.
    std::int32_t R = 0;
    std::int32_t B = 0;

    // The panel is centred, then moved sideways by the slide. With a pad, L is (480 - 300) / 2 =
    // 90 and T is (270 - 138) / 2 = 66; without one they are 40 and 50.
    Layout(bool pad, std::int32_t slide)
        : Pad(pad),
          W(pad ? 300 : 400),
          H(pad ? 138 : 170),
          FrameTop(pad ? 64 : 56),
          RowHeight(pad ? 16 : 20),
          OptionPositions(pad ? 7 : 8),
          HeaderScale(pad ? 1.0f : 1.5f),
          RowScale(pad ? 1.0f : 1.3f) {
        L = (ScreenWidth - W) / 2 + slide;
        T = (ScreenHeight - H) / 2;
    }
    // Once the first header's height h is known.
    void PlaceRows(std::int32_t h) {
        // With a pad and h = 10, R is 66 - 18 + 10 + 17 = 75 and B is 66 - 18 + 10 + 138 = 196. T
        // - 18 is the top of the tab headers.
        R = T - 18 + h + (Pad ? 17 : 7);
        B = T - 18 + h + H;
    }
    std::int32_t RowTop(std::int32_t position) const { return R + RowHeight * position; }
    std::int32_t PromptTop() const { return B + 6; }
    // The left edge of a volume row's segment bar, and the right edge of a row's value text.
    std::int32_t VolumeBarLeft() const { return L + W - 66; }
    // The volume bar ends at this same edge, since 66 - 49 = 17, so bars and value texts line up
    // on the right.
    std::int32_t ValueRight() const { return L + W - 17; }
};

// The tab bar's headers in its order (tab 4 only with a pad), each with the box that takes the
// pointer, and the height h of the first header's text.
struct OptionsScreen::TabBarPlacement {
    struct Header {
        std::int32_t Tab = 0;
        std::int32_t Entry = 0;
        fw::IntRect Box;
    };
    std::array<Header, TabHeaders.size()> Headers{};
    std::size_t Count = 0;
    std::int32_t HeaderHeight = 0;
};

// The pad layout applies when the active-device flag is not set. SlideOffset enters here too, so
// hit areas move with a sliding panel.
OptionsScreen::Layout OptionsScreen::CurrentLayout() const {
    return Layout(!InputBindings::Instance().GetActiveDeviceFlag(), SlideOffset);
}

// Lays the headers out from left to right for both DrawTabBar and the hit-area queries. Without a
// font each text measures as a default vector instead of failing.
OptionsScreen::TabBarPlacement OptionsScreen::PlaceTabBar(const Layout& panel, const TextRenderer* font) const {
    const TextTables& texts = TextTables::Instance();
    const auto measure = [&](std::string_view text) {
        return font != nullptr ? font->MeasureString(text, 0, 0, false, TextRenderer::NoLimits, panel.HeaderScale)
                               : fw::Vec2f();
    };
    TabBarPlacement bar;
    // The first header's height serves for each box and for placing the rows, so the bar keeps one
    // height whatever the other labels measure.
    bar.HeaderHeight = Trunc(measure(texts.GetSection1Text(TabHeaders[0].second)).Y);
    const std::int32_t separatorWidth = Trunc(measure(TabSeparator).X);
    std::int32_t x = panel.L;
    for (const auto& [tab, entry] : TabHeaders) {
        if (tab == 4 && !panel.Pad) {
            continue;
        }
        if (bar.Count > 0) {
            // With the first header at x = 90 and 30 wide and a separator 4 wide, the second
            // starts at 90 + 30 + 2 + 4 + 2 = 128. Testing Count, not the tab, means a skipped tab
            // leaves no hole.
            x += 2 + separatorWidth + 2;
        }
        const std::int32_t width = Trunc(measure(texts.GetSection1Text(entry)).X);
        bar.Headers[bar.Count++] = {tab, entry, fw::IntRect(x, panel.T - 18, width, bar.HeaderHeight)};
        x += width;
    }
    return bar;
}

std::optional<std::int32_t> OptionsScreen::RowIndexOf(std::int32_t tab, std::int32_t id, bool pad) {
    // Tab 1 lists its ids because they have gaps: id 4 is row 2, and ids 3 and 7 have no row.
    constexpr std::array<std::int32_t, 6> FirstTabIds = {1, 2, 4, 5, 6, 8};
    switch (tab) {
        case 1:
            for (std::size_t row = 0; row < FirstTabIds.size(); ++row) {
                if (FirstTabIds[row] == id) {
                    return static_cast<std::int32_t>(row);
                }
            }
            return std::nullopt;
        case 2: return id >= 9 && id <= 12 ? std::optional<std::int32_t>(id - 9) : std::nullopt;
        case 3: return id >= 13 && id <= 15 ? std::optional<std::int32_t>(id - 13) : std::nullopt;
        // Ids 16 to 18 take rows 0 to 2 and the bindings start at row 20 - 16 = 4. Row 3 stays
        // free for the line that DrawRows puts between the two groups, and id 19 has no row.
        case 4:
            return (id >= 16 && id <= 18) || (id >= FirstBindingId && id <= LastBindingId)
                       ? std::optional<std::int32_t>(id - 16)
                       : std::nullopt;
        case 5:
            // Option 32 has a row only while a pad plays; 36 never has one.
            if (id >= (pad ? 32 : 33) && id <= 35) {
                return id - (pad ? 32 : 33);
            }
            // Subtracts one more than above so that the missing 36 leaves no empty row: with a
            // pad, 35 is row 3 and 37 is row 37 - 33 = 4; without one they are rows 2 and 3.
            return id >= 37 && id <= 40 ? std::optional<std::int32_t>(id - (pad ? 33 : 34)) : std::nullopt;
        default: return std::nullopt;
    }
}

// State shared by the slices for the length of one Draw call. Font is a plain pointer, kept alive
// by the shared pointer that Draw holds in a local.
struct OptionsScreen::DrawContext {
    fw::QuadBatch& Batch;
    Layout Panel;
    std::shared_ptr<fw::Texture2DObject> Sheet;
    const TextRenderer* Font = nullptr;
    std::optional<fw::IntPoint2> Pointer;
    // DrawPrompts sets both widths and DrawNotes reads them; ResetWidth stays 0 in tabs other than
    // 4.
    std::int32_t BackWidth = 0;
    std::int32_t ResetWidth = 0;

    void Piece(const fw::IntRect& destination, const fw::IntRect& source, fw::PackedColor colour) const {
        // A missing sheet or an empty source rectangle draws nothing, so callers need no test of
        // their own.
        if (Sheet && source.Width > 0 && source.Height > 0) {
            Batch.DrawToRectangle(Sheet, destination, source, colour);
        }
    }
    void PieceAt(std::int32_t x, std::int32_t y, const fw::IntRect& source, fw::PackedColor colour) const {
        Piece(fw::IntRect(x, y, source.Width, source.Height), source, colour);
    }
    void Text(std::string_view text, std::int32_t x, std::int32_t y, fw::PackedColor colour, float scale,
              float wrap = 0.0f) const {
        if (Font != nullptr) {
            Font->DrawString(text, At(x, y), fw::Vec2f(wrap, 0.0f), colour, TextRenderer::AlignLeft, -1.0f, 0.0f,
                             scale);
        }
    }
    fw::Vec2f Measure(std::string_view text, float scale) const {
        return Font != nullptr ? Font->MeasureString(text, 0, 0, false, TextRenderer::NoLimits, scale) : fw::Vec2f();
    }
    // Without a pointer position nothing counts as hovered, so callers may dereference Pointer
    // once this has returned true.
    bool PointerIn(const fw::IntRect& rect) const { return Pointer.has_value() && rect.ContainsPoint(*Pointer); }
};

void OptionsScreen::Draw(fw::QuadBatch& batch) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    InputBindings& bindings = InputBindings::Instance();
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    DrawContext context{batch, Layout(!bindings.GetActiveDeviceFlag(), SlideOffset),
                        catalog.GetTexture(SheetIndex, SheetSet), font.get(), std::nullopt};
    if (const InputDeviceInterface* device = bindings.GetActiveDevice()) {
        context.Pointer = device->GetPointerPosition();
    }
    const Layout& panel = context.Panel;

    context.Piece(fw::IntRect(0, 0, ScreenWidth, ScreenHeight), catalog.GetSolidTexel3(),
                  catalog.GetDarkColour() * DimShare);
    const auto& titles = catalog.GetLanguageLabelFrames();
    const auto language = static_cast<std::size_t>(GameSettings::Instance().Language());
    // A language without label frames gets no title. The cast turns a negative language into a
    // huge index, which this test rejects too.
    if (language < titles.size() && titles[language].size() > TitleEntry) {
        const fw::IntRect& title = titles[language][TitleEntry];
        context.PieceAt(panel.L, panel.T - 20 - title.Height, title, TextColor);
    }
    const FrameStrip& frame = catalog.GetOptionsFrames();
    if (frame.size() >= 3) {
        // The frame has two ends of fixed width and a stretched middle. The middle runs from L +
        // 45 to L + W - 44, one unit over the right end's left edge, so no gap opens there.
        context.Piece(fw::IntRect(panel.L - 2, panel.FrameTop, frame[0].Width, panel.H), frame[0], TextColor);
        context.Piece(fw::IntRect(panel.L + panel.W - 45, panel.FrameTop, frame[2].Width, panel.H), frame[2],
                      TextColor);
        context.Piece(fw::IntRect(panel.L + 45, panel.FrameTop, panel.W - 89, panel.H), frame[1], TextColor);
    }
    context.PieceAt(panel.L - 18, SideBadgeY, SideBadgeRect, TextColor);

    // Cleared before the slices, which set it but do not reset it. If two controls overlap, the
    // one drawn later wins.
    HoveredControl = 0;
    // Prompts, notes and rows have no position until the tab bar has reported its header height,
    // so this call comes before theirs.
    context.Panel.PlaceRows(DrawTabBar(context));
    DrawPrompts(context);
    DrawNotes(context);
    // The first frame after a tab change shows the panel moving, without rows.
    if (SlideOffset == -3 || SlideOffset == 3) {
        return;
    }
    DrawRows(context);
    // Stored after the rows, because they compare the pointer with its place in the previous full
    // draw to tell a move from a resting pointer.
    if (context.Pointer) {
        PointerLastSeen = *context.Pointer;
    }
}

std::int32_t OptionsScreen::DrawTabBar(DrawContext& context) {
    const Layout& panel = context.Panel;
    const TextTables& texts = TextTables::Instance();
    const std::int32_t top = panel.T - 18;
    HoveredTab = 0;

    std::int32_t glyphRow = PadKindGlyphRowFallback;
    const InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice();
    // Glyph rows 0 to 2 follow the prompt style, and the clamp keeps a stored style out of row 3,
    // which serves the other devices.
    if (device != nullptr && device->GetActiveDeviceKind() == InputDeviceInterface::KindPad) {
        glyphRow = std::clamp(GameSettings::Instance().PromptStyle(), 0, 2);
    }
    const auto& glyphs = TabGlyphRects[static_cast<std::size_t>(glyphRow)];
    if (panel.Pad) {
        context.PieceAt(panel.L - 3 - glyphs[1].Width, panel.T - 15, glyphs[1], TextColor);
    }

    const TabBarPlacement bar = PlaceTabBar(panel, context.Font);
    // The right edge of the header drawn last. Separators go 2 units past it, into the gap
    // PlaceTabBar left, and the closing glyph follows the last header at the same distance.
    std::int32_t x = panel.L;
    for (std::size_t k = 0; k < bar.Count; ++k) {
        const TabBarPlacement::Header& header = bar.Headers[k];
        if (k > 0) {
            // The separator stands 2 units right of the header before it.
            context.Text(TabSeparator, x + 2, top, SeparatorColour, panel.HeaderScale);
        }
        fw::PackedColor colour = header.Tab == Tab ? TextColor : AccentColor;
        // The hover colour replaces the current tab's colour too. HoveredTab stays 0 when no
        // header is under the pointer.
        if (context.PointerIn(header.Box)) {
            colour = fw::PackedColor::White;
            HoveredTab = header.Tab;
        }
        context.Text(texts.GetSection1Text(header.Entry), header.Box.X, top, colour, panel.HeaderScale);
        x = header.Box.X + header.Box.Width;
    }
    if (panel.Pad) {
        context.PieceAt(x + 2, panel.T - 15, glyphs[0], TextColor);
    }
    return bar.HeaderHeight;
}

void OptionsScreen::DrawPrompts(DrawContext& context) {
    const Layout& panel = context.Panel;
    const TextTables& texts = TextTables::Instance();
    UiManager& ui = UiManager::Instance();
    const std::int32_t right = panel.L + panel.W;
    const std::int32_t y = panel.PromptTop();
    // The back prompt comes first because its width decides where a second one goes. With right =
    // 390 and a width of 40, the second is anchored at 390 - 40 - 3 = 347.
    const auto [backWidth, backHovered] =
        ui.DrawButtonPrompt(context.Batch, right, y, BackColumn, texts.GetSection1Text(BackLabel), context.Pointer,
                            false, false);
    context.BackWidth = backWidth;
    if (backHovered) {
        // The codes in HoveredControl: 1 and 2 are the left and right side of the selected row, 3
        // and 4 the upper and lower scroll arrow, 5 the back prompt, 6 the display prompt and 7
        // the bindings prompt.
        HoveredControl = 5;
    }
    if (Tab == 2 && GameSettings::Instance().DisplayChanged()) {
        const auto [width, hovered] = ui.DrawButtonPrompt(context.Batch, right - backWidth - 3, y, ConfirmColumn,
                                                          texts.GetSection1Text(ApplyDisplayLabel), context.Pointer,
                                                          false, false);
        static_cast<void>(width);
        if (hovered) {
            HoveredControl = 6;
        }
    }
    // Tabs 2 and 4 cannot both be current, so their second prompts can share one place.
    if (Tab == 4) {
        const auto [width, hovered] = ui.DrawButtonPrompt(context.Batch, right - backWidth - 3, y, ThirdColumn,
                                                          texts.GetSection1Text(ResetBindingsLabel), context.Pointer,
                                                          false, false);
        context.ResetWidth = width;
        if (hovered) {
            HoveredControl = 7;
        }
    }
}

void OptionsScreen::DrawNotes(DrawContext& context) const {
    const Layout& panel = context.Panel;
    const TextTables& texts = TextTables::Instance();
    const GameSettings& settings = GameSettings::Instance();
    const fw::PackedColor colour = NoteFlashTimer > 0.0f ? fw::PackedColor::White : AccentColor;
    const auto halfWidth = static_cast<float>(panel.W / 2);
    std::int32_t entry = -1;
    if (Tab == 4 && settings.GetControllerOption() != 0) {
        // With a pad the panel is 300 wide: prompts of 50 and 80 leave 300 - 6 - 130 = 164, at
        // least half the panel, so the note stands beside them. Prompts of 70 and 90 leave 134,
        // and the note moves lower and takes the full width.
        const std::int32_t free = panel.W - 6 - context.BackWidth - context.ResetWidth;
        if (free >= panel.W / 2) {
            context.Text(texts.GetSection1Text(77), panel.L, panel.B + 3, colour, 1.0f, halfWidth);
        } else {
            context.Text(texts.GetSection1Text(77), panel.L, panel.B + 17, colour, 1.0f,
                         static_cast<float>(panel.W));
        }
        return;
    }
    // At most one note is chosen, and it depends on the selected option as well as on its value,
    // so moving the cursor away removes the note.
    if (Tab == 5) {
        if (OptionId == 38 && (settings.ScaledAmountAlt() || settings.ScaledAmountOff())) {
            entry = 85;
        } else if (OptionId == 39 && settings.ReduceFlashing()) {
            entry = 88;
        } else if (OptionId == 37 && settings.DefeatAssist() == 2) {
            entry = 70;
        }
    } else if (Tab == 1 && OptionId == 5 && settings.TutorialMode() != 2 &&
               PlayerProfile::Instance().HasResumableRun()) {
        entry = 83;
    }
    if (entry >= 0) {
        context.Text(texts.GetSection1Text(entry), panel.L, panel.B + 3, colour, 1.0f, halfWidth);
    }
}

void OptionsScreen::DrawRows(DrawContext& context) {
    const Layout& panel = context.Panel;
    const auto drawOptionRows = [&](std::int32_t first, std::int32_t last) {
        for (std::int32_t id = first; id <= last; ++id) {
            // Ids with no row in the current tab are passed over, so callers can give a wide
            // range: 1 to 15 serves tabs 1, 2 and 3 alike.
            if (const std::optional<std::int32_t> row = RowIndexOf(Tab, id, panel.Pad)) {
                DrawOptionRow(context, id, *row);
            }
        }
    };
    switch (Tab) {
        case 4: {
            DrawScrollArrow(context, true);
            drawOptionRows(16, 18);
            // The dividing line takes the free row 3 and scrolls with the rows. With a pad it is
            // at 85 + 48 = 133 for offset 0 and at 101 for -2; from -3 on it is not drawn.
            if (ScrollOffset >= -2) {
                const std::int32_t y = panel.Pad ? 85 + 16 * (ScrollOffset + 3) : 70 + 20 * (ScrollOffset + 3);
                context.Piece(fw::IntRect(panel.L + 18, y, panel.W - 35, 1), SpriteAtlasCatalog::Instance().GetSolidTexel3(),
                              TextColor);
            }
            for (std::int32_t id = FirstBindingId; id <= LastBindingId; ++id) {
                DrawBindingRow(context, id);
            }
            DrawScrollArrow(context, false);
            break;
        }
        case 5:
            // With a pad tab 5 has eight rows for seven positions and needs scrolling; without one
            // its seven rows fit the eight positions.
            if (panel.Pad) {
                DrawScrollArrow(context, true);
                DrawScrollArrow(context, false);
            }
            drawOptionRows(32, 40);
            break;
        default: drawOptionRows(1, 15); break;
    }
}

void OptionsScreen::DrawSelectionBar(DrawContext& context, std::int32_t y, std::int32_t height) const {
    // The bar is missing in flash frame 1, wide and flat in frame 2, slightly narrow and tall in
    // frame 3, and plain otherwise. A bar 14 high at y becomes 10 high at y + 2, then 16 high at y
    // - 1, so it stays centred on the row.
    if (RowFlashFrame == 1) {
        return;
    }
    const Layout& panel = context.Panel;
    std::int32_t x0 = panel.L;
    std::int32_t w0 = panel.W;
    std::int32_t dy = 0;
    if (RowFlashFrame == 2) {
        x0 = panel.L - 4;
        w0 = panel.W + 8;
        dy = 2;
        height -= 4;
    } else if (RowFlashFrame == 3) {
        x0 = panel.L + 1;
        w0 = panel.W - 2;
        dy = -1;
        height += 2;
    }
    const FrameStrip& pieces = SpriteAtlasCatalog::Instance().GetPromptJoinGlyphs();
    if (pieces.size() < 3) {
        return;
    }
    const std::int32_t top = y + dy;
    context.Piece(fw::IntRect(x0 + 7, top, pieces[0].Width, height), pieces[0], fw::PackedColor::White);
    // The middle piece ends at x0 + 9 + w0 - 20 = x0 + w0 - 11, exactly where the right piece
    // begins.
    context.Piece(fw::IntRect(x0 + 9, top, w0 - 20, height), pieces[1], fw::PackedColor::White);
    context.Piece(fw::IntRect(x0 + w0 - 11, top, pieces[2].Width, height), pieces[2], fw::PackedColor::White);
}

void OptionsScreen::DrawOptionRow(DrawContext& context, std::int32_t id, std::int32_t row) {
    const Layout& panel = context.Panel;
    // A negative ScrollOffset moves the rows up: at -1, row 7 takes position 6, the last one with
    // a pad, and row 0 drops out.
    const std::int32_t position = row + ScrollOffset;
    if (position < 0 || position >= panel.OptionPositions) {
        return;
    }
    const std::int32_t y = panel.RowTop(position);
    const bool hovered = context.PointerIn(fw::IntRect(panel.L, y, panel.W, panel.RowHeight - 1));
    // The pointer takes the selection only when it has moved. Otherwise a pointer resting on a row
    // would pull the cursor back after each move made by pad.
    if (hovered && *context.Pointer != PointerLastSeen && OptionId != id) {
        OptionId = id;
        NoteFlashTimer = 0.1f;
    }
    // Read after the hover test, so a row just taken by the pointer is drawn as selected in the
    // same frame.
    const bool selected = OptionId == id;
    fw::PackedColor colour = TextColor;
    if (selected) {
        colour = RowFlashFrame != 0 ? Transparent : SelectedTextColor;
        DrawSelectionBar(context, y, panel.Pad ? 14 : 20);
    }
    context.Text(LabelText(id), panel.L + 18, y, colour, panel.RowScale);

    std::int32_t v = 0;
    if (id == 13 || id == 14) {
        const GameSettings& settings = GameSettings::Instance();
        const std::int32_t volume = id == 13 ? settings.MusicVolume() : settings.SoundVolume();
        v = VolumeBarWidth;
        for (std::int32_t k = 0; k < VolumeSegments; ++k) {
            // Volume 3 fills segments 0, 1 and 2. On the selected row both kinds share one colour
            // and differ only by their picture.
            const bool filled = k < volume;
            const fw::PackedColor tint = selected ? colour : (filled ? TextColor : AccentColor);
            context.PieceAt(panel.VolumeBarLeft() + 5 * k, y + 4, VolumeSegmentRects[filled ? 0 : 1], tint);
        }
    } else {
        const std::string_view value = ValueText(id);
        v = Trunc(context.Measure(value, panel.RowScale).X);
        context.Text(value, panel.ValueRight() - v, y, colour, panel.RowScale);
    }

    const bool fixedResolution = id == 9 && GameSettings::Instance().WindowMode() == WindowedBorderless;
    if (!selected || !panel.Pad || fixedResolution) {
        return;
    }
    const FrameStrip& arrows = SpriteAtlasCatalog::Instance().GetArrowGlyphs();
    if (arrows.size() >= 2) {
        // An arrow appears only when its step is possible. The left one starts 7 units before the
        // value and the right one 2 units after it, so neither shifts when the other is absent.
        if (CanDecrease()) {
            context.PieceAt(panel.L + panel.W - 24 - v, y + 4, arrows[0], colour);
        }
        if (CanIncrease()) {
            context.PieceAt(panel.L + panel.W - 15, y + 4, arrows[1], colour);
        }
    }
    if (hovered) {
        // Splits the row about midway between the arrows. With L = 90, W = 300 and v = 40 the
        // arrows start at 326 and 375 and the split is at 350: a larger x gives 2, any other gives
        // 1.
        HoveredControl = context.Pointer->X > panel.L + panel.W - 20 - v / 2 ? 2 : 1;
    }
}

void OptionsScreen::DrawBindingRow(DrawContext& context, std::int32_t id) {
    const Layout& panel = context.Panel;
    const std::int32_t position = id - 16 + ScrollOffset;
    if (position < 0 || position >= VisibleRows) {
        return;
    }
    const std::int32_t y = panel.RowTop(position);
    // During a capture the pointer must not move the selection, because the row being captured is
    // recognised by OptionId alone.
    if (context.PointerIn(fw::IntRect(panel.L, y, panel.W, 15)) && *context.Pointer != PointerLastSeen &&
        !WaitingForBinding) {
        OptionId = id;
    }
    const bool selected = OptionId == id;
    fw::PackedColor colour = TextColor;
    if (selected) {
        colour = RowFlashFrame != 0 ? Transparent : SelectedTextColor;
        DrawSelectionBar(context, y, 14);
    }
    context.Text(TextTables::Instance().GetSection1Text(id + 10), panel.L + 18, y, colour, 1.0f);

    const std::int32_t button = WaitingForBinding && selected
                                    ? NoButton
                                    : InputBindings::Instance().PadBindings[static_cast<std::size_t>(id - FirstBindingId)].GetCode();
    const auto& rows = SpriteAtlasCatalog::Instance().GetPromptGlyphRows();
    const auto style = static_cast<std::size_t>(GameSettings::Instance().PromptStyle());
    // A stored code the glyph row has no entry for shows no glyph.
    if (style >= rows.size() || button < 0 || static_cast<std::size_t>(button) >= rows[style].size()) {
        return;
    }
    const fw::IntRect& glyph = rows[style][static_cast<std::size_t>(button)];
    const std::int32_t g = glyph.Width;
    // Centres the glyph in a column 19 units wide that ends at ValueRight: a glyph 11 wide starts
    // 11 + 4 units left of that edge.
    context.PieceAt(panel.ValueRight() - g - (19 - g) / 2, y + 1, glyph,
                    IsPadButtonShared(id) ? ConflictColor : colour);
}

void OptionsScreen::DrawScrollArrow(DrawContext& context, bool up) {
    const Layout& panel = context.Panel;
    const FrameStrip& arrows = SpriteAtlasCatalog::Instance().GetArrowGlyphs();
    if (arrows.size() < 4) {
        return;
    }
    const std::int32_t x = panel.L + (panel.W - 7) / 2;
    // With a pad the upper arrow is 7 units above the first row and the lower one at R + 138 - 3 -
    // 16 - 8 = R + 111, about where seven rows of 16 end.
    const std::int32_t y = up ? panel.R - (panel.RowHeight - 2) / 2
                              : panel.R + panel.H - 3 - panel.RowHeight - panel.RowHeight / 2;
    const bool scrolled = ScrollOffset < 0;
    // While nothing is scrolled the lower arrow has the text colour and the upper one the accent
    // colour; once scrolled, they swap.
    fw::PackedColor colour = up == scrolled ? TextColor : AccentColor;
    if (context.PointerIn(fw::IntRect(x - 6, y - 2, panel.W, 8))) {
        colour = fw::PackedColor::White;
        HoveredControl = up ? 3 : 4;
    }
    context.PieceAt(x, y, arrows[up ? 2 : 3], colour);
}

bool OptionsScreen::IsPadButtonShared(std::int32_t id) const {
    const auto& pads = InputBindings::Instance().PadBindings;
    const bool binding = id >= FirstBindingId && id <= LastBindingId;
    const std::int32_t button = binding ? pads[static_cast<std::size_t>(id - FirstBindingId)].GetCode() : NoButton;
    for (std::int32_t slot = 0; slot < InputBindings::ActionCount; ++slot) {
        // A binding has to skip its own slot, or it would match itself and count as shared in each
        // case.
        if (binding && slot == id - FirstBindingId) {
            continue;
        }
        if (pads[static_cast<std::size_t>(slot)].GetCode() == button) {
            return true;
        }
    }
    return false;
}

std::optional<fw::IntRect> OptionsScreen::TabHitArea(std::int32_t tab) const {
    // The temporary shared pointer lives until the whole call has returned, so the raw font
    // pointer is valid inside PlaceTabBar. Tab 2, and tab 4 without a pad, have no header and give
    // an empty answer.
    const TabBarPlacement bar = PlaceTabBar(CurrentLayout(), SpriteAtlasCatalog::Instance().GetFont().get());
    for (std::size_t k = 0; k < bar.Count; ++k) {
        if (bar.Headers[k].Tab == tab) {
            return bar.Headers[k].Box;
        }
    }
    return std::nullopt;
}

std::optional<fw::IntRect> OptionsScreen::OptionValueHitArea(std::int32_t id) const {
    const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
    Layout panel = CurrentLayout();
    panel.PlaceRows(PlaceTabBar(panel, font.get()).HeaderHeight);
    // Binding rows are excluded here, since RowIndexOf would give them a row in tab 4. An option
    // of another tab finds no row and also gives an empty answer.
    const std::optional<std::int32_t> row =
        id >= FirstBindingId && id <= LastBindingId ? std::nullopt : RowIndexOf(Tab, id, panel.Pad);
    if (!row) {
        return std::nullopt;
    }
    const std::int32_t position = *row + ScrollOffset;
    if (position < 0 || position >= panel.OptionPositions) {
        return std::nullopt;
    }
    const std::int32_t y = panel.RowTop(position);
    if (id == 13 || id == 14) {
        return fw::IntRect(panel.VolumeBarLeft(), y + 4, VolumeBarWidth, SegmentPieces[0].Height);
    }
    const std::int32_t v =
        font ? Trunc(font->MeasureString(ValueText(id), 0, 0, false, TextRenderer::NoLimits, panel.RowScale).X) : 0;
    // Covers just the value's text, so its width follows the current value; without a font it is
    // zero.
    return fw::IntRect(panel.ValueRight() - v, y, v, panel.RowHeight - 1);
}

fw::IntRect OptionsScreen::BackPromptHitArea() const {
    const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
    Layout panel = CurrentLayout();
    panel.PlaceRows(PlaceTabBar(panel, font.get()).HeaderHeight);
    // Passes the same right edge, top, column and label as DrawPrompts. A change to one has to be
    // made in the other, or the area no longer matches the drawn prompt.
    return UiManager::Instance().ButtonPromptHitArea(panel.L + panel.W, panel.PromptTop(), BackColumn,
                                                     TextTables::Instance().GetSection1Text(BackLabel), false, false);
}

}  // namespace game
