#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "game/menus/ScreenSounds.h"

namespace fw {
class QuadBatch;
class Texture2DObject;
}  // namespace fw

namespace game {

class RoomActor;
class TemplateB;
class TextRenderer;

// The run-summary screen after a run: a page of the run's results and two pages of its stat
// bonuses, a showcase of what the run unlocked (a template record with its name and scrollable
// description, or an animated figure), the row of upgrades held in the run and a continue prompt.
// The game object prepares it with Enter on the worker while the loading cover shows, then updates
// and draws it on the main thread; the active input device calls the action operations. Continuing
// starts the closing transition, after which the game object moves on.
class AnimatedPanelScreen {
public:
    static constexpr std::int32_t SheetSet = 3;
    static constexpr std::int32_t PieceSheet = 2;
    static constexpr std::int32_t FlagSheet = 3;
    static constexpr std::int32_t RecordSheet = 14;
    static constexpr std::int32_t FigureSet = 0;
    static constexpr std::int32_t PageCount = 3;
    static constexpr std::int32_t FigureCount = 5;
    static constexpr std::int32_t LanguageCount = 12;
    static constexpr std::int32_t ScrollStep = 2;
    static constexpr std::int32_t VisibleLines = 2;
    static constexpr std::int32_t DescriptionWidth = 168;
    // The description's width beside the scroll bar (its width 7 and a gap of 2).
    static constexpr std::int32_t ScrollingDescriptionWidth = DescriptionWidth - (7 + 2);
    static constexpr std::int32_t MoveSound = 24;
    static constexpr std::int32_t ContinueSound = 29;
    static constexpr std::int32_t EnterSound = 90;
    // Pointer targets.
    static constexpr std::int32_t NoTarget = 0;
    static constexpr std::int32_t PreviousPageTarget = 1;
    static constexpr std::int32_t NextPageTarget = 2;
    static constexpr std::int32_t ScrollUpTarget = 3;
    static constexpr std::int32_t ScrollDownTarget = 4;
    static constexpr std::int32_t ContinueTarget = 5;
    // The two short texts between the counters of the results page.
    static constexpr const char* FirstSeparatorText = "/";
    static constexpr const char* SecondSeparatorText = "/";
    // Between the title text and the run number.
    static constexpr const char* RunNumberMark = " #";

    static AnimatedPanelScreen& Instance() {
        static AnimatedPanelScreen instance;
        return instance;
    }

    AnimatedPanelScreen();

    void SetSounds(ScreenSounds::Player player) { sounds_.Set(std::move(player)); }

    // Worker: prepares the screen for the run that just ended (its sheets, the showcase, the sound).
    void Enter();
    // The active device's input (the flag passed on), then one step of the screen.
    void Update(bool inputFlag, float step);
    void SelectPrevious();
    void SelectNext();
    void ScrollUp();
    void ScrollDown();
    // Continue (not from the pointer), or the hovered button; only while the transition is clear.
    void Confirm(bool fromPointer);
    // The showcase's name and description texts.
    std::pair<std::string, std::string> GetShowcaseTexts() const;
    // The rule of a section whose caption (c wide) sits in the screen's centre, around content w wide.
    void DrawSectionRule(fw::QuadBatch& batch, std::int32_t captionWidth, std::int32_t section, std::int32_t width,
                         std::int32_t y) const;
    void Draw(fw::QuadBatch& batch);

    // The game object's tint of the screen; nothing reads it.
    void SetTint(fw::PackedColor tint) noexcept { Tint = tint; }

    // The unlocked record shown, or none; the databases own it.
    RoomActor* ShowcaseRecord = nullptr;
    // 0 no figure; 1-4 the figure shown instead of a record.
    std::int32_t ShowcaseMode = 0;
    std::int32_t ScrollLine = 0;
    std::int32_t ScrollLimit = 0;
    std::int32_t FigureFrame = 0;
    float FigureTimer = 0.0f;
    std::int32_t Page = 0;
    std::int32_t HoverTarget = NoTarget;
    std::int32_t PreviousHoverTarget = NoTarget;
    fw::PackedColor Tint = fw::PackedColor::White;

    std::array<std::vector<fw::IntRect>, FigureCount> FigureFrames;
    std::array<float, FigureCount> FigureFrameTimes{};
    std::array<fw::IntPoint2, FigureCount> FigureOffsets{};
    std::array<fw::IntRect, LanguageCount> ClosingCaptionRects;
    std::array<std::array<fw::IntRect, 2>, 3> RuleCapRects;
    std::array<std::array<fw::IntRect, 2>, 3> RuleEndRects;
    // [left, right][normal, pointer over it].
    std::array<std::array<fw::IntRect, 2>, 2> ArrowRects;
    std::array<fw::IntRect, 2> ScoreIconRects;
    // Up arrow, track, down arrow.
    std::array<fw::IntRect, 3> ScrollBarRects;
    fw::IntRect PixelRect;
    fw::PackedColor HighlightColor;
    fw::PackedColor LabelColor;

private:
    // What one draw works with.
    struct DrawContext;

    void DrawScoreHeader(DrawContext& context) const;
    void DrawTitle(DrawContext& context) const;
    void DrawStatRows(DrawContext& context) const;
    // Answers where the row's leader line ends.
    std::int32_t DrawResultsRow(DrawContext& context, std::int32_t row, std::int32_t y) const;
    void DrawShowcase(DrawContext& context);
    void DrawScrollBar(DrawContext& context, std::int32_t top, float descriptionHeight);
    void DrawUpgrades(DrawContext& context) const;
    void DrawClosingCaption(DrawContext& context) const;
    void DrawContinuePrompt(DrawContext& context);
    void DrawPageArrows(DrawContext& context);
    // Marks target as hovered when the pointer is in area.
    void Hover(const DrawContext& context, const fw::IntRect& area, std::int32_t target);
    // Section 3 ids of the showcase's name and description; -1 for the default text.
    std::pair<std::int32_t, std::int32_t> ShowcaseTextIds() const;
    static const std::string& ShowcaseText(std::int32_t id);

    // The showcase's record as a regular template, whose display animation runs; null otherwise.
    TemplateB* showcaseTemplate_ = nullptr;
    ScreenSounds sounds_;
};

}  // namespace game
