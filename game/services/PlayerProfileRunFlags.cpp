/*
 * Records a run flag when it is taken and carries out its immediate effect. ApplyRunFlag sets the
 * bit in RunFlags, notes the order of taking in RunFlagLevels and then switches on the flag's
 * number. Flags without a case there have no immediate effect and count only where IsRunFlagHeld
 * asks for them. The room grid, map cells and player may be null; the effects that need them are
 * then left out.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/services/ConstantTables.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/MathUtil.h"
#include "game/services/ModifierRegistry.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"

namespace game {

namespace {

// Options 0-29 are the bought ones whose costs the treasure flag pays back.
constexpr std::int32_t PaidOptionCount = 30;
constexpr std::int32_t TreasurePickupKind = 4;
// The treasure flag scatters its pickups over a fan below the player.
constexpr float TreasureFanWidth = -2.269f;
constexpr float TreasureFanStart = 0.5236f;
// The shortcut flag moves a run that has not passed floor index 4 on to index 5.
constexpr std::int32_t ShortcutLastPosition = 14;
constexpr std::int32_t ShortcutCycle = 5;
constexpr std::int32_t ShortcutNumber = 1;
constexpr float FullSpecialMeter = 100.0f;
constexpr std::int32_t CurrencyFlagSmallBonus = 249;
constexpr std::int32_t CurrencyFlagGrant = 500;
constexpr std::int32_t TallyCurrencyRate = 1000;
constexpr std::int32_t FlagWeaponKind = 16;
constexpr std::int32_t ClosedSlot = 0;
constexpr std::int32_t OpenSlot = 1;

// floor(value x factor): the value as a float, the product in double precision.
std::int32_t FloorShare(std::int32_t value, float factor) noexcept {
    // A third of 7 is 2.33 and gives 2; half of 7 gives 3.
    return fw::TruncateToInt32(std::floor(static_cast<double>(static_cast<float>(value)) * static_cast<double>(factor)));
}

std::int32_t& SlotIdAt(PlayerProfile& profile, std::int32_t k) noexcept {
    // Any k other than 0 or 1 means the third slot, so callers must stay within 0-2.
    return k == 0 ? profile.SlotId0 : (k == 1 ? profile.SlotId1 : profile.SlotId2);
}

// The maximum stays at 1 or more, and Health drops only if it lies above the new maximum: losing 3
// of 7 turns 6 health into 4 but leaves 3 health as it is. The interface gets the result directly.
void LowerMaxHealth(PlayerProfile& profile, std::int32_t loss) {
    profile.SetMaxHealth(MathUtil::WrappingAdd(profile.MaxHealth, -std::int64_t{loss}));
    if (profile.MaxHealth <= 0) {
        profile.SetMaxHealth(1);
    }
    if (profile.Health > profile.MaxHealth) {
        profile.SetHealth(profile.MaxHealth);
    }
    UiManager::Instance().SetShownHealth(profile.Health);
}

// Pickups worth a tenth of what the bought options cost, at least one.
void SpawnTreasure(const PlayerProfile& profile, const Player& player) {
    const ConstantTables& tables = ConstantTables::Instance();
    std::int64_t total = 0;
    for (std::int32_t i = 0; i < PaidOptionCount; ++i) {
        // Tests UnlockedOptions alone, so options that are bought but not enabled count too.
        if ((profile.UnlockedOptions >> i) & 1u) {
            total += tables.LookupBitValue(i);
        }
    }
    // A total of 250 gives 25 pickups; a total below 20 still gives one.
    const std::int32_t count = std::max(fw::TruncateToInt32(static_cast<double>(total) * 0.1), 1);
    PickupRing& ring = PickupPool::Instance().Ring();
    for (std::int32_t k = 0; k < count; ++k) {
        const float r = RandomSource::Instance().NextFloat();
        // As r goes from 0 to 1 the angle runs from about -30 to -160 degrees.
        const float angle = r * TreasureFanWidth - TreasureFanStart;
        ring.Spawn(TreasurePickupKind, player.GetPosition(), GeometryHelpers::RotateVector(fw::Vec2f(1.0f, 0.0f), angle));
    }
}

// Every objects room not yet seen shows on the map.
void RevealObjectRooms(const CellGrid<std::unique_ptr<Room>>* rooms, CellGrid<std::int32_t>* mapCells) {
    if (rooms == nullptr || mapCells == nullptr) {
        return;
    }
    // The smaller size of the two grids bounds the loops, so grids of different sizes are not read
    // past their ends.
    const std::int32_t width = std::min(rooms->Width(), mapCells->Width());
    const std::int32_t height = std::min(rooms->Height(), mapCells->Height());
    for (std::int32_t j = 0; j < height; ++j) {
        for (std::int32_t i = 0; i < width; ++i) {
            const Room* room = rooms->At(i, j).get();
            // A cell with any value other than 1 keeps its state.
            if (room != nullptr && room->Kind() == 5 && mapCells->At(i, j) == 1) {
                mapCells->At(i, j) = 2;
            }
        }
    }
}

}  // namespace

// Both must be reset together, since a level of -1 stands for a flag that was not taken.
void PlayerProfile::ClearRunFlags() noexcept {
    RunFlags = 0;
    std::fill(RunFlagLevels.begin(), RunFlagLevels.end(), -1);
}

void PlayerProfile::ApplyRunFlag(std::uint64_t mask, const CellGrid<std::unique_ptr<Room>>* rooms,
                                 CellGrid<std::int32_t>* mapCells, Player* player, bool fromKind6Room) {
    // Only flags 0-44 exist; any other mask would number a flag outside the levels.
    if (mask == 0 || (mask >> RunFlagCount) != 0) {
        return;
    }
    // With several bits set this names the highest one, and that one alone receives a level below.
    const std::int32_t flag = MathUtil::HighestBitIndex64(mask);
    if (static_cast<std::size_t>(flag) >= RunFlagLevels.size()) {
        throw fw::IndexOutOfRangeError("run flag " + std::to_string(flag) + " has no level among " +
                                       std::to_string(RunFlagLevels.size()));
    }

    // Denies this run achievement 35, which BookCompletedRun gives for a run that leaves this
    // unset.
    RunConditionB = true;
    RunFlags |= mask;
    if (!fromKind6Room) {
        // Taking a flag outside a kind 6 room gives up the one carried over from the previous run.
        CarriedRunFlag = 0;
    }
    // Levels number the flags in the order taken: the first gets 0, the next 1. Taking a flag
    // again moves it to the top, so a highest level of 2 gives it 3.
    const std::int32_t last = *std::max_element(RunFlagLevels.begin(), RunFlagLevels.end());
    RunFlagLevels[static_cast<std::size_t>(flag)] = std::max(last, -1) + 1;

    // Several bits at once are held, but none of them acts at once.
    if (mask != std::uint64_t{1} << flag) {
        return;
    }
    ConstantTables& tables = ConstantTables::Instance();
    switch (flag) {
        case 3:
            if (player != nullptr) {
                SpawnTreasure(*this, *player);
            }
            break;
        case 5: RevealObjectRooms(rooms, mapCells); break;
        case 6:
            if (std::int64_t{FloorNumber} * 10 + FloorCycle <= ShortcutLastPosition) {
                // Five is below the cycle length, so this call cannot carry into FloorNumber,
                // which is set after it. Floor 1, cycle 4 becomes floor 1, cycle 5; the phases
                // below are reset whether or not the run moves.
                SetFloorCycle(ShortcutCycle);
                FloorNumber = ShortcutNumber;
            }
            ModifierRegistry::Instance().ResetPhases();
            break;
        case 13: {
            // Worked out before the maximum grows, and the maximum must grow before SetHealth,
            // which caps against it. From 3 of 7 health, extra is 2 and the result 5 of 9.
            const std::int32_t extra = FloorShare(MaxHealth, 0.33333334f);
            SetMaxHealth(MathUtil::WrappingAdd(MaxHealth, extra));
            SetHealth(MathUtil::WrappingAdd(Health, extra));
            break;
        }
        case 14:
            // Health and the special meter are filled even without a player; level and gauge take
            // their values from the player's item.
            SetHealth(MaxHealth);
            if (player != nullptr) {
                SetLevel(player->ItemPrimaryValue());
                SetGauge(player->ItemScaledValue());
            }
            SpecialMeter = FullSpecialMeter;
            break;
        case 16:
            // Added to the field directly, so the grant does not heal under run flag 40. A
            // BonusCurrency of 249 or less gives 500, while 250 gives 250.
            Currency = MathUtil::WrappingAdd(
                Currency, BonusCurrency <= CurrencyFlagSmallBonus ? CurrencyFlagGrant : BonusCurrency);
            UiManager::Instance().StartBanking(true);
            break;
        case 27:
            // Opens a place first, so that the drawn item can go into an open slot instead of
            // replacing a held one. Slots 5, 0, 0 become 5, 1, 0 before the draw.
            for (std::int32_t k = 0; k < 3; ++k) {
                if (SlotIdAt(*this, k) == ClosedSlot) {
                    SlotIdAt(*this, k) = OpenSlot;
                    break;
                }
            }
            SetSlotId(tables.PickSlotId(SlotKind, SlotId0, SlotId1, SlotId2, true, true));
            break;
        case 36: LowerMaxHealth(*this, FloorShare(MaxHealth, 0.5f)); break;
        case 39:
            // Each upgrade point counted this run is worth 1000, so a tally of 3 adds 3000 and
            // takes 3 from UpgradeCurrency. The tally itself stays.
            Currency = MathUtil::WrappingAdd(Currency, std::int64_t{RunTally2} * TallyCurrencyRate);
            UpgradeCurrency = MathUtil::WrappingAdd(UpgradeCurrency, -std::int64_t{RunTally2});
            UiManager::Instance().StartBanking(true);
            break;
        // From a maximum of 7 this takes 4 and leaves 3.
        case 40: LowerMaxHealth(*this, FloorShare(MaxHealth, 0.67f)); break;
        case 41:
            SetHealth(MathUtil::WrappingAdd(Health, FloorShare(MaxHealth, 0.5f)));
            if (player != nullptr) {
                // Empties all three slots and sets SlotKind, which the EquipItem call after it
                // passes on.
                SetSlotKindAndIds(FlagWeaponKind, 0, 0, 0);
                player->EquipItem(SlotKind, true, true);
            }
            break;
        case 42: {
            LowerMaxHealth(*this, FloorShare(MaxHealth, 0.5f));
            // Read from the SlotKind held so far, so it must come before SetSlotKindAndIds
            // replaces that.
            const std::int32_t kind = tables.MapTypeGroup(tables.MapTypeGroup(SlotKind));
            if (player != nullptr) {
                SetSlotKindAndIds(kind, 0, 0, 0);
                player->EquipItem(SlotKind, true, true);
            }
            for (std::int32_t k = 0; k < 3; ++k) {
                // Ids 0 and 1 mean closed and open, so held items are passed over. With a player
                // all slots were just emptied and all three are drawn; without one only the
                // unfilled slots are.
                if (SlotIdAt(*this, k) < 2) {
                    SlotIdAt(*this, k) = tables.PickSlotId(SlotKind, SlotId0, SlotId1, SlotId2, true, false);
                }
            }
            break;
        }
        default: break;
    }
}

}  // namespace game
