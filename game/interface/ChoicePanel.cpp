// The run-flag choice panel's state: opening, the selection the floor keeps, the per-step clocks and
// the pointer's hover selection. The floor owns the offered flags and the selected index.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/base/FloatConvert.h"
#include "game/core/EasingCurves.h"
#include "game/floors/Floor.h"
#include "game/interface/ActiveInput.h"
#include "game/interface/UiManager.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/MathUtil.h"
#include "game/services/RandomSource.h"

namespace game {

namespace {

constexpr float PhaseSeconds = 0.24f;
// Two phases of 0.24 s: the dimming comes first, then the icons fly out.
constexpr float OpenSeconds = 0.48f;
constexpr float PressFrameSeconds = 0.05f;
constexpr float AuraFrameSeconds = 0.05f;
// At 0.05 s a frame, the aura repeats every 0.7 s.
constexpr std::int32_t AuraFrameCount = 14;
constexpr std::int32_t LiftRange = 61;
// Taken off a random number from 0 to 60, this gives a lift between -30 and 30 pixels.
constexpr std::int32_t LiftOffset = 30;
constexpr fw::Vec2f WobbleRadius{3.0f, 0.0f};
constexpr std::int32_t ColumnPitch = 50;
constexpr std::int32_t RowCentreY = 135;
// The icons fly out from here while the second phase runs.
constexpr float LaunchX = 240.0f;
constexpr float LaunchY = 71.0f;
constexpr std::int32_t IconsSound = 109;
constexpr std::int32_t MoveSound = 112;

}  // namespace

// The first zero ends the offer, so the flags have to be packed to the front: {a, b, 0, c} counts
// as 2.
std::int32_t UiManager::CountOfferedFlags(const std::array<std::uint64_t, 4>& offered) noexcept {
    std::int32_t n = 0;
    while (n < static_cast<std::int32_t>(offered.size()) && offered[static_cast<std::size_t>(n)] != 0) {
        ++n;
    }
    return n;
}

// The floor stores the index. Restarting the press clock here makes a newly selected icon play its
// press frames from the start.
void UiManager::SetChoiceIndex(std::int32_t index) {
    Floor::Instance().SetChoiceIndex(index);
    Choice.ChoicePressTimer = 0.0f;
    Choice.ChoicePressFrame = 0;
}

// Restarts the opening by zeroing the timer. Every icon slot gets a new lift and wobble, whether
// or not a flag is offered for it.
void UiManager::ScatterChoicePanel(bool instant) {
    Choice.ChoiceInstant = instant;
    Choice.ChoiceTimer = 0.0f;
    RandomSource& random = RandomSource::Instance();
    for (std::size_t k = 0; k < Choice.ChoiceLifts.size(); ++k) {
        Choice.ChoiceLifts[k] = random.NextBelow(LiftRange) - LiftOffset;
        // A full random turn puts each icon at its own point on a circle of radius 3, so the icons
        // do not sway in step.
        Choice.ChoiceWobbles[k] =
            GeometryHelpers::RotateVector(WobbleRadius, random.NextFloat() * 2.0f * std::numbers::pi_v<float>);
    }
}

bool UiManager::IsChoiceConfirmHovered() const { return Choice.ChoiceConfirmHovered; }

bool UiManager::IsChoiceExtraPromptHovered() const { return Choice.ChoiceExtraPromptHovered; }

// Both the hover test and the drawing take an icon's rectangle from here, so the pointer meets the
// icon where it is seen, even in flight.
std::optional<fw::IntRect> UiManager::ChoiceIconPlace(std::uint64_t mask, std::int32_t j, std::int32_t n,
                                                      bool selected) const {
    // A mask with no bit or one past the icon table has nothing to show.
    const std::int32_t flag = MathUtil::HighestBitIndex64(mask);
    if (flag < 0 || flag >= ChoicePanelGroup::RunFlagCount || j < 0 ||
        j >= static_cast<std::int32_t>(Choice.ChoiceLifts.size())) {
        return std::nullopt;
    }
    // Progress of the flight: 0 until 0.24 s, 1 from 0.48 s on.
    const float d = std::clamp((Choice.ChoiceTimer - PhaseSeconds) / PhaseSeconds, 0.0f, 1.0f);
    // A selected icon uses frame 1 and then 2. An unselected one shows 1 in flight and 0 at rest.
    const std::int32_t frame = selected ? Choice.ChoicePressFrame + 1 : (d < 1.0f ? 1 : 0);
    const auto& frames = Choice.ChoiceIconRects[static_cast<std::size_t>(flag)];
    const fw::IntRect r = frames[static_cast<std::size_t>(std::clamp(frame, 0, 2))];
    const fw::Vec2f wobble = Choice.ChoiceWobbles[static_cast<std::size_t>(j)];
    // Centres the row on the 480 pixel screen: three icons have their centres at 190, 240 and 290.
    const std::int32_t cx = (480 - ColumnPitch * (n - 1)) / 2 + ColumnPitch * j;
    std::int32_t x = cx + fw::TruncateToInt32(wobble.X) - r.Width / 2;
    std::int32_t y = RowCentreY - r.Height / 2 + Choice.ChoiceLifts[static_cast<std::size_t>(j)] +
                     fw::TruncateToInt32(wobble.Y);
    // Eases from the launch point to the resting place just computed. The third argument is the
    // distance to travel, not the goal.
    if (d < 1.0f) {
        x = fw::TruncateToInt32(EasingCirc::EaseOut(d, LaunchX, static_cast<float>(x) - LaunchX, 1.0f));
        y = fw::TruncateToInt32(EasingCirc::EaseOut(d, LaunchY, static_cast<float>(y) - LaunchY, 1.0f));
    }
    return fw::IntRect(x, y, r.Width, r.Height);
}

void UiManager::UpdateChoicePanel(const std::array<std::uint64_t, 4>& offered, float dt) {
    if (Choice.ChoiceTimer < OpenSeconds) {
        // The old time is kept so that the sound plays only in the step that crosses 0.24 s.
        const float before = Choice.ChoiceTimer;
        Choice.ChoiceTimer += dt;
        if (before < PhaseSeconds && Choice.ChoiceTimer >= PhaseSeconds) {
            PlayPanelSound(IconsSound);
        }
    } else {
        // Half a turn a second around each icon's resting place.
        for (fw::Vec2f& wobble : Choice.ChoiceWobbles) {
            // The wobble turns only once the panel is open, so the goal of the flight stands
            // still.
            wobble = GeometryHelpers::RotateVector(wobble, dt * std::numbers::pi_v<float>);
        }
    }
    // Goes from 0 to 1 once and then stays, until SetChoiceIndex sets it back.
    if (Choice.ChoicePressFrame <= 0) {
        Choice.ChoicePressTimer += dt;
        if (Choice.ChoicePressTimer >= PressFrameSeconds) {
            ++Choice.ChoicePressFrame;
            Choice.ChoicePressTimer -= PressFrameSeconds;
        }
    }
    Choice.ChoiceAuraTimer += dt;
    if (Choice.ChoiceAuraTimer >= AuraFrameSeconds) {
        Choice.ChoiceAuraTimer -= AuraFrameSeconds;
        Choice.ChoiceAuraFrame = (Choice.ChoiceAuraFrame + 1) % AuraFrameCount;
    }
    // No hover before the icons appear. Returning here leaves the last pointer position untouched,
    // so a move made during the dimming still counts afterwards.
    if (std::clamp(Choice.ChoiceTimer / PhaseSeconds, 0.0f, 1.0f) < 1.0f) {
        return;
    }

    // Only a pointer that moved takes the selection, so a resting pointer does not undo the keys.
    const std::optional<fw::IntPoint2> pointer = activeinput::Pointer();
    fw::IntPoint2& last = Shared.Panels.LastPointerPosition;
    const std::int32_t n = CountOfferedFlags(offered);
    // Read once before the loop. Where icons still overlap in flight, the last one under the
    // pointer ends up selected.
    const std::int32_t selected = Floor::Instance().GetChoiceIndex();
    for (std::int32_t j = 0; j < n && pointer; ++j) {
        if (j == selected || *pointer == last) {
            continue;
        }
        const std::optional<fw::IntRect> place = ChoiceIconPlace(offered[static_cast<std::size_t>(j)], j, n, false);
        if (place && place->ContainsPoint(*pointer)) {
            SetChoiceIndex(j);
            PlayPanelSound(MoveSound);
        }
    }
    // Stored after the loop, so that every icon is compared with the same old position. Without a
    // pointer the old one stays.
    if (pointer) {
        last = *pointer;
    }
}

}  // namespace game
