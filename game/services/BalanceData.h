#pragma once

#include <array>
#include <cstdint>

// The game's balance data: every constant block the balance tables copy at construction. The values
// are this game's own; lengths and shapes are what the tables expect (lists T2 and G2 share a block,
// as do their weights, weapon lists S and G, and the weapon weights of modes 6 and 7).
namespace game::BalanceData {

// Music number per game mode for the floor's room events.
inline constexpr std::array<std::int32_t, 8> StageSoundTableA = {
    2, 1, 4, 6, 1, 8, 10, 12,
};

// Seven values of table B.
inline constexpr std::array<std::int32_t, 7> SmallTableB = {
    3, 5, 8, 12, 17, 23, 30,
};

// Music number per game mode when a floor starts.
inline constexpr std::array<std::int32_t, 8> StageSoundTableC = {
    3, 1, 5, 7, 1, 9, 11, 13,
};

// Eight per-mode values of table D.
inline constexpr std::array<std::int32_t, 8> SmallTableD = {
    0, 0, 1, 1, 0, 2, 2, 3,
};

// Encounter music numbers, indexed by a room's encounter entry; the floor plays the number + 1 and
// steps on by 2.
inline constexpr std::array<std::int32_t, 16> EncounterMusicTable = {
    14, 16, 18, 14, 16, 18, 14, 16, 18, 14, 16, 18,
    14, 16, 18, 19,
};

// Display entry per item id 0-51.
inline constexpr std::array<std::int32_t, 52> ItemEntryTable = {
    100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111,
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
    124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135,
    136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147,
    148, 149, 150, 151,
};

// Reward candidates of tier 0 (items of tier 0).
inline constexpr std::array<std::int32_t, 5> RewardListT0 = {
    0, 1, 2, 3, 42,
};

// Reward candidates of tier 1.
inline constexpr std::array<std::int32_t, 6> RewardListT1 = {
    8, 12, 17, 23, 30, 36,
};

// Reward candidates of tier 2; also the list when all three item slots are open.
inline constexpr std::array<std::int32_t, 9> RewardListT2 = {
    43, 44, 45, 46, 47, 48, 49, 50, 51,
};

// Reward candidates of the general contexts, plain path.
inline constexpr std::array<std::int32_t, 4> RewardListG0 = {
    4, 5, 6, 7,
};

// Reward candidates of the general contexts, main path.
inline constexpr std::array<std::int32_t, 8> RewardListG1 = {
    9, 14, 19, 24, 28, 33, 38, 41,
};

// Display entry per weapon index 0-19.
inline constexpr std::array<std::int32_t, 20> WeaponEntryTable = {
    200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211,
    212, 213, 214, 215, 216, 217, 218, 219,
};

// Weapon candidates, base weapons first, then variants, then top weapons.
inline constexpr std::array<std::int32_t, 20> WeaponListS = {
    0, 4, 8, 12, 16, 1, 5, 9, 13, 17, 2, 6,
    10, 14, 18, 3, 7, 11, 15, 19,
};

// Per-mode upgrade currency of a featured actor and its special drops.
inline constexpr std::array<std::int32_t, 8> SmallTableE = {
    10, 0, 15, 20, 0, 25, 30, 40,
};

// Option bits of each option-tree node: one bit per node, bits 0-18, 20-28 and 30 (bit 19 is
// retired).
inline constexpr std::array<std::uint32_t, 29> OptionNodeMasks = {
    0x00000001u, 0x00000002u, 0x00000004u, 0x00000008u, 0x00000010u, 0x00000020u,
    0x00000040u, 0x00000080u, 0x00000100u, 0x00000200u, 0x00000400u, 0x00000800u,
    0x00001000u, 0x00002000u, 0x00004000u, 0x00008000u, 0x00010000u, 0x00020000u,
    0x00040000u, 0x00100000u, 0x00200000u, 0x00400000u, 0x00800000u, 0x01000000u,
    0x02000000u, 0x04000000u, 0x08000000u, 0x10000000u, 0x40000000u,
};

// Level value per item id 0-51.
inline constexpr std::array<std::int32_t, 52> ItemLevelTable = {
    1, 8, 3, 10, 5, 12, 7, 2, 9, 4, 11, 6,
    1, 8, 3, 10, 5, 12, 7, 2, 9, 4, 11, 6,
    1, 8, 3, 10, 5, 12, 7, 2, 9, 4, 11, 6,
    1, 8, 3, 10, 5, 12, 7, 2, 9, 4, 11, 6,
    1, 8, 3, 10,
};

// Weapon-template record per weapon index 0-20 (20: the weapon of a run that starts with the slot
// bonus).
inline constexpr std::array<std::int32_t, 21> WeaponTemplateTable = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
    12, 13, 14, 15, 16, 17, 18, 19, 20,
};

// Base price per item id.
inline constexpr std::array<std::int32_t, 52> ItemPriceTable = {
    40, 45, 50, 55, 60, 65, 40, 45, 85, 90, 95, 100,
    75, 80, 85, 90, 95, 100, 75, 80, 85, 90, 95, 100,
    75, 80, 85, 90, 95, 100, 75, 80, 85, 90, 95, 100,
    75, 80, 85, 90, 95, 100, 40, 125, 130, 135, 140, 145,
    120, 125, 130, 135,
};

// Second cost per item id.
inline constexpr std::array<std::int32_t, 52> ItemSecondCostTable = {
    1, 2, 3, 1, 2, 3, 1, 2, 4, 2, 3, 4,
    2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4,
    2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4,
    2, 3, 4, 2, 3, 4, 1, 4, 5, 3, 4, 5,
    3, 4, 5, 3,
};

// Base weights of list T0.
inline constexpr std::array<float, 5> WeightsT0 = {
    1.00f, 1.00f, 0.80f, 0.80f, 0.50f,
};

// Base weights of list T1.
inline constexpr std::array<float, 6> WeightsT1 = {
    1.00f, 0.90f, 0.90f, 0.70f, 0.60f, 0.50f,
};

// Base weights of lists T2 and G2.
inline constexpr std::array<float, 9> WeightsT2 = {
    1.00f, 1.00f, 0.90f, 0.80f, 0.80f, 0.70f, 0.60f, 0.50f, 0.40f,
};

// Base weights of list G0.
inline constexpr std::array<float, 4> WeightsG0 = {
    1.00f, 1.00f, 1.00f, 0.50f,
};

// Base weights of list G1.
inline constexpr std::array<float, 8> WeightsG1 = {
    1.00f, 0.90f, 0.80f, 0.80f, 0.70f, 0.60f, 0.50f, 0.40f,
};

// Base price per weapon index.
inline constexpr std::array<std::int32_t, 20> WeaponPriceTable = {
    90, 140, 140, 220, 100, 150, 150, 230, 110, 160, 160, 240,
    120, 170, 170, 250, 130, 180, 180, 260,
};

// Second cost per weapon index.
inline constexpr std::array<std::int32_t, 20> WeaponSecondCostTable = {
    2, 3, 3, 5, 2, 3, 3, 5, 2, 3, 3, 5,
    2, 3, 3, 5, 2, 3, 3, 5,
};

// Weapon weights of list S/G order in game mode 0.
inline constexpr std::array<float, 20> WeaponWeightsStage0 = {
    1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f,
    0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f,
};

// Weapon weights in game mode 2.
inline constexpr std::array<float, 20> WeaponWeightsStage2 = {
    1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f,
    0.50f, 0.50f, 0.50f, 0.50f, 0.50f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f,
};

// Weapon weights in game mode 3.
inline constexpr std::array<float, 20> WeaponWeightsStage3 = {
    0.60f, 0.60f, 0.60f, 0.60f, 0.60f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
    1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 0.20f, 0.20f, 0.20f, 0.20f, 0.20f,
};

// Weapon weights in game mode 5.
inline constexpr std::array<float, 20> WeaponWeightsStage5 = {
    0.30f, 0.30f, 0.30f, 0.30f, 0.30f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
    1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 0.50f, 0.50f, 0.50f, 0.50f, 0.50f,
};

// Weapon weights in game modes 6 and 7.
inline constexpr std::array<float, 20> WeaponWeightsStage6And7 = {
    0.10f, 0.10f, 0.10f, 0.10f, 0.10f, 0.80f, 0.80f, 0.80f, 0.80f, 0.80f,
    0.80f, 0.80f, 0.80f, 0.80f, 0.80f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
};

// Cost of each option-tree node (the last entry belongs to no node).
inline constexpr std::array<std::int32_t, 30> OptionNodeCosts = {
    1, 1, 2, 3, 1, 2, 2, 3, 1, 1, 2, 2,
    3, 1, 2, 2, 3, 4, 2, 2, 3, 4, 2, 3,
    3, 4, 3, 4, 5, 0,
};

// Floor meter: points of the k-th gain of one attack kind within a step (k = 0-9), the same for
// every kind, so that a varied combo fills the meter faster than one attack repeated.
inline constexpr std::array<std::int32_t, 10> ModifierGainTable = {
    5, 5, 6, 6, 7, 7, 8, 8, 9, 10,
};

// Floor meter: points needed to leave each floor index 0-19.
inline constexpr std::array<std::int32_t, 20> ModifierRequirementTable = {
    40, 50, 60, 70, 80, 90, 100, 110, 120, 130,
    145, 160, 175, 190, 205, 220, 240, 260, 280, 300,
};

// The hidden menu input sequence that toggles the extended start of the next run, one input code
// per press (0 up, 1 down, 2 left, 3 right, 4 back, 5 confirm). Its first code never follows
// itself, so a press of it always begins the sequence again.
inline constexpr std::array<std::int32_t, 10> HiddenInputSequence = {
    1, 2, 2, 0, 3, 1, 0, 3, 5, 4,
};

}  // namespace game::BalanceData
