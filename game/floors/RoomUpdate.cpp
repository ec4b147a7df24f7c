// The current room's fixed step: its short phase, doors, animated pieces, the device, the exit, the
// interactive objects, the reward that pours out of an open chest, and its features.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/floors/RoomDecoration.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SoundManager.h"
#include "game/world/EffectPool.h"
#include "game/world/Player.h"
#include "game/world/SpriteInstance.h"

namespace game {
namespace {

constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t GuideLevel = 4;
constexpr std::int32_t ActionPanelLevel = 6;
constexpr std::int32_t FinalLevel = 7;
constexpr std::int32_t NoDevice = 6;
// The chest state that stands for no chest; UpdateFeatures leaves such a room's chest clock alone.
constexpr std::int32_t NoChest = 6;
constexpr std::int32_t CellSize = 16;
constexpr float LevelOneStep = 0.08f;
// Past its list the base level's piece holds on this frame.
constexpr std::int32_t LevelOneRestFrame = 3;
constexpr float KindTenStep = 0.08f;
constexpr float KindTenEffectStep = 0.02f;
constexpr std::int32_t KindTenEffect = 165;
constexpr std::int32_t WorldEffectLayer = 1;
constexpr float DecorStep = 0.1f;
constexpr float DecorGlowRest = 2.0f;
constexpr float DecorGlowStep = 0.05f;
constexpr float LoopStep = 0.05f;
constexpr std::int32_t LoopFrames = 41;
constexpr float DeviceStep = 0.08f;
// The device's second animation takes the player at this frame and offers its choice at that one.
constexpr std::int32_t DeviceTakesPlayerFrame = 4;
constexpr std::int32_t DeviceChoiceFrame = 10;
constexpr float ExitWait = 2.5f;
constexpr float ExitStep = 0.08f;
constexpr std::int32_t ExitOpenSound = 59;
constexpr std::int32_t ExitOpenSoundExtraMode = 62;
constexpr std::int32_t DoorUnlockedSound = 122;
constexpr float RewardStep = 0.02f;
constexpr float SpotStep = 0.05f;
constexpr float LandmarkStep = 0.08f;
constexpr float ChestStep = 0.05f;
constexpr std::int32_t FinalEncounterTemplate = 29;
constexpr std::size_t LitDiscoveryEntry = 6;

// Advances a frame clock by dt: at the step the frame moves on (the remainder is kept) and wraps at
// the list's length. An empty or missing list has no frames to show: the frame stays 0 and every
// step counts as a wrap. True when the frame wrapped to 0 in this call.
bool StepFrame(float& clock, std::int32_t& frame, float dt, float step, std::size_t length) {
    // Moves at most one frame per call. With the clock at 0.07, dt 0.02 and step 0.08 the frame
    // advances and 0.01 stays on the clock; after a long dt the rest is worked off in later calls.
    clock += dt;
    if (clock < step) {
        return false;
    }
    clock -= step;
    ++frame;
    // The sign is tested before the cast, since a negative frame would turn into a huge unsigned
    // number.
    if (frame < 0 || static_cast<std::size_t>(frame) >= length) {
        frame = 0;
        return true;
    }
    return false;
}

// Gives 0 for an index outside the table, which StepFrame treats as a list without frames, so a
// state with no list cannot read past the table.
template <typename Table>
std::size_t LengthOf(const Table& table, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < table.size() ? table[static_cast<std::size_t>(index)].size()
                                                                        : 0;
}

void UpdateDecoration(Room& room, float dt) {
    // Asked anew each step, because the answer depends on profile and floor values that can change
    // while the room is shown.
    const std::optional<roomdecor::DecorationCell> cell = roomdecor::DecorationOf(room);
    if (!cell) {
        return;
    }
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    // The two strips have separate clocks; a strip that is missing just leaves its own clock and
    // frame standing.
    if (const FrameStrip* first = atlas.GetRoomStrip(cell->row, cell->firstColumn)) {
        StepFrame(room.decorTimerA, room.decorFrameA, dt, DecorStep, first->size());
    }
    if (const FrameStrip* second = atlas.GetRoomStrip(cell->row, 1)) {
        StepFrame(room.decorTimerB, room.decorFrameB, dt, DecorStep, second->size());
    }
    // The glow rests on frame 0 for two seconds and then runs through its other frames at 0.05
    // seconds each. The step is chosen from the frame shown before this call.
    const float glowStep = room.decorFrameC == 0 ? DecorGlowRest : DecorGlowStep;
    StepFrame(room.decorTimerC, room.decorFrameC, dt, glowStep, atlas.GetRoomFramesE().size());
}

void UpdateKindTen(Room& room, float dt) {
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    StepFrame(room.kindTenTimerA, room.kindTenFrameA, dt, KindTenStep, atlas.GetRoomFramesF().size());
    StepFrame(room.kindTenTimerB, room.kindTenFrameB, dt, KindTenStep, atlas.GetRoomSmallFrames().size());
    const PlayerProfile& profile = PlayerProfile::Instance();
    // The two loops above run regardless; the effects start only once the counter has reached the
    // threshold, and their timer stands still until then.
    if (profile.PlanCounter < profile.PlanThreshold) {
        return;
    }
    room.kindTenEffectTimer += dt;
    if (room.kindTenEffectTimer < KindTenEffectStep) {
        return;
    }
    // Keeps the remainder and spawns at most one effect per call.
    room.kindTenEffectTimer -= KindTenEffectStep;
    RandomSource& random = RandomSource::Instance();
    // The numbers are taken one by one into locals, which fixes their order: x, y, speed, then the
    // flip. Reordering them would change what the shared source hands to later users.
    const float r1 = random.NextFloat();
    const float r2 = random.NextFloat();
    const float r3 = random.NextFloat();
    // Puts x between 116 and 220 and y between 224 and 240; the direction below has a y part
    // between -9.6 and -8.9.
    const fw::Vec2f position{116.0f + 104.0f * r1, 240.0f - 16.0f * r2};
    const fw::Vec2f direction{0.0f, 0.7f * r3 - 9.6f};
    const std::int32_t flip = random.NextBool() ? 1 : 0;
    EffectsManager::Instance().Layer(WorldEffectLayer).SpawnDirect(KindTenEffect, position, direction, 0.0f, 0.0f,
                                                                   false, flip);
}

// Both device animations; a run that ends moves its state on (1 to 2, 3 to 4).
void UpdateDevice(Room& room, float dt) {
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    const auto& listsA = room.Kind() == 6 ? atlas.GetRoomFramesA() : atlas.GetRoomFramesC();
    // States 1 and 3 are runs that play once and hand over to the next state. Any other state
    // simply loops when its list wraps.
    const auto finish = [](std::int32_t& state) {
        if (state == 1 || state == 3) {
            ++state;
        }
    };
    if (StepFrame(room.deviceTimerA, room.deviceFrameA, dt, DeviceStep, LengthOf(listsA, room.deviceStateA))) {
        finish(room.deviceStateA);
    }
    // Frame, state and list length are noted before the step, because finish may change the state;
    // the tests below are about the run that was playing.
    const std::int32_t before = room.deviceFrameB;
    const std::int32_t stateB = room.deviceStateB;
    const std::size_t lengthB = LengthOf(atlas.GetRoomFramesB(), room.deviceStateB);
    if (StepFrame(room.deviceTimerB, room.deviceFrameB, dt, DeviceStep, lengthB)) {
        finish(room.deviceStateB);
    }
    // Goes on only in state 1 and only in the step that brings a new frame, so the actions below
    // happen once and not again on every step the frame stays up.
    if (stateB != 1 || room.deviceFrameB == before || lengthB == 0) {
        return;
    }
    // A shorter run still takes the player and offers the choice, on its last frame at the latest:
    // a player taken by the device has no other way out.
    const auto last = static_cast<std::int32_t>(lengthB - 1);
    Floor& floor = Floor::Instance();
    // With 12 frames the player is taken at frame 4 and the choice offered at frame 10. With 3
    // frames both limits become 2, and both happen in the same step, the player first.
    if (room.deviceFrameB == std::min(DeviceTakesPlayerFrame, last)) {
        if (Player* player = floor.GetPlayer()) {
            player->HideInDevice();
        }
    }
    if (room.deviceFrameB == std::min(DeviceChoiceFrame, last)) {
        floor.OpenChoicePanel(false);
    }
}

void UpdateExit(Room& room, float dt) {
    room.exitTimer += dt;
    const PlayerProfile& profile = PlayerProfile::Instance();
    // State 1 is a plain wait without frames: after 2.5 seconds the clock and frame start again
    // from zero and state 2 plays the opening.
    if (room.exitState == 1) {
        if (room.exitTimer >= ExitWait) {
            room.exitTimer = 0.0f;
            room.exitFrame = 0;
            room.exitState = 2;
            SoundManager::Instance().Play(profile.ExtraModeFlag() ? ExitOpenSoundExtraMode : ExitOpenSound);
        }
        return;
    }
    const std::size_t length = LengthOf(SpriteAtlasCatalog::Instance().GetRoomFramesG(), room.exitState);
    // The exit's clock has taken this step's time already.
    if (!StepFrame(room.exitTimer, room.exitFrame, 0.0f, ExitStep, length) ||
        room.exitState != 2) {
        // The test on the state comes after the frame step, so the frames of other states keep
        // looping here while only the end of state 2 goes further.
        return;
    }
    // Set before the panel and the doors are dealt with, so the end of the opening is handled
    // once. The wrap has already put the frame back to 0 for the new state.
    room.exitState = 3;
    // On level 4 the guide takes over and no door is unlocked from here.
    if (room.level == GuideLevel) {
        GuidePresenter::Instance().AdvanceOnTrigger();
        return;
    }
    // The panel stays closed only if selections are active and the first option is set; either way
    // the doors below are still tried.
    if (room.level == ActionPanelLevel && !(profile.SelectionsActive && profile.OptionSelection0 != 0)) {
        Floor::Instance().OpenActionPanel(false);
    }
    // Stops at the first door whose Unlock reports true, so one opening exit unlocks at most one
    // door and plays one sound. The order top, bottom, right, left decides which.
    for (RoomDoor* door : {&room.doorTop, &room.doorBottom, &room.doorRight, &room.doorLeft}) {
        if (door->Unlock()) {
            SoundManager::Instance().Play(DoorUnlockedSound);
            return;
        }
    }
}

void UpdateObjects(Room& room, float dt) {
    if (!room.objects) {
        return;
    }
    // By index: an object's step may not add or drop entries, but the list is read afresh each time.
    for (std::size_t i = 0; room.objects && i < room.objects->size(); ++i) {
        // Slots can be null, for instance where a restored record had an empty entry, so the
        // pointer is tested before use.
        InteractiveObject* object = (*room.objects)[i].get();
        if (object != nullptr && object->IsActiveState()) {
            // Each object gets the whole list, which includes the object itself and any null
            // slots.
            object->Update(dt, room.TileGrid(), std::span<const std::unique_ptr<InteractiveObject>>(*room.objects));
        }
    }
}

void UpdateReward(Room& room, float dt) {
    // Once this reaches zero the last drop is made and the exit indicator cleared. Room::Update
    // calls in only while the countdown is above zero, so that ending happens once.
    room.rewardCountdown -= dt;
    if (room.rewardCountdown <= 0.0f) {
        room.DropReward(0);
        Floor::Instance().ClearExitIndicator();
        return;
    }
    // Until then a batch of three drops falls every 0.02 seconds, at most one batch per call.
    room.rewardTimer += dt;
    if (room.rewardTimer >= RewardStep) {
        room.rewardTimer -= RewardStep;
        room.DropReward(2);
        room.DropReward(2);
        room.DropReward(1);
    }
}

void UpdateFeatures(Room& room, float dt) {
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    // The theme comes from the profile and is not known to fit the tables, so each lookup below
    // checks its range and falls back to a length of 0.
    const std::int32_t theme = PlayerProfile::Instance().GameMode;
    if (room.featureBCell.X >= 0 && room.featureBCell.Y >= 0) {
        // Alternates between a pause and one run of frames. The frame clock stands still during
        // the pause, and each wrap draws a new pause of 1 to 5 seconds.
        if (room.featureBDelay > 0.0f) {
            room.featureBDelay -= dt;
        } else {
            const auto& spots = atlas.GetThemeFramesA();
            const std::size_t length =
                theme >= 0 && static_cast<std::size_t>(theme) < spots.size()
                    ? LengthOf(spots[static_cast<std::size_t>(theme)], room.featureBKind == 0 ? 1 : 0)
                    : 0;
            if (StepFrame(room.featureBTimer, room.featureBFrame, dt, SpotStep, length)) {
                room.featureBDelay = 1.0f + 4.0f * RandomSource::Instance().NextFloat();
            }
        }
    }
    if (room.HasFeatureCellA()) {
        StepFrame(room.featureATimer, room.featureAFrame, dt, LandmarkStep, LengthOf(atlas.GetThemeFramesB(), theme));
    }
    // A negative cell means there is no chest in the room. As with the device, states 1 and 3 play
    // once and move on to 2 and 4, while other states loop.
    if (room.chestState != NoChest && room.featureCCell.X >= 0 && room.featureCCell.Y >= 0) {
        const auto& chests = atlas.GetThemeFramesC();
        const std::size_t length = theme >= 0 && static_cast<std::size_t>(theme) < chests.size()
                                       ? LengthOf(chests[static_cast<std::size_t>(theme)], room.chestState)
                                       : 0;
        if (StepFrame(room.chestTimer, room.chestFrame, dt, ChestStep, length) &&
            (room.chestState == 1 || room.chestState == 3)) {
            ++room.chestState;
        }
    }
}

}  // namespace

// Picks the row and first strip column from the room's kind; an empty result means the room has no
// decoration and its clocks stand still.
std::optional<roomdecor::DecorationCell> roomdecor::DecorationOf(const Room& room) {
    const PlayerProfile& profile = PlayerProfile::Instance();
    switch (room.Kind()) {
        case 1:
            return room.StartRoomFlag() ? std::optional<roomdecor::DecorationCell>({2, 0}) : std::nullopt;
        case 3:
            // All three must hold: level 7, template 29 and the floor's encounter hold. The
            // decoration goes away as soon as the hold is lifted.
            return room.Level() == FinalLevel && room.TemplateIndex() == FinalEncounterTemplate &&
                           Floor::Instance().encounterHold
                       ? std::optional<roomdecor::DecorationCell>({0, 0})
                       : std::nullopt;
        case 5: {
            std::int32_t row = room.SubKind() == 1 ? 3 : room.SubKind() == 2 ? 4 : 0;
            // The size is tested first so that a shorter list counts as not found instead of being
            // read past its end.
            const bool found = profile.DiscoveryTemplates.size() > LitDiscoveryEntry &&
                               profile.DiscoveryTemplates[LitDiscoveryEntry] == 2;
            // Only a room without a row of its own is changed here. On level 7, or once the entry
            // is found, a special room value of 2 gives row 3 and any other value row 4; sub-kinds
            // 1 and 2 keep theirs.
            if (row == 0 && (room.Level() == FinalLevel || found)) {
                row = Floor::Instance().specialRoomValue == 2 ? 3 : 4;
            }
            return roomdecor::DecorationCell{row, 0};
        }
        case 7:
            if (room.TemplateIndex() != 0) {
                return std::nullopt;
            }
            // The first strip is column 2 while the unlock counter is 0 and column 0 afterwards.
            return roomdecor::DecorationCell{1, profile.UnlockCounter == 0 ? 2 : 0};
        default:
            return std::nullopt;
    }
}

void Room::Update(std::int32_t targetRooms, std::int32_t targetRoomsDone, float dt, float phaseDt) {
    // The phase runs on its own time step and before everything else, so the doors and pieces
    // below see its result in the same step.
    UpdatePhase(phaseDt);

    for (RoomDoor* door : {&doorTop, &doorRight, &doorBottom, &doorLeft}) {
        door->Update(dt, tiles_, targetRooms, targetRoomsDone, *this);
    }

    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    if (level == BaseLevel) {
        // Plays the list once from the start and then goes back to frame 3 instead of 0, so frames
        // 0 to 2 do not show again.
        levelOneTimer += dt;
        if (levelOneTimer >= LevelOneStep) {
            levelOneTimer -= LevelOneStep;
            ++levelOneFrame;
            if (static_cast<std::size_t>(levelOneFrame) >= atlas.GetRoomFramesD().size()) {
                levelOneFrame = LevelOneRestFrame;
            }
        }
    }
    if (kind == 10) {
        UpdateKindTen(*this, dt);
    }

    // Worked out once, so every animation in this step is given the same answer.
    const bool calm = IsCleared() && ManagerS2::Instance().IsClearOfNonFeatured();
    for (std::int32_t x = 0; x < CellColumns; ++x) {
        for (std::int32_t y = 0; y < CellRows; ++y) {
            const SpriteInstance* sprite = cellSprites[static_cast<std::size_t>(x + CellColumns * y)].get();
            // Most work is skipped here for cells without a sprite, and for a sprite that has no
            // animation attached.
            if (sprite == nullptr || !sprite->Animation()) {
                continue;
            }
            const fw::IntRect b = sprite->Bounds();
            // The middle of the sprite's bounds in pixels, with the halving done in whole cells: x
            // = 2, offset 0 and width 3 give (2 + 0 + 1) x 16 = 48.
            const float cx = static_cast<float>((x + b.X + b.Width / 2) * CellSize);
            const float cy = static_cast<float>((y + b.Y + b.Height / 2) * CellSize);
            // Sprites of one room object share an animation, so it can be called several times in
            // a step, once for each cell showing it. All calls of a step carry the same evenFrame.
            sprite->Animation()->Update(dt, calm, cx, cy, evenFrame);
        }
    }
    // Flipped only after the whole grid is done; flipping it inside the loop would give cells of
    // the same step different values.
    evenFrame = !evenFrame;

    UpdateDecoration(*this, dt);
    // Base-level templates other than 0 run a fixed loop over frames 0 to 40, which takes 41 x
    // 0.05 = 2.05 seconds.
    if (level == BaseLevel && templateIndex >= 1) {
        loopTimer += dt;
        if (loopTimer >= LoopStep) {
            loopTimer -= LoopStep;
            loopFrame = (loopFrame + 1) % LoopFrames;
        }
    }
    // State A alone decides whether the room has a device; both of its animations are stepped or
    // neither is.
    if (deviceStateA != NoDevice) {
        UpdateDevice(*this, dt);
    }
    if (exitState >= 1) {
        UpdateExit(*this, dt);
    }
    UpdateObjects(*this, dt);
    if (rewardCountdown > 0.0f) {
        UpdateReward(*this, dt);
    }
    UpdateFeatures(*this, dt);
    // The timer runs only while armed. The step that takes it to zero or below opens the panel,
    // and the outer test then keeps it from opening again.
    if (pendingEndTimer > 0.0f && pendingEndArmed) {
        pendingEndTimer -= dt;
        if (pendingEndTimer <= 0.0f) {
            Floor::Instance().OpenActionPanel(true);
        }
    }
}

}  // namespace game
