/*
 * Runs the screen wipe between game screens, with its optional burst animations, title card and
 * loading overlay. State 2 closes the cover, 3 holds it closed, 4 is covered and waiting, 1
 * reveals and 0 is idle. The Start methods set up a run and Update then drives it: title card
 * first, then bursts, then cover. An atlas release requested at the start is put off until the
 * screen has been covered for a few updates. Two atomic flags report the start and end of a load
 * to Update and IsBusy.
 */
#include "game/core/ScreenTransition.h"

#include <algorithm>

#include "framework/base/Errors.h"
#include "game/core/CoreContentSeam.h"
#include "game/core/GameSeams.h"
#include "game/core/MenusSeam.h"
#include "game/core/ServicesSeam.h"
#include "game/menus/GameSettings.h"

namespace game {

namespace {

constexpr float BurstFrameSecondsA = 0.1f;
constexpr float BurstFrameSecondsB = 0.08f;
constexpr float TitleCardMaxTimer = 1.1f;
constexpr float TitleCardFadeStart = 0.3f;
constexpr float TitleCardBarSeconds = 0.1f;

// The wipe's four strips at the right edge of the transition sheet; strip 0 is the full cover.
constexpr std::array<fw::IntRect, 4> WipeStrips = {fw::IntRect(2032, 0, 16, 270), fw::IntRect(2016, 0, 16, 270),
                                                   fw::IntRect(2000, 0, 16, 270), fw::IntRect(1984, 0, 16, 270)};

// Each mode's title text sits in one column of the title sheet; rows are languages.
constexpr std::array<std::int32_t, ScreenTransition::ModeCount> TitleTextColumns = {320, 0,   544,  752,
                                                                                    176, 944, 1136, 1312};

// Holds no x because the column depends on the mode alone and comes from TitleTextColumns.
struct TextCell {
    std::int32_t y, width, height;
};

constexpr std::array<std::array<TextCell, ScreenTransition::ModeCount>, ScreenTransition::LanguageCount> TitleTexts = {{
    {{{1376, 177, 12}, {1376, 134, 12}, {1376, 139, 12}, {1376, 116, 12}, {1376, 96, 12}, {1376, 135, 12}, {1376, 110, 12}, {1376, 84, 12}}},
    {{{1405, 198, 15}, {1408, 122, 12}, {1408, 153, 12}, {1408, 126, 12}, {1408, 75, 12}, {1405, 146, 15}, {1408, 119, 12}, {1405, 97, 15}}},
    {{{1440, 164, 12}, {1440, 160, 12}, {1440, 171, 12}, {1440, 185, 12}, {1440, 65, 12}, {1440, 126, 12}, {1440, 136, 12}, {1440, 103, 12}}},
    {{{1472, 182, 12}, {1472, 155, 12}, {1472, 148, 12}, {1472, 170, 12}, {1472, 120, 12}, {1469, 155, 15}, {1472, 105, 12}, {1472, 75, 12}}},
    {{{1501, 174, 15}, {1501, 166, 15}, {1501, 167, 17}, {1502, 127, 14}, {1504, 121, 12}, {1504, 177, 12}, {1504, 119, 12}, {1501, 93, 15}}},
    {{{1536, 141, 12}, {1536, 126, 13}, {1533, 186, 15}, {1536, 119, 12}, {1536, 100, 12}, {1536, 107, 12}, {1533, 97, 15}, {1536, 71, 12}}},
    {{{1568, 154, 12}, {1565, 155, 15}, {1565, 156, 15}, {1565, 158, 17}, {1568, 120, 12}, {1565, 151, 15}, {1568, 111, 12}, {1565, 52, 15}}},
    {{{1594, 77, 18}, {1594, 59, 18}, {1594, 77, 18}, {1594, 77, 18}, {1594, 75, 18}, {1594, 57, 18}, {1594, 56, 18}, {1594, 76, 18}}},
    {{{1626, 109, 18}, {1626, 75, 18}, {1626, 79, 18}, {1626, 38, 18}, {1626, 94, 18}, {1626, 38, 18}, {1626, 56, 18}, {1626, 40, 18}}},
    {{{1658, 74, 18}, {1658, 55, 18}, {1658, 92, 18}, {1658, 108, 18}, {1658, 72, 18}, {1658, 96, 18}, {1658, 58, 18}, {1658, 102, 18}}},
    {{{1693, 140, 17}, {1696, 143, 12}, {1696, 136, 12}, {1696, 97, 14}, {1696, 70, 12}, {1693, 97, 17}, {1693, 101, 15}, {1696, 101, 12}}},
    {{{1722, 77, 18}, {1722, 62, 18}, {1722, 77, 18}, {1722, 80, 18}, {1722, 78, 18}, {1722, 59, 18}, {1722, 58, 19}, {1722, 82, 18}}},
}};

// Entry 0 of each mode: the icon above the title (mode 1 has none).
constexpr std::array<fw::IntRect, ScreenTransition::ModeCount> TitleIcons = {
    fw::IntRect(643, 220, 5, 8),  fw::IntRect(0, 0, 0, 0),     fw::IntRect(649, 240, 9, 8),  fw::IntRect(659, 250, 13, 8),
    fw::IntRect(633, 260, 9, 8),  fw::IntRect(674, 270, 12, 8), fw::IntRect(688, 280, 8, 8), fw::IntRect(698, 290, 12, 8)};

// Guards computed rectangles as well as table reads: a bad frame number would otherwise give a
// plausible rectangle over the wrong part of the sheet.
void CheckIndex(std::int32_t index, std::int32_t count, const char* what) {
    if (index < 0 || index >= count) {
        throw fw::IndexOutOfRangeError(what);
    }
}

}  // namespace

ScreenTransition& ScreenTransition::Instance() {
    return *ProductionSeams().transition;
}

ScreenTransition::ScreenTransition(ServicesSeam& services, MenusSeam& menus, CoreContentSeam& content)
    : services_(&services), menus_(&menus), content_(&content) {}

// Strip numbers run from 0 to 3, and a higher number lies further left on the sheet.
fw::IntRect ScreenTransition::WipeStrip(std::int32_t i) {
    CheckIndex(i, static_cast<std::int32_t>(WipeStrips.size()), "wipe strip out of range");
    return WipeStrips[static_cast<std::size_t>(i)];
}

// Frames lie side by side, 128 wide: frame 2 starts at x 256.
fw::IntRect ScreenTransition::BurstFrameA(std::int32_t i) {
    CheckIndex(i, BurstFrameCountA, "burst frame out of range");
    return fw::IntRect(128 * i, 848, 128, 176);
}

fw::IntRect ScreenTransition::BurstFrameB(std::int32_t i) {
    CheckIndex(i, BurstFrameCountB, "burst frame out of range");
    return fw::IntRect(96 * i, 1808, 96, 112);
}

// Language 1 with mode 0 takes x 320 from the column table and 1405, 198, 15 from the cell, giving
// the rectangle (320, 1405, 198, 15).
fw::IntRect ScreenTransition::TitleCardText(std::int32_t language, std::int32_t mode) {
    CheckIndex(language, LanguageCount, "title card language out of range");
    CheckIndex(mode, ModeCount, "title card mode out of range");
    const TextCell& cell = TitleTexts[static_cast<std::size_t>(language)][static_cast<std::size_t>(mode)];
    return fw::IntRect(TitleTextColumns[static_cast<std::size_t>(mode)], cell.y, cell.width, cell.height);
}

// Mode picks the row and frame the column: mode 2, frame 3 gives x 722 + 144 = 866 and y 225 + 20
// = 245. The step of 48 against a width of 46 leaves two texels between frames.
fw::IntRect ScreenTransition::TitleCardBar(std::int32_t mode, std::int32_t frame) {
    CheckIndex(mode, ModeCount, "title card mode out of range");
    CheckIndex(frame, BarFrameCount, "title card bar frame out of range");
    return fw::IntRect(722 + 48 * frame, 225 + 10 * mode, 46, 3);
}

// Entry 1 is computed, so mode 4 gives (625, 261, 7, 6). Entry 0 of mode 1 is an empty rectangle,
// which callers must expect.
fw::IntRect ScreenTransition::GetTitleCardIcon(std::int32_t mode, std::int32_t entry) const {
    CheckIndex(mode, ModeCount, "title card mode out of range");
    CheckIndex(entry, 2, "title card icon entry out of range");
    return entry == 0 ? TitleIcons[static_cast<std::size_t>(mode)] : fw::IntRect(625, 221 + 10 * mode, 7, 6);
}

// A frame of -1 marks a burst as not running; UpdateBursts skips it and UpdateCover no longer
// waits for it.
void ScreenTransition::StopBursts() noexcept {
    frameA_ = -1;
    frameB_ = -1;
}

// Clears any earlier hold, so methods that want one must set it after this call. The unload
// request is only noted here; UpdateCover carries it out once the screen is covered.
void ScreenTransition::Start(bool unload) {
    state_ = 2;
    progress_ = 0.0f;
    hold_ = 0.0f;
    titleCardState_ = 0;
    StopBursts();
    unloadAtlas_ = unload;
}

void ScreenTransition::StartHeldCover() {
    Start(true);
    hold_ = HeldCoverSeconds;
}

void ScreenTransition::StartCoverWithAnimationA(std::int32_t flip, float x, float y) {
    Start(true);
    frameA_ = 0;
    timerA_ = 0.0f;
    flipA_ = flip;
    positionA_ = fw::Vec2f(x, y);
    hold_ = BurstHoldSeconds;
}

// Leaves the state and progress alone, so the screen stays visible while the burst plays.
// UpdateBursts closes the cover when the burst reaches BurstCoverFrameB.
void ScreenTransition::StartAnimationB(float x, float y) {
    frameB_ = 0;
    timerB_ = 0.0f;
    titleCardState_ = 0;
    positionB_ = fw::Vec2f(x, y);
    hold_ = BurstHoldSeconds;
    unloadAtlas_ = true;
}

// Also drops an unload request that has not been carried out yet, so a reveal never releases the
// atlas.
void ScreenTransition::StartReveal(bool withTitleCard) {
    state_ = 1;
    progress_ = 0.0f;
    hold_ = 0.0f;
    StopBursts();
    titleCardState_ = 0;
    if (withTitleCard) {
        hold_ = TitleCardHoldSeconds;
        titleCardState_ = 1;
        titleCardTimer_ = 0.0f;
        titleCardBarFrame_ = 0;
        titleCardBarTimer_ = 0.0f;
    }
    unloadAtlas_ = false;
}

// Lighter than StartReveal: bursts, title card and a pending unload are left as they are, and the
// hold changes only for state 1.
void ScreenTransition::SetState(std::int32_t state) {
    state_ = state;
    if (state == 1) {
        hold_ = RevealHoldSeconds;
    }
    progress_ = 0.0f;
}

void ScreenTransition::CloseTitleCard() {
    if (titleCardState_ == 1) {
        titleCardState_ = 2;
        // Caps the time left to fade: a timer at 1.1 drops to 0.15, while one at 0.05 keeps its
        // value, so an early close does not make the card brighter or longer.
        titleCardTimer_ = std::min(titleCardTimer_, 0.15f);
    }
}

// The fade is reset before the release store, so an Update that sees the flag set also sees the
// fade at zero.
void ScreenTransition::ShowLoadingOverlay() {
    overlayFade_ = 0.0f;
    loadingOverlay_.store(true, std::memory_order_release);
}

void ScreenTransition::SignalLoadFinished() {
    // Must be set before the overlay flag is cleared. IsBusy reads the overlay flag first, so this
    // order leaves no moment between the two stores where it could report idle.
    loadFinished_.store(true, std::memory_order_release);
    loadingOverlay_.store(false, std::memory_order_release);
}

void ScreenTransition::LoadAtlas() {
    content_->EnsureTexture(StripSheet, SheetSet);
    content_->EnsureTexture(TitleSheet, SheetSet);
}

bool ScreenTransition::IsBusy() const noexcept {
    return state_ == 3 || state_ == 4 || loadingOverlay_.load(std::memory_order_acquire) ||
           loadFinished_.load(std::memory_order_acquire);
}

bool ScreenTransition::ShouldFlashBars() const {
    return !menus_->Settings().ReduceFlashing() && (frameA_ == FlashFrameA || frameB_ == BurstCoverFrameB);
}

void ScreenTransition::Update(float dt) {
    const bool overlay = loadingOverlay_.load(std::memory_order_acquire);
    if (overlay) {
        overlayFade_ += dt;
        if (overlayFade_ >= 1.0f) {
            overlayFade_ = 1.0f;
            menus_->UpdateLoadingIndicator(dt);
        }
    }
    // A reveal must not start over an unfinished load, so title card, bursts and wipe all stand
    // still until the overlay flag is cleared.
    if (state_ == 1 && overlay) {
        return;
    }
    // Uses up one update after a load: its dt moves neither title card, bursts nor cover, and the
    // next update carries on as usual.
    if (loadFinished_.load(std::memory_order_acquire)) {
        loadFinished_.store(false, std::memory_order_relaxed);
        return;
    }
    UpdateTitleCard(dt);
    // Has to run before UpdateCover. When burst B forces the cover, UpdateCover then moves on to
    // state 3 in the same call.
    UpdateBursts(dt);
    UpdateCover(dt);
}

void ScreenTransition::UpdateTitleCard(float dt) {
    if (titleCardState_ == 1) {
        titleCardTimer_ = std::min(titleCardTimer_ + dt, TitleCardMaxTimer);
        if (titleCardTimer_ >= TitleCardFadeStart) {
            titleCardBarTimer_ += dt;
            if (titleCardBarTimer_ >= TitleCardBarSeconds) {
                // Subtracting instead of zeroing keeps the remainder: 0.11 leaves 0.01 towards the
                // next frame.
                titleCardBarTimer_ -= TitleCardBarSeconds;
                titleCardBarFrame_ = std::min(titleCardBarFrame_ + 1, BarFrameCount - 1);
            }
        }
    } else if (titleCardState_ == 2) {
        titleCardTimer_ -= dt;
        if (titleCardTimer_ <= 0.0f) {
            titleCardState_ = 0;
        }
    }
}

void ScreenTransition::UpdateBursts(float dt) {
    if (frameA_ >= 0) {
        timerA_ += dt;
        // Advances one frame per update at most. A dt of 0.25 from zero shows frame 1 and leaves
        // 0.15, which the next update turns into frame 2.
        if (timerA_ >= BurstFrameSecondsA) {
            ++frameA_;
            timerA_ -= BurstFrameSecondsA;
        }
        if (frameA_ >= BurstFrameCountA) {
            frameA_ = -1;
        }
    }
    if (frameB_ >= 0) {
        timerB_ += dt;
        // The single step matters here: the equality test below would miss the cover frame if one
        // update could skip over it.
        if (timerB_ >= BurstFrameSecondsB) {
            ++frameB_;
            timerB_ -= BurstFrameSecondsB;
            if (frameB_ == BurstCoverFrameB) {
                // The burst forces the cover itself: the wipe is complete in this same update.
                state_ = 2;
                progress_ = WipeSeconds;
                services_->PlaySound(services_->OptionScoreFlag() ? 61 : 58);
                services_->StopCurrentMusic();
            }
        }
        if (frameB_ >= BurstFrameCountB) {
            frameB_ = -1;
        }
    }
}

void ScreenTransition::UpdateCover(float dt) {
    switch (state_) {
    case 1:
        // An update that uses up the hold does not move the wipe as well: 0.01 left and a dt of
        // 0.016 end at -0.006, and the wipe starts one update later.
        if (hold_ > 0.0f) {
            hold_ -= dt;
        } else {
            progress_ += dt;
            if (progress_ >= WipeSeconds) {
                state_ = 0;
            }
        }
        break;
    case 2:
        progress_ += dt;
        if (progress_ >= WipeSeconds) {
            state_ = 3;
            if (unloadAtlas_) {
                // Makes state 3 pass two more updates before the release, so the atlas is not
                // dropped in the update that completes the cover.
                unloadDelayFrames_ = 2;
            }
        }
        break;
    case 3:
        // A running burst stops everything below, so neither the delay nor the hold counts down
        // until it ends.
        if (frameA_ >= 0 || frameB_ >= 0) {
            break;
        }
        if (unloadDelayFrames_ > 0) {
            --unloadDelayFrames_;
            break;
        }
        if (hold_ > 0.0f) {
            hold_ -= dt;
        } else {
            state_ = 4;
        }
        // Runs once per request and takes back the state 4 that may have been set just above. With
        // no hold left, the cover stays for ReleaseHoldSeconds more and reaches state 4 in a later
        // update.
        if (unloadAtlas_) {
            unloadAtlas_ = false;
            state_ = 3;
            // A held cover keeps what is left of its hold; a cover without one waits one short hold
            // after the release.
            if (!(hold_ > 0.0f)) {
                hold_ = ReleaseHoldSeconds;
            }
            content_->UnloadAtlas(false);
        }
        break;
    // States 0 and 4 do not end by themselves; they last until a start method, SetState or burst B
    // changes the state.
    default:
        break;
    }
}

}  // namespace game
