/*
 * Loads a bundle's five data tables and gathers each reference that doesn't resolve as one line of
 * text. CheckBundle drives it: LoadBundle reads the files into fresh tables, Check covers
 * categories, sounds and the balance table, and the lines of CheckFeatured and CheckRegular are
 * appended. Problems are raised together at the end, so one run shows them all, while a load error
 * stops the run before any check.
 */
#include "tools/contentgen/DataValidator.h"

#include <cstdint>
#include <stdexcept>

#include "game/services/ConstantTables.h"
#include "game/services/SoundManager.h"
#include "tools/contentgen/BundleRootScope.h"

namespace contentgen {

namespace {

// The upper bound is the size of the record's own list: with three records, 0 to 2 pass and 3 is
// reported as outside 0..2.
void CheckCategory(std::int32_t value, std::int32_t count, const std::string& record,
                   std::vector<std::string>& problems) {
    if (value < 0 || value >= count) {
        problems.push_back(record + " has category value " + std::to_string(value) + ", outside 0.." +
                           std::to_string(count - 1));
    }
}

// There is no value for "no sound" here: a -1 is reported like a number past the end of the table.
void CheckSound(std::int32_t sound, const std::string& record, std::vector<std::string>& problems) {
    if (sound < 0 || sound >= game::SoundManager::EventCount) {
        problems.push_back(record + " plays sound " + std::to_string(sound) + ", outside 0.." +
                           std::to_string(game::SoundManager::EventCount - 1));
    }
}

}  // namespace

std::vector<std::string> DataValidator::Check(const game::TemplateADatabase& templatesA,
                                              const game::TemplateBDatabase& templatesB,
                                              const game::WeaponTemplateDatabase& weapons,
                                              const game::ConstantTables& balance) {
    std::vector<std::string> problems;
    for (std::int32_t i = 0; i < templatesA.Count(); ++i) {
        CheckCategory(templatesA.Get(i).CategoryValue, templatesA.Count(),
                      "featured actor template " + std::to_string(i), problems);
    }
    // Each group is measured against its own count, so a value that passes in a large group can
    // fail in a smaller one.
    for (std::int32_t g = 0; g < game::TemplateBDatabase::GroupCount; ++g) {
        for (std::int32_t i = 0; i < templatesB.Count(g); ++i) {
            CheckCategory(templatesB.Get(g, i).CategoryValue, templatesB.Count(g),
                          "regular actor template " + std::to_string(g) + "/" + std::to_string(i), problems);
        }
    }
    for (std::int32_t i = 0; i < weapons.Count(); ++i) {
        const game::WeaponTemplate& weapon = weapons.Get(i);
        CheckSound(weapon.EquipSound, "weapon template " + std::to_string(i), problems);
        for (std::size_t g = 0; g < weapon.Groups.size(); ++g) {
            CheckSound(weapon.Groups[g].SoundNumber, "weapon template " + std::to_string(i) + " group " + std::to_string(g),
                       problems);
        }
    }
    // Without weapon records every entry would be out of range, so the table is skipped. With ten
    // records, 9 passes, while 10 and -1 are reported.
    if (weapons.Count() > 0) {
        const auto table = balance.GetWeaponTemplateTable();
        for (std::size_t w = 0; w < table.size(); ++w) {
            if (table[w] < 0 || table[w] >= weapons.Count()) {
                problems.push_back("weapon " + std::to_string(w) + " names weapon template " +
                                   std::to_string(table[w]) + " of " + std::to_string(weapons.Count()));
            }
        }
    }
    return problems;
}

std::unique_ptr<DataValidator::Tables> DataValidator::LoadBundle(const std::string& bundleDir) {
    // Must stay alive across the loads below; its destructor puts the previous root back even when
    // one of them throws.
    const BundleRootScope root(bundleDir);
    auto tables = std::make_unique<Tables>();
    tables->effects.Load();
    tables->projectiles.Load();
    tables->weapons.Load();
    tables->templatesB.Load();
    // Takes the effects and the regular actors as arguments, so it has to wait until both are
    // loaded and can't directly follow the projectiles' own load.
    tables->projectiles.CheckReferences(tables->effects, tables->templatesB);
    tables->templatesA.Load();
    return tables;
}

void DataValidator::CheckBundle(const std::string& bundleDir) {
    const std::unique_ptr<Tables> tables = LoadBundle(bundleDir);
    // The balance tables get value-initialized profile facts, so no player profile is needed. The
    // temporary lives until Check returns, which is long enough because only strings are kept.
    std::vector<std::string> problems =
        Check(tables->templatesA, tables->templatesB, tables->weapons,
              game::ConstantTables([] { return game::ConstantTables::ProfileFacts{}; }));
    for (std::string& problem : CheckFeatured(tables->templatesA, tables->weapons.Count(), tables->effects.Count())) {
        problems.push_back(std::move(problem));
    }
    for (std::string& problem : CheckRegular(tables->templatesB, tables->weapons.Count(), tables->effects.Count())) {
        problems.push_back(std::move(problem));
    }
    if (!problems.empty()) {
        std::string message = "the data tables hold broken references:";
        for (const std::string& problem : problems) {
            message += "\n  " + problem;
        }
        throw std::runtime_error(message);
    }
}

}  // namespace contentgen
