/*
 * Turns profile, floor and settings state into reward picks and rule numbers: items, weapons, slot
 * items, run flag offers, collectibles and amounts that depend on the stage. An item or weapon
 * pick copies a weight table into the shared member Weights, zeroes the entries that are ruled
 * out, draws one entry by weight and may then move it up its upgrade chain. The next such pick
 * overwrites Weights, so two picks must not overlap. The order and number of random draws are part
 * of the result: moving a test that draws changes the picks after it.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <initializer_list>
#include <string>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/menus/GameSettings.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/Player.h"
#include "game/world/Weapon.h"

namespace game {

namespace {

// The one is 64 bits wide before the shift because run flags go up to bit 44; n must stay within
// 0-63.
constexpr std::uint64_t Bit(std::int32_t n) noexcept { return std::uint64_t{1} << n; }

bool OneOf(std::int32_t value, std::initializer_list<std::int32_t> set) noexcept {
    return std::find(set.begin(), set.end(), value) != set.end();
}

// A kind above 51 does not count as placed, even when id is the same number.
bool Placed(std::span<const std::int32_t> placedKinds, std::int32_t id) noexcept {
    return std::any_of(placedKinds.begin(), placedKinds.end(), [id](std::int32_t kind) { return kind <= 51 && kind == id; });
}

// Wrapping arithmetic for the room counts, whose counters the settings drive without bounds.
std::int32_t Wrap(std::int64_t value) noexcept { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// The place 0-4 of a run stage (game modes 0, 2, 3, 5, 6) among the stages that keep their own
// counter and collectibles; -1 for the others.
std::int32_t StagePlace(std::int32_t gameMode) noexcept {
    switch (gameMode) {
        case 0: return 0;
        case 2: return 1;
        case 3: return 2;
        case 5: return 3;
        case 6: return 4;
        default: return -1;
    }
}

// The per-stage counter of the room counts, or nothing for the stages that keep none.
const std::int32_t* StageCounter(const PlayerProfile& profile) noexcept {
    // The order has to match StagePlace: game mode 5 gives place 3 and therefore ModeRecord3.
    const std::array<const std::int32_t*, 5> counters = {&profile.ModeRecord0, &profile.ModeRecord1,
                                                         &profile.ModeRecord2, &profile.ModeRecord3,
                                                         &profile.ModeRecord4};
    const std::int32_t place = StagePlace(profile.GameMode);
    return place < 0 ? nullptr : counters[static_cast<std::size_t>(place)];
}

// Only the value 2 counts as found; an n past the end of the list counts as not found instead of
// being read.
bool TemplateFound(const PlayerProfile& profile, std::size_t n) noexcept {
    return n < profile.DiscoveryTemplates.size() && profile.DiscoveryTemplates[n] == 2;
}

// Guards loops that index weights by list position, since a span's operator[] does not have to
// check bounds. Surplus weights are accepted.
template <typename T>
void CheckLength(std::span<const T> weights, std::size_t needed, const char* what) {
    if (weights.size() < needed) {
        throw fw::IndexOutOfRangeError(std::string(what) + " has " + std::to_string(weights.size()) +
                                       " weights for " + std::to_string(needed) + " entries");
    }
}

// The weighted pick shared by items and weapons.
std::int32_t PickWeighted(RandomSource& random, std::span<const std::int32_t> list, std::span<const float> weights,
                          std::int32_t fallback) {
    CheckLength(weights, list.size(), "a reward list");
    // Nothing to draw from: no draw, so later draws are unchanged.
    if (list.empty()) {
        return fallback;
    }
    float total = 0.0f;
    for (std::size_t i = 0; i < list.size(); ++i) {
        total += weights[i];
    }
    // Walks the line of summed weights. With weights 0, 2, 1, 1 and a draw of 0.5, x is 2: entry 0
    // is skipped and entry 1 is returned, because 2 <= 2.
    float x = total * random.NextFloat();
    std::int32_t result = fallback;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const float w = weights[i];
        // Callers rule an entry out by giving it weight zero; without this test an x of 0 would
        // still pick it. When no entry has weight, the fallback comes back although a draw was
        // spent.
        if (w > 0.0f) {
            if (x <= w) {
                return list[i];
            }
            result = list[i];
        }
        x -= w;
    }
    // Precision loss may leave x above every weight: the last entry with weight stands.
    return result;
}

}  // namespace

// Replaces the whole set of sources. The accessors below look at it on each call and fall back to
// the singletons for whatever is left null, so a change takes effect from the next call on.
void ConstantTables::SetRuleSources(RuleSources sources) { rules_ = std::move(sources); }

PlayerProfile& ConstantTables::RuleProfile() const {
    return rules_.Profile != nullptr ? *rules_.Profile : PlayerProfile::Instance();
}

RandomSource& ConstantTables::Random() const {
    return rules_.Random != nullptr ? *rules_.Random : RandomSource::Instance();
}

const GameSettings& ConstantTables::Settings() const {
    return rules_.Settings != nullptr ? *rules_.Settings : GameSettings::Instance();
}

// A floor source that is set replaces the whole reading. Otherwise a missing room or player leaves
// its Has flag and the field beside it at their defaults, so callers must test the flag first.
ConstantTables::FloorFacts ConstantTables::ReadFloor() const {
    if (rules_.Floor) {
        return rules_.Floor();
    }
    const game::Floor& floor = game::Floor::Instance();
    FloorFacts facts;
    if (const Room* room = floor.CurrentRoom()) {
        facts.HasRoom = true;
        facts.RoomRewardVariant = room->rewardVariant;
    }
    facts.ExploredFraction = floor.ExploredFraction();
    if (const Player* player = floor.GetPlayer()) {
        facts.HasPlayer = true;
        facts.WeaponTemplateId = player->weapon->TemplateId();
    }
    return facts;
}

std::int32_t ConstantTables::PickWeightedItem(std::span<const std::int32_t> ids, std::span<const float> weights) {
    return PickWeighted(Random(), ids, weights, FallbackItem);
}

std::int32_t ConstantTables::PickWeightedWeapon(std::span<const std::int32_t> indexes, std::span<const float> weights) {
    return PickWeighted(Random(), indexes, weights, FallbackWeapon);
}

// One step up the upgrade chain, for example 3 to 4 to 42. An id that has no next step comes back
// unchanged, which ComputeRewardWeights uses to recognise the end of a chain. Ids 15, 17, 21, 23
// and 25 branch on a random bool, so even a trial call can use up a draw.
std::int32_t ConstantTables::NextTypeInChain(std::int32_t id) {
    switch (id) {
        case 0: return 1;
        case 1: return 2;
        case 3: return 4;
        case 4: return 42;
        case 5: return 6;
        case 6: return 42;
        case 8: return 9;
        case 9: return 36;
        case 10: return 11;
        case 12: return 13;
        case 14: return 15;
        case 15: return Random().NextBool() ? 40 : 37;
        case 16: return 17;
        case 17: return Random().NextBool() ? 40 : 41;
        case 20: return 21;
        case 21: return Random().NextBool() ? 39 : 38;
        case 22: return 23;
        case 23: return Random().NextBool() ? 37 : 38;
        case 24: return 25;
        case 25: return Random().NextBool() ? 39 : 41;
        case 27: return 26;
        case 28: return 26;
        case 30: return 31;
        default: return id;
    }
}

// Weapons come in groups of four: place 0 moves to place 1 or 2 at random, both of those move to
// place 3, and place 3 stays. Weapon 4 becomes 5 or 6, then 7. Indexes outside the weapon range,
// such as a marker for no weapon, pass through unchanged.
std::int32_t ConstantTables::MapTypeGroup(std::int32_t index) {
    if (index < 0 || index >= WeaponCount) {
        return index;
    }
    switch (index % 4) {
        case 0: return Random().NextBool() ? index + 1 : index + 2;
        case 1: return index + 2;
        case 2: return index + 1;
        default: return index;
    }
}

// Zero or negative steps keep the id and anything above 2 acts like 2. Upgrade(3, 2) goes through
// 4 to 42.
std::int32_t ConstantTables::Upgrade(std::int32_t id, std::int32_t steps) {
    if (steps >= 1) {
        id = NextTypeInChain(id);
    }
    if (steps >= 2) {
        id = NextTypeInChain(id);
    }
    return id;
}

// Option selection 6 forces the fallback item: always with 2, on a coin with 1.
bool ConstantTables::ForcedItem() {
    // A draw is used just for selection 1; the other outcomes leave the random sequence alone.
    const PlayerProfile& profile = RuleProfile();
    if (!profile.SelectionsActive || profile.OptionSelection6 == 0) {
        return false;
    }
    if (profile.OptionSelection6 == 1) {
        return Random().NextFloat() <= 0.5f;
    }
    return profile.OptionSelection6 == 2;
}

// Returns the chosen item, and leaves the weights it was drawn with in Weights. Contexts 5 and 13
// always upgrade the pick by steps, context 9 does so from the general lists, and the remaining
// contexts ignore steps. The two excluded items are honoured in contexts 5 and 13 alone.
std::int32_t ConstantTables::ComputeRewardWeights(std::uint8_t context, std::int32_t tier,
                                                  std::span<const std::int32_t> placedKinds, std::int32_t steps,
                                                  std::int32_t excludedA, std::int32_t excludedB) {
    Weights.fill(0.0f);
    // The forced item leaves before any table is copied, so Weights stays all zero and steps is
    // not applied.
    if (tier == 0 && ForcedItem()) {
        return FallbackItem;
    }
    const PlayerProfile& profile = RuleProfile();
    const bool hasA = excludedA != NoItem;
    const bool hasB = excludedB != NoItem;
    // An upgrade (u) that would hand back an excluded item.
    const auto upgradeExcluded = [&](std::int32_t u) { return (hasA && u == excludedA) || (hasB && u == excludedB); };
    // Items the player may not be offered without the options that bring them.
    const auto lockedByOptions = [&](std::int32_t d) {
        return (!profile.IsOptionBitActive(2) && d == 19) ||
               (!profile.IsOptionBitActive(7) && OneOf(d, {12, 13, 16, 17, 29}));
    };

    if (context == 5 || context == 13) {
        std::span<const std::int32_t> list;
        if (tier == 0) {
            list = RewardListT0;
            std::copy(WeightsT0.begin(), WeightsT0.end(), Weights.begin());
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::int32_t d = list[i];
                const std::int32_t u = Upgrade(d, steps);
                // Upgraded forms are compared as well as chain ends: with excludedA given, an item
                // that has no next type is dropped. The || order matters, since NextTypeInChain
                // can draw and is skipped once an earlier test holds.
                if (upgradeExcluded(u) || (hasA && NextTypeInChain(d) == d) ||
                    (context == 13 && OneOf(d, {0, 1, 2, 5, 6, 7}))) {
                    Weights[i] = 0.0f;
                }
            }
        } else if (tier == 2) {
            list = RewardListT2;
            std::copy(WeightsT2.begin(), WeightsT2.end(), Weights.begin());
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::int32_t d = list[i];
                const std::int32_t u = Upgrade(d, steps);
                // Items already placed are dropped by their own id, before any upgrade.
                if (upgradeExcluded(u) || Placed(placedKinds, d)) {
                    Weights[i] = 0.0f;
                }
            }
        } else {
            // Without the milestone this tier has nothing to offer; the fallback is returned as it
            // is, with no draw and no upgrade.
            if (!profile.MilestoneFlag()) {
                return FallbackItem;
            }
            list = RewardListT1;
            std::copy(WeightsT1.begin(), WeightsT1.end(), Weights.begin());
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::int32_t d = list[i];
                const std::int32_t u = Upgrade(d, steps);
                // Unlike the other two tiers, the item itself is compared with the exclusions too,
                // not just its upgraded form. Item 26 goes as soon as a step is asked for, because
                // it has no next type.
                if (lockedByOptions(d) || (steps >= 1 && d == 26) || upgradeExcluded(d) || upgradeExcluded(u) ||
                    (hasA && NextTypeInChain(d) == d)) {
                    Weights[i] = 0.0f;
                }
            }
        }
        // Weights is longer than a list may be, so it is cut to the list's length; entry i of one
        // belongs to entry i of the other.
        const std::int32_t pick = PickWeightedItem(list, std::span<const float>(Weights).first(list.size()));
        return Upgrade(pick, steps);
    }

    // The general contexts choose a path: Z the plain list, Y the rare list, L the main list.
    enum class Path { Z, Y, L };
    // Tier 0 takes Z without a draw and tier 2 takes Y after one. Tier 3 takes Z at 0.425, then Y
    // at 0.3 of the remaining 0.575, about 0.17, and otherwise L. Tier 1 ends at L but still uses
    // both draws, since each draw is made before the tier is compared.
    Path path = Path::L;
    if (tier == 0) {
        path = Path::Z;
    } else if (const float f1 = Random().NextFloat(); tier == 3 && f1 <= 0.425f) {
        path = Path::Z;
    } else if (tier == 2) {
        path = Path::Y;
    } else if (const float f2 = Random().NextFloat(); tier == 3 && f2 <= 0.3f) {
        path = Path::Y;
    }
    // The rare list needs all three slot ids filled; one empty slot sends the pick to the main
    // list.
    if (path == Path::Y && (profile.SlotId0 == 0 || profile.SlotId1 == 0 || profile.SlotId2 == 0)) {
        path = Path::L;
    }

    std::span<const std::int32_t> list;
    switch (path) {
        case Path::Y:
            list = RewardListG2;
            std::copy(WeightsG2.begin(), WeightsG2.end(), Weights.begin());
            for (std::size_t i = 0; i < list.size(); ++i) {
                // Item 51 keeps its position so that list and weights stay aligned, but with
                // weight zero it can't be drawn.
                if (list[i] == 51) {
                    Weights[i] = 0.0f;
                }
            }
            break;
        case Path::L: {
            list = RewardListG1;
            std::copy(WeightsG1.begin(), WeightsG1.end(), Weights.begin());
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::int32_t d = list[i];
                // The floor is read for item 26 alone, and not in context 3, thanks to the short
                // circuit. That item drops out once two thirds of the floor are explored. Item 29
                // needs option 7 active and a SpecialMeter below 100.
                const bool excluded =
                    (d == 18 && OneOf(context, {2, 3, 9})) ||
                    (d == 26 && (context == 3 || ReadFloor().ExploredFraction >= 2.0f / 3.0f)) ||
                    lockedByOptions(d) ||
                    (profile.IsOptionBitActive(7) && profile.SpecialMeter >= 100.0f && d == 29) ||
                    Placed(placedKinds, d);
                if (excluded) {
                    Weights[i] = 0.0f;
                }
            }
            break;
        }
        case Path::Z:
            // Tier 3 can arrive here without having passed the test at the top, which is limited
            // to tier 0.
            if (ForcedItem()) {
                return FallbackItem;
            }
            list = RewardListG0;
            std::copy(WeightsG0.begin(), WeightsG0.end(), Weights.begin());
            break;
    }
    std::int32_t pick = PickWeightedItem(list, std::span<const float>(Weights).first(list.size()));
    if (context == 9) {
        return Upgrade(pick, steps);
    }
    // With run flag 20 held, a third of the picks move up: half of those by one step and half by
    // two, so 1/6 each. Without the flag the first draw is not made.
    if (profile.IsRunFlagHeld(20) && Random().NextFloat() <= 1.0f / 3.0f) {
        pick = NextTypeInChain(pick);
        if (Random().NextFloat() <= 0.5f) {
            pick = NextTypeInChain(pick);
        }
    }
    return pick;
}

// The weapon counterpart of ComputeRewardWeights, sharing Weights with it. The excluded weapons
// matter in contexts 5 and 13; elsewhere just the weapon derived from the held one is left out.
std::int32_t ConstantTables::SelectRewardEntry(std::uint8_t context, std::int32_t excludedA, std::int32_t excludedB) {
    Weights.fill(0.0f);
    const PlayerProfile& profile = RuleProfile();
    // The weapon left out: the one just below the held weapon's entry of the weapon-template table,
    // as the catalogue has always counted it.
    std::int32_t held = NoWeapon;
    if (const FloorFacts floor = ReadFloor(); floor.HasPlayer) {
        const auto found = std::find(WeaponTemplateTable.begin(), WeaponTemplateTable.end(), floor.WeaponTemplateId);
        const auto j = static_cast<std::int32_t>(found - WeaponTemplateTable.begin());
        // A template that is not in the table, or that stands at place 0, leaves held at NoWeapon.
        if (found != WeaponTemplateTable.end() && j >= 1) {
            held = j - 1;
        }
    }
    // A game mode outside 0-7 has no row, and a table entry may itself be null. The loops are then
    // skipped, the weights stay zero and the pick ends at FallbackWeapon.
    const std::array<float, WeaponCount>* row =
        profile.GameMode >= 0 && profile.GameMode < 8 ? WeaponWeightsS[static_cast<std::size_t>(profile.GameMode)]
                                                      : nullptr;
    if (context == 5 || context == 13) {
        for (std::size_t i = 0; row != nullptr && i < WeaponListS.size(); ++i) {
            const std::int32_t w = WeaponListS[i];
            const bool excluded =
                w == held || (excludedA != NoWeapon && w == excludedA) || (excludedB != NoWeapon && w == excludedB);
            Weights[i] = excluded ? 0.0f : (*row)[i];
        }
        return PickWeightedWeapon(WeaponListS, std::span<const float>(Weights).first(WeaponListS.size()));
    }
    // The general list has its own weight rows, so row is looked up again; the S row would not
    // line up with WeaponListG.
    row = profile.GameMode >= 0 && profile.GameMode < 8 ? WeaponWeightsG[static_cast<std::size_t>(profile.GameMode)]
                                                        : nullptr;
    for (std::size_t i = 0; row != nullptr && i < WeaponListG.size(); ++i) {
        Weights[i] = WeaponListG[i] == held ? 0.0f : (*row)[i];
    }
    std::int32_t pick = PickWeightedWeapon(WeaponListG, std::span<const float>(Weights).first(WeaponListG.size()));
    if (context == 9) {
        return MapTypeGroup(pick);
    }
    if (profile.IsRunFlagHeld(20) && Random().NextFloat() <= 1.0f / 3.0f) {
        pick = MapTypeGroup(pick);
        if (Random().NextFloat() <= 0.5f) {
            pick = MapTypeGroup(pick);
        }
    }
    return pick;
}

// Exclusions apply to the weapon drawn, before it is moved up. A draw of weapon 4 gives 5 or 6,
// and 7 with twice; a weapon at place 3 of its group stays as it is.
std::int32_t ConstantTables::PickWeaponUpgrade(std::int32_t excludedA, std::int32_t excludedB, bool twice) {
    std::int32_t pick = MapTypeGroup(SelectRewardEntry(5, excludedA, excludedB));
    if (twice) {
        pick = MapTypeGroup(pick);
    }
    return pick;
}

// Trades items a and b for one: the tier of a alone chooses the list, and both are excluded from
// the result. Without a current room the context is 5.
std::int32_t ConstantTables::ComputeRoomReward(std::int32_t a, std::int32_t b, bool twice) {
    const FloorFacts floor = ReadFloor();
    const std::uint8_t context = floor.HasRoom && floor.RoomRewardVariant == 2 ? 13 : 5;
    return ComputeRewardWeights(context, GetItemTier(a), {}, twice ? 2 : 1, a, b);
}

std::int32_t ConstantTables::GetSlotCount(std::int32_t weapon) noexcept {
    // Must come before the general rule, which could not give 3 here: 20 is at place 0 of its
    // group, worth one slot.
    if (weapon == 20) {
        return 3;
    }
    if (weapon < 0 || weapon >= WeaponCount) {
        return 0;
    }
    constexpr std::array<std::int32_t, 4> ByFamilyPlace = {1, 2, 2, 3};
    return ByFamilyPlace[static_cast<std::size_t>(weapon % 4)];
}

// Returns 0 for no free slot, 1 for the plain result and 2-9 for a slot item. The plain result
// comes when exactly one slot is left and force is off, or when no candidate qualifies. With three
// slots and two used, the answer is 1 without a draw.
std::int32_t ConstantTables::PickSlotId(std::int32_t weapon, std::int32_t s1, std::int32_t s2, std::int32_t s3,
                                        bool force, bool ignoreUnlocks) {
    const std::int32_t slots = GetSlotCount(weapon);
    const std::int32_t used = (s1 != 0 ? 1 : 0) + (s2 != 0 ? 1 : 0) + (s3 != 0 ? 1 : 0);
    if (!force && slots - used == 1) {
        return 1;
    }
    // ignoreUnlocks also lifts the need for a free slot, so a full weapon can still get a
    // candidate.
    if (slots <= used && !ignoreUnlocks) {
        return 0;
    }
    const PlayerProfile& profile = RuleProfile();
    const std::int32_t g = Random().NextInRange(2, 10);
    // The eight slot items 2-9 in turn, from two places after the draw (after 9 comes 2).
    for (std::int32_t k = 0; k < 8; ++k) {
        // With g = 5 the order is 7, 8, 9, 2, 3, 4, 5, 6: eight steps modulo 8 reach each item
        // once, whatever the draw.
        const std::int32_t candidate = 2 + (g + k) % 8;
        if (candidate == s1 || candidate == s2 || candidate == s3) {
            continue;
        }
        const bool unlocked = static_cast<std::size_t>(candidate) < profile.SecondaryFlags.size() &&
                              profile.SecondaryFlags[static_cast<std::size_t>(candidate)];
        if (ignoreUnlocks || unlocked) {
            return candidate;
        }
    }
    return 1;
}

// Writes one run flag per offer as a single bit and leaves zero where nothing could be offered.
// The caller must give at least 3 entries, or 4 when run flag 23 is held; a shorter span throws,
// after it has been cleared and perhaps partly filled.
void ConstantTables::FillAvailableOptions(std::span<std::uint64_t> offers, bool noRestoreBias, bool fresh) {
    std::fill(offers.begin(), offers.end(), std::uint64_t{0});
    const PlayerProfile& profile = RuleProfile();
    const auto offerAt = [&offers](std::int32_t k) -> std::uint64_t& {
        if (static_cast<std::size_t>(k) >= offers.size()) {
            throw fw::IndexOutOfRangeError("offer " + std::to_string(k) + " is outside the " +
                                           std::to_string(offers.size()) + " offers given");
        }
        return offers[static_cast<std::size_t>(k)];
    };
    // A carried run flag becomes the sole offer and skips the pool, the option gates and the
    // draws; fresh ignores it.
    if (!fresh && profile.CarriedRunFlag != 0) {
        offerAt(0) = profile.CarriedRunFlag;
        return;
    }
    std::uint64_t pool = profile.IsOptionBitActive(26) && profile.GameMode == profile.RunRandomPick ? FinalStageOfferPool
                                                                                               : OfferPool;
    // Flags that need an option before they can be offered.
    struct Gate {
        std::int32_t option;
        std::uint64_t flags;
    };
    constexpr std::array<Gate, 6> Gates = {{
        {2, Bit(6)},
        {14, Bit(24)},
        {7, Bit(19) | Bit(21)},
        {9, Bit(22) | Bit(25)},
        {21, Bit(31)},
        {11, Bit(32) | Bit(34)},
    }};
    for (const Gate& gate : Gates) {
        if (!profile.IsOptionBitActive(gate.option)) {
            pool &= ~gate.flags;
        }
    }
    // Flags the player already holds are not offered again.
    pool &= ~profile.RunFlags;

    // Run flag 14 restores the player; it is favoured the lower health is, up to 0.225 at one point.
    constexpr std::uint64_t Restore = Bit(14);
    float h = 0.0f;
    // At more than half health h stays 0 and the loop makes no extra draw. With a maximum of 100
    // the divisor is 49: health 50 gives 0.225 * (1 - 0.5) = 0.1125, and health 1 gives the full
    // 0.225.
    if ((pool & Restore) != 0 && profile.MaxHealth > 0 &&
        static_cast<float>(profile.Health) / static_cast<float>(profile.MaxHealth) <= 0.5f) {
        const float divisor = static_cast<float>(profile.MaxHealth) * 0.5f - 1.0f;
        // A maximum of 2 or less leaves no range to fall over: the full chance.
        h = divisor > 0.0f
                ? 0.225f * (1.0f - 0.5f * static_cast<float>(static_cast<std::int64_t>(profile.Health) - 1) / divisor)
                : 0.225f;
    }
    const std::int32_t count = profile.IsRunFlagHeld(23) ? 4 : 3;
    for (std::int32_t k = 0; k < count; ++k) {
        std::uint64_t& offer = offerAt(k);
        // A failed chance leaves the flag in the pool, so the even draw below can still pick it. A
        // hit takes it out, which keeps it from being offered twice.
        if (!noRestoreBias && h > 0.0f && (pool & Restore) != 0 && h >= Random().NextFloat()) {
            offer = Restore;
            pool &= ~Restore;
            continue;
        }
        const std::int32_t c = std::popcount(pool);
        if (c == 0) {
            continue;
        }
        // Picks the r-th remaining flag, counting from 0. With bits 3, 7 and 14 left and r = 1,
        // bit 3 lowers r to 0 and bit 7 is taken. r goes down on set bits alone, because && stops
        // before it otherwise. The pool must hold no bit above 44: the popcount would include it,
        // but the scan would not reach it.
        std::int32_t r = Random().NextBelow(c);
        for (std::int32_t bit = 0; bit <= 44; ++bit) {
            if ((pool & Bit(bit)) != 0 && r-- == 0) {
                offer = Bit(bit);
                pool &= ~Bit(bit);
                break;
            }
        }
    }
}

// Returns a one-bit mask, not a position, or 0 when the stage has no collectibles or none left.
std::uint32_t ConstantTables::PickCollectibleIndex() {
    const PlayerProfile& profile = RuleProfile();
    // Three collectibles per stage: bits place, place + 5 and place + 10.
    constexpr std::uint32_t AllCollectibles = 0x7FFFu;
    const std::int32_t place = StagePlace(profile.GameMode);
    // 0x421 has bits 0, 5 and 10 set. For place 2 the shift gives bits 2, 7 and 12. Bits of other
    // stages are then marked as taken, so if bit 2 is collected, two are free and r = 1 returns 1
    // << 12.
    const std::uint32_t own = place < 0 ? 0u : (0x421u << place);
    const std::uint32_t taken = (profile.CollectibleBits | (AllCollectibles & ~own)) & AllCollectibles;
    const std::int32_t free = 15 - std::popcount(taken);
    if (free <= 0) {
        return 0;
    }
    std::int32_t r = Random().NextBelow(free);
    for (std::int32_t bit = 0; bit < 15; ++bit) {
        const std::uint32_t mask = std::uint32_t{1} << bit;
        if ((taken & mask) == 0 && r-- == 0) {
            return mask;
        }
    }
    return 0;
}

// The base amount c runs from 0 to 3 and follows the highest template found. Active selections
// take precedence over the settings, and n matters in that case alone.
std::int32_t ConstantTables::ComputeModeScaledAmount(std::int32_t n) const {
    const PlayerProfile& profile = RuleProfile();
    std::int32_t c = 0;
    if (profile.GameMode == 6 || profile.GameMode == 7 || TemplateFound(profile, 3)) {
        c = 3;
    } else if (TemplateFound(profile, 2)) {
        c = 2;
    } else if (TemplateFound(profile, 1) || TemplateFound(profile, 0)) {
        c = 1;
    }
    // Assist lowers 3 to 2 and 2 to 1, but does not take the last one away.
    if (profile.AssistActive && c > 1) {
        c -= 1;
    }
    if (profile.SelectionsActive) {
        if (profile.OptionSelection1 == 1) {
            return fw::TruncateToInt32(static_cast<double>(n) * 0.5);
        }
        return profile.OptionSelection1 == 2 ? n : c;
    }
    const GameSettings& settings = Settings();
    if (settings.ScaledAmountOff()) {
        return 0;
    }
    if (!settings.ScaledAmountAlt()) {
        return c;
    }
    // With the alternative setting a counter at zero gives nothing and a negative one adds its
    // size: c = 2 and a counter of -3 give 5. A positive counter, or a stage without one, leaves
    // c. The subtraction is done in 64 bits because the counter has no lower bound.
    const std::int32_t* counter = StageCounter(profile);
    if (counter != nullptr && *counter == 0) {
        return 0;
    }
    if (counter != nullptr && *counter < 0) {
        return std::max(Wrap(static_cast<std::int64_t>(c) - *counter), 0);
    }
    return std::max(c, 0);
}

std::int32_t ConstantTables::ComputeModeBonus(std::int32_t n) const {
    const PlayerProfile& profile = RuleProfile();
    const GameSettings& settings = Settings();
    // Tested before ScaledAmountOff, so a negative counter wins when both settings are on: -4
    // gives 12. Active selections bypass both settings and leave just the assist bonus.
    if (settings.ScaledAmountAlt() && !profile.SelectionsActive) {
        if (const std::int32_t* counter = StageCounter(profile); counter != nullptr && *counter < 0) {
            return Wrap(-3 * static_cast<std::int64_t>(*counter));
        }
    }
    if (settings.ScaledAmountOff() && !profile.SelectionsActive) {
        return n / 2;
    }
    return profile.AssistActive ? 2 : 0;
}

// Uses the stage passed in, not the profile's game mode. Each of the first four templates found
// lowers the limit by one for stages 0, 2, 3 and 5: stage 2 with three found gives 17. Stage 7 and
// the default are not lowered.
std::int32_t ConstantTables::ComputeTypeLimit(std::int32_t stage) const {
    const PlayerProfile& profile = RuleProfile();
    if (profile.SelectionsActive && profile.OptionSelection4 == 1) {
        return 19;
    }
    if (profile.SelectionsActive && profile.OptionSelection4 == 2) {
        return 24;
    }
    std::int32_t found = 0;
    for (std::size_t n = 0; n < 4; ++n) {
        found += TemplateFound(profile, n) ? 1 : 0;
    }
    switch (stage) {
        case 0: return 19 - found;
        case 2: return 20 - found;
        case 3: return 21 - found;
        case 5: return 22 - found;
        case 7: return 21;
        default: return 19;
    }
}

// Game modes 0 and 2 share the default of one third; the factor rises from mode 3 on.
float ConstantTables::GetModeFactorA() const {
    switch (RuleProfile().GameMode) {
        case 3: return 0.5f;
        case 5: return 2.0f / 3.0f;
        case 6: return 0.75f;
        default: return 1.0f / 3.0f;
    }
}

// Game mode 2 relies on the default, which completes the even steps 0.4, 0.5, 0.6, 0.7, 0.8 over
// modes 0, 2, 3, 5 and 6.
float ConstantTables::GetModeFactorB() const {
    switch (RuleProfile().GameMode) {
        case 0: return 0.4f;
        case 3: return 0.6f;
        case 5: return 0.7f;
        case 6: return 0.8f;
        default: return 0.5f;
    }
}

}  // namespace game
