// The featured actor's clip playing: starting and advancing clips, posing the body and its parts,
// clip targets, the reset to life and the element operations the manager asks for.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "game/data/TemplateA.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"

namespace game {
namespace {

constexpr std::int32_t RecordWithBonus = 6;

// A table may have fewer rows than there are clips; a missing row has nothing to rewind.
void ResetRow(std::vector<std::vector<EventTrack>>& table, std::size_t c) {
    if (c < table.size()) {
        for (EventTrack& track : table[c]) {
            track.Reset(0);
        }
    }
}

// The health bonus of the difficulty selections: record 6 once it has been defeated, then the health
// mode.
float ApplySelectionScaling(float m, std::int32_t recordId) {
    // The factors multiply: record 6 with both its bonus and health mode 2 gets 1.5 * 2 = 3 times
    // its health. Reset and ScaledMaxHealth share this function, so starting health and the
    // maximum it is measured against stay in step.
    const PlayerProfile& profile = PlayerProfile::Instance();
    const std::vector<std::int32_t>& found = profile.DiscoveryTemplates;
    // The size is checked before the entry is read, so a shorter list simply gives no bonus.
    if (recordId == RecordWithBonus && found.size() > static_cast<std::size_t>(RecordWithBonus) &&
        found[static_cast<std::size_t>(RecordWithBonus)] == 2) {
        m *= 1.5f;
    }
    if (profile.OptionSelection3 == 1) {
        m *= 1.5f;
    } else if (profile.OptionSelection3 == 2) {
        m *= 2.0f;
    }
    return m;
}

// A random point of the area; an area without width or height gives its corner on that axis.
fw::Vec2f PointInside(const fw::IntRect& area) {
    RandomSource& random = RandomSource::Instance();
    // The far edge is left out: X 100 with width 50 gives 100 to 149.
    const std::int32_t dx = random.NextBelow(std::max(area.Width, 0));
    const std::int32_t dy = random.NextBelow(std::max(area.Height, 0));
    return {static_cast<float>(area.X + dx), static_cast<float>(area.Y + dy)};
}

// Left and top edges belong to the area, right and bottom ones do not, so a point on the border of
// two touching areas lies in just one.
bool Contains(const fw::IntRect& area, fw::Vec2f p) {
    return static_cast<float>(area.X) <= p.X && p.X < static_cast<float>(area.X) + static_cast<float>(area.Width) &&
           static_cast<float>(area.Y) <= p.Y && p.Y < static_cast<float>(area.Y) + static_cast<float>(area.Height);
}

// Squared distances order the same way as real ones, which is all the nearest-area sort needs.
float CentreDistanceSquared(const fw::IntRect& area, fw::Vec2f p) {
    const fw::Vec2f centre{static_cast<float>(area.X) + static_cast<float>(area.Width) / 2.0f,
                           static_cast<float>(area.Y) + static_cast<float>(area.Height) / 2.0f};
    return fw::Vec2f::DistanceSquared(centre, p);
}

}  // namespace

// Guards the indexing of Clips; -1 is the usual number for no clip.
bool TemplateA::IsValidClip(std::int32_t clip) const noexcept {
    return clip >= 0 && static_cast<std::size_t>(clip) < Clips.size();
}

// Checked against the track list's own size, which may differ from that of Clips.
bool TemplateA::IsTelegraphed(std::int32_t clip) const {
    return clip >= 0 && static_cast<std::size_t>(clip) < TelegraphTracks.size() &&
           TelegraphTracks[static_cast<std::size_t>(clip)].HasKeys();
}

// The form picks the base value, so health percentages in ChooseNextClip are measured against the
// current form's maximum.
float TemplateA::ScaledMaxHealth() const {
    const float m = static_cast<float>(SecondForm ? MaxHealth2 : MaxHealth1);
    return PlayerProfile::Instance().SelectionsActive ? ApplySelectionScaling(m, RecordId) : m;
}

// Any number outside the record stops playback and is stored as -1. The parts are given the number
// as passed, so they switch together with the body.
void TemplateA::PlayClip(std::int32_t c) {
    const bool valid = IsValidClip(c);
    if (valid) {
        CurrentClip = c;
        Clips[static_cast<std::size_t>(c)].Begin(0);
    } else {
        CurrentClip = -1;
        ClipAngle = 0.0f;
        ClipPosition = fw::Vec2f::Zero;
    }
    for (const auto& part : Parts) {
        if (part) {
            part->PlayClip(c);
        }
    }
    if (valid) {
        const auto row = static_cast<std::size_t>(c);
        // Rewinds this clip's event tracks; otherwise a clip played again would go on from where
        // its tracks had stopped.
        ResetRow(WeaponTracks, row);
        ResetRow(BurstTracks, row);
        ResetRow(SightTracks, row);
        ResetRow(CueTracks, row);
        if (row < TelegraphTracks.size()) {
            TelegraphTracks[row].Reset(0);
        }
    }
    // A step of zero poses the body, parts and sight points on the new clip's start right away
    // instead of one update later.
    AdvanceClip(0.0f);
}

// Reports an end as soon as the body's clip or one part's clip has ended. The loop does not stop
// at the first such part, because the others must still advance.
bool TemplateA::AdvanceClip(float dt) {
    bool ended = false;
    if (IsValidClip(CurrentClip)) {
        SubRecordA& clip = Clips[static_cast<std::size_t>(CurrentClip)];
        ended = clip.Update(dt);
        ClipAngle = clip.Angle;
        ClipPosition = clip.Position;
    } else {
        ClipAngle = 0.0f;
        ClipPosition = fw::Vec2f::Zero;
    }
    for (const auto& part : Parts) {
        if (part && part->UpdateClips(dt)) {
            ended = true;
        }
    }
    UpdatePose();
    return ended;
}

// Position and Angle are set first, since the parts and sight points below are placed from them.
void TemplateA::UpdatePose() {
    Position = Offset + ClipPosition;
    Angle = ClipAngle;
    for (const auto& part : Parts) {
        if (!part) {
            continue;
        }
        if (part->Fixed) {
            part->UpdateTransform(TemplateTreeNode::RoomCentre, 0.0f);
        } else {
            part->UpdateTransform(Position, Angle);
        }
    }
    for (std::vector<SightPoint>* list : {&SightPointsA, &SightPointsB}) {
        for (SightPoint& point : *list) {
            // Saved before the new position is written: the swept contact test needs both ends of
            // the movement. Each call shifts the pair, so a second call without movement makes
            // them equal.
            point.PreviousWorldPosition = point.WorldPosition;
            point.WorldPosition = Position + GeometryHelpers::RotateVector(point.LocalPosition, Angle);
        }
    }
}

// Gives the clip's plain start when useMode is false. Modes 1 to 3 use the current Offset or one
// axis of the player's position; modes 4 to 6 draw a point in one of the clip's areas, so two
// calls can give different points.
fw::Vec2f TemplateA::ComputeClipTarget(std::int32_t c, fw::Vec2f playerPosition, bool useMode) {
    if (!IsValidClip(c)) {
        return fw::Vec2f::Zero;
    }
    const SubRecordA& clip = Clips[static_cast<std::size_t>(c)];
    const fw::Vec2f base = clip.StartPosition();
    const std::int32_t mode = clip.ApproachMode;
    if (!useMode || mode <= 0 || mode > 6) {
        return base;
    }
    switch (mode) {
        case 1:
            return Offset;
        case 2:
            return {base.X, playerPosition.Y};
        case 3:
            return {playerPosition.X, base.Y};
        default:
            break;
    }
    const std::int32_t rowIndex = clip.AreaIndex;
    // A clip without a usable area row falls back to its plain start.
    if (rowIndex < 0 || static_cast<std::size_t>(rowIndex) >= TargetAreas.size() ||
        TargetAreas[static_cast<std::size_t>(rowIndex)].empty()) {
        return base;
    }
    std::vector<fw::IntRect>& row = TargetAreas[static_cast<std::size_t>(rowIndex)];
    const auto length = static_cast<std::int32_t>(row.size());
    RandomSource& random = RandomSource::Instance();
    if (mode == 4) {
        std::int32_t outside = 0;
        for (const fw::IntRect& area : row) {
            outside += Contains(area, playerPosition) ? 0 : 1;
        }
        // With the player inside all of them, every area is allowed again.
        if (outside == 0) {
            return PointInside(row[static_cast<std::size_t>(random.NextBelow(length))]);
        }
        // Counts down over the areas without the player. With three areas and the player in the
        // second, a draw of 1 makes k 2: the first area lowers it to 1, the second is skipped and
        // the third is taken.
        std::int32_t k = random.NextBelow(outside) + 1;
        for (const fw::IntRect& area : row) {
            if (!Contains(area, playerPosition) && --k == 0) {
                return PointInside(area);
            }
        }
        return base;
    }
    // Sorts the actor's own row in place, so the new order stays for later calls.
    if (mode == 5) {
        // An exchange sort moving each area back past the farther ones: equal distances keep their order.
        for (std::size_t i = 1; i < row.size(); ++i) {
            for (std::size_t j = i; j > 0 && CentreDistanceSquared(row[j], playerPosition) <
                                                 CentreDistanceSquared(row[j - 1], playerPosition);
                 --j) {
                std::swap(row[j], row[j - 1]);
            }
        }
        return PointInside(row.front());
    }
    std::int32_t j = random.NextBelow(length);
    // Avoids the same area twice running by stepping to the next one, wrapping round: after index
    // 2 of 3, another 2 becomes 0. A row with a single area still repeats.
    if (rowIndex == LastAreaRow && j == LastAreaIndex) {
        j = (j + 1) % length;
    }
    LastAreaRow = rowIndex;
    LastAreaIndex = j;
    return PointInside(row[static_cast<std::size_t>(j)]);
}

void TemplateA::ResetAllWeapons() {
    for (Weapon* weapon : AllWeapons) {
        if (weapon != nullptr) {
            weapon->Reset();
        }
    }
}

void TemplateA::StopSounds() {
    for (SoundCue& cue : Cues) {
        cue.Stop();
    }
}

void TemplateA::ValidateSounds() {
    for (SoundCue& cue : Cues) {
        cue.ForgetIfFinished();
    }
}

// With live false the actor is left at zero health; the clip and the counters are reset either
// way.
void TemplateA::Reset(bool live, Room* /*room*/, std::int32_t /*keep*/) {
    Health = 0.0f;
    if (live) {
        PlayerProfile& profile = PlayerProfile::Instance();
        Health = static_cast<float>(MaxHealth1);
        if (profile.SelectionsActive) {
            if (profile.OptionSelection2 == 1) {
                DropAmount /= 2;
            } else if (profile.OptionSelection2 == 2) {
                DropAmount = 0;
            }
            Health = ApplySelectionScaling(Health, RecordId);
            if (profile.OptionSelection3 == 2) {
                // Gives a time from 1 up to 4.
                SummonTime = RandomSource::Instance().NextFloat() * 3.0f + 1.0f;
            }
        }
        if (profile.IsRunFlagHeld(7)) {
            // Only the current health is cut, not the maximum: 1000 doubled to 2000 starts at
            // 1800, so the threshold tables see 90 percent.
            Health *= 0.9f;
        }
    }
    // Cleared before PlayClip, which already poses the actor from it.
    Offset = fw::Vec2f::Zero;
    PlayClip(StartClip >= 0 ? StartClip : 0);
    QueuedClip = -1;
    // With no last clip and ChainActive false, the next weighted draw excludes only the
    // telegraphed clips.
    LastChosenClip = -1;
    ChoicesWithoutTelegraph = 0;
    ChainClip = -1;
    ChainRemaining = 0;
    RepeatRemaining = 0;
    RepeatValue = 0;
    VulnerableTime = 0.0f;
    ShakeTime = 0.0f;
    ShakeOffset = fw::Vec2f::Zero;
    MarkTime = 0.0f;
    ChillTime = 0.0f;
    MarkFrame = 0;
    MarkClock = 0.0f;
    MarkFlip = false;
    SmokeClock = 0.0f;
    ChillClock = 0.0f;
    ChillFrame = 0;
    SecondForm = false;
    HitAnotherActor = false;
    LastAreaRow = -1;
    LastAreaIndex = -1;
    ChainActive = false;
}

}  // namespace game
