#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/math/Vec2f.h"
#include "game/data/SightPoint.h"
#include "game/world/EffectEmitter.h"
#include "game/world/OwnerRef.h"
#include "game/world/Weapon.h"

namespace game {

class TemplateTreeNode;

// A weapon as a featured actor's record places it on the body or on a part: the weapon template it
// fires, its name, its mount point and its starting aim, and the live weapon made from them for the
// record's owner. Clones make their live weapons again from these values. A weapon fires only while a
// shared pointer holds it, so the live weapon is shared.
struct WeaponMount {
    std::int32_t TemplateId = -1;
    std::string Name;
    fw::Vec2f Offset;
    float Angle = 0.0f;
    std::shared_ptr<Weapon> Live;
};

// An effect emitter of a featured actor with the name its record gives it.
struct BurstMount {
    std::string Name;
    EffectEmitter Emitter;
};

// The mounted elements that a featured actor's body and its parts share: weapons, effect emitters and
// sight points, read in the same layouts and copied the same way.
class TemplateElements {
public:
    TemplateElements() = delete;

    // A count, then per weapon: int32 template id, name, mount x and y, starting angle. The live
    // weapons belong to owner and are mounted on node, or on the owner's actor for the body (null node).
    static std::vector<WeaponMount> ReadWeapons(fw::BinaryReader& reader, const std::string& what, OwnerRef owner,
                                                const TemplateTreeNode* node);
    // A count, then per emitter: int32 effect type, interval, int32 count, name, offset x and y,
    // spread radius, angle, shake direction x and y, int32 shake strength and duration levels. The
    // emitters belong to owner and follow node when one is given.
    static std::vector<BurstMount> ReadBursts(fw::BinaryReader& reader, const std::string& what, const void* owner,
                                              const TemplateTreeNode* node);
    // A count, then per point: name, x, y, radius and, for kind 0 only, a flag.
    static std::vector<SightPoint> ReadSightPoints(fw::BinaryReader& reader, const std::string& what,
                                                   std::int32_t kind);

    static std::vector<WeaponMount> CloneWeapons(const std::vector<WeaponMount>& weapons, OwnerRef owner,
                                                 const TemplateTreeNode* node);
    // Same definitions, clocks at zero.
    static std::vector<BurstMount> CloneBursts(const std::vector<BurstMount>& bursts, const void* owner,
                                               const TemplateTreeNode* node);
    static std::vector<SightPoint> CloneSightPoints(const std::vector<SightPoint>& points);

private:
    static std::shared_ptr<Weapon> MakeWeapon(const WeaponMount& mount, OwnerRef owner, const TemplateTreeNode* node);
    static BurstMount MakeBurst(const BurstMount& definition, const void* owner, const TemplateTreeNode* node);
};

}  // namespace game
