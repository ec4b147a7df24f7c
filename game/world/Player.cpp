/*
 * Prepares the player for a run and for each room, and looks after its position and loop sounds
 * between steps. Construction cuts the sprite strips, resumes or begins the profile's run, equips
 * the run's item and then resets the movement state; that order matters because each stage uses
 * what the one before it set up. A room change runs the same reset with a real room, which can
 * also lengthen a dash in progress and, on the base level, choose where the player stands. What
 * must outlast the player is kept in the profile.
 */
#include "game/world/Player.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "framework/math/IntPoint2.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/services/ModifierRegistry.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SoundManager.h"
#include "game/world/EffectPool.h"
#include "game/world/Weapon.h"

namespace game {

namespace {

constexpr std::int32_t SheetIndex = 0;
constexpr std::int32_t SheetSet = 3;
constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t EntryTop = 4;
constexpr float PlayfieldWidth = 336.0f;
constexpr float DashSpeedDistance = 80.0f;
constexpr float DashSpeedTime = 0.1f;
constexpr float LiftEntryY = 20.0f;
constexpr float LiftBlend = 2.0f;
constexpr std::int32_t LandingEffect = 44;
constexpr std::int32_t LandingSound = 64;
constexpr std::int32_t WorldEffectLayer = 1;

struct BodyEntry {
    std::int32_t frames;
    std::int32_t x;
    std::int32_t y;
};

// Frames of 32 x 32 side by side; entry 3 holds none (no animation uses it).
constexpr std::array<BodyEntry, Player::AnimationCount> BodyFrameTable = {{
    {6, 0, 0},     {1, 992, 0},   {2, 1024, 0}, {0, 0, 0},    {6, 192, 0},   {5, 608, 0},   {3, 896, 0},
    {4, 768, 0},   {6, 416, 0},   {8, 1088, 0}, {5, 1344, 0}, {4, 1504, 0},  {4, 1632, 0},  {4, 1760, 0},
    {2, 128, 400}, {2, 192, 400}, {2, 0, 400},  {2, 64, 400}, {2, 256, 400}, {2, 320, 400}, {8, 1296, 96},
}};
// The constructor skips this entry, so its strip keeps its default value.
constexpr std::size_t NoBodyEntry = 3;

// Frames of w x h on texture 0 of the sheet, each at its own corner.
AnimatedStrip Strip(std::initializer_list<fw::IntPoint2> corners, std::int32_t w, std::int32_t h, fw::Vec2f origin,
                    float frameTime) {
    AnimatedStrip strip;
    for (const fw::IntPoint2 corner : corners) {
        strip.frames.emplace_back(corner.X, corner.Y, w, h);
    }
    strip.origin = origin;
    strip.frameTime = frameTime;
    return strip;
}

// The caller must make sure that at plus the strip's length stays within N, since std::copy checks
// no bounds. The orb's two rows of 16, for example, exactly fill its 32 slots.
template <std::size_t N>
void CopyStrip(std::array<fw::IntRect, N>& to, std::size_t at, const FrameStrip& from) {
    std::copy(from.begin(), from.end(), to.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

Player::Player(float x, float y) : position(x, y), previousPosition(x, y) {
    for (std::size_t i = 0; i < BodyFrameTable.size(); ++i) {
        if (i != NoBodyEntry) {
            const BodyEntry& entry = BodyFrameTable[i];
            animationFrames[i] = MakeStrip(entry.frames, 32, 32, entry.x, entry.y);
        }
    }
    CopyStrip(orbFrames, 0, MakeStrip(16, 16, 16, 192, 192));
    CopyStrip(orbFrames, 16, MakeStrip(16, 16, 16, 192, 208));
    // The offsets 0 and 12 must agree with muzzleFlashFrame, whose values from 12 on mean the
    // empty puff.
    CopyStrip(muzzleFlashFrames, 0, MakeStrip(12, 16, 64, 1840, 656));
    CopyStrip(muzzleFlashFrames, 12, MakeStrip(8, 16, 16, 1840, 720));
    CopyStrip(portalFrames, 0, MakeStrip(15, 48, 48, 0, 800));
    CopyStrip(orbIdleFrames, 0, MakeStrip(14, 48, 32, 448, 1520));
    const fw::Vec2f slashOrigin(17.0f, 16.0f);
    slashStrips[0] = Strip({{928, 96}, {976, 96}, {1024, 96}}, 48, 32, slashOrigin, 0.1f);
    slashStrips[1] = Strip({{1072, 96}, {1120, 96}, {1168, 96}}, 48, 32, slashOrigin, 0.1f);
    shockwaveStrip = Strip({{1344, 142}, {1408, 142}, {1472, 142}}, 32, 16, {16.0f, 8.0f}, 0.0667f);
    dashSlashStrip = Strip({{208, 96}, {256, 96}, {304, 96}}, 48, 32, slashOrigin, 0.1f);
    const fw::Vec2f smashOrigin(32.0f, 32.0f);
    smashStripUp = Strip({{0, 1248}, {64, 1248}}, 64, 64, smashOrigin, 0.1f);
    smashStripSide = Strip({{128, 1248}, {192, 1248}}, 64, 64, smashOrigin, 0.1f);
    bigSmashStripUp = Strip({{288, 1152}, {384, 1152}}, 96, 96, {48.0f, 48.0f}, 0.1f);
    bigSmashStripSide = Strip({{480, 1152}, {576, 1152}}, 96, 96, {48.0f, 48.0f}, 0.1f);
    dashStrikeStripUp = Strip({{256, 1248}, {320, 1248}}, 64, 64, smashOrigin, 0.1f);
    dashStrikeStripSide = Strip({{384, 1248}, {448, 1248}}, 64, 64, smashOrigin, 0.1f);

    PlayerProfile& profile = PlayerProfile::Instance();
    bool newRun = false;
    // A saved run takes precedence over beginning a new one. In any other mode without a saved
    // run, the profile's run is left as it stands.
    if (profile.CanResumeRun()) {
        profile.RestoreRunSnapshot();
    } else if (profile.GameMode == 0 || profile.GameMode == BaseLevel || profile.GameMode == GuidedLevel) {
        profile.BeginRun(true);
        newRun = true;
    }
    // Also clears the health-loss display.
    UiManager::Instance().SetShownHealth(profile.Health);
    // Needs the run in place, since the item is read from the profile. Only a run begun just above
    // fills the charges; a resumed one keeps what it had. The item is equipped without its
    // announcement.
    EquipItem(profile.SlotKind, newRun, false);
    if (profile.GameMode == GuidedLevel) {
        profile.SetLevel(0);
        profile.Gauge = 0.0f;
    }
    ModifierRegistry& modifiers = ModifierRegistry::Instance();
    modifiers.SetTimer(0.0f);
    modifiers.ClearCounts();
    // Must follow the equipping, because the reset calls into the weapon without a null check.
    // With no room it stops before the base level's placement.
    ResetState(position, nullptr, 0);
}

Player::~Player() = default;

void Player::ResetState(fw::Vec2f newPosition, Room* room, std::int32_t entrySide) {
    // The held wall belongs to the room being left, so a wall hold turns into a fall. The previous
    // state is changed as well, so no trace of the hold carries over.
    if (state == 3) {
        state = 2;
        wallSide = 0.0f;
    }
    if (previousState == 3) {
        previousState = 2;
    }
    // Both positions move together, so the change of room does not look like a movement.
    position = previousPosition = newPosition;
    // The orb starts 8 units above the player and 8 units to the side it faces.
    orbOffset = facing == 1 ? fw::Vec2f(-8.0f, -8.0f) : fw::Vec2f(8.0f, -8.0f);
    orbPosition = position + orbOffset;
    slashPool.Clear();
    shockwavePool.Clear();
    weapon->Reset();
    portalState = 0;

    // A downward dash that crosses into the room below runs on to the ground at the same speed.
    if (dashTimer > 0.0f && room != nullptr && entrySide == EntryTop && dashDirection.Y >= 1.0f) {
        // The dash never gets shorter than its usual 80 units, and its time grows with the
        // distance. With 200 units to the ground it lasts 200 / 80 * 0.1 = 0.25 s, still 800 units
        // per second.
        const float d = CollisionBox::DistanceToGround(hitbox, position, room->TileGrid(), false);
        dashDistance = std::max(d, DashSpeedDistance);
        dashDuration = dashTimer = dashDistance / DashSpeedDistance * DashSpeedTime;
    }

    zoneUpgrade = zoneEntryList = zoneFeatureA = zoneFeatureC = zoneRoomLine = zoneAltLine = zoneMilestoneLine =
        zoneProgressLine = zoneStandSpot = false;
    hazardTimer = 0.0f;
    doorBreakTimer = 0.0f;
    verticalExit = false;
    liftBlend = 0.0f;
    liftDirection = fw::Vec2f::Zero;
    interactTarget = nullptr;

    // Everything above applies to every room change; on other levels the player keeps the position
    // passed in.
    if (room == nullptr || PlayerProfile::Instance().GameMode != BaseLevel) {
        return;
    }
    if (room->TemplateIndex() > 0) {
        // A lift room: the player comes in at the top and drifts down while the blend runs out.
        liftDirection = fw::Vec2f(0.0f, 1.0f);
        liftBlend = LiftBlend;
        position.Y = LiftEntryY;
        position.X = std::clamp(position.X, 0.0f, PlayfieldWidth);
    } else if (entrySide != 0) {
        state = previousState = 0;
        const auto ground = static_cast<float>(CollisionBox::GroundTopAtCentre(room->TileGrid()));
        // Puts the bottom of the hitbox on the ground. With the initial box that is 8 units below
        // the position, so ground at 200 gives a position of 192.
        position.Y = ground - hitbox.height - hitbox.y;
        position.X = std::clamp(position.X, 0.0f, PlayfieldWidth);
        EffectsManager::Instance()
            .Layer(WorldEffectLayer)
            .Spawn(LandingEffect, fw::Vec2f(position.X, ground - 4.0f), 0.0f, 0.0f, 0, false, 0);
        SoundManager::Instance().Play(LandingSound);
    }
}

void Player::ResolveRoomCollision(std::span<const std::uint8_t> tiles) {
    // Truncating first means the distance is measured from the same whole y that it then corrects.
    position.Y = std::trunc(position.Y);
    const float d = CollisionBox::DistanceToGround(hitbox, position, tiles, false);
    // A distance of 32 leaves the player in place, 40 moves it down by 8 and 20 lifts it by 12.
    position.Y += d - 32.0f;
    // The orb's position is stored separately, so it has to be brought along after the move.
    orbPosition = position + orbOffset;
}

void Player::LoadSprites() { SpriteAtlasCatalog::Instance().EnsureTexture(SheetIndex, SheetSet); }

void Player::ValidateSoundHandles() {
    // Pausing and resuming test the handles themselves, so they do not depend on this having run
    // first.
    for (FmodEventInstanceHandle* handle : {&loopSoundA, &loopSoundB}) {
        if (!handle->IsValid()) {
            *handle = FmodEventInstanceHandle::Empty;
        }
    }
}

void Player::PauseLoopSounds() {
    for (const FmodEventInstanceHandle* handle : {&loopSoundA, &loopSoundB}) {
        if (handle->IsValid()) {
            handle->SetPaused(true);
        }
    }
}

void Player::ResumeLoopSounds() {
    for (const FmodEventInstanceHandle* handle : {&loopSoundA, &loopSoundB}) {
        if (handle->IsValid()) {
            handle->SetPaused(false);
        }
    }
}

// Holds only the left and top edges; a position past the right or bottom edge is left unchanged.
void Player::ClampPositionToOrigin() noexcept {
    position.X = std::max(position.X, 0.0f);
    position.Y = std::max(position.Y, 0.0f);
}

}  // namespace game
