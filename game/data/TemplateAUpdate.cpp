// The featured actor's fixed step: status timers, the clip and its event tracks, the clip decision,
// knockback with wall bounces, the screen wrap of the wrapping stages and damage sparks.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "game/core/EasingDispatcher.h"
#include "game/data/TemplateA.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SoundManager.h"
#include "game/world/EffectPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"

namespace game {
namespace {

// Runs one step of the actor in a fixed order, with Update as the driver. The flash runs first; an
// active player super or a running freeze then ends the step early, and so does a true answer from
// DecideClip. RunEventTracks turns the current clip's tracks into calls on weapons, bursts, sight
// points, cues and the telegraph. MoveByKnockback and WrapAroundPlayfield change Offset along with
// Position, and both must leave Position equal to Offset plus ClipPosition.
constexpr float FlashFrameTime = 0.1f;
constexpr float FrozenIdleFrameTime = 0.05f;
constexpr std::int32_t FrozenIdleFrames = 6;
constexpr float StunFrameTime = 0.08f;
constexpr std::int32_t StunFrames = 11;
constexpr float GlowFrameTime = 0.08f;
constexpr std::int32_t GlowLoopFirst = 3;
constexpr std::int32_t GlowLoopLast = 6;
constexpr float VulnerableFrameTime = 0.05f;
constexpr std::int32_t VulnerableLoopFirst = 5;
constexpr std::int32_t VulnerableLoopLast = 12;
constexpr float SmokeInterval = 0.3f;
constexpr float ChillFrameTime = 0.05f;
// Frames of the first chill overlay list.
constexpr std::int32_t ChillFrames = 4;
constexpr std::int32_t EffectLayer = 1;
constexpr std::int32_t SmokeEffect = 163;
constexpr std::int32_t SoftSparkEffect = 118;
constexpr std::int32_t HardSparkEffect = 117;
constexpr std::int32_t StunEndSound = 192;
constexpr std::int32_t WallBounceSound = 191;
constexpr float ShakeLength = 0.65f;
constexpr float ShakeReach = 10.5f;
constexpr float PlayfieldWidth = 336.0f;
constexpr float PlayfieldHeight = 240.0f;
// Knockback steps at least this long (or as long as the box's half-size) are swept in unit steps.
constexpr float ShortMove = 8.0f;
constexpr float CollisionSpeed = 32.0f;
constexpr std::int32_t KnockbackSweepMode = 2;
constexpr std::int32_t ActorPushOption = 7;

// One frame step of a looping animation clock: at most one frame per update.
bool Tick(float& clock, float dt, float frameTime) {
    // The remainder is carried over to keep the average rate: with a frameTime of 0.08, a clock of
    // 0.07 and a dt of 0.02 report a frame and leave 0.01.
    clock += dt;
    if (clock >= frameTime) {
        clock -= frameTime;
        return true;
    }
    return false;
}

void CountDown(float& time, float dt) {
    if (time > 0.0f) {
        time -= dt;
    }
}

// A table row serves its list when it has one track per element and at least one.
template <typename Element>
std::vector<EventTrack>* ServingRow(std::vector<std::vector<EventTrack>>& table, std::size_t c,
                                    const std::vector<Element>& list) {
    // Callers use the track index on the list as well, so a row of another size is refused as a
    // whole to keep that index in range.
    if (c >= table.size() || table[c].empty() || table[c].size() != list.size()) {
        return nullptr;
    }
    return &table[c];
}

}  // namespace

void TemplateA::Update(Player& player, Room& room, float dt) {
    const fw::Vec2f playerPosition = player.GetPosition();

    // The flash and its cooldown come before the early returns below, so they go on during a super
    // attack and a freeze.
    CountDown(FlashCooldown, dt);
    if (FlashTime > 0.0f) {
        FlashTime -= dt;
        if (Tick(FlashClock, dt, FlashFrameTime)) {
            FlashFrame = FlashFrame >= 2 ? 1 : FlashFrame + 1;
        }
    }
    if (FlashTime <= 0.0f) {
        FlashFrame = 0;
    }

    // While the player's super attack holds everything, only the aim mark's idle loop runs.
    if (player.IsSuperActive()) {
        if (Tick(FrozenIdleClock, dt, FrozenIdleFrameTime)) {
            FrozenIdleFrame = (FrozenIdleFrame + 1) % FrozenIdleFrames;
        }
        return;
    }

    // A freeze holds the rest of the step. The stored damage falls due on the step the time runs
    // out, and that step still returns, so normal updating resumes on the next one.
    if (FreezeTime > 0.0f) {
        FreezeTime -= dt;
        if (FreezeTime <= 0.0f) {
            TakeDamage(FreezeDamage, 7, fw::Vec2f::Zero);
            UiManager::Instance().AddBossDamage(0.0f);
        }
        return;
    }

    CountDown(HitLockTime, dt);

    if (StunTime > 0.0f) {
        StunTime -= dt;
        if (StunTime <= 0.0f) {
            WallStunGiven = false;
            StunExtended = false;
            KnockbackTime = 0.0f;
            SoundManager::Instance().Play(StunEndSound);
        }
        if (Tick(StunClock, dt, StunFrameTime)) {
            StunFrame = (StunFrame + 1) % StunFrames;
        }
    }

    // A negative frame means the telegraph is off. This runs before RunEventTracks, so a telegraph
    // lit there keeps frame 0 until a later update.
    if (TelegraphFrame >= 0 && Tick(TelegraphClock, dt, GlowFrameTime)) {
        TelegraphFrame = TelegraphFrame >= GlowLoopLast ? GlowLoopFirst : TelegraphFrame + 1;
    }

    const bool ended = AdvanceClip(dt);
    // The tracks read the clip before DecideClip is called, so they get the ended flag ahead of
    // the decision. A true answer skips everything below: the decays, the knockback, the wrap and
    // the sparks.
    RunEventTracks(player, room, dt, ended);
    if (DecideClip(playerPosition, dt, ended)) {
        return;
    }

    if (ComboValue > 0.0f) {
        ComboValue = std::max(ComboValue - 2.0f * dt, 0.0f);
    }
    if (Recovery < 1.0f) {
        Recovery = std::min(Recovery + 2.0f * dt, 1.0f);
    }

    if (VulnerableTime > 0.0f) {
        VulnerableTime -= dt;
        if (VulnerableTime > 0.0f && Tick(VulnerableClock, dt, VulnerableFrameTime)) {
            VulnerableFrame = VulnerableFrame >= VulnerableLoopLast ? VulnerableLoopFirst : VulnerableFrame + 1;
        }
    }

    CountDown(MarkTime, dt);
    CountDown(ChillTime, dt);
    if (MarkTime > 0.0f || ChillTime > 0.0f) {
        // The mark overlay holds its first frame.
        MarkFrame = 0;
        MarkFlip = false;
        MarkClock = 0.0f;
    }
    if (MarkTime > 0.0f && Tick(SmokeClock, dt, SmokeInterval)) {
        SpawnInBodyBox(SmokeEffect);
    }
    if (ChillTime > 0.0f && Tick(ChillClock, dt, ChillFrameTime)) {
        ChillFrame = (ChillFrame + 1) % ChillFrames;
    }

    PlayerProfile& profile = PlayerProfile::Instance();
    // The countdown stands still while group C is not clear, the actor has no health or the start
    // clip plays. For a draw between 0 and 1 the next wait is 1 to 4 seconds.
    if (profile.SelectionsActive && profile.OptionSelection3 == 2 && SummonTime > 0.0f && room.IsGroupCClear() &&
        Health > 0.0f && CurrentClip != StartClip) {
        SummonTime -= dt;
        if (SummonTime <= 0.0f) {
            RandomSource& random = RandomSource::Instance();
            SummonTime = random.NextFloat() * 3.0f + 1.0f;
            room.SpawnGroupC(random.NextInRange(0, 3), playerPosition);
        }
    }

    if (ShakeTime > 0.0f) {
        ShakeTime -= dt;
        // The reach fades with the square of the time left: at 0.325 of 0.65 seconds t is 0.5 and
        // k is 2.625, so for draws between 0 and 1 each axis moves at most about 1.31 either way.
        const float t = ShakeTime / ShakeLength;
        const float k = t * t * ShakeReach;
        RandomSource& random = RandomSource::Instance();
        const float rx = random.NextFloat();
        const float ry = random.NextFloat();
        ShakeOffset = {(rx - 0.5f) * k, (ry - 0.5f) * k};
    }

    if (KnockbackTime > 0.0f) {
        MoveByKnockback(room, dt);
    }

    // The wrap follows the knockback so that a push over the edge is brought back in the same
    // step, and it precedes the drop point, which then takes the wrapped position.
    if (profile.GameMode == 6 || profile.GameMode == 7) {
        WrapAroundPlayfield();
    }

    Floor& floor = Floor::Instance();
    if (floor.IsFreeInCurrentRoom(Position)) {
        floor.SetDropPoint(Position, fw::Vec2f::Zero);
    }

    // Sparks begin at three quarters of the scaled health and come faster as it falls: every 0.625
    // seconds at 0.75, every 0.45 at 0.5 and every 0.1 near zero.
    const float fraction = Health / ScaledMaxHealth();
    if (fraction <= 0.75f && Tick(SparkClock, dt, fraction * 0.7f + 0.1f)) {
        SpawnInBodyBox(Material == 0 ? SoftSparkEffect : HardSparkEffect);
    }
}

void TemplateA::RunEventTracks(Player& player, Room& room, float dt, bool ended) {
    if (!IsValidClip(CurrentClip)) {
        return;
    }
    const auto c = static_cast<std::size_t>(CurrentClip);
    const std::int32_t length = Clips[c].LengthFrames;
    if (std::vector<EventTrack>* row = ServingRow(WeaponTracks, c, AllWeapons)) {
        ProjectilePool& pool = ProjectileManager::Instance().enemyPool;
        const bool chilled = ChillTime > 0.0f;
        for (std::size_t i = 0; i < row->size(); ++i) {
            // The track is evaluated even when its weapon is null, and a weapon gets its Fire call
            // with a false flag too, so it still receives dt.
            const bool on = (*row)[i].Evaluate(dt, length, ended);
            if (Weapon* weapon = AllWeapons[i]) {
                weapon->Fire(on, &pool, &room, 0, 0, chilled, Position, fw::Vec2f::Zero, fw::Vec2f::Zero,
                             player.GetPosition(), dt);
            }
        }
    }
    if (std::vector<EventTrack>* row = ServingRow(BurstTracks, c, AllBursts)) {
        for (std::size_t i = 0; i < row->size(); ++i) {
            const bool on = (*row)[i].Evaluate(dt, length, ended);
            if (EffectEmitter* burst = AllBursts[i]) {
                burst->Update(dt, on, fw::Vec2f::Zero);
            }
        }
    }
    if (std::vector<EventTrack>* row = ServingRow(SightTracks, c, AllSightPoints)) {
        for (std::size_t i = 0; i < row->size(); ++i) {
            const bool on = (*row)[i].Evaluate(dt, length, ended);
            if (SightPoint* point = AllSightPoints[i]) {
                point->Active = on;
                point->Update(&player, &room);
            }
        }
    }
    if (std::vector<EventTrack>* row = ServingRow(CueTracks, c, Cues)) {
        for (std::size_t i = 0; i < row->size(); ++i) {
            EventTrack& track = (*row)[i];
            const bool on = track.Evaluate(dt, length, ended);
            Cues[i].Update(on && !ended, track.FirstValue() == 0);
        }
    }
    // The telegraph has one track per clip and so needs no size check against a list. Only the
    // change from off to on restarts the frames; while it stays on, Update moves them.
    if (c < TelegraphTracks.size()) {
        const bool wasOn = TelegraphOn;
        TelegraphOn = TelegraphTracks[c].Evaluate(dt, length, ended);
        if (!TelegraphOn) {
            TelegraphFrame = -1;
        } else if (!wasOn) {
            TelegraphFrame = 0;
            TelegraphClock = 0.0f;
        }
    }
}

// Expects KnockbackTime above zero, as Update checks, since the time left gives the place on the
// easing curve. The move comes first, then the tile sweep corrects it and wall contacts become
// bounces.
void TemplateA::MoveByKnockback(Room& room, float dt) {
    const fw::Vec2f direction = KnockbackDirection;
    // A knockback without a duration has already slowed to a stop.
    const float slowed = KnockbackDuration > 0.0f
                             ? EasingDispatcher::Ease(KnockbackEaseFamily, KnockbackEaseDirection,
                                                      KnockbackDuration - KnockbackTime, 0.0f, KnockbackStartSpeed,
                                                      KnockbackDuration)
                             : KnockbackStartSpeed;
    // slowed is the speed lost since the start, eased from 0 towards the start speed, so the push
    // begins fast and fades out.
    float speed = KnockbackStartSpeed - slowed;
    if (KnockbackStarting) {
        KnockbackStarting = false;
        speed = 0.0f;
    }
    KnockbackTime -= dt;
    if (KnockbackTime <= 0.0f && dt > 0.0f) {
        // Only the share of the step still inside the knockback moves.
        speed *= 1.0f - (-KnockbackTime) / dt;
    }
    PreviousPosition = Position;
    Offset = Offset + direction * (speed * dt);
    Position = Offset + ClipPosition;

    if (BodyBox == CollisionBox::Empty) {
        return;
    }
    const std::span<const std::uint8_t> tiles = std::as_const(room).TileGrid();
    const fw::Vec2f move = Position - PreviousPosition;
    const float length = move.Length();
    SweepResult result;
    if (length < ShortMove && length < BodyBox.radius) {
        result = CollisionBox::SweepAgainstRoom(BodyBox, Position, PreviousPosition, tiles, KnockbackSweepMode);
    } else {
        // A length of 10.3 gives 11 steps. The minimum of one matters for a zero move with a zero
        // radius, which lands here: without a sweep, result would stay at its default and
        // overwrite Position below.
        const std::int32_t steps = std::max(static_cast<std::int32_t>(std::ceil(length)), 1);
        for (std::int32_t k = 1; k <= steps; ++k) {
            const fw::Vec2f target =
                k == steps ? Position
                           : PreviousPosition + move * (static_cast<float>(k) / static_cast<float>(steps));
            result = CollisionBox::SweepAgainstRoom(BodyBox, target, PreviousPosition, tiles, KnockbackSweepMode);
            if (result.position != target) {
                break;
            }
        }
    }
    Position = result.position;
    // Rebuilt from the corrected position, or the next step would start from inside the wall
    // again.
    Offset = Position - ClipPosition;

    const bool blockedX = result.hitWall;
    const bool blockedY = result.landed || result.hitCeiling;
    if (blockedX) {
        KnockbackDirection.X = -KnockbackDirection.X;
    }
    if (blockedY) {
        KnockbackDirection.Y = -KnockbackDirection.Y;
    }
    // A corner counts as two bounces, so with a BounceFactor of 0.5 the start speed drops to a
    // quarter.
    for (std::int32_t bounce = (blockedX ? 1 : 0) + (blockedY ? 1 : 0); bounce > 0; --bounce) {
        ExtendStunOnImpact();
        KnockbackStartSpeed *= BounceFactor;
        StartHitFlash();
        SoundManager::Instance().Play(WallBounceSound);
    }

    if (PlayerProfile::Instance().IsOptionActive(ActorPushOption) && speed > CollisionSpeed && KnockbackTime > 0.0f) {
        CollideWithActors();
    }
}

void TemplateA::WrapAroundPlayfield() {
    // PreviousPosition moves by the same amount, so the step still reads as a short move and not
    // as a jump across the playfield. An X of -3 becomes 333; exactly 0 or 336 stays.
    const auto shift = [this](fw::Vec2f by) {
        Offset = Offset + by;
        PreviousPosition = PreviousPosition + by;
        Position = Offset + ClipPosition;
    };
    if (Position.X < 0.0f) {
        shift({PlayfieldWidth, 0.0f});
    } else if (Position.X > PlayfieldWidth) {
        shift({-PlayfieldWidth, 0.0f});
    }
    if (Position.Y < 0.0f) {
        shift({0.0f, PlayfieldHeight});
    } else if (Position.Y > PlayfieldHeight) {
        shift({0.0f, -PlayfieldHeight});
    }
}

void TemplateA::SpawnInBodyBox(std::int32_t effect) {
    RandomSource& random = RandomSource::Instance();
    const float rx = random.NextFloat();
    const float ry = random.NextFloat();
    // The factor 0.8 narrows the spread: a box width of 20 and a draw of 0.5 give a point 8 from
    // the box's X.
    const fw::Vec2f at{Position.X + BodyBox.x + BodyBox.width * rx * 0.8f,
                       Position.Y + BodyBox.y + BodyBox.height * ry * 0.8f};
    EffectsManager::Instance().Layer(EffectLayer).Spawn(effect, at, 0.0f, 0.0f, 0, false, 0);
}

}  // namespace game
