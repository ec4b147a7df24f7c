/*
 * Loads, copies, animates and poses a tree of sprite parts, and lists its contents in flat arrays.
 * Operations handle the node itself and recurse into its children in list order, skipping null
 * children. PlayClip selects a clip, UpdateClips advances it and caches its values, and
 * UpdateTransform then turns those values into world poses, so it has to run after UpdateClips to
 * show the current step. The Count methods give the sizes that the arrays filled by FlattenInto
 * and the Collect methods need.
 */
#include "game/data/TemplateTreeNode.h"

#include <string>

#include "framework/base/Errors.h"
#include "game/data/DataFileError.h"
#include "game/data/ListCount.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/TemplateA.h"
#include "game/services/GeometryHelpers.h"

namespace game {
namespace {

// Checked write into an array that is never grown here: with size 3, index 2 is stored and index 3
// throws. The negative test comes first because a negative index cast to size_t would become a
// huge number.
template <typename Item>
void Store(std::vector<Item*>& array, std::int32_t index, Item* item) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size()) {
        throw fw::IndexOutOfRangeError("tree list index " + std::to_string(index) + " is not below " +
                                       std::to_string(array.size()));
    }
    array[static_cast<std::size_t>(index)] = item;
}

}  // namespace

void TemplateTreeNode::Read(fw::BinaryReader& reader, const TemplateA& owner) {
    Read(reader, owner, 0);
}

void TemplateTreeNode::Read(fw::BinaryReader& reader, const TemplateA& owner, std::int32_t depth) {
    Name = reader.ReadString();
    const std::string what = "part \"" + Name + "\"";
    // Checked after the name is read, so that the message can name the part, and before the
    // children, which bounds the recursion on bad data. Depth 15 is accepted and depth 16 throws.
    if (depth >= MaxDepth) {
        throw DataFileError(what + " lies deeper than the " + std::to_string(MaxDepth) + " levels a part tree may have");
    }
    SheetIndex = reader.ReadInt32();
    if (SheetIndex < 0 || SheetIndex >= SheetCount) {
        throw DataFileError(what + " names sheet " + std::to_string(SheetIndex) + ", not one of the " +
                            std::to_string(SheetCount) + " sheets of its set");
    }
    SourceRect.X = reader.ReadInt32();
    SourceRect.Y = reader.ReadInt32();
    SourceRect.Width = reader.ReadInt32();
    SourceRect.Height = reader.ReadInt32();
    Origin.X = reader.ReadSingle();
    Origin.Y = reader.ReadSingle();
    LocalOffset.X = reader.ReadSingle();
    LocalOffset.Y = reader.ReadSingle();
    BaseRotation = reader.ReadSingle();
    DrawOrder = reader.ReadInt32();
    Fixed = reader.ReadBoolean();
    // The weapons and emitters are given this node's address, so the node must stay where it is
    // from here on.
    Weapons = TemplateElements::ReadWeapons(reader, what, owner.GetOwnerRef(), this);
    Bursts = TemplateElements::ReadBursts(reader, what, nullptr, this);
    SightPointsA = TemplateElements::ReadSightPoints(reader, what, 0);
    SightPointsB = TemplateElements::ReadSightPoints(reader, what, 1);
    // Emptied first because the callback appends; the four lists above are replaced by assignment
    // instead.
    Children.clear();
    ReadList(reader, what + " child list", [&] {
        // The child is on the heap before it is read, so the address it hands to its own weapons
        // and emitters stays valid when the pointer moves into Children.
        auto child = std::make_unique<TemplateTreeNode>();
        child->Read(reader, owner, depth + 1);
        Children.push_back(std::move(child));
    });
    Clips.clear();
    ReadList(reader, what + " clip list", [&] { Clips.emplace_back().Read(reader); });
}

// Copies what Read loaded, but not the running state: the clone starts with no clip selected, a
// default pose and Depth 0 until FlattenInto sets it. Weapons and emitters are built again for the
// copy's address, so they follow the copy and not the source.
std::unique_ptr<TemplateTreeNode> TemplateTreeNode::Clone(const TemplateA& newOwner) const {
    auto copy = std::make_unique<TemplateTreeNode>();
    copy->Name = Name;
    copy->SheetIndex = SheetIndex;
    copy->SourceRect = SourceRect;
    copy->Origin = Origin;
    copy->LocalOffset = LocalOffset;
    copy->BaseRotation = BaseRotation;
    copy->DrawOrder = DrawOrder;
    copy->Fixed = Fixed;
    copy->Weapons = TemplateElements::CloneWeapons(Weapons, newOwner.GetOwnerRef(), copy.get());
    copy->Bursts = TemplateElements::CloneBursts(Bursts, nullptr, copy.get());
    copy->SightPointsA = TemplateElements::CloneSightPoints(SightPointsA);
    copy->SightPointsB = TemplateElements::CloneSightPoints(SightPointsB);
    copy->Children.reserve(Children.size());
    for (const auto& child : Children) {
        // A null child keeps its slot, so child indices match those of the source.
        copy->Children.push_back(child ? child->Clone(newOwner) : nullptr);
    }
    copy->Clips.reserve(Clips.size());
    for (const SubRecordA& clip : Clips) {
        copy->Clips.push_back(clip.Clone());
    }
    return copy;
}

void TemplateTreeNode::EnsureTextures() const {
    SpriteAtlasCatalog::Instance().EnsureTexture(SheetIndex, SpriteSet);
    for (const auto& child : Children) {
        if (child) {
            child->EnsureTextures();
        }
    }
}

void TemplateTreeNode::ResetClipValues() {
    ClipAngle = 0.0f;
    ClipOffset = fw::Vec2f::Zero;
    ClipFrame = 0;
}

void TemplateTreeNode::PlayClip(std::int32_t clip) {
    // The range is tested per part: with clip 3, a part that has two clips stops, while its child
    // with four clips still plays. A part that does start keeps its former cached values until the
    // next UpdateClips.
    if (clip >= 0 && static_cast<std::size_t>(clip) < Clips.size()) {
        CurrentClip = clip;
        Clips[static_cast<std::size_t>(clip)].Begin(0);
    } else {
        CurrentClip = -1;
        ResetClipValues();
    }
    for (const auto& child : Children) {
        if (child) {
            child->PlayClip(clip);
        }
    }
}

bool TemplateTreeNode::UpdateClips(float dt) {
    bool ended = false;
    if (CurrentClip >= 0 && static_cast<std::size_t>(CurrentClip) < Clips.size()) {
        SubRecordA& clip = Clips[static_cast<std::size_t>(CurrentClip)];
        ended = clip.Update(dt);
        // Cached in the node so that UpdateTransform needs no access to the clip.
        ClipAngle = clip.Angle;
        ClipOffset = clip.Position;
        ClipFrame = clip.Frame;
    } else {
        ResetClipValues();
    }
    for (const auto& child : Children) {
        // The child is updated whatever ended already holds; testing ended first would
        // short-circuit and freeze the remaining siblings for this step.
        if (child && child->UpdateClips(dt)) {
            ended = true;
        }
    }
    return ended;
}

void TemplateTreeNode::UpdateTransform(fw::Vec2f parentPosition, float parentAngle) {
    // The offset turns with the parent's angle, not with this part's own. With the parent at (100,
    // 50) and angle 0, a local offset of (10, 0) and a clip offset of (2, 0) give (112, 50).
    WorldPosition = parentPosition + GeometryHelpers::RotateVector(LocalOffset + ClipOffset, parentAngle);
    // Summed in double, so that the result is rounded to float only once.
    WorldAngle = static_cast<float>(static_cast<double>(parentAngle) + static_cast<double>(BaseRotation) +
                                    static_cast<double>(ClipAngle));
    Frame = ClipFrame;
    for (const auto& child : Children) {
        if (child) {
            // Passes on the pose just computed, so both world values must be set before this loop.
            child->UpdateTransform(WorldPosition, WorldAngle);
        }
    }
    for (std::vector<SightPoint>* list : {&SightPointsA, &SightPointsB}) {
        for (SightPoint& point : *list) {
            // Saved before the overwrite. A second call with an unchanged pose makes the previous
            // and current positions equal.
            point.PreviousWorldPosition = point.WorldPosition;
            point.WorldPosition = WorldPosition + GeometryHelpers::RotateVector(point.LocalPosition, WorldAngle);
        }
    }
}

// Leaves out the node itself: two children, one of which has a child of its own, give 3.
std::int32_t TemplateTreeNode::CountDescendants() const {
    std::int32_t count = 0;
    for (const auto& child : Children) {
        if (child) {
            count += 1 + child->CountDescendants();
        }
    }
    return count;
}

std::int32_t TemplateTreeNode::CountWeapons() const {
    std::int32_t count = 0;
    for (const WeaponMount& mount : Weapons) {
        // Mounts without a live weapon are left out here and in CollectWeapons; the two tests must
        // agree, or the array size would not match the entries stored.
        count += mount.Live ? 1 : 0;
    }
    for (const auto& child : Children) {
        count += child ? child->CountWeapons() : 0;
    }
    return count;
}

std::int32_t TemplateTreeNode::CountBursts() const {
    auto count = static_cast<std::int32_t>(Bursts.size());
    for (const auto& child : Children) {
        count += child ? child->CountBursts() : 0;
    }
    return count;
}

std::int32_t TemplateTreeNode::CountSightPoints() const {
    auto count = static_cast<std::int32_t>(SightPointsA.size() + SightPointsB.size());
    for (const auto& child : Children) {
        count += child ? child->CountSightPoints() : 0;
    }
    return count;
}

// The node itself is not stored. For children A (with a child A1) and B, index 0 and depth 1, the
// array becomes A, A1, B with depths 1, 2, 1, and the answer is 3.
std::int32_t TemplateTreeNode::FlattenInto(std::vector<TemplateTreeNode*>& array, std::int32_t index,
                                           std::int32_t depth) {
    for (const auto& child : Children) {
        if (child) {
            Store(array, index, child.get());
            child->Depth = depth;
            index = child->FlattenInto(array, index + 1, depth + 1);
        }
    }
    return index;
}

std::int32_t TemplateTreeNode::CollectWeapons(std::vector<Weapon*>& array, std::int32_t index) const {
    for (const WeaponMount& mount : Weapons) {
        if (mount.Live) {
            // Stores a plain pointer; the mount's shared pointer keeps the weapon alive.
            Store(array, index++, mount.Live.get());
        }
    }
    for (const auto& child : Children) {
        if (child) {
            index = child->CollectWeapons(array, index);
        }
    }
    return index;
}

std::int32_t TemplateTreeNode::CollectBursts(std::vector<EffectEmitter*>& array, std::int32_t index) {
    for (BurstMount& burst : Bursts) {
        // Points into the Bursts vector itself, so the entry is valid only until that vector is
        // replaced or reallocates.
        Store(array, index++, &burst.Emitter);
    }
    for (const auto& child : Children) {
        if (child) {
            index = child->CollectBursts(array, index);
        }
    }
    return index;
}

std::int32_t TemplateTreeNode::CollectSightPoints(std::vector<SightPoint*>& array, std::int32_t index) {
    // List A comes before list B within each part, and the stored addresses last only as long as
    // these vectors stay unchanged.
    for (std::vector<SightPoint>* list : {&SightPointsA, &SightPointsB}) {
        for (SightPoint& point : *list) {
            Store(array, index++, &point);
        }
    }
    for (const auto& child : Children) {
        if (child) {
            index = child->CollectSightPoints(array, index);
        }
    }
    return index;
}

}  // namespace game
