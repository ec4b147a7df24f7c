// What the floor does when things happen in the current room: a cleared fight, the floor's first
// arrival, drops scattered from a point, map reveals, screen flashes and the end of a run.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <numbers>

#include "framework/math/Vec2f.h"
#include "game/core/ScreenTransition.h"
#include "game/data/EffectDatabase.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GameSettings.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/AchievementTracker.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SmallSingletonC.h"
#include "game/services/SoundManager.h"
#include "game/world/CollisionBox.h"
#include "game/world/EffectPool.h"
#include "game/world/InteractiveObject.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"
#include "game/world/SpriteAnimation.h"
#include "game/world/SpriteInstance.h"

namespace game {

namespace {

constexpr std::int32_t PlainKind = 0;
constexpr std::int32_t StartKind = 1;
constexpr std::int32_t TargetKind = 2;
constexpr std::int32_t EncounterKind = 3;
constexpr std::int32_t ObjectsKind = 5;
constexpr std::int32_t ChestKind = 8;
constexpr std::int32_t HiddenKind = 9;
constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t LastLevelA = 6;
constexpr std::int32_t FinalLevel = 7;
constexpr std::int32_t FinalEncounterTemplate = 29;
// Map cells run from 0 (not on the map) through unseen and seen to visited. The reveal methods
// below raise cells to SeenCell and leave visited ones alone.
constexpr std::int32_t VisitedCell = 3;
constexpr std::int32_t SeenCell = 2;
constexpr std::int32_t UnseenCell = 1;
constexpr std::int32_t RoomClearedSound = 22;
constexpr std::int32_t FloorClearAchievement = 0;
constexpr std::int32_t UntouchedRoomsAchievement = 15;
constexpr std::int32_t FirstFloorLine = 31;
constexpr std::int32_t SecretSpotLine = 64;
// ScatterObjects and IsFreeInCurrentRoom share this radius, so a point reported free is one that a
// drop can use without being moved.
constexpr float DropRadius = 13.0f;
constexpr std::int32_t DriftParticleEffect = 49;
constexpr std::int32_t RisingParticleEffect = 165;
constexpr float DropInterval = 0.15f;
constexpr float ScreenFlashSeconds = 0.2f;
constexpr float LineDelaySeconds = 2.0f;

void ShowFloorLine(std::int32_t line) { DialogueBox::Instance().ShowGuideLine(line); }

}  // namespace

// The first call after a fight sets roomDone and runs the rewards, music change and achievements
// once. Later calls in the same room stop at the roomDone branch. The counter goes up on each
// call, even without a current room.
void Floor::OnRoomCleared() {
    ++roomClearedCount;
    Room* room = CurrentRoom();
    if (room == nullptr) {
        return;
    }
    PlayerProfile& profile = PlayerProfile::Instance();
    if (roomDone) {
        // Banking waits until no pickup is left in the ring, and exitIndicatorShown keeps it from
        // starting again on the next call.
        if (!exitIndicatorShown && PickupPool::Instance().Ring().Count() == 0) {
            exitIndicatorShown = true;
            UiManager::Instance().StartBanking(false);
        }
        return;
    }
    const std::int32_t level = profile.GameMode;
    const std::int32_t kind = room->Kind();
    roomDone = true;
    if (kind != EncounterKind) {
        SoundManager::Instance().Play(RoomClearedSound);
    }
    combatRiseTimer = 0.0f;
    // The fall time scales with how loud the combat music currently is: a level of 1.0 gives two
    // seconds, 0.5 gives one.
    combatFallTimer = 2.0f * combatMusicLevel;
    SmallSingletonC::Instance().SelectEntries(2, 1, true);

    if (level == GuidedLevel) {
        Room::PlaceRewardObjects(*room);
        if (GuidePresenter::Instance().AdvanceOnTrigger()) {
            room->StartExitSequence();
        }
    } else {
        AchievementTracker::Instance().Unlock(FloorClearAchievement);
        if (kind == PlainKind && GameSettings::Instance().DefeatAssist() == 1) {
            const std::int32_t lost = healthAtRoomEntry - profile.Health;
            healthAtRoomEntry = lost;
            // A loss of two or more health always places an object, and a loss of exactly one does
            // so about half the time. The random draw happens only for a loss of one, because the
            // first test short-circuits.
            if (lost >= 2 || (lost == 1 && RandomSource::Instance().NextFloat() <= 0.5f)) {
                Room::PlaceKindZeroObject(*room);
            }
        }
    }

    if (kind == EncounterKind) {
        // On the final level one particular encounter template also counts toward the target
        // rooms. Other encounters leave that count unchanged.
        if (level == FinalLevel && room->TemplateIndex() == FinalEncounterTemplate) {
            ++targetRoomsDone;
        }
        ProjectileManager::Instance().enemyPool.RemoveAll(true);
        SoundManager& sound = SoundManager::Instance();
        sound.StopInstance(sound.GetCurrentMusic(), false);
        calmFrom += 1.0f;
        profile.CheckModeAchievements(room->TemplateIndex());
        for (const std::shared_ptr<SpriteInstance>& sprite : room->CellSprites()) {
            if (sprite && sprite->Animation()) {
                sprite->Animation()->Start();
            }
        }
    } else if (kind == TargetKind) {
        ++targetRoomsDone;
        ProjectileManager::Instance().enemyPool.RemoveFlagged();
        UpdateCalmMusic(false);
        if (!profile.SeenLine33()) {
            lineTimerA = LineDelaySeconds;
        }
    } else {
        UpdateCalmMusic(false);
        // AllPlainRoomsVisited walks the whole grid, so it stands last and runs only when the
        // cheaper conditions hold.
        if (kind == PlainKind && !profile.SeenLine34() && level != GuidedLevel && level != BaseLevel &&
            AllPlainRoomsVisited()) {
            lineTimerC = LineDelaySeconds;
        }
    }

    if (kind == ChestKind) {
        room->OpenChest();
    } else if (kind == PlainKind) {
        // ScatterObjects launches only objects that are already in the room and waiting, so this
        // has to follow the placement steps above.
        ScatterObjects(dropVelocity);
        if (room->FeatureBKind() != 0 && !profile.SecretFoundFlag()) {
            ShowFloorLine(SecretSpotLine);
        }
    }
    profile.IncrementStreak();
    ProjectileManager::Instance().RemoveFlaggedInPool1();
    // Both counts must agree and reach at least three: 3 of 3 unlocks the achievement, while 2 of
    // 2 or 3 of 4 does not.
    if (level != GuidedLevel && profile.PerRoomCount == profile.ReferenceCount && profile.PerRoomCount >= 3) {
        AchievementTracker::Instance().Unlock(UntouchedRoomsAchievement);
    }
}

// One plain room whose cell is not VisitedCell is enough for false. Missing grids also give false,
// but a floor without plain rooms gives true.
bool Floor::AllPlainRoomsVisited() const {
    if (!rooms || !mapCells) {
        return false;
    }
    for (std::int32_t x = 0; x < rooms->Width(); ++x) {
        for (std::int32_t y = 0; y < rooms->Height(); ++y) {
            const Room* room = rooms->At(x, y).get();
            if (room != nullptr && room->Kind() == PlainKind && mapCells->At(x, y) != VisitedCell) {
                return false;
            }
        }
    }
    return true;
}

// Searches depth first from the current room through open doors, using a fixed array as its stack.
// A room is expanded again when a shorter way to it turns up, so the distances end up shortest
// even though the search is not breadth first. unclearedDistance keeps the largest int32 value
// when no uncleared room can be reached.
void Floor::ComputeDistanceToUnclearedRoom() {
    constexpr std::int32_t Unreached = std::numeric_limits<std::int32_t>::max();
    unclearedDistance = Unreached;
    searchCount = 0;
    if (!rooms || !roomDistances) {
        return;
    }
    for (std::int32_t x = 0; x < roomDistances->Width(); ++x) {
        for (std::int32_t y = 0; y < roomDistances->Height(); ++y) {
            roomDistances->At(x, y) = Unreached;
        }
    }
    const auto push = [this](std::int32_t x, std::int32_t y, std::int32_t distance) {
        // A step that would exceed either limit is dropped rather than written past the end of the
        // stack.
        if (searchCount < roomSlotCount && searchCount < static_cast<std::int32_t>(searchStack.size())) {
            searchStack[static_cast<std::size_t>(searchCount++)] =
                SearchStep{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::int16_t>(distance)};
        }
    };
    // Each popped step adds one to its distance, so starting at -1 gives the current room 0 and
    // its direct neighbours 1.
    push(currentRoomX, currentRoomY, -1);
    while (searchCount > 0) {
        const SearchStep step = searchStack[static_cast<std::size_t>(--searchCount)];
        const std::int32_t x = step.x;
        const std::int32_t y = step.y;
        if (x >= rooms->Width() || y >= rooms->Height() || x >= roomDistances->Width() ||
            y >= roomDistances->Height()) {
            continue;
        }
        const Room* room = rooms->At(x, y).get();
        if (room == nullptr) {
            continue;
        }
        const std::int32_t distance = step.distance + 1;
        // Rejecting equal or longer paths is what ends the search on a map with loops.
        if (distance >= roomDistances->At(x, y)) {
            continue;
        }
        roomDistances->At(x, y) = distance;
        // An uncleared room is a goal and is not walked through. The start is exempt, so the
        // search leaves the current room even when that room is uncleared itself.
        if (distance != 0 && !room->IsCleared()) {
            unclearedDistance = std::min(unclearedDistance, distance);
            continue;
        }
        const std::int32_t doors = room->OpenDoorMask();
        if (doors & 2) {
            push(x + 1, y, distance);
        }
        if (doors & 8) {
            push(x, y + 1, distance);
        }
        // The lower bound is tested before pushing because coordinates are stored as uint8_t,
        // where -1 would turn into 255. The upper bounds are tested when the step is popped.
        if ((doors & 1) && x > 0) {
            push(x - 1, y, distance);
        }
        if ((doors & 4) && y > 0) {
            push(x, y - 1, distance);
        }
    }
}

// Runs once per floor, guarded by floorIntroDone: it starts the level's music, closes the title
// card and then does what the level calls for.
void Floor::OnFloorArrival() {
    if (floorIntroDone) {
        return;
    }
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::int32_t level = profile.GameMode;
    const std::int32_t music = LevelMusicNumber(level);
    if (music > 0 && music < SoundManager::EventCount) {
        SoundManager::Instance().Play(music);
    }
    floorIntroDone = true;
    ScreenTransition::Instance().CloseTitleCard();
    if (level == BaseLevel) {
        // The count is zeroed after the burst so the same pickups are not launched twice. Lowering
        // exitIndicatorShown lets OnRoomCleared start banking again once they are gone from the
        // ring.
        if (GetPlayer() != nullptr && profile.PickupsToReturn >= 1) {
            LaunchPickupBurst(profile.PickupsToReturn);
            exitIndicatorShown = false;
            profile.PickupsToReturn = 0;
        }
        if (pausePromptRequested) {
            pausePromptRequested = false;
            OpenPauseMenu();
            pauseConfirmShown = true;
        }
    } else if (level != GuidedLevel && !profile.SeenLine31()) {
        profile.SetSeenLine31();
        ShowFloorLine(FirstFloorLine);
    }
}

void Floor::StartScreenFlash(std::uint8_t colour) {
    if (GameSettings::Instance().ReduceFlashing()) {
        return;
    }
    flashTimer = ScreenFlashSeconds;
    flashColour = colour;
}

void Floor::StartBurst(fw::Vec2f position, bool flag) noexcept {
    burstTimer = 0.0f;
    burstFrame = 0;
    burstPosition = position;
    burstFlag = flag;
}

// A zero point means "keep the earlier drop point", so a caller can change the velocity alone. The
// velocity is replaced in any case, also by zero.
void Floor::SetDropPoint(fw::Vec2f point, fw::Vec2f velocity) noexcept {
    if (point != fw::Vec2f::Zero) {
        dropPoint = point;
    }
    dropVelocity = velocity;
}

// Launches the current room's waiting objects from dropPoint. The point is first moved clear of
// the tiles and stored back, which happens even when the room has no object list.
void Floor::ScatterObjects(fw::Vec2f velocity) {
    Room* room = CurrentRoom();
    if (room == nullptr) {
        return;
    }
    dropPoint = CollisionBox::CircleTileContact(*room, dropPoint.X, dropPoint.Y, DropRadius);
    if (!room->Objects()) {
        return;
    }
    RandomSource& random = RandomSource::Instance();
    const auto& objects = *room->Objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        InteractiveObject* object = objects[i].get();
        if (object == nullptr || !object->IsWaiting()) {
            continue;
        }
        fw::Vec2f launch = fw::Vec2f::Zero;
        if (velocity != fw::Vec2f::Zero) {
            // Turns the launch by up to 45 degrees either way: a draw of 0 gives -45 degrees and
            // 0.5 gives no turn. With a zero velocity nothing is drawn and the object drops in
            // place.
            const float angle = random.NextFloat() * (std::numbers::pi_v<float> / 2.0f) - std::numbers::pi_v<float> / 4.0f;
            launch = GeometryHelpers::RotateVector(velocity, angle);
        }
        // The delay follows the position in the list, counting skipped entries too: the object at
        // index 2 starts after 0.3 seconds even if the first two were not waiting.
        object->DropAt(dropPoint.X, dropPoint.Y, launch, static_cast<float>(i) * DropInterval);
    }
}

void Floor::SpawnAtLevelAnchor() {
    Room* room = CurrentRoom();
    if (room == nullptr || room->Kind() != StartKind) {
        return;
    }
    Room::PlaceAnchorObjects(*room);
    // dropPoint has to be set before ScatterObjects, which reads it and may still shift it away
    // from a wall.
    dropPoint = fw::Vec2f(static_cast<float>(Room::LevelAnchorX() + 16), static_cast<float>(Room::LevelAnchorY() + 16));
    ScatterObjects(fw::Vec2f::Zero);
}

void Floor::ActivateCurrentRoomObjects() {
    ++activateCount;
    Room* room = CurrentRoom();
    if (room != nullptr && room->Kind() == ObjectsKind) {
        room->ActivateObjects();
    }
}

// Exact comparison works here because a circle that touches nothing gets its own coordinates back,
// so a changed coordinate means contact. Without a current room no point is free.
bool Floor::IsFreeInCurrentRoom(fw::Vec2f point) const {
    const Room* room = CurrentRoom();
    return room != nullptr && CollisionBox::CircleTileContact(*room, point.X, point.Y, DropRadius) == point;
}

// A missing list, an empty list and null entries all count as done. Rooms of another kind, or with
// a nonzero sub-kind, report false.
bool Floor::CurrentRoomObjectsDone() const {
    const Room* room = CurrentRoom();
    if (room == nullptr || room->Kind() != ObjectsKind || room->SubKind() != 0) {
        return false;
    }
    const auto& objects = room->Objects();
    return !objects || std::all_of(objects->begin(), objects->end(),
                                   [](const auto& object) { return !object || object->IsFinished(); });
}

// Reveals unseen rooms and also hidden ones still at 0. Other rooms at 0 stay off the map.
void Floor::RevealRoomsA() {
    ForEachRoomCell([](const Room& room, std::int32_t& cell) {
        if (cell == UnseenCell || (cell == 0 && room.Kind() == HiddenKind)) {
            cell = SeenCell;
        }
    });
}

void Floor::RevealRoomsB() {
    ForEachRoomCell([](const Room& room, std::int32_t& cell) {
        if (cell == UnseenCell && room.Kind() == TargetKind) {
            cell = SeenCell;
        }
    });
}

// Gives each unseen room a 35 percent chance. Only if that reveals none while some remain does the
// second pass look for a single room.
void Floor::RevealRandomRooms() {
    RandomSource& random = RandomSource::Instance();
    bool revealed = false;
    bool unseenLeft = false;
    ForEachRoomCell([&](const Room&, std::int32_t& cell) {
        if (cell == UnseenCell) {
            if (random.NextFloat() < 0.35f) {
                cell = SeenCell;
                revealed = true;
            } else {
                unseenLeft = true;
            }
        }
    });
    if (revealed || !unseenLeft) {
        return;
    }
    // unseenLeft is true only after ForEachRoomCell has handed over a cell, so the grids are used
    // here without a null check.
    const std::int32_t columns = rooms->Width();
    const std::int32_t rows = rooms->Height();
    // The search runs forward from a random column, with a new random starting row in each column,
    // and does not wrap. It can therefore end without a find.
    for (std::int32_t x = random.NextBelow(columns); x < columns; ++x) {
        for (std::int32_t y = random.NextBelow(rows); y < rows; ++y) {
            if (rooms->At(x, y) && mapCells->At(x, y) == UnseenCell) {
                mapCells->At(x, y) = SeenCell;
                return;
            }
        }
    }
}

// Rooms whose cell is 0 are left out of both counts, so an undiscovered hidden room does not lower
// the result. With eight rooms on the map, three seen and one visited, it is 4 / 8 = 0.5.
float Floor::ExploredFraction() const {
    std::int32_t counted = 0;
    std::int32_t explored = 0;
    if (rooms && mapCells) {
        for (std::int32_t x = 0; x < rooms->Width(); ++x) {
            for (std::int32_t y = 0; y < rooms->Height(); ++y) {
                const std::int32_t cell = mapCells->At(x, y);
                if (rooms->At(x, y) && cell != 0) {
                    ++counted;
                    explored += cell == SeenCell || cell == VisitedCell ? 1 : 0;
                }
            }
        }
    }
    // A floor without a room on its map has explored nothing.
    return counted == 0 ? 0.0f : static_cast<float>(explored) / static_cast<float>(counted);
}

void Floor::EnterGameOver() {
    runEnded = true;
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::int32_t level = profile.GameMode;
    const bool optionRun = profile.SelectionsActive && profile.OptionSelection0 != 0;
    // The final level completes the run in any case. Level 6 does so only without an active option
    // selection, and any other end leaves floorState as it was.
    if (level == FinalLevel || (level == LastLevelA && !optionRun)) {
        floorState = RunCompleteState;
        profile.UpdateBestOptionScore();
        profile.LastHitSource = OwnerRef();
        profile.AchievementBlockA = true;
        profile.AchievementBlockB = true;
        profile.StreakCount = 0;
    }
    SoundManager& sound = SoundManager::Instance();
    sound.StopInstance(ambienceSound, false);
    sound.StopInstance(choiceSound, false);
    // Emptying the handles after the stop keeps later code from addressing instances that have
    // ended.
    ambienceSound = FmodEventInstanceHandle::Empty;
    choiceSound = FmodEventInstanceHandle::Empty;
    ClearEventFlags();
}

void Floor::EnterGameOverWithTransition() {
    EnterGameOver();
    ScreenTransition::Instance().StartHeldCover();
}

void Floor::SpawnDriftParticle() {
    RandomSource& random = RandomSource::Instance();
    // Angles run from 240 to 300 degrees. With the negated sine below, the middle one, 270, gives
    // the direction (0, 16), toward larger y.
    const float angle = random.NextFloat() * (std::numbers::pi_v<float> / 3.0f) + 4.0f * std::numbers::pi_v<float> / 3.0f;
    const float x = static_cast<float>(random.NextBelow(336));
    const float y = static_cast<float>(random.NextBelow(240));
    const fw::Vec2f direction = fw::Vec2f(std::cos(angle), -std::sin(angle)) * 16.0f;
    const float duration = 1.5f + 1.5f * random.NextFloat();
    // A bundle whose effect table lacks the particle shows none.
    if (DriftParticleEffect < EffectDatabase::Instance().Count()) {
        EffectsManager::Instance().Layer(2).SpawnDirect(DriftParticleEffect, fw::Vec2f(x, y), direction, 0.0f, duration,
                                                        false, 0);
    }
}

void Floor::SpawnRisingParticle() {
    RandomSource& random = RandomSource::Instance();
    const float x = static_cast<float>(random.NextBelow(336));
    const float y = static_cast<float>(random.NextBelow(240));
    const float r = random.NextFloat();
    const bool flipped = random.NextBool();
    if (RisingParticleEffect < EffectDatabase::Instance().Count()) {
        // The vertical speed lies between -9.6 and -8.9, so the particle moves toward smaller y
        // with a slight variation in pace.
        EffectsManager::Instance().Layer(0).SpawnDirect(RisingParticleEffect, fw::Vec2f(x, y),
                                                        fw::Vec2f(0.0f, 0.7f * r - 9.6f), 0.0f, 0.0f, false,
                                                        flipped ? 1 : 0);
    }
}

}  // namespace game
