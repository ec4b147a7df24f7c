#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/math/IntRect.h"
#include "framework/math/Vec2f.h"
#include "game/data/SightPoint.h"
#include "game/data/SubRecordA.h"
#include "game/data/TemplateElements.h"

namespace fw {
class QuadBatch;
}

namespace game {

class TemplateA;
class Weapon;

// One part of a featured actor: a sprite cut from a sheet of atlas set 4, placed relative to its
// parent by an offset and a rotation and animated by the clip its actor selects (every part keeps
// its own clips, indexed like the actor's, so one clip number moves all parts together). A part
// carries the weapons, emitters and sight points mounted on it; their world positions follow it.
// Parts are read with their actor and never changed; live actors work on clones. Emitters follow
// their part by address, so a part is never copied or moved (parts are held by pointer).
class TemplateTreeNode {
public:
    // The atlas set of the parts' sheets, and its sheet count.
    static constexpr std::int32_t SpriteSet = 4;
    static constexpr std::int32_t SheetCount = 7;
    // Roots are depth 0; a part deeper than MaxDepth - 1 is refused.
    static constexpr std::int32_t MaxDepth = 16;
    // Where a fixed part is posed.
    static constexpr fw::Vec2f RoomCentre{168.0f, 120.0f};

    std::string Name;
    std::vector<std::unique_ptr<TemplateTreeNode>> Children;
    std::vector<SubRecordA> Clips;
    std::vector<WeaponMount> Weapons;
    std::vector<BurstMount> Bursts;
    std::vector<SightPoint> SightPointsA;
    std::vector<SightPoint> SightPointsB;
    std::int32_t SheetIndex = 0;
    // The sprite on its sheet at frame 0, variant 0.
    fw::IntRect SourceRect;
    // Rotation and placement origin within the sprite, in pixels.
    fw::Vec2f Origin;
    float BaseRotation = 0.0f;
    // Relative to the parent, in the parent's rotated frame.
    fw::Vec2f LocalOffset;
    // Posed by the actor at the room centre with angle 0, and drawn without the second offset.
    bool Fixed = false;
    float WorldAngle = 0.0f;
    fw::Vec2f WorldPosition;
    std::int32_t Frame = 0;
    std::int32_t DrawOrder = 0;
    std::int32_t Depth = 0;
    std::int32_t CurrentClip = -1;
    float ClipAngle = 0.0f;
    fw::Vec2f ClipOffset;
    std::int32_t ClipFrame = 0;

    TemplateTreeNode() = default;
    TemplateTreeNode(const TemplateTreeNode&) = delete;
    TemplateTreeNode& operator=(const TemplateTreeNode&) = delete;

    // Fills the node and its subtree; weapons get the owner's reference. Bad data (a negative count,
    // a sheet outside set 4, a tree deeper than MaxDepth) is a DataFileError.
    void Read(fw::BinaryReader& reader, const TemplateA& owner);
    // A deep copy of the subtree for the new owner.
    std::unique_ptr<TemplateTreeNode> Clone(const TemplateA& newOwner) const;

    void EnsureTextures() const;
    // Selects the clip in the whole subtree; a part without that clip plays none.
    void PlayClip(std::int32_t clip);
    // Advances every part's current clip; true when any of them ended.
    bool UpdateClips(float dt);
    // World values of the subtree and its sight points from the parent's pose.
    void UpdateTransform(fw::Vec2f parentPosition, float parentAngle);
    // Draws this part only. Frames run along the sheet's row from the source rectangle, and each row
    // of frames is followed by two rows of variants.
    void Draw(fw::QuadBatch& batch, std::int32_t variant, fw::Vec2f firstOffset, fw::Vec2f secondOffset) const;

    std::int32_t CountDescendants() const;
    std::int32_t CountWeapons() const;
    std::int32_t CountBursts() const;
    std::int32_t CountSightPoints() const;
    // Stores the descendants from index on in pre-order, children at depth; answers the next free
    // index. The array must be large enough (IndexOutOfRangeError otherwise).
    std::int32_t FlattenInto(std::vector<TemplateTreeNode*>& array, std::int32_t index, std::int32_t depth);
    // Store this part's entries, then its children's; answer the next free index.
    std::int32_t CollectWeapons(std::vector<Weapon*>& array, std::int32_t index) const;
    std::int32_t CollectBursts(std::vector<EffectEmitter*>& array, std::int32_t index);
    std::int32_t CollectSightPoints(std::vector<SightPoint*>& array, std::int32_t index);

    // The sprite source for a frame and variant on a sheet of the given width.
    fw::IntRect FrameSource(std::int32_t textureWidth, std::int32_t frame, std::int32_t variant) const;

private:
    void Read(fw::BinaryReader& reader, const TemplateA& owner, std::int32_t depth);
    void ResetClipValues();
};

}  // namespace game
