/*
 * Runs the dialogue box: which texts a line shows, the opening and closing animation, the gradual
 * reveal of a page and its scrolling. The constructor fills a table from line ids to lists of text
 * ids, its pages. ShowLine picks a line and starts the opening, Tick moves the animation and the
 * reveal on with time, and Advance answers the player's input by finishing the reveal, scrolling,
 * turning the page or closing. Reaching certain texts through Advance also updates the player's
 * profile or the floor.
 */
#include "game/menus/DialogueBox.h"

#include <algorithm>
#include <memory>
#include <string>

#include "framework/base/Errors.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/floors/Floor.h"
#include "game/menus/GameSettings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {

// Holds the one box behind a pointer, so that ResetForTests can swap in a fresh one. The swap
// destroys the old box, and references taken from Instance before it must not be used afterwards.
std::unique_ptr<DialogueBox>& Slot() {
    static std::unique_ptr<DialogueBox> box;
    return box;
}

// Runs of one-page lines: lines first..last show texts firstText.. in order.
struct OnePageRun {
    std::int32_t first;
    std::int32_t last;
    std::int32_t firstText;
};
constexpr std::array<OnePageRun, 14> OnePageRuns = {{{1, 9, 12},
                                                     {11, 11, 31},
                                                     {12, 16, 21},
                                                     {18, 22, 35},
                                                     {23, 25, 47},
                                                     {27, 27, 52},
                                                     {29, 29, 55},
                                                     {31, 34, 59},
                                                     {38, 38, 180},
                                                     {48, 61, 73},
                                                     {63, 64, 89},
                                                     {91, 96, 233},
                                                     {97, 102, 245},
                                                     {105, 105, 251}}};
constexpr std::array<OnePageRun, 3> OnePageRunsLate = {{{108, 109, 261}, {113, 113, 274}, {115, 115, 297}}};

// Lines of two pages: line, first text, second text.
constexpr std::array<std::array<std::int32_t, 3>, 20> TwoPageLines = {{{26, 50, 51},   {28, 53, 54},   {30, 56, 57},
                                                                      {37, 178, 179}, {39, 181, 182}, {40, 183, 184},
                                                                      {41, 185, 186}, {42, 187, 188}, {62, 87, 88},
                                                                      {80, 198, 199}, {81, 200, 201}, {83, 206, 207},
                                                                      {86, 216, 217}, {87, 218, 219}, {88, 220, 221},
                                                                      {89, 222, 223}, {90, 224, 225}, {106, 226, 227},
                                                                      {107, 259, 260}, {110, 263, 264}}};

// Texts whose page, once reached, changes the saved progress or the floor.
constexpr std::int32_t FirstTalkText = 9;
// These ids are compared with the text of a page just reached in ApplyPageEffects, so they are
// text ids, while the three Line constants below are line ids.
constexpr std::int32_t SecondTalkText = 30;
constexpr std::int32_t AnchorTextA = 66;
constexpr std::int32_t AnchorTextB = 72;
constexpr std::int32_t KindTwoStoryText = 241;
constexpr std::int32_t AccentLine = 26;
// Closing a line in this range, both ends included, releases the floor's encounter hold.
constexpr std::int32_t FirstProgressLine = 112;
constexpr std::int32_t LastProgressLine = 114;

// A static string, because callers receive a reference that must stay valid after the call.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

DialogueBox& DialogueBox::Instance() {
    std::unique_ptr<DialogueBox>& box = Slot();
    if (!box) {
        box = std::make_unique<DialogueBox>();
    }
    return *box;
}

void DialogueBox::ResetForTests() { Slot() = std::make_unique<DialogueBox>(); }

DialogueBox::DialogueBox()
    : textColour_(fw::PackedColor::FromRgbaBytes(255, 173, 59, 255)),
      accentColour_(fw::PackedColor::FromRgbaBytes(201, 48, 56, 255)),
      listColour_(fw::PackedColor::FromRgbaBytes(44, 232, 245, 255)) {
    constexpr std::int32_t FrameWidth = 336;
    constexpr std::int32_t FrameHeight = 64;
    for (std::int32_t i = 0; i < BoxFrameCount; ++i) {
        // The box frames lie on the sheet in two rows, the first holding six. Frame 7 is in row 1,
        // column 1, at (336, 1984).
        const std::int32_t row = i < 6 ? 0 : 1;
        const std::int32_t column = i < 6 ? i : i - 6;
        boxFrames_[static_cast<std::size_t>(i)] =
            fw::IntRect(column * FrameWidth, 1920 + row * FrameHeight, FrameWidth, FrameHeight);
    }
    for (std::int32_t i = 0; i < PortraitCount; ++i) {
        portraits_[static_cast<std::size_t>(i)] = fw::IntRect(48 * i, 1878, 48, 42);
    }
    platePieces_ = {fw::IntRect(2017, 1920, 4, 4), fw::IntRect(2021, 1920, 1, 4), fw::IntRect(2022, 1920, 4, 4)};

    auto addRuns = [this](const auto& runs) {
        for (const OnePageRun& run : runs) {
            for (std::int32_t line = run.first; line <= run.last; ++line) {
                lineTable_[static_cast<std::size_t>(line)] = {run.firstText + line - run.first};
            }
        }
    };
    addRuns(OnePageRuns);
    addRuns(OnePageRunsLate);
    for (const auto& entry : TwoPageLines) {
        lineTable_[static_cast<std::size_t>(entry[0])] = {entry[1], entry[2]};
    }
    // Written last, so an entry here replaces the pages that the tables above gave the same line.
    // Just the first count entries of its page array are used.
    for (const ContentNames::DialogueLinePages& entry : ContentNames::DataDialogueLines) {
        lineTable_[static_cast<std::size_t>(entry.line)].assign(entry.pages.begin(), entry.pages.begin() + entry.count);
    }
}

const std::vector<std::int32_t>& DialogueBox::GetLinePages(std::int32_t lineId) const {
    static const std::vector<std::int32_t> none;
    if (lineId < 0 || lineId >= LineCount) {
        return none;
    }
    return lineTable_[static_cast<std::size_t>(lineId)];
}

// Answers -1 when the line has no pages or the page lies outside them; CurrentText turns that into
// the empty text.
std::int32_t DialogueBox::CurrentTextId() const {
    const std::vector<std::int32_t>& pages = GetLinePages(line_);
    if (page_ < 0 || page_ >= static_cast<std::int32_t>(pages.size())) {
        return -1;
    }
    return pages[static_cast<std::size_t>(page_)];
}

const std::string& DialogueBox::CurrentText() const {
    const std::int32_t id = CurrentTextId();
    return id < 0 ? EmptyText() : TextTables::Instance().GetSection6Text(id);
}

// Counts what fits in the text area at the current scroll position, so scroll_ has to be set
// before the call. Without a font the count is 0.
std::int32_t DialogueBox::CountGlyphsOfPage() const {
    const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
    if (!font) {
        return 0;
    }
    return font->CountVisibleGlyphs(CurrentText(), {TextAreaWidth, TextAreaHeight}, scroll_, 1.0f);
}

float DialogueBox::MeasurePageHeight() const {
    const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
    if (!font) {
        return 0.0f;
    }
    return font->MeasureString(CurrentText(), 0, 0, false, {TextAreaWidth, 0.0f}, 1.0f).Y;
}

// Three text lines; at least one unit, so that a font with a tiny line height still leaves the page.
std::int32_t DialogueBox::ScrollStep() const {
    const std::shared_ptr<TextRenderer> font = SpriteAtlasCatalog::Instance().GetFont();
    const std::int32_t lineHeight = font ? font->GetLineHeight() : 0;
    // The division comes first and drops its remainder: a line height of 30 gives 3 * 7 = 21. A
    // height below 4 would give 0, and Advance would then scroll forever without reaching the next
    // page.
    return std::max(1, 3 * (lineHeight / 4));
}

bool DialogueBox::IsTyping() const noexcept {
    // Typing goes on for four glyph times beyond the last glyph. A page of 10 glyphs counts as
    // typing until revealTime_ reaches 14 glyph times.
    return static_cast<float>(revealedGlyphs_ + 4) * GlyphSeconds > revealTime_;
}

bool DialogueBox::IsListEntryPage() const noexcept {
    if (line_ < FirstItemLine || line_ >= FirstItemLine + ItemKindCount) {
        return false;
    }
    const auto count = static_cast<std::int32_t>(lineTable_[static_cast<std::size_t>(line_)].size());
    // Leaves out the first and the last page of an item line. With five pages, pages 1 to 3 are
    // entries, which matches the 3 that GetItemLineCount answers.
    return page_ >= 1 && page_ <= count - 2;
}

// Expects line_ and page_ to be set already. The scroll is cleared before the glyphs are counted,
// since the count depends on it, and the blip timer starts full so that the first typing tick
// sounds at once.
void DialogueBox::StartPage() {
    scroll_ = 0.0f;
    revealTime_ = 0.0f;
    blipTimer_ = GlyphSeconds;
    revealedGlyphs_ = CountGlyphsOfPage();
}

void DialogueBox::Play(std::int32_t sound) const {
    if (soundPlayer_) {
        soundPlayer_(sound);
    } else {
        SoundManager::Instance().Play(sound);
    }
}

// An id outside the table throws before anything changes, so a line already showing is left as it
// was. Page effects are not applied here: a text on the first page shown triggers none.
void DialogueBox::ShowLine(std::int32_t lineId) {
    if (lineId < 0 || lineId >= LineCount) {
        throw fw::ArgumentOutOfRangeError("dialogue line " + std::to_string(lineId) + " is outside 0-115");
    }
    state_ = 0;
    frameTimer_ = 0.0f;
    line_ = lineId;
    page_ = lineId == AccentLine && GameSettings::Instance().AssistToggleC() ? 1 : 0;
    StartPage();
    Play(OpenSound);
}

void DialogueBox::ShowGuideLine(std::int32_t lineId) {
    // The speaker stays set after this line, so a later plain ShowLine keeps portrait and voice 2
    // until something changes it.
    speaker_ = 2;
    ShowLine(lineId);
}

void DialogueBox::ShowTutorialStepLine(std::int32_t step, bool alternative) {
    std::int32_t lineId = 23;
    switch (step) {
        case 3: lineId = 24; break;
        case 4: lineId = alternative ? 26 : 25; break;
        case 5: lineId = 27; break;
        case 6: lineId = alternative ? 29 : 28; break;
        case 8: lineId = 30; break;
        default: break;
    }
    ShowGuideLine(lineId);
}

// Does nothing while closed. While the box opens or closes it steps the frames, and once open it
// runs the reveal and the voice blips; the two never happen in the same call.
void DialogueBox::Tick(float dt) {
    if (state_ < 0) {
        return;
    }
    if (state_ != OpenState) {
        frameTimer_ += dt;
        if (frameTimer_ >= FrameSeconds) {
            // Keeps the time left over, so the animation holds its pace. One call moves on by at
            // most one frame, however large dt is.
            frameTimer_ -= FrameSeconds;
            ++state_;
            // Opening stops by itself at OpenState, since the branch above no longer applies
            // there. Running past the last frame means that the closing half is finished.
            if (state_ == BoxFrameCount) {
                state_ = ClosedState;
            }
        }
        return;
    }
    if (IsTyping()) {
        revealTime_ += dt;
        blipTimer_ += dt;
        if (blipTimer_ >= GlyphSeconds) {
            blipTimer_ -= GlyphSeconds;
            if (const std::int32_t sound = VoiceSound(); sound > 0) {
                Play(sound);
            }
        }
    }
}

// Does the first thing that applies: finish the reveal, scroll down, turn the page, or close.
// Input while the box is opening or closing is ignored.
void DialogueBox::Advance() {
    if (state_ != OpenState) {
        return;
    }
    if (IsTyping()) {
        // Five glyph times is one more than IsTyping waits for, so the page counts as finished
        // straight away.
        revealTime_ = static_cast<float>(revealedGlyphs_ + 5) * GlyphSeconds;
        return;
    }
    const float height = MeasurePageHeight();
    // True while text remains below the visible part. A page that fits gives 0 + height < height,
    // which is false, so it never scrolls.
    if (scroll_ + std::min(TextAreaHeight, height) < height) {
        scroll_ += static_cast<float>(ScrollStep());
        // The reveal resumes at the glyphs already counted, so earlier text is not typed again.
        // This must come before the count grows, and the scroll must move before the new glyphs
        // are counted.
        revealTime_ = static_cast<float>(revealedGlyphs_) * GlyphSeconds;
        blipTimer_ = GlyphSeconds;
        revealedGlyphs_ += CountGlyphsOfPage();
        return;
    }
    if (page_ + 1 < static_cast<std::int32_t>(GetLinePages(line_).size())) {
        ++page_;
        StartPage();
        ApplyPageEffects(CurrentTextId());
        return;
    }
    // Frame 6 begins the second half of the animation, from which Tick runs on to ClosedState.
    state_ = 6;
    frameTimer_ = 0.0f;
    Play(CloseSound);
    // The hold ends as the box starts to close, not when it has finished closing.
    if (line_ >= FirstProgressLine && line_ <= LastProgressLine) {
        Floor::Instance().ReleaseEncounterHold();
    }
}

void DialogueBox::ApplyPageEffects(std::int32_t textId) {
    PlayerProfile& profile = PlayerProfile::Instance();
    switch (textId) {
        case FirstTalkText: profile.MarkFirstTalkDone(); break;
        case SecondTalkText: profile.SetSecondTalkDone(); break;
        case AnchorTextA:
        case AnchorTextB: Floor::Instance().SpawnAtLevelAnchor(); break;
        case KindTwoStoryText: profile.MarkKindTwoStoryDone(); break;
        default: break;
    }
}

// Starts the current page again from the top with a fresh glyph count, as after a change of font
// or language. Page effects are not repeated.
void DialogueBox::RefreshLayout() {
    if (state_ < 0) {
        return;
    }
    StartPage();
}

const std::string& DialogueBox::GetLineText(std::int32_t itemKind, std::int32_t entryIndex) const {
    if (itemKind < 0 || itemKind >= ItemKindCount) {
        return EmptyText();
    }
    const std::vector<std::int32_t>& pages = lineTable_[static_cast<std::size_t>(FirstItemLine + itemKind)];
    if (entryIndex < 0 || entryIndex + 1 >= static_cast<std::int32_t>(pages.size())) {
        return EmptyText();
    }
    // Entry 0 is page 1, because the line's first page is not an entry. An index past the last
    // page gives the empty text.
    return TextTables::Instance().GetSection6Text(pages[static_cast<std::size_t>(entryIndex + 1)]);
}

std::int32_t DialogueBox::GetItemLineCount(std::int32_t itemKind) const {
    if (itemKind < 0 || itemKind >= ItemKindCount) {
        return 0;
    }
    return static_cast<std::int32_t>(lineTable_[static_cast<std::size_t>(FirstItemLine + itemKind)].size()) - 2;
}

std::int32_t DialogueBox::PortraitIndex() const noexcept {
    switch (speaker_) {
        case 0: return 0;
        case 1: return line_ >= 18 && line_ <= 22 ? 1 : 3;
        case 2: return 2;
        case 3: return 4;
        case 4: return 5;
        case 5: return 6;
        default: return 3;
    }
}

std::int32_t DialogueBox::VoiceSound() const noexcept {
    switch (speaker_) {
        case 0: return 116;
        case 1: return 118;
        // Speaker 2 sounds different on the entry pages of an item line. An unknown speaker gets
        // 0, which Tick takes as silence.
        case 2: return IsListEntryPage() ? 88 : 117;
        case 3: return 119;
        case 4: return 120;
        case 5: return 121;
        default: return 0;
    }
}

}  // namespace game
