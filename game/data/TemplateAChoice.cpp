// The featured actor's clip decision: the death sequence's drops, repeats, the stun clip, the next
// clip's choice from the health-threshold tables, the approach to its start and following the player.
#include <cstddef>

#include "game/core/EasingCurves.h"
#include "game/data/TemplateA.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"

namespace game {
namespace {

// DecideClip pays at most one drop per call, however large dt is.
constexpr float DeathDropInterval = 0.05f;
// DropPickups reads an amount of 0 or less as whatever is left in DropAmount.
constexpr std::int32_t RemainingDrops = 0;
// Has to stay equal to SpecialAmount in the contact code: DropPickups launches the special kind
// only when this exact number is still unspent at its end.
constexpr std::int32_t SpecialDrop = 2147483647;
constexpr std::int32_t DoubleDropOption = 30;
// Choices in a row without a telegraph after which a telegraphed slot is always taken.
constexpr std::int32_t TelegraphDrought = 7;
// Measured after the axis filter, so on a one-axis clip only the distance along that axis counts.
constexpr float FollowDeadZone = 8.0f;

// The weight, chain and repeat lists of a table entry may be shorter than its clip list; a missing
// value reads as zero.
template <typename T>
T At(const std::vector<T>& values, std::size_t i) {
    return i < values.size() ? values[i] : T{};
}

// One weighted slot's share: the step down to the next cumulative weight (to 0 for the last slot).
float SlotSize(const std::vector<float>& weights, std::size_t i) {
    // Weights {100, 60, 25} give shares of 40, 35 and 25.
    return At(weights, i) - (i + 1 < weights.size() ? weights[i + 1] : 0.0f);
}

// Modes 1 and 4 upward let a clip begin wherever the actor has got to. For modes 2 and 3
// RunApproach keeps the shift on one axis only, and for 0 and below it drops the shift.
bool UsesOwnPosition(std::int32_t approachMode) { return approachMode == 1 || approachMode >= 4; }

}  // namespace

// Returns true only when the dying sequence has ended and playback was stopped. Otherwise a queued
// clip comes first, with its repeats and then its approach; without one the actor repeats its stun
// clip, chooses anew when the clip has ended, or follows the player.
bool TemplateA::DecideClip(fw::Vec2f playerPosition, float dt, bool ended) {
    const std::int32_t c = CurrentClip;
    // Without a dying clip (or with one the record does not have) a defeated actor has stopped
    // playback, which stands for the dying clip.
    const bool dying = IsValidClip(DyingClip) ? c == DyingClip : c < 0 && Health <= 0.0f;
    if (dying) {
        const std::int32_t frame = IsValidClip(c) ? Clips[static_cast<std::size_t>(c)].CurrentFrame() : 0;
        if (frame < DeathDropFrames) {
            DeathDropClock += dt;
            if (DeathDropClock >= DeathDropInterval) {
                // Subtracting keeps the remainder: with steps of 0.03 the clock reads 0.03, then
                // 0.06, which drops once and leaves 0.01. Setting it to 0 would slow the rate.
                DeathDropClock -= DeathDropInterval;
                DropPickups(1, fw::Vec2f::Zero);
            }
        } else if (!Dead) {
            // Set before paying out, so the final drops happen once although the dying clip may
            // run on for more calls.
            Dead = true;
            // Must come before the special drops. It spends DropAmount, and while any of that is
            // left a special call would pay ordinary kinds out of it and no longer match the
            // special amount.
            DropPickups(RemainingDrops, fw::Vec2f::Zero);
            const PlayerProfile& profile = PlayerProfile::Instance();
            const std::span<const std::int32_t> table = ConstantTables::Instance().GetSmallTableE();
            std::int32_t n = profile.GameMode >= 0 && static_cast<std::size_t>(profile.GameMode) < table.size()
                                 ? table[static_cast<std::size_t>(profile.GameMode)]
                                 : 0;
            if (profile.IsOptionActive(DoubleDropOption)) {
                n *= 2;
            }
            for (std::int32_t i = 0; i < n; ++i) {
                DropPickups(SpecialDrop, fw::Vec2f::Zero);
            }
        }
        if (ended) {
            PlayClip(-1);
            return true;
        }
    }

    const std::int32_t q = QueuedClip;
    if (q >= 0 && q != c) {
        // The approach clock stands still while repeats remain. A count of 2 restarts the current
        // clip at its next two ends, and RunApproach starts on the call after that.
        if (RepeatRemaining > 0) {
            if (ended) {
                --RepeatRemaining;
                PlayClip(c);
            }
            return false;
        }
        RunApproach(playerPosition, dt, ended);
        return false;
    }

    const std::int32_t stunClip = SecondForm ? StunClip2 : StunClip1;
    // The stun clip loops until StunTime runs out. The check for a number of 0 or more keeps an
    // actor with no stun clip and no current clip from matching on -1.
    if (ended && c == stunClip && stunClip >= 0 && StunTime > 0.0f) {
        PlayClip(stunClip);
    } else if (ended && q < 0) {
        ChooseNextClip(playerPosition);
    } else {
        FollowPlayer(playerPosition, dt);
    }
    return false;
}

// Moves Offset rather than Position, since UpdatePose rebuilds Position from Offset and the clip.
// FollowTime limits how long a clip may follow, and RunApproach restarts the clock when it
// switches to a queued clip.
void TemplateA::FollowPlayer(fw::Vec2f playerPosition, float dt) {
    if (!IsValidClip(CurrentClip)) {
        return;
    }
    const SubRecordA& clip = Clips[static_cast<std::size_t>(CurrentClip)];
    if (clip.FollowTime <= 0.0f || FollowClock >= clip.FollowTime) {
        return;
    }
    fw::Vec2f d = playerPosition - Position;
    // 0 follows on neither axis, 1 on X only, 2 on Y only, and other values on both.
    if (clip.FollowAxes == 0) {
        d = fw::Vec2f::Zero;
    } else if (clip.FollowAxes == 1) {
        d.Y = 0.0f;
    } else if (clip.FollowAxes == 2) {
        d.X = 0.0f;
    }
    if (d.Length() >= FollowDeadZone) {
        Offset = Offset + fw::Vec2f::Normalized(d) * (dt * static_cast<float>(clip.FollowSpeed));
    }
    // Time inside the dead zone counts too, so standing close to the actor uses up its follow
    // time.
    FollowClock += dt;
}

// Picks in stages: the table entry for the current health, then a running chain or a weighted
// draw, then a possible telegraphed replacement. The result goes to QueueClip, which updates the
// chain and telegraph counters.
void TemplateA::ChooseNextClip(fw::Vec2f playerPosition) {
    const float h = Health / ScaledMaxHealth() * 100.0f;
    const std::vector<TemplateValueTable>& table = SecondForm ? ThresholdTable2 : ThresholdTable1;
    if (table.empty()) {
        QueueRandomRegularClip(playerPosition, false);
        return;
    }
    const TemplateValueTable* entry = nullptr;
    // Scanning from the end finds the tightest entry when thresholds fall along the table: with
    // {100, 50, 25} and 40 percent health, 25 is too low and 50 is taken.
    for (std::size_t i = table.size(); i-- > 0;) {
        if (table[i].HealthThreshold >= h) {
            entry = &table[i];
            break;
        }
    }
    if (entry == nullptr) {
        QueueRandomRegularClip(playerPosition, true);
        return;
    }
    const std::vector<std::int32_t>& clips = entry->ClipNumbers;
    const std::vector<float>& weights = entry->Weights;
    RandomSource& random = RandomSource::Instance();

    std::int32_t choice = -1;
    // A chain repeats the same clip without a new draw. A length of 3 drops to 2 as QueueClip
    // takes the first, so two more choices follow before the next draw.
    if (ChainRemaining >= 1 && ChainClip >= 0) {
        choice = ChainClip;
        ChainActive = true;
    } else {
        // Takes over the value stored by the previous choice, so it must run before RepeatValue is
        // overwritten below.
        RepeatRemaining = RepeatValue;
        const float roll = random.NextFloat() * 100.0f;
        const auto excluded = [&](std::size_t i) {
            // Besides the last clip, telegraphed ones are barred until ChainActive is set, which
            // keeps them out of the first weighted draw after a reset.
            return clips[i] == LastChosenClip || (!ChainActive && IsTelegraphed(clips[i]));
        };
        float e = 0.0f;
        if (LastChosenClip >= 0 && weights.size() >= 2) {
            for (std::size_t i = 0; i < clips.size(); ++i) {
                if (excluded(i)) {
                    e = SlotSize(weights, i) / 100.0f;
                    break;
                }
            }
        }
        // The walk spreads the excluded slot's share over the others.
        const bool spread = e > 0.0f && e < 1.0f;
        float top = 100.0f;
        std::size_t chosen = clips.size();
        for (std::size_t i = 0; i < clips.size(); ++i) {
            if (excluded(i)) {
                continue;
            }
            float s = SlotSize(weights, i);
            float bottom = At(weights, i + 1);
            if (spread) {
                // With weights {100, 60, 25} and the first slot excluded, e is 0.4. The second
                // slot grows from 35 to 58.3 and covers rolls from 100 down to 41.7; the third
                // covers the rest.
                s = s / (1.0f - e);
                bottom = top - s;
            }
            // Reaching exactly 0 keeps rounding from leaving a gap below the last slot.
            if (i + 1 == clips.size()) {
                bottom = 0.0f;
            }
            if (top >= roll && bottom <= roll) {
                chosen = i;
                break;
            }
            top -= s;
        }
        ChainActive = true;
        // A roll that no slot caught, or a negative clip number, leads to an even draw over all
        // slots, where the exclusions no longer apply. With no slots at all a regular clip is
        // drawn.
        if (chosen < clips.size() && clips[chosen] >= 0) {
            choice = clips[chosen];
            ChainRemaining = At(entry->ChainLengths, chosen);
            RepeatValue = At(entry->RepeatValues, chosen);
        } else if (!clips.empty()) {
            const auto j = static_cast<std::size_t>(random.NextBelow(static_cast<std::int32_t>(clips.size())));
            choice = clips[j];
            ChainRemaining = At(entry->ChainLengths, j);
            RepeatValue = At(entry->RepeatValues, j);
        } else {
            choice = RegularClips.empty()
                         ? -1
                         : RegularClips[static_cast<std::size_t>(
                               random.NextBelow(static_cast<std::int32_t>(RegularClips.size())))];
            ChainRemaining = 1;
            RepeatValue = 0;
        }
    }

    // Telegraph insurance: the longer the actor went without a telegraphed clip, the likelier one is.
    const std::int32_t n = ChoicesWithoutTelegraph;
    // The fifth power keeps the chance small for long: about 0.19 after 5 choices, 0.46 after 6
    // and certain from 7.
    const float p = n >= TelegraphDrought
                        ? 1.0f
                        : EasingQuint::EaseIn(static_cast<float>(n), 0.0f, 1.0f, static_cast<float>(TelegraphDrought));
    // This also applies during a chain, which the first telegraphed slot then replaces together
    // with its chain length and repeats.
    if (p >= random.NextFloat()) {
        for (std::size_t k = 0; k < clips.size(); ++k) {
            if (IsTelegraphed(clips[k])) {
                choice = clips[k];
                ChainRemaining = At(entry->ChainLengths, k);
                RepeatValue = At(entry->RepeatValues, k);
                break;
            }
        }
    }
    // A clip number the record does not have counts as none, so the actor never waits for a clip
    // that cannot play.
    if (!IsValidClip(choice)) {
        QueueRandomRegularClip(playerPosition, true);
        return;
    }
    QueueClip(choice, playerPosition);
}

// Without bookkeeping the clip is queued directly and QueueClip gets -1, which leaves the chain,
// last choice and telegraph counters as they were.
void TemplateA::QueueRandomRegularClip(fw::Vec2f playerPosition, bool bookkeeping) {
    if (RegularClips.empty()) {
        // Nothing to choose from: the actor plays its start clip again.
        PlayClip(StartClip >= 0 ? StartClip : 0);
        return;
    }
    const std::int32_t choice = RegularClips[static_cast<std::size_t>(
        RandomSource::Instance().NextBelow(static_cast<std::int32_t>(RegularClips.size())))];
    if (!bookkeeping) {
        QueuedClip = choice;
        QueueClip(-1, playerPosition);
        return;
    }
    // QueueClip takes this down to 0, so the random clip starts no chain.
    ChainRemaining = 1;
    RepeatValue = 0;
    QueueClip(choice, playerPosition);
}

// Starts the approach to a clip: the travelling clip named by its LinkValue plays now, and
// QueuedClip stays set until RunApproach arrives. A negative number keeps the clip already in
// QueuedClip.
void TemplateA::QueueClip(std::int32_t clip, fw::Vec2f playerPosition) {
    if (clip >= 0) {
        QueuedClip = clip;
        ChainClip = clip;
        LastChosenClip = clip;
        --ChainRemaining;
        ChoicesWithoutTelegraph = IsTelegraphed(clip) ? 0 : ChoicesWithoutTelegraph + 1;
    }
    const std::int32_t q = QueuedClip;
    const std::int32_t travel = IsValidClip(q) ? Clips[static_cast<std::size_t>(q)].LinkValue : -1;
    // Computed before Offset changes, because a mode 1 target is the current Offset itself.
    MoveTarget = ComputeClipTarget(q, playerPosition, true);
    if (IsValidClip(travel) && UsesOwnPosition(Clips[static_cast<std::size_t>(travel)].ApproachMode)) {
        Offset = Position;
    } else {
        // The travelling clip is shifted so that it starts at the queued clip's target.
        Offset = ComputeClipTarget(q, playerPosition, true) - ComputeClipTarget(travel, playerPosition, false);
    }
    MoveStart = Offset;
    float speed = IsValidClip(q) ? static_cast<float>(Clips[static_cast<std::size_t>(q)].ApproachSpeed) : 0.0f;
    const PlayerProfile& profile = PlayerProfile::Instance();
    if (profile.SelectionsActive && profile.OptionSelection3 == 2) {
        speed *= 1.5f;
    }
    // A clip without an approach speed starts where it is.
    MoveDuration = speed > 0.0f ? (MoveTarget - Offset).Length() / speed : 0.0f;
    MoveClock = 0.0f;
    // Comes last because PlayClip poses the actor at once from the new Offset.
    PlayClip(travel);
}

void TemplateA::RunApproach(fw::Vec2f playerPosition, float dt, bool ended) {
    MoveClock += dt;
    if (MoveClock < MoveDuration) {
        // Eased from the fixed MoveStart, not from the last Offset, so step errors do not build
        // up.
        Offset.X = EasingCubic::EaseInOut(MoveClock, MoveStart.X, MoveTarget.X - MoveStart.X, MoveDuration);
        Offset.Y = EasingCubic::EaseInOut(MoveClock, MoveStart.Y, MoveTarget.Y - MoveStart.Y, MoveDuration);
        if (ended) {
            PlayClip(CurrentClip);
        }
        return;
    }
    // Arrived: a travelling clip waits for its end unless its flag lets the switch come at once; an
    // actor travelling without a clip switches now.
    if (IsValidClip(CurrentClip) && !ended && !Clips[static_cast<std::size_t>(CurrentClip)].ClipFlag) {
        return;
    }
    const std::int32_t q = QueuedClip;
    const std::int32_t mode = IsValidClip(q) ? Clips[static_cast<std::size_t>(q)].ApproachMode : 0;
    if (UsesOwnPosition(mode)) {
        // Takes in the travelling clip's own displacement, which would be lost once PlayClip
        // replaces ClipPosition.
        Offset = Position;
    } else if (mode <= 0) {
        Offset = fw::Vec2f::Zero;
    } else {
        // Leaves only the shift against the clip's own start. In mode 2 a start of (400, 100)
        // reached at (400, 260) gives (0, 160), so the clip plays 160 lower and its X is
        // untouched.
        Offset = Offset - ComputeClipTarget(q, playerPosition, false);
        if (mode == 2) {
            Offset.X = 0.0f;
        } else {
            Offset.Y = 0.0f;
        }
    }
    PlayClip(q);
    // Ends the approach; DecideClip can choose again only once this is negative.
    QueuedClip = -1;
    FollowClock = 0.0f;
}

}  // namespace game
