/*
 * Draws the on-screen touch controls for one frame: the stick, up to five buttons and the special
 * meter. Draw lays the controls out if that has not happened yet, asks ShouldDraw whether they may
 * appear, then opens one batch and hands it to the drawing methods. Those read touch state such as
 * stickTouch_ and heldButtons_ without changing it, and take mode, level and meter from the player
 * profile. In guided mode the guide's State decides which parts are visible yet.
 */
#include <memory>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/QuadSortMode.h"
#include "framework/resources/SamplerSettings.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/GameRoot.h"
#include "game/core/ScreenTransition.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/Floor.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/TouchControls.h"
#include "game/world/Player.h"

namespace game {

namespace {

constexpr std::int32_t GuidedMode = 4;
constexpr std::int32_t BetweenRunsMode = 1;
// Added to the player's item index to reach its entry in the object frames: item 3 uses entry 55.
constexpr std::int32_t WeaponCatalogueBase = 52;
constexpr float DimFactor = 0.3f;
// The pause button's icon: glyph 14 of the second row of prompt glyphs.
constexpr std::size_t PauseIconRow = 1;
constexpr std::size_t PauseIconGlyph = 14;
constexpr fw::PackedColor PauseIconColour = fw::PackedColor::FromRgbaBytes(70, 230, 244, 255);
constexpr fw::PackedColor DisabledWeaponColour = fw::PackedColor::FromRgbaBytes(66, 107, 205, 255);

std::int32_t Truncate(float value) noexcept { return fw::TruncateToInt32(static_cast<double>(value)); }

// The level the run's upgrades count with: the level, held down by the currency under run flag 44.
std::int32_t EffectiveLevel(const PlayerProfile& profile) noexcept {
    // The 1 is widened before the shift because bit 44 lies beyond a 32-bit integer.
    constexpr std::uint64_t CurrencyCapFlag = std::uint64_t{1} << 44;
    if ((profile.RunFlags & CurrencyCapFlag) == 0) {
        return profile.Level;
    }
    // Each 200 of combined currency allows one level, remainder dropped: level 5 with 700 in total
    // counts as 3, and with 199 as 0, which turns button 1 off in DrawButtons. The sum is made in
    // 64 bits so that large balances do not overflow.
    const std::int64_t cap = (static_cast<std::int64_t>(profile.BonusCurrency) + profile.Currency) / 200;
    return static_cast<std::int64_t>(profile.Level) < cap ? profile.Level : static_cast<std::int32_t>(cap);
}

// The option must be both unlocked and switched on; a bit set in just one of the masks leaves the
// meter hidden.
bool MeterShown(const PlayerProfile& profile) noexcept {
    return (profile.UnlockedOptions & profile.EnabledOptions & (1u << TouchControls::MeterOption)) != 0;
}

// In the guided introduction the guide brings the buttons in one by one.
bool GuideShowsButton(std::int32_t button, std::int32_t guideState) noexcept {
    // The thresholds do not follow button order: 2 and 3 arrive at states 2 and 3, while 0 and 1
    // wait for 21 and 23. Button 4, the pause button, falls to the default and is there from the
    // start.
    switch (button) {
        case 0: return guideState >= 21;
        case 1: return guideState >= 23;
        case 2: return guideState >= 2;
        case 3: return guideState >= 3;
        default: return true;
    }
}

}  // namespace

bool TouchControls::ShouldDraw() const {
    if (!laidOut_) {
        return false;
    }
    // A connected pad hides the touch controls; having no active device does not.
    if (const InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice();
        device != nullptr && device->IsPadConnected()) {
        return false;
    }
    const Floor& floor = Floor::Instance();
    // Menu mode hides the controls except while the pause screen is open, when Draw still shows
    // the stick. The other conditions hide them in either mode.
    if ((menuMode_ && !floor.IsPauseOpen()) || IsDialogueShowing() || floor.HasRunEnded() || floor.IsRunOver() ||
        ScreenTransition::Instance().IsBusy()) {
        return false;
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    // All three sheets must be present before anything appears, so the drawing methods use the
    // textures they fetch without testing for null.
    return catalog.GetTexture(MeterSheet, SheetSet) != nullptr && catalog.GetTexture(ControlSheet, SheetSet) != nullptr &&
           catalog.GetTexture(PauseIconSheet, SheetSet) != nullptr;
}

// Layout has to come before ShouldDraw, which refuses controls that are not laid out. The early
// return comes before Begin, so Begin and End stay paired.
void TouchControls::Draw(fw::QuadBatch& batch) {
    if (!laidOut_) {
        LayOut(GameRoot::ScreenRect, GameRoot::PresentationWidth());
    }
    if (!ShouldDraw()) {
        return;
    }
    // The quads overlap, with the knob over the stick's base and icons over button frames, so the
    // order of the draw calls decides what ends up on top.
    batch.Begin(fw::QuadSortMode::QueuedOrder, nullptr, fw::SamplerSettings::PresetNearestEdge(), nullptr, nullptr,
                nullptr, std::nullopt);
    const PlayerProfile& profile = PlayerProfile::Instance();
    if (profile.GetGameMode() != GuidedMode || GuidePresenter::Instance().State >= 2) {
        DrawStick(batch);
    }
    if (!Floor::Instance().IsPauseOpen()) {
        DrawButtons(batch);
        if (MeterShown(profile) && profile.GetGameMode() != BetweenRunsMode && profile.GetGameMode() != GuidedMode) {
            DrawMeter(batch);
        }
    }
    batch.End();
}

void TouchControls::DrawStick(fw::QuadBatch& batch) const {
    const auto sheet = SpriteAtlasCatalog::Instance().GetTexture(ControlSheet, SheetSet);
    // Any real touch id, 0 included, shows the stick fully.
    const fw::PackedColor colour = fw::PackedColor::White * (stickTouch_ >= 0 ? 1.0f : 0.5f);
    const std::int32_t originX = Truncate(stickOrigin_.X);
    const std::int32_t originY = Truncate(stickOrigin_.Y);
    batch.DrawToRectangle(sheet, fw::IntRect(originX - baseSize_ / 2, originY - baseSize_ / 2, baseSize_, baseSize_),
                          StickBase, colour);
    fw::Vec2f offset = stickTouch_ >= 0 ? stickPosition_ - stickOrigin_ : fw::Vec2f::Zero;
    // The furthest the knob's centre may move from the origin. With a base of 100, a knob of 40
    // and a margin of 10 it is 35; a longer drag is scaled down to that length and keeps its
    // direction.
    const std::int32_t reach = (baseSize_ - knobSize_ + knobMargin_) / 2;
    const float length = offset.Length();
    if (length > static_cast<float>(reach)) {
        offset = offset * (static_cast<float>(reach) / length);
    }
    batch.DrawToRectangle(sheet,
                          fw::IntRect(originX - knobSize_ / 2 + Truncate(offset.X),
                                      originY - knobSize_ / 2 + Truncate(offset.Y), knobSize_, knobSize_),
                          StickKnob, colour);
}

void TouchControls::DrawButtons(fw::QuadBatch& batch) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const auto sheet = catalog.GetTexture(ControlSheet, SheetSet);
    const PlayerProfile& profile = PlayerProfile::Instance();
    const bool guided = profile.GetGameMode() == GuidedMode;
    const std::int32_t guideState = GuidePresenter::Instance().State;
    const bool actionsHidden = AreActionButtonsHidden();
    const Player* player = Floor::Instance().GetPlayer();
    for (std::int32_t n = 0; n < 5; ++n) {
        // Hiding the action buttons affects numbers 0 to 3 and leaves pause, number 4, on screen.
        if ((n < 4 && actionsHidden) || (guided && !GuideShowsButton(n, guideState))) {
            continue;
        }
        fw::PackedColor colour = fw::PackedColor::White;
        // Button 1 is unusable at an effective level of 0 or between runs: it is dimmed and not
        // shown pressed even while held. Button 3 is merely dimmed when there is nothing to
        // interact with, and can still show as pressed.
        const bool disabled = n == 1 && (EffectiveLevel(profile) == 0 || profile.GetGameMode() == BetweenRunsMode);
        if (disabled || (n == 3 && !CanInteract())) {
            colour = fw::PackedColor::White * DimFactor;
        }
        fw::IntRect rect = GetButtonRect(n);
        const bool pressed = heldButtons_.contains(n) && !disabled;
        const fw::IntRect frame = pressed ? PressedButtonFrame : ButtonFrame;
        const float aspect = static_cast<float>(frame.Width) / static_cast<float>(frame.Height);
        // The height grows first, so the width calculation takes the 12 off again before applying
        // the frame's aspect. With a square frame, a 60 high button at (100, 100) becomes 72 by 72
        // at (94, 94).
        if (pressed) {
            rect.Height += 12;
            rect.Y -= 6;
            const std::int32_t width = Truncate(aspect * static_cast<float>(rect.Height - 12)) + 12;
            rect.X = rect.X - 6 - (width - rect.Height) / 2;
            rect.Width = width;
        } else {
            rect.Width = Truncate(aspect * static_cast<float>(rect.Height));
        }
        batch.DrawToRectangle(sheet, rect, frame, colour);

        switch (n) {
            case 0:
            case 2: batch.DrawToRectangle(sheet, rect, icons_[static_cast<std::size_t>(n)], colour); break;
            case 1:
                if (player != nullptr) {
                    const auto& icons = catalog.GetObjectFramesB();
                    const auto id = static_cast<std::size_t>(player->ItemIndex() + WeaponCatalogueBase);
                    // A negative index is rejected separately because adding the base could still
                    // land on a valid entry: -1 would give 51. An item without frames in row 1
                    // leaves the button bare.
                    if (player->ItemIndex() >= 0 && id < icons.size() && !icons[id][1].empty()) {
                        batch.DrawToRectangle(sheet, rect, icons[id][1][0],
                                              disabled ? DisabledWeaponColour * DimFactor : colour);
                    }
                }
                break;
            case 3: {
                // Several interactions can be on offer at once, and the first match wins: D, then
                // C, A and B. With none, the button keeps its ordinary icon.
                const fw::IntRect icon = HasInteractionD()   ? InteractionIconD
                                         : HasInteractionC() ? InteractionIconC
                                         : HasInteractionA() ? InteractionIconA
                                         : HasInteractionB() ? InteractionIconB
                                                             : icons_[3];
                batch.DrawToRectangle(sheet, rect, icon, colour);
                break;
            }
            default: {
                // Subtracting the half rounds the icon's size up: 61 gives 31. It is centred in
                // the button and then raised by 3.
                const std::int32_t width = rect.Width - rect.Width / 2;
                const std::int32_t height = rect.Height - rect.Height / 2;
                const fw::IntRect half(rect.X + (rect.Width - width) / 2, rect.Y + (rect.Height - height) / 2 - 3,
                                       width, height);
                batch.DrawToRectangle(catalog.GetTexture(PauseIconSheet, SheetSet), half,
                                      catalog.GetPromptGlyphRows()[PauseIconRow][PauseIconGlyph], PauseIconColour);
                break;
            }
        }
    }
}

void TouchControls::DrawMeter(fw::QuadBatch& batch) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const auto sheet = catalog.GetTexture(MeterSheet, SheetSet);
    const FrameStrip& frames = catalog.GetTouchControlFrames();
    // Guards the frames indexed below and the divisions by the first frame's width and the
    // second's height.
    if (frames.size() < 2 || frames[0].Width <= 0 || frames[1].Height <= 0) {
        return;
    }
    const fw::IntRect r = GetButtonRect(5);
    // Whole-number ratio of height to width: a 16 by 32 frame gives 2. The box begins one button
    // height above the slot, so with a ratio of 2 its bottom meets the slot's bottom edge, where
    // the partial fill also stands.
    const std::int32_t k = frames[0].Height / frames[0].Width;
    const fw::IntRect box(r.X, r.Y - r.Height, r.Width, k * r.Height);
    batch.DrawToRectangle(sheet, box, frames[0], fw::PackedColor::White);
    const float meter = PlayerProfile::Instance().SpecialMeter;
    // A full meter lays the frame picked by meterStep_ over frame 0 and skips the partial fill.
    if (meter >= 100.0f) {
        if (meterStep_ >= 0 && static_cast<std::size_t>(meterStep_) < frames.size()) {
            batch.DrawToRectangle(sheet, box, frames[static_cast<std::size_t>(meterStep_)], fw::PackedColor::White);
        }
        return;
    }
    // The added 1 keeps a sliver visible at zero: meter 0 gives 1 row, 50 gives 17 and 99 gives
    // 33.
    const std::int32_t rows = Truncate(meter / 100.0f * 33.0f) + 1;
    if (rows <= 0) {
        return;
    }
    const fw::IntRect fill = frames[1];
    // The lowest rows of the fill frame are scaled and anchored at the bottom, so the fill rises.
    // 16 rows of a 32 high frame with a 60 high button become 60 units, half of a 120 unit box.
    const std::int32_t height =
        Truncate(static_cast<float>(rows) * static_cast<float>(r.Height) / static_cast<float>(fill.Height) * 2.0f);
    batch.DrawToRectangle(sheet, fw::IntRect(r.X, r.Y + r.Height - height, r.Width, height),
                          fw::IntRect(fill.X, fill.Y + fill.Height - rows, fill.Width, rows), fw::PackedColor::White);
}

}  // namespace game
