// The start of a floor. It runs as the start-floor task on the loading worker while the main thread
// keeps only its common tail; textures and sound calls go to the main thread and the worker waits
// for them.
#include <array>
#include <functional>

#include "framework/base/FloatConvert.h"
#include "framework/host/MainThreadDispatch.h"
#include "game/core/FloorOverlayPanel.h"
#include "game/floors/Floor.h"
#include "game/floors/FloorLayoutGenerator.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SoundManager.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"

namespace game {

namespace {

// Builds a floor for the profile's level and leaves it in the arrival phase. A new player and a
// generated room grid come first; one pass over the grid then fills the map cells, counts the
// target rooms and looks for the start room. A stored run is laid over this only if it fits the
// grid, after which the current room is entered and the remaining floor state reset. The ready
// flag brackets the job, so other threads must not use the floor between its drop and its rise.
constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t LastLevel = 7;
constexpr std::int32_t PlainKind = 0;
constexpr std::int32_t StartKind = 1;
constexpr std::int32_t TargetKind = 2;
constexpr std::int32_t EncounterKind = 3;
constexpr std::int32_t SealedKind = 4;
constexpr std::int32_t ObjectsKind = 5;
constexpr std::int32_t StartKindByTemplate = 7;
constexpr std::int32_t HiddenKind = 9;
constexpr std::int32_t LastLevelSealTemplate = 29;
constexpr std::int32_t ObjectsRoomsSeenFlag = 5;
constexpr fw::Vec2f FreshStart{168.0f, 104.0f};
constexpr float FloorArrivalSeconds = 0.3f;
constexpr float HubFadeSeconds = 3.0f;

// The generator's argument per level 0-7; 1 above.
std::int32_t GenerationArgument(std::int32_t level) noexcept {
    constexpr std::array<std::int32_t, 8> arguments{1, 1, 1, 2, 1, 2, 3, 1};
    return level >= 0 && level < static_cast<std::int32_t>(arguments.size())
               ? arguments[static_cast<std::size_t>(level)]
               : 1;
}

// GL and sound work of the start: on the main thread, waiting for it from the worker. Without a
// platform there is no other thread to hand it to.
void OnMainThread(const std::function<void()>& action) {
    // On the main thread the action runs directly, since waiting there for the same thread would
    // not end. As the call returns only once the action is done, lambdas may capture locals such
    // as toLoad by reference.
    if (!fw::MainThreadDispatch::HasMainThread() || fw::MainThreadDispatch::IsOnMainThread()) {
        action();
        return;
    }
    fw::MainThreadDispatch::RunOnMainThread(action);
}

// Entry n of a per-level table; 0 (silence) outside it.
std::int32_t LevelEntry(std::span<const std::int32_t> table, std::int32_t level) noexcept {
    return level >= 0 && static_cast<std::size_t>(level) < table.size() ? table[static_cast<std::size_t>(level)] : 0;
}

// The snapshot's floor fits the generated one: the same grid size and a room at its position.
bool SnapshotFits(const RunSnapshot& snapshot, const Floor::RoomGrid& rooms) {
    // An absent grid counts as no fit. The position's bounds are tested before the rooms are
    // indexed, so a stored position off the grid gives false without a lookup.
    const auto sameSize = [&](const auto& grid) {
        return grid && grid->Width() == rooms.Width() && grid->Height() == rooms.Height();
    };
    return sameSize(snapshot.CellLayerB) && sameSize(snapshot.CellFlags) && sameSize(snapshot.CellContents) &&
           snapshot.RoomX >= 0 && snapshot.RoomY >= 0 && snapshot.RoomX < rooms.Width() &&
           snapshot.RoomY < rooms.Height() && rooms.At(snapshot.RoomX, snapshot.RoomY) != nullptr;
}

}  // namespace

void Floor::StartFloor() {
    ready.store(false, std::memory_order_release);
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::int32_t level = profile.GameMode;
    EffectsManager::Instance().ClearAll();
    ProjectileManager::Instance().ClearAll();
    PickupPool::Instance().CollectAll();

    bool resume = profile.CanResumeRun();
    const RunSnapshot snapshot = resume ? profile.GetSnapshot() : RunSnapshot();
    const fw::Vec2f start = resume ? fw::Vec2f(snapshot.StartX, snapshot.StartY) : FreshStart;
    lentPlayer_ = nullptr;
    // Destroys the old player before the new one is built; the assignment alone would keep both
    // alive during construction.
    player.reset();
    player = std::make_unique<Player>(start.X, start.Y);
    lastSafePosition = player->GetPosition();

    rooms = FloorLayoutGenerator::Instance().GenerateFloor(
        level, ConstantTables::Instance().ComputeTypeLimit(level), GenerationArgument(level));
    resumedFloor = FloorLayoutGenerator::Instance().LastFloorResumed();
    if (level == GuidedLevel) {
        GuidePresenter::Instance().Reset();
    }

    const std::int32_t columns = rooms->Width();
    const std::int32_t rows = rooms->Height();
    mapCells.emplace(columns, rows);
    roomDistances.emplace(columns, rows);
    targetRoomCount = 0;
    targetRoomsDone = 0;
    currentRoomX = currentRoomY = -1;
    specialRoomValue = 0;
    floorVariant = RandomSource::Instance().NextBool() ? 2 : 1;

    Room* sealedRoom = nullptr;
    std::int32_t roomCount = 0;
    std::vector<Room*> toLoad;
    for (std::int32_t x = 0; x < columns; ++x) {
        for (std::int32_t y = 0; y < rows; ++y) {
            Room* room = rooms->At(x, y).get();
            if (room == nullptr) {
                mapCells->At(x, y) = CellNone;
                continue;
            }
            const std::int32_t kind = room->Kind();
            // A hidden room is entered like an empty slot, which keeps it out of EnterRoom's
            // all-visited check until it is revealed.
            std::int32_t cell = kind == HiddenKind ? CellNone : CellUnseen;
            if (kind == ObjectsKind && profile.IsRunFlagHeld(ObjectsRoomsSeenFlag)) {
                cell = CellSeen;
            }
            mapCells->At(x, y) = cell;
            toLoad.push_back(room);
            // The second kind is a start room only with template 0. If several rooms qualify, the
            // last in column order is kept.
            if (kind == StartKind || (kind == StartKindByTemplate && room->TemplateIndex() == 0)) {
                currentRoomX = x;
                currentRoomY = y;
            }
            if (kind == TargetKind ||
                (level == LastLevel && kind == EncounterKind && room->TemplateIndex() == LastLevelSealTemplate)) {
                ++targetRoomCount;
            }
            if (kind == SealedKind) {
                sealedRoom = room;
            }
            if (kind == ObjectsKind && room->SubKind() != 0) {
                specialRoomValue = room->SubKind();
            }
            ++roomCount;
        }
    }
    // The rooms were gathered first so that the worker waits for the main thread once, not once
    // per room.
    OnMainThread([&toLoad] {
        for (Room* room : toLoad) {
            room->LoadContent();
        }
        Player::LoadSprites();
    });
    // The number of target rooms is known only after the whole pass, so the seals cannot be set
    // inside it.
    if (sealedRoom != nullptr) {
        sealedRoom->SetDoorSeals(targetRoomCount);
    }

    // No start room: the first plain room of a walk from a random position; where there is no plain
    // room either, the first room of that walk.
    if (currentRoomX < 0) {
        const std::int32_t slots = columns * rows;
        if (slots > 0) {
            const std::int32_t first = RandomSource::Instance().NextBelow(slots);
            fw::IntPoint2 anyRoom{-1, -1};
            // The walk visits each slot once and wraps at the end of the grid. With 4 columns, 3
            // rows and first at 10, step k = 3 gives p = 13 % 12 = 1, which is x = 1, y = 0. In a
            // grid without rooms the coordinates stay at -1 and no room is entered.
            for (std::int32_t k = 0; k < slots; ++k) {
                const std::int32_t p = (first + k) % slots;
                const std::int32_t x = p % columns;
                const std::int32_t y = p / columns;
                const Room* room = rooms->At(x, y).get();
                if (room == nullptr) {
                    continue;
                }
                if (anyRoom.X < 0) {
                    anyRoom = {x, y};
                }
                if (room->Kind() == PlainKind) {
                    currentRoomX = x;
                    currentRoomY = y;
                    break;
                }
            }
            if (currentRoomX < 0) {
                currentRoomX = anyRoom.X;
                currentRoomY = anyRoom.Y;
            }
        }
    }

    // A stored floor that does not fit the generated one is not used: the floor starts fresh and the
    // snapshot stays stored.
    if (resume && (!resumedFloor || !SnapshotFits(snapshot, *rooms))) {
        // The player was built at the snapshot's position and has to go back. Setting
        // previousPosition as well keeps the jump from looking like movement, because door
        // crossings compare the two positions.
        resume = false;
        player->position = player->previousPosition = FreshStart;
        lastSafePosition = FreshStart;
    }
    if (resume) {
        for (std::int32_t x = 0; x < columns; ++x) {
            for (std::int32_t y = 0; y < rows; ++y) {
                mapCells->At(x, y) = snapshot.CellLayerB->At(x, y);
            }
        }
        currentRoomX = snapshot.RoomX;
        currentRoomY = snapshot.RoomY;
        for (std::int32_t x = 0; x < columns; ++x) {
            for (std::int32_t y = 0; y < rows; ++y) {
                Room* room = rooms->At(x, y).get();
                if (room == nullptr || !snapshot.CellFlags->At(x, y)) {
                    // Only rooms flagged in the snapshot are completed, and targetRoomsDone is
                    // counted up again from 0 as they are. Stored objects go in after
                    // MarkCompleted; a flagged room may have none.
                    continue;
                }
                room->MarkCompleted();
                if (room->Kind() == TargetKind ||
                    (level == LastLevel && room->TemplateIndex() == LastLevelSealTemplate)) {
                    ++targetRoomsDone;
                }
                if (const auto& saved = snapshot.CellContents->At(x, y)) {
                    Room::RestoreObjects(*room, *saved);
                }
            }
        }
    } else if (level != BaseLevel && level != GuidedLevel) {
        // Skipped for a resumed run, but not when its snapshot was rejected above, since that
        // floor counts as fresh.
        profile.AddTally4(roomCount);
    }

    roomSlotCount = columns * rows;
    searchStack.assign(static_cast<std::size_t>(roomSlotCount), SearchStep{});
    searchCount = 0;
    calmFrom = -1.0f;

    if (CurrentRoom() != nullptr) {
        OnMainThread([this] { EnterRoom(0); });
    }
    enteredFromMap = true;

    OnMainThread([this] {
        // The collision fix comes first because the overlay opens around the position it leaves
        // behind.
        if (Room* room = CurrentRoom()) {
            player->ResolveRoomCollision(room->TileGrid());
        }
        FloorOverlayPanel::Instance().Open(0, {fw::TruncateToInt32(player->GetPosition().X),
                                               fw::TruncateToInt32(player->GetPosition().Y)},
                                           0.0f);
        SoundManager::Instance().SetStageMusicParamA(0.0f);
    });

    floorIntroDone = false;
    // Several of these resets repeat those in EnterRoom and so also cover a floor with no current
    // room, where EnterRoom was skipped.
    encounterClock = 0.0f;
    musicStepDelay = 0.0f;
    burstTimer = 0.0f;
    burstFrame = -1;
    burstFlag = false;
    hitMusicTimer = 0.0f;
    hitMusicLevel = 0.0f;
    // The floor begins as if a room switch had just happened: no exit can start until
    // UpdateRoomSwitch has counted down these 0.3 seconds, after which OnFloorArrival runs on
    // levels other than the guided one.
    transitionPhase = 2;
    arrivalTimer = FloorArrivalSeconds;
    gaugeClock = 0.0f;
    mapOpen = false;
    mapTravel = false;
    choicePanelOpen = false;
    upgradePanelOpen = false;
    infoPanelOpen = false;
    entryListOpen = false;
    actionPanelOpen = false;
    choiceOptions = {};
    pauseOpen = false;
    pauseOptionsOpen = false;
    floorState = 0;
    runEnded = false;

    DialogueBox::Instance().Close();
    hubFadeTimer = HubFadeSeconds;
    if (!resume) {
        profile.ClearAchievementBlockA();
    }
    // The floor's track starts here because EnterRoom(0) skips its own level music. A level
    // outside the table plays entry 0.
    OnMainThread([level] {
        SoundManager& sound = SoundManager::Instance();
        sound.SetTrackNineParam(0.0f);
        sound.Play(LevelEntry(ConstantTables::Instance().GetSmallTableC(), level));
    });
    // Has to stay last: release order makes the writes above visible to a thread that reads true
    // with acquire order.
    ready.store(true, std::memory_order_release);
}

}  // namespace game
