/*
 * Builds the weapons, effect emitters and sight points mounted on an actor's body or on one of its
 * parts, either from a binary stream or from an existing list. Reading and cloning meet in
 * MakeWeapon and MakeBurst, so a mounted weapon or emitter is set up the same way on both routes.
 * The caller supplies the owner and the node to mount on, and nothing is kept here between calls.
 */
#include "game/data/TemplateElements.h"

#include "game/data/ListCount.h"

namespace game {

std::shared_ptr<Weapon> TemplateElements::MakeWeapon(const WeaponMount& mount, OwnerRef owner,
                                                     const TemplateTreeNode* node) {
    // Reads the definition values only and ignores mount.Live, so both callers can pass an entry
    // whose live weapon is still null.
    auto weapon = std::make_shared<Weapon>(mount.TemplateId, mount.Name, owner, mount.Offset, mount.Angle);
    // A part's weapon follows its part; the body's follows the actor (a prototype, which no shared
    // pointer names, has no actor to follow and never fires).
    if (node != nullptr) {
        weapon->SetMountNode(node);
    } else {
        weapon->SetMountActor(owner.Reference());
    }
    return weapon;
}

BurstMount TemplateElements::MakeBurst(const BurstMount& definition, const void* owner, const TemplateTreeNode* node) {
    const EffectEmitter& e = definition.Emitter;
    // The emitter is constructed anew from its parameters instead of being copied, so the
    // definition's owner, anchor and clock stay behind. The owner comes from the argument.
    BurstMount burst{definition.Name, EffectEmitter(e.type, e.interval, e.count, e.offset, e.radius, e.angle,
                                                    e.shakePosition, e.shakeStrengthA, e.shakeStrengthB, owner)};
    // With a null node the emitter gets no anchor here, whereas a weapon is then mounted on the
    // actor.
    if (node != nullptr) {
        burst.Emitter.SetAnchorPart(node);
    }
    return burst;
}

std::vector<WeaponMount> TemplateElements::ReadWeapons(fw::BinaryReader& reader, const std::string& what,
                                                       OwnerRef owner, const TemplateTreeNode* node) {
    std::vector<WeaponMount> weapons;
    ReadList(reader, what + " weapon list", [&] {
        WeaponMount mount;
        mount.TemplateId = reader.ReadInt32();
        mount.Name = reader.ReadString();
        mount.Offset.X = reader.ReadSingle();
        mount.Offset.Y = reader.ReadSingle();
        mount.Angle = reader.ReadSingle();
        // Must follow the reads above, because MakeWeapon takes the id, name, offset and angle
        // from this entry.
        mount.Live = MakeWeapon(mount, owner, node);
        weapons.push_back(std::move(mount));
    });
    return weapons;
}

std::vector<BurstMount> TemplateElements::ReadBursts(fw::BinaryReader& reader, const std::string& what,
                                                     const void* owner, const TemplateTreeNode* node) {
    std::vector<BurstMount> bursts;
    ReadList(reader, what + " emitter list", [&] {
        // Each field is read in its own statement because C++ leaves the evaluation order of
        // function arguments open; reads placed inside the constructor call below could consume
        // the stream in the wrong order.
        const std::int32_t type = reader.ReadInt32();
        const float interval = reader.ReadSingle();
        const std::int32_t count = reader.ReadInt32();
        std::string name = reader.ReadString();
        fw::Vec2f offset;
        offset.X = reader.ReadSingle();
        offset.Y = reader.ReadSingle();
        const float radius = reader.ReadSingle();
        const float angle = reader.ReadSingle();
        fw::Vec2f shake;
        shake.X = reader.ReadSingle();
        shake.Y = reader.ReadSingle();
        const std::int32_t strength = reader.ReadInt32();
        const std::int32_t duration = reader.ReadInt32();
        // This intermediate emitter has no anchor; MakeBurst builds the stored one from it and
        // attaches the node.
        const BurstMount read{std::move(name), EffectEmitter(type, interval, count, offset, radius, angle, shake,
                                                             strength, duration, owner)};
        bursts.push_back(MakeBurst(read, owner, node));
    });
    return bursts;
}

std::vector<SightPoint> TemplateElements::ReadSightPoints(fw::BinaryReader& reader, const std::string& what,
                                                          std::int32_t kind) {
    std::vector<SightPoint> points;
    ReadList(reader, what + " sight point list", [&] {
        std::string name = reader.ReadString();
        const float x = reader.ReadSingle();
        const float y = reader.ReadSingle();
        const float radius = reader.ReadSingle();
        // For any other kind no byte may be consumed here, or every later field would be read from
        // a shifted position.
        const bool flag = kind == 0 ? reader.ReadBoolean() : false;
        points.emplace_back(std::move(name), x, y, radius, kind, flag);
    });
    return points;
}

std::vector<WeaponMount> TemplateElements::CloneWeapons(const std::vector<WeaponMount>& weapons, OwnerRef owner,
                                                        const TemplateTreeNode* node) {
    std::vector<WeaponMount> copy;
    copy.reserve(weapons.size());
    for (const WeaponMount& mount : weapons) {
        // Live starts as null and is made next, so the clone never shares a live weapon with its
        // source. The initializer depends on the member order of WeaponMount.
        WeaponMount clone{mount.TemplateId, mount.Name, mount.Offset, mount.Angle, nullptr};
        clone.Live = MakeWeapon(clone, owner, node);
        copy.push_back(std::move(clone));
    }
    return copy;
}

std::vector<BurstMount> TemplateElements::CloneBursts(const std::vector<BurstMount>& bursts, const void* owner,
                                                      const TemplateTreeNode* node) {
    std::vector<BurstMount> copy;
    copy.reserve(bursts.size());
    for (const BurstMount& burst : bursts) {
        copy.push_back(MakeBurst(burst, owner, node));
    }
    return copy;
}

std::vector<SightPoint> TemplateElements::CloneSightPoints(const std::vector<SightPoint>& points) {
    std::vector<SightPoint> copy;
    copy.reserve(points.size());
    for (const SightPoint& point : points) {
        // Needs neither owner nor node: a part's points are placed by the part itself, in
        // TemplateTreeNode::UpdateTransform.
        copy.push_back(point.Clone());
    }
    return copy;
}

}  // namespace game
