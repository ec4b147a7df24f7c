/*
 * Grows a floor's room map as a grid of byte codes, or rebuilds it from a saved run when the
 * snapshot fits the library. For a new floor, GrowGrid clears the shared work grids, places the
 * start cell and lets Grow spread from a frontier of waiting cells until the target count is
 * reached or the frontier runs dry. The grown cells are then measured by distance from the start
 * and sorted into candidate lists, from which the special rooms are taken one after another.
 * Hidden rooms go into empty cells last, and the occupied box is cut out as the result. The stages
 * hand data on through member lists and grids, so their order and the order of random draws are
 * part of the result.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/floors/FloorLayoutGenerator.h"
#include "game/floors/RoomLibrary.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"

namespace game {

namespace {

// The largest value, so that any measured distance compares as shorter and replaces it in
// MeasureDistances.
constexpr std::int32_t Unreached = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t MaxLevel = FloorLayoutParameters::LevelCount - 1;
// The level whose special rooms differ: no device room, objects rooms only once unlocked.
constexpr std::int32_t LastLevel = 7;
// On the last level this template is the objects room whatever kind it carries.
constexpr std::int32_t LastLevelObjectsTemplate = 29;

// A side bit with the offset to the neighbour on that side; y grows downwards, so up is dy = -1.
struct Step {
    std::int32_t side;
    std::int32_t dx;
    std::int32_t dy;
};
// Neighbours in the order every scan visits them: left, right, up, down.
constexpr std::array<Step, 4> Neighbours{{{1, -1, 0}, {2, 1, 0}, {4, 0, -1}, {8, 0, 1}}};

// The side as seen from the neighbouring cell. Any other value gives 0, which PlaceCell relies on:
// the start cell is placed with side 0 and so gets no door back to a parent.
constexpr std::int32_t Opposite(std::int32_t side) noexcept {
    switch (side) {
        case 1: return 2;
        case 2: return 1;
        case 4: return 8;
        case 8: return 4;
        default: return 0;
    }
}

Step StepOf(std::int32_t side) noexcept {
    for (const Step& step : Neighbours) {
        if (step.side == side) {
            return step;
        }
    }
    return {0, 0, 0};
}

std::int32_t ClampLevel(std::int32_t level) noexcept { return std::clamp(level, 0, MaxLevel); }

// Index of the entry a draw picks: at random, or the last one (the farthest from the start).
std::int32_t PickIndex(std::int32_t count, bool random, RandomSource& rng) {
    // Only a random pick uses up a draw. The list must hold at least one entry, since a count of 0
    // would give index -1 here; callers test Empty first. The last entry is the farthest only
    // because the lists are sorted by ascending distance.
    return random ? rng.NextBelow(count) : count - 1;
}

// Sorts just the entries in use, as the array behind them holds leftovers. Being stable, it keeps
// cells of equal distance in scan order, so the same floor always offers its candidates in the
// same order.
template <std::int32_t Capacity>
void StableSortByDistance(LayoutCellList<Capacity>& list) {
    std::stable_sort(list.cells.begin(), list.cells.begin() + list.count,
                     [](const LayoutCell& a, const LayoutCell& b) { return a.value < b.value; });
}

}  // namespace

FloorLayoutGenerator::FloorLayoutGenerator()
    : cellCodes_(GridSize * GridSize, EmptyCode),
      cellDoors_(GridSize * GridSize, 0),
      cellBlocked_(GridSize * GridSize, 0),
      cellDistance_(GridSize * GridSize, Unreached) {
    // Room for 320 events up front; the vector can still grow beyond that.
    frontierLog_.reserve(8 * MaxRooms);
}

FloorLayoutGenerator::LayoutGrid FloorLayoutGenerator::BuildGrid(std::int32_t level, std::int32_t roomCount,
                                                                 std::int32_t targetCount, bool addKind8,
                                                                 bool addKind5Variant) {
    const PlayerProfile& profile = PlayerProfile::Instance();
    // A saved run that does not fit the library cannot be rebuilt; the floor is grown anew and the
    // saved run is left as it is.
    if (SnapshotFits(level, profile, RoomLibrary::Instance())) {
        // The optional is dereferenced unchecked, so SnapshotFits must refuse each snapshot for
        // which BuildResumedGrid returns nothing. This path leaves the work grids alone: DoorsOf
        // and PlacedCount still describe the last grown floor.
        return std::move(*BuildResumedGrid(level, profile, RoomLibrary::Instance()));
    }
    return GrowGrid(level, roomCount, targetCount, addKind8, addKind5Variant, RandomSource::Instance(), profile);
}

std::optional<FloorLayoutGenerator::LayoutGrid> FloorLayoutGenerator::BuildResumedGrid(std::int32_t level,
                                                                                       const PlayerProfile& profile,
                                                                                       const RoomLibrary& library) {
    level = ClampLevel(level);
    const RunSnapshot& snapshot = profile.Snapshot;
    if (!snapshot.CellLayerA) {
        return std::nullopt;
    }
    const CellGrid<std::int32_t>& map = *snapshot.CellLayerA;
    // No floor is wider or taller than the work grid; an empty map has no room to enter.
    if (map.Width() < 1 || map.Height() < 1 || map.Width() > GridSize || map.Height() > GridSize) {
        return std::nullopt;
    }
    // One empty cell is added on every side: a 5 x 3 map gives a 7 x 5 grid, with map cell (0, 0)
    // at (1, 1).
    LayoutGrid grid(map.Width() + 2, map.Height() + 2);
    for (std::int32_t y = 0; y < grid.Height(); ++y) {
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            grid.At(x, y) = EmptyCode;
        }
    }
    for (std::int32_t y = 0; y < map.Height(); ++y) {
        for (std::int32_t x = 0; x < map.Width(); ++x) {
            const std::int32_t index = map.At(x, y);
            // A negative index marks a cell without a room; it keeps the empty code.
            if (index < 0) {
                continue;
            }
            const std::shared_ptr<Room> room = library.GetTemplate(level, index);
            if (!room) {
                return std::nullopt;
            }
            std::uint8_t code = static_cast<std::uint8_t>(room->Kind());
            // The order of these tests matters. Template 29 on level 7 becomes a plain objects
            // room before the sub-kinds are looked at, so it never gets one. The saved positions
            // are compared in map coordinates, without the border.
            if (level == LastLevel && room->TemplateIndex() == LastLevelObjectsTemplate) {
                code = ObjectsCode;
            } else if (code == ObjectsCode && x == snapshot.FloorValue0 && y == snapshot.FloorValue1) {
                code = ObjectsSubKind2Code;
            } else if (code == ObjectsCode && x == snapshot.FloorValue2 && y == snapshot.FloorValue3) {
                code = ObjectsSubKind1Code;
            }
            grid.At(x + 1, y + 1) = code;
        }
    }
    return grid;
}

FloorLayoutGenerator::LayoutGrid FloorLayoutGenerator::GrowGrid(std::int32_t level, std::int32_t roomCount,
                                                                std::int32_t targetCount, bool addKind8,
                                                                bool addKind5Variant, RandomSource& random,
                                                                const PlayerProfile& profile) {
    level = ClampLevel(level);
    const auto l = static_cast<std::size_t>(level);
    // The variant asks for one more room, up to MaxRooms, and the target never falls below
    // targetCount + 4. With roomCount 12, the variant and targetCount 2 this is max(13, 6) = 13;
    // with roomCount 3 and no variant it is max(3, 6) = 6.
    const std::int32_t target =
        std::max(std::min(roomCount + (addKind5Variant ? 1 : 0), MaxRooms), targetCount + 4);
    const std::int32_t hiddenCount = addKind5Variant ? 1 : 2;

    Reset();
    // Must follow Reset, which empties the frontier and the bounds. This first cell is what gives
    // Grow something to take.
    PlaceCell(StartX, StartY, 0, StartCode, 0);
    Grow(level, target, random);
    MeasureDistances();
    ListCandidates();

    // Placement order is priority: each call removes its cell from the candidate lists, so the
    // sealed room gets the farthest dead end and the target rooms the next farthest. Moving a call
    // changes both who gets which cell and all later draws.
    PlaceSealedPair(random);
    for (std::int32_t i = 0; i < targetCount; ++i) {
        PlaceSpecial(TargetCode, false, random);
    }
    const float pick = parameters_.randomPickChance[l];
    if (level != LastLevel) {
        // The chance is drawn before the call, and a random pick then draws its index inside it,
        // so a special room costs one or two draws when dead ends or other listed candidates
        // remain.
        PlaceSpecial(DeviceCode, random.NextFloat() <= pick, random);
    }
    {
        const bool objectsRoom = level != LastLevel || profile.ObjectRoomsFlag();
        // Without an objects room the placement still runs with the plain code: the cell stays
        // plain, but it is used up as a candidate and the draws are spent.
        PlaceSpecial(objectsRoom ? ObjectsCode : PlainCode, random.NextFloat() <= pick, random);
    }
    if (addKind5Variant) {
        // Drawn in a statement of its own because C++ does not fix the order in which function
        // arguments are evaluated; with both draws inside one call the sequence could differ
        // between builds.
        const std::uint8_t variant = random.NextFloat() <= 0.5f ? ObjectsSubKind1Code : ObjectsSubKind2Code;
        PlaceSpecial(variant, random.NextFloat() <= pick, random);
    }
    if (addKind8) {
        PlaceSpecial(ChestCode, random.NextFloat() <= pick, random);
    }
    const auto& progress = profile.DiscoveryTemplates;
    // The size test protects the access to entry 6. When any of the conditions fails, no draw is
    // made.
    if (level == 0 && profile.ExtraModeFlag() && progress.size() >= 7 && progress[6] == 2) {
        PlaceSpecial(KindTenCode, random.NextFloat() <= pick, random);
    }
    PlaceHiddenRooms(hiddenCount, random);
    // Taken only now because the sealed pair and the hidden rooms can still widen the bounds. The
    // extra 1 is the empty border: with minX_ = 37 the origin is 36, so result column 1 is work
    // column 37.
    resultOriginX_ = minX_ - 1;
    resultOriginY_ = minY_ - 1;
    return CutResult();
}

std::int32_t FloorLayoutGenerator::DoorsOf(std::int32_t x, std::int32_t y) const noexcept {
    // Turns result coordinates into work coordinates. Only PlaceCell and Grow write doors, so the
    // room behind the seal and the hidden rooms, which are set by code alone, answer 0.
    const std::int32_t wx = x + resultOriginX_;
    const std::int32_t wy = y + resultOriginY_;
    return Inside(wx, wy) ? cellDoors_[Index(wx, wy)] : 0;
}

void FloorLayoutGenerator::SetCode(std::int32_t x, std::int32_t y, std::uint8_t code) noexcept {
    if (Inside(x, y)) {
        cellCodes_[Index(x, y)] = code;
    }
}

void FloorLayoutGenerator::Block(std::int32_t x, std::int32_t y) noexcept {
    if (Inside(x, y)) {
        cellBlocked_[Index(x, y)] = 1;
    }
}

void FloorLayoutGenerator::ExtendBounds(std::int32_t x, std::int32_t y) noexcept {
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minY_ = std::min(minY_, y);
    maxY_ = std::max(maxY_, y);
}

void FloorLayoutGenerator::Reset() {
    std::fill(cellCodes_.begin(), cellCodes_.end(), EmptyCode);
    std::fill(cellDoors_.begin(), cellDoors_.end(), 0);
    std::fill(cellBlocked_.begin(), cellBlocked_.end(), std::uint8_t{0});
    std::fill(cellDistance_.begin(), cellDistance_.end(), Unreached);
    frontier_.Clear();
    freeSideCount_ = 0;
    deadEnds_.Clear();
    sideCandidates_.Clear();
    innerCandidates_.Clear();
    edgeCandidates_.Clear();
    placedCount_ = 0;
    // The bounds start inverted, so the first ExtendBounds sets both ends to that cell. Scanning
    // them before a cell is placed would be meaningless.
    minX_ = minY_ = std::numeric_limits<std::int32_t>::max();
    maxX_ = maxY_ = std::numeric_limits<std::int32_t>::min();
    frontierLog_.clear();
    resultOriginX_ = resultOriginY_ = -GridSize;
}

// Each pass takes one waiting cell, decides how many neighbours it should get and tries its free
// sides in random order. Growth can end below the target when no cell can be revived.
void FloorLayoutGenerator::Grow(std::int32_t level, std::int32_t target, RandomSource& random) {
    const auto l = static_cast<std::size_t>(level);
    const FloorLayoutParameters& p = parameters_;
    while (!frontier_.Empty() && placedCount_ < target) {
        // 1. The cell that grows next.
        LayoutCell cell;
        // Taking the newest cell makes growth follow one branch to its end before returning to
        // older ones. The random variant fills the gap with the last entry instead of shifting the
        // list.
        if (!p.randomFrontier[l]) {
            cell = frontier_.At(frontier_.count - 1);
            --frontier_.count;
        } else {
            const std::int32_t k = random.NextBelow(frontier_.count);
            cell = frontier_.At(k);
            frontier_.cells[static_cast<std::size_t>(k)] = frontier_.At(frontier_.count - 1);
            --frontier_.count;
        }
        frontierLog_.push_back({true, cell.x, cell.y});
        const std::int32_t px = cell.x;
        const std::int32_t py = cell.y;
        const std::size_t pi = Index(px, py);

        // 2. How many new neighbours it wants.
        const float u = random.NextFloat();
        std::int32_t branches = 0;
        // One draw is compared with running sums of the chances. With start chances 0.5, 0.3 and
        // 0.1 the limits are about 0.5, 0.8 and 0.9: a draw of 0.7 gives 3 branches and 0.95 gives
        // 1. For other cells the remainder means 0 branches, a dead end.
        if (cellCodes_[pi] == StartCode) {
            const float two = p.startTwoBranchChance[l];
            const float three = two + p.startThreeBranchChance[l];
            const float four = three + p.startFourBranchChance[l];
            branches = u <= two ? 2 : u <= three ? 3 : u <= four ? 4 : 1;
        } else {
            const float one = p.oneBranchChance[l];
            const float two = one + p.twoBranchChance[l];
            const float three = two + p.threeBranchChance[l];
            branches = u <= one ? 1 : u <= two ? 2 : u <= three ? 3 : 0;
            // The last waiting cell keeps the floor growing.
            if (frontier_.Empty() && branches == 0 && placedCount_ < target) {
                branches = 1;
            }
        }

        // 3. Its free sides.
        freeSideCount_ = 0;
        // This order decides which side a drawn slot stands for, so changing it changes the
        // layouts grown from the same random state.
        for (const std::int32_t side : {4, 8, 2, 1}) {
            if ((cellDoors_[pi] & side) == 0) {
                freeSides_[static_cast<std::size_t>(freeSideCount_++)] = side;
            }
        }

        // 4. A cell at the end of a corridor may be held to going straight on.
        const std::int32_t doors = cellDoors_[pi];
        // The chance is drawn only when the first two tests pass. A cell without doors has no
        // direction to continue in.
        if (doors != 0 && !HasSeveralNeighbours(px, py) && random.NextFloat() <= p.straightenChance[l]) {
            // Isolates the lowest door bit. With the door below (8), the cells to the left and
            // right are blocked and only side 4, up, stays free. Blocked cells are closed to every
            // other cell too, until the next Reset.
            const std::int32_t door = doors & -doors;
            if (door == SideUp || door == SideDown) {
                Block(px - 1, py);
                Block(px + 1, py);
            } else {
                Block(px, py - 1);
                Block(px, py + 1);
            }
            freeSides_[0] = Opposite(door);
            freeSideCount_ = 1;
        }

        // 5.
        if (frontier_.Empty() && (branches == 0 || freeSideCount_ == 0) && placedCount_ < target) {
            ReviveFrontier(random);
        }

        // 6. New neighbours.
        auto dropSide = [this](std::int32_t slot) {
            // The last free side moves into the gap, so slots change meaning after each drop and
            // must be drawn anew.
            freeSides_[static_cast<std::size_t>(slot)] = freeSides_[static_cast<std::size_t>(freeSideCount_ - 1)];
            --freeSideCount_;
        };
        // Every path through the body drops one side, so the loop ends after at most four passes.
        while (branches >= 1 && freeSideCount_ > 0 && placedCount_ < target) {
            const std::int32_t slot = random.NextBelow(freeSideCount_);
            const std::int32_t side = freeSides_[static_cast<std::size_t>(slot)];
            const Step step = StepOf(side);
            const std::int32_t nx = px + step.dx;
            const std::int32_t ny = py + step.dy;
            if (!Inside(nx, ny) || cellBlocked_[Index(nx, ny)] != 0) {
                dropSide(slot);
            } else if (HasSeveralNeighbours(nx, ny) && random.NextFloat() <= p.crowdRejectChance[l]) {
                dropSide(slot);
                Block(nx, ny);
            } else {
                // A refused placement does not use up a branch, but the side is dropped and the
                // cell blocked all the same.
                if (PlaceCell(nx, ny, 0, PlainCode, side)) {
                    cellDoors_[pi] |= side;
                    --branches;
                }
                dropSide(slot);
                Block(nx, ny);
                continue;
            }
            // Reached only after a side was rejected, which may have been the last one while
            // nothing else waits. The placing path skips this because PlaceCell has just queued
            // the new cell.
            if (frontier_.Empty() && freeSideCount_ == 0 && placedCount_ < target) {
                ReviveFrontier(random);
            }
        }
    }
}

void FloorLayoutGenerator::MeasureDistances() {
    // The frontier serves as the stack.
    frontier_.Clear();
    frontier_.Push({StartX, StartY, 0});
    while (!frontier_.Empty()) {
        const LayoutCell c = frontier_.At(--frontier_.count);
        std::int32_t& distance = cellDistance_[Index(c.x, c.y)];
        // A last-in, first-out walk can reach a cell by a detour first, so later, shorter visits
        // must overwrite it. In a 2 x 2 block with the start at the lower left, the right
        // neighbour first gets 3 by way of the upper cells, then 1 from its own entry. The test is
        // repeated here because a better value may have arrived while the entry waited.
        if (distance <= c.value) {
            continue;
        }
        distance = c.value;
        for (const Step& step : Neighbours) {
            const std::int32_t nx = c.x + step.dx;
            const std::int32_t ny = c.y + step.dy;
            // Looks at occupancy, not doors, which agrees with growth because PlaceCell joins all
            // neighbouring grown cells.
            if (IsOccupied(nx, ny) && cellDistance_[Index(nx, ny)] > c.value + 1) {
                frontier_.Push({nx, ny, c.value + 1});
            }
        }
    }
}

void FloorLayoutGenerator::ListCandidates() {
    deadEnds_.Clear();
    innerCandidates_.Clear();
    sideCandidates_.Clear();
    for (std::int32_t y = minY_; y <= maxY_; ++y) {
        for (std::int32_t x = minX_; x <= maxX_; ++x) {
            const std::uint8_t code = cellCodes_[Index(x, y)];
            const std::int32_t distance = cellDistance_[Index(x, y)];
            // The start and the cells right beside it are left out; TakeCandidate falls back on
            // the latter when the lists are empty.
            if (code == EmptyCode || code == StartCode || distance < 2) {
                continue;
            }
            const LayoutCell cell{x, y, distance};
            // Dead ends beyond the list's capacity are treated as inner cells. A cell in the side
            // list is also in the inner list, which TakeCandidate has to undo when it takes one.
            if (!HasSeveralNeighbours(x, y) && !deadEnds_.Full()) {
                deadEnds_.Push(cell);
            } else {
                innerCandidates_.Push(cell);
                if (HasFreeSideNotBelow(x, y)) {
                    sideCandidates_.Push(cell);
                }
            }
        }
    }
    StableSortByDistance(deadEnds_);
    StableSortByDistance(sideCandidates_);
    StableSortByDistance(innerCandidates_);
}

void FloorLayoutGenerator::PlaceSealedPair(RandomSource& random) {
    const LayoutCell sealed = TakeCandidate(false, true, random);
    // TakeCandidate reports that it found nothing with (-1, -1).
    if (!Inside(sealed.x, sealed.y)) {
        return;
    }
    SetCode(sealed.x, sealed.y, SealedCode);
    // The room behind it never lies below it.
    std::array<Step, 3> open{};
    std::int32_t openCount = 0;
    // The order right, left, up fixes which side a draw selects. If none is open, the sealed room
    // stays without a room behind it.
    for (const Step step : {Neighbours[1], Neighbours[0], Neighbours[2]}) {
        const std::int32_t nx = sealed.x + step.dx;
        const std::int32_t ny = sealed.y + step.dy;
        if (Inside(nx, ny) && cellCodes_[Index(nx, ny)] == EmptyCode) {
            open[static_cast<std::size_t>(openCount++)] = step;
        }
    }
    if (openCount == 0) {
        return;
    }
    const Step step = open[static_cast<std::size_t>(random.NextBelow(openCount))];
    SetCode(sealed.x + step.dx, sealed.y + step.dy, BehindSealCode);
    // The new room may lie outside the grown box; without this the hidden-room scan and the cut
    // could miss it. It does not count in placedCount_, which only PlaceCell raises.
    ExtendBounds(sealed.x + step.dx, sealed.y + step.dy);
}

void FloorLayoutGenerator::PlaceSpecial(std::uint8_t code, bool random, RandomSource& rng) {
    const LayoutCell cell = TakeCandidate(random, false, rng);
    // With no candidate left the room is silently omitted.
    if (cell.x >= 0 && cell.y >= 0) {
        SetCode(cell.x, cell.y, code);
    }
}

void FloorLayoutGenerator::PlaceHiddenRooms(std::int32_t hiddenCount, RandomSource& random) {
    edgeCandidates_.Clear();
    // The scan reaches one cell beyond the bounds, since empty cells touching the outermost rooms
    // lie there.
    for (std::int32_t y = minY_ - 1; y <= maxY_ + 1; ++y) {
        for (std::int32_t x = minX_ - 1; x <= maxX_ + 1; ++x) {
            if (!Inside(x, y) || cellCodes_[Index(x, y)] != EmptyCode) {
                continue;
            }
            const std::int32_t neighbours = CountNeighbours(x, y);
            // Keeps hidden rooms from touching the room behind the seal.
            if (neighbours >= 1 && !HasKind3Neighbour(x, y)) {
                edgeCandidates_.Push({x, y, neighbours});
            }
        }
    }
    std::stable_sort(edgeCandidates_.cells.begin(), edgeCandidates_.cells.begin() + edgeCandidates_.count,
                     [](const LayoutCell& a, const LayoutCell& b) { return a.value > b.value; });
    // The neighbour counts are not updated between picks, so the second pick still uses the order
    // from before the first hidden room.
    for (std::int32_t n = 0; n < hiddenCount && !edgeCandidates_.Empty(); ++n) {
        const float u = random.NextFloat();
        const std::int32_t count = edgeCandidates_.count;
        // Cells with many occupied neighbours (listed first) are far more likely.
        std::int32_t i = 0;
        if (u != 0.0f) {
            // The exponent pushes the index towards 0. With 20 candidates, u = 0.5 gives 20 / 32 =
            // 0.625, index 0, and u = 0.75 gives about 3.5, index 3. A draw of 1 would give 20,
            // which the clamp brings back to 19.
            const double scaled = static_cast<double>(count) * std::pow(2.0, 10.0 * (static_cast<double>(u) - 1.0));
            i = std::clamp(static_cast<std::int32_t>(scaled), 0, count - 1);
        }
        const LayoutCell cell = edgeCandidates_.RemoveAt(i);
        SetCode(cell.x, cell.y, HiddenCode);
        ExtendBounds(cell.x, cell.y);
    }
}

FloorLayoutGenerator::LayoutGrid FloorLayoutGenerator::CutResult() const {
    // The span plus one, plus two border cells: bounds 38 to 42 give a width of 7. CodeAt answers
    // empty outside the work grid, so a room on its edge still gets a border.
    LayoutGrid grid(maxX_ - minX_ + 3, maxY_ - minY_ + 3);
    for (std::int32_t y = 0; y < grid.Height(); ++y) {
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            grid.At(x, y) = CodeAt(x + minX_ - 1, y + minY_ - 1);
        }
    }
    return grid;
}

bool FloorLayoutGenerator::PlaceCell(std::int32_t x, std::int32_t y, std::int32_t value, std::uint8_t code,
                                     std::int32_t fromSide) {
    // All refusals come before the first change, so a false return leaves the grids, the count and
    // the log untouched.
    if (frontier_.count >= FrontierPlaceLimit || !Inside(x, y) || IsOccupied(x, y)) {
        return false;
    }
    frontier_.Push({x, y, value});
    frontierLog_.push_back({false, x, y});
    ++placedCount_;
    const std::size_t i = Index(x, y);
    cellCodes_[i] = code;
    ExtendBounds(x, y);
    if (Opposite(fromSide) != 0) {
        cellDoors_[i] = Opposite(fromSide);
    }
    // Every pair of neighbouring grown cells is joined, both ways.
    for (const Step& step : Neighbours) {
        const std::int32_t nx = x + step.dx;
        const std::int32_t ny = y + step.dy;
        if (!IsOccupied(nx, ny)) {
            continue;
        }
        std::int32_t& theirs = cellDoors_[Index(nx, ny)];
        // For a cell placed to the right of the start, the start gains bit 2 and the new cell bit
        // 1. Any other room it touches is joined in the same way, so a cell can end up with more
        // doors than the branches it drew.
        if ((theirs & Opposite(step.side)) == 0) {
            theirs |= Opposite(step.side);
            cellDoors_[i] |= step.side;
        }
    }
    return true;
}

bool FloorLayoutGenerator::HasSeveralNeighbours(std::int32_t x, std::int32_t y) const noexcept {
    return CountNeighbours(x, y) >= 2;
}

std::int32_t FloorLayoutGenerator::CountNeighbours(std::int32_t x, std::int32_t y) const noexcept {
    std::int32_t count = 0;
    for (const Step& step : Neighbours) {
        count += IsOccupied(x + step.dx, y + step.dy) ? 1 : 0;
    }
    return count;
}

bool FloorLayoutGenerator::HasKind3Neighbour(std::int32_t x, std::int32_t y) const noexcept {
    for (const Step& step : Neighbours) {
        if (CodeAt(x + step.dx, y + step.dy) == BehindSealCode) {
            return true;
        }
    }
    return false;
}

bool FloorLayoutGenerator::HasFreeSideNotBelow(std::int32_t x, std::int32_t y) const noexcept {
    // Positions outside the work grid count as free here, which is why PlaceSealedPair tests
    // Inside again.
    return CodeAt(x - 1, y) == EmptyCode || CodeAt(x + 1, y) == EmptyCode || CodeAt(x, y - 1) == EmptyCode;
}

void FloorLayoutGenerator::ReviveFrontier(RandomSource& random) {
    // The inner candidate list serves as scratch space, which works only during growth:
    // ListCandidates fills it later, and a call after that would destroy the candidates.
    innerCandidates_.Clear();
    for (std::int32_t y = minY_; y <= maxY_ && !innerCandidates_.Full(); ++y) {
        for (std::int32_t x = minX_; x <= maxX_ && !innerCandidates_.Full(); ++x) {
            if (!IsOccupied(x, y)) {
                continue;
            }
            for (const Step& step : Neighbours) {
                const std::int32_t nx = x + step.dx;
                const std::int32_t ny = y + step.dy;
                if (Inside(nx, ny) && cellCodes_[Index(nx, ny)] == EmptyCode && cellBlocked_[Index(nx, ny)] == 0) {
                    innerCandidates_.Push({x, y, 0});
                    break;
                }
            }
        }
    }
    if (!innerCandidates_.Empty()) {
        // The cell is pushed directly because PlaceCell would refuse an occupied position. It was
        // counted when first placed, so placedCount_ stays as it is.
        const LayoutCell revived = innerCandidates_.At(random.NextBelow(innerCandidates_.count));
        frontier_.Push(revived);
        frontierLog_.push_back({false, revived.x, revived.y});
    }
    innerCandidates_.Clear();
}

LayoutCell FloorLayoutGenerator::TakeCandidate(bool random, bool preferSide, RandomSource& rng) {
    // Dead ends are used up before any cell with several neighbours is considered.
    if (!deadEnds_.Empty()) {
        return deadEnds_.RemoveAt(PickIndex(deadEnds_.count, random, rng));
    }
    if (preferSide && !sideCandidates_.Empty()) {
        const LayoutCell cell = sideCandidates_.RemoveAt(PickIndex(sideCandidates_.count, random, rng));
        // The same cell also stands in the inner list and must go, or a later special room would
        // overwrite this one. An inner pick is not removed from the side list in turn, so calls
        // with preferSide must come first, as in GrowGrid.
        for (std::int32_t i = innerCandidates_.count - 1; i >= 0; --i) {
            if (innerCandidates_.At(i).x == cell.x && innerCandidates_.At(i).y == cell.y) {
                innerCandidates_.RemoveAt(i);
                break;
            }
        }
        return cell;
    }
    if (!innerCandidates_.Empty()) {
        return innerCandidates_.RemoveAt(PickIndex(innerCandidates_.count, random, rng));
    }
    // Nothing far enough: a plain room beside the start.
    std::array<LayoutCell, 4> beside{};
    std::int32_t count = 0;
    for (const Step step : {Neighbours[1], Neighbours[0], Neighbours[2], Neighbours[3]}) {
        // Testing for the plain code skips cells that already became special rooms. This fallback
        // draws even when the caller asked for the farthest cell.
        if (CodeAt(StartX + step.dx, StartY + step.dy) == PlainCode) {
            beside[static_cast<std::size_t>(count++)] = {StartX + step.dx, StartY + step.dy, 0};
        }
    }
    if (count == 0) {
        return {-1, -1, 0};
    }
    return beside[static_cast<std::size_t>(rng.NextBelow(count))];
}

}  // namespace game
