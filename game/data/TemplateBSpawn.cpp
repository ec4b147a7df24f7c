// A regular actor's start in a room, its two phases, where it is placed and moved back next to the
// player, and the small room actor operations that only set or clear state.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>

#include "game/data/TemplateB.h"
#include "game/data/WeaponTemplate.h"
#include "game/floors/Room.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SoundManager.h"
#include "game/world/Effect.h"

namespace game {
namespace {

// The largest finite float: taking a frame's time from it rounds back to the same value, so a
// timer set to it does not run down.
constexpr float Never = std::numeric_limits<float>::max();
constexpr float RoomWidth = 336.0f;
constexpr float RoomHeight = 240.0f;
// How far a relocation searches to each side of its start.
constexpr float SearchReach = 75.0f;

float RandomBetween(float a, float b) { return a + RandomSource::Instance().NextFloat() * (b - a); }

bool Coin() { return RandomSource::Instance().NextBool(); }

// The position that puts the body box 24 units from the left or right edge, and from the top or with
// its bottom at 216.
fw::Vec2f Corner(const CollisionBox& body, bool right, bool bottom) {
    const float x = right ? 312.0f - body.width - body.x : 24.0f - body.x;
    const float y = bottom ? 216.0f - body.height - body.y : 24.0f - body.y;
    return {x, y};
}

}  // namespace

bool TemplateB::IsHealthModeTwo() {
    const PlayerProfile& profile = PlayerProfile::Instance();
    return profile.SelectionsActive && profile.OptionSelection3 == 2;
}

// Uses the same factors as Reset, so the two must change together or a fresh actor would not start
// at its full health. MaxHealth itself stays as read.
float TemplateB::ScaledMaxHealth() const {
    const PlayerProfile& profile = PlayerProfile::Instance();
    if (profile.SelectionsActive) {
        if (profile.OptionSelection3 == 1) {
            return MaxHealth * 1.5f;
        }
        if (profile.OptionSelection3 == 2) {
            return MaxHealth * 2.0f;
        }
    }
    return MaxHealth;
}

float TemplateB::NextAttackInterval() const {
    // The factor shrinks the random part alone: an interval of 2 to 4 becomes 2 to 3.3, and the
    // minimum still holds.
    const float k = IsHealthModeTwo() ? 0.65f : 1.0f;
    return AttackIntervalMin + k * RandomSource::Instance().NextFloat() * (AttackIntervalMax - AttackIntervalMin);
}

// No weapon counts as not busy. A weapon that supplies actors is also busy while none of them is
// available.
bool TemplateB::IsWeaponBusy(const Weapon* weapon) noexcept {
    if (weapon == nullptr) {
        return false;
    }
    return weapon->IsFiring() || (weapon->HasActorSupply() && weapon->CountAllAvailableActors() == 0);
}

// Gives WeaponTemplate a way to make actors from a prototype. They are reset as not live and
// without a room, so they start with zero health and count as defeated until a live Reset gives
// them some.
void TemplateB::RegisterSpawnedActorFunction() {
    WeaponTemplate::SetSpawnedActorFunction([](const TemplateB& prototype) -> std::shared_ptr<RoomActor> {
        std::shared_ptr<TemplateB> actor = Clone(prototype, false, 0.0f, 0.0f);
        actor->Reset(false, nullptr, 0);
        return actor;
    });
}

// Brings the actor to its starting state. Live decides whether it gets health and the profile's
// reward and health changes; a room is needed only for behaviour 6 to find a surface beside it. A
// nonzero keep does not preserve the state at large: it merely skips the special start of
// behaviour 3.
void TemplateB::Reset(bool live, Room* room, std::int32_t keep) {
    const bool keepState = keep != 0;
    const PlayerProfile& profile = PlayerProfile::Instance();
    RandomSource& random = RandomSource::Instance();

    Health = 0.0f;
    if (live) {
        Health = MaxHealth;
        if (profile.SelectionsActive) {
            if (profile.OptionSelection2 == 1) {
                // The cut is made in Reward itself, while the health factors below touch Health
                // and leave MaxHealth alone.
                Reward /= 2;
            } else if (profile.OptionSelection2 == 2) {
                Reward = 0;
            }
            if (profile.OptionSelection3 == 1) {
                Health *= 1.5f;
            } else if (profile.OptionSelection3 == 2) {
                Health *= 2.0f;
            }
        }
    }
    // Applied after the selection factors, so 100 health doubled by them ends at 150.
    if (profile.IsRunFlagHeld(7)) {
        Health *= 0.75f;
    }

    PathQueryClock = 0.0f;
    PathDirection = fw::Vec2f::Zero;
    PathAxisDirection = fw::Vec2f::Zero;
    Engaged = false;

    StateTimer = RandomBetween(FirstTimerMin, FirstTimerMax);
    // The first wait must outlast the intro: a drawn wait of 1 second with an intro of 1.5 becomes
    // 1.6.
    if (IntroAnimation != NoIntro && AnimationLength(IntroAnimation) > StateTimer) {
        StateTimer = AnimationLength(IntroAnimation) + 0.1f;
    }
    const float k = live && IsHealthModeTwo() ? 0.65f : 1.0f;
    // Counted from the end of the first wait, so no attack comes due during it. Unlike
    // NextAttackInterval, the shorter spread applies to live actors only.
    AttackTimer = StateTimer + AttackIntervalMin + k * random.NextFloat() * (AttackIntervalMax - AttackIntervalMin);

    State = 0;
    if (!keepState && BehaviourType == 3) {
        State = 9;
        StateTimer = 1.0f;
        AttackTimer = Never;
    } else if (room != nullptr && BehaviourType == 6) {
        // The heading leads away from the surface found, with sides numbered as WallSide is in
        // Move: a surface above sends the actor down. With none beside it, it takes one of the
        // four diagonals, 45 degrees plus a multiple of 90.
        switch (CollisionBox::FindAdjacentSurface(BodyBox, Position, room->TileGrid(), !HasAnimation(1))) {
            case 1: Heading = {0.0f, 1.0f}; break;
            case 2: Heading = {-1.0f, 0.0f}; break;
            case 3: Heading = {0.0f, -1.0f}; break;
            case 4: Heading = {1.0f, 0.0f}; break;
            default: {
                const float angle = static_cast<float>(random.NextBelow(4)) * (std::numbers::pi_v<float> / 2.0f) +
                                    std::numbers::pi_v<float> / 4.0f;
                Heading = GeometryHelpers::RotateVector(fw::Vec2f::UnitX, angle);
                break;
            }
        }
    }
    // Comes after the behaviour branch, so it also replaces the Never set there.
    if (AttackMode == 4) {
        AttackTimer = 0.0f;
    }

    FlashTimer = 0.0f;
    StunExtended = false;
    DeferredDamage = 0.0f;
    KnockbackTimer = 0.0f;
    KnockbackStagger = 0.0f;
    EasedKnockback = false;
    KnockbackBounced = false;
    HitAnotherActor = false;
    ImpulseA.Timer = 0.0f;
    ImpulseB.Timer = 0.0f;
    PhaseB = false;
    DashStarted = false;
    // Must be cleared before the phase is chosen below, because ChoosePhase leaves the phase alone
    // while Reviving is set. The use counts likewise start at zero because entering a phase adds
    // one.
    Reviving = false;
    ReviveFast = false;
    UsesA = 0;
    UsesB = 0;
    TelegraphEffect = nullptr;
    WallSide = 0;
    ComboCount = 0.0f;
    ComboMultiplier = 1.0f;
    ComboValue = 0.0f;
    SmokeClock = 0.0f;
    VulnerableTimer = 0.0f;
    DamageTaken = 0.0f;
    MarkTimer = 0.0f;
    ChillTimer = 0.0f;
    StatusFrame = 0;
    StatusFrameClock = 0.0f;
    StatusFrameReverse = false;
    ChillFrame = 0;
    SparkClock = 0.0f;
    ChillFrameClock = 0.0f;
    ShakeTimer = 0.0f;
    ShakeOffset = fw::Vec2f::Zero;
    // Phase A's values stand in case no phase is entered below: FirstPhase may be outside 0 to 2,
    // or phase B may be asked for without a WeaponB.
    WindUp = WindUpA;
    Interruptible = InterruptibleA;
    FiringTime = FiringTimeA;
    AttackSpeedFactor = AttackSpeedFactorA;

    if (SummonIntervalMax > 0.0f) {
        SummonTimer = RandomBetween(SummonIntervalMin, SummonIntervalMax);
    }
    if (SummonInterval > 0.0f) {
        SummonTimer = SummonInterval;
    }

    // Emptied before ChoosePhase can run, since that stops whatever sound the handle names.
    FiringSound = FmodEventInstanceHandle::Empty;

    if (FirstPhase == 2) {
        EnterPhaseB();
    } else if (FirstPhase == 1) {
        EnterPhaseA();
    } else if (FirstPhase == 0) {
        ChoosePhase(false);
    }

    // The place depends on the phase just entered, so this must follow the choice. At the start,
    // pattern 1 uses only the top corners in phase B; Relocate uses all four.
    if (PhasePattern == 1) {
        Position = PhaseB ? Corner(BodyBox, Coin(), false) : fw::Vec2f{168.0f, 120.0f};
    } else if (PhasePattern == 2) {
        Position = !PhaseB ? fw::Vec2f{168.0f, 136.0f} : (Coin() ? fw::Vec2f{48.0f, 44.0f} : fw::Vec2f{288.0f, 192.0f});
    }

    SetAnimation(SpawnAnimation);
}

// Picks the next phase and enters it, even if it is the current one, which restarts its weapon and
// counts one more use. With force, the phase is swapped whatever the draw or the use limits say.
void TemplateB::ChoosePhase(bool force) {
    DashStarted = false;
    SoundManager::Instance().StopInstance(FiringSound, true);
    FiringSound = FmodEventInstanceHandle::Empty;
    if (Reviving) {
        return;
    }
    if (PhasePattern == 0 || WeaponB == nullptr) {
        EnterPhaseA();
        return;
    }
    const bool hit = RandomSource::Instance().NextFloat() <= PhaseSwitchChance;
    if (force) {
        if (PhaseB) {
            EnterPhaseA();
        } else {
            EnterPhaseB();
        }
    } else if (PhaseB) {
        // In either phase a hit asks for phase B, so PhaseSwitchChance is the chance of B coming
        // next, not of a change. A limit below 1 means none; with MaxUsesB at 2, phase B can
        // follow itself once and then gives way to A.
        if (hit && !(MaxUsesB >= 1 && UsesB >= MaxUsesB)) {
            EnterPhaseB();
        } else {
            EnterPhaseA();
        }
    } else if (hit || (MaxUsesA >= 1 && UsesA >= MaxUsesA)) {
        EnterPhaseB();
    } else {
        EnterPhaseA();
    }

    if (PhaseB && PhasePattern == 3 && BehaviourType == 4) {
        State = 0;
        // StateTimer is extended first because AttackTimer builds on it, and WindUp is already
        // phase B's. With 0.5 left, a draw of 1 and a wind-up of 0.4, the attack is due in 2.0; a
        // forced change adds StunTime.
        StateTimer += RandomBetween(StateTimeMin, StateTimeMax);
        AttackTimer = WindUp + StateTimer + 0.1f;
        if (force) {
            AttackTimer = std::max(AttackTimer + StunTime, WindUp);
        }
    }
}

namespace {

// After a phase change the drawn variant may have fewer frames than the frame reached.
void KeepFrameInVariant(TemplateB& actor) {
    // The variant is resolved from the actor's present state, so this is called after PhaseB has
    // been set. Frame 5 of a variant with 4 frames becomes 0; an empty variant leaves the frame as
    // it is.
    const auto count = static_cast<std::int32_t>(actor.FramesOf(actor.ResolveAnimationVariant()).size());
    if (count > 0 && actor.Frame >= count) {
        actor.Frame = 0;
    }
}

}  // namespace

// Without a WeaponB nothing changes and the actor stays in its phase. Clearing the other phase's
// count makes UsesA and UsesB count uses in a row.
void TemplateB::EnterPhaseB() {
    if (WeaponB == nullptr) {
        return;
    }
    PhaseB = true;
    UsesA = 0;
    ++UsesB;
    WindUp = WindUpB;
    Interruptible = InterruptibleB;
    FiringTime = FiringTimeB;
    AttackSpeedFactor = AttackSpeedFactorB;
    WeaponB->Reset();
    KeepFrameInVariant(*this);
}

// Unlike phase B, this phase can be entered without a weapon, which makes it the fallback in
// ChoosePhase.
void TemplateB::EnterPhaseA() {
    PhaseB = false;
    UsesB = 0;
    ++UsesA;
    WindUp = WindUpA;
    Interruptible = InterruptibleA;
    FiringTime = FiringTimeA;
    AttackSpeedFactor = AttackSpeedFactorA;
    if (WeaponA != nullptr) {
        WeaponA->Reset();
    }
    KeepFrameInVariant(*this);
}

// Patterns 1 and 2 choose a phase and take its fixed place. Others search near the player, and if
// no candidate fits the actor stays where it is, with the request cleared all the same.
void TemplateB::Relocate(Room& room, float playerX, float playerY) {
    RelocatePending = false;
    if (PhasePattern == 1 || PhasePattern == 2) {
        ChoosePhase(false);
        if (PhasePattern == 1) {
            Position = PhaseB ? Corner(BodyBox, Coin(), Coin()) : fw::Vec2f{168.0f, 120.0f};
        } else {
            Position =
                !PhaseB ? fw::Vec2f{168.0f, 136.0f} : (Coin() ? fw::Vec2f{48.0f, 44.0f} : fw::Vec2f{288.0f, 192.0f});
        }
        return;
    }

    const std::span<const std::uint8_t> tiles = room.TileGrid();
    const float u = Coin() ? 1.0f : -1.0f;
    const float startOffset = RandomSource::Instance().NextFloat() * SearchReach * u;
    const CollisionBox roomRect(0.0f, 0.0f, RoomWidth, RoomHeight);

    // A candidate is taken when the body box is free of solid tiles there and lies inside the room.
    const auto fits = [&](fw::Vec2f candidate) {
        if (CollisionBox::OverlapsSolidOrLedge(BodyBox, candidate, tiles, Immovable)) {
            return false;
        }
        const CollisionBox placed(candidate.X + BodyBox.x, candidate.Y + BodyBox.y, BodyBox.width, BodyBox.height);
        return roomRect.Contains(placed);
    };
    // One pass of ten candidates from the start offset, stepping 8 units in direction sign.
    const auto pass = [&](bool vertical, float sign) {
        // Base and offset together centre the search on the player: with u at 1, playerX 168 and
        // an offset of 40, the base is 130.5 and the first candidate 170.5. Stepping in direction
        // u, the offsets wrap within 75 units, so candidates stay within 37.5 of the player.
        const float base = (vertical ? playerY : playerX) - 37.5f * u;
        float offset = startOffset;
        for (float travelled = 0.0f; travelled <= SearchReach; travelled += 8.0f) {
            fw::Vec2f candidate = vertical ? fw::Vec2f{Position.X, base + offset} : fw::Vec2f{base + offset, playerY};
            bool usable = true;
            if (Immovable) {
                // Ground-bound actors stand on the first solid tile below the player's height.
                const RayHit floor =
                    CollisionBox::RaycastTiles(tiles, {candidate.X, playerY}, {candidate.X, RoomHeight}, false, false);
                // A negative distance means that the ray met no floor. Otherwise the box's bottom
                // is set on it: playerY 100, distance 60, box y -8 and height 16 give Y 152, and
                // the bottom lies at 160.
                usable = floor.distance >= 0.0f;
                candidate.Y = floor.distance - BodyBox.height - BodyBox.y + playerY;
            }
            if (usable && fits(candidate)) {
                Position = candidate;
                return true;
            }
            // The remainder keeps the sign of the offset, so 80 wraps to 5 and -80 to -5.
            offset = std::fmod(offset + 8.0f * sign, SearchReach);
        }
        return false;
    };
    if (pass(false, u) || pass(false, -u)) {
        return;
    }
    // The second try keeps the actor's own X and varies Y around the player's. It is useless for
    // ground-bound actors, whose Y comes from the floor.
    if (!Immovable) {
        static_cast<void>(pass(true, u) || pass(true, -u));
    }
}

// Beaten: out of health and not reviving (a large actor is defeated through its death sequence).
bool TemplateB::IsDefeated() const { return Health <= 0.0f && !Reviving; }

bool TemplateB::IsFinished() const { return !IsAlive(); }

bool TemplateB::IsDying() const { return DeathTimer > 0.0f; }

bool TemplateB::IsStunned() const { return StunTimer > 0.0f; }

std::int32_t TemplateB::GetCategory() const { return GetSizeClass(); }

// The argument is ignored. The wait can only get shorter here, and only before the actor is
// engaged and while its intro is not yet playing.
void TemplateB::LimitIntroWait(float) {
    if (!Engaged && IntroAnimation != NoIntro && IntroAnimation != Animation) {
        StateTimer = std::min(StateTimer, AnimationLength(IntroAnimation));
    }
}

void TemplateB::StopSounds() {
    SoundManager& sounds = SoundManager::Instance();
    sounds.StopInstance(FiringSound, true);
    sounds.StopInstance(WindUpSound, true);
    FiringSound = FmodEventInstanceHandle::Empty;
    WindUpSound = FmodEventInstanceHandle::Empty;
}

// Forgets handles that are no longer valid without stopping anything, unlike StopSounds.
void TemplateB::ValidateSounds() {
    if (!FiringSound.IsValid()) {
        FiringSound = FmodEventInstanceHandle::Empty;
    }
    if (!WindUpSound.IsValid()) {
        WindUpSound = FmodEventInstanceHandle::Empty;
    }
}

void TemplateB::CancelAttack() {
    InterruptAttack(7, WindUp + 0.5f);
    FlashTimer = 0.0f;
    FlashFrame = 0;
    FlashFrameClock = 0.0f;
    FlashCooldown = 0.0f;
    FreezeDamage = 0.0f;
    FreezeTimer = 0.0f;
    // The firing timer is tested before the call because StopFiring clears it; weapons are reset
    // only if it was still running after the interruption.
    StopFiring(FiringTimer > 0.0f);
}

void TemplateB::StopFiring(bool resetWeapons) {
    if (resetWeapons) {
        if (WeaponA != nullptr) {
            WeaponA->Reset();
        }
        if (WeaponB != nullptr) {
            WeaponB->Reset();
        }
    }
    SoundManager& sounds = SoundManager::Instance();
    // The closing sound, 10 in phase B and 9 in phase A, plays only if a firing sound was held, so
    // this test must come before the handle is emptied.
    if (FiringSound.IsValid()) {
        sounds.Play(Sound(PhaseB ? 10 : 9));
    }
    FiringTimer = 0.0f;
    sounds.StopInstance(FiringSound, true);
    FiringSound = FmodEventInstanceHandle::Empty;
    // Both impulses end with the firing; a knockback is left to run.
    ImpulseA.Timer = 0.0f;
    ImpulseB.Timer = 0.0f;
}

// A repeated call starts the two seconds afresh instead of adding to them.
void TemplateB::MakeVulnerable() {
    VulnerableTimer = 2.0f;
    VulnerableFrame = 0;
    VulnerableFrameClock = 0.0f;
}

void TemplateB::Shake() { ShakeTimer = 0.65f; }

// The interface's delay request pushes a coming attack back by the length of a smash's wind-up.
void TemplateB::DelayAttack(std::int32_t attackId) { NotifySmashStart(attackId, 0.2f); }

// The effect finishes its current loop on its own. Dropping the pointer makes a second call do
// nothing.
void TemplateB::ReleaseTelegraph() {
    if (TelegraphEffect != nullptr) {
        TelegraphEffect->endAfterLoop = true;
        TelegraphEffect = nullptr;
    }
}

}  // namespace game
