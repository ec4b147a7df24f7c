#pragma once

// The run fields of the player profile, in the profile's order, which is also the order of the run
// part of a run snapshot and of its serialised form. X(type, name) is expanded once per field by
// the profile (its declarations), by the snapshot (its copy, Write and Read) and by the capture and
// restore between them, so the three can never disagree on a field.
//
// The arrays stand where their fields stand in that order; an empty array is also what an absent
// one is written as.
#define STONEWAKE_RUN_FIELDS(X)                 \
    X(std::int32_t, RunSeed)                    \
    X(std::int32_t, Health)                     \
    X(std::int32_t, MaxHealth)                  \
    X(std::int32_t, GuardPoints)                \
    X(std::int32_t, GuardCapacity)              \
    X(bool, AssistNoticePending)                \
    X(bool, AssistActive)                       \
    X(std::int32_t, BonusCurrency)              \
    X(std::int32_t, Currency)                   \
    X(std::int32_t, UpgradeCurrency)            \
    X(std::int32_t, FloorNumber)                \
    X(std::int32_t, FloorCycle)                 \
    X(float, SpecialMeter)                      \
    X(std::int32_t, StatLevel0)                 \
    X(float, Gauge)                             \
    X(std::int32_t, Level)                      \
    X(std::int32_t, SlotKind)                   \
    X(std::vector<std::uint32_t>, LevelEntries) \
    X(std::int32_t, StatLevel1)                 \
    X(std::int32_t, StatLevel2)                 \
    X(std::int32_t, StatLevel3)                 \
    X(std::int32_t, StatLevel4)                 \
    X(std::int32_t, StatLevel5)                 \
    X(std::int32_t, StatLevel6)                 \
    X(std::int32_t, SlotId0)                    \
    X(std::int32_t, SlotId1)                    \
    X(std::int32_t, SlotId2)                    \
    X(std::uint64_t, RunFlags)                  \
    X(std::vector<std::int32_t>, RunFlagLevels) \
    X(std::int32_t, RunCounterA)                \
    X(std::int32_t, EventValue)                 \
    X(std::int32_t, HealProgress)               \
    X(float, RunRandomFactor)                   \
    X(std::int32_t, RunRandomPick)              \
    X(std::int32_t, StreakCount)                \
    X(std::int32_t, GameMode)                   \
    X(float, RunTime)                           \
    X(float, DisplayTimer)                      \
    X(float, AuxTimer)                          \
    X(bool, SelectionsActive)                   \
    X(std::vector<bool>, RunMarkers)            \
    X(std::int32_t, RunTally0)                  \
    X(std::int32_t, RunTally1)                  \
    X(std::int32_t, RunTally2)                  \
    X(std::int32_t, RunTally3)                  \
    X(std::int32_t, RunTally4)                  \
    X(std::int32_t, RunTally5)                  \
    X(float, RunScore)                          \
    X(bool, AchievementBlockA)                  \
    X(bool, AchievementBlockB)                  \
    X(std::int32_t, RunCounterB)                \
    X(bool, RunConditionA)                      \
    X(bool, RunConditionB)
