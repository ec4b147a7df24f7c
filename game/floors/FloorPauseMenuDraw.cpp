// Drawing the pause menu into the 480x270 interface layer: the dim, the notice or the confirmation
// prompt, or the entry list; the pointer selects what it moves onto.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "framework/graphics/QuadBatch.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

// All positions below are in these interface units, not in window pixels.
constexpr std::int32_t ScreenWidth = 480;
constexpr std::int32_t ScreenHeight = 270;
constexpr std::int32_t InterfaceSet = 3;
constexpr std::int32_t DimSheet = 0;
constexpr std::int32_t MenuSheet = 2;
constexpr float DimShare = 0.85f;
constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t RestartEntry = 2;
constexpr std::int32_t RestartAltEntry = 3;
constexpr std::int32_t QuitEntry = 4;
constexpr std::int32_t DividerEntry = 5;
constexpr std::int32_t MoveSound = 24;
// Label of each entry in a language's label list.
constexpr std::array<std::int32_t, 5> EntryLabels = {5, 2, 6, 7, 13};
// The row each language's labels start on in the sheet; entry 4's label sits on a row of its own.
constexpr std::int32_t LabelRowBase = 1035;
// Language 2 starts at 1035 + 2 * 32 = 1099. Language 11 does not follow the step and has its own
// base, 1771, and the quit label uses 1803 for every language.
constexpr std::int32_t LabelRowStep = 32;
constexpr std::int32_t LastLanguageRowBase = 1771;
constexpr std::int32_t QuitLabelRowBase = 1803;
constexpr std::int32_t LastLanguage = 11;
constexpr std::int32_t LabelDrop = 11;
// The notice panel and its text.
constexpr fw::IntRect NoticePanelSource(487, 657, 339, 129);
// The 339x129 panel is centred with truncation: (480 - 339) / 2 and (270 - 129) / 2 both give 70.
// The text starts 5 further in, and its wrap width of 329 leaves the same 5 on the right, so these
// values change together.
constexpr std::int32_t NoticePanelX = 70;
constexpr std::int32_t NoticePanelY = 70;
constexpr std::int32_t NoticeTextX = 75;
constexpr float NoticeWrapWidth = 329.0f;
constexpr std::int32_t NoticePromptX = 409;
constexpr std::int32_t NoticePromptY = 201;
constexpr std::int32_t AcceptGlyph = 0;
// The confirmation prompt.
constexpr std::int32_t PromptTitleY = 96;
constexpr std::int32_t PromptWarningY = 92;
constexpr std::int32_t ChoiceHoverGap = 15;
constexpr std::int32_t NoteY = 196;
constexpr float NoteX = 5.0f;
// Leaves the same margin on the right as NoteX does on the left: 480 - 2 * 5.
constexpr float NoteWidth = 470.0f;
constexpr std::int32_t CounterRowX = 414;
constexpr std::int32_t CounterRowY = 15;
// Texts by (section, id).
constexpr std::int32_t NoticeTextId = 8;
// The ids are only meaningful with their section: the notice text is read from section 7, this
// label from section 1, and the ids below from section 3.
constexpr std::int32_t NoticeLabelId = 56;
constexpr std::int32_t NoteId = 28;
constexpr std::int32_t YesId = 51;
constexpr std::int32_t NoId = 52;
constexpr std::int32_t QuestionId = 53;
constexpr std::int32_t WarningId = 54;

// These languages use taller text, so the list and the prompt both take a line step of 24 instead
// of 19.
bool IsLargeLanguage(std::int32_t language) {
    return language == 7 || language == 8 || language == 9 || language == 11;
}

// Integer centring on the 480-unit screen, truncated toward zero.
std::int32_t CentredX(float width) { return static_cast<std::int32_t>((static_cast<float>(ScreenWidth) - width) / 2.0f); }

// The label rectangle of a language, or none when the catalog's list is short.
const fw::IntRect* LabelRect(std::int32_t language, std::int32_t label) {
    // Returns a pointer into the catalog's own lists, so nothing is copied and the caller must not
    // keep it beyond the lists. Callers handle null by leaving the label out.
    const auto& lists = SpriteAtlasCatalog::Instance().GetLanguageLabelFrames();
    if (language < 0 || static_cast<std::size_t>(language) >= lists.size()) {
        return nullptr;
    }
    const auto& list = lists[static_cast<std::size_t>(language)];
    return static_cast<std::size_t>(label) < list.size() ? &list[static_cast<std::size_t>(label)] : nullptr;
}

fw::Vec2f Measure(const TextRenderer& font, const std::string& text, float scale) {
    return font.MeasureString(text, 0, 0, false, TextRenderer::NoLimits, scale);
}

// The top of each row of the entry list (entries 0-4, the divider 5); none for an entry the level
// leaves out.
std::array<std::optional<std::int32_t>, DividerEntry + 1> PauseListRows(std::int32_t level, bool offersRestartAlt,
                                                                        bool touch, bool large) {
    // Normal size with both restart entries: the height 95 puts the first row at (270 - 95) / 2 =
    // 87, then 106, 125 and 144, the divider at 163 and quit at 172. On the base level the rows
    // are 97 and 116, the divider 135 and quit 144.
    const std::int32_t rowStep = (large ? 24 : 19) + (touch ? 10 : 0);
    const bool baseLevel = level == BaseLevel;
    std::int32_t height = baseLevel ? 76 : 95;
    if (touch) {
        // The height only sets where the list starts. It does not depend on offersRestartAlt, so
        // the first rows stay in place and only the divider and quit move up when that entry is
        // missing.
        height = large ? (baseLevel ? 90 : 160) : (baseLevel ? 80 : 142);
    } else if (large) {
        height = baseLevel ? 96 : 115;
    }
    std::array<std::optional<std::int32_t>, DividerEntry + 1> rows{};
    std::int32_t row = (ScreenHeight - height) / 2;
    rows[0] = row;
    row += rowStep;
    rows[1] = row;
    row += rowStep;
    if (!baseLevel) {
        rows[RestartEntry] = row;
        row += rowStep;
        if (offersRestartAlt) {
            rows[RestartAltEntry] = row;
            row += rowStep;
        }
    }
    // Large languages draw the divider 5 units closer to the entry above it.
    if (large) {
        // Quit is placed from the divider's row, so it moves up by the same 5. With large text and
        // both restart entries the divider goes from 173 to 168 and quit lands on 182.
        row -= 5;
    }
    rows[DividerEntry] = row;
    // The divider is thinner than a label, so quit follows it 10 units closer than a full step.
    rows[QuitEntry] = row + rowStep - 10;
    return rows;
}

// Where an entry label (0-4) or the divider (5) is drawn on its row; none without its label.
std::optional<fw::IntRect> PlacePauseEntry(std::int32_t y, std::int32_t entry, const fw::IntRect& divider) {
    // Both the drawing and PauseEntryHitArea get their rectangle from here, which keeps what is
    // seen and what can be pressed in the same place.
    const std::int32_t language = GameSettings::Instance().Language();
    const bool isDivider = entry == DividerEntry;
    fw::IntRect source = divider;
    if (!isDivider) {
        if (entry < 0 || entry > QuitEntry) {
            return std::nullopt;
        }
        const fw::IntRect* label = LabelRect(language, EntryLabels[static_cast<std::size_t>(entry)]);
        if (label == nullptr) {
            return std::nullopt;
        }
        source = *label;
    }
    // Pointer mode enlarges labels and divider by half. Sizes are truncated, so a label 41 wide
    // becomes 61.
    const float scale = InputBindings::Instance().GetActiveDeviceFlag() ? 1.5f : 1.0f;
    const auto width = static_cast<std::int32_t>(static_cast<float>(source.Width) * scale);
    const auto height = static_cast<std::int32_t>(static_cast<float>(source.Height) * scale);
    std::int32_t top = y;
    if (!isDivider) {
        // The base is where the language's row begins in the sheet. Subtracting it from the
        // label's own Y leaves the label's offset inside that row, which keeps labels of different
        // heights on a common line.
        std::int32_t rowBase = LabelRowBase + LabelRowStep * language;
        if (entry == QuitEntry) {
            rowBase = QuitLabelRowBase;
        } else if (language == LastLanguage) {
            rowBase = LastLanguageRowBase;
        }
        // For language 0 and a label at sheet Y 1038, the offset is 3 and the top is y + 11 + 3 =
        // y + 14. Quit is measured from its own base and sits 1 lower. The divider skips all this
        // and uses y itself.
        top = y + LabelDrop + (source.Y - rowBase) + (entry == QuitEntry ? 1 : 0);
    }
    return fw::IntRect((ScreenWidth - width) / 2, top, width, height);
}

// The label's box that takes the pointer: the label grown by 2 on every side.
fw::IntRect PauseHoverBox(const fw::IntRect& label) {
    // A label at (200, 90) of size 80x12 gives a box at (198, 88) of size 84x16. The same box is
    // drawn as the cursor's background.
    return fw::IntRect(label.X - 2, label.Y - 2, label.Width + 4, label.Height + 4);
}

// The left edge of the span in which the pointer picks yes (left of the centre) or no (right of it):
// 15 units either side of the centre, whatever the drawn scale.
float ChoiceHoverLeft(bool yes, float width) {
    // The centre is 240. A yes 20 wide takes the pointer from 205 to 225, and a no starts at 255.
    const float centre = static_cast<float>(ScreenWidth) / 2.0f;
    return yes ? centre - static_cast<float>(ChoiceHoverGap) - width : centre + static_cast<float>(ChoiceHoverGap);
}

std::int32_t PromptLineStep(bool large) { return large ? 24 : 19; }

}  // namespace

// Draws one of three views: the notice, the confirmation or the entry list. It also acts on the
// pointer, since the drawing helpers move pauseCursor and pauseConfirmYes as they place their
// items, so pointer selection only works while the menu is being drawn.
void Floor::DrawPauseMenu(fw::QuadBatch& batch) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    const TextTables& texts = TextTables::Instance();
    const PlayerProfile& profile = PlayerProfile::Instance();
    InputBindings& bindings = InputBindings::Instance();
    const bool touch = bindings.GetActiveDeviceFlag();
    const std::int32_t language = GameSettings::Instance().Language();
    const bool large = IsLargeLanguage(language);
    const std::int32_t level = profile.GameMode;
    const bool offersRestartAlt = profile.ReturningFlag;
    const bool levelNotes = level != BaseLevel && level != GuidedLevel;
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(MenuSheet, InterfaceSet);

    // Stays empty when there is no active device or the device reports no position; nothing is
    // then selected by pointer.
    std::optional<fw::IntPoint2> pointer;
    if (const InputDeviceInterface* device = bindings.GetActiveDevice()) {
        pointer = device->GetPointerPosition();
    }
    // Worked out before anything is drawn. lastPointerPosition is not written until the end of
    // this method, so DrawPauseEntry's own test gives the same answer for every entry.
    const bool hovering = PointerMoved(pointer);

    if (const std::shared_ptr<fw::Texture2DObject> dim = catalog.GetTexture(DimSheet, InterfaceSet)) {
        // One solid texel is stretched over the whole screen, darkening the game behind the menu.
        batch.DrawToRectangle(dim, fw::IntRect(0, 0, ScreenWidth, ScreenHeight), catalog.GetSolidTexel1(),
                              catalog.GetDarkColour() * DimShare);
    }
    // Notes and warnings flash white in the same blink frame in which the selected entry turns
    // white.
    const fw::PackedColor noteColour = pauseBlinkFrame == 1 ? fw::PackedColor::White : warningColour;

    if (pauseNoticeShown) {
        if (sheet) {
            batch.DrawToRectangle(sheet,
                                  fw::IntRect(NoticePanelX, NoticePanelY, NoticePanelSource.Width,
                                              NoticePanelSource.Height),
                                  NoticePanelSource, fw::PackedColor::White);
        }
        if (font) {
            const std::string& text = texts.GetSection7Text(NoticeTextId);
            // Measured with the same wrap width as the drawing below, so the height covers the
            // wrapped lines. A text 50 high starts at (270 - 50) / 2 = 110.
            const fw::Vec2f size = font->MeasureString(text, 0, 0, false, fw::Vec2f(NoticeWrapWidth, 0.0f), 1.0f);
            const auto y = static_cast<float>(static_cast<std::int32_t>((static_cast<float>(ScreenHeight) - size.Y) / 2.0f));
            font->DrawString(text, fw::Vec2f(static_cast<float>(NoticeTextX), y), fw::Vec2f(NoticeWrapWidth, 0.0f),
                             accentColour, TextRenderer::AlignCentre, -1.0f, 0.0f, 1.0f);
        }
        UiManager::Instance().DrawButtonPrompt(batch, NoticePromptX, NoticePromptY, AcceptGlyph,
                                               texts.GetSection1Text(NoticeLabelId), pointer, false, false);
    } else if (pauseConfirmShown) {
        // The prompt stacks three lines from 96: the title, the question one step down and the
        // choices two steps down. That is 115 and 134 normally, 120 and 144 in large languages.
        const std::int32_t m = PromptLineStep(large);
        // Uses the same fallback as OnMenuAccept: whatever is not a restart entry is treated as
        // quit, so the title names what yes will do.
        const std::int32_t entry =
            pauseCursor == RestartEntry || pauseCursor == RestartAltEntry ? pauseCursor : QuitEntry;
        const fw::IntRect* title = LabelRect(language, EntryLabels[static_cast<std::size_t>(entry)]);
        // Without a title label the warning is placed from the screen's centre instead of from the
        // title's right edge.
        std::int32_t titleRight = ScreenWidth / 2;
        if (title != nullptr) {
            const std::int32_t x = (ScreenWidth - title->Width) / 2;
            titleRight = x + title->Width;
            if (sheet) {
                batch.DrawToRectangle(sheet, fw::IntRect(x, PromptTitleY, title->Width, title->Height), *title,
                                      accentColour);
            }
        }
        if (font) {
            if (entry == QuitEntry && QuitLosesRoom()) {
                font->DrawString(texts.GetSection3Text(WarningId),
                                 fw::Vec2f(static_cast<float>(titleRight + 4), static_cast<float>(PromptWarningY)),
                                 TextRenderer::NoLimits, noteColour, TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
            }
            const std::string& question = texts.GetSection3Text(QuestionId);
            font->DrawString(question,
                             fw::Vec2f(static_cast<float>(CentredX(Measure(*font, question, 1.0f).X)),
                                       static_cast<float>(PromptTitleY + m)),
                             TextRenderer::NoLimits, accentColour, TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
            // The pointer is handed over only if it has moved. A resting pointer would otherwise
            // undo a choice made with the keys or the stick on every draw.
            DrawPauseChoices(batch, *font, PromptTitleY + 2 * m, touch, hovering ? pointer : std::nullopt);
            if (entry != QuitEntry && levelNotes) {
                // Without the second restart entry the note moves up by one line, to 177 normally
                // and 172 in large languages.
                const std::int32_t y = offersRestartAlt ? NoteY : NoteY - m;
                font->DrawString(texts.GetSection3Text(NoteId), fw::Vec2f(NoteX, static_cast<float>(y)),
                                 fw::Vec2f(NoteWidth, 0.0f), noteColour, TextRenderer::AlignCentre, -1.0f, 0.0f, 1.0f);
            }
        }
    } else {
        // Entries the level leaves out have no row and are skipped in the loop, so they can be
        // neither drawn nor selected by pointer.
        const auto rows = PauseListRows(level, offersRestartAlt, touch, large);
        // The divider comes before the entry below it.
        for (const std::int32_t entry : {0, 1, RestartEntry, RestartAltEntry, DividerEntry, QuitEntry}) {
            if (const std::optional<std::int32_t> row = rows[static_cast<std::size_t>(entry)]) {
                DrawPauseEntry(batch, sheet, *row, entry, entry == DividerEntry ? warningColour : accentColour,
                               pointer);
            }
        }
        // PauseListRows gives quit a row on every level, so the fallback 0 is not reached.
        const std::int32_t quitRow = rows[QuitEntry].value_or(0);
        if (levelNotes) {
            UiManager::Instance().DrawCounterRow(batch, CounterRowX, CounterRowY);
            if ((pauseCursor == RestartEntry || pauseCursor == RestartAltEntry) && font) {
                // At normal size outside pointer mode this matches the confirmation prompt's note:
                // quit at 172 puts it at 196, and at 153, without the second restart entry, at
                // 177. The note does not jump when the prompt opens.
                font->DrawString(texts.GetSection3Text(NoteId), fw::Vec2f(NoteX, static_cast<float>(quitRow + 24)),
                                 fw::Vec2f(NoteWidth, 0.0f), noteColour, TextRenderer::AlignCentre, -1.0f, 0.0f, 1.0f);
            }
        }
    }

    // Must come after all the drawing, or no move would ever be seen. When the pointer disappears
    // the last position is kept, so its return to the same spot does not count as a move.
    if (pointer) {
        lastPointerPosition = pointer;
    }
}

// A position counts as a move when it differs from the remembered one. The very first position
// also counts, because nothing is remembered yet.
bool Floor::PointerMoved(const std::optional<fw::IntPoint2>& pointer) const {
    return pointer.has_value() && pointer != lastPointerPosition;
}

// Lets the pointer change the choice first and draws afterwards, so the highlight is already right
// in the same draw.
void Floor::DrawPauseChoices(fw::QuadBatch& batch, const TextRenderer& font, std::int32_t y, bool touch,
                             std::optional<fw::IntPoint2> hoverPointer) {
    const TextTables& texts = TextTables::Instance();
    const float scale = touch ? 2.0f : 1.0f;
    const std::int32_t spacing = touch ? 30 : 15;
    const std::string& yes = texts.GetSection3Text(YesId);
    const std::string& no = texts.GetSection3Text(NoId);
    const fw::Vec2f yesSize = Measure(font, yes, scale);
    const fw::Vec2f noSize = Measure(font, no, scale);

    // The pointer picks a choice within 15 units either side of the centre, whatever the drawn scale.
    if (hoverPointer) {
        const fw::IntPoint2 p = *hoverPointer;
        const auto top = static_cast<float>(y);
        const auto px = static_cast<float>(p.X);
        const auto py = static_cast<float>(p.Y);
        const float yesLeft = ChoiceHoverLeft(true, yesSize.X);
        const float noLeft = ChoiceHoverLeft(false, noSize.X);
        // Both edges count as inside, and the height is that of the drawn, scaled text. Between
        // the two spans the choice stays as it was.
        if (py >= top && py <= top + yesSize.Y && px >= yesLeft && px <= yesLeft + yesSize.X) {
            // The sound plays only when the choice really changes, not for each move within the
            // same word.
            if (!pauseConfirmYes) {
                pauseConfirmYes = true;
                PlayMenuSound(MoveSound);
            }
        } else if (py >= top && py <= top + noSize.Y && px >= noLeft && px <= noLeft + noSize.X) {
            if (pauseConfirmYes) {
                pauseConfirmYes = false;
                PlayMenuSound(MoveSound);
            }
        }
    }

    const fw::PackedColor overlay = SpriteAtlasCatalog::Instance().GetDarkColour();
    const auto drawChoice = [&](const std::string& text, std::int32_t x, bool chosen) {
        const fw::Vec2f at(static_cast<float>(x), static_cast<float>(y));
        if (chosen) {
            // The chosen word takes two passes at one position: first white through
            // DrawStringGetBounds, then the text in the dark colour. The order matters, as the
            // second pass has to lie on top.
            font.DrawStringGetBounds(batch, text, at, TextRenderer::NoLimits, fw::PackedColor::White,
                                     TextRenderer::AlignLeft, -1.0f, 0.0f, scale);
            font.DrawString(text, at, TextRenderer::NoLimits, overlay, TextRenderer::AlignLeft, -1.0f, 0.0f, scale);
        } else {
            font.DrawString(text, at, TextRenderer::NoLimits, accentColour, TextRenderer::AlignLeft, -1.0f, 0.0f,
                            scale);
        }
    };
    // Each word is centred on its own width and then shifted outward. With a spacing of 15, a word
    // 20 wide would start at 230, so yes starts at 215 and no at 245. Exactly one of the two is
    // drawn as chosen.
    drawChoice(yes, CentredX(yesSize.X) - spacing, pauseConfirmYes);
    drawChoice(no, CentredX(noSize.X) + spacing, !pauseConfirmYes);
}

// Places the entry, lets a moved pointer put the cursor on it, then draws it. Because the cursor
// is set before the drawing, an entry just reached is already highlighted.
void Floor::DrawPauseEntry(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, std::int32_t y,
                           std::int32_t entry, fw::PackedColor colour, std::optional<fw::IntPoint2> pointer) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const bool divider = entry == DividerEntry;
    const std::optional<fw::IntRect> placed = PlacePauseEntry(y, entry, dividerRect);
    if (!placed) {
        return;
    }
    const fw::IntRect destination = *placed;
    // The label exists at this point: PlacePauseEntry returns none when LabelRect finds nothing,
    // and that case has already left the method.
    const fw::IntRect source =
        divider ? dividerRect
                : *LabelRect(GameSettings::Instance().Language(), EntryLabels[static_cast<std::size_t>(entry)]);
    const std::int32_t x = destination.X;
    const std::int32_t width = destination.Width;
    const std::int32_t top = destination.Y;
    const fw::IntRect hoverBox = PauseHoverBox(destination);
    // PointerMoved comes before the dereference because it also checks that there is a position.
    // The divider never takes the cursor, and a resting pointer leaves the cursor to the keys.
    if (!divider && PointerMoved(pointer) && hoverBox.ContainsPoint(*pointer)) {
        pauseCursor = entry;
    }

    if (texture) {
        if (entry == pauseCursor) {
            // The selected entry runs through blink frames. Frame 1 shows only the label in white,
            // and the others show a white box. The label is drawn over the box in frame 0 alone,
            // so frames 2 and 3 are a bare, stretched box.
            if (pauseBlinkFrame == 1) {
                batch.DrawToRectangle(texture, destination, source, fw::PackedColor::White);
            } else {
                fw::IntRect box = hoverBox;
                if (pauseBlinkFrame == 2) {
                    // Wider and flatter about the same centre: a box of 84x16 becomes 96x10. Frame
                    // 3 turns it into 82x18, slightly narrower and taller.
                    box = fw::IntRect(box.X - 6, box.Y + 3, box.Width + 12, box.Height - 6);
                } else if (pauseBlinkFrame == 3) {
                    box = fw::IntRect(box.X + 1, box.Y - 1, box.Width - 2, box.Height + 2);
                }
                batch.DrawToRectangle(texture, box, catalog.GetSolidTexel3(), fw::PackedColor::White);
                if (pauseBlinkFrame == 0) {
                    batch.DrawToRectangle(texture, destination, source, shadeColour);
                }
            }
        } else {
            batch.DrawToRectangle(texture, destination, source, colour);
        }
    }

    if (entry == QuitEntry && QuitLosesRoom()) {
        if (const std::shared_ptr<TextRenderer> font = catalog.GetFont()) {
            // Follows the label beside it, turning white only while quit is selected and in blink
            // frame 1.
            const fw::PackedColor warning =
                entry == pauseCursor && pauseBlinkFrame == 1 ? fw::PackedColor::White : warningColour;
            font->DrawString(TextTables::Instance().GetSection3Text(WarningId),
                             fw::Vec2f(static_cast<float>(x + width + 4), static_cast<float>(top - 4)),
                             TextRenderer::NoLimits, warning, TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
        }
    }
}

// Repeats the steps of the drawing, with the same rows, placement and box, so the area matches
// what is on screen. Gives none for the divider or any other number outside 0 to 4, for an entry
// the level leaves out and for a missing label.
std::optional<fw::IntRect> Floor::PauseEntryHitArea(std::int32_t entry) const {
    if (entry < 0 || entry > QuitEntry) {
        return std::nullopt;
    }
    const PlayerProfile& profile = PlayerProfile::Instance();
    const auto rows =
        PauseListRows(profile.GameMode, profile.ReturningFlag, InputBindings::Instance().GetActiveDeviceFlag(),
                      IsLargeLanguage(GameSettings::Instance().Language()));
    const std::optional<std::int32_t> row = rows[static_cast<std::size_t>(entry)];
    if (!row) {
        return std::nullopt;
    }
    const std::optional<fw::IntRect> label = PlacePauseEntry(*row, entry, dividerRect);
    return label ? std::optional<fw::IntRect>(PauseHoverBox(*label)) : std::nullopt;
}

// Uses the same top and the same horizontal span as the pointer test in DrawPauseChoices, with
// position and size truncated to whole units. Without a font the words cannot be measured, so
// there is no area.
std::optional<fw::IntRect> Floor::PauseChoiceHitArea(bool yes) const {
    const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
    if (!font) {
        return std::nullopt;
    }
    const bool touch = InputBindings::Instance().GetActiveDeviceFlag();
    // Gives 96 + 2 * 19 = 134, or 144 in large languages, the same y that DrawPauseMenu passes to
    // DrawPauseChoices. A change to the prompt's lines has to be made in both places.
    const std::int32_t top = PromptTitleY + 2 * PromptLineStep(IsLargeLanguage(GameSettings::Instance().Language()));
    const fw::Vec2f size =
        Measure(*font, TextTables::Instance().GetSection3Text(yes ? YesId : NoId), touch ? 2.0f : 1.0f);
    return fw::IntRect(static_cast<std::int32_t>(ChoiceHoverLeft(yes, size.X)), top, static_cast<std::int32_t>(size.X),
                       static_cast<std::int32_t>(size.Y));
}

}  // namespace game
