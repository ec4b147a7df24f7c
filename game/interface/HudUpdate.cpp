/*
 * Moves the HUD's animations forward by a time step and holds the calls that start or reset them.
 * UpdateHud runs the map, currency, recovery, meter and boss clocks itself and passes health,
 * weapon and banking work to three step methods. They share the Hud state with the drawing code,
 * mostly as a timer paired with a frame number, where one frame value means rest. The banking
 * popup also changes the player's profile: it multiplies the pending currencies and then moves
 * them to the banked amounts.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/base/FloatConvert.h"
#include "framework/math/Vec2f.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/Floor.h"
#include "game/interface/HudPieces.h"
#include "game/interface/UiManager.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonD.h"
#include "game/world/Player.h"

namespace game {

namespace {

constexpr float BlinkPeriod = 0.5f;
constexpr float FrameLength = 0.05f;
constexpr float SlowFrameLength = 0.08f;
constexpr float SlotPulseFrameLength = 0.1f;
constexpr float SlotHighlightPeriod = 1.0f;
constexpr float BankingHoldTime = 0.5f;
constexpr float TransferTime = 1.0f;
constexpr float BossDrainTime = 0.3f;
// Frames 1 to 3 are shown; reaching the count returns the heart to 0, its rest.
constexpr std::int32_t HeartFrameCount = 4;
constexpr std::int32_t SpentPipFrames = 6;
constexpr std::int32_t SparkleFrameCount = 5;
constexpr std::int32_t DigitBumpFrames = 3;
constexpr std::int32_t RecoveryChangeFrames = 4;
constexpr std::int32_t RecoveryIdleFrames = 9;
// The meter's full animation loops back to this frame.
constexpr std::int32_t MeterLoopFrame = 8;
constexpr std::int32_t HealthShakeChannel = 2;
constexpr std::int32_t HeartbeatRoomPhase = 2;
constexpr float HeartbeatRumble = 0.6f;
constexpr float HeartbeatRumbleTime = 0.15f;
// The map strip ends in the floor's screen flash of this colour choice.
constexpr std::int32_t StripFlashColour = 1;
constexpr std::int32_t BankingHoldFrame = 5;
// Starting here passes over the multiplying frames and the hold, so the short popup leaves the
// currencies alone.
constexpr std::int32_t ShortBankingFrame = 7;
constexpr std::int32_t BankingEndFrame = 10;

// Advances a frame clock by dt; answers whether a frame of the given length has passed (the
// remainder is kept, and one frame at most passes per step).
bool Tick(float& timer, float dt, float length) noexcept {
    // With a length of 0.05 and steps of 0.03, the second step reaches 0.06, passes a frame and
    // keeps 0.01. After a long step the surplus is worked off one frame per call.
    timer += dt;
    if (timer < length) {
        return false;
    }
    timer -= length;
    return true;
}

std::int32_t ClampToInt32(std::int64_t value) noexcept {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The currency multiplier w + t / 10, formed in single precision and applied in double.
std::int32_t Multiply(std::int32_t amount, const PlayerProfile& profile) noexcept {
    // A floor number of 1 and a cycle of 5 give 1.5, so an amount of 25 becomes 37 after
    // truncation.
    const float multiplier = static_cast<float>(profile.FloorNumber) + 0.1f * static_cast<float>(profile.FloorCycle);
    return fw::TruncateToInt32(static_cast<double>(amount) * static_cast<double>(multiplier));
}

// The slot ids that a highlight can rest on: neither empty (0) nor the id that stops it (1).
bool Highlightable(std::int32_t id) noexcept { return id != 0 && id != 1; }

std::array<std::int32_t, 3> SlotIds(const PlayerProfile& profile) noexcept {
    return {profile.SlotId0, profile.SlotId1, profile.SlotId2};
}

}  // namespace

// Expects dt in seconds. Most clocks test their frame before calling Tick, so an idle clock stands
// still rather than gathering time.
void UiManager::UpdateHud(float dt) {
    if (Tick(Hud.BlinkTimer, dt, BlinkPeriod)) {
        Hud.BlinkOn = !Hud.BlinkOn;
    }
    if (Hud.MapCursorFrame >= 1 && Tick(Hud.MapCursorTimer, dt, FrameLength)) {
        // Wrapping to 0 ends the run, because 0 is the cursor's rest.
        Hud.MapCursorFrame = (Hud.MapCursorFrame + 1) % static_cast<std::int32_t>(Map.MapCursorFrames.size());
    }
    // Here 0 is a running frame and -1 is rest, so the end must be set explicitly instead of
    // wrapping.
    if (Map.MapStripFrame >= 0 && Tick(Hud.MapStripTimer, dt, FrameLength) &&
        ++Map.MapStripFrame >= static_cast<std::int32_t>(Map.MapStripFrames.size())) {
        Map.MapStripFrame = -1;
        Floor::Instance().StartScreenFlash(StripFlashColour);
    }
    StepHealthAnimations(dt);
    StepWeaponDisplay(dt);
    StepBankingPopup(dt);

    if (Hud.BankingTimer > 0.0f) {
        // The last step can take this below zero, so the transfer is over at zero or less.
        Hud.BankingTimer -= dt;
        Hud.SparkleTimer += dt;
        // Advances on each step of the transfer, not on a frame clock.
        Hud.SparkleFrame = (Hud.SparkleFrame + 1) % SparkleFrameCount;
    }
    for (std::size_t r = 0; r < Currency.CurrencyDigitFrames.size(); ++r) {
        for (std::size_t d = 0; d < Currency.CurrencyDigitFrames[r].size(); ++d) {
            std::int32_t& frame = Currency.CurrencyDigitFrames[r][d];
            // A digit's bump shows frames 1 and 2, then returns to 0.
            if (frame > 0 && Tick(Currency.CurrencyDigitTimers[r][d], dt, SlowFrameLength) &&
                ++frame >= DigitBumpFrames) {
                frame = 0;
            }
        }
    }
    // One clock drives both the recovery box and the meter, so their frames change on the same
    // step.
    if (Tick(Hud.RecoveryIdleTimer, dt, FrameLength)) {
        if (Hud.RecoveryChangeFrame >= 1) {
            // Runs 1, 2, 3 and wraps to 0; the idle animation pauses meanwhile and resumes where
            // it stopped.
            Hud.RecoveryChangeFrame = (Hud.RecoveryChangeFrame + 1) % RecoveryChangeFrames;
        } else {
            Hud.RecoveryIdleFrame = (Hud.RecoveryIdleFrame + 1) % RecoveryIdleFrames;
        }
        if (Hud.MeterFlashFrame >= 1) {
            const auto meterFrames =
                static_cast<std::int32_t>(SpriteAtlasCatalog::Instance().GetPercentMeterRects().size());
            // Once started, the meter plays to the end of its table and then repeats from frame 8.
            // Nothing in this step brings it back to 0.
            if (++Hud.MeterFlashFrame >= meterFrames) {
                Hud.MeterFlashFrame = MeterLoopFrame;
            }
        }
    }
    if (Hud.BossDamageTimer > 0.0f) {
        Hud.BossDamageTimer -= dt;
        // Set while the chunk rests, so that its whole size drains in 0.3 s: a chunk of 0.15
        // drains at 0.5 per second. Draining begins on the step after the rest ends.
        Hud.BossDamageRate = Hud.BossDamage / BossDrainTime;
    } else if (Hud.BossDamage > 0.0f) {
        // Drains to zero and stops there.
        const double drained =
            static_cast<double>(Hud.BossDamage) - static_cast<double>(dt) * static_cast<double>(Hud.BossDamageRate);
        Hud.BossDamage = static_cast<float>(std::max(drained, 0.0));
    }
}

// Runs the heart's hit frames, the pieces broken off the health bar, and the low-health heartbeat.
// Running pieces advance before a new one is made, so a new piece isn't aged in the step that
// creates it.
void UiManager::StepHealthAnimations(float dt) {
    if (Hud.HeartFrame >= 1 && Tick(Hud.HeartFrameTimer, dt, SlowFrameLength) && ++Hud.HeartFrame >= HeartFrameCount) {
        Hud.HeartFrame = 0;
    }
    const auto chunkFrames = static_cast<std::int32_t>(Health.HealthLossChunkFrames.size());
    for (HealthLossChunk& chunk : Health.HealthLossChunks) {
        if (chunk.Frame >= 0 && Tick(chunk.FrameTimer, dt, SlowFrameLength) && ++chunk.Frame >= chunkFrames) {
            chunk.Frame = -1;
        }
    }

    PlayerProfile& profile = PlayerProfile::Instance();
    const std::int32_t health = profile.Health;
    const std::int32_t maximum = profile.MaxHealth;
    if (Hud.HealthLossDelay > 0.0f) {
        Hud.HealthLossDelay -= dt;
        // A step that lands exactly on zero makes the chunk too.
        if (Hud.HealthLossDelay <= 0.0f) {
            // A piece still running moves to the second place and replaces whatever was there, so
            // at most the two newest are shown.
            if (Health.HealthLossChunks[0].Frame >= 0) {
                Health.HealthLossChunks[1] = Health.HealthLossChunks[0];
            }
            HealthLossChunk& chunk = Health.HealthLossChunks[0];
            chunk.ScreenX = Hud.PendingLossStartX;
            // Measured from the health at this moment, not from when the loss was recorded.
            chunk.BarStart = hud::HealthBarUnits(health, maximum);
            // The width is the difference of two truncated ends, so the piece meets the bar
            // without a gap: health 4 of 10 with 1 pending runs from 18 to 23, a width of 5, where
            // 1 alone would give 4. The sum is formed in 64 bits so that it can't overflow.
            chunk.BarWidth =
                hud::HealthBarUnits(std::int64_t{Hud.PendingHealthLoss} + health, maximum) - chunk.BarStart;
            chunk.Frame = 0;
            chunk.FrameTimer = 0.0f;
            Hud.HealthLossDelay = 0.0f;
            Hud.PendingHealthLoss = 0;
        }
    }

    // Health counts as low at 4 or less from a maximum of 10 up, and at 40 percent truncated below
    // that: a maximum of 7 gives 2. A maximum of 2 or less gives 0, which means no heartbeat.
    std::int32_t threshold = maximum >= 10 ? 4 : std::max(fw::TruncateToInt32(static_cast<float>(maximum) * 0.4f), 0);
    if (profile.SelectionsActive && profile.GetOptionSelection(5) != 0) {
        // Option 5 overrides the limit while selections are active: 1 sets it to 2, and other
        // non-zero values switch the heartbeat off.
        threshold = profile.GetOptionSelection(5) == 1 ? 2 : 0;
    }
    if (threshold >= 1 && health >= 1 && health <= threshold) {
        // Beats come faster as health falls: with a limit of 4, every 2 s at health 4 and every
        // 0.95 s at health 1.
        const float period = static_cast<float>(health) / static_cast<float>(threshold) * 1.4f + 0.6f;
        if (Tick(Hud.HeartbeatTimer, dt, period)) {
            Hud.HeartbeatFrame = 1;
            Hud.HeartbeatFrameTimer = 0.0f;
            SmallSingletonD::Instance().Trigger(1, 1, HealthShakeChannel, fw::Vec2f::Zero, nullptr);
            Floor& floor = Floor::Instance();
            // The room phase is left alone without a player or while the player's super is active;
            // the shake and rumble don't depend on this.
            if (const Player* player = floor.GetPlayer(); player != nullptr && !player->IsSuperActive()) {
                floor.SetCurrentRoomPhase(HeartbeatRoomPhase);
            }
            if (InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice()) {
                device->Vibrate(HeartbeatRumble, HeartbeatRumbleTime);
            }
        }
    }
    // Stands outside the low-health test, so a beat that has begun plays out even if health
    // recovers.
    if (Hud.HeartbeatFrame >= 1 && Tick(Hud.HeartbeatFrameTimer, dt, SlowFrameLength) &&
        ++Hud.HeartbeatFrame >= static_cast<std::int32_t>(Health.HealthFrameRects.size())) {
        Hud.HeartbeatFrame = 0;
    }
}

// Advances the pips, the item value's animation, the gauge's gain and flash, the slot pulses and
// the slot highlight. The item value's frames count down, unlike the others here.
void UiManager::StepWeaponDisplay(float dt) {
    // Bounds the loop to the size of the pip arrays.
    const std::int32_t pips = std::clamp(Hud.LevelPipCount, 0, LevelGroup::MaxPips);
    for (std::int32_t i = 0; i < pips; ++i) {
        const auto k = static_cast<std::size_t>(i);
        std::int32_t& frame = Level.LevelPipFrames[k];
        if (frame > 0 && Tick(Level.LevelPipTimers[k], dt, FrameLength) && ++frame >= SpentPipFrames) {
            frame = 0;
        }
    }

    // The level fill waits while a drop of the item value is on its first frame, 8.
    if (Hud.LevelFillTimer > 0.0f && Hud.ItemValueFrame <= 7) {
        Hud.LevelFillTimer = std::max(Hud.LevelFillTimer - dt, 0.0f);
    }
    if (Hud.ItemValueFrame == 5) {
        Hud.ItemValueHold -= dt;
        if (Hud.ItemValueHold < 0.0f) {
            // The frame clock below steps at once.
            Hud.ItemValueHold = 0.0f;
            Hud.ItemValueFrameTimer = SlowFrameLength;
        }
    }
    // Frame and countdown share one clock. A rise starts both at 2, so they reach 0 together after
    // two passes of 0.08 s.
    if ((Hud.ItemValueFrame > 0 || Hud.ItemValueCountdown > 0) && Tick(Hud.ItemValueFrameTimer, dt, SlowFrameLength)) {
        if (Hud.ItemValueFrame > 0) {
            --Hud.ItemValueFrame;
        }
        if (Hud.ItemValueCountdown > 0) {
            --Hud.ItemValueCountdown;
        }
        // Only a drop gets here, stepping from 3 to 2. It ends at once, because frames 2 and 1
        // belong to the rise animation.
        if (Hud.ItemValueFrame == 2) {
            Hud.ItemValueFrame = 0;
        } else if (Hud.ItemValueFrame == 4 && Hud.ItemValueHold > 0.0f) {
            // While the hold lasts, a passed frame is undone, so the animation stays at 5.
            Hud.ItemValueFrame = 5;
        }
    }

    // The gain disappears in one go. AddGaugeGain restarts this clock, so gains less than 0.08 s
    // apart add up and vanish together.
    if (Hud.GaugeGain > 0.0f && Tick(Hud.GaugeGainTimer, dt, SlowFrameLength)) {
        Hud.GaugeGain = 0.0f;
    }
    if (Hud.GaugeFlashTimer > 0.0f) {
        Hud.GaugeFlashTimer -= dt;
        if (Hud.GaugeFlashTimer <= 0.0f) {
            Hud.GaugeFlashFrame = 0;
        }
    }
    for (SlotPulse& pulse : Level.SlotPulses) {
        // Frames 0 to 2 run and 3 is rest, so one pulse lasts 0.3 s.
        if (pulse.Frame <= 2 && Tick(pulse.Timer, dt, SlotPulseFrameLength)) {
            pulse.Frame = std::min(pulse.Frame + 1, 3);
        }
    }
    if (Hud.HighlightedSlot >= 0 && Tick(Hud.SlotHighlightTimer, dt, SlotHighlightPeriod)) {
        // The next slot after the current one, cyclically, the current one last.
        const std::array<std::int32_t, 3> ids = SlotIds(PlayerProfile::Instance());
        // If no slot qualifies this stays -1, and the cycling stops until ResetSlotHighlight finds
        // a slot. From slot 1 with ids 5, 7 and 0, slot 2 is empty and slot 0 comes next.
        std::int32_t next = -1;
        for (std::int32_t step = 1; step <= 3 && next < 0; ++step) {
            const std::int32_t slot = (Hud.HighlightedSlot + step) % 3;
            if (Highlightable(ids[static_cast<std::size_t>(slot)])) {
                next = slot;
            }
        }
        Hud.HighlightedSlot = next;
    }
}

// The full popup runs frames 1 to 4, rests at 5 for the hold and then commits; the short one runs
// 7 to 9 and ends. Each case below acts as its frame ends, not as it begins.
void UiManager::StepBankingPopup(float dt) {
    const std::int32_t frame = Hud.BankingFrame;
    if (frame == BankingHoldFrame) {
        Hud.BankingHold -= dt;
        if (Hud.BankingHold < 0.0f) {
            // Makes the clock below pass on this same step, so the popup doesn't wait out another
            // frame.
            Hud.BankingFrameTimer = SlowFrameLength;
            Hud.BankingHold = 0.0f;
        }
    }
    if (frame < 1 || !Tick(Hud.BankingFrameTimer, dt, SlowFrameLength)) {
        return;
    }
    // The default outcome; the cases below overwrite it to hold or to end the popup.
    Hud.BankingFrame = frame + 1;
    PlayerProfile& profile = PlayerProfile::Instance();
    switch (frame) {
        case 1:
            if (Hud.BankingSkipFirst) {
                // Used up here, so the flag covers one popup. It spares only Currency; the upgrade
                // currency is still multiplied at frame 2.
                Hud.BankingSkipFirst = false;
            } else if (profile.Currency >= 1) {
                profile.SetCurrency(Multiply(profile.Currency, profile));
            }
            break;
        case 2:
            if (profile.UpgradeCurrency >= 1) {
                profile.SetUpgradeCurrency(Multiply(profile.UpgradeCurrency, profile));
            }
            break;
        case BankingHoldFrame:
            if (Hud.BankingHold > 0.0f) {
                Hud.BankingFrame = BankingHoldFrame;
            } else {
                // Committing comes after both multiplications, so the multiplied amounts are the
                // ones banked.
                Hud.BankingFrame = 0;
                CommitPendingCurrency();
            }
            break;
        default:
            if (Hud.BankingFrame >= BankingEndFrame) {
                Hud.BankingFrame = 0;
            }
            break;
    }
}

// Restarts from frame 1 even if a popup is running. The hold is filled now but only counts down at
// frame 5.
void UiManager::StartBanking(bool skipFirst) noexcept {
    Hud.BankingFrame = 1;
    Hud.BankingFrameTimer = 0.0f;
    Hud.BankingHold = BankingHoldTime;
    Hud.BankingSkipFirst = skipFirst;
}

// Gives way to a running popup, so it can't cut off a full one before its commit.
void UiManager::StartShortBanking() noexcept {
    if (Hud.BankingFrame == 0) {
        Hud.BankingFrame = ShortBankingFrame;
        Hud.BankingFrameTimer = 0.0f;
        Hud.BankingHold = 0.0f;
    }
}

// Moves both pending currencies to the banked amounts and starts the counters' transfer. The
// profile holds the final amounts at once; only the display takes a second to catch up.
void UiManager::CommitPendingCurrency() {
    PlayerProfile& profile = PlayerProfile::Instance();
    // These copies must be taken first, because the setters below change all four values.
    Hud.FirstBankingGain = profile.Currency;
    Hud.FirstBankingBase = profile.BonusCurrency;
    Hud.SecondBankingGain = profile.UpgradeCurrency;
    Hud.SecondBankingBase = profile.UpgradePoints;
    // With nothing pending there is no transfer to show, though the copies above are still
    // refreshed.
    if (profile.Currency != 0 || profile.UpgradeCurrency != 0) {
        Hud.BankingTimer = TransferTime;
        Hud.SparkleTimer = 0.0f;
        Hud.SparkleFrame = 0;
    }
    // The banked setters count what they gain into the run's and the lifetime's totals (a gain
    // beyond the cap included) and keep the banked amounts at 99999 at most.
    profile.SetBonusCurrency(ClampToInt32(std::int64_t{profile.BonusCurrency} + profile.Currency));
    profile.SetCurrency(0);
    profile.SetUpgradePoints(ClampToInt32(std::int64_t{profile.UpgradePoints} + profile.UpgradeCurrency));
    profile.SetUpgradeCurrency(0);
}

// Shows a health value without a loss animation: a loss still waiting is cancelled, while pieces
// already broken off play on.
void UiManager::SetShownHealth(std::int32_t health) noexcept {
    Hud.ShownHealth = health;
    Hud.HealthLossDelay = 0.0f;
    Hud.PendingHealthLoss = 0;
}

// Prepares the display for a weapon. The shown item value is set together with frame 0, so the
// next draw compares equal values and starts no animation.
void UiManager::ResetWeaponDisplay(bool shownLevelZero, std::int32_t pipCount, std::int32_t itemValue,
                                   float gaugeCapacity) {
    // The level the weapon fires with (run flag 44 bounds it by the currency).
    Hud.ShownLevel = shownLevelZero ? 0 : PlayerProfile::Instance().GetEffectiveLevel();
    Hud.LevelPipCount = std::clamp(pipCount, 0, LevelGroup::MaxPips);
    // Pips past the count keep their old frames; StepWeaponDisplay doesn't advance them.
    for (std::int32_t i = 0; i < Hud.LevelPipCount; ++i) {
        Level.LevelPipFrames[static_cast<std::size_t>(i)] = 0;
        Level.LevelPipTimers[static_cast<std::size_t>(i)] = 0.0f;
    }
    Hud.ShownItemValue = itemValue;
    Hud.GaugeCapacity = gaugeCapacity;
    Hud.ItemValueFrame = 0;
    Hud.ItemValueCountdown = 0;
    Hud.GaugeGain = 0.0f;
}

// Chooses where the highlight starts and gives that slot a full period. With ids 0, 7 and 5,
// asking for all slots gives -1, while the other mode starts at slot 1.
void UiManager::ResetSlotHighlight(bool allSlots) {
    Hud.SlotHighlightTimer = 0.0f;
    const std::array<std::int32_t, 3> ids = SlotIds(PlayerProfile::Instance());
    if (allSlots) {
        // One empty or stopping slot is enough to leave the highlight off.
        Hud.HighlightedSlot = std::all_of(ids.begin(), ids.end(), Highlightable) ? 0 : -1;
        return;
    }
    const bool anyStop = std::any_of(ids.begin(), ids.end(), [](std::int32_t id) { return id == 1; });
    const auto first = std::find_if(ids.begin(), ids.end(), Highlightable);
    // An id of 1 in any slot switches the highlight off, even if another slot could carry it.
    Hud.HighlightedSlot = anyStop || first == ids.end() ? -1 : static_cast<std::int32_t>(first - ids.begin());
}

// Adds an amount as a share of the capacity, for the markers that DrawGauge paints at the top of
// the fill.
void UiManager::AddGaugeGain(float amount, bool flash) noexcept {
    // Before the first weapon set-up there is no capacity: the gauge stays empty and finite.
    if (Hud.GaugeCapacity > 0.0f) {
        const float gain = Hud.GaugeGain + amount / Hud.GaugeCapacity;
        // An overflowing or NaN sum is dropped and the previous gain stays.
        if (std::isfinite(gain)) {
            Hud.GaugeGain = gain;
        }
    }
    Hud.GaugeGainTimer = 0.0f;
    if (flash) {
        // Frame 2 selects another colour for the threshold mark than the frame 1 set by a changed
        // threshold; StepWeaponDisplay clears either when the timer runs out.
        Hud.GaugeFlashFrame = 2;
        Hud.GaugeFlashTimer = 0.2f;
    }
}

void UiManager::ClearSlotPulse(std::int32_t slot) noexcept {
    if (slot >= 0 && slot < static_cast<std::int32_t>(Level.SlotPulses.size())) {
        // Frame 0 is the first running frame, so this starts the pulse over; slots out of range
        // are ignored.
        Level.SlotPulses[static_cast<std::size_t>(slot)] = SlotPulse{0.0f, 0};
    }
}

}  // namespace game
