/*
 * Runs a screen that shows what a run unlocked: a database record or an animated figure, with a
 * name and a scrollable description. The constructor cuts the sprite rectangles; Enter then reads
 * the unlock from the profile and sets either ShowcaseRecord or ShowcaseMode, or neither. Update
 * steps the animation and works out the scroll limit that ScrollDown obeys. Confirm turns a press
 * into a page change, a scroll or the transition out.
 */
#include "game/menus/AnimatedPanelScreen.h"

#include <algorithm>
#include <memory>

#include "framework/base/FloatConvert.h"
#include "game/core/ScreenTransition.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

// Unlock kinds of the run (the profile's first panel-sequence value).
constexpr std::int32_t UnlockFeatured = 4;
constexpr std::int32_t UnlockFigure = 5;

// The figure an unlock of kind 5 shows for the run mode and unlock index; 0 for none.
std::int32_t FigureFor(std::int32_t runMode, std::int32_t index) noexcept {
    // Modes 0 and 7 ignore the index. In mode 3, indices 13 to 16 give figure 2 and 18 gives
    // figure 3, while 17 falls through to 0.
    if (runMode == 0) {
        return 1;
    }
    if (runMode == 3 && index >= 13 && index <= 16) {
        return 2;
    }
    if (runMode == 3 && index == 18) {
        return 3;
    }
    return runMode == 7 ? 4 : 0;
}

// The static string outlives the call, so ShowcaseText can hand out a reference to it.
const std::string& PlaceholderText() {
    static const std::string text = TextTables::PlaceholderText;
    return text;
}

}  // namespace

AnimatedPanelScreen::AnimatedPanelScreen()
    : PixelRect(1325, 198, 1, 1),
      HighlightColor(fw::PackedColor::FromRgbaBytes(255, 173, 59, 255)),
      LabelColor(fw::PackedColor::FromRgbaBytes(201, 48, 56, 255)) {
    struct Figure {
        std::int32_t frames;
        fw::IntRect first;
        float seconds;
        fw::IntPoint2 offset;
    };
    constexpr std::array<Figure, 4> figures = {{{17, {0, 2000, 80, 48}, 0.08f, {0, 37}},
                                                {22, {0, 1968, 48, 80}, 0.05f, {-5, 0}},
                                                {20, {0, 1920, 80, 48}, 0.05f, {0, 37}},
                                                {10, {0, 2032, 16, 16}, 0.08f, {33, 33}}}};
    // Figure m is stored at slot m, from entry m - 1 of the table. Slot 0 stays empty because a
    // ShowcaseMode of 0 means no figure.
    for (std::size_t m = 1; m < FigureCount; ++m) {
        const Figure& figure = figures[m - 1];
        for (std::int32_t i = 0; i < figure.frames; ++i) {
            // Frames lie side by side from x 0, so frame 3 of figure 1 starts at x 240. Only the Y
            // and size of the first rectangle are read.
            FigureFrames[m].emplace_back(figure.first.Width * i, figure.first.Y, figure.first.Width,
                                         figure.first.Height);
        }
        FigureFrameTimes[m] = figure.seconds;
        FigureOffsets[m] = figure.offset;
    }
    ScoreIconRects = {fw::IntRect(1791, 121, 7, 6), fw::IntRect(1799, 121, 7, 6)};
    // (y, width, height) per language, all at x 1488.
    constexpr std::array<std::array<std::int32_t, 3>, LanguageCount> captions = {{{1024, 222, 11},
                                                                                 {1056, 185, 11},
                                                                                 {1085, 173, 14},
                                                                                 {1120, 179, 13},
                                                                                 {1149, 199, 14},
                                                                                 {1184, 312, 12},
                                                                                 {1213, 223, 16},
                                                                                 {1242, 151, 17},
                                                                                 {1274, 113, 17},
                                                                                 {1306, 188, 17},
                                                                                 {1341, 146, 16},
                                                                                 {1754, 148, 16}}};
    for (std::size_t l = 0; l < captions.size(); ++l) {
        ClosingCaptionRects[l] = fw::IntRect(1488, captions[l][0], captions[l][1], captions[l][2]);
    }
    for (std::int32_t r = 0; r < 3; ++r) {
        const auto row = static_cast<std::size_t>(r);
        // Each row is 3 pixels high with a 1 pixel gap, which puts the three rows at y 193, 197
        // and 201.
        RuleCapRects[row] = {fw::IntRect(1232, 193 + 4 * r, 15, 3), fw::IntRect(1201, 193 + 4 * r, 15, 3)};
        RuleEndRects[row] = {fw::IntRect(1249, 193 + 4 * r, 15, 3), fw::IntRect(1280, 193 + 4 * r, 15, 3)};
    }
    ArrowRects = {{{fw::IntRect(1297, 193, 6, 11), fw::IntRect(1304, 193, 6, 11)},
                   {fw::IntRect(1314, 193, 6, 11), fw::IntRect(1321, 193, 6, 11)}}};
    // The three pieces lie directly below one another: 192 + 6 = 198 and 198 + 15 = 213.
    ScrollBarRects = {fw::IntRect(1448, 192, 7, 6), fw::IntRect(1448, 198, 7, 15), fw::IntRect(1448, 213, 7, 6)};
}

void AnimatedPanelScreen::Enter() {
    SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    catalog.EnsureTexture(FlagSheet, SheetSet);
    catalog.EnsureTexture(PieceSheet, SheetSet);
    // Cleared before the profile is read, so an unlock that matches nothing below shows no record
    // or figure left from an earlier visit.
    ShowcaseRecord = nullptr;
    showcaseTemplate_ = nullptr;
    ShowcaseMode = 0;
    ScrollLine = 0;
    ScrollLimit = 0;
    Page = 0;
    HoverTarget = NoTarget;
    PreviousHoverTarget = NoTarget;

    // The showcase steps and draws the record's own display animation, as the codex does.
    const PlayerProfile& profile = PlayerProfile::Instance();
    const std::int32_t kind = profile.PanelSequence[0];
    const std::int32_t index = profile.PanelSequence[1];
    if (kind == UnlockFeatured) {
        TemplateADatabase& featured = TemplateADatabase::Instance();
        if (index >= 0 && index < featured.Count()) {
            ShowcaseRecord = &featured.Get(index);
        }
    } else if (kind >= 1 && kind <= TemplateBDatabase::GroupCount) {
        TemplateBDatabase& regular = TemplateBDatabase::Instance();
        // Kinds count from 1 but groups from 0, so kind 1 reads group 0. An index out of range
        // leaves the record null, and the texts fall back to the placeholder.
        if (index >= 0 && index < regular.Count(kind - 1)) {
            showcaseTemplate_ = &regular.Get(kind - 1, index);
            ShowcaseRecord = showcaseTemplate_;
        }
    } else if (kind == UnlockFigure) {
        ShowcaseMode = FigureFor(profile.GameMode, index);
        if (ShowcaseMode != 0) {
            // The texture follows the run mode, not the figure number: figures 2 and 3 both load
            // texture 3.
            catalog.EnsureTexture(profile.GameMode, FigureSet);
            FigureFrame = 0;
            FigureTimer = 0.0f;
        }
    }
    if (ShowcaseRecord != nullptr) {
        catalog.EnsureTexture(RecordSheet, SheetSet);
    }
    sounds_.Play(EnterSound);
}

void AnimatedPanelScreen::Update(bool inputFlag, float step) {
    // Input goes first, so a hover target it changes is compared with the previous one in this
    // same call.
    if (InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice()) {
        device->HandlePanelScreenInput(inputFlag);
    }
    // Set only for a record from TemplateBDatabase; a featured record leaves it null.
    if (showcaseTemplate_ != nullptr) {
        showcaseTemplate_->UpdateAnimation(step);
    }
    // The range check keeps out slot 0, which has no frames and would make the remainder below
    // divide by zero.
    if (ShowcaseMode > 0 && ShowcaseMode < FigureCount) {
        const auto mode = static_cast<std::size_t>(ShowcaseMode);
        FigureTimer += step;
        if (FigureTimer >= FigureFrameTimes[mode]) {
            // Subtracting keeps the surplus time for later calls. One call advances at most one
            // frame: with 0.05 s frames, a step of 0.12 moves one frame and leaves 0.07.
            FigureTimer -= FigureFrameTimes[mode];
            FigureFrame = (FigureFrame + 1) % static_cast<std::int32_t>(FigureFrames[mode].size());
        }
    }
    // A description of two lines or fewer does not scroll.
    const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
    // Stays 0 without a font. The test of line below comes first and short-circuits, which keeps
    // the null font from being used and the height from being divided by zero.
    const std::int32_t line = font ? font->GetLineHeight() / 4 : 0;
    const std::string& description = ShowcaseText(ShowcaseTextIds().second);
    if (line <= 0 ||
        font->MeasureString(description, 0, 0, false, fw::Vec2f(DescriptionWidth, 0.0f), 1.0f).Y <=
            static_cast<float>(VisibleLines * line)) {
        ScrollLimit = 0;
        ScrollLine = 0;
    } else {
        // Measured again at the width used for scrolling text, since a different width can wrap
        // into a different number of lines. With a line of 16 and a height of 80, five lines less
        // the two visible ones give a limit of 3.
        const float height =
            font->MeasureString(description, 0, 0, false, fw::Vec2f(ScrollingDescriptionWidth, 0.0f), 1.0f).Y;
        ScrollLimit = std::max(fw::TruncateToInt32(height / static_cast<float>(line)) - VisibleLines, 0);
    }
    // Only a move from empty space onto a button sounds.
    if (HoverTarget != NoTarget && PreviousHoverTarget == NoTarget) {
        sounds_.Play(MoveSound);
    }
    // Stored after the test, so a pointer resting on a button sounds once and not on each update.
    PreviousHoverTarget = HoverTarget;
}

void AnimatedPanelScreen::SelectPrevious() {
    // Adding PageCount - 1 instead of subtracting 1 keeps the value from going negative, so page 0
    // wraps to the last page.
    Page = (Page + PageCount - 1) % PageCount;
    sounds_.Play(MoveSound);
}

void AnimatedPanelScreen::SelectNext() {
    Page = (Page + 1) % PageCount;
    sounds_.Play(MoveSound);
}

void AnimatedPanelScreen::ScrollUp() {
    if (ScrollLine > 0) {
        // Clamped at 0 because the step may be larger than the lines left above.
        ScrollLine = std::max(ScrollLine - ScrollStep, 0);
        sounds_.Play(MoveSound);
    }
}

void AnimatedPanelScreen::ScrollDown() {
    // Update sets the limit to 0 for a short description, so nothing moves or sounds there.
    if (ScrollLine < ScrollLimit) {
        ScrollLine += ScrollStep;
        sounds_.Play(MoveSound);
    }
}

void AnimatedPanelScreen::Confirm(bool fromPointer) {
    ScreenTransition& transition = ScreenTransition::Instance();
    // Presses are dropped while a transition is under way, so it cannot be started twice and the
    // page stays put.
    if (!transition.IsClear()) {
        return;
    }
    // A press that does not come from the pointer always continues, whatever is hovered. A pointer
    // press over empty space reaches the default case and does nothing.
    const std::int32_t target = fromPointer ? HoverTarget : ContinueTarget;
    switch (target) {
        case PreviousPageTarget: SelectPrevious(); break;
        case NextPageTarget: SelectNext(); break;
        case ScrollUpTarget: ScrollUp(); break;
        case ScrollDownTarget: ScrollDown(); break;
        case ContinueTarget:
            transition.Start(true);
            sounds_.Play(ContinueSound);
            break;
        default: break;
    }
}

// Returns the text ids of the name and the description, in that order. A record takes precedence
// over a figure, and -1 stands for no text.
std::pair<std::int32_t, std::int32_t> AnimatedPanelScreen::ShowcaseTextIds() const {
    if (ShowcaseRecord != nullptr) {
        const std::int32_t i = ShowcaseRecord->GetRecordId();
        switch (ShowcaseRecord->GetCategory()) {
            // Names and descriptions alternate, two ids per record: record 3 of category 0 gives
            // 106 and 107.
            case 0: return {100 + 2 * i, 101 + 2 * i};
            case 1: return {170 + 2 * i, 171 + 2 * i};
            case 2: return {218 + 2 * i, 219 + 2 * i};
            // Here records are four ids apart. A variant swaps only the name for 84 and keeps its
            // description: record 2 gives 66 and 67, as a variant 84 and 67.
            default: return {ShowcaseRecord->IsVariant() ? 84 : 58 + 4 * i, 59 + 4 * i};
        }
    }
    if (ShowcaseMode > 0) {
        // Figures 1 to 4 use ids 252 to 259.
        return {250 + 2 * ShowcaseMode, 251 + 2 * ShowcaseMode};
    }
    return {-1, -1};
}

const std::string& AnimatedPanelScreen::ShowcaseText(std::int32_t id) {
    return id < 0 ? PlaceholderText() : TextTables::Instance().GetSection3Text(id);
}

// Returns copies, so the caller does not depend on the text tables. With nothing to show, both are
// the placeholder.
std::pair<std::string, std::string> AnimatedPanelScreen::GetShowcaseTexts() const {
    const auto [name, description] = ShowcaseTextIds();
    return {ShowcaseText(name), ShowcaseText(description)};
}

}  // namespace game
