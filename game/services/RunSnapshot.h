#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "game/services/CellGrid.h"
#include "game/services/RoomContentsRecord.h"
#include "game/services/RunFieldList.h"

namespace game {

// A frozen copy of the run in progress, kept in the player profile so that the run can be resumed:
// the current floor (start position, current room, a layer of values per room cell and the saved
// contents of each room) followed by a copy of every run field of the profile.
//
// A value type: copies are deep. The five grids are absent together or present with one size; an
// absent grid is stored as a 0 x 0 grid. The copied GameMode doubles as the record's state word:
// -1 (the state of a new or cleared record) marks it empty.
class RunSnapshot {
public:
    static constexpr std::int32_t EmptyMode = -1;

    RunSnapshot() { GameMode = EmptyMode; }

    // A resumable run: all five grids, a current room, health left and a stage mode (never the
    // area between runs, 1, nor the guided introduction, 4).
    bool HasData() const noexcept;
    // Marks the record empty; the data it holds stay until it is replaced.
    void Clear() noexcept { GameMode = EmptyMode; }

    // Throws InvalidOperationError, before writing anything, when the grids differ in size or a
    // room's contents are inconsistent.
    void Write(fw::BinaryWriter& writer) const;
    // Replaces the record with the one stored in a file of the given version. On an error (a short
    // or damaged record) the record is left exactly as it was.
    void Read(fw::BinaryReader& reader, std::int32_t version);

    bool operator==(const RunSnapshot&) const = default;

    float StartX = 0.0f;
    float StartY = 0.0f;
    std::int32_t RoomX = 0;
    std::int32_t RoomY = 0;
    std::optional<CellGrid<std::int32_t>> CellLayerA;
    std::optional<CellGrid<std::int32_t>> CellLayerB;
    std::optional<CellGrid<bool>> CellFlags;
    std::int32_t FloorValue0 = 0;
    std::int32_t FloorValue1 = 0;
    std::int32_t FloorValue2 = 0;
    std::int32_t FloorValue3 = 0;
    std::int32_t FloorValue4 = 0;
    std::int32_t FloorValue5 = 0;
    std::int32_t FloorValue6 = 0;
    std::int32_t FloorValue7 = 0;
    bool FloorFlag = false;
    std::int32_t FloorValue8 = 0;
    std::int32_t FloorValue9 = 0;
    std::int32_t FloorValue10 = 0;
    std::int32_t FloorValue11 = 0;
    std::optional<CellGrid<std::int32_t>> CellLayerC;
    std::optional<CellGrid<std::optional<RoomContentsRecord>>> CellContents;

#define STONEWAKE_DECLARE_RUN_FIELD(type, name) type name{};
    STONEWAKE_RUN_FIELDS(STONEWAKE_DECLARE_RUN_FIELD)
#undef STONEWAKE_DECLARE_RUN_FIELD

private:
    bool HasGrids() const noexcept;
    void WriteGrids(fw::BinaryWriter& writer) const;
    void ReadGrids(fw::BinaryReader& reader, std::int32_t version);
};

}  // namespace game
