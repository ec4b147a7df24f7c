#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/floors/FloorLayoutParameters.h"
#include "game/services/CellGrid.h"

namespace game {

class PlayerProfile;
class RandomSource;
class Room;
class RoomLibrary;

// One cell of the generator's lists: a work-grid position and a value (0 in the growth lists, the
// distance from the start in the candidate lists, the number of occupied neighbours in the edge list).
struct LayoutCell {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t value = 0;

    bool operator==(const LayoutCell&) const = default;
};

// What happened to the growth frontier: a cell joined it or was taken from it to grow.
struct FrontierEvent {
    bool taken = false;
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const FrontierEvent&) const = default;
};

// A list of layout cells with a fixed capacity, allocated once with the generator.
template <std::int32_t Capacity>
struct LayoutCellList {
    std::array<LayoutCell, Capacity> cells{};
    std::int32_t count = 0;

    bool Empty() const noexcept { return count == 0; }
    bool Full() const noexcept { return count >= Capacity; }
    void Clear() noexcept { count = 0; }
    // Appends while there is room; a full list keeps what it has.
    void Push(const LayoutCell& cell) noexcept {
        if (count < Capacity) {
            cells[static_cast<std::size_t>(count++)] = cell;
        }
    }
    const LayoutCell& At(std::int32_t i) const noexcept { return cells[static_cast<std::size_t>(i)]; }
    // Removes entry i; the later entries move up.
    LayoutCell RemoveAt(std::int32_t i) noexcept {
        const LayoutCell removed = cells[static_cast<std::size_t>(i)];
        for (std::int32_t k = i + 1; k < count; ++k) {
            cells[static_cast<std::size_t>(k - 1)] = cells[static_cast<std::size_t>(k)];
        }
        --count;
        return removed;
    }
};

// The floor-layout generator: grows the room map of a floor on an 80 x 80 work grid from a start cell
// at (40, 40), then places the special rooms, most of them as far from the start as possible. Its
// per-level growth parameters are built in and then loaded once from the bundle's parameter file.
//
// Every random number comes from the shared random source, in a fixed order: from the same source
// state and parameters the same grid results. All work storage is allocated with the generator and
// reset by every new grid. Game thread only.
class FloorLayoutGenerator {
public:
    static constexpr std::int32_t GridSize = 80;
    static constexpr std::int32_t StartX = 40;
    static constexpr std::int32_t StartY = 40;
    static constexpr std::int32_t MaxRooms = 40;
    static constexpr std::int32_t ListCapacity = 40;
    static constexpr std::int32_t DeadEndCapacity = 30;
    // PlaceCell refuses once this many cells wait in the frontier.
    static constexpr std::int32_t FrontierPlaceLimit = 39;

    // Layout codes besides the room kinds 0-10.
    static constexpr std::uint8_t EmptyCode = 255;
    static constexpr std::uint8_t PlainCode = 0;
    static constexpr std::uint8_t StartCode = 1;
    static constexpr std::uint8_t TargetCode = 2;
    static constexpr std::uint8_t BehindSealCode = 3;
    static constexpr std::uint8_t SealedCode = 4;
    static constexpr std::uint8_t ObjectsCode = 5;
    static constexpr std::uint8_t DeviceCode = 6;
    static constexpr std::uint8_t ChestCode = 8;
    static constexpr std::uint8_t HiddenCode = 9;
    static constexpr std::uint8_t KindTenCode = 10;
    static constexpr std::uint8_t ObjectsSubKind1Code = 12;
    static constexpr std::uint8_t ObjectsSubKind2Code = 13;

    // Side bits, the same as room doors.
    static constexpr std::int32_t SideLeft = 1;
    static constexpr std::int32_t SideRight = 2;
    static constexpr std::int32_t SideUp = 4;
    static constexpr std::int32_t SideDown = 8;

    using LayoutGrid = CellGrid<std::uint8_t>;

    static FloorLayoutGenerator& Instance() {
        static FloorLayoutGenerator instance;
        return instance;
    }

    FloorLayoutGenerator();

    // Opens the bundle's parameter file, inflates it and reads the eight level records. The file is
    // applied whole: a missing file, damaged gzip data (its trailer is checked, the bytes after the
    // records are inflated but not used) or a file shorter than the records throws and keeps every
    // value as it was.
    void LoadParameters();
    // Reads the eight level records from inflated bytes; on an error nothing changes.
    void ReadParameters(fw::BinaryReader& reader);

    const FloorLayoutParameters& Parameters() const noexcept { return parameters_; }
    // Built-in values again (tests).
    void ResetParameters() { parameters_ = FloorLayoutParameters{}; }
    bool IsLoaded() const noexcept { return loaded_; }

    // Growing the room grid.
    // The layout codes of a floor: the occupied cells' bounding box with a border of one empty cell.
    // A resumable saved run rebuilds its saved map instead (from the shared room library); a saved
    // map that does not fit the library is not resumed and a new grid is grown. Levels above 7 grow
    // as level 7 (negative levels as level 0).
    LayoutGrid BuildGrid(std::int32_t level, std::int32_t roomCount, std::int32_t targetCount, bool addKind8,
                         bool addKind5Variant);
    // The saved map of a run as layout codes, or nothing when the snapshot holds no map, its size is
    // 0 or above the work grid's, or a room of it names no template of the level's bucket. Takes no
    // random draws.
    static std::optional<LayoutGrid> BuildResumedGrid(std::int32_t level, const PlayerProfile& profile,
                                                      const RoomLibrary& library);
    // Grows a new grid with the given source and profile flags (BuildGrid's path for a new floor).
    LayoutGrid GrowGrid(std::int32_t level, std::int32_t roomCount, std::int32_t targetCount, bool addKind8,
                        bool addKind5Variant, RandomSource& random, const PlayerProfile& profile);
    // The doors (side bits) growth gave the cell at (x, y) of the last grown result; 0 outside it.
    std::int32_t DoorsOf(std::int32_t x, std::int32_t y) const noexcept;
    std::int32_t PlacedCount() const noexcept { return placedCount_; }
    // The frontier's history during the last growth, in work coordinates (tests).
    const std::vector<FrontierEvent>& FrontierLog() const noexcept { return frontierLog_; }

    // Generating a floor: the rooms of the grid, each a copy of a library template of the level whose
    // doors fit its neighbours (fixed maps on levels 1 and 4), or the saved run's floor rebuilt.
    using RoomGrid = CellGrid<std::unique_ptr<Room>>;
    static constexpr std::int32_t OfferListCount = 26;
    // Levels above 7 generate as level 7. Errors: fw::InvalidOperationError when the library lacks a
    // template generation needs (CheckLibrary refuses such a library at load).
    RoomGrid GenerateFloor(std::int32_t level, std::int32_t roomCount, std::int32_t targetCount);
    // Whether the last GenerateFloor rebuilt the saved run.
    bool LastFloorResumed() const noexcept { return lastFloorResumed_; }
    // The saved run can be resumed and fits the library: its map names templates of the level's
    // bucket that place no unavailable actor, its grids agree in size and every saved room's objects
    // fit together. A snapshot that does not fit is left as it is; the floor is generated anew.
    static bool SnapshotFits(std::int32_t level, const PlayerProfile& profile, const RoomLibrary& library);
    // Refuses a library generation could not draw from (DataFileError naming the level and the door
    // mask or the template): on levels 0, 2, 3, 5, 6 and 7 every door mask 1-15 has an ordinary
    // template offering those doors; bucket 1 holds the base level's two rooms and bucket 4 the guided
    // level's nine with the doors of its map, none of them placing an unavailable actor; a bucket 7
    // with target templates holds two encounter templates behind the seal. Reads the actor databases.
    static void CheckLibrary(const RoomLibrary& library);

private:
    using Frontier = LayoutCellList<ListCapacity>;
    using DeadEnds = LayoutCellList<DeadEndCapacity>;

    std::size_t Index(std::int32_t x, std::int32_t y) const noexcept {
        return static_cast<std::size_t>(y) * GridSize + static_cast<std::size_t>(x);
    }
    static bool Inside(std::int32_t x, std::int32_t y) noexcept {
        return x >= 0 && x < GridSize && y >= 0 && y < GridSize;
    }
    bool IsOccupied(std::int32_t x, std::int32_t y) const noexcept {
        return Inside(x, y) && cellCodes_[Index(x, y)] != EmptyCode;
    }
    std::uint8_t CodeAt(std::int32_t x, std::int32_t y) const noexcept {
        return Inside(x, y) ? cellCodes_[Index(x, y)] : EmptyCode;
    }
    void SetCode(std::int32_t x, std::int32_t y, std::uint8_t code) noexcept;
    void Block(std::int32_t x, std::int32_t y) noexcept;
    void ExtendBounds(std::int32_t x, std::int32_t y) noexcept;

    void Reset();
    void Grow(std::int32_t level, std::int32_t target, RandomSource& random);
    void MeasureDistances();
    void ListCandidates();
    void PlaceSealedPair(RandomSource& random);
    void PlaceSpecial(std::uint8_t code, bool random, RandomSource& rng);
    void PlaceHiddenRooms(std::int32_t hiddenCount, RandomSource& random);
    LayoutGrid CutResult() const;

    bool PlaceCell(std::int32_t x, std::int32_t y, std::int32_t value, std::uint8_t code, std::int32_t fromSide);
    bool HasSeveralNeighbours(std::int32_t x, std::int32_t y) const noexcept;
    std::int32_t CountNeighbours(std::int32_t x, std::int32_t y) const noexcept;
    bool HasKind3Neighbour(std::int32_t x, std::int32_t y) const noexcept;
    bool HasFreeSideNotBelow(std::int32_t x, std::int32_t y) const noexcept;
    void ReviveFrontier(RandomSource& random);
    LayoutCell TakeCandidate(bool random, bool preferSide, RandomSource& rng);

    FloorLayoutParameters parameters_;
    bool loaded_ = false;

    // Work grids, 80 x 80, x fastest.
    std::vector<std::uint8_t> cellCodes_;
    std::vector<std::int32_t> cellDoors_;
    std::vector<std::uint8_t> cellBlocked_;
    std::vector<std::int32_t> cellDistance_;
    Frontier frontier_;
    std::array<std::int32_t, 4> freeSides_{};
    std::int32_t freeSideCount_ = 0;
    DeadEnds deadEnds_;
    Frontier sideCandidates_;
    Frontier innerCandidates_;
    Frontier edgeCandidates_;
    std::int32_t placedCount_ = 0;
    std::int32_t minX_ = 0;
    std::int32_t maxX_ = 0;
    std::int32_t minY_ = 0;
    std::int32_t maxY_ = 0;
    // Where the last grown result's (0, 0) lies on the work grid; no result yet when out of range.
    std::int32_t resultOriginX_ = -GridSize;
    std::int32_t resultOriginY_ = -GridSize;
    std::vector<FrontierEvent> frontierLog_;

    // Generating a floor: offer lists A and used lists B (door masks 0-15, then kinds 1-10 at 15 + kind),
    // refilled for every floor, and the created ordinary rooms.
    using TemplateList = std::vector<const Room*>;
    void FillOfferLists(std::int32_t level, const RoomLibrary& library);
    const Room* TakeOrdinaryTemplate(std::int32_t level, std::int32_t mask, RandomSource& random);
    template <typename Qualifies>
    Room* TakeOrdinaryRoom(bool drawWhenEmpty, Qualifies qualifies, RandomSource& random);
    void PlaceFloorFeatures(std::int32_t level, std::int32_t roomCount, RandomSource& random);
    std::array<TemplateList, OfferListCount> offers_;
    std::array<TemplateList, OfferListCount> used_;
    std::vector<Room*> ordinaryRooms_;
    bool lastFloorResumed_ = false;
};

}  // namespace game
