/*
 * Goes through the regular actor records group by group and reports missing first frames, repeated
 * categories, ids past the end of their tables and unknown easing curves. Each test stands alone,
 * so one record can add several lines. The range of the category values is left to
 * DataValidator::Check; this pass only looks for repeats.
 */
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/core/EasingDispatcher.h"
#include "tools/contentgen/DataValidator.h"

namespace contentgen {
namespace {

// The test below treats the families as one unbroken range from Linear to Sine, so a curve
// numbered after Sine is refused until the upper limit moves.
constexpr std::int32_t FirstEasingFamily = game::EasingDispatcher::Linear;
constexpr std::int32_t LastEasingFamily = game::EasingDispatcher::Sine;
constexpr std::int32_t LastEasingDirection = game::EasingDispatcher::InOut;

// Negative ids mean "none" and pass. With 20 records, 19 passes and 20 is reported.
void CheckId(std::int32_t id, std::int32_t count, const std::string& what, std::vector<std::string>& problems) {
    if (id >= count) {
        problems.push_back(what + " " + std::to_string(id) + " of " + std::to_string(count));
    }
}

}  // namespace

std::vector<std::string> DataValidator::CheckRegular(const game::TemplateBDatabase& templatesB,
                                                     std::int32_t weaponCount, std::int32_t effectCount) {
    std::vector<std::string> problems;
    for (std::int32_t g = 0; g < game::TemplateBDatabase::GroupCount; ++g) {
        // Starts empty for each group, so two groups may use the same value.
        std::set<std::int32_t> categories;
        for (std::int32_t i = 0; i < templatesB.Count(g); ++i) {
            const game::TemplateB& r = templatesB.Get(g, i);
            const std::string record = "regular actor template " + std::to_string(g) + "/" + std::to_string(i);
            if (!r.HasAnimation(0)) {
                problems.push_back(record + " has no frame in animation slot 0");
            }
            // The insert fails on a value already seen, so the later record is the one named.
            // Together with the range test in Check this means that n records fill the slots 0 to
            // n-1 exactly once.
            if (!categories.insert(r.CategoryValue).second) {
                problems.push_back(record + " repeats category value " + std::to_string(r.CategoryValue));
            }
            CheckId(r.WeaponIdA, weaponCount, record + " names weapon", problems);
            CheckId(r.WeaponIdB, weaponCount, record + " names weapon", problems);
            for (const std::int32_t effect : {r.SmallDeathEffect, r.AreaEffect, r.AmbientEffect, r.TelegraphEffectA,
                                              r.TelegraphEffectB}) {
                CheckId(effect, effectCount, record + " names effect", problems);
            }
            // Family and direction are tested as a pair, since both numbers are needed to name a
            // curve; one line shows the two.
            if (r.KnockbackEasingFamily < FirstEasingFamily || r.KnockbackEasingFamily > LastEasingFamily ||
                r.KnockbackEasingDirection < 0 || r.KnockbackEasingDirection > LastEasingDirection) {
                problems.push_back(record + " eases its knockback by family " +
                                   std::to_string(r.KnockbackEasingFamily) + " direction " +
                                   std::to_string(r.KnockbackEasingDirection) + ", not a known curve");
            }
        }
    }
    return problems;
}

}  // namespace contentgen
