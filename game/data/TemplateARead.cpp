/*
 * Fills a template from its binary record and then builds flat lists of pointers into what was
 * read. The values have no tags, so the order of the reads is the file format and must not change.
 * The derived lists come last because they point into the vectors and compare clip numbers read
 * near the end. A bad sheet or sound number throws midway and leaves the template partly filled.
 */
#include <algorithm>
#include <string>

#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/DataFileError.h"
#include "game/data/ListCount.h"
#include "game/data/TemplateA.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

// A count of rows, then per row a count of event tracks.
std::vector<std::vector<EventTrack>> ReadTrackTable(fw::BinaryReader& reader, const std::string& what) {
    std::vector<std::vector<EventTrack>> table;
    ReadList(reader, what, [&] {
        std::vector<EventTrack>& row = table.emplace_back();
        ReadList(reader, what + " row", [&] { row.emplace_back().Read(reader); });
    });
    return table;
}

void CheckSound(std::int32_t number, const std::string& what) {
    // Valid numbers run from 0 to EventCount - 1; checking here makes a bad one fail at load and
    // name its record.
    if (number < 0 || number >= SoundManager::EventCount) {
        throw DataFileError(what + " names sound " + std::to_string(number) + ", not one of the " +
                            std::to_string(SoundManager::EventCount) + " sounds");
    }
}

fw::Vec2f ReadVec2(fw::BinaryReader& reader) {
    // Separate statements fix the order of the reads: x first, then y.
    const float x = reader.ReadSingle();
    const float y = reader.ReadSingle();
    return {x, y};
}

}  // namespace

OwnerRef TemplateA::GetOwnerRef() const {
    // A record that hasn't been read has a negative id and yields an owner of no kind.
    if (RecordId < 0) {
        return {OwnerRef::KindNone, -1};
    }
    // If no shared_ptr manages this template, lock() gives null, and the reference carries just
    // the kind and id. The cast is needed because a const method gets a pointer to const.
    return {OwnerKind, RecordId, std::const_pointer_cast<RoomActor>(weak_from_this().lock())};
}

void TemplateA::Read(fw::BinaryReader& reader, std::int32_t index) {
    // Set before anything else, since GetOwnerRef, used for the weapons below, returns no owner
    // while the id is negative.
    RecordId = index;
    Name = reader.ReadString();
    const std::string what = "featured actor \"" + Name + "\"";
    SpriteSheet = reader.ReadInt32();
    if (SpriteSheet < 0 || SpriteSheet >= TemplateTreeNode::SheetCount) {
        throw DataFileError(what + " names sheet " + std::to_string(SpriteSheet) + ", not one of the " +
                            std::to_string(TemplateTreeNode::SheetCount) + " sheets of its set");
    }
    CategoryValue = reader.ReadInt32();
    IconRect.X = reader.ReadInt32();
    IconRect.Y = reader.ReadInt32();
    IconRect.Width = reader.ReadInt32();
    IconRect.Height = reader.ReadInt32();
    Extent1 = ReadVec2(reader);
    DeathDropFrames = reader.ReadInt32();
    MaxHealth1 = reader.ReadInt32();
    MaxHealth2 = reader.ReadInt32();
    DropAmount = reader.ReadInt32();
    Material = reader.ReadInt32();
    KnockbackProof1 = reader.ReadBoolean();
    KnockbackProof2 = reader.ReadBoolean();
    KnockbackDuration = reader.ReadSingle();
    KnockbackSpeed = reader.ReadSingle();
    KnockbackEaseFamily = reader.ReadInt32();
    KnockbackEaseDirection = reader.ReadInt32();
    BounceFactor = reader.ReadSingle();
    StunMarkOffset = ReadVec2(reader);
    StunTime1 = reader.ReadSingle();
    StunTime2 = reader.ReadSingle();
    GlowOffset = ReadVec2(reader);

    Weapons = TemplateElements::ReadWeapons(reader, what, GetOwnerRef(), nullptr);
    Bursts = TemplateElements::ReadBursts(reader, what, this, nullptr);
    SightPointsA = TemplateElements::ReadSightPoints(reader, what, 0);
    SightPointsB = TemplateElements::ReadSightPoints(reader, what, 1);
    // Read into locals first: the order in which constructor arguments in parentheses are
    // evaluated is unspecified, so reading inside the call could swap the values.
    const float boxX = reader.ReadSingle();
    const float boxY = reader.ReadSingle();
    const float boxWidth = reader.ReadSingle();
    const float boxHeight = reader.ReadSingle();
    BodyBox = CollisionBox(boxX, boxY, boxWidth, boxHeight);

    Parts.clear();
    ReadList(reader, what + " part list", [&] {
        // Each part has its own allocation, so its address holds while Parts grows and AllParts
        // can point to it.
        auto part = std::make_unique<TemplateTreeNode>();
        part->Read(reader, *this);
        Parts.push_back(std::move(part));
    });
    Clips.clear();
    ReadList(reader, what + " clip list", [&] { Clips.emplace_back().Read(reader); });
    ReadTracksAndTables(reader, what);

    StartClip = reader.ReadInt32();
    DyingClip = reader.ReadInt32();
    StunClip1 = reader.ReadInt32();
    StunClip2 = reader.ReadInt32();
    TransformClip = reader.ReadInt32();
    // The second extent is stored y first.
    Extent2.Y = reader.ReadSingle();
    Extent2.X = reader.ReadSingle();
    Cues.clear();
    ReadList(reader, what + " sound cue list", [&] {
        std::string name = reader.ReadString();
        const std::int32_t number = reader.ReadInt32();
        // The check uses the name in its message, so it has to come before the name is moved into
        // the cue.
        CheckSound(number, what + " cue \"" + name + "\"");
        Cues.emplace_back(number, std::move(name));
    });
    HitSound = reader.ReadInt32();
    CheckSound(HitSound, what + " hit sound");
    SpareValue = reader.ReadInt32();
    IconOffset.X = reader.ReadInt32();
    IconOffset.Y = reader.ReadInt32();

    BuildDerivedLists();
}

void TemplateA::ReadTracksAndTables(fw::BinaryReader& reader, const std::string& what) {
    WeaponTracks = ReadTrackTable(reader, what + " weapon track table");
    BurstTracks = ReadTrackTable(reader, what + " emitter track table");
    // One row per clip and one track per sight point; IsSightActive returns false for a clip whose
    // row length differs from AllSightPoints.
    SightTracks = ReadTrackTable(reader, what + " sight track table");
    CueTracks = ReadTrackTable(reader, what + " cue track table");
    TelegraphTracks.clear();
    ReadList(reader, what + " telegraph track list", [&] { TelegraphTracks.emplace_back().Read(reader); });
    TargetAreas.clear();
    ReadList(reader, what + " target area table", [&] {
        std::vector<fw::IntRect>& row = TargetAreas.emplace_back();
        ReadList(reader, what + " target area row", [&] {
            fw::IntRect& area = row.emplace_back();
            // A false flag means no numbers follow. The rectangle added above stays in the row, so
            // later areas keep their column.
            if (reader.ReadBoolean()) {
                area.X = reader.ReadInt32();
                area.Y = reader.ReadInt32();
                area.Width = reader.ReadInt32();
                area.Height = reader.ReadInt32();
            }
        });
    });
    ThresholdTable1.clear();
    ReadList(reader, what + " first threshold table", [&] { ThresholdTable1.emplace_back().Read(reader); });
    ThresholdTable2.clear();
    ReadList(reader, what + " second threshold table", [&] { ThresholdTable2.emplace_back().Read(reader); });
}

// Counts first, then fills lists of exactly that size, the template's own elements before those of
// its parts. The pointers refer to elements inside vectors, so call this again after Weapons,
// Bursts, the sight points or Parts change.
void TemplateA::BuildDerivedLists() {
    std::int32_t weaponCount = 0;
    std::int32_t burstCount = static_cast<std::int32_t>(Bursts.size());
    std::int32_t pointCount = static_cast<std::int32_t>(SightPointsA.size() + SightPointsB.size());
    std::int32_t partCount = 0;
    for (const WeaponMount& mount : Weapons) {
        // Mounts without a live weapon are left out here and in the fill below; the two tests must
        // agree or the list would have the wrong size.
        weaponCount += mount.Live ? 1 : 0;
    }
    for (const auto& part : Parts) {
        if (part) {
            weaponCount += part->CountWeapons();
            burstCount += part->CountBursts();
            pointCount += part->CountSightPoints();
            partCount += 1 + part->CountDescendants();
        }
    }

    AllWeapons.assign(static_cast<std::size_t>(weaponCount), nullptr);
    std::int32_t index = 0;
    for (const WeaponMount& mount : Weapons) {
        if (mount.Live) {
            AllWeapons[static_cast<std::size_t>(index++)] = mount.Live.get();
        }
    }
    for (const auto& part : Parts) {
        // Each part returns the next free index. With two own weapons and a part holding three,
        // the part receives 2 and returns 5.
        index = part ? part->CollectWeapons(AllWeapons, index) : index;
    }

    AllBursts.assign(static_cast<std::size_t>(burstCount), nullptr);
    index = 0;
    for (BurstMount& burst : Bursts) {
        AllBursts[static_cast<std::size_t>(index++)] = &burst.Emitter;
    }
    for (const auto& part : Parts) {
        index = part ? part->CollectBursts(AllBursts, index) : index;
    }

    AllSightPoints.assign(static_cast<std::size_t>(pointCount), nullptr);
    index = 0;
    // The A points come before the B points, and those of the parts follow.
    for (std::vector<SightPoint>* list : {&SightPointsA, &SightPointsB}) {
        for (SightPoint& point : *list) {
            AllSightPoints[static_cast<std::size_t>(index++)] = &point;
        }
    }
    for (const auto& part : Parts) {
        index = part ? part->CollectSightPoints(AllSightPoints, index) : index;
    }

    AllParts.assign(static_cast<std::size_t>(partCount), nullptr);
    index = 0;
    for (const auto& part : Parts) {
        if (part) {
            AllParts[static_cast<std::size_t>(index)] = part.get();
            // Every root goes before its descendants, which start at the next index with depth 1.
            // A root with two descendants fills 0 to 2, and the next root gets 3.
            part->Depth = 0;
            index = part->FlattenInto(AllParts, index + 1, 1);
        }
    }

    // Sorting a copy leaves AllParts in tree order. The sort is stable, so parts with equal
    // DrawOrder keep that order: 2, 1, 2 becomes second, first, third.
    PartsInDrawOrder = AllParts;
    std::stable_sort(PartsInDrawOrder.begin(), PartsInDrawOrder.end(),
                     [](const TemplateTreeNode* a, const TemplateTreeNode* b) { return a->DrawOrder < b->DrawOrder; });

    RegularClips.clear();
    for (std::int32_t c = 0; c < static_cast<std::int32_t>(Clips.size()); ++c) {
        // A role set to -1 matches no clip, as c starts at 0.
        const bool special = c == StartClip || c == StunClip1 || c == StunClip2 || c == DyingClip || c == TransformClip;
        // Clips with a negative LinkValue are left out too, even if they have no special role.
        if (!special && Clips[static_cast<std::size_t>(c)].LinkValue >= 0) {
            RegularClips.push_back(c);
        }
    }
}

// Needed before drawing: Draw skips a sheet's frames without any error while its texture is not
// loaded.
void TemplateA::EnsureSprites() {
    SpriteAtlasCatalog::Instance().EnsureTexture(SpriteSheet, SpriteSet);
    for (const auto& part : Parts) {
        if (part) {
            part->EnsureTextures();
        }
    }
}

}  // namespace game
