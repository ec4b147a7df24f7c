// The floor's map screen: the map key, the cursor over visited rooms and travel to a chosen room.
#include <array>
#include <cstdlib>

#include "game/core/ScreenTransition.h"
#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GameSettings.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SoundManager.h"
#include "game/world/Player.h"

namespace game {

namespace {

constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t MapTravelOption = 1;
constexpr std::int32_t MapKey = 7;
constexpr std::int32_t MapOpenSound = 91;
constexpr std::int32_t MapCloseSound = 92;
// Compared strictly, so an axis at exactly 0.8 does not count as pushed.
constexpr float CursorThreshold = 0.8f;

bool PointerMode() { return InputBindings::Instance().GetActiveDeviceFlag(); }

}  // namespace

// The cursor must have left the current room. UpdateMapScreen puts it there whenever the map
// opens, so a freshly opened map offers no travel until the cursor moves.
bool Floor::CanTravelByMap() const {
    const PlayerProfile& profile = PlayerProfile::Instance();
    const Room* room = CurrentRoom();
    if (room == nullptr || !profile.IsOptionActive(MapTravelOption) || profile.GameMode == GuidedLevel ||
        (mapCursorX == currentRoomX && mapCursorY == currentRoomY)) {
        return false;
    }
    return roomDone || room->IsFeatureCReady();
}

// Must run before UpdateMapScreen in a frame. It only changes mapOpen; UpdateMapScreen compares
// that with mapWasOpen_ to see the map opening or closing, and a close is what starts travel.
void Floor::UpdateMapKey() {
    mapWasOpen_ = mapOpen;
    const Room* room = CurrentRoom();
    if (room == nullptr) {
        return;
    }
    const GameSettings& settings = GameSettings::Instance();
    const bool holdMode = settings.GetControllerToggle();
    const bool mapKey = actionPressed[MapKey];
    const bool ignored = IsCombatPending() || !DialogueBox::Instance().IsIdle() || choicePanelOpen ||
                         actionPanelOpen ||
                         (PlayerProfile::Instance().GameMode == GuidedLevel && !GuidePresenter::Instance().IsFinished()) ||
                         !AreLineTimersIdle();
    const bool before = mapOpen;
    // While the key is blocked, mapOpen keeps its value, so an open map stays open even in hold
    // mode with the key released.
    if (!ignored && !room->AnyDoorLocked() && ScreenTransition::Instance().IsClear()) {
        if (holdMode) {
            mapOpen = mapKey && !mapKeyLatch;
        } else if (mapKey && !mapKeyWasDown) {
            mapOpen = !mapOpen;
        }
    }
    SoundManager& sound = SoundManager::Instance();
    // Travel keeps the map open by force. In hold mode a released key drops mapOpen here each
    // frame until UpdateMapScreen raises it again, and without the mapTravel test the close sound
    // would repeat.
    if (!mapTravel && !before && mapOpen) {
        sound.Play(MapOpenSound);
    } else if (!mapTravel && before && !mapOpen) {
        sound.Play(MapCloseSound);
    }

    if (mapOpen && !mapTravel) {
        const bool confirm = PointerMode() ? pointerClick : confirmInput && !confirmLatchPad;
        // Confirming does not start travel itself. It closes the map, and UpdateMapScreen turns
        // that close into travel if its own conditions hold.
        if (confirm && (CanTravelByMap() || UiManager::Instance().IsMapPromptHovered())) {
            mapOpen = false;
            confirmLatched = true;
            if (holdMode) {
                // The key is still held at this point, so without the latch the map would reopen
                // next frame. UpdateMapScreen clears it once the key is up.
                mapKeyLatch = true;
            }
            sound.Play(MapCloseSound);
        }
    }
    const Player* current = GetPlayer();
    // Comes after the sound checks, so a map closed this way makes no close sound.
    if (current != nullptr && current->IsSuperActive()) {
        mapOpen = false;
    }
}

void Floor::UpdateMapScreen() {
    const bool holdMode = GameSettings::Instance().GetControllerToggle();
    UiManager& ui = UiManager::Instance();
    const bool travelPossible = CanTravelByMap() && (!PointerMode() || ui.IsMapPromptHovered());
    // Any close with the cursor on a reachable room starts travel, whether it came from
    // confirming, releasing the held key or toggling. With a pointer the prompt must also be
    // hovered.
    if (mapWasOpen_ && !mapOpen && travelPossible && transitionPhase == 0 && !mapTravel) {
        mapTravel = true;
        // Reopened in the same frame, so the map stays up until the strip has stopped.
        mapOpen = true;
        targetRoomX = mapCursorX;
        targetRoomY = mapCursorY;
        ui.StartMapStrip();
        ClearGameplayInput(true);
    }
    if (mapTravel) {
        if (ui.IsMapStripStopped()) {
            const std::int32_t side = ChooseMapExitSide();
            // Side 0 means the target offers no usable door: travel ends and no room exit starts.
            if (side != 0) {
                StartRoomExit(side, true);
                mapOpen = false;
            }
            mapTravel = false;
        }
    } else if (mapOpen) {
        if (!mapWasOpen_) {
            mapCursorX = currentRoomX;
            mapCursorY = currentRoomY;
            ui.SelectMapCell(mapCursorX, mapCursorY, true);
        }
        const InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice();
        const bool stick = device != nullptr && device->HasFullPadProfile();
        // The move input counts with every device, the stick only with a full pad profile.
        // Negative Y is up and negative X is left.
        const auto pressed = [&](float move, float stickValue, bool positive) {
            const auto beyond = [&](float v) { return positive ? v > CursorThreshold : v < -CursorThreshold; };
            return beyond(move) || (stick && beyond(stickValue));
        };
        MoveMapCursor(pressed(inputMove.Y, inputStick.Y, false), pressed(inputMove.Y, inputStick.Y, true),
                      pressed(inputMove.X, inputStick.X, false), pressed(inputMove.X, inputStick.X, true));
        ClearGameplayInput(holdMode);
    }
    // Undoes a close made by UpdateMapKey during travel. When travel ended above, mapTravel is
    // already false and the map is left as it is.
    if (mapTravel) {
        mapOpen = true;
    }
    if (!actionPressed[MapKey]) {
        mapKeyLatch = false;
    }
}

// Picks the door of the target room to arrive through and returns the opposite side, the one to
// leave by. With dx = 3 and dy = 1 the target's left door is tried first, and if it is open and
// not sealed the exit is to the right.
std::int32_t Floor::ChooseMapExitSide() const {
    const Room* target = RoomAt(targetRoomX, targetRoomY);
    if (target == nullptr) {
        return 0;
    }
    const std::int32_t dx = targetRoomX - currentRoomX;
    const std::int32_t dy = targetRoomY - currentRoomY;
    const std::int32_t mask = target->OpenDoorMask();
    const std::int32_t sealed = target->SealedDoorSide();
    const auto qualifies = [&](std::int32_t door) { return (mask & door) != 0 && door != sealed; };

    // Room for the longest case: one preferred door, two for a vertical line and four fallbacks.
    std::array<std::int32_t, 7> order{};
    std::size_t count = 0;
    // The longer axis decides, and a tie counts as horizontal. Y grows downwards, so a target
    // below is entered through its upper door.
    if (std::abs(dx) < std::abs(dy)) {
        order[count++] = dy >= 1 ? SideUp : SideDown;
    } else {
        order[count++] = dx >= 1 ? SideLeft : SideRight;
    }
    // In the same column, the other vertical door is tried before the side doors. Doors may appear
    // twice in the list; a repeat just fails the same test again.
    if (dx == 0 && dy != 0) {
        order[count++] = SideUp;
        order[count++] = SideDown;
    }
    for (const std::int32_t door : {SideLeft, SideRight, SideUp, SideDown}) {
        order[count++] = door;
    }
    for (std::size_t k = 0; k < count; ++k) {
        if (qualifies(order[k])) {
            return OppositeSide(order[k]);
        }
    }
    return 0;
}

// Each direction acts once per press, on the change from up to down, so holding it does not
// repeat.
void Floor::MoveMapCursor(bool up, bool down, bool left, bool right) {
    if (!mapCells) {
        return;
    }
    UiManager& ui = UiManager::Instance();
    const auto step = [&](bool now, bool before, std::int32_t dx, std::int32_t dy) {
        if (!now || before) {
            return;
        }
        std::int32_t x = mapCursorX + dx;
        std::int32_t y = mapCursorY + dy;
        // Skips cells that are not visited. From x = 2, with 3 unvisited and 4 visited, a step
        // right lands on 4. Running off the edge leaves the cursor where it was; there is no
        // wrapping.
        while (x >= 0 && y >= 0 && x < mapCells->Width() && y < mapCells->Height()) {
            if (mapCells->At(x, y) == CellVisited) {
                mapCursorX = x;
                mapCursorY = y;
                ui.SelectMapCell(x, y, false);
                return;
            }
            x += dx;
            y += dy;
        }
    };
    // Two directions pressed together apply in turn, the second starting from where the first
    // ended.
    step(up, mapUpWasDown, 0, -1);
    step(down, mapDownWasDown, 0, 1);
    step(left, mapLeftWasDown, -1, 0);
    step(right, mapRightWasDown, 1, 0);
    if (GameSettings::Instance().MouseAimMode() != 0) {
        // A cell under the pointer overrides the steps taken above.
        if (const std::optional<fw::IntPoint2> picked = ui.HitTestMapCell(*mapCells)) {
            mapCursorX = picked->X;
            mapCursorY = picked->Y;
            ui.SelectMapCell(mapCursorX, mapCursorY, false);
        }
    }
    mapUpWasDown = up;
    mapDownWasDown = down;
    mapLeftWasDown = left;
    mapRightWasDown = right;
}

}  // namespace game
