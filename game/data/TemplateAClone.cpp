/*
 * Makes a separate actor from an existing one, which serves as the pattern. Plain values are
 * copied one by one, while weapons, emitters, parts, clips and tracks go through their own clone
 * functions, so that playing the copy does not advance the source. Elements that refer to their
 * actor are tied to the copy as they are made. The derived lists are built last, from the finished
 * copy.
 */
#include "game/data/TemplateA.h"

namespace game {
namespace {

// Rows and tracks keep their order, empty rows included, because a row is looked up by clip
// number.
std::vector<std::vector<EventTrack>> CloneTrackTable(const std::vector<std::vector<EventTrack>>& table) {
    std::vector<std::vector<EventTrack>> copy;
    copy.reserve(table.size());
    for (const std::vector<EventTrack>& row : table) {
        std::vector<EventTrack>& rowCopy = copy.emplace_back();
        rowCopy.reserve(row.size());
        for (const EventTrack& track : row) {
            rowCopy.push_back(track.Clone());
        }
    }
    return copy;
}

}  // namespace

// Fields not named here keep their defaults, so a new record field has to be added by hand. The
// clip being played, the offset and the queue are not carried over; Reset sets them.
std::shared_ptr<TemplateA> TemplateA::Clone() const {
    auto copy = std::make_shared<TemplateA>();
    TemplateA& c = *copy;
    c.RecordId = RecordId;
    c.Name = Name;
    c.SpriteSheet = SpriteSheet;
    c.CategoryValue = CategoryValue;
    c.IconRect = IconRect;
    c.Extent1 = Extent1;
    c.Extent2 = Extent2;
    c.DeathDropFrames = DeathDropFrames;
    c.MaxHealth1 = MaxHealth1;
    c.MaxHealth2 = MaxHealth2;
    c.DropAmount = DropAmount;
    c.Material = Material;
    c.KnockbackProof1 = KnockbackProof1;
    c.KnockbackProof2 = KnockbackProof2;
    c.StartClip = StartClip;
    c.StunClip1 = StunClip1;
    c.StunClip2 = StunClip2;
    c.DyingClip = DyingClip;
    c.TransformClip = TransformClip;
    c.KnockbackDuration = KnockbackDuration;
    c.KnockbackSpeed = KnockbackSpeed;
    c.KnockbackEaseFamily = KnockbackEaseFamily;
    c.KnockbackEaseDirection = KnockbackEaseDirection;
    c.BounceFactor = BounceFactor;
    c.StunMarkOffset = StunMarkOffset;
    c.StunTime1 = StunTime1;
    c.StunTime2 = StunTime2;
    c.GlowOffset = GlowOffset;
    c.BodyBox = BodyBox;
    c.HitSound = HitSound;
    c.SpareValue = SpareValue;
    c.IconOffset = IconOffset;
    // Full first-form health without the selection factors, which a live Reset applies.
    c.Health = static_cast<float>(MaxHealth1);
    c.Dead = false;

    c.Weapons = TemplateElements::CloneWeapons(Weapons, c.GetOwnerRef(), nullptr);
    c.Bursts = TemplateElements::CloneBursts(Bursts, &c, nullptr);
    // The body's emitters follow the live actor.
    for (BurstMount& burst : c.Bursts) {
        // Takes the shared pointer itself, which is why the copy is created by make_shared before
        // its elements.
        burst.Emitter.SetAnchorActor(copy);
    }
    c.SightPointsA = TemplateElements::CloneSightPoints(SightPointsA);
    c.SightPointsB = TemplateElements::CloneSightPoints(SightPointsB);
    c.Parts.reserve(Parts.size());
    for (const auto& part : Parts) {
        // An empty slot stays empty, so the other parts keep their indices.
        c.Parts.push_back(part ? part->Clone(c) : nullptr);
    }
    c.Clips.reserve(Clips.size());
    for (const SubRecordA& clip : Clips) {
        c.Clips.push_back(clip.Clone());
    }
    c.WeaponTracks = CloneTrackTable(WeaponTracks);
    c.BurstTracks = CloneTrackTable(BurstTracks);
    c.SightTracks = CloneTrackTable(SightTracks);
    c.CueTracks = CloneTrackTable(CueTracks);
    c.TelegraphTracks.reserve(TelegraphTracks.size());
    for (const EventTrack& track : TelegraphTracks) {
        c.TelegraphTracks.push_back(track.Clone());
    }
    c.TargetAreas = TargetAreas;
    c.ThresholdTable1 = ThresholdTable1;
    c.ThresholdTable2 = ThresholdTable2;
    c.Cues.reserve(Cues.size());
    for (const SoundCue& cue : Cues) {
        // Built from number and name alone, so no sound in progress passes to the copy.
        c.Cues.emplace_back(cue.SoundNumber, cue.Name);
    }
    // Has to follow the lists above, since what it gathers must come from the copy's filled lists.
    c.BuildDerivedLists();
    return copy;
}

}  // namespace game
