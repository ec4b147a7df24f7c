/*
 * Copies the balance blocks into the table members and answers price, level, entry, tier and
 * option-tree lookups over them. Items and weapons share one id range: ids up to 51 index the item
 * tables, higher ones the weapon tables after 52 is subtracted. Lookups that depend on the run
 * fetch the profile facts anew through the stored source, so a change of mode or health shows at
 * the next call. Prices pass through several roundings whose order decides the result.
 */
#include "game/services/ConstantTables.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"
#include "game/services/BalanceData.h"
#include "game/services/MathUtil.h"

namespace game {

namespace {

namespace data = BalanceData;

// Indexed by game mode, as is the count table below; callers check the range first.
constexpr std::array<std::int32_t, 8> StageBaseAmount = {200, 0, 360, 610, 0, 970, 1400, 2100};
constexpr std::array<std::int32_t, 8> StageCount = {1, 1, 1, 2, 1, 2, 3, 1};
// First node of each branch; a branch runs to the next one's first node.
constexpr std::array<std::int32_t, ConstantTables::OptionGroupCount + 1> GroupFirstNode = {0, 4, 8, 13, 18, 22, 26, 29};
constexpr std::array<fw::IntPoint2, ConstantTables::OptionNodeCount> NodePositions = {{
    {6, 8}, {5, 8}, {3, 8}, {1, 8},                    // branch 0
    {14, 7}, {15, 7}, {16, 7}, {18, 7},                // branch 1
    {7, 6}, {5, 6}, {4, 6}, {2, 5}, {0, 5},            // branch 2
    {13, 5}, {15, 5}, {16, 5}, {18, 5}, {20, 5},       // branch 3
    {8, 3}, {7, 4}, {5, 3}, {3, 3},                    // branch 4
    {12, 3}, {14, 2}, {16, 2}, {17, 3},                // branch 5
    {9, 1}, {12, 1}, {8, 1},                           // branch 6
}};

// ORs the node masks of each branch. The extra last entry of the first-node table closes the last
// branch, so g + 1 stays in range. Branch 4 holds nodes 18 to 21, bits 18, 20, 21 and 22, which
// gives 0x00740000.
constexpr std::array<std::uint32_t, ConstantTables::OptionGroupCount> GroupMasks() {
    std::array<std::uint32_t, ConstantTables::OptionGroupCount> masks{};
    for (std::size_t g = 0; g < masks.size(); ++g) {
        for (std::int32_t n = GroupFirstNode[g]; n < GroupFirstNode[g + 1]; ++n) {
            masks[g] |= data::OptionNodeMasks[static_cast<std::size_t>(n)];
        }
    }
    return masks;
}

// Entry index of a table, or the index error a managed runtime would raise.
template <typename T, std::size_t N>
const T& At(const std::array<T, N>& table, std::int32_t index, const char* what) {
    // The sign is tested first, because a negative index cast to size_t would turn into a huge
    // value.
    if (index < 0 || static_cast<std::size_t>(index) >= N) {
        throw fw::IndexOutOfRangeError(std::string(what) + " " + std::to_string(index) + " is outside the table of " +
                                       std::to_string(N));
    }
    return table[static_cast<std::size_t>(index)];
}

std::int32_t Ceiling(double value) noexcept { return fw::TruncateToInt32(std::ceil(value)); }

}  // namespace

// The weapon weight rows are pointers to the constant blocks, not copies, and null marks a mode
// without candidates. The G rows are copied from the S rows, which relies on S being declared
// before G in the class. An empty source is replaced by the player profile's reader, so profile_
// can be called without a check.
ConstantTables::ConstantTables(ProfileSource profile)
    : StageSoundTableA(data::StageSoundTableA),
      SmallTableB(data::SmallTableB),
      StageSoundTableC(data::StageSoundTableC),
      SmallTableD(data::SmallTableD),
      EncounterMusicTable(data::EncounterMusicTable),
      ItemEntryTable(data::ItemEntryTable),
      RewardListT0(data::RewardListT0),
      RewardListT1(data::RewardListT1),
      RewardListT2(data::RewardListT2),
      RewardListG0(data::RewardListG0),
      RewardListG1(data::RewardListG1),
      RewardListG2(data::RewardListT2),
      WeaponEntryTable(data::WeaponEntryTable),
      WeaponListS(data::WeaponListS),
      WeaponListG(data::WeaponListS),
      SmallTableE(data::SmallTableE),
      OptionNodeMasks(data::OptionNodeMasks),
      OptionNodePositions(NodePositions),
      ItemLevelTable(data::ItemLevelTable),
      WeaponTemplateTable(data::WeaponTemplateTable),
      ItemPriceTable(data::ItemPriceTable),
      ItemSecondCostTable(data::ItemSecondCostTable),
      WeightsT0(data::WeightsT0),
      WeightsT1(data::WeightsT1),
      WeightsT2(data::WeightsT2),
      WeightsG0(data::WeightsG0),
      WeightsG1(data::WeightsG1),
      WeightsG2(data::WeightsT2),
      WeaponPriceTable(data::WeaponPriceTable),
      WeaponSecondCostTable(data::WeaponSecondCostTable),
      WeaponWeightsS({&data::WeaponWeightsStage0, nullptr, &data::WeaponWeightsStage2, &data::WeaponWeightsStage3,
                      nullptr, &data::WeaponWeightsStage5, &data::WeaponWeightsStage6And7,
                      &data::WeaponWeightsStage6And7}),
      WeaponWeightsG(WeaponWeightsS),
      OptionNodeCosts(data::OptionNodeCosts),
      OptionGroupMasks(GroupMasks()),
      profile_(profile ? std::move(profile) : ProfileSource(&ReadPlayerProfile)) {}

ConstantTables& ConstantTables::Instance() {
    static ConstantTables instance;
    return instance;
}

ConstantTables::ProfileFacts ConstantTables::Profile() const { return profile_(); }

std::int32_t ConstantTables::GetModeBaseAmount() const {
    const ProfileFacts profile = Profile();
    const std::int32_t base = profile.GameMode >= 0 && profile.GameMode < 8
                                  ? StageBaseAmount[static_cast<std::size_t>(profile.GameMode)]
                                  : 0;
    // A stored selection counts only while the selections are active. Mode 3 gives 610, or 305
    // with selection 1; any selection other than 1 or 2 leaves the base as it is.
    if (profile.SelectionsActive) {
        if (profile.OptionSelection2 == 1) {
            return fw::TruncateToInt32(base * 0.5);
        }
        if (profile.OptionSelection2 == 2) {
            return 0;
        }
    }
    return base;
}

std::int32_t ConstantTables::ScalePriceByStage(std::int32_t price) const {
    return ScalePriceByStage(price, Profile().GameMode);
}

// The factors accumulate: mode 2 uses the first, mode 7 all five, and modes 0, 1, 4 and unknown
// ones none. The truncations show in the result: 1.4f lies just under 1.4, so a price of 100 in
// mode 0 becomes 139 and then 130, not 140.
std::int32_t ConstantTables::ScalePriceByStage(std::int32_t price, std::int32_t gameMode) {
    // Each stage multiplies on the single-precision factor of the one before, taken in double.
    constexpr std::array<float, 5> Factors = {1.8f, 1.7f, 1.6f, 1.5f, 1.3f};
    std::size_t steps = 0;
    switch (gameMode) {
        case 2: steps = 1; break;
        case 3: steps = 2; break;
        case 5: steps = 3; break;
        case 6: steps = 4; break;
        case 7: steps = 5; break;
        default: break;
    }
    double p = static_cast<double>(static_cast<float>(price));
    for (std::size_t i = 0; i < steps; ++i) {
        p *= static_cast<double>(Factors[i]);
    }
    const std::int32_t v = fw::TruncateToInt32(p);
    const std::int32_t w = fw::TruncateToInt32(static_cast<double>(v) * static_cast<double>(1.4f));
    // Integer division drops the last digit. A price of 7 in mode 0 gives 9, then 0, and so ends
    // as 100.
    const std::int32_t result = w / 10 * 10;
    return result > 0 ? result : 100;
}

std::int32_t ConstantTables::GetModeCount(std::int32_t gameMode) noexcept {
    return gameMode >= 0 && gameMode < 8 ? StageCount[static_cast<std::size_t>(gameMode)] : 1;
}

// Item 0 costs 40, which mode 0 scales to 50. One earlier purchase makes it 75, and under run flag
// 8 with ten or more health points missing half of that, 37.5, rounds up to 38.
std::int32_t ConstantTables::LookupItemValue(std::int32_t id, bool useSecondCost, std::int32_t amount) const {
    // Negative ids count as items here and fail in the item table's bounds check.
    const bool item = id <= 51;
    if (useSecondCost) {
        const std::int32_t cost = item ? At(ItemSecondCostTable, id, "item id")
                                       : At(WeaponSecondCostTable, id - 52, "weapon index");
        // The second cost rises by amount itself and ignores mode and health, so the profile is
        // not read. The addition wraps on overflow instead of being undefined.
        return MathUtil::WrappingAdd(cost, amount);
    }
    const std::int32_t price = item ? At(ItemPriceTable, id, "item id") : At(WeaponPriceTable, id - 52, "weapon index");
    const ProfileFacts profile = Profile();
    const std::int32_t q = ScalePriceByStage(price, profile.GameMode);
    // Each earlier purchase adds half the base: the factor in single precision, the product in double.
    const float factor = 1.0f + 0.5f * static_cast<float>(amount);
    // This rounds up before the discount, which then rounds up again; merging the two steps could
    // change prices by one.
    std::int32_t r = Ceiling(static_cast<double>(factor) * static_cast<double>(q));
    if ((profile.RunFlags & (std::uint64_t{1} << 8)) != 0) {
        // Subtracting in 64 bits keeps extreme health values from overflowing.
        const auto missing = static_cast<float>(static_cast<std::int64_t>(profile.MaxHealth) - profile.Health);
        const float discount = 1.0f - std::min(0.05f * missing, 0.5f);
        r = Ceiling(static_cast<double>(r) * static_cast<double>(discount));
    }
    return r;
}

std::int32_t ConstantTables::LookupItemLevel(std::int32_t id) const {
    if (id <= 51) {
        return At(ItemLevelTable, id, "item id");
    }
    return At(WeaponLevelTable, id - 52, "weapon index") + 12;
}

std::int32_t ConstantTables::LookupItemEntry(std::int32_t id) const {
    if (id <= 51) {
        return At(ItemEntryTable, id, "item id");
    }
    return At(WeaponEntryTable, id - 52, "weapon index");
}

// Item 42 belongs to tier 0 although it follows the tier 1 ids 8 to 41; without its own test it
// would fall into tier 2 with 43 to 51.
std::int32_t ConstantTables::GetItemTier(std::int32_t id) noexcept {
    if (id < 0 || id > 51) {
        return 3;
    }
    if (id < 8 || id == 42) {
        return 0;
    }
    return id < 42 ? 1 : 2;
}

std::uint32_t ConstantTables::GetOptionGroupMask(std::int32_t group) const {
    return At(OptionGroupMasks, group, "option group");
}

// Each node mask has a single bit, so an argument with two or more bits finds nothing and gives
// -1. A zero argument matches the first node and gives 0.
std::int32_t ConstantTables::FindOptionNode(std::uint32_t mask) const noexcept {
    for (std::size_t n = 0; n < OptionNodeMasks.size(); ++n) {
        if ((OptionNodeMasks[n] & mask) == mask) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

std::int32_t ConstantTables::LookupBitValue(std::int32_t k) const noexcept {
    // Masking k keeps the shift within 0 to 31, also for negative k. The search is needed because
    // bit and node numbers part after bit 18: k = 30 finds node 28, whose cost is 5, while k = 19
    // finds no node and gives 0.
    const std::int32_t node = FindOptionNode(std::uint32_t{1} << (static_cast<std::uint32_t>(k) & 31u));
    return node < 0 ? 0 : OptionNodeCosts[static_cast<std::size_t>(node)];
}

}  // namespace game
