#pragma once

#include <string>
#include <vector>

namespace game {
class ConstantTables;
class TemplateADatabase;
class TemplateBDatabase;
class WeaponTemplateDatabase;
}  // namespace game

namespace contentgen {

// Checks the references between the game's data tables over what they hold: each actor template's
// category value names a slot of its discovery array (0 up to its list's count), and the balance
// tables' weapon-template entries name weapon records (once any weapon record exists).
class DataValidator {
public:
    DataValidator() = delete;

    // One line per broken reference; empty when all hold.
    static std::vector<std::string> Check(const game::TemplateADatabase& templatesA,
                                          const game::TemplateBDatabase& templatesB,
                                          const game::WeaponTemplateDatabase& weapons,
                                          const game::ConstantTables& balance);

    // Loads the five data files of the bundle through the game's own loads and checks them. Raises the
    // first load error, or a runtime_error that lists every broken reference.
    static void CheckBundle(const std::string& bundleDir);
};

}  // namespace contentgen
