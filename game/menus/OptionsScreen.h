#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"

namespace fw {
class QuadBatch;
class ScreenModeList;
class Texture2DObject;
}  // namespace fw

namespace game {

class TextRenderer;

// The settings editor shared by the title menu and the floor's pause menu. Its options sit in five
// tabs (tab 2, the display tab, has no header and is never reached); each row is a fixed option id
// that changes one GameSettings field or, in tab 4, one input binding of both tables. The owning
// menu forwards the player's actions to the operations below while the options are open, the game
// object runs Update once per fixed step and Draw once per frame. Draw also finds what the pointer
// is over (HoveredTab, HoveredControl, the row under it); Update and HandleInput act on that.
//
// Every operation that moves the cursor or changes a value does nothing while a binding capture
// runs; Update then only polls the active input device for the captured button. Leaving
// (SaveSettings, or the back prompt) writes the settings file and the customised bindings.
// Main thread only.
class OptionsScreen {
public:
    static constexpr std::int32_t TabCount = 5;
    // Option rows shown per tab page with a pad (without one: one more), binding rows always.
    static constexpr std::int32_t VisibleRows = 7;
    static constexpr std::int32_t FirstBindingId = 20;
    static constexpr std::int32_t LastBindingId = 31;
    // The pad button code a capture shows and the button a non-binding id tests for sharing.
    static constexpr std::int32_t NoButton = 16;
    // The atlas sheet every piece of the screen is drawn from.
    static constexpr std::int32_t SheetSet = 3;
    static constexpr std::int32_t SheetIndex = 2;

    // Texts of the build that no language table holds.
    static constexpr const char* ResolutionSeparator = " x ";
    static constexpr const char* TabSeparator = "|";
    static constexpr const char* ExtraAssistLabel = "Extra assist";
    static constexpr const char* StrongShakeText = "Strong";
    static constexpr std::array<const char*, 3> PromptStyleNames = {"Style A", "Style B", "Style C"};
    static constexpr std::array<const char*, 15> SpeedTexts = {"10%", "20%", "30%",  "40%",  "50%",
                                                               "60%", "70%", "80%",  "90%",  "100%",
                                                               "110%", "120%", "130%", "140%", "150%"};

    using SoundPlayer = std::function<void(std::int32_t sound)>;

    static OptionsScreen& Instance();
    // The initial state and drawing resources; the resolution lists from the default display
    // adapter's modes.
    OptionsScreen();

    // Rebuilds the resolution lists and their texts from the modes, or from the default display
    // adapter's modes. Each (width, height) pair is listed once, sorted by width, then height; the
    // current screen size, when listed, becomes the selected resolution, and the selection always
    // stays within the list.
    void BuildValueTexts(const fw::ScreenModeList* modes = nullptr);
    // Back to tab 1, its first option, no scroll, hover, slide or row flash.
    void ResetView();
    // One fixed step: the binding capture while it runs; otherwise the row-change sound and flash,
    // the hover sounds and the slide and row-flash frames. The note flash counts down in both.
    void Update(float dt);

    // Cursor in the current tab, no wrap; hidden rows are skipped.
    void MoveUp();
    void MoveDown();
    // Tab 2 is skipped both ways; past either end wraps. Nothing while a binding is captured.
    void PreviousTab();
    void NextTab();
    // One step of the selected option; a wrapping increase turns the largest value into the
    // smallest (pointer taps).
    void DecreaseValue();
    void IncreaseValue(bool wrap);
    bool CanDecrease() const;
    bool CanIncrease() const;
    // The confirm action: true when it left the options.
    bool HandleInput(bool fromPointer);
    // The back action: saves the settings and the bindings and answers true, unless a binding is
    // being captured.
    bool SaveSettings();
    // The third face button: both binding tables back to their defaults while tab 4 is shown.
    void ResetBindings();
    void SlideLeft();
    void SlideRight();
    bool IsWaitingForBinding() const noexcept { return WaitingForBinding; }

    // Draws the screen into the 480x270 sprite layer and its text layer, and finds the tab header,
    // control and row under the pointer.
    void Draw(fw::QuadBatch& batch);
    // The pad button of binding id - 20 is also bound to another of the twelve actions; for an id
    // outside 20-31 the answer is about button 16.
    bool IsPadButtonShared(std::int32_t id) const;

    // Plays the screen's sounds; SoundManager by default, tests record instead.
    void SetSoundPlayer(SoundPlayer player) { soundPlayer_ = std::move(player); }

    std::int32_t Tab = 1;
    std::int32_t OptionId = 1;
    std::int32_t PreviousOptionId = 1;
    std::int32_t ScrollOffset = 0;
    std::int32_t ResolutionIndex = 0;
    std::vector<std::int32_t> ResolutionWidths;
    std::vector<std::int32_t> ResolutionHeights;
    std::vector<std::string> ResolutionTexts;
    std::int32_t HoveredTab = 0;
    std::int32_t PreviousHoveredTab = 0;
    std::int32_t HoveredControl = 0;
    std::int32_t PreviousHoveredControl = 0;
    float NoteFlashTimer = 0.0f;
    bool WaitingForBinding = false;
    std::int32_t SlideOffset = 0;
    float SlideTimer = 0.0f;
    float RowFlashTimer = 0.0f;
    std::int32_t RowFlashFrame = 0;
    fw::IntPoint2 PointerLastSeen = fw::IntPoint2::Zero;

    // The pieces of the sheet the screen's resources start from: volume segments (filled, empty),
    // tab-switch glyphs per glyph row (next, previous; row 3 for the keyboard has no previous glyph)
    // and the side badge.
    static constexpr std::array<fw::IntRect, 2> SegmentPieces = {fw::IntRect(1051, 156, 4, 7),
                                                                 fw::IntRect(1056, 156, 4, 7)};
    static constexpr std::array<std::array<fw::IntRect, 2>, 4> TabGlyphPieces = {
        {{fw::IntRect(1113, 161, 21, 9), fw::IntRect(1135, 161, 21, 9)},
         {fw::IntRect(1071, 161, 20, 9), fw::IntRect(1092, 161, 20, 9)},
         {fw::IntRect(1157, 161, 20, 9), fw::IntRect(1178, 161, 20, 9)},
         {fw::IntRect(1196, 147, 17, 11), fw::IntRect(0, 0, 0, 0)}}};
    static constexpr fw::IntRect SideBadgePiece{1024, 146, 19, 19};

    // Drawing resources.
    std::array<fw::IntRect, 2> VolumeSegmentRects = SegmentPieces;
    std::array<std::array<fw::IntRect, 2>, 4> TabGlyphRects = TabGlyphPieces;
    fw::IntRect SideBadgeRect = SideBadgePiece;
    fw::PackedColor AccentColor = fw::PackedColor::FromRgbaBytes(201, 48, 56, 255);
    fw::PackedColor TextColor = fw::PackedColor::FromRgbaBytes(255, 173, 59, 255);
    fw::PackedColor SelectedTextColor = fw::PackedColor::FromRgbaBytes(31, 24, 51, 255);
    fw::PackedColor ConflictColor = fw::PackedColor::FromRgbaBytes(201, 48, 56, 255);

    // Where the pointer reaches the screen, in screen units, as the next draw lays it out for the
    // input in use (touch play taps these): a tab's header in the bar, the value of an option row of
    // the current tab (a volume row's segment bar), and the back prompt; none for what is not shown.
    std::optional<fw::IntRect> TabHitArea(std::int32_t tab) const;
    std::optional<fw::IntRect> OptionValueHitArea(std::int32_t id) const;
    fw::IntRect BackPromptHitArea() const;

private:
    // The panel's measures for the input in use (Layout), worked out once per draw.
    struct Layout;
    struct DrawContext;

    void SwitchTab(std::int32_t step);
    void ChangeTabTo(std::int32_t tab);
    void StepValue(std::int32_t direction, bool wrap);
    bool CanStep(std::int32_t direction) const;
    void Play(std::int32_t sound) const;
    void UpdateCapture();
    void ResetBothBindingTables();
    void RequestDisplayApply();

    // Drawing slices (OptionsScreenDraw.cpp).
    std::int32_t DrawTabBar(DrawContext& context);
    void DrawPrompts(DrawContext& context);
    void DrawNotes(DrawContext& context) const;
    void DrawRows(DrawContext& context);
    void DrawOptionRow(DrawContext& context, std::int32_t id, std::int32_t row);
    void DrawBindingRow(DrawContext& context, std::int32_t id);
    void DrawSelectionBar(DrawContext& context, std::int32_t y, std::int32_t height) const;
    void DrawScrollArrow(DrawContext& context, bool up);
    std::string_view ValueText(std::int32_t id) const;
    std::string_view LabelText(std::int32_t id) const;

    SoundPlayer soundPlayer_;

    // The layout the pointer queries share with the draw (OptionsScreenDraw.cpp): the panel for the
    // input in use, the tab headers' boxes, and an option's row index in a tab (before ScrollOffset).
    struct TabBarPlacement;
    Layout CurrentLayout() const;
    TabBarPlacement PlaceTabBar(const Layout& panel, const TextRenderer* font) const;
    static std::optional<std::int32_t> RowIndexOf(std::int32_t tab, std::int32_t id, bool pad);
};

}  // namespace game
