/*
 * Makes weapon records by formula from their number and writes them out as a table. Build settles
 * how many records there are and calls SampleWeapon for each number in rising order, so a record's
 * position in the vector is its number. Payload is a separate step that keeps the order of the
 * list it is given. Nothing is random or kept between calls, so equal counts give equal records.
 */
#include "tools/contentgen/SampleWeapons.h"

#include <algorithm>
#include <string>

#include "game/services/BalanceData.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/WeaponTemplateWriter.h"

namespace contentgen {

namespace {

// Five families of four weapons: a single shot, a spread, a burst of passes and a sweeping stream,
// each family a step stronger than the one before.
game::WeaponTemplate SampleWeapon(std::int32_t number, std::int32_t projectileCount, std::int32_t effectCount) {
    // Weapon 6 is family 1, style 2: Count 6 + 2 + 2 = 10, Amount 15, Interval 0.2 + 0.1 + 0.02 =
    // 0.32.
    const std::int32_t family = number / 4;
    const std::int32_t style = number % 4;
    game::WeaponTemplate weapon;
    weapon.Name = "weapon " + std::to_string(number);
    weapon.Count = 6 + 2 * family + style;
    weapon.Amount = 10 + 5 * family;
    weapon.Interval = 0.2f + 0.05f * static_cast<float>(style) + 0.02f * static_cast<float>(family);
    // The cap takes hold from number 358 here, and from 258 for the group's sound below.
    weapon.EquipSound = std::min(400 + number, SampleWeapons::LastSound);
    weapon.MuzzlePoints = {{6.0f, 0.0f}, {4.0f, -3.0f}, {4.0f, 3.0f}};
    const auto shot = [&](std::int32_t k, std::int32_t point) {
        // Wraps round the projectile table, so projectileCount must be above zero, which Build
        // checks first. With 12 projectiles, weapon 19's second shot (k = 1) takes 20 % 12 = 8.
        return game::WeaponShotEntry{(number + k) % projectileCount, point};
    };
    game::WeaponShotGroup group;
    group.AimMode = style == 3 ? 1 : 0;
    group.Delay = weapon.Interval;
    group.SoundNumber = std::min(500 + number, SampleWeapons::LastSound);
    group.EffectType = effectCount > 0 ? number % effectCount : -1;
    group.ShakeStrengthLevel = family > 2 ? 1 : 0;
    group.ShakeDurationLevel = family > 2 ? 1 : 0;
    switch (style) {
        case 0:
            group.Entries = {shot(0, 0)};
            break;
        case 1:
            group.Entries = {shot(0, 0), shot(0, 1), shot(0, 2)};
            group.Spread = 0.2f;
            break;
        case 2:
            group.Entries = {shot(0, 0)};
            weapon.CyclePause = 0.6f;
            weapon.RepeatCount = 3;
            break;
        default:
            // Point -1 is no index into MuzzlePoints, unlike the 0 to 2 of the other styles.
            group.Entries = {shot(0, -1), shot(1, -1)};
            weapon.SweepSpeed = 2.0f;
            weapon.Oscillate = true;
            weapon.OscillationArc = 0.8f;
            break;
    }
    weapon.Groups = {group};
    if (style == 2) {
        // Copied once the group is complete, so both passes fire the same entry with the same
        // sound; only the delay and the effect differ.
        game::WeaponShotGroup second = group;
        second.Delay = 0.08f;
        second.EffectType = -1;
        weapon.Groups.push_back(second);
    }
    return weapon;
}

}  // namespace

std::vector<game::WeaponTemplate> SampleWeapons::Build(std::int32_t projectileCount, std::int32_t effectCount) {
    std::vector<game::WeaponTemplate> weapons;
    if (projectileCount <= 0) {
        return weapons;
    }
    const auto& table = game::BalanceData::WeaponTemplateTable;
    // The table's entries are record numbers, so the count is the largest plus one: a largest
    // entry of 19 gives 20 records, including numbers the table skips.
    const std::int32_t count = *std::max_element(table.begin(), table.end()) + 1;
    for (std::int32_t number = 0; number < count; ++number) {
        weapons.push_back(SampleWeapon(number, projectileCount, effectCount));
    }
    return weapons;
}

std::vector<std::uint8_t> SampleWeapons::Payload(const std::vector<game::WeaponTemplate>& records) {
    testsupport::DataFileWriter writer;
    writer.List(static_cast<std::int32_t>(records.size()));
    for (const game::WeaponTemplate& record : records) {
        testsupport::WeaponTemplateWriter::Write(writer.Fields(), record, record.Name);
    }
    return writer.Payload();
}

}  // namespace contentgen
