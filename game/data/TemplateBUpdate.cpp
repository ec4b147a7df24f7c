// The regular actor's fixed step: its timers, death sequence, summons, state decisions, pushes and
// motion, line of sight, facing, ambience and animation.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "framework/base/FloatConvert.h"
#include "game/core/EasingCurves.h"
#include "game/core/EasingDispatcher.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/TemplateB.h"
#include "game/data/TemplateBBehaviour.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/floors/RoomCellField.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/SmallSingletonC.h"
#include "game/services/SmallSingletonD.h"
#include "game/services/SoundManager.h"
#include "game/world/Player.h"
#include "game/world/SpriteAnimation.h"
#include "game/world/SpriteInstance.h"

namespace game {
namespace {

using templateb::InnerPoint;
using templateb::SpawnEffect;

// Advances one actor by a step, with Update running the parts in a fixed order. Flash timers go
// first, and a frozen player or a frozen actor ends the step early. Then come the state timer,
// steering, stun, pushes, the death sequence, summons and the attack, and only after these the
// move. Distance, sight, facing and animation follow the move and use the new position, so
// steering works with the CanAct value of the previous full step. The parts communicate through
// timers on the actor, where a value above zero means still running.
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

// The player's images on a wrapping floor, in the order of the wrap-sight flags.
constexpr std::array<fw::Vec2f, TemplateB::WrapImageCount> WrapShifts{{
    {0.0f, -240.0f},
    {336.0f, -240.0f},
    {336.0f, 0.0f},
    {336.0f, 240.0f},
    {0.0f, 240.0f},
    {-336.0f, 240.0f},
    {-336.0f, 0.0f},
    {-336.0f, -240.0f},
}};

void Play(std::int32_t number) { SoundManager::Instance().Play(number); }

// One eased impulse's velocity for this step; ends the impulse once it has slowed to its cut speed.
fw::Vec2f StepImpulse(TemplateBImpulse& impulse, float dt) {
    if (impulse.Timer <= 0.0f) {
        return fw::Vec2f::Zero;
    }
    const float elapsed = impulse.Duration - impulse.Timer;
    // The eased amount grows from 0 to the full speed over the duration, so subtracting it leaves
    // a speed that falls towards zero.
    const float speed = impulse.Speed - EasingDispatcher::Ease(9, 1, elapsed, 0.0f, impulse.Speed, impulse.Duration);
    // The cut speed ends the slow tail early, but not before MinimumTime has passed.
    if (speed <= impulse.CutSpeed && elapsed >= impulse.MinimumTime) {
        impulse.Timer = 0.0f;
        return fw::Vec2f::Zero;
    }
    impulse.Timer -= dt;
    if (impulse.Timer > 0.0f) {
        return impulse.Direction * speed;
    }
    // The frame it runs out counts only the share it was still running.
    const float overshoot = -impulse.Timer;
    impulse.Timer = 0.0f;
    // With 0.01 left and a step of 0.016 the overshoot is 0.006, so 0.625 of the speed is applied.
    return impulse.Direction * (speed * (1.0f - overshoot / dt));
}

// Steps a ping-pong frame between 0 and last.
void PingPong(std::int32_t& frame, bool& reverse, std::int32_t last) {
    // A last index of 2 yields 0, 1, 2, 1, 0, 1. An empty strip arrives here as -1 and stays on
    // frame 0.
    if (last <= 0) {
        frame = 0;
        return;
    }
    if (!reverse) {
        if (++frame >= last) {
            frame = last;
            reverse = true;
        }
    } else if (--frame <= 0) {
        frame = 0;
        reverse = false;
    }
}

}  // namespace

void TemplateB::Update(Player& player, Room& room, float dt) {
    // An actor without health still needs its step while its death sequence or revival runs.
    if (Health <= 0.0f && DeathTimer <= 0.0f && !Reviving) {
        return;
    }
    if (FlashCooldown > 0.0f) {
        FlashCooldown -= dt;
    }
    if (FlashTimer > 0.0f) {
        FlashTimer -= dt;
        FlashFrameClock += dt;
        if (FlashFrameClock >= 0.1f) {
            // Subtracting the period instead of clearing the clock keeps the remainder, so the
            // average rate holds when steps do not divide it evenly. The other frame clocks here
            // work the same way.
            FlashFrameClock -= 0.1f;
            FlashFrame = FlashFrame == 1 ? 2 : 1;
        }
    } else {
        FlashFrame = 0;
    }
    if (PushCooldown > 0.0f) {
        PushCooldown -= dt;
    }

    // While the player is frozen only the idle loop runs.
    if (player.IsSuperActive()) {
        FrozenIdleClock += dt;
        if (FrozenIdleClock >= 0.05f) {
            FrozenIdleClock -= 0.05f;
            FrozenIdleFrame = (FrozenIdleFrame + 1) % 6;
        }
        // The flash and push cooldowns above have already run; everything below waits until the
        // player is released.
        return;
    }
    if (FreezeTimer > 0.0f) {
        FreezeTimer -= dt;
        if (FreezeTimer <= 0.0f) {
            FreezeTimer = 0.0f;
            const float damage = FreezeDamage;
            // Cleared before the call, so the stored damage is dealt once. The step in which the
            // freeze ends still returns without moving.
            FreezeDamage = 0.0f;
            TakeDamage(damage, 7, fw::Vec2f::Zero);
        }
        return;
    }

    // Taken before a relocation, so TouchRoomDecorations compares against where the actor stood
    // when the step began.
    PreviousPosition = Position;
    const fw::Vec2f playerPosition = player.GetPosition();
    if (RelocatePending) {
        Relocate(room, playerPosition.X, playerPosition.Y);
    }
    const std::span<const std::uint8_t> tiles = room.TileGrid();
    // The surface is looked up while the side is still 0; once found, it is kept here.
    if (IsAxisMover() && WallSide == 0) {
        WallSide = CollisionBox::FindAdjacentSurface(BodyBox, Position, tiles, !HasAnimation(1));
    }
    // Read after a possible relocation, because both the state decision and the steering use it.
    const std::int32_t cellDistance = RoomCellField::Instance().DistanceAt(Position.X, Position.Y);

    StepStateTimer(cellDistance, dt);

    if (IsHidden()) {
        // Five seconds of unbroken hiding bring the actor up even if its state timer is still
        // running.
        HiddenClock += dt;
        if (HiddenClock >= 5.0f) {
            HiddenClock = 0.0f;
            BecomeLastStanding();
        }
    } else {
        HiddenClock = 0.0f;
    }

    fw::Vec2f mainDirection;
    fw::Vec2f secondDirection;
    float speed = 0.0f;
    ChooseSteering(cellDistance, playerPosition.X, playerPosition.Y, dt, mainDirection, secondDirection, speed);

    // Hit stun removes only the actor's own steering. A push is applied further down and can still
    // move it.
    if (HitStun > 0.0f) {
        HitStun -= dt;
        mainDirection = fw::Vec2f::Zero;
    }
    if (KnockbackStagger > 0.0f && Animation == 26) {
        KnockbackStagger -= dt;
        if (KnockbackStagger <= 0.0f) {
            EasedKnockback = false;
            if (StunTimer <= 0.0f) {
                SetAnimation(0);
            }
        }
    }
    // The stun waits for the stagger, so the two run one after the other: 0.3 of stagger and 1.0
    // of stun last about 1.3 seconds.
    if (StunTimer > 0.0f && KnockbackStagger <= 0.0f) {
        StunTimer -= dt;
        if (StunTimer <= 0.0f) {
            StunExtended = false;
            SetAnimation(0);
            Play(192);
        }
    }
    // Catches an actor still showing animation 26 after stun, stagger and knockback have all run
    // out.
    if (Animation == 26 && StunTimer <= 0.0f && KnockbackStagger <= 0.0f && KnockbackTimer <= 0.0f) {
        SetAnimation(0);
    }

    if (State == 2) {
        // Damage that was waiting for the knockback is dealt now, since the lines below cancel
        // that knockback. They must come before StepPushes, which would otherwise move the actor
        // off its dash.
        ApplyDeferredDamage();
        KnockbackTimer = 0.0f;
        EasedKnockback = false;
        ImpulseA.Timer = 0.0f;
        ImpulseB.Timer = 0.0f;
        HitStun = 0.0f;
        // The elapsed time comes from the state timer: a dash of 1.4 with 0.9 left is 0.5 in. The
        // tests avoid easing over a zero duration or past the end.
        if (DashTime > 0.0f && StateTimer >= 0.0f) {
            const float t = DashTime - StateTimer;
            Position.X = EasingQuart::EaseOut(t, DashStart.X, Room::Centre.X - DashStart.X, DashTime);
            Position.Y = EasingQuart::EaseOut(t, DashStart.Y, Room::Centre.Y - DashStart.Y, DashTime);
        }
    }

    const fw::Vec2f push = StepPushes(dt);
    // A push replaces the steering direction and speed; the two are not added together.
    if (push != fw::Vec2f::Zero) {
        speed = push.Length();
        mainDirection = fw::Vec2f::Normalized(push);
    }

    StepStatusTimers(dt);
    StepDeathSequence(dt);
    StepSummons(room, playerPosition, dt);

    // Runs before the move, so an attack animation begun here already affects the speed below.
    UpdateAttack(&player, &room, dt, fw::Vec2f::Zero);

    if (mainDirection != fw::Vec2f::Zero) {
        const bool pushed = KnockbackTimer > 0.0f || ImpulseA.Timer > 0.0f || ImpulseB.Timer > 0.0f;
        // Slots from 10 up scale the actor's own speed, and a factor of 0 roots it. A push that is
        // still running keeps its full speed.
        if (Animation >= 10 && !pushed) {
            speed *= AttackSpeedFactor;
        }
        // A reviving actor is held in place for the last stretch of its attack timer, even against
        // a push.
        if (Reviving && AttackTimer <= ReviveHoldTime) {
            speed = 0.0f;
        }
        if (speed > 0.0f) {
            Move(room, mainDirection, secondDirection, speed, dt);
        }
    } else if (BehaviourType == 5 && ChargesPlayer && State == 3) {
        State = 0;
        StateTimer = 0.1f;
    }

    PlayerDistance = (playerPosition - Position).Length();
    TouchRoomDecorations(room);
    UpdateSight(playerPosition, tiles, dt);
    UpdateFacingAndAmbience(playerPosition, dt);
    AdvanceAnimation(dt);
}

void TemplateB::StepStateTimer(std::int32_t cellDistance, float dt) {
    const bool pushed = EasedKnockback || ImpulseA.Timer > 0.0f || ImpulseB.Timer > 0.0f || KnockbackTimer > 0.0f;
    // Behaviour type 3 and phase patterns other than 0 and 4 keep counting through a push. For the
    // others a push pauses the state, and a stun pauses it for everyone.
    const bool runsWhilePushed = BehaviourType == 3 || (PhasePattern != 0 && PhasePattern != 4);
    if ((pushed && !runsWhilePushed) || StunTimer > 0.0f) {
        return;
    }
    const float before = StateTimer;
    StateTimer -= dt;
    if (!Engaged && IntroAnimation != NoIntro) {
        const float introLength = AnimationLength(IntroAnimation);
        // Comparing the timer before and after the step makes the intro start once. With 2.0 on
        // the timer and an intro of 0.8, it starts when 0.8 is left and so ends as the timer runs
        // out.
        if (before > introLength && StateTimer <= introLength) {
            SetAnimation(IntroAnimation);
            Play(Sound(19));
        }
    }
    // Strictly below zero: a timer at exactly 0 waits one more step, which the burrower's reset to
    // 0 makes use of.
    if (StateTimer < 0.0f) {
        if (!Engaged) {
            if (Animation != 0) {
                SetAnimation(0);
                Play(Sound(20));
            }
            // The first expiry ends the intro and marks the actor as engaged before its first
            // decision is made.
            Engaged = true;
            if (AttackMode == 3) {
                AttackTimer = WindUp;
            }
        }
        DecideNextState(cellDistance);
    }
}

void TemplateB::ApplyDeferredDamage() {
    if (DeferredDamage > 0.0f) {
        const float damage = DeferredDamage;
        // Cleared before TakeDamage runs, so a nested call finds nothing left to deal.
        DeferredDamage = 0.0f;
        TakeDamage(damage, DeferredSource, KnockbackDirection);
    }
}

fw::Vec2f TemplateB::StepPushes(float dt) {
    // An immovable actor drops its pushes at once and leaves the knockback animation, unless a
    // stun still needs it.
    if (Immovable) {
        ImpulseA.Timer = 0.0f;
        ImpulseB.Timer = 0.0f;
        KnockbackTimer = 0.0f;
        if (EasedKnockback) {
            EasedKnockback = false;
            if (StunTimer <= 0.0f) {
                SetAnimation(0);
            }
        }
        return fw::Vec2f::Zero;
    }
    fw::Vec2f sum = StepImpulse(ImpulseA, dt) + StepImpulse(ImpulseB, dt);
    if (KnockbackTimer > 0.0f) {
        // After a bounce the knockback rests for one step: it adds no velocity and its timer does
        // not count down.
        if (EasedKnockback && KnockbackBounced) {
            KnockbackBounced = false;
        } else {
            float speed = KnockbackSpeed;
            if (EasedKnockback) {
                speed -= EasingDispatcher::Ease(KnockbackEasingFamily, KnockbackEasingDirection,
                                                KnockbackDuration - KnockbackTimer, 0.0f, KnockbackSpeed,
                                                KnockbackDuration);
            }
            // Deferred damage lands when 35 percent of the knockback is left. For a knockback of
            // 0.4 seconds that is with 0.14 to go.
            if (KnockbackTimer <= 0.35f * KnockbackDuration) {
                ApplyDeferredDamage();
            }
            KnockbackTimer -= dt;
            if (KnockbackTimer > 0.0f) {
                sum = sum + KnockbackDirection * speed;
            } else {
                const float overshoot = -KnockbackTimer;
                KnockbackTimer = 0.0f;
                // The last step is scaled to the time that was really left, as in StepImpulse.
                sum = sum + KnockbackDirection * (speed * (1.0f - overshoot / dt));
                if (EasedKnockback) {
                    EasedKnockback = false;
                    if (StunTimer <= 0.0f && Animation == 26) {
                        SetAnimation(0);
                    }
                }
            }
        }
    }
    // Without knockback or the second impulse there is nothing to wait for, so pending damage is
    // dealt now. The first impulse does not hold it back.
    if (KnockbackTimer <= 0.0f && ImpulseB.Timer <= 0.0f) {
        ApplyDeferredDamage();
    }
    return sum;
}

void TemplateB::StepStatusTimers(float dt) {
    if (StunTimer > 0.0f) {
        StunFrameClock += dt;
        if (StunFrameClock >= 0.08f) {
            StunFrameClock -= 0.08f;
            StunFrame = (StunFrame + 1) % 11;
        }
    }
    // The combo drains by 2 per second down to 0, while the repeat-hit factor recovers at the same
    // rate up to 1. From 0.5 it is full again after 0.25 seconds.
    ComboCount = std::max(0.0f, ComboCount - 2.0f * dt);
    RepeatHitFactor = std::min(1.0f, RepeatHitFactor + 2.0f * dt);
    if (VulnerableTimer > 0.0f) {
        VulnerableTimer -= dt;
    }
    if (MarkTimer > 0.0f) {
        MarkTimer -= dt;
    }
    if (ChillTimer > 0.0f) {
        ChillTimer -= dt;
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    // Both effects share one overlay frame, so having the two at once does not double its speed.
    if (MarkTimer > 0.0f || ChillTimer > 0.0f) {
        StatusFrameClock += dt;
        if (StatusFrameClock >= 0.08f) {
            StatusFrameClock -= 0.08f;
            const auto& overlay = catalog.GetTemplateSizedStrips()[static_cast<std::size_t>(GetSizeClass())];
            // A size class without an overlay counts as 0 frames, which PingPong turns into frame
            // 0.
            const auto frames = overlay ? static_cast<std::int32_t>(overlay->size()) : 0;
            PingPong(StatusFrame, StatusFrameReverse, frames - 1);
        }
    }
    if (MarkTimer > 0.0f) {
        SparkClock += dt;
        if (SparkClock >= 0.3f) {
            SparkClock -= 0.3f;
            // A hidden actor shows no sparks, but the clock still runs, so none are saved up for
            // when it surfaces.
            if (State != 8) {
                SpawnEffect(163, InnerPoint(Position, BodyBox));
            }
        }
    }
    if (ChillTimer > 0.0f) {
        ChillFrameClock += dt;
        if (ChillFrameClock >= 0.05f) {
            ChillFrameClock -= 0.05f;
            const auto frames = static_cast<std::int32_t>(catalog.GetTemplateTallStrips()[0].size());
            // The test guards the remainder against an empty strip.
            ChillFrame = frames > 0 ? (ChillFrame + 1) % frames : 0;
        }
    }
    if (ShakeTimer > 0.0f) {
        ShakeTimer -= dt;
        const float ratio = ShakeTimer / 0.65f;
        // Squaring makes the shake fade quickly: with 0.65 seconds left k is 10.5, and at half
        // that time it is about 2.6. Each axis moves by up to half of k.
        const float k = ratio * ratio * 10.5f;
        RandomSource& random = RandomSource::Instance();
        const float x = (random.NextFloat() - 0.5f) * k;
        const float y = (random.NextFloat() - 0.5f) * k;
        ShakeOffset = {x, y};
    }
}

void TemplateB::StepDeathSequence(float dt) {
    if (DeathTimer <= 0.0f) {
        return;
    }
    RandomSource& random = RandomSource::Instance();
    DeathTimer -= dt;
    // This burst happens once, in the step where the timer crosses zero. Afterwards Update returns
    // at its first test, unless the actor is reviving.
    if (DeathTimer <= 0.0f) {
        for (std::int32_t i = 0; i < 6; ++i) {
            // Six effects are scattered at random angles, 12 to 32 units from the centre.
            const float length = 12.0f + 20.0f * random.NextFloat();
            const float angle = TwoPi * random.NextFloat();
            SpawnEffect(32, Position + GeometryHelpers::RotateVector({length, 0.0f}, angle));
        }
        SpawnEffect(30, Position);
        SpawnEffect(31, Position);
        Play(Sound(18));
        SmallSingletonC::Instance().SelectEntries(2, 1, true);
        SmallSingletonD::Instance().Trigger(2, 2, 0, fw::Vec2f::Zero, nullptr);
        DropPickups(0, fw::Vec2f::Zero);
        DropPickups(std::numeric_limits<std::int32_t>::max(), fw::Vec2f::Zero);
        Floor::Instance().ScatterObjects(fw::Vec2f::Zero);
        // There may be no active device, in which case the vibration is skipped.
        if (InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice()) {
            device->Vibrate(1.0f, 0.5f);
        }
        return;
    }
    DeathEffectClock -= dt;
    if (DeathEffectClock <= 0.0f) {
        DeathEffectClock += 0.05f;
        DropPickups(1, fw::Vec2f::Zero);
        const std::int32_t x = random.NextBelow(4) - 2;
        const std::int32_t y = random.NextBelow(4) - 2;
        Jitter = {x, y};
    }
}

void TemplateB::StepSummons(Room& room, fw::Vec2f playerPosition, float dt) {
    RandomSource& random = RandomSource::Instance();
    // A kind from min to max inclusive; a reversed range gives min.
    const auto kindBetween = [&random](std::int32_t low, std::int32_t high) {
        // The sum is done in 64 bits so that adding 1 to the largest kind cannot overflow. A range
        // from 5 to 3 ends at 6, which leaves 5 as the only choice.
        const std::int64_t end = std::min<std::int64_t>(std::max<std::int64_t>(low, high) + 1,
                                                        std::numeric_limits<std::int32_t>::max());
        return random.NextInRange(low, static_cast<std::int32_t>(end));
    };
    // Slots 10, 14 and 18 stop the summon timer as well as the summon, unless the actor may summon
    // while attacking.
    const bool mayRun = SummonsWhileAttacking || (Animation != 10 && Animation != 14 && Animation != 18);
    const bool timed = SummonIntervalMax > 0.0f || SummonInterval > 0.0f;
    if (SummonTimer > 0.0f && mayRun) {
        SummonTimer -= dt;
    }
    // A summon waits while the previous one is still in the room: the timer stays run out and the
    // summon is tried again on the next frame.
    if (timed && mayRun && SummonTimer <= 0.0f && Health > 0.0f && room.IsGroupCClear()) {
        // A fixed interval takes precedence over the random range.
        SummonTimer = SummonInterval > 0.0f ? SummonInterval
                                            : SummonIntervalMin + random.NextFloat() * (SummonIntervalMax - SummonIntervalMin);
        room.SpawnGroupC(kindBetween(SummonKindMin, SummonKindMax), playerPosition);
    }
    // Summons by damage are separate from the timer and also happen during attacks. A fraction of
    // 0.25 with a scaled maximum of 200 triggers at 50 damage.
    if (DamageSummonFraction > 0.0f && DamageTaken / ScaledMaxHealth() >= DamageSummonFraction && Health > 0.0f &&
        room.IsGroupCClear()) {
        // Starts again from zero, so damage beyond the threshold does not count towards the next
        // summon.
        DamageTaken = 0.0f;
        room.SpawnGroupC(kindBetween(DamageSummonKindMin, DamageSummonKindMax), playerPosition);
    }
}

void TemplateB::TouchRoomDecorations(Room& room) {
    // Decorations react to movement, so an actor standing still does not set them off on every
    // step.
    if (Position == PreviousPosition) {
        return;
    }
    // Rounding down matters left of the room: -3 gives cell -1, which is rejected, while plain
    // truncation would give cell 0.
    const auto cellX = fw::TruncateTo<std::int64_t>(std::floor(Position.X / 16.0f));
    const auto cellY = fw::TruncateTo<std::int64_t>(std::floor(Position.Y / 16.0f));
    if (cellX < 0 || cellY < 0 || cellX >= Room::CellColumns || cellY >= Room::CellRows) {
        return;
    }
    const auto sprites = room.CellSprites();
    const std::shared_ptr<SpriteInstance>& under =
        sprites[static_cast<std::size_t>(cellX + Room::CellColumns * cellY)];
    if (under == nullptr || under->Animation() == nullptr) {
        return;
    }
    const fw::IntRect bounds = under->Bounds();
    // Bounds are in cells and the centre in pixels: X 3 with width 2 gives 64.
    const float centreX = (static_cast<float>(bounds.X) + static_cast<float>(bounds.Width) / 2.0f) * 16.0f;
    const float centreY = (static_cast<float>(bounds.Y) + static_cast<float>(bounds.Height) / 2.0f) * 16.0f;
    const std::int32_t kind =
        KnockbackTimer > 0.0f && EasedKnockback ? SpriteAnimation::ReactArmTrigger : SpriteAnimation::ReactAirborne;
    // Held by its own pointer, so the animation stays alive while the reactions below run.
    const std::shared_ptr<SpriteAnimation> animation = under->Animation();
    // The instance's cells, cut to the grid.
    const std::int64_t top = std::max<std::int64_t>(bounds.Y, 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{bounds.Y} + bounds.Height, Room::CellRows);
    const std::int64_t left = std::max<std::int64_t>(bounds.X, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{bounds.X} + bounds.Width, Room::CellColumns);
    for (std::int64_t y = top; y < bottom; ++y) {
        for (std::int64_t x = left; x < right; ++x) {
            const std::shared_ptr<SpriteInstance>& cell = sprites[static_cast<std::size_t>(x + Room::CellColumns * y)];
            // The rectangle can also contain cells of other decorations; only those sharing this
            // animation react.
            if (cell != nullptr && cell->Animation() == animation) {
                animation->React(kind, centreX, centreY);
            }
        }
    }
}

void TemplateB::UpdateSight(fw::Vec2f playerPosition, std::span<const std::uint8_t> tiles, float dt) {
    // Actors with frames narrower than 64 need half a second of unbroken sight before they may
    // act, wider ones a tenth.
    const float reactionTime = FrameWidth < 64 ? 0.5f : 0.1f;
    // A negative distance means the ray met nothing, so the line to the player is clear.
    InSight = CollisionBox::RaycastTiles(tiles, Position, playerPosition, false, true).distance < 0.0f;
    // Cleared on every pass, so no flags from an earlier step remain when wrapping is off.
    WrapSight.fill(false);
    bool seen = InSight;
    if (templateb::IsWrappingMode()) {
        UpdateWrapSight(playerPosition.X, playerPosition.Y, tiles);
        seen = seen || std::any_of(WrapSight.begin(), WrapSight.end(), [](bool flag) { return flag; });
    }
    if (seen) {
        if (SightClock < reactionTime) {
            SightClock += dt;
        }
    } else {
        // A single step without sight restarts the whole reaction time.
        SightClock = 0.0f;
    }
    // Actors that do not need sight can act at once, whatever the clock says.
    CanAct = !NeedsSight || SightClock >= reactionTime;
}

void TemplateB::UpdateWrapSight(float playerX, float playerY, std::span<const std::uint8_t> tiles) {
    for (std::size_t i = 0; i < WrapShifts.size(); ++i) {
        // With the player at (10, 120), the shift (336, 0) gives an image at (346, 120). An actor
        // at X 330 then looks 16 units across the right edge instead of through the whole room.
        const fw::Vec2f image{playerX + WrapShifts[i].X, playerY + WrapShifts[i].Y};
        WrapSight[i] = CollisionBox::RaycastTiles(tiles, Position, image, false, true).distance < 0.0f;
    }
}

fw::Vec2f TemplateB::NearestVisiblePlayerImage(fw::Vec2f playerPosition) const {
    fw::Vec2f best = playerPosition;
    float bestDistance = std::numeric_limits<float>::max();
    // The real position competes only when it is in sight. If no image is visible either, it is
    // still returned as the fallback.
    if (InSight) {
        bestDistance = fw::Vec2f::DistanceSquared(Position, playerPosition);
    }
    for (std::size_t i = 0; i < WrapShifts.size(); ++i) {
        if (!WrapSight[i]) {
            continue;
        }
        const fw::Vec2f image = playerPosition + WrapShifts[i];
        const float distance = fw::Vec2f::DistanceSquared(Position, image);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = image;
        }
    }
    return best;
}

void TemplateB::UpdateFacingAndAmbience(fw::Vec2f playerPosition, float dt) {
    if (FacingMode == 2 && (Animation == 10 || Animation == 14 || Animation == 18)) {
        // A running sight clock means the player was seen in this step; otherwise the locked aim
        // decides. Equal X positions keep the old orientation, which avoids flicker.
        if (SightClock > 0.0f) {
            const fw::Vec2f target =
                templateb::IsWrappingMode() ? NearestVisiblePlayerImage(playerPosition) : playerPosition;
            if (target.X < Position.X) {
                Orientation = 1;
            } else if (target.X > Position.X) {
                Orientation = 0;
            }
        } else if (LockedAim.X < 0.0f) {
            Orientation = 1;
        } else if (LockedAim.X > 0.0f) {
            Orientation = 0;
        }
    }

    const float ratio = Health / ScaledMaxHealth();
    if (ratio <= 0.9f) {
        SmokeClock += dt;
        // Smoke comes faster as health drops: about every 0.74 seconds at 90 percent and every
        // 0.28 at 20 percent.
        const float period = ratio * 0.65f + 0.15f;
        if (SmokeClock >= period) {
            SmokeClock -= period;
            if (State != 8) {
                SpawnEffect(Material == 0 ? 118 : 117, InnerPoint(Position, BodyBox));
            }
        }
    }

    // A negative effect number turns the ambience off, and the clock pauses outside animation 0.
    if (Animation == 0 && AmbientEffect >= 0) {
        AmbientClock += dt;
        if (AmbientClock >= AmbientInterval) {
            AmbientClock -= AmbientInterval;
            SpawnEffect(AmbientEffect, Position + BodyBox.Centre());
        }
    }
}

void TemplateB::AdvanceAnimation(float dt) {
    // This runs after the facing update, so for wall movers the side they cling to has the last
    // word on orientation.
    if ((BehaviourType == 5 || BehaviourType == 7) && WallSide != 0) {
        switch (WallSide) {
            case 3: Orientation = FacingMode == 1 && Heading.X < 0.0f ? 1 : 0; break;
            case 2: Orientation = FacingMode == 1 && Heading.Y > 0.0f ? 2 : 0; break;
            case 4: Orientation = FacingMode == 1 && Heading.Y > 0.0f ? 3 : 1; break;
            case 1: Orientation = FacingMode == 1 && Heading.X < 0.0f ? 3 : 2; break;
            default: break;
        }
    }

    // Slots from 10 up are left alone here, so walking or idling does not cut them short.
    if (Animation < 10) {
        if (State == 0) {
            if (Animation != 0) {
                if (Animation == 2) {
                    Play(Sound(14));
                }
                SetAnimation(0);
            }
        } else if (State >= 1 && State <= 5 && HitStun <= 0.0f) {
            // The walking states show the walk (or the crawler's turn); the burrower's own slots of
            // states 6 to 9 play out.
            const std::int32_t walk = State == 5 ? 4 : 2;
            if (Animation != walk && HasAnimation(walk) && DeathTimer <= 0.0f) {
                Animation = walk;
                // The frame index carries over into the new strip, so it must be reset when that
                // strip is shorter: frame 7 does not exist in a strip of 6.
                if (Frame >= static_cast<std::int32_t>(FramesOf(walk).size())) {
                    Frame = 0;
                }
            }
        }
    }

    const std::int32_t variant = ResolveAnimationVariant();
    const auto count = static_cast<std::int32_t>(FramesOf(variant).size());
    // An empty strip skips the whole advance, which also keeps the remainder below from dividing
    // by zero.
    if (count > 0) {
        const float frameTime = FrameTimeOf(variant);
        FrameClock += dt;
        if (FrameClock >= frameTime) {
            FrameClock -= frameTime;
            Frame = (Frame + 1) % count;
            if (Frame < 0) {
                Frame = 0;
            }
            // Wrapping to frame 0 marks the end of a strip. One-shot slots move on here, so 7 and
            // 8 return to idle and 10 continues into 14.
            if (Frame == 0) {
                if (Animation == 7 || Animation == 8) {
                    SetAnimation(0);
                } else if (Animation == 22) {
                    SetAnimation(BehaviourType == 3 && HasAnimation(6) ? 6 : 0);
                } else if (Animation == 10) {
                    SetAnimation(14);
                }
            }
        }
    }

    // An attacking actor that is still walking also makes the loop sound, unless its speed factor
    // roots it.
    const bool attackStep = (Animation == 10 || Animation == 14 || Animation == 18) && State == 1 && AttackSpeedFactor > 0.0f;
    if ((Animation == LoopSoundAnimation || attackStep) && Sound(13) != 0) {
        LoopSoundClock += dt;
        if (LoopSoundClock >= LoopSoundInterval) {
            LoopSoundClock -= LoopSoundInterval;
            Play(Sound(13));
        }
    }

    if (ChargeGlowFrame != -1) {
        ChargeGlowClock += dt;
        if (ChargeGlowClock >= 0.08f) {
            ChargeGlowClock -= 0.08f;
            // After the opening frames the glow repeats 3 to 6, and -1 means it is off.
            ChargeGlowFrame = ChargeGlowFrame >= 6 ? 3 : ChargeGlowFrame + 1;
        }
    }
    if (VulnerableTimer > 0.0f) {
        VulnerableFrameClock += dt;
        if (VulnerableFrameClock >= 0.05f) {
            VulnerableFrameClock -= 0.05f;
            // The opening frames play once, then frames 5 to 12 repeat while the timer runs.
            VulnerableFrame = VulnerableFrame >= 12 ? 5 : VulnerableFrame + 1;
        }
    }
}

bool TemplateB::IsLastStandingCandidate() const { return IsHidden(); }

// The resurface operation: a reviving actor finishes its revival, a hidden burrower surfaces at once.
void TemplateB::BecomeLastStanding() {
    if (Reviving) {
        FinishRevive();
    }
    if (BehaviourType == 3 && IsHidden()) {
        // Skips the rest of the state timer: from state 8 the decision leads to surfacing and
        // requests a relocation.
        DecideNextState(RoomCellField::Instance().DistanceAt(Position.X, Position.Y));
    }
}

}  // namespace game
