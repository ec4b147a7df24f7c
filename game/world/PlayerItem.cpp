/*
 * Equips the player's weapon and keeps charges and gauge in line with it. An item index or
 * template id becomes a new Weapon, whose template then supplies the charge count, gauge value and
 * display numbers. The weapon must therefore be replaced before the profile's Level and Gauge are
 * set, and the display is refreshed last. The queries at the end read the current weapon, profile
 * or input device.
 */
#include <algorithm>
#include <span>

#include "game/data/WeaponTemplate.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/interface/UiManager.h"
#include "game/services/ConstantTables.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SoundManager.h"
#include "game/world/Player.h"
#include "game/world/Weapon.h"

namespace game {

namespace {

constexpr std::int32_t NoTemplate = -1;
// Under run flag 44 every charge fired costs this much of the run's money.
constexpr std::int32_t PaidChargeCost = 200;

// An index outside the table gives NoTemplate; the table entry itself is checked later, in
// MakeWeapon.
std::int32_t TemplateIdOfItem(std::int32_t itemIndex) {
    const std::span<const std::int32_t> table = ConstantTables::Instance().GetWeaponTemplateTable();
    if (itemIndex < 0 || itemIndex >= static_cast<std::int32_t>(table.size())) {
        return NoTemplate;
    }
    return table[static_cast<std::size_t>(itemIndex)];
}

}  // namespace

// Null when the weapon has no valid template, which callers must handle. The weapon itself must
// exist.
const WeaponTemplate* Player::ItemTemplate() const {
    const std::int32_t id = weapon->TemplateId();
    const WeaponTemplateDatabase& templates = WeaponTemplateDatabase::Instance();
    return id >= 0 && id < templates.Count() ? &templates.Get(id) : nullptr;
}

// Ids past the end and all negative ids become -1, so a weapon object is made even when there is
// no template for it.
void Player::MakeWeapon(std::int32_t templateId) {
    if (templateId >= WeaponTemplateDatabase::Instance().Count()) {
        templateId = NoTemplate;
    }
    weapon = std::make_shared<Weapon>(std::max(templateId, NoTemplate), OwnerRef());
}

float Player::GaugeThreshold() const { return PlayerProfile::Instance().GetGaugeThreshold(this); }

void Player::ClampGauge() {
    PlayerProfile& profile = PlayerProfile::Instance();
    // The lower bound is applied last, so a negative threshold still gives 0, where std::clamp
    // would need ordered bounds.
    profile.Gauge = std::max(std::min(profile.Gauge, GaugeThreshold()), 0.0f);
}

// Charges are either refilled from the new template, capped by money under run flag 44, or carried
// over unchanged.
void Player::EquipItem(std::int32_t newItemIndex, bool resetCharges, bool announce) {
    itemIndex = newItemIndex;
    MakeWeapon(TemplateIdOfItem(newItemIndex));
    PlayerProfile& profile = PlayerProfile::Instance();
    if (resetCharges) {
        profile.SetLevel(0);
        profile.SetLevel(ItemPrimaryValue());
    } else if (profile.HasRunFlag44()) {
        // Lowers the charges to what both currencies can pay for, without spending anything: 150
        // and 500 make 650, which covers 3, so 5 charges become 3 while 2 stay 2. The 64-bit sum
        // avoids overflow.
        const std::int64_t affordable = (std::int64_t{profile.BonusCurrency} + profile.Currency) / PaidChargeCost;
        profile.SetLevel(static_cast<std::int32_t>(std::min<std::int64_t>(profile.Level, affordable)));
    } else {
        profile.SetLevel(profile.Level);
    }
    ClampGauge();
    RefreshItemHud(announce);
}

// Takes the template id directly and leaves itemIndex as it was.
void Player::EquipItemById(std::int32_t templateId) {
    MakeWeapon(templateId);
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.SetLevel(ItemPrimaryValue());
    // Can lower the gauge but not raise it, unlike RefillCharges, which sets it to the template's
    // value before clamping.
    profile.Gauge = std::min(profile.Gauge, ItemScaledValue());
    ClampGauge();
    RefreshItemHud(true);
}

void Player::RefillCharges() {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.SetLevel(ItemPrimaryValue());
    profile.Gauge = ItemScaledValue();
    ClampGauge();
    RefreshItemHud(true);
}

void Player::RefreshItemHud(bool announce) {
    if (announce) {
        if (const WeaponTemplate* item = ItemTemplate()) {
            SoundManager::Instance().Play(item->EquipSound);
        }
    }
    // Runs without a template too, in which case the three values are 0.
    UiManager::Instance().ResetWeaponDisplay(announce, ItemPrimaryValue(), ItemSecondaryValue(), ItemScaledValue());
}

std::int32_t Player::ItemPrimaryValue() const {
    const WeaponTemplate* item = ItemTemplate();
    return item != nullptr ? item->GetScaledCount() : 0;
}

std::int32_t Player::ItemSecondaryValue() const {
    const WeaponTemplate* item = ItemTemplate();
    return item != nullptr ? item->GetScaledAmount() : 0;
}

float Player::ItemScaledValue() const {
    const WeaponTemplate* item = ItemTemplate();
    return item != nullptr ? item->GetScaledInterval() : 0.0f;
}

float Player::ItemChargeFraction() const {
    const float period = weapon->CyclePeriod();
    // Written as a negation so that NaN is caught along with zero and negative periods; such a
    // weapon counts as fully charged. Otherwise a timer of 0.5 over a period of 2 gives 0.25.
    if (!(period > 0.0f)) {
        return 1.0f;
    }
    return std::clamp(weapon->CycleTimer() / period, 0.0f, 1.0f);
}

std::int32_t Player::WeaponSlotIndex() const { return weapon->GroupIndex(); }

bool Player::IsAutoFireItem() {
    // Goes by the profile's SlotKind, not by itemIndex or the weapon held.
    const std::int32_t item = PlayerProfile::Instance().SlotKind;
    return std::find(AutoFireItems.begin(), AutoFireItems.end(), item) != AutoFireItems.end();
}

bool Player::IsTouchPlay() { return InputBindings::Instance().GetActiveDeviceFlag(); }

bool Player::IsTouchPlayAlt() { return IsTouchPlay(); }

}  // namespace game
