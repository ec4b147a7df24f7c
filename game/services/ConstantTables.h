#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "framework/math/IntPoint2.h"

namespace game {

class GameSettings;
class PlayerProfile;
class RandomSource;

// The game's balance data in one lazily created object: the catalogue of items (ids 0-51) and
// weapons (ids 52-71, weapon index = id - 52, five families of four), the reward candidate lists
// and their base weights, the option tree (29 nodes in seven branches with masks, grid positions and
// costs), the run-flag offer pools and the small per-mode tables, with the lookups over them.
// Filled once by the constructor; only the weight scratch table changes afterwards (each reward
// draw rewrites it). A lookup outside a table raises IndexOutOfRangeError.
class ConstantTables {
public:
    static constexpr std::int32_t ItemCount = 52;
    static constexpr std::int32_t WeaponCount = 20;
    static constexpr std::int32_t OptionNodeCount = 29;
    static constexpr std::int32_t OptionGroupCount = 7;

    // What the lookups read of the player profile.
    struct ProfileFacts {
        std::int32_t GameMode = 0;
        bool SelectionsActive = false;
        std::int32_t OptionSelection2 = 0;
        std::uint64_t RunFlags = 0;
        std::int32_t Health = 0;
        std::int32_t MaxHealth = 0;
    };
    using ProfileSource = std::function<ProfileFacts()>;

    // Reads the profile through the source given, or the player profile's when none is.
    explicit ConstantTables(ProfileSource profile = nullptr);

    static ConstantTables& Instance();

    // The stage base amount of the current game mode (0 outside 0..7), halved (truncated) by option
    // selection 2 = 1 and 0 with selection 2 = 2 while the option selections are in force.
    std::int32_t GetModeBaseAmount() const;
    // The price for the current game mode: the stage factors and then x1.4, in double precision on the
    // single-precision factors, truncated to whole tens; 100 when that is not above 0.
    std::int32_t ScalePriceByStage(std::int32_t price) const;
    static std::int32_t ScalePriceByStage(std::int32_t price, std::int32_t gameMode);
    // The floor count of a game mode; 1 outside 0..7.
    static std::int32_t GetModeCount(std::int32_t gameMode) noexcept;
    // The second cost plus amount, or the stage price raised by half for each of amount earlier
    // purchases (rounded up), five per cent off per missing health point (at most half) under run
    // flag 8.
    std::int32_t LookupItemValue(std::int32_t id, bool useSecondCost, std::int32_t amount) const;
    std::int32_t LookupItemLevel(std::int32_t id) const;
    std::int32_t LookupItemEntry(std::int32_t id) const;
    // The item's tier 0-2; 3 for any id that is not an item.
    static std::int32_t GetItemTier(std::int32_t id) noexcept;

    std::span<const std::int32_t> GetWeaponTemplateTable() const noexcept { return WeaponTemplateTable; }
    std::span<const std::uint32_t> GetOptionNodeMasks() const noexcept { return OptionNodeMasks; }
    std::span<const fw::IntPoint2> GetOptionNodePositions() const noexcept { return OptionNodePositions; }
    std::span<const std::int32_t> GetOptionNodeCosts() const noexcept { return OptionNodeCosts; }
    // The OR of the node masks of a branch 0-6.
    std::uint32_t GetOptionGroupMask(std::int32_t group) const;
    // The first node whose mask holds every bit of the argument; -1 when none does.
    std::int32_t FindOptionNode(std::uint32_t mask) const noexcept;
    // The cost of the node that holds bit (k mod 32); 0 when no node does.
    std::int32_t LookupBitValue(std::int32_t k) const noexcept;

    std::span<const std::int32_t> GetSmallTableA() const noexcept { return StageSoundTableA; }
    std::span<const std::int32_t> GetSmallTableB() const noexcept { return SmallTableB; }
    std::span<const std::int32_t> GetSmallTableC() const noexcept { return StageSoundTableC; }
    std::span<const std::int32_t> GetSmallTableD() const noexcept { return SmallTableD; }
    std::span<const std::int32_t> GetSmallTableE() const noexcept { return SmallTableE; }
    // Music numbers by a room's encounter entry.
    std::span<const std::int32_t> GetEncounterMusicTable() const noexcept { return EncounterMusicTable; }

    // The tables, in the order the balance data gives them. The weapon weight rows of game modes 1
    // and 4 are absent (no candidates).
    const std::array<std::int32_t, 8> StageSoundTableA;
    const std::array<std::int32_t, 7> SmallTableB;
    const std::array<std::int32_t, 8> StageSoundTableC;
    const std::array<std::int32_t, 8> SmallTableD;
    const std::array<std::int32_t, 16> EncounterMusicTable;
    const std::array<std::int32_t, ItemCount> ItemEntryTable;
    const std::array<std::int32_t, 5> RewardListT0;
    const std::array<std::int32_t, 6> RewardListT1;
    const std::array<std::int32_t, 9> RewardListT2;
    const std::array<std::int32_t, 4> RewardListG0;
    const std::array<std::int32_t, 8> RewardListG1;
    const std::array<std::int32_t, 9> RewardListG2;
    const std::array<std::int32_t, WeaponCount> WeaponEntryTable;
    const std::array<std::int32_t, WeaponCount> WeaponListS;
    const std::array<std::int32_t, WeaponCount> WeaponListG;
    const std::array<std::int32_t, 8> SmallTableE;
    const std::array<std::uint32_t, OptionNodeCount> OptionNodeMasks;
    const std::array<fw::IntPoint2, OptionNodeCount> OptionNodePositions;
    // Scratch of the reward draws, as long as the longest candidate list.
    std::array<float, 20> Weights{};
    const std::array<std::int32_t, ItemCount> ItemLevelTable;
    const std::array<std::int32_t, 21> WeaponLevelTable{};
    const std::array<std::int32_t, 21> WeaponTemplateTable;
    const std::array<std::int32_t, ItemCount> ItemPriceTable;
    const std::array<std::int32_t, ItemCount> ItemSecondCostTable;
    const std::array<float, 5> WeightsT0;
    const std::array<float, 6> WeightsT1;
    const std::array<float, 9> WeightsT2;
    const std::array<float, 4> WeightsG0;
    const std::array<float, 8> WeightsG1;
    const std::array<float, 9> WeightsG2;
    const std::array<std::int32_t, WeaponCount> WeaponPriceTable;
    const std::array<std::int32_t, WeaponCount> WeaponSecondCostTable;
    const std::array<const std::array<float, WeaponCount>*, 8> WeaponWeightsS;
    const std::array<const std::array<float, WeaponCount>*, 8> WeaponWeightsG;
    const std::array<std::int32_t, 30> OptionNodeCosts;
    const std::array<std::uint32_t, OptionGroupCount> OptionGroupMasks;
    const std::uint64_t OfferPool = 0x3FFD7F3FEull;
    const std::uint64_t FinalStageOfferPool = 0x1FFC00000000ull;

    // Reward and run rules (ConstantTablesRewards.cpp): the draws of chests, shops and rooms, slot
    // items, run-flag offers, collectibles and the floor generator's per-stage counts. Every random
    // number comes from the random source in the order given here; that order is behaviour.
    static constexpr std::int32_t NoItem = 52;
    static constexpr std::int32_t NoWeapon = 21;
    static constexpr std::int32_t FallbackItem = 32;
    static constexpr std::int32_t FallbackWeapon = 16;
    // What the rules read of the floor: the current room's reward variant (when a room is current),
    // the explored fraction and the template index of the player's weapon (when a player exists).
    struct FloorFacts {
        bool HasRoom = false;
        std::int32_t RoomRewardVariant = 0;
        float ExploredFraction = 0.0f;
        bool HasPlayer = false;
        std::int32_t WeaponTemplateId = -1;
    };
    // A null entry reads the game's singleton.
    struct RuleSources {
        PlayerProfile* Profile = nullptr;
        RandomSource* Random = nullptr;
        const GameSettings* Settings = nullptr;
        std::function<FloorFacts()> Floor;
    };
    void SetRuleSources(RuleSources sources);

    // An item id for a reward of the context (5 and 13 chests and rooms, others shops and events) and
    // tier; placedKinds are the item kinds already lying in the room, steps the upgrade steps applied
    // to the pick, excludedA/B items whose upgrade must not come out (NoItem for none).
    std::int32_t ComputeRewardWeights(std::uint8_t context, std::int32_t tier,
                                      std::span<const std::int32_t> placedKinds, std::int32_t steps,
                                      std::int32_t excludedA, std::int32_t excludedB);
    // A weapon index for a reward of the context, leaving out the held weapon and excludedA/B (NoWeapon
    // for none; only contexts 5 and 13 use them).
    std::int32_t SelectRewardEntry(std::uint8_t context, std::int32_t excludedA, std::int32_t excludedB);
    // Weighted picks over a list and its weights (one float draw even for an empty list); the fallback
    // when no entry has weight.
    std::int32_t PickWeightedItem(std::span<const std::int32_t> ids, std::span<const float> weights);
    std::int32_t PickWeightedWeapon(std::span<const std::int32_t> indexes, std::span<const float> weights);
    // The item one upgrade step on (some steps toss a coin); ids without a step map to themselves.
    std::int32_t NextTypeInChain(std::int32_t id);
    // The weapon one step up its family: a base weapon to a variant (coin), a variant to the top.
    std::int32_t MapTypeGroup(std::int32_t index);
    std::int32_t PickWeaponUpgrade(std::int32_t excludedA, std::int32_t excludedB, bool twice);
    // Another item of a's tier whose upgrade is neither a nor b.
    std::int32_t ComputeRoomReward(std::int32_t a, std::int32_t b, bool twice);
    // Item slots a weapon gives: 1 base, 2 variant, 3 top or weapon 20, 0 for anything else.
    static std::int32_t GetSlotCount(std::int32_t weapon) noexcept;
    // The slot id for a further slot: 0 none left, 1 open and empty, 2-9 a slot item.
    std::int32_t PickSlotId(std::int32_t weapon, std::int32_t s1, std::int32_t s2, std::int32_t s3, bool force,
                            bool ignoreUnlocks);
    // Fills offers (zeroed first) with three or four single-bit run-flag masks, or the carried flag.
    void FillAvailableOptions(std::span<std::uint64_t> offers, bool noRestoreBias, bool fresh);
    // The single-bit mask of a collectible of the current stage not yet taken; 0 when none is left.
    std::uint32_t PickCollectibleIndex();
    std::int32_t ComputeModeScaledAmount(std::int32_t n) const;
    std::int32_t ComputeModeBonus(std::int32_t n) const;
    std::int32_t ComputeTypeLimit(std::int32_t stage) const;
    float GetModeFactorA() const;
    float GetModeFactorB() const;

private:
    ProfileFacts Profile() const;
    // The production source: the player profile's fields (ConstantTablesProfile.cpp).
    static ProfileFacts ReadPlayerProfile();

    ProfileSource profile_;

    // Reward and run rules
    PlayerProfile& RuleProfile() const;
    RandomSource& Random() const;
    const GameSettings& Settings() const;
    FloorFacts ReadFloor() const;
    std::int32_t Upgrade(std::int32_t id, std::int32_t steps);
    bool ForcedItem();
    RuleSources rules_;
};

}  // namespace game
