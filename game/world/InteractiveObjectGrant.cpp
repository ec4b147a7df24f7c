/*
 * Gives the player what a taken object holds. Grant finishes the object, and GrantKind then either
 * fills the profile's slot ids and equips the player, or builds a short-lived KindGrant whose
 * Apply changes the profile according to the kind. Profile counters change even when the floor has
 * no player, while icons, item display refreshes and charge refills are skipped without one.
 * Equipment is different: without a player nothing of it is stored.
 */
#include <algorithm>
#include <cstdint>

#include "game/floors/Floor.h"
#include "game/menus/DialogueBox.h"
#include "game/services/ConstantTables.h"
#include "game/services/MathUtil.h"
#include "game/services/ModifierRegistry.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "game/world/InteractiveObject.h"
#include "game/world/Player.h"

namespace game {
namespace {

constexpr std::int32_t TakenEffect = 36;
constexpr std::int32_t TakenSound = 148;
constexpr std::int32_t GaugeEffect = 115;
constexpr std::int32_t GaugeSound = 197;
// While this run flag is held, heals do nothing.
constexpr std::int32_t NoHealRunFlag = 40;
constexpr std::int32_t FirstCollectibleLine = 65;
constexpr std::int32_t FirstSlotItemKind = 43;
constexpr std::int32_t OpenSlotKind = 51;

// Status icons of the player's list.
constexpr std::int32_t IconStatA = 0;
constexpr std::int32_t IconStatB = 1;
constexpr std::int32_t IconStatC = 2;
constexpr std::int32_t IconStatD = 3;
constexpr std::int32_t IconStatE = 4;
constexpr std::int32_t IconHealth = 5;
constexpr std::int32_t IconShield = 6;

// Caps of the upgrade counters.
constexpr std::int32_t ExtraShotsCap = 5;
// The cap of 20 limits statA, statC, statE and statF; the cap of 10 limits statB and statD.
constexpr std::int32_t WideStatCap = 20;
constexpr std::int32_t NarrowStatCap = 10;

// The run effects of kinds 0-42 as the profile and the floor's player receive them.
class KindGrant {
public:
    // The player is looked up once, here, and may be null, so an instance should not outlive the
    // call it was made for. The price mode matters only to RaiseMaxHealth.
    explicit KindGrant(std::int32_t priceMode)
        : profile_(PlayerProfile::Instance()), player_(Floor::Instance().GetPlayer()), priceMode_(priceMode) {}

    // Applies the kind; answers a sound the kind adds, or NoSound.
    std::int32_t Apply(std::int32_t kind);
    static constexpr std::int32_t NoSound = -1;

private:
    // False when the heal was refused (run flag 40): the rest of the kind's row is skipped.
    bool Heal(std::int32_t n) {
        if (profile_.IsRunFlagHeld(NoHealRunFlag)) {
            return false;
        }
        // With 5 of 6 health a heal of 3 stops at 6. The outer bound keeps the result at 0 or more
        // even if MaxHealth were negative.
        profile_.Health = std::max(0, std::min(profile_.Health + n, profile_.MaxHealth));
        profile_.HudDirty = true;
        Icon(IconHealth);
        // True means the heal was allowed, not that health rose: at full health the answer is
        // still true.
        return true;
    }
    // The extra heal only comes with a raise paid in currency; either way the HUD learns of it.
    void RaiseMaxHealth(std::int32_t n, bool reportNow) {
        // The maximum has to go up before the heal, because Heal clamps to it: at 6 of 6, healing
        // first would add nothing.
        profile_.SetMaxHealth(profile_.MaxHealth + n);
        // Heal runs only for a currency price. When it succeeds it has already marked the HUD and
        // pushed the icon; when it is refused, control falls through so that the new maximum is
        // still reported.
        if (priceMode_ == InteractiveObject::CurrencyPrice && Heal(n)) {
            return;
        }
        if (reportNow) {
            profile_.HudDirty = true;
            Icon(IconHealth);
        }
    }
    // Clamped to the guard capacity in the way Heal clamps health, but run flag 40 does not hold
    // it back. With 3 of 4 points, a gift of 2 ends at 4.
    void Shield(std::int32_t n) {
        profile_.GuardPoints = std::max(0, std::min(profile_.GuardPoints + n, profile_.GuardCapacity));
        profile_.HudDirty = true;
        Icon(IconShield);
    }
    // Bounded from above only: 4 extra shots raised by 2 end at 5, and the excess is lost.
    static void Raise(std::int32_t& stat, std::int32_t n, std::int32_t cap) noexcept {
        stat = std::min(stat + n, cap);
    }
    void Icon(std::int32_t icon) {
        if (player_) {
            player_->PushStatusIcon(icon);
        }
    }
    void Refresh() {
        if (player_) {
            player_->RefreshItemHud(true);
        }
    }
    void RefillCharges() {
        if (player_) {
            player_->RefillCharges();
        }
    }
    // Maximum health with extra shots; the HUD hears of both once the item display is refreshed.
    void RaiseMaxHealthAndShots(std::int32_t n) {
        // Reporting is held back here because the lines after the refresh do it.
        RaiseMaxHealth(n, false);
        Raise(profile_.StatLevel1, n, ExtraShotsCap);
        Refresh();
        profile_.HudDirty = true;
        Icon(IconHealth);
    }

    PlayerProfile& profile_;
    // Not owned, and null when the floor has no player; each use checks it.
    Player* player_;
    std::int32_t priceMode_;
};

// Paired cases take their amount from the kind itself: kind 12 gives 12 - 11 = 1 and kind 13 gives
// 2. Renumbering a kind therefore changes its amount too.
std::int32_t KindGrant::Apply(std::int32_t kind) {
    // Upgrade counters: statA StatLevel0, extraShots StatLevel1, statB StatLevel2, statC StatLevel3,
    // statE StatLevel4, statF StatLevel5, statD StatLevel6.
    std::int32_t& statA = profile_.StatLevel0;
    std::int32_t& extraShots = profile_.StatLevel1;
    std::int32_t& statB = profile_.StatLevel2;
    std::int32_t& statC = profile_.StatLevel3;
    std::int32_t& statE = profile_.StatLevel4;
    std::int32_t& statF = profile_.StatLevel5;
    std::int32_t& statD = profile_.StatLevel6;
    switch (kind) {
    case 0:
    case 1:
    case 2:
        Heal(kind + 1);
        break;
    case 3:
    case 4:
        RaiseMaxHealth(kind - 2, true);
        break;
    case 5:
    case 6:
        Shield(kind - 4);
        break;
    case 7:
        // The refill comes first and does not depend on the heal, so kind 7 still refills while
        // run flag 40 blocks healing.
        RefillCharges();
        Heal(1);
        break;
    case 8:
    case 9:
        Raise(extraShots, kind - 7, ExtraShotsCap);
        // Each case that raises extraShots or statB also refreshes the item display; the other
        // counters do without it.
        Refresh();
        break;
    case 10:
    case 11:
        RaiseMaxHealthAndShots(kind - 9);
        break;
    case 12:
    case 13:
        Raise(statF, kind - 11, WideStatCap);
        break;
    case 14:
    case 15:
        Raise(statB, kind - 13, NarrowStatCap);
        Refresh();
        Icon(IconStatB);
        break;
    case 16:
    case 17:
        Raise(statD, kind - 15, NarrowStatCap);
        Icon(IconStatD);
        break;
    case 18:
        RefillCharges();
        break;
    case 19:
        ModifierRegistry::Instance().AdvanceFloors(5);
        break;
    case 20:
    case 21:
        Raise(statC, kind - 19, WideStatCap);
        Icon(IconStatC);
        break;
    case 22:
    case 23:
        Raise(statA, kind - 21, WideStatCap);
        Icon(IconStatA);
        break;
    case 24:
    case 25:
        Raise(statE, kind - 23, WideStatCap);
        Icon(IconStatE);
        break;
    case 26:
        Floor::Instance().RevealRoomsA();
        break;
    case 27:
        Floor::Instance().RevealRoomsB();
        break;
    case 28:
        Floor::Instance().RevealRandomRooms();
        break;
    case 29:
        // Set to the full value, not added to. This happens without a player too; only the effect
        // and sound need one.
        profile_.SpecialMeter = PlayerProfile::SpecialMeterMax;
        if (player_) {
            EffectsManager::Instance().Layer(1).Spawn(GaugeEffect, player_->GetPosition(), 0.0f, 0.0f, 0, false, 0);
            return GaugeSound;
        }
        break;
    case 32:
        profile_.SetMilestoneFlagAndUnlockAchievement();
        break;
    case 34:
        // The pick is a bit mask, and 0 means there is nothing to give, so neither the profile nor
        // the dialogue is touched.
        if (const std::uint32_t c = ConstantTables::Instance().PickCollectibleIndex(); c != 0) {
            profile_.AddCollectibleBits(c);
            DialogueBox::Instance().ShowGuideLine(FirstCollectibleLine + MathUtil::HighestBitIndex32(c));
        }
        break;
    case 35:
        profile_.SetSecretFoundAndUnlockAchievement();
        break;
    case 36:
        Raise(extraShots, 2, ExtraShotsCap);
        Raise(statB, 2, NarrowStatCap);
        Refresh();
        Icon(IconStatB);
        break;
    case 37:
        Raise(statA, 2, WideStatCap);
        Raise(statB, 2, NarrowStatCap);
        Refresh();
        Icon(IconStatA);
        Icon(IconStatB);
        break;
    case 38:
        Raise(statA, 2, WideStatCap);
        Raise(statC, 2, WideStatCap);
        Icon(IconStatA);
        Icon(IconStatC);
        break;
    case 39:
        Raise(statE, 2, WideStatCap);
        Raise(statC, 2, WideStatCap);
        Icon(IconStatE);
        Icon(IconStatC);
        break;
    case 40:
        Raise(statD, 2, NarrowStatCap);
        Raise(statB, 2, NarrowStatCap);
        Refresh();
        Icon(IconStatD);
        Icon(IconStatB);
        break;
    case 41:
        Raise(statD, 2, NarrowStatCap);
        Raise(statE, 2, WideStatCap);
        Icon(IconStatD);
        Icon(IconStatE);
        break;
    case 42:
        RaiseMaxHealth(2, true);
        // The shield point is given whether or not the heal inside RaiseMaxHealth took place.
        Shield(1);
        break;
    default:
        if (kind >= FirstSlotItemKind && kind < OpenSlotKind) {
            // Kinds 43 to 50 become slot ids 2 to 9, as 43 - 41 = 2; id 1 is left for the open
            // slot kind below.
            profile_.SetSlotId(kind - (FirstSlotItemKind - 2));
        } else if (kind == OpenSlotKind) {
            profile_.SetSlotId(1);
        }
        // 30, 31 and 33 only finish the object.
        break;
    }
    return NoSound;
}

}  // namespace

// Makes no check of price or slot: TakeFree and Buy do that before calling.
void InteractiveObject::Grant() {
    state = FinishedState;
    animFrame = itemFrame = 0;
    animTimer = 0.0f;
    GrantKind();
    EffectsManager::Instance().Layer(1).Spawn(TakenEffect, position, 0.0f, 0.0f, 0, false, 0);
    PlaySound(TakenSound);
}

void InteractiveObject::GrantKind() {
    if (!IsEquipment()) {
        if (const std::int32_t sound = KindGrant(priceMode).Apply(kind); sound != KindGrant::NoSound) {
            PlaySound(sound);
        }
        return;
    }
    Player* player = Floor::Instance().GetPlayer();
    // Leaving before the profile is written keeps the stored equipment in step with what a player
    // has equipped.
    if (!player) {
        return;
    }
    PlayerProfile& profile = PlayerProfile::Instance();
    // The profile counts equipment from 0, hence the subtraction. It must be filled first, since
    // the next line reads SlotKind back from it.
    profile.SetSlotKindAndIds(kind - FirstEquipmentKind, option1, option2, option3);
    player->EquipItem(profile.SlotKind, true, true);
}

}  // namespace game
