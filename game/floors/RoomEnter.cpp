// Loading a room's art, preparing it when the player walks in, the base level's decorations that
// follow the bought options, and the seat's one-time event.
#include <array>
#include <cstdint>

#include "framework/math/IntRect.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/RoomActor.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonD.h"
#include "game/services/SoundManager.h"
#include "game/world/SpriteInstance.h"

namespace game {
namespace {

constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t GuideLevel = 4;
constexpr std::int32_t FinalLevel = 7;
constexpr std::int32_t BackdropSet = 0;
constexpr std::int32_t BlockSet = 1;
constexpr std::int32_t DeviceSet = 2;
constexpr std::int32_t InterfaceSet = 3;
// The base level's extra sheets of the interface set.
constexpr std::int32_t BaseLevelSheetA = 14;
constexpr std::int32_t BaseLevelSheetB = 2;
constexpr std::int32_t DeviceIdle = 0;
constexpr std::int32_t DevicePlaying = 1;
constexpr std::int32_t DeviceSound = 107;
constexpr std::size_t ObjectsUnlockDiscoveryEntry = 6;

bool IsVertical(const RoomDoor& door) noexcept {
    return door.Side() == Room::SideLeft || door.Side() == Room::SideRight;
}

// A door found from the other side stops being a hidden wall, and its cells no longer block the way.
void RevealHiddenDoor(Room& room, RoomDoor& door) {
    // A door that does not exist is left alone, so a mask bit for a missing side changes nothing.
    if (!door.Exists()) {
        return;
    }
    door.hitPoints = 0.0f;
    const fw::IntPoint2 cell = door.Cell();
    // A door covers three cells from its Cell(): downwards on the left and right sides, rightwards
    // on the other two. A left door at (0, 5) frees (0, 5), (0, 6) and (0, 7). Cells outside the
    // grid are skipped.
    for (std::int32_t i = 0; i < 3; ++i) {
        const std::int32_t x = IsVertical(door) ? cell.X : cell.X + i;
        const std::int32_t y = IsVertical(door) ? cell.Y + i : cell.Y;
        if (x >= 0 && x < Room::CellColumns && y >= 0 && y < Room::CellRows) {
            room.SetCell(x, y, Room::EmptyCell);
        }
    }
}

// Sub-kind 0 opens on any one of three conditions. The size test stands before the indexing, so a
// profile with a short discovery list simply fails the third condition. Unlisted sub-kinds stay
// locked.
bool ObjectsRoomUnlocked(const Room& room, const PlayerProfile& profile) {
    switch (room.SubKind()) {
        case 0:
            return profile.ObjectRoomsFlag() || room.Level() == FinalLevel ||
                   (profile.DiscoveryTemplates.size() > ObjectsUnlockDiscoveryEntry &&
                    profile.DiscoveryTemplates[ObjectsUnlockDiscoveryEntry] == 2);
        case 1: return profile.ObjectRoomsFlagB();
        case 2: return profile.ObjectRoomsFlagC();
        default: return false;
    }
}

}  // namespace

void Room::LoadContent() {
    SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    atlas.EnsureTexture(level, BlockSet);
    atlas.EnsureTexture(level, BackdropSet);
    atlas.EnsureTexture(level, DeviceSet);
    if (level == BaseLevel) {
        UiManager::Instance().LoadPanelAtlas();
        atlas.EnsureTexture(BaseLevelSheetA, InterfaceSet);
        atlas.EnsureTexture(BaseLevelSheetB, InterfaceSet);
    }
    for (const ActorList* actors : {&actorsD, &actorsA, &actorsB, &actorsC}) {
        for (const std::shared_ptr<RoomActor>& actor : *actors) {
            // The lists can hold null entries, because CreateFromTemplate keeps a slot for a spawn
            // entry whose record it can't find.
            if (actor) {
                actor->EnsureSprites();
            }
        }
    }
}

// The bits of hiddenDoorMask are door Side() values. Hidden doors are revealed first, so the
// opening or closing below already works on the revealed doors.
void Room::Enter(std::int32_t entrySide, std::int32_t hiddenDoorMask, bool allPlainVisited) {
    for (RoomDoor* door : {&doorTop, &doorRight, &doorLeft, &doorBottom}) {
        if ((hiddenDoorMask & door->Side()) != 0) {
            RevealHiddenDoor(*this, *door);
        }
    }

    // An uncleared room closes its doors. Two cases close them even when the room is cleared: kind
    // 6 on the guide level, and kind 4 while the floor's line timers are still running.
    bool close = !IsCleared();
    if (kind == 6 && level == GuideLevel) {
        close = true;
    }
    if (kind == 4 && !Floor::Instance().AreLineTimersIdle()) {
        close = true;
    }
    if (close) {
        SetDoors(entrySide, true);
    } else {
        for (RoomDoor* door : Doors()) {
            door->Open(entrySide != 0);
        }
    }

    // Objects are placed only while the room has none, so walking in again doesn't replace an
    // earlier set. Kinds 0, 2 and 3 also need the doors to close, while kinds 5, 8 and 9 below get
    // theirs either way.
    if (!objects && close) {
        switch (kind) {
            case 0:
                if (allPlainVisited && level != GuideLevel) {
                    PlaceAlternateObjects(*this);
                } else {
                    PlaceRewardObjects(*this);
                }
                break;
            case 2: PlaceKind2Objects(*this); break;
            case 3: PlaceKind3Objects(*this); break;
            default: break;
        }
    }
    if (!objects) {
        switch (kind) {
            case 5: PlaceShopObjects(*this); break;
            case 8: PlaceChestRoomObjects(*this); break;
            case 9: PlaceCentreObject(*this, false); break;
            default: break;
        }
    }

    for (const std::shared_ptr<SpriteInstance>& sprite : cellSprites) {
        // Cells of one object share an animation, so Start can run several times on the same
        // animation in this pass.
        if (sprite && sprite->Animation()) {
            sprite->Animation()->Start();
        }
    }

    const PlayerProfile& profile = PlayerProfile::Instance();
    startRoomFlag = false;
    if (level == BaseLevel) {
        // This must follow the loop that starts the animations, so that the enabled state set from
        // the bought options is applied last.
        RefreshDecor();
    } else if (kind == 1) {
        startRoomFlag = profile.IsStoryGateC();
    }

    // The conditional applies to the whole comparison: levels 6 and 7 both get 33, every other
    // level gets 56.
    exitDrawOffset = level == 6 || level == FinalLevel ? 33 : 56;
    backdropRow = templateIndex == 0 ? 116 : 108;

    if (kind == 5 && ObjectsRoomUnlocked(*this, profile)) {
        ActivateObjects();
    }

    // Each entry starts with fresh timers. Whatever a chest payout still had in rewardRemaining is
    // discarded here.
    pendingEndArmed = false;
    phase = -1;
    phaseTimer = 0.0f;
    rewardRemaining = 0;
    rewardTimer = 0.0f;
    rewardCountdown = 0.0f;
    pendingEndTimer = 0.0f;
    decorTimerC = 0.0f;
    decorFrameC = 0;
}

void Room::RefreshDecor() {
    const ConstantTables& tables = ConstantTables::Instance();
    const auto cells = tables.GetOptionNodePositions();
    const auto masks = tables.GetOptionNodeMasks();
    const std::uint32_t unlocked = PlayerProfile::Instance().UnlockedOptions;
    // Positions and masks are parallel lists, and the shorter one ends the loop.
    for (std::size_t k = 0; k < cells.size() && k < masks.size(); ++k) {
        const fw::IntPoint2 cell = cells[k];
        if (cell.X < 0 || cell.X >= CellColumns || cell.Y < 0 || cell.Y >= CellRows) {
            continue;
        }
        const SpriteInstance* sprite = cellSprites[static_cast<std::size_t>(cell.X + CellColumns * cell.Y)].get();
        if (sprite == nullptr || !sprite->Animation()) {
            continue;
        }
        // One shared bit between the mask and the unlocked options is enough to enable the object.
        const bool enabled = (unlocked & masks[k]) != 0;
        // Every cell of the object's column, from its top row down through its height.
        const fw::IntRect bounds = sprite->Bounds();
        // The bounds are relative to the node's own cell. With cell.Y 10, bounds.Y -1 and a height
        // of 3, rows 9, 10 and 11 are switched.
        const std::int32_t top = cell.Y + bounds.Y;
        for (std::int32_t y = top; y < top + bounds.Height; ++y) {
            if (y < 0 || y >= CellRows) {
                continue;
            }
            const SpriteInstance* covered = cellSprites[static_cast<std::size_t>(cell.X + CellColumns * y)].get();
            if (covered != nullptr && covered->Animation()) {
                covered->Animation()->SetEnabled(enabled);
            }
        }
    }
}

void Room::TriggerOnceEvent() {
    // Only an idle device can fire. SetKind gives rooms of other kinds the state 6, so they return
    // here too.
    if (deviceStateB != DeviceIdle) {
        return;
    }
    // Both states change before the calls below, so a nested call to this method would return at
    // once.
    deviceStateA = deviceStateB = DevicePlaying;
    deviceTimerA = deviceTimerB = 0.0f;
    deviceFrameA = deviceFrameB = 0;
    SmallSingletonD::Instance().Trigger(2, 1, 0, fw::Vec2f::Zero, nullptr);
    NotifyObjects();
    Floor::Instance().RefreshChoiceOptions();
    SoundManager::Instance().Play(DeviceSound);
}

}  // namespace game
