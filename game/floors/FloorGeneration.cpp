/*
 * Builds the room grid of a floor. Two levels come from fixed maps; the others start as a grid of
 * cell codes, either grown at random or rebuilt from a saved run, and each code is then turned
 * into a room copied from a library template. The template lists in offers_ and used_ and the
 * pointers in ordinaryRooms_ are working state of one GenerateFloor call: filled after the grid is
 * ready, used up while rooms are made, and cleared before the return. Fresh floors get their
 * features and stronger encounters last, because these need the finished rooms. CheckLibrary tests
 * in advance what generation takes for granted about the library.
 */
#include <algorithm>
#include <array>
#include <string>

#include "framework/base/Errors.h"
#include "game/data/DataFileError.h"
#include "game/floors/FloorLayoutGenerator.h"
#include "game/floors/Room.h"
#include "game/floors/RoomLibrary.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"

namespace game {

namespace {

constexpr std::int32_t MaxLevel = FloorLayoutParameters::LevelCount - 1;
constexpr std::int32_t BaseLevel = 1;
constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t LastLevel = 7;
// In offers_ the indices 0 to 15 are door masks of ordinary templates, and a special kind sits at
// 15 + kind. Kind 1 thus lands on 16, just past the last mask, and kind 10 on 25.
constexpr std::int32_t KindListBase = 15;
constexpr std::int32_t MaxListedKind = 10;
constexpr std::int32_t CompletedState = 2;
constexpr std::int32_t StartVariantOption = 23;

// Doors of a room toward its neighbours: left, right, up, down.
struct Side {
    std::int32_t bit;
    std::int32_t dx;
    std::int32_t dy;
};
constexpr std::array<Side, 4> Sides{{{1, -1, 0}, {2, 1, 0}, {4, 0, -1}, {8, 0, 1}}};

// The guided level's corridor: template i at its cell with its doors.
struct FixedRoom {
    std::int32_t x;
    std::int32_t y;
    std::int32_t doors;
};
// The position in this array is the template index, so reordering entries changes which room
// appears where. Doors must agree on both sides of a passage: template 2 at (2, 3) has 5, left and
// up, and template 3 above it at (2, 2) has 10, right and down.
constexpr std::array<FixedRoom, 9> GuidedMap{
    {{0, 3, 2}, {1, 3, 3}, {2, 3, 5}, {2, 2, 10}, {3, 2, 5}, {3, 1, 12}, {3, 0, 9}, {2, 0, 3}, {1, 0, 2}}};
constexpr std::int32_t GuidedMapSize = 4;
constexpr std::int32_t BaseLevelRooms = 2;

// The collectible bits of a level; 0 where the level has none.
std::uint32_t CollectibleMask(std::int32_t level) noexcept {
    // Each level owns three bits spaced five apart, and each listed level's mask is the previous
    // one shifted left by one. Level 0 has bits 0, 5 and 10, level 2 has bits 1, 6 and 11, so no
    // two levels share a bit.
    switch (level) {
        case 0: return 0x421u;
        case 2: return 0x842u;
        case 3: return 0x1084u;
        case 5: return 0x2108u;
        case 6: return 0x4210u;
        default: return 0u;
    }
}

bool HasFeatureLevel(std::int32_t level) noexcept { return CollectibleMask(level) != 0u; }

// An entry past the end counts as a mismatch, so a short progress list reads as not completed.
bool EntryIs(const std::vector<std::int32_t>& list, std::size_t entry, std::int32_t value) noexcept {
    return entry < list.size() && list[entry] == value;
}

// The returned reference outlives the local shared pointer only because the library keeps its own,
// so it must not be held beyond the library's templates.
const Room& FixedTemplate(const RoomLibrary& library, std::int32_t level, std::int32_t index) {
    const std::shared_ptr<Room> source = library.GetTemplate(level, index);
    if (!source) {
        throw fw::InvalidOperationError("the room library has no template " + std::to_string(index) + " of level " +
                                        std::to_string(level) + " for its fixed map");
    }
    return *source;
}

void RemoveFromEnd(std::vector<const Room*>& list, const Room* room) {
    const auto found = std::find(list.rbegin(), list.rend(), room);
    if (found != list.rend()) {
        // A reverse iterator's base points one element past it, so stepping on once before base()
        // yields the found element itself. Only the last occurrence goes: removing A from A, B, A
        // leaves A, B.
        list.erase(std::next(found).base());
    }
}

// An ordinary template of the bucket that generation may offer with the doors of the mask.
bool OffersDoors(const Room& room, std::int32_t mask) {
    // Extra doors are allowed: a template with doors 7 offers mask 5, while one with doors 3 does
    // not, since it lacks bit 4.
    return room.Kind() == 0 && !room.IsExcludedTemplate() && (room.OpenDoorMask() & mask) == mask;
}

}  // namespace

// Returns the finished rooms of the clamped level. lastFloorResumed_ tells afterwards whether they
// came from the saved run, and it stays false for the fixed maps.
FloorLayoutGenerator::RoomGrid FloorLayoutGenerator::GenerateFloor(std::int32_t level, std::int32_t roomCount,
                                                                   std::int32_t targetCount) {
    level = std::clamp(level, 0, MaxLevel);
    lastFloorResumed_ = false;
    const RoomLibrary& library = RoomLibrary::Instance();
    PlayerProfile& profile = PlayerProfile::Instance();
    RandomSource& random = RandomSource::Instance();

    if (level == BaseLevel) {
        RoomGrid rooms(1, BaseLevelRooms);
        rooms.At(0, 0) = Room::CreateFromTemplate(FixedTemplate(library, level, 0), 0, 0, 0);
        rooms.At(0, 0)->PlaceFeatureB();
        rooms.At(0, 1) = Room::CreateFromTemplate(FixedTemplate(library, level, 1), 0, 0, 0);
        return rooms;
    }
    if (level == GuidedLevel) {
        RoomGrid rooms(GuidedMapSize, GuidedMapSize);
        for (std::size_t i = 0; i < GuidedMap.size(); ++i) {
            const FixedRoom& cell = GuidedMap[i];
            rooms.At(cell.x, cell.y) =
                Room::CreateFromTemplate(FixedTemplate(library, level, static_cast<std::int32_t>(i)), cell.doors, 0, 0);
        }
        return rooms;
    }

    // The flags draw even when the saved run is rebuilt, so that the draws after them do not move.
    const std::vector<std::int32_t>& progress = profile.DiscoveryTemplates;
    bool addKind8 = false;
    if (!progress.empty() && progress[0] == CompletedState) {
        addKind8 = random.NextFloat() <= 0.5f;
    }
    bool addKind5Variant = false;
    if (profile.ObjectRoomsFlag()) {
        addKind5Variant = random.NextFloat() <= 0.8f;
    }
    const bool resumed = SnapshotFits(level, profile, library);
    // SnapshotFits has already built this grid from the same arguments, so the optional result can
    // be dereferenced without another test.
    const LayoutGrid grid = resumed
                                ? *BuildResumedGrid(level, profile, library)
                                : GrowGrid(level, roomCount, targetCount, addKind8, addKind5Variant, random, profile);
    lastFloorResumed_ = resumed;
    const RunSnapshot& snapshot = profile.Snapshot;

    FillOfferLists(level, library);
    ordinaryRooms_.clear();
    // The code grid has a border one cell wide, so room (0, 0) reads grid cell (1, 1) and looking
    // at a neighbour never leaves the grid.
    RoomGrid rooms(grid.Width() - 2, grid.Height() - 2);
    for (std::int32_t x = 0; x < rooms.Width(); ++x) {
        for (std::int32_t y = 0; y < rooms.Height(); ++y) {
            std::int32_t code = grid.At(x + 1, y + 1);
            if (code == EmptyCode) {
                continue;
            }
            std::int32_t variant = 0;
            if (code == ObjectsSubKind1Code || code == ObjectsSubKind2Code) {
                variant = code == ObjectsSubKind1Code ? 1 : 2;
                code = ObjectsCode;
            }

            std::int32_t doors = 0;
            std::int32_t hidden = 0;
            std::int32_t sealedSide = 0;
            // Any occupied neighbour gets a door except one behind a seal. A hidden neighbour gets
            // its door too, and its side is also noted in hidden.
            for (const Side& side : Sides) {
                const std::uint8_t next = grid.At(x + 1 + side.dx, y + 1 + side.dy);
                if (next != EmptyCode && next != BehindSealCode) {
                    doors |= side.bit;
                }
                if (next == HiddenCode) {
                    hidden |= side.bit;
                }
            }
            // A room behind a seal drops the doors found above and keeps only those toward sealed
            // or likewise sealed-off cells, added in the next step.
            if (code == BehindSealCode) {
                doors = 0;
            }
            // For example, a sealed room with a plain room on its left and a sealed-off one on its
            // right ends with doors 1 | 2 = 3 and sealedSide 2. The sealed-off room itself gets
            // only door 1, back to the left.
            if (code == BehindSealCode || code == SealedCode) {
                // Left, right, down, up: the later side wins the seal.
                for (const std::size_t s : {0u, 1u, 3u, 2u}) {
                    const Side& side = Sides[s];
                    const std::uint8_t next = grid.At(x + 1 + side.dx, y + 1 + side.dy);
                    if (next == BehindSealCode || next == SealedCode) {
                        doors |= side.bit;
                        if (code == SealedCode) {
                            sealedSide = side.bit;
                        }
                    }
                }
            }

            const Room* chosen = nullptr;
            if (resumed) {
                chosen = library.GetTemplate(level, snapshot.CellLayerA->At(x, y)).get();
            }
            if (code != PlainCode && code <= MaxListedKind && chosen == nullptr) {
                TemplateList& kinds = offers_[static_cast<std::size_t>(KindListBase + code)];
                std::int32_t n = static_cast<std::int32_t>(kinds.size());
                if (n >= 1) {
                    // Until the matching progress entry is completed, these two levels offer only
                    // the first template of each special kind.
                    if ((level == 2 && !EntryIs(progress, 1, CompletedState)) ||
                        (level == 0 && !EntryIs(progress, 0, CompletedState))) {
                        n = 1;
                    }
                    std::int32_t r = random.NextBelow(n);
                    std::int32_t listed = code;
                    // On the last level the first behind-seal template serves the sealed-off room.
                    // The second stands in for the target room unless progress entry 6 is
                    // completed and PlanCounter is below PlanThreshold. The random pick above is
                    // made first in either case.
                    if (level == LastLevel && code == BehindSealCode) {
                        r = 0;
                    } else if (level == LastLevel && code == TargetCode &&
                               !(EntryIs(progress, 6, CompletedState) && profile.PlanCounter < profile.PlanThreshold)) {
                        listed = BehindSealCode;
                        r = 1;
                    }
                    TemplateList& list = offers_[static_cast<std::size_t>(KindListBase + listed)];
                    // A bucket that CheckLibrary accepted always holds entry r.
                    if (static_cast<std::size_t>(r) < list.size()) {
                        chosen = list[static_cast<std::size_t>(r)];
                        // Erasing the template prevents a second use on this floor, and the run
                        // marker makes FillOfferLists leave it out on later ones.
                        if (chosen->Kind() == TargetCode) {
                            profile.SetRunMarker(chosen->TargetMarkerId());
                            list.erase(list.begin() + r);
                        }
                    }
                }
            }
            // Reached by plain cells, by codes above MaxListedKind and by special kinds whose list
            // is empty, so an occupied cell always gets a room or an exception.
            if (chosen == nullptr) {
                chosen = TakeOrdinaryTemplate(level, doors, random);
            }

            // The seal is passed on only if the template really is a sealed one, because a sealed
            // cell may have fallen back to an ordinary template.
            std::unique_ptr<Room> room =
                Room::CreateFromTemplate(*chosen, doors, hidden, chosen->Kind() == SealedCode ? sealedSide : 0);
            if ((variant == 1 || variant == 2) && room->Kind() == ObjectsCode) {
                room->SetSubKind(variant);
            }
            if (room->Kind() == PlainCode) {
                // Moving the owning pointer into the grid below does not move the room, so this
                // raw pointer stays valid for PlaceFloorFeatures.
                ordinaryRooms_.push_back(room.get());
            }
            if (level == 0 && room->Kind() == StartCode && profile.IsOptionActive(StartVariantOption) &&
                profile.CarriedRunFlag != 0) {
                room->ApplyStartVariant();
            }
            if (resumed) {
                Room::PopulateEncounter(*room, snapshot.CellLayerC->At(x, y));
                // The saved cell is set after placing, so that it has the last word on the
                // position. If FloorFlag is set, the kind and frame are zeroed at the end, which
                // leaves the cell recorded but the feature itself gone.
                if (x == snapshot.FloorValue4 && y == snapshot.FloorValue5) {
                    room->PlaceFeatureB();
                    room->SetFeatureBCell(snapshot.FloorValue6, snapshot.FloorValue7);
                    if (snapshot.FloorFlag) {
                        room->featureBKind = 0;
                        room->featureBFrame = 0;
                    }
                }
                if (x == snapshot.FloorValue8 && y == snapshot.FloorValue9) {
                    room->PlaceFeatureA();
                    room->SetFeatureACell(snapshot.FloorValue10, snapshot.FloorValue11);
                }
            }
            rooms.At(x, y) = std::move(room);
        }
    }
    // A resumed floor has had its features and encounters restored room by room above, and placing
    // new ones would alter the saved floor.
    if (!resumed) {
        PlaceFloorFeatures(level, roomCount, random);
    }
    for (TemplateList& list : offers_) {
        list.clear();
    }
    for (TemplateList& list : used_) {
        list.clear();
    }
    ordinaryRooms_.clear();
    return rooms;
}

// Lists each ordinary template under every mask its doors cover, so a lookup by mask needs no
// search. Doors 3 put a template under masks 0, 1, 2 and 3; doors 15 put it under all sixteen.
void FloorLayoutGenerator::FillOfferLists(std::int32_t level, const RoomLibrary& library) {
    for (std::size_t i = 0; i < offers_.size(); ++i) {
        offers_[i].clear();
        used_[i].clear();
    }
    const PlayerProfile& profile = PlayerProfile::Instance();
    for (const std::shared_ptr<Room>& source : library.GetBucket(level)) {
        if (!source || source->IsExcludedTemplate()) {
            continue;
        }
        const std::int32_t kind = source->Kind();
        if (kind == PlainCode) {
            const std::int32_t doors = source->OpenDoorMask();
            for (std::int32_t mask = 0; mask < 16; ++mask) {
                if ((doors & mask) == mask) {
                    offers_[static_cast<std::size_t>(mask)].push_back(source.get());
                }
            }
        } else if (kind <= MaxListedKind && !(kind == TargetCode && profile.IsRunMarkerSet(source->TargetMarkerId()))) {
            offers_[static_cast<std::size_t>(KindListBase + kind)].push_back(source.get());
        }
    }
}

// Picks at random among the templates that cover the mask and sets the choice aside in all masks
// at once. When a mask has no offers left, its own used list is turned back into offers; if that
// is empty as well, it throws.
const Room* FloorLayoutGenerator::TakeOrdinaryTemplate(std::int32_t level, std::int32_t mask, RandomSource& random) {
    TemplateList& offered = offers_[static_cast<std::size_t>(mask)];
    TemplateList& taken = used_[static_cast<std::size_t>(mask)];
    if (offered.empty()) {
        while (!taken.empty()) {
            offered.push_back(taken.back());
            taken.pop_back();
        }
    }
    if (offered.empty()) {
        throw fw::InvalidOperationError("the room library has no ordinary template of level " + std::to_string(level) +
                                        " with doors for mask " + std::to_string(mask));
    }
    const Room* chosen = offered[static_cast<std::size_t>(random.NextBelow(static_cast<std::int32_t>(offered.size())))];
    // Used until every other fitting template has had its turn.
    for (std::size_t j = 0; j < 16; ++j) {
        const std::size_t before = offers_[j].size();
        RemoveFromEnd(offers_[j], chosen);
        // A refill concerns a single mask, so the template may already be missing from other
        // lists. Comparing sizes adds it to used_ only where it was really removed, which avoids
        // duplicates there.
        if (offers_[j].size() != before) {
            used_[j].push_back(chosen);
        }
    }
    return chosen;
}

// Starts at a random room and goes once around the list: with five rooms and a start of 3 the
// order is 3, 4, 0, 1, 2. qualifies may change the room, as the feature placements do, and the
// first one that returns true ends the search. drawWhenEmpty keeps the call to the generator even
// when there is nothing to choose from.
template <typename Qualifies>
Room* FloorLayoutGenerator::TakeOrdinaryRoom(bool drawWhenEmpty, Qualifies qualifies, RandomSource& random) {
    const auto size = static_cast<std::int32_t>(ordinaryRooms_.size());
    if (size == 0) {
        if (drawWhenEmpty) {
            random.NextBelow(0);
        }
        return nullptr;
    }
    const std::int32_t r = random.NextBelow(size);
    for (std::int32_t k = 0; k < size; ++k) {
        Room* room = ordinaryRooms_[static_cast<std::size_t>((r + k) % size)];
        if (qualifies(*room)) {
            return room;
        }
    }
    return nullptr;
}

void FloorLayoutGenerator::PlaceFloorFeatures(std::int32_t level, std::int32_t roomCount, RandomSource& random) {
    const PlayerProfile& profile = PlayerProfile::Instance();
    ConstantTables& tables = ConstantTables::Instance();
    const std::uint32_t collectibles = CollectibleMask(level);
    // The chance is drawn only if the level has collectibles and at least one of its bits is
    // missing from the profile. With mask 0x421 and owned bits 0x021, bit 10 is still open.
    if (HasFeatureLevel(level) && profile.CollectiblesFlag() &&
        (profile.CollectibleBits & collectibles) != collectibles && random.NextFloat() <= tables.GetModeFactorA()) {
        TakeOrdinaryRoom(
            false, [](Room& room) { return room.PlaceFeatureB(); }, random);
    }
    if (HasFeatureLevel(level) && random.NextFloat() <= tables.GetModeFactorB()) {
        TakeOrdinaryRoom(
            false,
            [](Room& room) {
                // This pass must follow the one above, since it skips a room where a live feature
                // B already has its cell.
                const bool completeSpot =
                    room.FeatureBCellX() >= 0 && room.FeatureBCellY() >= 0 && room.featureBKind != 0;
                return !completeSpot && room.PlaceFeatureA();
            },
            random);
    }
    const std::int32_t upgrades = tables.ComputeModeScaledAmount(roomCount);
    for (std::int32_t i = 0; i < upgrades; ++i) {
        if (Room* room = TakeOrdinaryRoom(
                true, [](Room& r) { return r.HasWaveSlot3to5(); }, random)) {
            Room::PopulateEncounter(*room, 1);
        }
    }
    const std::int32_t bonus = tables.ComputeModeBonus(roomCount);
    for (std::int32_t i = 0; i < bonus; ++i) {
        if (Room* room = TakeOrdinaryRoom(
                true, [](Room& r) { return r.HasWaveSlot6to8() && !r.HasLiveWaveSlot3to5(); }, random)) {
            Room::PopulateEncounter(*room, 2);
        }
    }
}

// Decides whether the saved run can be rebuilt on this level. It checks the layout first, then the
// grid sizes, then each cell, because the later steps rely on what the earlier ones have
// established.
bool FloorLayoutGenerator::SnapshotFits(std::int32_t level, const PlayerProfile& profile, const RoomLibrary& library) {
    level = std::clamp(level, 0, MaxLevel);
    if (!profile.CanResumeRun()) {
        return false;
    }
    const RunSnapshot& snapshot = profile.Snapshot;
    if (!BuildResumedGrid(level, profile, library)) {
        return false;
    }
    const CellGrid<std::int32_t>& map = *snapshot.CellLayerA;
    const auto sameSize = [&map](const auto& grid) {
        return grid && grid->Width() == map.Width() && grid->Height() == map.Height();
    };
    if (!sameSize(snapshot.CellLayerC) || !sameSize(snapshot.CellContents)) {
        return false;
    }
    for (std::int32_t y = 0; y < map.Height(); ++y) {
        for (std::int32_t x = 0; x < map.Width(); ++x) {
            const std::int32_t index = map.At(x, y);
            // A negative index marks a cell without a room. For the rest, the template is
            // dereferenced directly, relying on the grid having been rebuilt successfully from
            // these indices.
            if (index >= 0 && library.GetTemplate(level, index)->HasUnavailableSlot()) {
                return false;
            }
            const std::optional<RoomContentsRecord>& saved = snapshot.CellContents->At(x, y);
            if (saved && !Room::FitsSavedObjects(*saved)) {
                return false;
            }
        }
    }
    return true;
}

// Throws a DataFileError for a library that could leave generation without a template.
void FloorLayoutGenerator::CheckLibrary(const RoomLibrary& library) {
    const auto fail = [](std::int32_t level, const std::string& what) {
        throw DataFileError("room library level " + std::to_string(level) + ": " + what);
    };
    for (const std::int32_t level : {0, 2, 3, 5, 6, 7}) {
        const RoomLibrary::Bucket& bucket = library.GetBucket(level);
        // Mask 0 needs no check of its own, as a template that offers mask 1 offers it too.
        for (std::int32_t mask = 1; mask < 16; ++mask) {
            if (std::none_of(bucket.begin(), bucket.end(),
                             [mask](const std::shared_ptr<Room>& room) { return room && OffersDoors(*room, mask); })) {
                fail(level, "no ordinary room template offers the doors of mask " + std::to_string(mask));
            }
        }
    }
    const auto checkFixed = [&](std::int32_t level, std::int32_t count, auto doorsOf) {
        // The count is tested first because the loop dereferences each template by its index.
        if (library.Count(level) < count) {
            fail(level, "its fixed map needs " + std::to_string(count) + " room templates, the library holds " +
                            std::to_string(library.Count(level)));
        }
        for (std::int32_t i = 0; i < count; ++i) {
            const Room& room = *library.GetTemplate(level, i);
            const std::int32_t doors = doorsOf(i);
            if ((room.OpenDoorMask() & doors) != doors) {
                fail(level, "template " + std::to_string(i) + " lacks the doors of mask " + std::to_string(doors) +
                                " its fixed map needs");
            }
            if (room.HasUnavailableSlot()) {
                fail(level, "template " + std::to_string(i) + " of its fixed map places an unavailable actor");
            }
        }
    };
    // With a door mask of 0 the door test always passes, so for this level only the count and the
    // actors matter.
    checkFixed(BaseLevel, BaseLevelRooms, [](std::int32_t) { return 0; });
    checkFixed(GuidedLevel, static_cast<std::int32_t>(GuidedMap.size()),
               [](std::int32_t i) { return GuidedMap[static_cast<std::size_t>(i)].doors; });
    const RoomLibrary::Bucket& last = library.GetBucket(LastLevel);
    const auto offeredOfKind = [&last](std::int32_t kind) {
        return std::count_if(last.begin(), last.end(), [kind](const std::shared_ptr<Room>& room) {
            return room && room->Kind() == kind && !room->IsExcludedTemplate();
        });
    };
    // GenerateFloor takes entry 0 for the room behind the seal and entry 1 in place of a target
    // room, hence two.
    if (offeredOfKind(TargetCode) > 0 && offeredOfKind(BehindSealCode) < 2) {
        fail(LastLevel, "target room templates need two room templates behind the seal");
    }
}

}  // namespace game
