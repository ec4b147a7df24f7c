#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "game/core/FrameStrip.h"
#include "game/services/FmodEventInstanceHandle.h"
#include "game/world/AnimatedStrip.h"
#include "game/world/CollisionBox.h"
#include "game/world/OwnerRef.h"
#include "game/world/Shockwave.h"
#include "game/world/SlashEffect.h"
#include "game/world/StatusIcon.h"

namespace fw {
class QuadBatch;
}

namespace game {

class Effect;
class InteractiveObject;
class Room;
class RoomActor;
class SightPoint;
class Weapon;
class WeaponTemplate;

// The character the user steers through the rooms of a floor. One exists per floor: the floor makes
// it at the floor's start position and replaces it on the next floor. Everything a run keeps (health,
// shield, money, upgrades, the item index, charges, the refill gauge) lives in the player profile's
// run fields, so a new player loses nothing but its movement state.
//
// Fields are plain data in the order of the player's data model; the per-step update, drawing,
// strikes and target searches drive most of them. Times are seconds, positions playfield units
// (y grows downward), angles radians.
class Player {
public:
    static constexpr float LargestFloat = std::numeric_limits<float>::max();
    // The item indexes the update keeps firing while fire is held and enemies are present.
    static constexpr std::array<std::int32_t, 8> AutoFireItems = {4, 6, 7, 10, 16, 17, 18, 19};

    // Sets every field to its initial value, then carries the run on (resumes a saved run, or begins
    // one on levels 0, 1 and 4), equips the run's item and places the player at (x, y) with no room.
    Player(float x, float y);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Construction, room change and upkeep (the floor calls these).
    // Places the player for a new room: the wall hold ends, the slash and shockwave effects vanish, the
    // weapon's running shot state is reset, the seat and zone state is cleared. entrySide: 0 none,
    // 1 left, 2 right, 4 top, 8 bottom. A null room skips the dash carried downward into the room and
    // the base level's placement.
    void ResetState(fw::Vec2f newPosition, Room* room, std::int32_t entrySide);
    // Sets the player on the ground below it: y is truncated to a whole number, then moved by the
    // coarse ground distance minus 32 (a player standing on solid ground stays where it is).
    void ResolveRoomCollision(std::span<const std::uint8_t> tiles);
    // Loads the player's sheet, texture 0 of atlas set 3, when it is not loaded yet.
    static void LoadSprites();
    // A handle whose instance the audio kit has dropped becomes the empty handle.
    void ValidateSoundHandles();
    void PauseLoopSounds();
    void ResumeLoopSounds();
    void ClampPositionToOrigin() noexcept;

    // Accessors.
    const CollisionBox& GetHitbox() const noexcept { return hitbox; }
    fw::Vec2f GetPosition() const noexcept { return position; }
    fw::Vec2f GetPreviousPosition() const noexcept { return previousPosition; }
    fw::Vec2f GetSuperAimDirection() const noexcept { return superAimDirection; }
    bool GetVerticalExit() const noexcept { return verticalExit; }
    std::int32_t GetSuperHitsLeft() const noexcept { return superHitsLeft; }
    bool IsOnGround() const noexcept { return state == 0; }
    bool IsStandingIdle() const noexcept { return state == 0 && moveAnimation == StandingAnimation; }
    bool IsPortalActive() const noexcept { return portalState != 0; }
    // A room device has taken the player in.
    void HideInDevice() noexcept { portalState = 3; }
    void ClearPortalState() noexcept { portalState = 0; }
    bool HasInteractTarget() const noexcept { return interactTarget != nullptr; }
    bool IsNearInteractive() const noexcept { return nearInteractive; }
    bool IsInZoneUpgrade() const noexcept { return zoneUpgrade; }
    bool IsInZoneEntryList() const noexcept { return zoneEntryList; }
    bool IsInZoneFeatureA() const noexcept { return zoneFeatureA; }
    bool IsInZoneFeatureC() const noexcept { return zoneFeatureC; }
    bool IsInZoneStandSpot() const noexcept { return zoneStandSpot; }
    bool IsInZoneRoomLine() const noexcept { return zoneRoomLine; }
    bool IsInZoneProgressLine() const noexcept { return zoneProgressLine; }
    bool IsInZoneAltLine() const noexcept { return zoneAltLine; }
    bool IsInZoneMilestoneLine() const noexcept { return zoneMilestoneLine; }

    // Hits, defeat and hit recovery.
    // A hit from source: false when it is refused (invulnerable, already without health, or within
    // the hit grace), which changes nothing at all; true when it was taken, survived or lethal. A
    // lethal hit starts the defeat and banks the run's points once.
    bool TakeHit(const OwnerRef& source);
    // The super attack is waiting to start or still has hits to land.
    bool IsSuperActive() const noexcept { return superHitsLeft >= 1 || superDelay > 0.0f; }
    // Invulnerable or in the super attack: enemy shots are not tested against the player.
    bool IsBusy() const noexcept { return invulnerabilityTimer > 0.0f || superHitsLeft > 0; }
    bool IsHitFlashRunning() const noexcept { return hitFlashStep >= 0; }
    void ClearInvulnerability() noexcept { invulnerabilityTimer = 0.0f; }
    // The press that advanced a dialogue line does not also start a melee attack.
    void SuppressAttack() noexcept;
    // One step of the hit state, run by the per-step update: the invulnerability with its blinking
    // after the first 0.3 s, the two-step hit flash (which returns the room to phase 0 when it ends)
    // and the hit grace.
    void UpdateHitRecovery(float dt);

    // The equipped item.
    // Equips the item (an index of the balance tables' weapon-template table) with a new weapon.
    // resetCharges fills the charges; otherwise they stay (bounded by the money under run flag 44).
    // announce plays the item's sound and lets the HUD fill its pips from zero. An index outside the
    // table, or a table entry outside the weapon database, equips a weapon without a template, whose
    // item values are all 0.
    void EquipItem(std::int32_t itemIndex, bool resetCharges, bool announce);
    // Equips a weapon template directly with full charges; the item index stays.
    void EquipItemById(std::int32_t templateId);
    void RefillCharges();
    void RefreshItemHud(bool announce);
    // Maximum charges, charges per refill and refill interval of the item as the run's upgrades scale
    // them.
    std::int32_t ItemPrimaryValue() const;
    std::int32_t ItemSecondaryValue() const;
    float ItemScaledValue() const;
    // How far the weapon is into its firing cycle, 0..1; 1 for a cycle of no length.
    float ItemChargeFraction() const;
    std::int32_t ItemIndex() const noexcept { return itemIndex; }
    // The shot group the weapon fires next.
    std::int32_t WeaponSlotIndex() const;
    // The run's item is one the update keeps firing.
    static bool IsAutoFireItem();
    // Touch play: no input device is active.
    static bool IsTouchPlay();
    static bool IsTouchPlayAlt();

    // Lands the player in the room: the landing's effect and sound (a shockwave landing's own), the
    // lift out of a base-level room and the guided level's landing steps.
    void OnLanded(bool shockwaveLanding, bool dashLanding, std::span<const std::uint8_t> tiles, Room& room);
    // Strikes: sweeps the room actors with a strike circle (kind, room or none, strike id, centre,
    // direction, radius, aim point or zero); true when something was struck. Kinds: 0 slash, 1 dash
    // hit, 2 smash, 5 shockwave, 6 smash press (tells every actor, strikes nothing), 11 the dash's
    // strike (a smash whose shot test aims sideways).
    bool StrikeSweep(std::int32_t kind, Room* room, std::int32_t strikeId, fw::Vec2f centre, fw::Vec2f direction,
                     float radius, fw::Vec2f aimPoint);
    // A status icon of the kind (0-6) pops up above the player, in front of the others.
    void PushStatusIcon(std::int32_t kind) { statusIcons.Push(kind); }

    static constexpr std::int32_t StandingAnimation = 22;
    static constexpr std::int32_t AnimationCount = 21;

    // References.
    std::shared_ptr<Weapon> weapon;
    std::array<OptionalStrip, AnimationCount> animationFrames;
    // Newest first, at most five live.
    StatusIconList statusIcons;
    // The two strips the slashes alternate between.
    std::array<AnimatedStrip, 2> slashStrips;
    AnimatedStrip shockwaveStrip;
    AnimatedStrip dashSlashStrip;
    SlashPool slashPool;
    std::weak_ptr<RoomActor> lastStruckTarget;
    std::weak_ptr<RoomActor> aimTargetFront;
    std::weak_ptr<RoomActor> lockedTarget;
    std::weak_ptr<RoomActor> aimTargetAny;
    // The companion objects passed with the targets (hit circles), compared by identity only.
    std::weak_ptr<const void> aimTargetAnyOwner;
    std::weak_ptr<const void> aimTargetFrontOwner;
    std::weak_ptr<const void> lockedTargetOwner;
    std::weak_ptr<RoomActor> diveTarget;
    std::weak_ptr<RoomActor> dashTarget;
    ShockwavePool shockwavePool;
    AnimatedStrip smashStripUp;
    AnimatedStrip smashStripSide;
    AnimatedStrip bigSmashStripUp;
    AnimatedStrip bigSmashStripSide;
    AnimatedStrip dashStrikeStripUp;
    AnimatedStrip dashStrikeStripSide;
    std::weak_ptr<RoomActor> superTarget;
    std::array<fw::IntRect, 32> orbFrames{};
    std::array<fw::IntRect, 20> muzzleFlashFrames{};
    std::array<fw::Vec2f, 2> muzzleFlashOrigins{fw::Vec2f(8.0f, 48.0f), fw::Vec2f(8.0f, 24.0f)};
    std::array<fw::IntRect, 15> portalFrames{};
    std::array<fw::IntRect, 14> orbIdleFrames{};
    // Owned by the room; cleared on every room change.
    InteractiveObject* interactTarget = nullptr;

    // Values.
    bool autoFireHold = false;
    bool fireLatch = false;
    float ammoRefillTimer = 0.2f;
    fw::Vec2f position;
    fw::Vec2f previousPosition;
    fw::Vec2f drawOrigin{16.0f, 16.0f};
    // Relative to position; the feet are at position.y + 8.
    CollisionBox hitbox{-5.0f, -4.0f, 10.0f, 12.0f};
    std::int32_t itemIndex = 0;
    std::int32_t animationFrame = 0;
    // 1 faces left (drawn mirrored); anything else faces right.
    std::int32_t facing = 0;
    float animationClock = 0.0f;
    fw::Vec2f aimDirection{1.0f, 0.0f};
    fw::Vec2f lookDirection{1.0f, 0.0f};
    // 0 on the ground, 1 rising, 2 falling, 3 on a wall.
    std::int32_t state = 0;
    std::int32_t previousState = 0;
    std::int32_t moveAnimation = StandingAnimation;
    std::int32_t animation = 0;
    std::int32_t previousAnimation = 0;
    fw::Vec2f gravityGround{0.0f, 600.0f};
    fw::Vec2f gravityFall{0.0f, 1000.0f};
    fw::Vec2f gravityWall{0.0f, 200.0f};
    fw::Vec2f gravityFloat{0.0f, 200.0f};
    fw::Vec2f velocity;
    bool verticalExit = false;
    float liftBlend = 0.0f;
    fw::Vec2f liftDirection;
    float liftEffectClock = 0.0f;
    float liftSoundClock = 0.0f;
    float runDustClock = 0.0f;
    bool runDustAlternate = false;
    fw::Vec2f jumpImpulse{0.0f, -17000.0f};
    float moveInput = 0.0f;
    bool jumpHeld = false;
    float coyoteTimer = 0.0f;
    bool jumpBuffered = false;
    float apexHangTimer = 0.0f;
    float dropThroughTimer = 0.0f;
    bool droppingThrough = false;
    bool airTurned = false;
    float slowAirSpeed = 75.0f;
    float jumpStartTimer = 0.0f;
    float wallGrabTimer = 0.0f;
    float airDrift = 0.0f;
    float wallX = 0.0f;
    float slideDustClock = 0.0f;
    bool slideDustAlternate = false;
    float climbDustClock = 0.0f;
    bool climbDustAlternate = false;
    // +1 or -1, the direction away from the held wall; 0 none.
    float wallSide = 0.0f;
    float wallJumpPushTimer = 0.0f;
    bool airJumpReady = false;
    bool attackHeld = false;
    bool attackBuffered = false;
    std::int32_t comboIndex = 0;
    float comboWindow = 0.0f;
    fw::Vec2f companionOffset{16.0f, 19.0f};
    fw::Vec2f strikePoint;
    std::int32_t autoAttackCount = 0;
    float meleeCooldown = 0.0f;
    bool meleeLocked = false;
    float meleePoseTimer = 0.0f;
    bool comboAlternate = false;
    std::int32_t slashId = 0;
    float lungeTimer = 0.0f;
    fw::Vec2f lungeDirection;
    float restrikeTimer = 0.0f;
    float bestFrontAngle = LargestFloat;
    float bestAnyAngle = LargestFloat;
    float gunSlotAAngle = LargestFloat;
    bool gunSlotAFound = false;
    fw::Vec2f gunSlotAOffset;
    float gunSlotBAngle = LargestFloat;
    bool gunSlotBFound = false;
    fw::Vec2f gunSlotBOffset;
    float diveTargetAngle = LargestFloat;
    fw::Vec2f diveTargetPosition;
    float dashTargetAngle = LargestFloat;
    fw::Vec2f dashTargetPosition;
    bool dashHeld = false;
    fw::Vec2f dashDirection;
    float dashDistance = 80.0f;
    float dashDuration = 0.1f;
    float dashTimer = 0.0f;
    float dashCooldown = 0.0f;
    std::int32_t dashId = 0;
    bool dashBuffered = false;
    float postDashFloat = 0.0f;
    float dashBonusWindow = 0.0f;
    bool dashStrike = false;
    float dashStrikeClock = 0.0f;
    float dashTrailClock = 0.0f;
    float landingLag = 0.0f;
    fw::Vec2f shakeDirection{0.0f, 1.0f};
    float trailClock = 0.0f;
    std::int32_t trailVariant = 0;
    bool smashHeld = false;
    float smashCooldown = 0.0f;
    float smashTimer = 0.0f;
    float smashRecover = 0.0f;
    bool smashUpward = false;
    fw::Vec2f smashDirection;
    // While positive no gravity applies.
    float hoverTimer = 0.0f;
    bool smashBuffered = false;
    std::int32_t strikeId = 0;
    float knockbackTimer = 0.0f;
    fw::Vec2f knockbackDirection;
    float invulnerabilityDuration = 0.75f;
    float invulnerabilityTimer = 0.0f;
    bool blinkVisible = true;
    float blinkClock = 0.0f;
    // -1 idle; 0 and 1 while the post-hit flash runs.
    std::int32_t hitFlashStep = -1;
    float hitFlashClock = 0.0f;
    bool superHeld = false;
    float superDelay = 0.0f;
    std::int32_t superHitsLeft = 0;
    float superStepTimer = 0.0f;
    bool superBuffered = false;
    float superRecoverTimer = 0.0f;
    float doorBreakTimer = 0.0f;
    fw::Vec2f superAimDirection;
    float superHitPause = 0.0f;
    float superIdleTimer = 0.0f;
    bool zoneUpgrade = false;
    bool zoneEntryList = false;
    bool zoneFeatureA = false;
    bool zoneFeatureC = false;
    bool zoneRoomLine = false;
    bool zoneAltLine = false;
    bool zoneMilestoneLine = false;
    bool zoneProgressLine = false;
    bool zoneStandSpot = false;
    bool nearInteractive = false;
    fw::Vec2f orbFrameOrigin{8.0f, 8.0f};
    std::int32_t orbFrame = 0;
    fw::Vec2f orbOffset{8.0f, -8.0f};
    fw::Vec2f orbPosition;
    float orbBobPhase = 0.0f;
    float orbBob = 0.0f;
    float recoilTimer = 0.0f;
    fw::Vec2f muzzleOffset;
    float muzzleFlashClock = 0.0f;
    // -1 idle; 0-11 flash, 12-19 empty puff.
    std::int32_t muzzleFlashFrame = -1;
    float idleLookTimer = 0.0f;
    float stickAimTimer = 0.0f;
    fw::Vec2f stickAim;
    fw::PackedColor tintColour = fw::PackedColor::FromRgbInts(204, 65, 142);
    // Length of the drawn aim line; -1 when no tile stops shots within reach.
    float aimRayLength = 0.0f;
    float lastStep = 1.0f / 60.0f;
    // The wall-slide loop and the smash-press sound.
    FmodEventInstanceHandle loopSoundA;
    FmodEventInstanceHandle loopSoundB;
    float footstepClock = 0.0f;
    float climbSoundClock = 0.0f;
    // 0 none, 1 moving to a seat, 2 seated, 3 hidden by a room device.
    std::int32_t portalState = 0;
    fw::Vec2f portalStart;
    fw::Vec2f portalTravel;
    float portalDuration = 0.0f;
    float portalClock = 0.0f;
    fw::Vec2f portalFrameOrigin{24.0f, 24.0f};
    float portalFrameClock = 0.0f;
    std::int32_t portalFrame = 0;
    float orbAnimClock = 0.0f;
    // -1 when the orb idle animation is off.
    std::int32_t orbAnimFrame = 0;
    // Time spent standing on a harmful floor.
    float hazardTimer = 0.0f;
    // Hits are refused while positive.
    float hitGraceTimer = 0.0f;
    float autoFireTimer = 0.0f;
    bool autoAttackBurst = false;
    float autoAttackPause = 0.0f;
    float dashRecoverTimer = 0.0f;
    fw::Vec2f reachPoint;

    // Per-step update and drawing.
    // The seven gameplay actions, each true while its binding is held.
    struct Actions {
        bool shoot = false;
        bool jump = false;
        bool attack = false;
        bool smash = false;
        bool dash = false;
        bool hold = false;
        bool super = false;
    };
    // Advances the player by one step: dt is the world step (0 freezes everything but the hit flash),
    // dtReal the step scaled by game speed only; move, aim and stick are the input vectors (y down).
    void Update(float dt, float dtReal, fw::Vec2f move, fw::Vec2f aim, fw::Vec2f stick, const Actions& actions,
                Room& room);
    // The character, its orb, muzzle flash, aim line, status icons, shockwaves and slashes, offset by the
    // camera (the playfield's place on the screen).
    void Draw(fw::QuadBatch& batch, fw::Vec2f camera) const;
    // The super attack's aim cone and the frame around the playfield.
    void DrawOverlay(fw::QuadBatch& batch, fw::Vec2f camera) const;
    void StartMuzzleFlash() noexcept;
    // The puff of an empty gun; nothing while a muzzle animation runs.
    void StartEmptyPuff();
    // Longest move of one step, swept in samples of at most a unit; a hit circle's path is tested in at
    // most this many samples.
    static constexpr std::int32_t MaxSweepSamples = 512;
    // Challenge option slot whose selection makes the floor harmful.
    static constexpr std::int32_t HarmfulFloorSelection = 9;
    // Close moves (melee, smash, dash) and the gun (aim, orb, shots, super attack), run inside Update.
    void UpdateDashMotion(float dt, const Actions& actions, Room& room);
    void BufferActions(const Actions& actions);
    void LandingImpact(Room& room, bool fromAir);
    void UpdateGun(float dt, float dtReal, fw::Vec2f aim, fw::Vec2f stick, const Actions& actions, Room& room);
    void UpdateCloseMoves(float dt, const Actions& actions, Room& room);
    // Ending the run from the pause menu: the defeat without a hit, for when the menu's own hit was
    // refused or left the player standing.
    void EndRunDefeat() { Defeat(); }

    // Strikes and target selection.
    // One strike on an actor through a hit circle (null: through its hurt box) at hitPoint; partCentre
    // is the circle's or the box's centre. True when the actor took it. Whatever the result, the actor
    // may become the locked target.
    bool StrikeTarget(const std::shared_ptr<RoomActor>& target, const SightPoint* circle, std::int32_t kind,
                      std::int32_t strikeId, fw::Vec2f hitPoint, fw::Vec2f partCentre, fw::Vec2f direction,
                      fw::Vec2f aimPoint);
    // Offers a point of an actor (a hit circle's centre, or the actor's position) to the melee searches.
    void ConsiderAimTarget(fw::Vec2f point, const std::shared_ptr<RoomActor>& target,
                           const std::shared_ptr<const void>& owner);
    // Offers a point of an actor to the gun, dive and dash searches (circle: the hit circle, or null).
    void ConsiderShotTarget(fw::Vec2f point, bool primary, const std::shared_ptr<RoomActor>& target,
                            const SightPoint* circle);
    // Drops the locked target once it is no longer alive or out of reach.
    void ValidateLockedTarget();
    bool IsTargetInReach(fw::Vec2f point, float reach) const;
    // On the wrapping levels the copy of point (shifted by a playfield) nearest the player.
    fw::Vec2f WrapNearest(fw::Vec2f point) const;
    // The hit circle a target owner stands for (the owners are hit circles kept alive by their actor).
    static const SightPoint* OwnerCircle(const std::weak_ptr<const void>& owner);
    // On the wrapping levels (6 and 7) strikes and searches also reach the eight copies of a point in
    // the neighbouring playfields; the point itself comes first, then the copies in the order the
    // nearest-copy search takes them.
    static constexpr std::array<fw::Vec2f, 9> WrapOffsets = {{
        {0.0f, 0.0f},
        {0.0f, 240.0f},
        {336.0f, 240.0f},
        {336.0f, 0.0f},
        {336.0f, -240.0f},
        {0.0f, -240.0f},
        {-336.0f, -240.0f},
        {-336.0f, 0.0f},
        {-336.0f, 240.0f},
    }};
    static bool OnWrappingLevel();

private:
    // The template of the equipped weapon; null for a weapon without one.
    const WeaponTemplate* ItemTemplate() const;
    // Replaces the weapon with a new one of the template (an id outside the database gives none).
    void MakeWeapon(std::int32_t templateId);
    // The refill gauge's upper bound for this player's item (the floor may still hold the previous
    // floor's player, or none, while this one equips its item).
    float GaugeThreshold() const;
    void ClampGauge();
    void Defeat();

    // Per-step update: its slices.
    void StepHitFlash(float dt);
    void StepInvulnerability(float dt);
    void StepTimers(float dt, bool jump, Room& room);
    fw::Vec2f ChooseGravity();
    bool DropThrough(fw::Vec2f move, const Actions& actions, Room& room);
    void StartJump(fw::Vec2f& acceleration, fw::Vec2f gravity, float dt);
    void WallJump(fw::Vec2f& acceleration, fw::Vec2f gravity, float dt);
    void Jump(fw::Vec2f move, const Actions& actions, fw::Vec2f gravity, fw::Vec2f& acceleration, float dt,
              Room& room);
    void WallActions(fw::Vec2f move, bool hold, float dt);
    void MoveHorizontally(fw::Vec2f move, bool hold, float dt);
    void MoveInAir(float input, float dt);
    void Integrate(fw::Vec2f acceleration, float dt);
    void EndRise(bool jump, fw::Vec2f start, float dt);
    SweepResult Sweep(fw::Vec2f start, Room& room);
    void WrapAtEdges(Room& room);
    // The wall, ground and ceiling the sweep met; true when the player stands on the ground.
    bool ApplyContacts(const SweepResult& contact, Room& room);
    void StepHarmfulFloor(bool onGround, float dt, Room& room);
    void TouchRoomObjects(bool locked, Room& room);
    void UpdateLift(fw::Vec2f move, float dt);
    void ChooseInteractTarget(Room& room);
    void UpdateZones(Room& room);
    void UpdateExits(Room& room);
    void UpdateSeat(float dt, Room& room);
    void TakeTouchHarm();
    void ChooseAnimation(fw::Vec2f move, Room& room, float dt);
    void SpawnMovementEffects(float dt, Room& room);
    void SpawnTrail(float dt);
    void UpdateStatusIcons(float dt);
    // The feet are at or below the top of the main floor (level 1 and rooms of kind 10 only).
    bool FeetOnMainFloor(const Room& room, float& groundTop) const;
    // The layer's effect of a type the effect table holds; none for any other type.
    static Effect* SpawnEffect(std::int32_t layer, std::int32_t type, fw::Vec2f at, float angle, std::int32_t flip);
    void DrawBody(fw::QuadBatch& batch, fw::Vec2f camera) const;
    void DrawGun(fw::QuadBatch& batch, fw::Vec2f camera) const;

    // Strikes, close moves and the gun: their slices and state.
    // The sweep repeated for the eight copies of the centre on the wrapping levels (no room passed).
    bool StrikeSweepWrapped(std::int32_t kind, Room* room, std::int32_t strikeId, fw::Vec2f centre,
                            fw::Vec2f direction, float radius, fw::Vec2f aimPoint);
    void SpawnStrikeEffects(const RoomActor& target, std::int32_t code, bool throughBox,
                            fw::Vec2f hitPoint, fw::Vec2f partCentre, fw::Vec2f direction);
    // The sweep's enemy-shot test of a smash; true when shots were struck.
    bool SmashEnemyShots(bool sideAim, fw::Vec2f centre, fw::Vec2f direction, float radius, fw::Vec2f aimPoint);
    void SearchTargets();
    void ClearTargetSearches() noexcept;
    void TouchAutoAttack(bool touchPlay);
    void Slash(Room& room);
    void Smash(const Actions& actions, Room& room);
    void SmashStrike(bool hold, Room& room);
    bool TryStartDash(const Actions& actions, Room& room);
    void StartDash(bool withStrike, Room& room);
    void StartDashStrike();
    void SpawnDashTrail();
    void StepDashStrikeClock(float dt);
    // The orb, the aim and the shots; fireWanted and charged as the step decided them.
    void MoveOrb(float dt, float dtReal, bool fireWanted, bool charged, bool aimingStick, bool anchored,
                 bool heldByObject, Room& room);
    void RefillAndFire(float dt, bool fireWanted, bool fireInput, Room& room);
    void UpdateSuper(float dt, fw::Vec2f aim, const Actions& actions);
    void StartSuperHits();
    void SuperHit(fw::Vec2f aim);
    void FinishSuper();
    // An effect of the world layer that follows the player.
    void SpawnFollowingEffect(std::int32_t type);
    // Keeps the player's position alive for effects that follow it (expires with the player).
    std::shared_ptr<const fw::Vec2f> positionAnchor_;
    // The dash moved the player in this step: presses of this step are kept for after the dash.
    bool dashMovedThisStep_ = false;
};

}  // namespace game
