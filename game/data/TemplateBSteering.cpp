// The regular actor's movement states: what each behaviour type does when its state timer runs out,
// and which way and how fast each state steers.
#include <cmath>

#include "framework/math/ScalarMath.h"
#include "game/data/ManagerS2.h"
#include "game/data/TemplateB.h"
#include "game/floors/RoomCellField.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/MathUtil.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

// Two entry points share State, StateTimer, Heading and the cached path directions.
// DecideNextState picks a state once the timer has run out, and ChooseSteering turns the current
// state into directions and a speed, which the update step may still override with hit stun or a
// push. The update step calls them in that order with the same cell distance, so a newly chosen
// state already steers in the same step. ChooseSteering can also ask for a new decision itself,
// and flocking is blended in last.
constexpr std::int32_t GuidedMode = 4;
constexpr std::int32_t Unreachable = RoomCellField::Unreached;
const fw::Vec2f RoomCentre{168.0f, 120.0f};
constexpr float PlayfieldWidth = 336.0f;
constexpr float PlayfieldHeight = 240.0f;

float NextDraw() { return RandomSource::Instance().NextFloat(); }

// Maps a draw linearly onto the range: Rand(2, 4) with a draw of 0.25 gives 2.5.
float Rand(float low, float high) { return low + NextDraw() * (high - low); }

void PlaySound(std::int32_t number) {
    // Number 0 stands for no sound, so callers can pass a sound slot without testing it first.
    if (number != 0) {
        SoundManager::Instance().Play(number);
    }
}

fw::Vec2f ToVector(fw::IntPoint2 p) { return {static_cast<float>(p.X), static_cast<float>(p.Y)}; }

}  // namespace

// A zero vector has no direction to normalise, so it is handed back unchanged. Flock relies on
// this when a heading and a pull cancel out.
fw::Vec2f TemplateB::UnitOrZero(fw::Vec2f v) noexcept {
    return v == fw::Vec2f::Zero ? v : fw::Vec2f::Normalized(v);
}

bool TemplateB::IsAxisMover() const noexcept { return BehaviourType == 2 || BehaviourType == 5 || BehaviourType == 7; }

// Adds to the timer instead of setting it, so the small overrun of the expired state is carried
// over: -0.01 plus a draw of 1.5 leaves 1.49.
void TemplateB::AddStateTime() { StateTimer += Rand(StateTimeMin, StateTimeMax); }

bool TemplateB::IsPushed() const noexcept {
    // Knockback counts here only while it is eased; the two impulses count whenever their timers
    // run.
    return (KnockbackTimer > 0.0f && EasedKnockback) || ImpulseA.Timer > 0.0f || ImpulseB.Timer > 0.0f;
}

void TemplateB::Wander() {
    // The first test also keeps a zero chance from idling on a draw of exactly 0, since the
    // comparison includes equality.
    if (IdleChance > 0.0f && NextDraw() <= IdleChance) {
        State = 0;
        AddStateTime();
        return;
    }
    State = 1;
    AddStateTime();
    const float angle = fw::ScalarMath::TwoPi * NextDraw();
    Heading = {MathUtil::Cos(angle), MathUtil::Sin(angle)};
    if (BehaviourType != 4 || WanderMargin <= 0) {
        return;
    }
    // Near the playfield's edges the heading turns inward.
    const float limit = 8.0f * static_cast<float>(WanderMargin);
    // The margin is measured in steps of 8 from the edges of the body box, not from Position. A
    // WanderMargin of 3 gives a limit of 24, so the right side reacts beyond 312.
    const float left = Position.X + BodyBox.Left();
    const float right = Position.X + BodyBox.Right();
    const float top = Position.Y + BodyBox.Top();
    const float bottom = Position.Y + BodyBox.Bottom();
    // The sign of the heading is tested too, so a heading that already points inward is not
    // flipped back out.
    if ((left < limit && Heading.X < 0.0f) || (right > PlayfieldWidth - limit && Heading.X > 0.0f)) {
        Heading.X = -Heading.X;
    }
    if ((top < limit && Heading.Y < 0.0f) || (bottom > PlayfieldHeight - limit && Heading.Y > 0.0f)) {
        Heading.Y = -Heading.Y;
    }
}

void TemplateB::DecideNextState(std::int32_t cellDistance) {
    if (Health <= 0.0f) {
        return;
    }
    // Returning without refilling the timer leaves it below zero, so the decision is asked for
    // again on the next step until the presenter allows it.
    if (PlayerProfile::Instance().GameMode == GuidedMode && !GuidePresenter::Instance().AllowsActorActions()) {
        return;
    }
    switch (BehaviourType) {
    case 0:
        // With NearDistance 4, FarDistance 10 and CanAct set, a distance of 12 approaches, 7
        // wanders and 2 retreats. Without CanAct, both 7 and 2 approach instead.
        if (NextDraw() < WanderChance) {
            Wander();
        } else if ((cellDistance >= FarDistance && cellDistance != Unreachable) ||
                   (cellDistance < FarDistance && !CanAct)) {
            State = 3;
            AddStateTime();
        } else if (cellDistance >= NearDistance) {
            Wander();
        } else {
            State = 4;
            AddStateTime();
        }
        break;
    case 2:
        // The timer is not refilled, so this choice is simply repeated on later steps.
        State = 0;
        break;
    case 3:
        // A burrower changes state only between attacks; otherwise it asks again next frame.
        if (Animation >= 10 && Animation != 26) {
            // Zero instead of the negative remainder keeps the waiting time from piling up and
            // shortening the next state. The following step takes it below zero again.
            StateTimer = 0.0f;
            break;
        }
        // The states run in a cycle: 0 idle, 6 digging in, 8 hidden, 7 surfacing, then 0 again.
        // States 6 and 7 last exactly as long as their animations.
        if (State == 0) {
            State = 6;
            SetAnimation(8);
            StateTimer = AnimationLength(8);
            PlaySound(Sound(17));
        } else if (State == 6) {
            State = 8;
            SetAnimation(0);
            StateTimer += Rand(StateTimeMin, StateTimeMax) * HideTimeFactor;
        } else if (State == 7) {
            State = 0;
            SetAnimation(0);
            AddStateTime();
            // In health mode two only the random part of the wait shrinks: with limits of 2 and 4
            // the longest wait drops from 4 to 3.3.
            const float k = IsHealthModeTwo() ? 0.65f : 1.0f;
            AttackTimer = AttackIntervalMin + k * NextDraw() * (AttackIntervalMax - AttackIntervalMin);
        } else {
            // Surfacing: from hiding next to the player, from any other state where it stands.
            RelocatePending = RelocatePending || State == 8;
            // The state must change after the line above, which reads the old one. Update carries
            // out the relocation at the start of a later step.
            State = 7;
            SetAnimation(7);
            StateTimer = AnimationLength(7);
            PlaySound(PhaseB && Sound(16) != 0 ? Sound(16) : Sound(15));
        }
        break;
    case 4:
        if (PhasePattern == 3 && PhaseB) {
            // DashStarted limits this to a single dash; later decisions in this phase just idle.
            if (DashStarted || Animation == 10 || Animation == 14) {
                State = 0;
                AddStateTime();
                break;
            }
            DashStarted = true;
            DashStart = Position;
            const float speed = MoveSpeed * (IsHealthModeTwo() ? 1.5f : 1.0f);
            // The time follows from distance over speed: 84 units at speed 60 take 1.4 seconds.
            // Zero speed gives zero time, and Update then skips the eased motion.
            DashTime = speed > 0.0f ? fw::Vec2f::Distance(RoomCentre, Position) / speed : 0.0f;
            StateTimer = DashTime;
            State = 2;
            // Keeps the next attack back until the dash is over and the wind-up has passed.
            AttackTimer = DashTime + WindUp + 0.1f;
        } else {
            Wander();
        }
        break;
    case 5:
        if (ChargesPlayer) {
            // No time is added here. Update drops the actor back to state 0 when this state yields
            // no direction.
            State = 3;
            break;
        }
        if (IdleChance > 0.0f && NextDraw() <= IdleChance) {
            State = 0;
            AddStateTime();
            break;
        }
        AddStateTime();
        // Sides 1 and 3 move along X, sides 2 and 4 along Y. With no wall found yet the old
        // heading stays.
        if (WallSide == 1 || WallSide == 3) {
            Heading = {RandomSource::Instance().NextBool() ? 1.0f : -1.0f, 0.0f};
        } else if (WallSide == 2 || WallSide == 4) {
            Heading = {0.0f, RandomSource::Instance().NextBool() ? 1.0f : -1.0f};
        }
        State = 1;
        break;
    case 6:
        State = 1;
        break;
    case 7: {
        if (Animation > 9) {
            StateTimer += 0.1f;
            break;
        }
        // One decision in four starts a turn, but not directly after another turn, so state 5
        // leads back to walking.
        if (State != 5 && HitStun <= 0.0f && NextDraw() < 0.25f) {
            State = 5;
            SetAnimation(4);
            StateTimer = AnimationLength(4);
            PlaySound(Sound(13));
            break;
        }
        AddStateTime();
        // Read before State is overwritten below; it decides whether the heading is reversed.
        const bool turnsAbout = State == 5;
        auto alongWall = [&](float component) {
            if (component == 0.0f) {
                component = RandomSource::Instance().NextBool() ? 1.0f : -1.0f;
            }
            return turnsAbout ? -component : component;
        };
        if (WallSide == 1 || WallSide == 3) {
            Heading = {alongWall(Heading.X), 0.0f};
        } else if (WallSide == 2 || WallSide == 4) {
            Heading = {0.0f, alongWall(Heading.Y)};
        }
        if (turnsAbout) {
            SetAnimation(2);
            LoopSoundClock = 0.0f;
        }
        State = 1;
        break;
    }
    default:
        // Type 1 keeps its state; unknown types do the same.
        break;
    }
}

void TemplateB::ChooseSteering(std::int32_t cellDistance, float playerX, float playerY, float dt,
                               fw::Vec2f& mainDirection, fw::Vec2f& secondDirection, float& speed) {
    mainDirection = fw::Vec2f::Zero;
    secondDirection = fw::Vec2f::Zero;
    speed = MoveSpeed * (IsHealthModeTwo() ? 1.5f : 1.0f);
    // Zero directions stop the actor's own steps, but the update step can still move it with a
    // push.
    if (StunTimer > 0.0f || (Health <= 0.0f && !Reviving)) {
        return;
    }
    if (State == 3 || State == 4) {
        if (BehaviourType == 5) {
            // Along the wall toward the player, once more than a tile away from the player's line.
            if (WallSide == 2 || WallSide == 4) {
                // The dead band of 8 keeps the actor from flipping direction around the player's
                // line.
                if (std::fabs(playerY - Position.Y) > 8.0f) {
                    mainDirection.Y = playerY < Position.Y ? -1.0f : 1.0f;
                }
            } else if (WallSide == 1 || WallSide == 3) {
                if (std::fabs(playerX - Position.X) > 8.0f) {
                    mainDirection.X = playerX < Position.X ? -1.0f : 1.0f;
                }
            }
            Heading = mainDirection;
        } else {
            // Integer division: NearDistance 4 and FarDistance 10 give a band of 1, so distances 6
            // to 9 are comfortable.
            const std::int32_t band = (static_cast<std::int32_t>(FarDistance) - NearDistance) / 4;
            const bool comfortable = NearDistance + band < cellDistance && cellDistance <= FarDistance - band && CanAct;
            if (comfortable || (State == 4 && cellDistance > FarDistance)) {
                // The new state adds its time to whatever is left on the timer, and the actor gets
                // no steering for this step.
                DecideNextState(cellDistance);
                return;
            }
            PathQueryClock -= dt;
            // The field is queried again every 0.3 seconds; the steps between reuse the stored
            // directions.
            if (PathQueryClock <= 0.0f) {
                PathQueryClock = 0.3f;
                fw::IntPoint2 step;
                fw::IntPoint2 diagonal;
                const RoomCellField& field = RoomCellField::Instance();
                if (State == 4) {
                    field.DirectionAway(Position.X, Position.Y, BodyBox, step, diagonal);
                } else {
                    field.DirectionToward(Position.X, Position.Y, BodyBox, step, diagonal);
                }
                PathDirection = ToVector(diagonal);
                PathAxisDirection = ToVector(step);
            }
            mainDirection = PathDirection;
            secondDirection = PathAxisDirection;
        }
    } else if (State == 1) {
        mainDirection = Heading;
        // Replaces the speed set above, so the health mode factor does not reach wandering.
        speed = WanderSpeed;
    } else if (State == 2) {
        // Update places a dashing actor by easing, so a flocking pull must not move it as well.
        speed = 0.0f;
    }
    if (SeparationRadius > 0.0f || CohesionRadius > 0.0f) {
        Flock(mainDirection, dt);
    }
}

void TemplateB::Flock(fw::Vec2f& mainDirection, float dt) {
    // A wall contact pauses flocking, so that a flock pressed against a wall does not jitter along it.
    if (FlockClock > 0.0f) {
        FlockClock -= dt;
        return;
    }
    fw::Vec2f separationSum;
    fw::Vec2f cohesionSum;
    std::int32_t separationCount = 0;
    std::int32_t cohesionCount = 0;
    for (const std::shared_ptr<RoomActor>& actor : ManagerS2::Instance().Actors()) {
        const auto* other = dynamic_cast<const TemplateB*>(actor.get());
        // Flocks are made of actors of the same record of the same group.
        if (other == nullptr || other == this || !other->IsAlive() || other->RecordId != RecordId ||
            other->GetSizeClass() != GetSizeClass()) {
            continue;
        }
        const float distance = fw::Vec2f::Distance(Position, other->Position);
        // Each neighbour enters one sum at most. With radii of 20 and 60, one at 15 repels, one at
        // 40 attracts and one at 80 is ignored.
        if (SeparationRadius > 0.0f && distance <= SeparationRadius) {
            separationSum = separationSum + other->Position;
            ++separationCount;
        } else if (CohesionRadius > 0.0f && distance <= CohesionRadius) {
            cohesionSum = cohesionSum + other->Position;
            ++cohesionCount;
        }
    }
    fw::Vec2f pull;
    // Separation wins outright: while one neighbour is too close, cohesion is not considered.
    if (separationCount > 0 && separationSum != fw::Vec2f::Zero) {
        pull = UnitOrZero(Position - separationSum / static_cast<float>(separationCount));
    } else if (cohesionCount > 0 && cohesionSum != fw::Vec2f::Zero) {
        pull = UnitOrZero(cohesionSum / static_cast<float>(cohesionCount) - Position);
    } else {
        return;
    }
    // A heading of (1, 0) and a pull of (0, 1) give about (0.71, 0.71). A zero heading, as in
    // state 0, becomes the full pull.
    mainDirection = UnitOrZero(mainDirection * 0.5f + pull * 0.5f);
}

}  // namespace game
