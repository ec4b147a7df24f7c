// Seeds of the weapon template harness: weapon tables written by the content tools' writer, naming
// the harness's six projectiles and two effects.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seeds/SeedSet.h"
#include "game/data/WeaponTemplate.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/WeaponTemplateWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pairs each projectile index with a second number that runs one behind its position: {0, 1, 2}
// becomes {0, -1}, {1, 0}, {2, 1}. An empty list gives a group without entries.
game::WeaponShotGroup Group(std::int32_t aimMode, float delay, const std::vector<std::int32_t>& projectiles) {
    game::WeaponShotGroup group;
    group.AimMode = aimMode;
    group.Delay = delay;
    for (std::size_t k = 0; k < projectiles.size(); ++k) {
        group.Entries.push_back({projectiles[k], static_cast<std::int32_t>(k) - 1});
    }
    return group;
}

// Writes the record count and then the records in order, so a weapon's place in the vector is its
// index in the table. Every record gets the same label, and an empty vector leaves just a count of
// zero.
Bytes Table(const std::vector<game::WeaponTemplate>& records) {
    testsupport::DataFileWriter writer;
    writer.List(static_cast<std::int32_t>(records.size()));
    for (const game::WeaponTemplate& record : records) {
        testsupport::WeaponTemplateWriter::Write(writer.Fields(), record, "label");
    }
    return writer.Payload();
}

}  // namespace

FUZZ_SEEDS(WeaponTemplateFuzz) {
    // Has neither muzzle points nor shot groups, so it covers a record whose lists are left at
    // their defaults.
    game::WeaponTemplate bare;
    bare.Name = "bare";
    bare.Count = 25;
    bare.Amount = 5;
    bare.Interval = 0.5f;

    game::WeaponTemplate spread;
    spread.Name = "spread";
    spread.MuzzlePoints = {{6.0f, 0.0f}, {4.0f, -3.0f}, {4.0f, 3.0f}};
    spread.Groups = {Group(2, 0.25f, {0, 1, 2})};
    // Group sets the aim mode, delay and entries alone; the other fields are filled in after the
    // assignment, which replaces the whole list.
    spread.Groups[0].Spread = 0.3f;
    spread.Groups[0].EffectType = 1;
    spread.Groups[0].ShakeStrengthLevel = 1;
    spread.Groups[0].ShakeDurationLevel = 2;

    game::WeaponTemplate cycle;
    cycle.Name = "cycle";
    cycle.CyclePause = 1.0f;
    cycle.RepeatCount = 2;
    cycle.SweepSpeed = 2.0f;
    cycle.Oscillate = true;
    cycle.OscillationArc = 0.8f;
    cycle.SweepMirrorMode = 4;
    cycle.MuzzlePoints = {{3.0f, 4.0f}};
    // These groups name projectiles 3, 4, 5 and 2; with the 0, 1 and 2 of the spread weapon, the
    // table "three" refers to all six.
    cycle.Groups = {Group(5, 0.1f, {3}), Group(1, 0.2f, {4, 5}), Group(4, 0.3f, {2})};
    cycle.Groups[0].FixedAngle = 1.5f;

    // The four seeds grow from no records to three, so the simple tables stay apart from those
    // with nested lists.
    seeds.Add("empty", Table({}));
    seeds.Add("bare", Table({bare}));
    seeds.Add("three", Table({bare, spread, cycle}));
    // Regular actors 0/0, 0/1 and 1/0 carry weapons 0, 1 and 2: each of these fires a projectile
    // that releases another of them.
    seeds.Add("releasing", Table({cycle, spread, cycle}));
}
