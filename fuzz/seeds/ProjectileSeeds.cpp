// Seeds of the projectile template harness: a table with a plain shot, a beam with a looping variant
// list and a removed-at-once burst that emits the plain shot, and an empty table.
#include <cstdint>
#include <vector>

#include "fuzz/seeds/SeedSet.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/ProjectileTemplateWriter.h"

namespace {

// Fills in a neutral base record from two values: each effect index named here is -1, so the
// effects a seed uses are the ones its block sets afterwards. Fields not named here keep the
// defaults of the game's structs.
game::ProjectileTemplate Quiet(float speed, float lifetime) {
    game::ProjectileTemplate t;
    t.lifetime = lifetime;
    game::ProjectileStats& s = t.stats;
    s.speed = speed;
    s.scale = 1.0f;
    s.radius = 2.0f;
    s.impactEffect = s.hitEffect = s.expireEffect = s.bounceEffect = -1;
    s.explosionFillEffect = s.explosionInnerEffect = s.explosionRingEffect = s.trailEffect = s.launchEffect = -1;
    s.damage = 1.0f;
    return t;
}

}  // namespace

FUZZ_SEEDS(ProjectileTemplateFuzz) {
    game::ProjectileTemplate shot = Quiet(120.0f, 2.0f);
    shot.stats.bounces = 2;
    game::ProjectileTemplate beam = Quiet(0.0f, 1.0f);
    beam.stats.mode = 2;
    beam.stats.trailEffect = 3;
    beam.stats.trailCount = 1;
    beam.stats.trailInterval = 0.05f;
    game::ProjectileVariant step;
    step.delay = 0.2f;
    // The step takes a copy, so it must come after the beam's mode and trail are set; later
    // changes to beam.stats would not reach it.
    step.stats = beam.stats;
    // The list has one entry, so index 0 leads the step back to itself and closes the loop.
    step.nextIndex = 0;
    beam.variants = std::vector<game::ProjectileVariant>{step};
    game::ProjectileTemplate burst = Quiet(0.0f, -1.0f);
    burst.stats.emitCount = 6;
    // This is a position in the table below, where the plain shot is written first; reordering
    // that list would change what the burst emits.
    burst.stats.emitTemplate = 0;
    burst.stats.emitAngleStep = 1.0f;
    burst.stats.explosionRadius = 12;
    burst.stats.explosionRingEffect = 1;
    testsupport::DataFileWriter table;
    // The count goes in ahead of the records and must equal the number of templates the loop
    // writes.
    table.List(3);
    for (const game::ProjectileTemplate& t : {shot, beam, burst}) {
        testsupport::ProjectileTemplateWriter::Write(table.Fields(), t);
    }
    seeds.Add("shot-beam-burst", table.Payload());
    testsupport::DataFileWriter empty;
    empty.List(0);
    seeds.Add("empty", empty.Payload());
}
