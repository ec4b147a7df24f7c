#pragma once

#include <cstdint>

namespace game {

// The HUD's live state: the animation clocks that UpdateHud advances once per step and the values
// the HUD's draws last showed. Times are seconds, frames whole numbers; everything starts at zero
// except where a default says otherwise.
struct HudGroup {
    // Shared half-second blink.
    float BlinkTimer = 0.0f;
    bool BlinkOn = false;
    // The floor map's cursor (frames 1 and above run, 0 rests) and strip (its frame is the map
    // group's MapStripFrame).
    float MapCursorTimer = 0.0f;
    std::int32_t MapCursorFrame = 0;
    float MapStripTimer = 0.0f;

    // Health bar: the value last drawn, the heart's hit frames, the loss waiting to break off and
    // where its segment starts on screen, and the low-health heartbeat.
    std::int32_t ShownHealth = 0;
    float HeartFrameTimer = 0.0f;
    std::int32_t HeartFrame = 0;
    float HealthLossDelay = 0.0f;
    std::int32_t PendingHealthLoss = 0;
    std::int32_t PendingLossStartX = 0;
    std::int32_t HeartbeatFrame = 0;
    float HeartbeatFrameTimer = 0.0f;
    float HeartbeatTimer = 0.0f;

    // Weapon display: pips (0-26), the level they last showed and its rising fill, the gauge's
    // capacity, flash, gain and last threshold, and the item value's change animation.
    std::int32_t LevelPipCount = 0;
    float GaugeCapacity = 0.0f;
    std::int32_t ShownLevel = 0;
    float LevelFillTimer = 0.0f;
    std::int32_t GaugeFlashFrame = 0;
    float GaugeFlashTimer = 0.0f;
    float ShownThreshold = 0.0f;
    float ItemValueFrameTimer = 0.0f;
    std::int32_t ShownItemValue = 0;
    std::int32_t ItemValueFrame = 0;
    std::int32_t ItemValueCountdown = 0;
    float ItemValueHold = 0.0f;
    float GaugeGainTimer = 0.0f;
    float GaugeGain = 0.0f;
    // The percent value the meter last drew.
    float MeterShownValue = 0.0f;
    // Slot highlight cycling: slot 0-2, -1 none.
    float SlotHighlightTimer = 0.0f;
    std::int32_t HighlightedSlot = -1;

    // Banking popup: frame 0 idle, 1-9 running.
    std::int32_t BankingFrame = 0;
    float BankingFrameTimer = 0.0f;
    float BankingHold = 0.0f;
    bool BankingSkipFirst = false;
    // The counters' one-second transfer, and its value in the previous draw.
    float BankingTimer = 0.0f;
    float PreviousBankingTimer = 0.0f;
    // Pending and banked amounts of both currencies when they were banked.
    std::int32_t FirstBankingGain = 0;
    std::int32_t FirstBankingBase = 0;
    std::int32_t SecondBankingGain = 0;
    std::int32_t SecondBankingBase = 0;
    float SparkleTimer = 0.0f;
    std::int32_t SparkleFrame = 0;

    // The shared 0.05 s clock of the recovery box and the percent meter, and the recovery count
    // the box last drew.
    float RecoveryIdleTimer = 0.0f;
    std::int32_t RecoveryIdleFrame = 0;
    std::int32_t RecoveryChangeFrame = 0;
    std::int32_t MeterFlashFrame = 0;
    std::int32_t RecoveryShownCount = 0;

    // The boss banner's damage chunk: its size as a fraction of the boss's health, its drain rate
    // and the rest before it drains.
    float BossDamage = 0.0f;
    float BossDamageRate = 0.0f;
    float BossDamageTimer = 0.0f;
};

}  // namespace game
