/*
 * Checks loaded projectile templates against the tables they refer to, so that a bad index or size
 * is reported as a DataFileError instead of surfacing later in play. CheckReferences makes two
 * passes: the first hands the stats of each record and of its variant steps to a RecordCheck, the
 * second follows chains of templates that are removed as they spawn. The second relies on the
 * indices the first has verified. Loading itself comes from OneListDatabase, and the effects,
 * actors and projectile templates must all be loaded before the check runs.
 */
#include "game/data/ProjectileTemplateDatabase.h"

#include <cmath>
#include <string>
#include <utility>

#include "game/core/ContentNames.h"
#include "game/data/DataFileError.h"
#include "game/data/EffectDatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/services/SmallSingletonC.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {

constexpr std::int32_t ScorchEffect = 101;

// Holds references to both tables, so it must not outlive them; CheckReferences makes one per
// record or step and drops it at once. The record text is the start of each error message.
class RecordCheck {
public:
    RecordCheck(const EffectDatabase& effects, const TemplateBDatabase& actors, std::string record)
        : effects_(effects), actors_(actors), record_(std::move(record)) {}

    // Stops at the first problem by throwing. The order matters: the effect indices are bounded
    // first, because the explosion checks further down fetch those effects.
    void Stats(const ProjectileStats& s, std::int32_t templateCount) const {
        for (const std::int32_t type : {s.impactEffect, s.hitEffect, s.expireEffect, s.bounceEffect, s.explosionFillEffect,
                                        s.explosionInnerEffect, s.explosionRingEffect, s.trailEffect, s.launchEffect}) {
            // Only the upper end is tested, since a negative type means no effect. With 50
            // effects, 49 and -1 pass and 50 fails.
            if (type >= effects_.Count()) {
                Fail("names effect " + std::to_string(type) + ", beyond the " + std::to_string(effects_.Count()) +
                     " effects");
            }
        }
        for (const std::int32_t sound : {s.removeSound0, s.removeSound1, s.removeSound2, s.stopSound, s.bounceSound,
                                         s.emitSound}) {
            // Sounds have no such "none" value: a negative one is refused as well.
            if (sound < 0 || sound >= SoundManager::EventCount) {
                Fail("plays sound " + std::to_string(sound) + ", outside 0.." + std::to_string(SoundManager::EventCount - 1));
            }
        }
        const auto entries = static_cast<std::int32_t>(SmallSingletonC::FreezeTable.size());
        for (const std::int32_t select : {s.removalSelectA, s.removalSelectB}) {
            if (select < 0 || select >= entries) {
                Fail("selects hit pause entry " + std::to_string(select) + ", outside 0.." + std::to_string(entries - 1));
            }
        }
        // The template index matters only if something is emitted, so a record with emitCount 0
        // may hold any value here.
        if (s.emitCount > 0 && (s.emitTemplate < 0 || s.emitTemplate >= templateCount)) {
            Fail("emits projectile template " + std::to_string(s.emitTemplate) + " of " + std::to_string(templateCount));
        }
        // The kind is tested before it is passed to Count, and the id last, against the size of
        // that kind's group.
        if (s.spawnActorCount > 0 &&
            (s.spawnActorKind < 0 || s.spawnActorKind >= TemplateBDatabase::GroupCount || s.spawnActorId < 0 ||
             s.spawnActorId >= actors_.Count(s.spawnActorKind))) {
            Fail("releases regular actor " + std::to_string(s.spawnActorKind) + "/" + std::to_string(s.spawnActorId) +
                 ", which does not exist");
        }
        const float size = s.CollisionRadius();
        // Moving projectiles may have radius 0. For the other modes, NaN and infinity are refused
        // along with 0.
        if (s.mode != ProjectileStats::Moving && !(std::isfinite(size) && size != 0.0f)) {
            Fail("is a ray or beam of collision radius 0");
        }
        if (s.explosionRadius >= 1) {
            for (const std::int32_t type : {s.explosionRingEffect, s.explosionInnerEffect}) {
                // Written as a negated "greater than" so that a NaN width or time fails too. The
                // ring and inner effects need both values, the fill effect below only a width.
                if (type >= 0 && !(FirstFrameWidth(type) > 0.0f && AnimationTime(type) > 0.0f)) {
                    Fail("explodes with effect " + std::to_string(type) + ", which has no frame width or no length");
                }
            }
            if (s.explosionFillEffect >= 0 && !(FirstFrameWidth(s.explosionFillEffect) > 0.0f)) {
                Fail("explodes with effect " + std::to_string(s.explosionFillEffect) + ", which has no frame width");
            }
            // ScorchEffect is a constant that the index loop above never saw, so its own bound is
            // tested before the effect is fetched; the table needs at least 102 effects.
            if (s.explosionScorches && !(ScorchEffect < effects_.Count() && FirstFrameWidth(ScorchEffect) > 0.0f)) {
                Fail("scorches the walls, but effect " + std::to_string(ScorchEffect) + " has no frame width");
            }
        }
    }

    [[noreturn]] void Fail(const std::string& problem) const { throw DataFileError(record_ + " " + problem); }

private:
    // Gives 0 when the first frame set is missing or empty, which the callers treat as a failure.
    // The type must already be known to be in range.
    float FirstFrameWidth(std::int32_t type) const {
        const Effect& effect = effects_.Get(type);
        return effect.frameSets.empty() || effect.frameSets.front().empty()
                   ? 0.0f
                   : static_cast<float>(effect.frameSets.front().front().Width);
    }
    // The time per frame times the frames of the first set: 8 frames of 0.05 give 0.4.
    float AnimationTime(std::int32_t type) const {
        const Effect& effect = effects_.Get(type);
        return effect.frameSets.empty() ? 0.0f : effect.frameTime * static_cast<float>(effect.frameSets.front().size());
    }

    const EffectDatabase& effects_;
    const TemplateBDatabase& actors_;
    std::string record_;
};

}  // namespace

ProjectileTemplateDatabase::ProjectileTemplateDatabase(RecordReader<ProjectileTemplate> readRecord)
    : OneListDatabase(ContentNames::ProjectileDataFile, "projectile template", std::move(readRecord)) {}

// Built on first use with the default reader, and empty until Load or Read fills it.
ProjectileTemplateDatabase& ProjectileTemplateDatabase::Instance() {
    static ProjectileTemplateDatabase instance;
    return instance;
}

void ProjectileTemplateDatabase::CheckReferences(const EffectDatabase& effects, const TemplateBDatabase& actors) const {
    const std::int32_t count = Count();
    for (std::int32_t i = 0; i < count; ++i) {
        const ProjectileTemplate& record = Get(i);
        const RecordCheck check(effects, actors, "projectile template " + std::to_string(i) + " \"" + record.name + "\"");
        check.Stats(record.stats, count);
        if (record.variants) {
            const auto steps = static_cast<std::int32_t>(record.variants->size());
            for (std::int32_t v = 0; v < steps; ++v) {
                const ProjectileVariant& variant = (*record.variants)[static_cast<std::size_t>(v)];
                const RecordCheck step(effects, actors,
                                       "projectile template " + std::to_string(i) + " \"" + record.name + "\" step " +
                                           std::to_string(v));
                step.Stats(variant.stats, count);
                // -1 is allowed as naming no next step; with 3 steps, -1 to 2 pass and 3 fails.
                if (variant.nextIndex < -1 || variant.nextIndex >= steps) {
                    step.Fail("continues with step " + std::to_string(variant.nextIndex) + " of " + std::to_string(steps));
                }
            }
        }
    }
    // A separate loop, because a chain may jump from template 0 to template 7, whose emitTemplate
    // is known to be in range only once the first loop has finished.
    for (std::int32_t i = 0; i < count; ++i) {
        const RecordCheck check(effects, actors, "projectile template " + std::to_string(i) + " \"" + Get(i).name + "\"");
        // A removed-at-once template's removal spawns its sub-projectiles at once; those that are
        // removed at once spawn theirs in turn.
        std::int32_t at = i;
        for (std::int32_t depth = 0; Get(at).lifetime < 0.0f && Get(at).stats.emitCount > 0; ++depth) {
            at = Get(at).stats.emitTemplate;
            // Catches a loop that returns to its start, such as 3 to 5 to 3. One that is entered
            // from outside, such as 0 to 1 to 2 to 1, never comes back to 0 and is ended by the
            // depth limit below.
            if (at == i) {
                check.Fail("emits itself through templates removed as they spawn");
            }
            // Depth is still 0 after the first hop, so with a limit of 4 four hops pass and the
            // fifth fails.
            if (depth >= MaxRemovalChain) {
                check.Fail("starts a chain of more than " + std::to_string(MaxRemovalChain) +
                           " templates removed as they spawn");
            }
        }
    }
}

}  // namespace game
