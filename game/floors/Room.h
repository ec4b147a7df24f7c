#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/math/IntPoint2.h"
#include "framework/math/Vec2f.h"
#include "game/floors/RoomDoor.h"
#include "game/floors/RoomSpawnEntry.h"
#include "game/world/InteractiveObject.h"

namespace fw {
class QuadBatch;
}

namespace game {

class Player;
class RoomActor;
class RoomContentsRecord;
class TemplateA;
class TemplateB;
class SpriteInstance;

// One screen of a floor: a 336x240 playfield with a 42x30 grid of 8-pixel tiles, a 21x15 grid of
// 16-pixel cells, four doors (one per edge), the objects drawn in its cells, the spawn lists and live
// actors of its fights, its interactive objects, three optional features (a landmark, a secret spot and
// a chest) and the states of its animated devices. Room templates are rooms too; every room of a floor
// starts as a copy of one.
//
// Door sides are bit values everywhere: 1 left, 2 right, 4 top, 8 bottom. Grid reads outside the grids
// are index errors (fw::IndexOutOfRangeError); no query clamps.
class Room {
public:
    static constexpr std::int32_t TileColumns = 42;
    static constexpr std::int32_t TileRows = 30;
    static constexpr std::int32_t TileCount = TileColumns * TileRows;
    static constexpr std::int32_t CellColumns = 21;
    static constexpr std::int32_t CellRows = 15;
    static constexpr std::int32_t CellCount = CellColumns * CellRows;
    static constexpr std::int16_t EmptyCell = -1;
    static constexpr std::int32_t SideLeft = 1;
    static constexpr std::int32_t SideRight = 2;
    static constexpr std::int32_t SideTop = 4;
    static constexpr std::int32_t SideBottom = 8;
    // The centre of the playfield.
    static constexpr fw::Vec2f Centre{168.0f, 120.0f};

    using ObjectList = std::vector<std::unique_ptr<InteractiveObject>>;
    using ActorList = std::vector<std::shared_ptr<RoomActor>>;
    using SpawnList = std::vector<RoomSpawnEntry>;

    // An empty level-0 room: no tiles, no cells, no doors.
    Room() : Room(0, 0, 0) {}
    // Tiles start as tileFill when it is above 0, else empty.
    Room(std::int32_t level, std::int32_t variant, std::int8_t tileFill);

    // Grids.
    std::span<const std::uint8_t> TileGrid() const noexcept { return tiles_; }
    // Writable for doors, seals and destroyed room objects that free their tiles.
    std::span<std::uint8_t> TileGrid() noexcept { return tiles_; }
    std::uint8_t TileAt(std::int32_t x, std::int32_t y) const;
    void SetTile(std::int32_t x, std::int32_t y, std::uint8_t value);
    std::int16_t CellAt(std::int32_t x, std::int32_t y) const;
    void SetCell(std::int32_t x, std::int32_t y, std::int16_t value);
    std::span<const std::shared_ptr<SpriteInstance>> CellSprites() const noexcept { return cellSprites; }

    // Accessors.
    std::int32_t Level() const noexcept { return level; }
    std::int32_t Variant() const noexcept { return variant; }
    void SetVariant(std::int32_t value) noexcept { variant = value; }
    std::int32_t ExitState() const noexcept { return exitState; }
    bool StartRoomFlag() const noexcept { return startRoomFlag; }
    std::int32_t TemplateIndex() const noexcept { return templateIndex; }
    std::int32_t Kind() const noexcept { return kind; }
    std::int32_t SubKind() const noexcept { return subKind; }
    std::int32_t EncounterValue() const noexcept { return encounterValue; }
    std::int32_t DeviceStateA() const noexcept { return deviceStateA; }
    bool IsDeviceTriggered() const noexcept { return deviceStateB == 1; }
    bool IsDeviceNotTriggered() const noexcept { return !IsDeviceTriggered(); }
    // Absent until the room has placed objects; an entry may be empty.
    const std::optional<ObjectList>& Objects() const noexcept { return objects; }

    // Features. A feature cell counts as set when both its coordinates are 0 or more.
    std::int32_t FeatureACellX() const noexcept { return featureACell.X; }
    std::int32_t FeatureACellY() const noexcept { return featureACell.Y; }
    std::int32_t FeatureBCellX() const noexcept { return featureBCell.X; }
    std::int32_t FeatureBCellY() const noexcept { return featureBCell.Y; }
    std::int32_t FeatureCCellX() const noexcept { return featureCCell.X; }
    std::int32_t FeatureCCellY() const noexcept { return featureCCell.Y; }
    void SetFeatureACell(std::int32_t x, std::int32_t y) noexcept { featureACell = {x, y}; }
    void SetFeatureBCell(std::int32_t x, std::int32_t y) noexcept { featureBCell = {x, y}; }
    void ClearFeatureA() noexcept;
    void ClearFeatureB() noexcept;
    bool HasFeatureCellA() const noexcept { return featureACell.X >= 0 && featureACell.Y >= 0; }
    std::int32_t FeatureBKind() const noexcept { return featureBCell.X >= 0 && featureBCell.Y >= 0 ? featureBKind : 0; }
    bool IsFeatureCReady() const noexcept { return featureCCell.X >= 0 && featureCCell.Y >= 0 && chestState == 0; }

    // Door cells: setting the no-door cell makes the door absent, any other cell a locking door.
    fw::IntPoint2 TopDoorCell() const noexcept { return doorTop.Cell(); }
    fw::IntPoint2 BottomDoorCell() const noexcept { return doorBottom.Cell(); }
    fw::IntPoint2 RightDoorCell() const noexcept { return doorRight.Cell(); }
    fw::IntPoint2 LeftDoorCell() const noexcept { return doorLeft.Cell(); }
    void SetTopDoorCell(fw::IntPoint2 cell) noexcept { PlaceDoor(doorTop, cell); }
    void SetBottomDoorCell(fw::IntPoint2 cell) noexcept { PlaceDoor(doorBottom, cell); }
    void SetRightDoorCell(fw::IntPoint2 cell) noexcept { PlaceDoor(doorRight, cell); }
    void SetLeftDoorCell(fw::IntPoint2 cell) noexcept { PlaceDoor(doorLeft, cell); }
    // The door of a side; none for any other value.
    RoomDoor* DoorOnSide(std::int32_t side) noexcept;
    const RoomDoor* DoorOnSide(std::int32_t side) const noexcept;

    // Door queries and commands (doors are visited top, bottom, right, left).
    // The sides of the doors that exist.
    std::int32_t OpenDoorMask() const noexcept;
    // The door's cell in pixels; any other side gives the no-door cell unscaled.
    fw::IntPoint2 DoorCellPixels(std::int32_t side) const noexcept;
    // A point moving from previous to current enters the door's pass area across its inner edge.
    bool CrossesDoor(std::int32_t side, fw::Vec2f current, fw::Vec2f previous) const noexcept;
    // Where along the door (from its first cell) the player stands; 0 for any other side.
    float OffsetAlongDoor(std::int32_t side, const Player& player) const noexcept;
    // Where the player stands on entering through the door of a side, offset along the door, just
    // inside it; (0, 0) for any other side.
    fw::Vec2f EntryPosition(std::int32_t side, float offset, const Player& player) const noexcept;
    // The player's hitbox at its position overlaps (strictly) the box of a door; a door at the no-door
    // cell is nowhere and overlaps nothing.
    bool OverlapsDoor(const Player& player) const noexcept;
    // Takes the first door (left, right, top, bottom) whose span holds cell (x, y) off its cell.
    bool RemoveDoorAtCell(std::int32_t x, std::int32_t y) noexcept;
    bool AnyDoorOccupiesTile(std::int32_t x, std::int32_t y) const noexcept;
    // A hit of a kind at a circle: struck doors open (sealed ones shake their seals) and take the hit;
    // a hidden door that gives way reveals the room beyond and frees its cells.
    void HitDoors(std::int32_t hitKind, float x, float y, float radius, float damage);
    // The doors in the mask (all when it is 0) shut through their animation, the others at once.
    void SetDoors(std::int32_t mask, bool locked);
    void SetDoorSeals(std::int32_t count);
    // The side of the first sealed door; 0 when none.
    std::int32_t SealedDoorSide() const noexcept;
    bool AnyDoorLocked() const noexcept;
    void SpawnDoorDebris();

    // Clear and content queries.
    // A dormant chest holds the fight back; otherwise the room is clear once no actor is alive and no
    // shot can still drop something.
    bool IsCleared() const;
    bool IsGroupCClear() const;
    // Puts a completed room into its final state (a resumed run).
    void MarkCompleted() noexcept;
    bool HasPendingObjects() const;
    // An objects room (kind 5) brings its available objects onto display one after another.
    void ActivateObjects();
    // A soft touch for every room object (each covered cell, at the object's centre) and event 5 for
    // every interactive object still in play.
    void NotifyObjects();
    void StopObjectSounds();
    // Called on frames on which the room is cleared: starts the exit, arms the end delay, or unlocks
    // the first locked door, one per call.
    void OnCleared();
    void OnActorRemoved() { OnCleared(); }
    void StartExitSequence() noexcept;
    // Adds the room's clear effort to the caller's totals.
    void EstimateClearEffort(std::int32_t& count, float& time, std::int32_t& value) const;

    // Grids and contents.
    std::array<std::int16_t, CellCount> cellGrid{};
    std::array<std::shared_ptr<SpriteInstance>, CellCount> cellSprites{};
    // Built in this order: each door takes one draw from the shared random source.
    RoomDoor doorTop{SideTop, RoomDoor::NoDoorCell};
    RoomDoor doorBottom{SideBottom, RoomDoor::NoDoorCell};
    RoomDoor doorLeft{SideLeft, RoomDoor::NoDoorCell};
    RoomDoor doorRight{SideRight, RoomDoor::NoDoorCell};
    SpawnList spawnListD;
    ActorList actorsD;
    // Encounter slots of group A (template data); a live room's entries are in spawnListA.
    SpawnList spawnSlotsA;
    SpawnList spawnListA;
    ActorList actorsA;
    SpawnList spawnListB;
    ActorList actorsB;
    SpawnList spawnListC;
    ActorList actorsC;
    std::optional<ObjectList> objects;

    // Identity and state.
    std::int32_t templateIndex = 0;
    std::int32_t level = 0;
    std::int32_t variant = 0;
    std::uint8_t kind = 0;
    std::int32_t subKind = 0;
    std::int32_t encounterValue = 0;
    std::int32_t phase = -1;
    float phaseTimer = 0.0f;
    float loopTimer = 0.0f;
    std::int32_t loopFrame = 0;
    // Device states: 6 none, 0 idle, 1 and 3 playing, 2 and 4 finished.
    std::int32_t deviceStateA = 6;
    float deviceTimerA = 0.0f;
    std::int32_t deviceFrameA = 0;
    std::int32_t deviceStateB = 6;
    float deviceTimerB = 0.0f;
    std::int32_t deviceFrameB = 0;
    std::int32_t backdropRow = 116;
    float levelOneTimer = 0.0f;
    std::int32_t levelOneFrame = 3;
    float kindTenTimerA = 0.0f;
    std::int32_t kindTenFrameA = 0;
    float kindTenTimerB = 0.0f;
    std::int32_t kindTenFrameB = 0;
    float kindTenEffectTimer = 0.0f;
    std::int32_t decorFrameA = 0;
    std::int32_t decorFrameB = 0;
    float decorTimerA = 0.0f;
    float decorTimerB = 0.0f;
    float decorTimerC = 0.0f;
    std::int32_t decorFrameC = 0;
    bool startRoomFlag = false;
    fw::IntPoint2 featureBCell{-1, -1};
    std::uint8_t featureBKind = 0;
    float featureBTimer = 0.0f;
    std::int32_t featureBFrame = 0;
    float featureBDelay = 0.0f;
    fw::IntPoint2 featureACell{-1, -1};
    float featureATimer = 0.0f;
    std::int32_t featureAFrame = 0;
    // The chest's first cell (it covers 3x2 cells).
    fw::IntPoint2 featureCCell{0, 0};
    // 6 no chest, 0 dormant, 1 appearing then 2, 3 opening then 4.
    std::int32_t chestState = 6;
    float chestTimer = 0.0f;
    std::int32_t chestFrame = 0;
    std::int32_t rewardRemaining = 0;
    float rewardTimer = 0.0f;
    float rewardCountdown = 0.0f;
    float pendingEndTimer = 0.0f;
    bool pendingEndArmed = false;
    // Exit sequence: 0 none, 1 waiting, 2 animating, 3 done.
    std::int32_t exitFrame = 0;
    std::int32_t exitState = 0;
    float exitTimer = 0.0f;
    std::int32_t exitDrawOffset = 56;
    bool templateFlag = false;
    bool evenFrame = true;

    // 2 makes the room's rewards draw from the rarer room context.
    std::int32_t rewardVariant = 0;
    // The room's identifier (read by the touch controls).
    std::int32_t Id = 0;

    // Waves handed to the actor manager (directly or through spawn markers at the reference point):
    // the wave number handed out, -1 when the group has none left; group D answers its new cursor.
    // An actor the manager refuses stays with the room and goes out first on a later pass, which
    // then answers one below the first wave asked for so that the next pass asks for it again.
    // A pass from wave 0 starts the room's fight afresh and forgets what was held back.
    std::int32_t SpawnNextWave(std::int32_t firstWave, bool immediate, fw::Vec2f referencePoint);
    std::int32_t SpawnNextWaveB(std::int32_t firstWave, bool immediate, fw::Vec2f referencePoint);
    // Releases the timed entries from the cursor on whose time has come; a refused entry stops the
    // scan and is asked for again next time.
    std::int32_t SpawnGroupD(std::int32_t cursor, float elapsed, fw::Vec2f referencePoint);

    // Features (landmark, secret spot, chest) and drawing.
    // Decides the room's secret spot (6x4 tiles) or its landmark (6x6 tiles); true when it has one.
    bool PlaceFeatureB();
    bool PlaceFeatureA();
    void ClearFeatureBKind() noexcept;
    // Releases what the secret spot holds, launched along (launchX, launchY).
    void RevealFeatureB(float launchX, float launchY);
    // Wakes the dormant chest: the fight starts behind locked doors.
    void ActivateChest();
    // Opens the chest: its objects drop out and its currency starts to pour.
    void OpenChest();
    // Drops up to n currency units of the reward (all that is left when n < 1), then 2 or 3 small pickups.
    void DropReward(std::int32_t n);
    // The room layer under the actors; contents (blocks, objects, features, doors, markers) only when
    // drawContents is set.
    void Draw(fw::QuadBatch& batch, bool drawContents, bool drawDoors, fw::Vec2f offset) const;
    // Above the actors: the doors' front layer and the objects' detail panels.
    void DrawObjectDetails(fw::QuadBatch& batch, fw::Vec2f offset) const;
    // Foreground pieces of the level-1 rooms and of kind-10 rooms, in layer coordinates.
    void DrawFeatures(fw::QuadBatch& batch, fw::Vec2f offset) const;
    // The second animation of the room device.
    void DrawOverlay(fw::QuadBatch& batch, fw::Vec2f offset) const;
    // Rooms made from templates: the factory, encounters, the generator's template queries, level
    // values, room features and interactive-object population.
    // Makes the live actors of the spawn lists: a regular actor from its record at (x, y) (reward kept),
    // and a featured actor from its record. The defaults clone the record.
    using RegularActorMaker = std::function<std::shared_ptr<RoomActor>(const TemplateB& record, float x, float y)>;
    using FeaturedActorMaker = std::function<std::shared_ptr<RoomActor>(const TemplateA& record)>;
    // Null makers restore the defaults.
    static void SetActorMakers(RegularActorMaker regular, FeaturedActorMaker featured);
    // The live regular actor of a spawn entry (keeping its reward); none when the entry names no record.
    static std::shared_ptr<RoomActor> MakeRegularActor(const RoomSpawnEntry& entry);
    // A deep copy of the template with its doors fitted to the floor: doors outside the door mask are
    // blocked, the sealed side's door is sealed, doors in the hidden mask become hidden walls, and the
    // other doors of the mask free their cells. Takes one draw per door and those of the encounter.
    static std::unique_ptr<Room> CreateFromTemplate(const Room& source, std::int32_t doorMask,
                                                    std::int32_t hiddenDoorMask, std::int32_t sealedSide);
    // Rebuilds group A for an encounter value: 0-2 take the slots of waves 3v-3v+2, any other value
    // waves 0-7; a chest room always gets its six waves.
    static void PopulateEncounter(Room& room, std::int32_t value);
    static std::int32_t PickAvailableGroup(bool allowed0, bool allowed1, bool allowed2);
    bool HasWaveSlot3to5() const noexcept;
    bool HasLiveWaveSlot3to5() const noexcept;
    bool HasWaveSlot6to8() const noexcept;
    // The run marker of a target room: the index of its first group-2 slot; -1 otherwise.
    std::int32_t TargetMarkerId() const noexcept;
    bool IsExcludedTemplate() const;
    // Some spawn entry names no regular actor record (a group outside 0-2 or an index past its group)
    // or one whose record sets its leading flag.
    bool HasUnavailableSlot() const;
    void ApplyStartVariant();
    // The point of a start room where granted objects are dropped, and the y of its structure.
    static std::int32_t LevelAnchorX() noexcept;
    static std::int32_t LevelAnchorY() noexcept;
    static std::int32_t LevelMetricA() noexcept;
    static std::int32_t LevelMetricB() noexcept { return 144; }
    void SetKind(std::int32_t value) noexcept;
    void SetSubKind(std::int32_t value) noexcept { subKind = value; }
    void SetTemplateFlag(bool value) noexcept { templateFlag = value; }
    std::int32_t BackdropRow() const noexcept { return backdropRow; }
    std::int32_t ExitDrawOffset() const noexcept { return exitDrawOffset; }
    // Interactive objects; each replaces the room's objects with a new array.
    // A saved room fits when its arrays agree in length, each entry's option lists are all absent or
    // all present with one length, every kind is empty (negative) or one of the balance tables', and
    // an equipment entry with alternatives but without option lists has three alternatives or more.
    static bool FitsSavedObjects(const RoomContentsRecord& saved);
    // A saved room that does not fit is refused (fw::ArgumentError) and the room keeps its objects.
    static void RestoreObjects(Room& room, const RoomContentsRecord& saved);
    static void PlaceCentreObject(Room& room, bool delayed);
    static void PlaceShopObjects(Room& room);
    static void PlaceAnchorObjects(Room& room);
    static void PlaceAlternateObjects(Room& room);
    static void PlaceKindZeroObject(Room& room);
    static void PlaceChestRoomObjects(Room& room);
    static void PlaceRewardObjects(Room& room);
    static void PlaceKind2Objects(Room& room);
    static void PlaceKind3Objects(Room& room);
    // Summons of the featured actor: group C's members whose entries carry number come in with spawn
    // markers at the reference point, unless a member of group C is still active.
    // Summons of the regular actors.
    // Brings in the members of actor group C whose spawn entry carries number, each at its own point and
    // announced by a spawn marker at the reference point; nothing while any member of the group is active.
    void SpawnGroupC(std::int32_t number, fw::Vec2f referencePoint);
    // The one-time event of the seat, which the player's update asks of the room.
    void TriggerOnceEvent();

    // The current room's waves, short effect phase and per-frame update.
    // Sets the short effect phase (0, 2 or 4 start a two-step run); 2 is ignored while flashing is reduced.
    void SetPhase(std::int32_t value);
    // Advances the phase by the unscaled frame time: one step every 0.075 s, idle after the second.
    void UpdatePhase(float phaseDt);
    // The music of the room's encounter: the index of group B's first entry, 0 without one.
    std::int32_t EncounterMusicIndex() const noexcept;
    // The player took the device's choice: both device animations play their closing run, the
    // floor's player leaves the device, the room shakes and its objects are nudged.
    void TriggerDeviceSecond();

    // Loading, entering and stepping the current room.
    // Loads the room's sheets (the base level's interface sheets too) and its actors' sprites.
    void LoadContent();
    // Prepares the room as the player walks in through entrySide (0: not through a door): doors in
    // hiddenDoorMask are found, the doors shut behind an unfinished fight or open, first objects are
    // placed, the room objects restart and the room's clocks start again. allPlainVisited gives a
    // plain room its alternative objects.
    void Enter(std::int32_t entrySide, std::int32_t hiddenDoorMask, bool allPlainVisited);
    // One step: dt is the world's step (after the hit pause), phaseDt the step before it; the target
    // counts go to the sealed doors.
    void Update(std::int32_t targetRooms, std::int32_t targetRoomsDone, float dt, float phaseDt);
    // The base level's room objects that show bought options: each is enabled when the profile has
    // bought any option of its entry.
    void RefreshDecor();

private:
    void PlaceDoor(RoomDoor& door, fw::IntPoint2 cell) noexcept;
    // The doors in the order top, bottom, right, left.
    std::array<RoomDoor*, 4> Doors() noexcept { return {&doorTop, &doorBottom, &doorRight, &doorLeft}; }
    std::array<const RoomDoor*, 4> Doors() const noexcept { return {&doorTop, &doorBottom, &doorRight, &doorLeft}; }

    std::array<std::uint8_t, TileCount> tiles_{};

    // Features and drawing: the first free area of the given height (tiles) above ground, searched
    // from a random start; hazardCellRows is the height in cells of the area kept clear of hazards.
    std::optional<fw::IntPoint2> FindFeatureArea(std::int32_t height, std::int32_t hazardCellRows) const;
    void DrawContents(fw::QuadBatch& batch, fw::IntPoint2 offset) const;
    void DrawDecoration(fw::QuadBatch& batch, fw::IntPoint2 offset) const;

    // Waves: actors of groups A and B that the actor manager refused, handed over on a later pass.
    std::vector<std::shared_ptr<RoomActor>> heldWaveA_;
    std::vector<std::shared_ptr<RoomActor>> heldWaveB_;
};

}  // namespace game
