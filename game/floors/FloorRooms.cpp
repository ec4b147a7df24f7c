// Entering rooms and leaving them through a door, the room switch timed against the floor overlay,
// and the neighbour reveals.
#include <array>
#include <cmath>
#include <limits>

#include "framework/base/FloatConvert.h"
#include "game/core/FloorOverlayPanel.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/RoomCellField.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/AchievementTracker.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SoundManager.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"

namespace game {

namespace {

// Moves the player between the rooms of a floor in a sequence held in transitionPhase: 0 idle, 1
// leaving, 2 arriving. A door crossing picks the target coordinates and starts the exit,
// UpdateRoomSwitch waits for the overlay to settle closed, and SwitchRoom then moves the current
// coordinates, enters the next room, places the player and opens the overlay again. Entering a
// room brings the map cells, guide direction, per-room combat state, music and ambience in line
// with it. The target coordinates must be set before an exit starts, and a second exit is refused
// until the phase is back at 0.
constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t DriftLevel = 2;
constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t PlainKind = 0;
constexpr std::int32_t TargetKind = 2;
constexpr std::int32_t EncounterKind = 3;
constexpr std::int32_t SealedKind = 4;
constexpr std::int32_t ObjectsKind = 5;
constexpr std::int32_t DeviceKind = 6;
constexpr std::int32_t ChestKind = 8;
constexpr std::int32_t HiddenKind = 9;
constexpr std::int32_t FeatureKind = 10;
constexpr std::int32_t AllRoomsVisitedAchievement = 2;
constexpr std::int32_t HiddenRoomAchievement = 29;
constexpr std::int32_t DeviceAmbienceSound = 111;
constexpr std::int32_t DoorExitSound = 175;
constexpr std::int32_t DriftParticleCount = 30;
constexpr std::int32_t RisingParticleCount = 5;
constexpr float SealedHintDelay = 1.0f;
constexpr float ClearedArrivalSeconds = 0.1f;
constexpr float FightArrivalSeconds = 0.5f;
constexpr float MapExitAcross = 40.0f;
constexpr float MapExitAlong = 24.0f;

// The door sides in the order rooms are searched around a room.
constexpr std::array<std::int32_t, 4> NeighbourSides{Floor::SideLeft, Floor::SideRight, Floor::SideUp,
                                                     Floor::SideDown};

// The grid step of a door side; (0, 0) for anything else.
fw::IntPoint2 SideStep(std::int32_t side) noexcept {
    switch (side) {
        case Floor::SideLeft: return {-1, 0};
        case Floor::SideRight: return {1, 0};
        case Floor::SideUp: return {0, -1};
        case Floor::SideDown: return {0, 1};
        default: return {0, 0};
    }
}

bool Inside(const Floor::IntGrid& grid, std::int32_t x, std::int32_t y) noexcept {
    return x >= 0 && y >= 0 && x < grid.Width() && y < grid.Height();
}

fw::IntPoint2 PointOf(fw::Vec2f position) noexcept {
    return {fw::TruncateToInt32(position.X), fw::TruncateToInt32(position.Y)};
}

// A chest room whose chest is still dormant, or a device room whose device has not started.
bool IsDormantChestRoom(const Room& room) noexcept { return room.Kind() == ChestKind && room.IsFeatureCReady(); }
bool IsIdleDeviceRoom(const Room& room) noexcept { return room.Kind() == DeviceKind && room.DeviceStateA() == 0; }

}  // namespace

// Null stands for three cases: no floor generated, coordinates off the grid, and a slot without a
// room. Callers can pass a neighbour's coordinates unchecked and test only the result.
Room* Floor::RoomAt(std::int32_t x, std::int32_t y) const noexcept {
    if (!rooms || x < 0 || y < 0 || x >= rooms->Width() || y >= rooms->Height()) {
        return nullptr;
    }
    return rooms->At(x, y).get();
}

// entrySide is the door the player comes in through, or 0 at the start of a floor, which skips the
// level music and the encounter's musicStep. The current coordinates must already name the new
// room. Without a room or a map cell for it, nothing is changed.
void Floor::EnterRoom(std::int32_t entrySide) {
    Room* room = CurrentRoom();
    if (room == nullptr || !mapCells || !Inside(*mapCells, currentRoomX, currentRoomY)) {
        return;
    }
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::int32_t level = profile.GameMode;
    lineTimerA = lineTimerB = lineTimerC = 0.0f;

    // The tally needs the old value, so that coming back to a visited room does not count again.
    // Marking the cell before the search below also keeps the current room from being its own
    // target.
    std::int32_t& cell = mapCells->At(currentRoomX, currentRoomY);
    if (cell != CellVisited && level != BaseLevel && level != GuidedLevel) {
        profile.IncrementTally3();
    }
    cell = CellVisited;

    // The rooms still to visit: the first seal room and the last encounter room of the walk.
    bool allVisited = true;
    bool allPlainVisited = true;
    std::optional<fw::IntPoint2> sealTarget;
    std::optional<fw::IntPoint2> encounterTarget;
    for (std::int32_t x = 0; x < mapCells->Width(); ++x) {
        for (std::int32_t y = 0; y < mapCells->Height(); ++y) {
            const std::int32_t value = mapCells->At(x, y);
            const Room* other = RoomAt(x, y);
            // Cells at CellNone are passed over, so a hidden room that has not been revealed does
            // not hold back the all-visited achievement.
            if (value != CellNone && value != CellVisited) {
                allVisited = false;
                if (other != nullptr && other->Kind() == TargetKind && !sealTarget) {
                    sealTarget = fw::IntPoint2{x, y};
                }
                if (other != nullptr && other->Kind() == EncounterKind) {
                    encounterTarget = fw::IntPoint2{x, y};
                }
            }
            if (other != nullptr && other->Kind() == PlainKind && value != CellVisited) {
                allPlainVisited = false;
            }
        }
    }
    guideDirection = fw::Vec2f::Zero;
    // A seal room wins over an encounter room, whatever their distances. The result is a unit
    // vector in grid steps: from room (2, 3) to (5, 7) the offset (3, 4) becomes (0.6, 0.8). With
    // no target left it stays zero.
    if (const std::optional<fw::IntPoint2> target = sealTarget ? sealTarget : encounterTarget) {
        const fw::Vec2f direction(static_cast<float>(target->X - currentRoomX),
                                  static_cast<float>(target->Y - currentRoomY));
        if (direction != fw::Vec2f::Zero) {
            guideDirection = fw::Vec2f::Normalized(direction);
        }
    }
    if (level == GuidedLevel) {
        GuidePresenter::Instance().OnEvent(currentRoomX, currentRoomY);
        allVisited = false;
    }
    if (level == BaseLevel) {
        profile.BaseLevelNotice = profile.EvaluateBaseLevelNotice(*room) ? 1 : 0;
        allVisited = false;
    }
    if (room->Kind() == SealedKind && !profile.SeenLine32() && targetRoomsDone < targetRoomCount) {
        lineTimerB = SealedHintDelay;
    }
    if (allVisited) {
        AchievementTracker::Instance().Unlock(AllRoomsVisitedAchievement);
    }

    std::int32_t hiddenDoorMask = 0;
    const std::int32_t open = room->OpenDoorMask();
    for (const std::int32_t side : NeighbourSides) {
        const fw::IntPoint2 step = SideStep(side);
        const std::int32_t x = currentRoomX + step.X;
        const std::int32_t y = currentRoomY + step.Y;
        if (!Inside(*mapCells, x, y) || (open & side) == 0) {
            continue;
        }
        std::int32_t& neighbourCell = mapCells->At(x, y);
        // Only CellUnseen is raised here. A hidden room still at CellNone keeps that value, and
        // the test below leaves its side out of the mask; once RevealNeighbour has made it
        // CellSeen, its side is included.
        if (neighbourCell == CellUnseen) {
            neighbourCell = CellSeen;
        }
        const Room* neighbour = RoomAt(x, y);
        if (neighbour != nullptr && neighbour->Kind() == HiddenKind &&
            (neighbourCell == CellSeen || neighbourCell == CellVisited)) {
            hiddenDoorMask |= side;
        }
    }

    room->Enter(entrySide, hiddenDoorMask, allPlainVisited);
    ManagerS2::Instance().BeginRoom(*room, true);
    RoomCellField::Instance().Reset();

    burstTimer = 0.0f;
    burstFrame = -1;
    combatStarted = false;
    roomDone = false;
    combatMusicLevel = 0.0f;
    exitIndicatorShown = false;
    burstFlag = false;
    hitMusicTimer = 0.0f;
    hitMusicLevel = 0.0f;
    encounterClock = 0.0f;
    musicStepDelay = 0.0f;
    encounterHold = false;
    encounterFlashDelay = 0.0f;

    const std::int32_t kind = room->Kind();
    const bool cleared = room->IsCleared();
    // Runs after musicStepDelay was zeroed above, because the branch that plays musicStep further
    // down tests that delay and must not see one left from the previous room.
    if (kind == EncounterKind && !cleared) {
        MusicStepForEncounter(false);
    }

    // The kinds listed here skip the search and take the largest value, so they end at the cap.
    // Encounter rooms are in both lists, which is why the 0 for an uncleared room is assigned
    // second. A search result of 11 becomes 6, or 8 on the guided level.
    if (kind == EncounterKind || kind == SealedKind || kind == ObjectsKind || kind == HiddenKind ||
        kind == FeatureKind || IsDormantChestRoom(*room) || IsIdleDeviceRoom(*room)) {
        unclearedDistance = std::numeric_limits<std::int32_t>::max();
    } else {
        ComputeDistanceToUnclearedRoom();
    }
    if ((kind == PlainKind || kind == TargetKind || kind == EncounterKind) && !cleared) {
        unclearedDistance = 0;
    }
    unclearedDistance = std::min(unclearedDistance, level == GuidedLevel ? 8 : 6);

    SoundManager& sound = SoundManager::Instance();
    // The level's music starts only on arrival through a door with no valid current music.
    // StartFloor passes 0 and plays its own track later; a level outside the table starts nothing.
    if (entrySide != 0 && !sound.GetCurrentMusic().IsValid()) {
        combatRiseTimer = combatFallTimer = 0.0f;
        const auto music = ConstantTables::Instance().GetSmallTableA();
        if (level >= 0 && static_cast<std::size_t>(level) < music.size()) {
            sound.Play(music[static_cast<std::size_t>(level)]);
        }
        sound.SetStageMusicParamA(0.0f);
    }

    if (cleared) {
        // A dormant chest leaves the three flags false even in a cleared room, so SwitchRoom still
        // starts banking on the way out unless exitIndicatorShown is set before then.
        const bool dormantChest = IsDormantChestRoom(*room);
        combatStarted = roomDone = exitIndicatorShown = !dormantChest;
        UpdateCalmMusic(false);
        if (kind == HiddenKind) {
            AchievementTracker::Instance().Unlock(HiddenRoomAchievement);
        }
    } else {
        if (kind == EncounterKind) {
            sound.StopInstance(sound.GetCurrentMusic(), false);
            if (entrySide != 0 && musicStepDelay == 0.0f) {
                sound.Play(musicStep);
            }
            BeginRoomCombat();
        } else {
            UpdateCalmMusic(false);
            if (kind == TargetKind) {
                BeginRoomCombat();
            }
        }
        profile.PerRoomCount = 0;
        profile.ClearAchievementBlockB();
    }

    if (IsIdleDeviceRoom(*room)) {
        ambienceSound = sound.Play(DeviceAmbienceSound);
    } else {
        sound.StopInstance(ambienceSound, false);
        ambienceSound = FmodEventInstanceHandle::Empty;
    }

    if (level == DriftLevel) {
        for (std::int32_t k = 0; k < DriftParticleCount; ++k) {
            SpawnDriftParticle();
        }
    } else if (level == BaseLevel && room->TemplateIndex() >= 1) {
        for (std::int32_t k = 0; k < RisingParticleCount; ++k) {
            SpawnRisingParticle();
        }
    }
    healthAtRoomEntry = profile.Health;
}

void Floor::UpdateDoorCrossings() {
    Room* room = CurrentRoom();
    Player* current = GetPlayer();
    if (room == nullptr || current == nullptr) {
        return;
    }
    const fw::Vec2f position = current->GetPosition();
    const fw::Vec2f previous = current->GetPreviousPosition();
    std::int32_t side = 0;
    // The loop does not stop at a hit. If one move crosses two doors, the later one in this order
    // wins, for example down over left.
    for (const std::int32_t door : {SideLeft, SideUp, SideRight, SideDown}) {
        if (room->CrossesDoor(door, position, previous)) {
            side = door;
        }
    }
    // A vertical exit overrides a door found above. Template 0 leads down and other templates lead
    // up, with hubFadeUp set for the downward case.
    if (current->GetVerticalExit()) {
        side = room->TemplateIndex() != 0 ? SideUp : SideDown;
        hubFadeTimer = 0.0f;
        hubFadeUp = side == SideDown;
    }
    if (side == 0) {
        if (current->state == 0 && !room->OverlapsDoor(*current)) {
            lastSafePosition = position;
        }
        return;
    }
    // A crossing during a room change must not move the target of the change under way.
    if (transitionPhase != 0) {
        return;
    }
    const fw::IntPoint2 step = SideStep(side);
    targetRoomX = currentRoomX + step.X;
    targetRoomY = currentRoomY + step.Y;
    PlayerProfile& profile = PlayerProfile::Instance();
    // Taken before the exit starts, while the current coordinates still name the cleared room that
    // is being left.
    if (room->IsCleared() && !IsRunOver() && profile.GameMode != BaseLevel && profile.GameMode != GuidedLevel) {
        profile.CaptureRunSnapshot();
    }
    StartRoomExit(side, false);
}

// Reads targetRoomX and targetRoomY, so the caller sets them first. This only begins the change:
// the old room stays current until the overlay has closed and UpdateRoomSwitch calls SwitchRoom.
void Floor::StartRoomExit(std::int32_t side, bool fromMap) {
    if (transitionPhase != 0) {
        return;
    }
    Room* room = CurrentRoom();
    Player* current = GetPlayer();
    // A door leads nowhere unless a room stands beyond it.
    if (room == nullptr || current == nullptr || RoomAt(targetRoomX, targetRoomY) == nullptr) {
        return;
    }
    transitionPhase = 1;
    exitSide = side;
    // Travel from the map crosses no door, so there is no offset to measure and a fixed one is
    // used. SwitchRoom passes exitDistance on to EntryPosition to place the player.
    if (fromMap) {
        exitDistance = side == SideUp || side == SideDown ? MapExitAlong : MapExitAcross;
    } else {
        exitDistance = room->OffsetAlongDoor(side, *current);
    }
    enteredFromMap = fromMap;
    FloorOverlayPanel::Instance().Close(fromMap ? 0 : side, room->DoorCellPixels(side), exitDistance);
    if (!fromMap) {
        SoundManager::Instance().Play(DoorExitSound);
    }
    mapTravel = false;
}

void Floor::UpdateRoomSwitch(float worldDt) {
    FloorOverlayPanel& overlay = FloorOverlayPanel::Instance();
    // Each call does one step: the switch sets phase 2 and the timer, and the countdown begins on
    // the next call. With a worldDt of 0.016, the 0.1 seconds of a cleared room run out on the
    // seventh call.
    if (transitionPhase == 1 && overlay.IsClosedSettled()) {
        SwitchRoom();
    } else if (transitionPhase == 2) {
        arrivalTimer -= worldDt;
        if (arrivalTimer <= 0.0f) {
            transitionPhase = 0;
            if (PlayerProfile::Instance().GameMode != GuidedLevel) {
                OnFloorArrival();
            }
        }
    }
}

void Floor::SwitchRoom() {
    Room* next = RoomAt(targetRoomX, targetRoomY);
    Player* current = GetPlayer();
    if (next == nullptr || current == nullptr) {
        // Nothing to switch to: the change ends where it began.
        transitionPhase = 0;
        return;
    }
    // Rewards and sounds of the old room are handled before the coordinates change, because
    // StopCurrentRoomSounds acts on whatever CurrentRoom() returns.
    ManagerS2::Instance().CollectActorRewards();
    StopCurrentRoomSounds();
    currentRoomX = targetRoomX;
    currentRoomY = targetRoomY;
    const std::int32_t entrySide = OppositeSide(exitSide);
    EffectsManager::Instance().ClearAll();
    ProjectileManager::Instance().ClearAll();
    PickupPool::Instance().CollectAll();
    // Must come before EnterRoom, which sets exitIndicatorShown back to false and would hide the
    // old room's state.
    if (!exitIndicatorShown) {
        exitIndicatorShown = true;
        UiManager::Instance().StartBanking(false);
    }

    EnterRoom(entrySide);
    current->ResetState(next->EntryPosition(entrySide, exitDistance, *current), next, entrySide);
    lastSafePosition = current->GetPosition();

    FloorOverlayPanel& overlay = FloorOverlayPanel::Instance();
    // After map travel there is no door to open from, so the overlay opens around the player's own
    // position, read after the collision fix.
    if (enteredFromMap) {
        if (entrySide == SideUp) {
            current->ResolveRoomCollision(next->TileGrid());
        }
        overlay.Open(0, PointOf(current->GetPosition()), 0.0f);
        if (mapOpen) {
            mapCursorX = currentRoomX;
            mapCursorY = currentRoomY;
            UiManager::Instance().SelectMapCell(currentRoomX, currentRoomY, false);
        }
    } else {
        overlay.Open(exitSide, next->DoorCellPixels(entrySide), exitDistance);
    }

    // Arriving in an uncleared room closes the map through ClearEventFlags, after the cursor has
    // been moved, and holds the arrival phase for 0.5 seconds instead of 0.1.
    if (next->IsCleared()) {
        arrivalTimer = ClearedArrivalSeconds;
    } else {
        ClearEventFlags();
        arrivalTimer = FightArrivalSeconds;
    }
    transitionPhase = 2;
}

void Floor::RefreshCurrentRoomDecor() {
    if (Room* room = CurrentRoom()) {
        room->RefreshDecor();
    }
}

// Unlike EnterRoom, this also turns CellNone into CellSeen, which lets a hidden room appear. A
// visited cell keeps its value, and a side with no room beyond it changes nothing.
void Floor::RevealNeighbour(std::int32_t side) {
    const fw::IntPoint2 step = SideStep(side);
    if ((step.X == 0 && step.Y == 0) || !mapCells) {
        return;
    }
    const std::int32_t x = currentRoomX + step.X;
    const std::int32_t y = currentRoomY + step.Y;
    if (!Inside(*mapCells, x, y) || RoomAt(x, y) == nullptr) {
        return;
    }
    if (mapCells->At(x, y) != CellVisited) {
        mapCells->At(x, y) = CellSeen;
    }
}

// Closes the map and ends map travel. With the map already closed it changes nothing, and the key
// latch is left alone too.
void Floor::ClearEventFlags() {
    if (!mapOpen) {
        return;
    }
    mapOpen = false;
    mapTravel = false;
    if (GameSettings::Instance().GetControllerToggle()) {
        mapKeyLatch = true;
    }
}

void Floor::NotifyCurrentRoomObjects() {
    if (Room* room = CurrentRoom()) {
        room->NotifyObjects();
    }
}

void Floor::StopCurrentRoomSounds() {
    if (Room* room = CurrentRoom()) {
        room->StopObjectSounds();
    }
}

void Floor::SetCurrentRoomPhase(std::int32_t phase) {
    if (Room* room = CurrentRoom()) {
        room->SetPhase(phase);
    }
}

}  // namespace game
