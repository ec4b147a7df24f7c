#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "framework/math/Vec2f.h"
#include "game/data/EventTrack.h"
#include "game/data/SightPoint.h"
#include "game/data/SoundCue.h"
#include "game/data/SubRecordA.h"
#include "game/data/TemplateElements.h"
#include "game/data/TemplateTreeNode.h"
#include "game/data/TemplateValueTable.h"
#include "game/world/CollisionBox.h"
#include "game/world/OwnerRef.h"

namespace game {

// The featured actor (a room's large foe): a body with a tree of parts, weapons, effect emitters,
// sight points and sound cues, all driven by clips and per-clip event tracks. Its database holds the
// prototypes read from the data file; rooms keep clones, which are the live actors. Elements point
// at their actor and parts by address, so an actor is never copied or moved.
class TemplateA {
public:
    // Owner kind of the actor's weapons and shots.
    static constexpr std::int32_t OwnerKind = 4;
    // The atlas set of the actor's sheets; its icon lies on sheet IconSheet of set IconSet.
    static constexpr std::int32_t SpriteSet = TemplateTreeNode::SpriteSet;
    static constexpr std::int32_t IconSheet = 14;
    static constexpr std::int32_t IconSet = 3;

    // Definition: read from the file and copied by Clone.
    std::string Name;
    std::vector<std::unique_ptr<TemplateTreeNode>> Parts;
    std::vector<SubRecordA> Clips;
    std::vector<WeaponMount> Weapons;
    // Per clip, one track per entry of AllWeapons: when that weapon fires during the clip. The other
    // tables and the telegraph tracks are per clip in the same way.
    std::vector<std::vector<EventTrack>> WeaponTracks;
    std::vector<BurstMount> Bursts;
    std::vector<std::vector<EventTrack>> BurstTracks;
    std::vector<SightPoint> SightPointsA;
    std::vector<SightPoint> SightPointsB;
    std::vector<std::vector<EventTrack>> SightTracks;
    // A clip whose telegraph track has keys is telegraphed.
    std::vector<EventTrack> TelegraphTracks;
    // Per clip, rectangles in room units from which its movement target is chosen; an entry the
    // file marks absent is the zero rectangle.
    std::vector<std::vector<fw::IntRect>> TargetAreas;
    std::vector<SoundCue> Cues;
    std::vector<std::vector<EventTrack>> CueTracks;
    std::vector<TemplateValueTable> ThresholdTable1;
    std::vector<TemplateValueTable> ThresholdTable2;
    std::int32_t RecordId = -1;
    fw::IntRect IconRect;
    std::int32_t SpriteSheet = 0;
    // Picks the actor manager's discovery array and draw pass; orders the profile's discovery array.
    std::int32_t CategoryValue = 0;
    fw::Vec2f Extent1;
    // While the dying clip's frame is below this, the dying actor keeps dropping pickups.
    std::int32_t DeathDropFrames = 0;
    fw::Vec2f Extent2;
    CollisionBox BodyBox;
    std::int32_t HitSound = 0;
    // Kept with the record; the behaviour does not use it.
    std::int32_t SpareValue = 0;
    std::int32_t StartClip = -1;
    std::int32_t StunClip1 = -1;
    std::int32_t StunClip2 = -1;
    std::int32_t DyingClip = -1;
    // -1: the actor has no second form.
    std::int32_t TransformClip = -1;
    std::int32_t MaxHealth1 = 9;
    std::int32_t MaxHealth2 = 9;
    std::int32_t Material = 0;
    std::int32_t DropAmount = 0;
    bool KnockbackProof1 = false;
    bool KnockbackProof2 = false;
    float KnockbackDuration = 0.8f;
    float KnockbackSpeed = 700.0f;
    std::int32_t KnockbackEaseFamily = 9;
    std::int32_t KnockbackEaseDirection = 1;
    float BounceFactor = 0.5f;
    fw::Vec2f StunMarkOffset;
    float StunTime1 = 3.0f;
    float StunTime2 = 3.0f;
    fw::Vec2f GlowOffset;
    fw::IntPoint2 IconOffset;

    // Derived after reading and after cloning.
    // Every part in pre-order, each with its depth (roots 0).
    std::vector<TemplateTreeNode*> AllParts;
    // AllParts sorted by draw order; equal values keep their pre-order.
    std::vector<TemplateTreeNode*> PartsInDrawOrder;
    // The body's, then each root part's subtree's.
    std::vector<Weapon*> AllWeapons;
    std::vector<EffectEmitter*> AllBursts;
    // Sight points A, then B, then the parts'.
    std::vector<SightPoint*> AllSightPoints;
    // Ascending clip numbers that are none of the five special clips and whose link value is 0 or more.
    std::vector<std::int32_t> RegularClips;

    // Run-time state.
    float Health = 0.0f;
    bool Dead = false;

    TemplateA() = default;
    TemplateA(const TemplateA&) = delete;
    TemplateA& operator=(const TemplateA&) = delete;

    // Reads the record at position index of its file; index becomes the record id. Bad data is a
    // DataFileError naming the record (or the reader's end-of-data error).
    void Read(fw::BinaryReader& reader, std::int32_t index);
    // A live actor that shares nothing mutable with this one, at full first-form health.
    std::shared_ptr<TemplateA> Clone() const;
    // Loads the actor's sheet and its parts' sheets.
    void EnsureTextures() const;
    // {OwnerKind, record id, this}; a negative id gives no owner kind and id -1.
    game::OwnerRef OwnerRef() const noexcept;

    const std::string& GetName() const noexcept { return Name; }
    const std::vector<SightPoint*>& GetSightPoints() const noexcept { return AllSightPoints; }

private:
    void ReadTracksAndTables(fw::BinaryReader& reader, const std::string& what);
    void BuildDerivedLists();
};

}  // namespace game
