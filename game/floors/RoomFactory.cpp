/*
 * Turns room templates into separate rooms for a floor and answers questions about a room's spawn
 * slots. CreateFromTemplate copies the cells first, then builds actors from the spawn lists, then
 * fits the doors to the given masks, and last frees the chest's cells. Doors and chest alter the
 * copied grid, so they have to come after it. Actors come from a pair of replaceable makers shared
 * by all rooms, and an entry without a known record leaves a null actor in its slot, which keeps
 * spawn lists and actor lists aligned by index.
 */
#include <algorithm>
#include <utility>

#include "game/data/RoomActor.h"
#include "game/data/TemplateA.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateB.h"
#include "game/data/TemplateBDatabase.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/world/SpriteInstance.h"

namespace game {

namespace {

constexpr std::int32_t DeviceRoomKind = 6;
constexpr std::int32_t ChestRoomKind = 8;
constexpr std::int32_t TargetRoomKind = 2;
constexpr std::int32_t TargetMarkerGroup = 2;
constexpr std::int32_t DeviceIdle = 0;
// This is a device state for rooms without a device. It has the same number as DeviceRoomKind, but
// that one is a room kind, and the two must not be mixed.
constexpr std::int32_t NoDevice = 6;
constexpr std::int32_t DoorSpan = 3;
constexpr std::int32_t ChestWidth = 3;
constexpr std::int32_t ChestHeight = 2;

// The regular maker receives a record and a position, the featured maker only a record.
struct ActorMakers {
    Room::RegularActorMaker regular;
    Room::FeaturedActorMaker featured;
};

ActorMakers DefaultMakers() {
    return {[](const TemplateB& record, float x, float y) -> std::shared_ptr<RoomActor> {
                return TemplateB::Clone(record, true, x, y);
            },
            [](const TemplateA& record) -> std::shared_ptr<RoomActor> { return record.Clone(); }};
}

// The static is created on first use with the defaults, so SetActorMakers can be called before any
// room has been built.
ActorMakers& Makers() {
    static ActorMakers makers = DefaultMakers();
    return makers;
}

// The regular actor record an entry names; none for a group outside 0-2 or an index past its group.
const TemplateB* FindRegular(const RoomSpawnEntry& entry) {
    const TemplateBDatabase& database = TemplateBDatabase::Instance();
    // The group is checked before Count is asked for its size, so Count is not called with a group
    // out of range.
    if (entry.group < 0 || entry.group >= TemplateBDatabase::GroupCount || entry.index < 0 ||
        entry.index >= database.Count(entry.group)) {
        return nullptr;
    }
    return &database.Get(entry.group, entry.index);
}

// Two cells belong to the same object when cell plus bounds offset leads to the same top left
// cell. Cell (5, 7) with offset (-1, 0) and cell (4, 7) with offset (0, 0) both lead to (4, 7).
bool SameObjectOrigin(std::int32_t ax, std::int32_t ay, const SpriteInstance& a, std::int32_t bx, std::int32_t by,
                      const SpriteInstance& b) noexcept {
    const fw::IntRect boundsA = a.Bounds();
    const fw::IntRect boundsB = b.Bounds();
    return ax + boundsA.X == bx + boundsB.X && ay + boundsA.Y == by + boundsB.Y;
}

// Copies the cell grid and the room objects: the cells of one template object share one new animation.
void CopyCells(const Room& source, Room& room) {
    room.cellGrid = source.cellGrid;
    for (std::int32_t y = 0; y < Room::CellRows; ++y) {
        for (std::int32_t x = 0; x < Room::CellColumns; ++x) {
            const auto index = static_cast<std::size_t>(x + y * Room::CellColumns);
            const std::shared_ptr<SpriteInstance>& original = source.cellSprites[index];
            if (!original) {
                room.cellSprites[index] = nullptr;
                continue;
            }
            const fw::IntRect bounds = original->Bounds();
            std::shared_ptr<SpriteAnimation> shared;
            // Looks through the object's rectangle in the new room for a cell that was copied
            // earlier. For an object two cells wide at (4, 7), the first cell finds no partner and
            // shared stays null; cell (5, 7) then finds (4, 7) and takes over its animation.
            for (std::int32_t px = x + bounds.X; px < x + bounds.X + bounds.Width; ++px) {
                for (std::int32_t py = y + bounds.Y; py < y + bounds.Y + bounds.Height; ++py) {
                    if ((px == x && py == y) || px < 0 || py < 0 || px >= Room::CellColumns || py >= Room::CellRows) {
                        continue;
                    }
                    const std::shared_ptr<SpriteInstance>& made =
                        room.cellSprites[static_cast<std::size_t>(px + py * Room::CellColumns)];
                    // The animation id alone isn't enough: two equal objects side by side have the
                    // same id but different origins, and each must keep its own animation.
                    if (made && made->Animation() && original->Animation() &&
                        made->Animation()->Id() == original->Animation()->Id() &&
                        SameObjectOrigin(px, py, *made, x, y, *original)) {
                        shared = made->Animation();
                    }
                }
            }
            room.cellSprites[index] = std::make_shared<SpriteInstance>(SpriteInstance::Clone(*original, shared));
        }
    }
}

// Frees the same three cells that RevealHiddenDoor frees later for a hidden door. Cells outside
// the grid are skipped.
void FreeDoorCells(Room& room, const RoomDoor& door) {
    const bool across = door.Side() == Room::SideTop || door.Side() == Room::SideBottom;
    for (std::int32_t k = 0; k < DoorSpan; ++k) {
        const std::int32_t x = door.Cell().X + (across ? k : 0);
        const std::int32_t y = door.Cell().Y + (across ? 0 : k);
        if (x >= 0 && y >= 0 && x < Room::CellColumns && y < Room::CellRows) {
            room.SetCell(x, y, Room::EmptyCell);
        }
    }
}

// The two masks hold Side() bits, while sealedSide is compared as a single side. Sealing and
// hiding apply only to sides in doorMask; a side outside it becomes absent, unless the template
// has no door cell there.
void FitDoors(Room& room, std::int32_t doorMask, std::int32_t hiddenMask, std::int32_t sealedSide) {
    const std::array<RoomDoor*, 4> doors{&room.doorTop, &room.doorRight, &room.doorLeft, &room.doorBottom};
    for (RoomDoor* door : doors) {
        const bool inMask = (doorMask & door->Side()) != 0;
        if (!inMask) {
            if (!door->IsNoDoorCell()) {
                door->SetStateValue(RoomDoor::Absent);
            }
            continue;
        }
        if (door->Side() == sealedSide) {
            door->SetSealed(true);
        }
        if ((hiddenMask & door->Side()) != 0) {
            door->MakeHidden();
        }
    }
    // Only visible doors get a free passage. A hidden door keeps its blocking cells until Enter
    // reveals it.
    for (RoomDoor* door : doors) {
        if ((doorMask & door->Side()) != 0 && (hiddenMask & door->Side()) == 0 && !door->IsNoDoorCell()) {
            FreeDoorCells(room, *door);
        }
    }
}

}  // namespace

// An empty function restores the default for that maker alone, so passing two empty ones restores
// both. Rooms that already exist keep their actors.
void Room::SetActorMakers(RegularActorMaker regular, FeaturedActorMaker featured) {
    ActorMakers defaults = DefaultMakers();
    Makers().regular = regular ? std::move(regular) : std::move(defaults.regular);
    Makers().featured = featured ? std::move(featured) : std::move(defaults.featured);
}

// Returns null when the entry names no known record; callers have to expect that.
std::shared_ptr<RoomActor> Room::MakeRegularActor(const RoomSpawnEntry& entry) {
    const TemplateB* record = FindRegular(entry);
    return record ? Makers().regular(*record, entry.x, entry.y) : nullptr;
}

// The source template is only read, and the caller owns the new room. Both masks are made of door
// Side() bits.
std::unique_ptr<Room> Room::CreateFromTemplate(const Room& source, std::int32_t doorMask, std::int32_t hiddenDoorMask,
                                               std::int32_t sealedSide) {
    auto room = std::make_unique<Room>(source.level, source.variant, static_cast<std::int8_t>(0));
    room->templateIndex = source.templateIndex;
    room->kind = source.kind;
    room->subKind = source.subKind;
    room->tiles_ = source.tiles_;
    CopyCells(source, *room);

    room->spawnListD = source.spawnListD;
    room->actorsD.clear();
    for (const RoomSpawnEntry& entry : room->spawnListD) {
        // The result is stored even when it is null, so that actor i still belongs to spawn entry
        // i.
        room->actorsD.push_back(MakeRegularActor(entry));
    }
    room->spawnSlotsA = source.spawnSlotsA;
    // Both lists are sized to the slots and blanked before PopulateEncounter runs, which gives
    // every slot an entry and an actor place. HasLiveWaveSlot3to5 relies on this pairing by index.
    room->spawnListA.assign(room->spawnSlotsA.size(), RoomSpawnEntry{});
    room->actorsA.assign(room->spawnSlotsA.size(), nullptr);
    PopulateEncounter(*room, 0);
    room->spawnListB = source.spawnListB;
    room->actorsB.clear();
    const TemplateADatabase& featured = TemplateADatabase::Instance();
    for (const RoomSpawnEntry& entry : room->spawnListB) {
        // Entries of list B index the TemplateA database directly, and their group plays no part
        // here.
        const bool known = entry.index >= 0 && entry.index < featured.Count();
        room->actorsB.push_back(known ? Makers().featured(featured.Get(entry.index)) : nullptr);
    }
    room->spawnListC = source.spawnListC;
    room->actorsC.clear();
    for (const RoomSpawnEntry& entry : room->spawnListC) {
        std::shared_ptr<RoomActor> actor = MakeRegularActor(entry);
        if (actor) {
            // Actors of list C are reset right after they are made; those of lists D and B are not
            // reset here.
            actor->Reset(false, nullptr, 0);
        }
        room->actorsC.push_back(std::move(actor));
    }

    room->doorTop = source.doorTop;
    room->doorRight = source.doorRight;
    room->doorLeft = source.doorLeft;
    room->doorBottom = source.doorBottom;
    // The template's doors must be copied before this call, since copying them later would
    // overwrite the states it sets.
    FitDoors(*room, doorMask, hiddenDoorMask, sealedSide);

    // The kind was copied directly and not through SetKind, so the device states have to be set
    // here.
    if (room->kind == DeviceRoomKind) {
        room->deviceStateA = room->deviceStateB = DeviceIdle;
    }
    room->featureCCell = source.featureCCell;
    if (room->kind == ChestRoomKind) {
        room->chestState = 0;
        // Frees three columns and two rows from the chest's cell: for (10, 8) these are columns 10
        // to 12 in rows 8 and 9.
        for (std::int32_t dy = 0; dy < ChestHeight; ++dy) {
            for (std::int32_t dx = 0; dx < ChestWidth; ++dx) {
                const std::int32_t x = room->featureCCell.X + dx;
                const std::int32_t y = room->featureCCell.Y + dy;
                if (x >= 0 && y >= 0 && x < CellColumns && y < CellRows) {
                    room->SetCell(x, y, EmptyCell);
                }
            }
        }
    }
    return room;
}

// Looks at the slots alone, so it also answers for a template whose actors were never made.
bool Room::HasWaveSlot3to5() const noexcept {
    return std::any_of(spawnSlotsA.begin(), spawnSlotsA.end(),
                       [](const RoomSpawnEntry& e) { return e.wave >= 3 && e.wave <= 5; });
}

bool Room::HasWaveSlot6to8() const noexcept {
    return std::any_of(spawnSlotsA.begin(), spawnSlotsA.end(),
                       [](const RoomSpawnEntry& e) { return e.wave >= 6 && e.wave <= 8; });
}

bool Room::HasLiveWaveSlot3to5() const noexcept {
    // A slot counts as live as soon as it holds an actor; the actor's own condition isn't
    // consulted. Both sizes limit the loop, because the lists may differ in length.
    for (std::size_t i = 0; i < spawnSlotsA.size() && i < actorsA.size(); ++i) {
        if (spawnSlotsA[i].wave >= 3 && spawnSlotsA[i].wave <= 5 && actorsA[i]) {
            return true;
        }
    }
    return false;
}

std::int32_t Room::TargetMarkerId() const noexcept {
    if (kind != TargetRoomKind) {
        return -1;
    }
    // The first slot of the marker group wins, and -1 stands for a room of another kind or without
    // such a slot.
    const auto found = std::find_if(spawnSlotsA.begin(), spawnSlotsA.end(),
                                    [](const RoomSpawnEntry& e) { return e.group == TargetMarkerGroup; });
    return found != spawnSlotsA.end() ? found->index : -1;
}

bool Room::IsExcludedTemplate() const { return templateFlag || HasUnavailableSlot(); }

// True when a slot or entry names no known record or one with InterfaceFlag set. List B is left
// out because its indexes refer to the other database, which FindRegular doesn't read.
bool Room::HasUnavailableSlot() const {
    const auto unavailable = [](const RoomSpawnEntry& entry) {
        const TemplateB* record = FindRegular(entry);
        return record == nullptr || record->InterfaceFlag;
    };
    return std::any_of(spawnSlotsA.begin(), spawnSlotsA.end(), unavailable) ||
           std::any_of(spawnListC.begin(), spawnListC.end(), unavailable) ||
           std::any_of(spawnListD.begin(), spawnListD.end(), unavailable);
}

void Room::ApplyStartVariant() {
    deviceStateA = deviceStateB = 0;
    // Fills columns 0 to 2 of rows 26 to 28 with solid tiles. The platform tile at (3, 26)
    // continues the top row of this block to the right.
    for (std::int32_t y = 26; y <= 28; ++y) {
        for (std::int32_t x = 0; x <= 2; ++x) {
            SetTile(x, y, RoomDoor::SolidTile);
        }
    }
    SetTile(41, 25, RoomDoor::PlatformTile);
    SetTile(3, 26, RoomDoor::PlatformTile);
}

void Room::SetKind(std::int32_t value) noexcept {
    // Only the low byte is kept, so -1 is stored as 255.
    kind = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFFu);
    // TriggerOnceEvent fires only from DeviceIdle, so NoDevice keeps it from running in rooms of
    // other kinds.
    deviceStateA = deviceStateB = value == DeviceRoomKind ? DeviceIdle : NoDevice;
}

namespace {

// Levels 0, 2, 3, 5, 6 and 7, then every other level.
struct LevelValues {
    std::int32_t anchorX;
    std::int32_t anchorY;
    std::int32_t metricA;
};

// The level is taken from the profile's GameMode and not from a room, which is why the accessors
// below can be static. Level 5 gives the anchor (112, 80) and the metric 144; levels 1, 4 and 7
// use the default.
LevelValues ValuesOfLevel() noexcept {
    switch (PlayerProfile::Instance().GameMode) {
        case 0: return {224, 192, 192};
        case 2: return {112, 112, 192};
        case 3: return {192, 80, 192};
        case 5: return {112, 80, 144};
        case 6: return {200, 128, 160};
        default: return {120, 80, 192};
    }
}

}  // namespace

std::int32_t Room::LevelAnchorX() noexcept { return ValuesOfLevel().anchorX; }
std::int32_t Room::LevelAnchorY() noexcept { return ValuesOfLevel().anchorY; }
std::int32_t Room::LevelMetricA() noexcept { return ValuesOfLevel().metricA; }

}  // namespace game
