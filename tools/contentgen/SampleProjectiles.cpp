/*
 * Builds eight sample projectile templates and serialises them. Base fills in the common values,
 * and Build then changes what sets each kind apart: bounces, physics, turning, ray and beam modes,
 * or emission. A template's number sets its sprite, effects and sound, and also matches its place
 * in the list, which matters because one template refers to another by index.
 */
#include "tools/contentgen/SampleProjectiles.h"

#include <string>

#include "tools/writers/DataFileWriter.h"
#include "tools/writers/ProjectileTemplateWriter.h"

namespace contentgen {

namespace {

// The shard's place in the list that Build returns. The burst emits by this index, so adding a
// record before the shard means changing it.
constexpr std::int32_t Shard = 6;

game::ProjectileTemplate Base(const std::string& name, std::int32_t number, std::int32_t effectCount) {
    // Wraps effect numbers into the available range. With five effects, template 4 gets 4, 0 and 1
    // for impact, hit and expiry; with no effects each becomes -1, which also avoids a division by
    // zero.
    const auto effect = [effectCount](std::int32_t k) { return effectCount > 0 ? k % effectCount : -1; };
    game::ProjectileTemplate t;
    t.name = name;
    t.lifetime = 2.0f;
    game::ProjectileStats& s = t.stats;
    s.speed = 180.0f;
    s.scale = 1.0f;
    s.radius = 3.0f;
    s.textureIndex = 0;
    // Sprites are 8 texels wide in one row, so template 7 starts at x 56. The origin below is the
    // middle of the square.
    s.sourceRect = {number * 8, 240, 8, 8};
    s.origin = {4.0f, 4.0f};
    s.impactEffect = effect(number);
    s.hitEffect = effect(number + 1);
    s.expireEffect = effect(number + 2);
    s.bounceEffect = -1;
    s.explosionFillEffect = s.explosionInnerEffect = s.explosionRingEffect = -1;
    s.trailEffect = -1;
    s.launchEffect = -1;
    s.removeSound0 = 600 + number;
    s.damage = 1.0f;
    s.reflectedDamage = 2.0f;
    s.knockback = 60.0f;
    s.knockbackTime = 0.2f;
    s.strikeResponse = 2;
    s.emitTemplate = -1;
    return t;
}

}  // namespace

std::vector<game::ProjectileTemplate> SampleProjectiles::Build(std::int32_t effectCount) {
    std::vector<game::ProjectileTemplate> records;
    records.push_back(Base("needle", 0, effectCount));

    game::ProjectileTemplate bouncer = Base("bouncer", 1, effectCount);
    bouncer.stats.bounces = 3;
    bouncer.stats.bounceJitter = 0.2f;
    bouncer.stats.speed = 140.0f;
    records.push_back(bouncer);

    game::ProjectileTemplate lob = Base("lob", 2, effectCount);
    lob.stats.physics = true;
    lob.stats.acceleration = 300.0f;
    lob.stats.drag = 0.5f;
    lob.stats.bounceRestitution = 0.5f;
    lob.stats.bounces = 1;
    records.push_back(lob);

    game::ProjectileTemplate curl = Base("curl", 3, effectCount);
    curl.stats.turnRate = 2.0f;
    curl.stats.randomTurnSign = true;
    curl.stats.turnFlipPeriod = 0.6f;
    game::ProjectileVariant faster;
    faster.delay = 0.5f;
    faster.keepDirection = true;
    // Taken after the curl's turning values are set, so the variant inherits them along with the
    // base values. The lines below then override speed, turn rate and scale for the variant alone.
    faster.stats = curl.stats;
    faster.stats.speed = 80.0f;
    faster.stats.turnRate = 0.0f;
    faster.stats.scale = 0.0f;
    curl.variants = std::vector<game::ProjectileVariant>{faster};
    records.push_back(curl);

    game::ProjectileTemplate ray = Base("ray", 4, effectCount);
    ray.lifetime = 0.3f;
    ray.stats.mode = game::ProjectileStats::Ray;
    ray.stats.speed = 0.0f;
    ray.stats.strikeResponse = 0;
    records.push_back(ray);

    game::ProjectileTemplate beam = Base("beam", 5, effectCount);
    beam.lifetime = 0.5f;
    beam.stats.mode = game::ProjectileStats::Beam;
    beam.stats.speed = 0.0f;
    beam.stats.bounces = 1;
    beam.stats.strikeResponse = 0;
    records.push_back(beam);

    game::ProjectileTemplate shard = Base("shard", Shard, effectCount);
    shard.lifetime = 0.6f;
    shard.stats.speed = 220.0f;
    shard.stats.acceleration = -200.0f;
    shard.stats.strikeResponse = 1;
    records.push_back(shard);

    game::ProjectileTemplate burst = Base("burst", 7, effectCount);
    burst.lifetime = -1.0f;
    burst.stats.emitCount = 8;
    burst.stats.emitTemplate = Shard;
    // An eighth of a full turn in radians, so the eight emitted shards add up to a whole circle.
    // Change the count and the step together.
    burst.stats.emitAngleStep = 0.7853982f;
    burst.stats.explosionRadius = 16;
    burst.stats.damage = 2.0f;
    records.push_back(burst);
    return records;
}

std::vector<std::uint8_t> SampleProjectiles::Payload(const std::vector<game::ProjectileTemplate>& records) {
    testsupport::DataFileWriter writer;
    // The count goes in ahead of the records, which follow in list order so that the index held by
    // the burst still points at the shard.
    writer.List(static_cast<std::int32_t>(records.size()));
    for (const game::ProjectileTemplate& record : records) {
        testsupport::ProjectileTemplateWriter::Write(writer.Fields(), record);
    }
    return writer.Payload();
}

}  // namespace contentgen
