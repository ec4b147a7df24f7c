// The codex: the category menu and its four pages (collectibles, catalogue with its detail view,
// achievements, statistics), their navigation, and the letter-by-letter reveal of the selected text.
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "framework/base/Utf8.h"
#include "game/core/TextTables.h"
#include "game/data/TemplateA.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateB.h"
#include "game/data/TemplateBDatabase.h"
#include "game/interface/CatalogEntryLocation.h"
#include "game/interface/CodexSupport.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"
#include "game/services/AchievementTracker.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace codex {

void PlaySound(std::int32_t sound) { UiManager::PlayPanelSound(sound); }

// The group sizes are summed in 64 bits and capped at INT32_MAX, so a huge total cannot wrap to a
// negative count. Callers use the result as the exclusive end of the slot range.
std::int32_t SlotCount() {
    const auto sizes = CatalogEntryLocation::SizesOf(TemplateBDatabase::Instance(), TemplateADatabase::Instance());
    const std::int64_t total = std::int64_t{sizes.First} + sizes.Second + sizes.Third + sizes.Featured;
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

// The sign test comes first, so no location is built from a negative slot. There is no upper bound
// test here.
bool HoldsEntry(std::int32_t slot) { return slot >= 0 && !CatalogEntryLocation(slot).IsEmpty(); }

// A state of 1 already counts as seen, although SelectedText then shows a stock line in place of
// the entry's description.
bool IsSeen(std::int32_t slot) {
    if (slot < 0) {
        return false;
    }
    const CatalogEntryLocation at(slot);
    return !at.IsEmpty() && at.State() >= 1;
}

// The search excludes `from` itself: from slot 5 with step -1 it tries 4, 3, 2, 1 and 0, then
// gives -1. The step must not be zero, or the loop could not advance past an unseen slot.
std::int32_t NearestSeen(std::int32_t from, std::int32_t step) {
    const std::int32_t count = SlotCount();
    for (std::int32_t i = from + step; i >= 0 && i < count; i += step) {
        if (IsSeen(i)) {
            return i;
        }
    }
    return -1;
}

// Names and descriptions sit side by side in section 3. In groups 0 to 2 an entry takes two texts,
// so entry 3 of group 0 has its name at 106 and its description at 107. The remaining groups take
// four texts per entry, starting at 58.
std::string_view CatalogueName(const CatalogEntryLocation& at) {
    const TextTables& texts = TextTables::Instance();
    const std::int32_t e = at.EntryIndex;
    switch (at.Group) {
        case 0: return texts.GetSection3Text(2 * e + 100);
        case 1: return texts.GetSection3Text(2 * e + 170);
        case 2: return texts.GetSection3Text(2 * e + 218);
        default: {
            const TemplateADatabase& templates = TemplateADatabase::Instance();
            // The range test guards the template lookup. An index outside the database falls
            // through to the ordinary 4 * e + 58 name.
            const bool alternate = e >= 0 && e < templates.Count() && templates.Get(e).HasAlternateName();
            return texts.GetSection3Text(alternate ? 84 : 4 * e + 58);
        }
    }
}

// Each index is the ordinary name's index plus one, so the two functions must change together. An
// entry showing its alternate name still uses the description at 4 * e + 59.
std::string_view CatalogueDescription(const CatalogEntryLocation& at) {
    const TextTables& texts = TextTables::Instance();
    const std::int32_t e = at.EntryIndex;
    switch (at.Group) {
        case 0: return texts.GetSection3Text(2 * e + 101);
        case 1: return texts.GetSection3Text(2 * e + 171);
        case 2: return texts.GetSection3Text(2 * e + 219);
        default: return texts.GetSection3Text(4 * e + 59);
    }
}

// An out-of-range number reads as unearned, and the range test must stay ahead of the array
// access.
bool IsEarned(std::int32_t n) {
    return n >= 0 && n < AchievementCount && PlayerProfile::Instance().Achievements[static_cast<std::size_t>(n)];
}

bool IsSecretUnearned(std::int32_t n) {
    return n >= 0 && n < AchievementCount &&
           AchievementTracker::Instance().GetHiddenFlags()[static_cast<std::size_t>(n)] && !IsEarned(n);
}

// Having no active device counts as no input, so the pointer must be tested before the pad query.
bool HasPhysicalInput() {
    const InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice();
    return device != nullptr && device->IsPadConnected();
}

// The range test runs before the shift, because shifting by a negative count is undefined.
bool OwnsCollectible(std::int32_t k) {
    return k >= 0 && k < CollectibleCount && ((PlayerProfile::Instance().CollectibleBits >> k) & 1u) != 0;
}

// Staying on the same item returns early. Otherwise a resting pointer would restart the reveal on
// each call and the text would never finish.
void SelectByPointer(UiManager& ui, std::int32_t id) {
    CodexGroup& c = ui.Codex;
    if (id == c.CodexCursor) {
        return;
    }
    const bool grew = id > c.CodexCursor;
    c.CodexCursor = id;
    c.CodexRevealTimer = 0.0f;
    c.CodexEntryPage = 0;
    // Starting the tick timer at a full tick makes the next reveal step sound at once instead of
    // one tick late.
    c.CodexTickTimer = TickSeconds;
    PlaySound(grew ? ForwardSound : BackwardSound);
}

}  // namespace codex

namespace {

using namespace codex;

bool IsPointerPlay() { return InputBindings::Instance().GetActiveDeviceFlag(); }

// Which way a vertical move came: a key or stick, the wheel, or a page arrow.
enum class Via { Key, Wheel, Arrow };

// The nearest slot holding an entry from `from` in steps of `step`, within [0, end); -1 for none.
std::int32_t NearestHolding(std::int32_t from, std::int32_t step, std::int32_t end) {
    // Unlike NearestSeen, this search tests `from` itself, so callers that must leave the cursor's
    // slot pass cursor - 1 or cursor + 1. A start outside the range gives -1 immediately.
    for (std::int32_t i = from; i >= 0 && i < end; i += step) {
        if (HoldsEntry(i)) {
            return i;
        }
    }
    return -1;
}

// Where a slot sits on its page.
struct PagePlace {
    std::int32_t PageSize = 1;
    std::int32_t IndexInPage = 0;
    std::int32_t Row = 0;
    std::int32_t Column = 0;
};

// With 5 columns and 3 rows, index 22 in the group gives a page size of 15, index 7 in the page,
// row 1 and column 2. The max calls keep a location with no columns or rows from causing a
// division by zero.
PagePlace PlaceOf(const CatalogEntryLocation& at) {
    PagePlace place;
    place.PageSize = std::max(at.Columns * at.Rows, 1);
    place.IndexInPage = at.IndexInGroup % place.PageSize;
    place.Row = place.IndexInPage / std::max(at.Columns, 1);
    place.Column = place.IndexInPage % std::max(at.Columns, 1);
    return place;
}

bool IsFirstCataloguePage(const CatalogEntryLocation& at) { return at.Group == 0 && at.Page == 0; }
// Only the last page of group 4 ends the catalogue. The last page of an earlier group still leads
// on to the next group.
bool IsLastCataloguePage(const CatalogEntryLocation& at) { return at.Group == 4 && at.Page == at.PageCount - 1; }

// The first slot of the page after the cursor's: the next group's first slot on the group's last page.
std::int32_t NextPageStart(std::int32_t cursor, const CatalogEntryLocation& at, const PagePlace& place) {
    // Stepping back by the index in the page gives the page's first slot: cursor 22 at index 7
    // gives 15, and with 15 slots to a page a further page in the group starts at 30.
    const std::int32_t start = cursor - place.IndexInPage;
    return at.Page == at.PageCount - 1 ? start + at.GroupSize % place.PageSize : start + place.PageSize;
}

// The selected text whose reveal the update times; none when nothing reveals.
std::optional<std::string_view> SelectedText(const CodexGroup& c) {
    // Only the text's length matters to StepReveal, which turns it into a typing time. An empty
    // optional gives a time of zero, so the reveal clock stands still.
    const TextTables& texts = TextTables::Instance();
    switch (c.CodexLevel) {
        case 1:
            if (OwnsCollectible(c.CodexCursor)) {
                return DialogueBox::Instance().GetLineText(c.CodexCursor, c.CodexEntryPage);
            }
            // A collectible that is not owned still reveals a text, the stock entry 42.
            return texts.GetSection3Text(42);
        case 2: {
            const CatalogEntryLocation at(c.CodexCursor);
            // The catalogue grid reveals nothing. Text is typed out only in the detail view of a
            // slot that holds an entry.
            if (!c.CodexDetailOpen || at.IsEmpty()) {
                return std::nullopt;
            }
            return at.State() == 1 ? texts.GetSection3Text(38) : CatalogueDescription(at);
        }
        case 3: {
            const AchievementTracker& tracker = AchievementTracker::Instance();
            // The cursor is a position in the displayed list, not an achievement number, so the
            // tracker has to translate it before any flag or text is looked up.
            const std::int32_t n = tracker.GetListOrderEntry(c.CodexCursor);
            if (n < 0 || n >= AchievementCount) {
                return std::nullopt;
            }
            return IsSecretUnearned(n) ? texts.GetSection3Text(UiManager::CodexSecretDescriptionEntry)
                                       : texts.GetSection7Text(2 * n + 22);
        }
        default: return std::nullopt;
    }
}

// The display animation of the selected catalogue entry runs while its page shows.
void AnimateSelectedEntry(const CodexGroup& c, float dt) {
    // Groups above 2 are not looked up in this database, and the count test below keeps the entry
    // index within its group.
    const CatalogEntryLocation at(c.CodexCursor);
    if (at.IsEmpty() || at.Group > 2) {
        return;
    }
    TemplateBDatabase& groups = TemplateBDatabase::Instance();
    if (at.EntryIndex < groups.Count(at.Group)) {
        groups.Get(at.Group, at.EntryIndex).UpdateAnimation(dt);
    }
}

// Advances the slide and the highlight by at most one frame per call. Subtracting FrameSeconds
// instead of zeroing a timer carries the leftover time into the next frame.
void StepClocks(CodexGroup& c, float dt) {
    // The comparison is with the cursor of the previous call, so any change of selection, by key
    // or by pointer, restarts the highlight on the next update without the mover having to do it.
    if (c.CodexCursor != c.CodexLastCursor) {
        c.CodexHighlightTimer = 0.0f;
        c.CodexHighlightFrame = 1;
    }
    c.CodexLastCursor = c.CodexCursor;
    bool holdHighlight = false;
    if (c.CodexSlide != 0) {
        c.CodexSlideTimer += dt;
        if (c.CodexSlideTimer >= FrameSeconds) {
            c.CodexSlideTimer -= FrameSeconds;
            // A slide has two stages: SlideBack passes through 2 and SlideIn through -2, and
            // either then ends at 0.
            c.CodexSlide = c.CodexSlide == SlideBack ? 2 : c.CodexSlide == SlideIn ? -2 : 0;
        } else {
            // The highlight waits while a slide is still in its first stage, then starts running.
            holdHighlight = c.CodexSlide == SlideIn || c.CodexSlide == SlideBack;
        }
    }
    if (!holdHighlight && c.CodexHighlightFrame != 0) {
        c.CodexHighlightTimer += dt;
        if (c.CodexHighlightTimer >= FrameSeconds) {
            c.CodexHighlightTimer -= FrameSeconds;
            // The highlight plays frames 1, 2 and 3 and then rests at 0, where the enclosing test
            // stops its clock.
            c.CodexHighlightFrame = c.CodexHighlightFrame + 1 >= 4 ? 0 : c.CodexHighlightFrame + 1;
        }
    }
}

// One step of the reveal: the timer runs (with its tick) until the text's typing time has passed.
void StepReveal(CodexGroup& c, float dt) {
    if (c.CodexLevel == 2) {
        AnimateSelectedEntry(c, dt);
    }
    const std::optional<std::string_view> text = SelectedText(c);
    // The typing time is one tick per character plus four extra ticks, so a text of 20 characters
    // runs for 24 ticks.
    const float length = text ? static_cast<float>(fw::utf8::Length(*text) + 4) * TickSeconds : 0.0f;
    if (length > c.CodexRevealTimer) {
        c.CodexRevealTimer += dt;
        if (c.CodexLevel != 0) {
            c.CodexTickTimer += dt;
            // At most one tick sounds per update, however long dt is, and the remainder stays in
            // the timer.
            if (c.CodexTickTimer >= TickSeconds) {
                c.CodexTickTimer -= TickSeconds;
                PlaySound(TickSound);
            }
        }
    }
}

void RestartSelection(CodexGroup& c) {
    c.CodexRevealTimer = 0.0f;
    c.CodexEntryPage = 0;
    c.CodexTickTimer = TickSeconds;
}

// The catalogue grid's vertical moves; the answer is the new cursor, or -1 to bump.
std::int32_t CatalogueVertical(std::int32_t cursor, bool up, Via via) {
    const std::int32_t count = SlotCount();
    const CatalogEntryLocation at(cursor);
    const PagePlace place = PlaceOf(at);
    if (via == Via::Wheel) {
        // The wheel ignores the grid: it walks slot by slot, skips empty slots and crosses page
        // and group borders.
        return up ? NearestHolding(cursor - 1, -1, count) : NearestHolding(cursor + 1, 1, count);
    }
    if (via == Via::Arrow) {
        if (up) {
            // Going back a page lands on the previous page's last slot: cursor 22 at index 7 gives
            // 14.
            return IsFirstCataloguePage(at) ? -1 : cursor - 1 - place.IndexInPage;
        }
        return IsLastCataloguePage(at) ? -1 : NextPageStart(cursor, at, place);
    }
    // Keys stay on the page vertically, so moving up from the top row bumps instead of turning the
    // page.
    if (up) {
        return place.Row == 0 ? -1 : cursor - at.Columns;
    }
    if (place.Row == at.Rows - 1) {
        return -1;
    }
    // A short last row may have no slot directly below. In a group filling slots 0 to 11 with 5
    // columns, moving down from 8 aims at 13 and is pulled back to 11. The backward search then
    // passes over slots without an entry.
    const std::int32_t lastOfGroup = at.FirstIndex + at.GroupSize - 1;
    return NearestHolding(std::min(cursor + at.Columns, lastOfGroup), -1, count);
}

std::int32_t CatalogueSideways(std::int32_t cursor, bool left) {
    const std::int32_t count = SlotCount();
    const CatalogEntryLocation at(cursor);
    const PagePlace place = PlaceOf(at);
    if (left) {
        // Away from the left edge the move stays in the row. At column 0 it turns to the previous
        // page.
        if (place.Column != 0) {
            return NearestHolding(cursor - 1, -1, count);
        }
        if (IsFirstCataloguePage(at)) {
            return -1;
        }
        // The last slot of the previous page, or the end of that page's top row.
        const std::int32_t last = cursor - 1 - place.IndexInPage;
        // Checked before the location is built, since no page lies before slot 0.
        if (last < 0) {
            return -1;
        }
        const CatalogEntryLocation previous(last);
        const PagePlace previousPlace = PlaceOf(previous);
        // The previous page may belong to a group with a different grid, so its own column count
        // is used. With last at 14, index 14 in its page and 5 columns, the answer is 4, the end
        // of the top row. A page with a single row gives its last slot.
        return previousPlace.Row > 0 ? last - previousPlace.IndexInPage + previous.Columns - 1 : last;
    }
    // Both the right edge of the grid and the group's final slot turn the page, because a group
    // may end in the middle of a row.
    if (place.Column == at.Columns - 1 || at.IndexInGroup == at.GroupSize - 1) {
        return IsLastCataloguePage(at) ? -1 : NextPageStart(cursor, at, place);
    }
    return NearestHolding(cursor + 1, 1, count);
}

}  // namespace

// Puts the codex back on the menu's first row with its clocks and scrolls cleared. The detail flag
// is left alone here, since ActivateCodex clears it on entering the catalogue.
void UiManager::OpenEntryList() {
    CodexGroup& c = Codex;
    c.CodexLevel = 0;
    c.CodexCursor = 0;
    c.CodexRevealTimer = 0.0f;
    c.CodexEntryPage = 0;
    c.CodexTickTimer = TickSeconds;
    c.CodexSlide = 0;
    c.CodexSlideTimer = 0.0f;
    c.CodexHighlightTimer = 0.0f;
    c.CodexHighlightFrame = 0;
    c.CodexListScroll = 0;
    c.CodexAchievementScroll = 0;
    // An input still held when the codex opens does not act.
    PanelMemory& m = Shared.Panels;
    m.PanelPrevUp = m.PanelPrevDown = m.PanelPrevLeft = m.PanelPrevRight = true;
    m.PanelPrevConfirm = m.PanelPrevPointerPress = true;
}

// Goes back one level and returns true only from the menu itself, telling the caller that the
// codex closes. Leaving the detail view keeps the cursor, so the grid shows the same entry still
// selected.
bool UiManager::EntryListBack() {
    CodexGroup& c = Codex;
    switch (c.CodexLevel) {
        case 0: return true;
        case 2:
            if (c.CodexDetailOpen) {
                c.CodexDetailOpen = false;
            } else {
                c.CodexLevel = 0;
                c.CodexCursor = 1;
            }
            break;
        default:
            // The level must be read before it is cleared. Level 3 returns to menu row 2, the
            // reverse of the row + 1 used by ActivateCodex.
            c.CodexCursor = std::clamp(c.CodexLevel - 1, 0, MenuRows - 1);
            c.CodexLevel = 0;
            break;
    }
    c.CodexRevealTimer = 0.0f;
    c.CodexEntryPage = 0;
    c.CodexListScroll = 0;
    c.CodexAchievementScroll = 0;
    c.CodexTickTimer = TickSeconds;
    c.CodexSlide = SlideBack;
    c.CodexSlideTimer = 0.0f;
    PlaySound(BackSound);
    return false;
}

// Runs one update: clocks first, then moves, then closing or activating, and finally the input
// memory. The cursor moves before activation, so both in one update act on the new selection.
bool UiManager::UpdateEntryList(bool up, bool down, bool left, bool right, bool confirm, bool pointerPress,
                                bool wheelMoved, float dt, bool pointerClick) {
    CodexGroup& c = Codex;
    PanelMemory& m = Shared.Panels;
    StepClocks(c, dt);
    StepReveal(c, dt);

    // A held input acts once: it counts as new only if it was up in the previous update.
    const bool upNew = up && !m.PanelPrevUp;
    const bool downNew = down && !m.PanelPrevDown;
    const bool confirmNew = confirm && !m.PanelPrevConfirm;
    const bool pressNew = pointerPress && !m.PanelPrevPointerPress;
    // An arrow fires either on a click, or when confirm and pointer press both begin in the same
    // update, in each case with the pointer over it.
    const auto arrowFired = [&](bool hovered) { return (confirmNew && hovered && pressNew) || (pointerClick && hovered); };
    const bool moveUp = upNew || arrowFired(c.CodexPrevArrowHovered);
    // Up wins over down, and below left wins over right, so opposite inputs in one update never
    // cancel or double a move.
    const bool moveDown = !moveUp && (downNew || arrowFired(c.CodexNextArrowHovered));
    const bool sideways = c.CodexLevel == 2 || c.CodexLevel == 3;
    const bool moveLeft = sideways && left && !m.PanelPrevLeft;
    const bool moveRight = sideways && !moveLeft && right && !m.PanelPrevRight;
    const bool close = (confirmNew && m.PanelCloseHovered && pressNew) || (pointerClick && m.PanelCloseHovered);
    // Closing excludes activating, so one input cannot both go back a level and open something on
    // the level it returns to.
    const bool activate = !close && (confirmNew || pressNew || pointerClick);

    if (moveUp || moveDown) {
        const Via via = wheelMoved ? Via::Wheel : (moveUp ? upNew : downNew) ? Via::Key : Via::Arrow;
        MoveCodexVertically(moveUp, via == Via::Wheel, via == Via::Arrow);
    }
    if (moveLeft || moveRight) {
        MoveCodexSideways(moveLeft);
    }
    // The scroll offset is added to the cursor to get its place in the window. It shifts by one
    // row per update, so after a longer jump the window catches up over the following updates.
    if (c.CodexLevel == 3) {
        if (c.CodexCursor + c.CodexAchievementScroll < 0) {
            c.CodexAchievementScroll += AchievementColumns;
        } else if (c.CodexCursor + c.CodexAchievementScroll >= AchievementWindow) {
            c.CodexAchievementScroll -= AchievementColumns;
        }
    }

    bool closes = false;
    if (close) {
        // The answer is kept rather than returned here, because the input memory below must be
        // stored on every path. Otherwise a held button would count as new again.
        closes = EntryListBack();
    } else if (activate) {
        ActivateCodex(pointerPress, pointerClick);
    }
    m.PanelPrevUp = up;
    m.PanelPrevDown = down;
    m.PanelPrevLeft = left;
    m.PanelPrevRight = right;
    m.PanelPrevConfirm = confirm;
    m.PanelPrevPointerPress = pointerPress;
    return closes;
}

void UiManager::MoveCodexVertically(bool up, bool byWheel, bool byArrow) {
    CodexGroup& c = Codex;
    const std::int32_t old = c.CodexCursor;
    const bool pointerPlay = IsPointerPlay();
    std::int32_t next = old;
    switch (c.CodexLevel) {
        // Adding MenuRows - 1 steps back without a negative remainder, so row 0 wraps to the last
        // row.
        case 0: next = up ? (old + MenuRows - 1) % MenuRows : (old + 1) % MenuRows; break;
        case 1: {
            // Pointer play moves seven items at a time, from 10 to 3 or 17, while keys move one.
            // Moves past either end are clamped, not wrapped.
            const std::int32_t page = pointerPlay ? 6 : 0;
            next = up ? old - 1 - page : old + 1 + page;
            if (up && (pointerPlay ? next <= 0 : next < 0)) {
                next = 0;
                PlaySound(BumpSound);
            } else if (!up && next >= CollectibleCount) {
                next = CollectibleCount - 1;
                PlaySound(BumpSound);
            }
            break;
        }
        case 2: {
            const Via via = byWheel ? Via::Wheel : byArrow ? Via::Arrow : Via::Key;
            // With the detail view open, a move skips to the next seen entry, since an unseen one
            // has no detail to show.
            const std::int32_t found = c.CodexDetailOpen ? NearestSeen(old, up ? -1 : 1) : CatalogueVertical(old, up, via);
            // A move that would leave the catalogue (none to go to, or no slots at all) bumps.
            if (found < 0 || found >= SlotCount()) {
                PlaySound(BumpSound);
            } else {
                next = found;
            }
            break;
        }
        case 3: {
            constexpr std::int32_t last = AchievementCount - 1;
            if (byWheel) {
                next = up ? old - 1 : old + 1;
            } else if (pointerPlay) {
                // Pointer play jumps nine. Upwards, 10 goes to 1, anything from 1 to 9 goes to 0,
                // and 0 gives -1, which bumps. Downwards, 32 goes to 41, 33 to 40 go to the last,
                // and anything later overshoots on purpose to bump.
                next = up ? (old >= 10 ? old - 9 : old >= 1 ? 0 : -1) : (old <= 32 ? old + 9 : old <= 40 ? last : last + 1);
            } else {
                next = up ? old - 3 : old + 3;
            }
            if (next < 0 || next > last) {
                PlaySound(BumpSound);
                // The wheel clamps to the nearest end, while other moves that overshoot leave the
                // cursor where it was: up from 1 by three stays at 1.
                next = byWheel ? std::clamp(next, 0, last) : old;
            }
            break;
        }
        default: break;
    }
    c.CodexCursor = next;
    if (next != old) {
        RestartSelection(c);
        PlaySound(up ? BackwardSound : ForwardSound);
    }
    // The offset is zero or negative, and cursor plus offset is the visible row. If ListRows were
    // 5, moving down to 6 with offset 0 would set it to -2 and show the selection in row 4.
    if (!up && c.CodexCursor + c.CodexListScroll >= ListRows) {
        c.CodexListScroll = ListRows - 1 - c.CodexCursor;
    } else if (up && c.CodexCursor + c.CodexListScroll < 0) {
        c.CodexListScroll = -c.CodexCursor;
    }
}

// Handles the catalogue and the achievements; at other levels the cursor stays put. Achievements
// run on across row ends and bump at either end of the list.
void UiManager::MoveCodexSideways(bool left) {
    CodexGroup& c = Codex;
    const std::int32_t old = c.CodexCursor;
    std::int32_t next = old;
    if (c.CodexLevel == 2) {
        const std::int32_t found = c.CodexDetailOpen ? NearestSeen(old, left ? -1 : 1) : CatalogueSideways(old, left);
        if (found < 0 || found >= SlotCount()) {
            PlaySound(BumpSound);
        } else {
            next = found;
        }
    } else if (c.CodexLevel == 3) {
        next = left ? old - 1 : old + 1;
        if (next < 0 || next >= AchievementCount) {
            PlaySound(BumpSound);
            next = old;
        }
    }
    c.CodexCursor = next;
    if (next != old) {
        RestartSelection(c);
        PlaySound(c.CodexLevel == 3 && left ? BackwardSound : ForwardSound);
    }
}

void UiManager::ActivateCodex(bool pointerPress, bool pointerClick) {
    CodexGroup& c = Codex;
    const bool onArrow = c.CodexPrevArrowHovered || c.CodexNextArrowHovered;
    switch (c.CodexLevel) {
        case 0: {
            // A bare pointer press off the rows and the prompt does nothing.
            if (!((pointerClick && c.CodexConfirmHovered) || !pointerPress || c.CodexConfirmHovered)) {
                return;
            }
            // Menu row r opens level r + 1. The row has to be read before the cursor is reset for
            // the new page.
            c.CodexLevel = std::clamp(c.CodexCursor, 0, MenuRows - 1) + 1;
            if (c.CodexLevel == 2) {
                c.CodexDetailOpen = false;
            }
            c.CodexCursor = 0;
            RestartSelection(c);
            c.CodexSlide = SlideIn;
            c.CodexSlideTimer = 0.0f;
            PlaySound(EnterSound);
            return;
        }
        case 1: {
            const std::int32_t entries = DialogueBox::Instance().GetItemLineCount(c.CodexCursor);
            // With fewer than two entries there is nothing to turn to, and this test also keeps
            // the modulo below from dividing by zero. A press on an arrow is left to the move it
            // already made.
            if (!OwnsCollectible(c.CodexCursor) || entries < 2 || (pointerPress && onArrow)) {
                return;
            }
            if (HasPhysicalInput() || (pointerClick && c.CodexConfirmHovered)) {
                // The pages wrap round: with three entries, page 2 is followed by page 0.
                c.CodexEntryPage = (c.CodexEntryPage + 1) % entries;
                c.CodexRevealTimer = 0.0f;
                c.CodexTickTimer = TickSeconds;
                PlaySound(NextEntrySound);
            }
            return;
        }
        case 2: {
            // A pointer press alone does not open the detail view; a click or a confirm without a
            // press does. Once the view is open, activating again changes nothing.
            if (c.CodexDetailOpen || pointerPress) {
                return;
            }
            // A click on an arrow has already moved the cursor in this update, so it must not open
            // the new entry as well.
            if (pointerClick && (onArrow || Shared.Panels.PanelCloseHovered)) {
                return;
            }
            if (!IsSeen(c.CodexCursor)) {
                PlaySound(BumpSound);
                return;
            }
            c.CodexDetailOpen = true;
            c.CodexRevealTimer = 0.0f;
            c.CodexTickTimer = TickSeconds;
            c.CodexSlide = SlideIn;
            c.CodexSlideTimer = 0.0f;
            PlaySound(EnterSound);
            return;
        }
        default: return;
    }
}

}  // namespace game
