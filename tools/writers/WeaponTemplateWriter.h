#pragma once

#include <string>

#include "framework/base/BinaryWriter.h"
#include "game/data/WeaponTemplate.h"

namespace testsupport {

// Writes weapon template records field by field in the layout WeaponTemplate::Read reads, from a
// record's own fields (the derived ones are not stored). A record without groups is written with a
// group count of 0, a group without entries with an entry count of 0. label fills the two texts the
// layout carries and the game drops.
class WeaponTemplateWriter {
public:
    WeaponTemplateWriter() = delete;

    static void Write(fw::BinaryWriter& writer, const game::WeaponTemplate& record, const std::string& label = "");
    static void WriteGroup(fw::BinaryWriter& writer, const game::WeaponShotGroup& group, const std::string& label = "");
};

}  // namespace testsupport
