/*
 * Turns a run snapshot into a flat run of bytes and back. Write checks the whole record first,
 * then puts out the start position and room, the grids cell by cell, the floor values and last the
 * run fields in list order. Read takes the same steps into a separate record and moves it over
 * this one at the end. The bytes carry no field names, so a change of order or type on one side
 * must be made on the other as well.
 */
#include "game/services/RunSnapshot.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/base/Errors.h"
#include "game/services/SaveRecordReading.h"

namespace game {

namespace {

using save_reading::ReadCount;
using save_reading::ReserveBacked;

// Two int32 layers, the flag, the third layer and the contents flag: the least a cell takes on file.
constexpr std::size_t MinimumCellBytes = 4 + 4 + 1 + 4 + 1;

// The field's declared type picks the overload, and with it the width on file, so the macro
// expansions can call one name for every field. A field of a new type needs its own overload here
// and in ReadRunField.
void WriteRunField(fw::BinaryWriter& writer, std::int32_t value) { writer.WriteInt32(value); }
void WriteRunField(fw::BinaryWriter& writer, float value) { writer.WriteSingle(value); }
void WriteRunField(fw::BinaryWriter& writer, bool value) { writer.WriteBoolean(value); }
void WriteRunField(fw::BinaryWriter& writer, std::uint64_t value) { writer.WriteUInt64(value); }

// An array is stored as its count followed by its elements, so an empty one is just a count of 0.
template <typename T>
void WriteRunField(fw::BinaryWriter& writer, const std::vector<T>& values) {
    // The narrowing cast relies on CheckRunArrayLength having run in Write before the first byte
    // goes out.
    writer.WriteInt32(static_cast<std::int32_t>(values.size()));
    for (const T value : values) {
        if constexpr (std::is_same_v<T, bool>) {
            writer.WriteBoolean(value);
        } else if constexpr (std::is_same_v<T, std::uint32_t>) {
            writer.WriteUInt32(value);
        } else {
            // Every element type other than bool and uint32 lands here and is converted to int32,
            // so a wider type would need a branch of its own, here and in the reader.
            writer.WriteInt32(value);
        }
    }
}

// The unnamed parameter gives the scalar overloads the same shape as the array one, which needs
// the field's name for its error text.
void ReadRunField(fw::BinaryReader& reader, std::int32_t& value, std::string_view) { value = reader.ReadInt32(); }
void ReadRunField(fw::BinaryReader& reader, float& value, std::string_view) { value = reader.ReadSingle(); }
void ReadRunField(fw::BinaryReader& reader, bool& value, std::string_view) { value = reader.ReadBoolean(); }
void ReadRunField(fw::BinaryReader& reader, std::uint64_t& value, std::string_view) { value = reader.ReadUInt64(); }

template <typename T>
void ReadRunField(fw::BinaryReader& reader, std::vector<T>& values, std::string_view name) {
    // A negative count throws here, before the vector is touched.
    const std::int32_t count = ReadCount(reader, name);
    values.clear();
    // With 10 bytes left and a stored count of 1000 int32 values, room is reserved for 10 / 4 = 2
    // elements only; the loop still tries to read all 1000.
    ReserveBacked(values, count, reader, std::is_same_v<T, bool> ? 1 : 4);
    for (std::int32_t k = 0; k < count; ++k) {
        if constexpr (std::is_same_v<T, bool>) {
            values.push_back(reader.ReadBoolean());
        } else if constexpr (std::is_same_v<T, std::uint32_t>) {
            values.push_back(reader.ReadUInt32());
        } else {
            values.push_back(reader.ReadInt32());
        }
    }
}

// Only the arrays have a length to check.
template <typename T>
void CheckRunArrayLength(const T&, std::string_view) {}

// Overload resolution prefers this more specialised template for vectors, so the macro in Write
// can pass every field through one name. A size above the int32 maximum would not survive the cast
// to the stored count.
template <typename T>
void CheckRunArrayLength(const std::vector<T>& values, std::string_view name) {
    if (values.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw fw::InvalidOperationError("run snapshot array " + std::string(name) + " is too long to store");
    }
}

// Dereferences the grid unchecked, so it may only be called once HasGrids has answered true.
template <typename T>
bool SameSize(const std::optional<CellGrid<T>>& grid, std::int32_t width, std::int32_t height) {
    return grid->Width() == width && grid->Height() == height;
}

}  // namespace

// One missing grid counts as none at all: WriteGrids then stores 0 x 0 and drops the grids that
// are there.
bool RunSnapshot::HasGrids() const noexcept {
    return CellLayerA && CellLayerB && CellFlags && CellLayerC && CellContents;
}

// Clear only sets GameMode to -1, which fails the test for a mode of at least 0 here, even though
// the grids are still held.
bool RunSnapshot::HasData() const noexcept {
    return HasGrids() && RoomX >= 0 && RoomY >= 0 && Health >= 1 && GameMode >= 0 && GameMode != 1 && GameMode != 4;
}

// All checks stand ahead of the first write, so a record they reject leaves no partial bytes in
// the writer.
void RunSnapshot::Write(fw::BinaryWriter& writer) const {
    if (HasGrids()) {
        const std::int32_t w = CellLayerA->Width();
        const std::int32_t h = CellLayerA->Height();
        if (!SameSize(CellLayerB, w, h) || !SameSize(CellFlags, w, h) || !SameSize(CellLayerC, w, h) ||
            !SameSize(CellContents, w, h)) {
            throw fw::InvalidOperationError("run snapshot grids differ in size");
        }
        for (std::int32_t j = 0; j < h; ++j) {
            for (std::int32_t i = 0; i < w; ++i) {
                if (const auto& contents = CellContents->At(i, j)) {
                    contents->Validate();
                }
            }
        }
    }
// Expands to one call per run field; for scalars the call does nothing.
#define STONEWAKE_CHECK_RUN_FIELD(type, name) CheckRunArrayLength(name, #name);
    STONEWAKE_RUN_FIELDS(STONEWAKE_CHECK_RUN_FIELD)
#undef STONEWAKE_CHECK_RUN_FIELD

    writer.WriteSingle(StartX);
    writer.WriteSingle(StartY);
    writer.WriteInt32(RoomX);
    writer.WriteInt32(RoomY);
    WriteGrids(writer);
    for (const std::int32_t value :
         {FloorValue0, FloorValue1, FloorValue2, FloorValue3, FloorValue4, FloorValue5, FloorValue6, FloorValue7}) {
        writer.WriteInt32(value);
    }
    // The flag sits between values 7 and 8 on file, which is why the floor values are written in
    // two groups.
    writer.WriteBoolean(FloorFlag);
    for (const std::int32_t value : {FloorValue8, FloorValue9, FloorValue10, FloorValue11}) {
        writer.WriteInt32(value);
    }
#define STONEWAKE_WRITE_RUN_FIELD(type, name) WriteRunField(writer, name);
    STONEWAKE_RUN_FIELDS(STONEWAKE_WRITE_RUN_FIELD)
#undef STONEWAKE_WRITE_RUN_FIELD
}

// Goes row by row and keeps the five values of a cell together, contents last and only when their
// flag is true. A 3 x 2 floor without any contents takes 8 bytes of dimensions and 6 x 14 bytes of
// cells, 92 in all.
void RunSnapshot::WriteGrids(fw::BinaryWriter& writer) const {
    if (!HasGrids()) {
        writer.WriteInt32(0);
        writer.WriteInt32(0);
        return;
    }
    const std::int32_t w = CellLayerA->Width();
    const std::int32_t h = CellLayerA->Height();
    writer.WriteInt32(w);
    writer.WriteInt32(h);
    for (std::int32_t j = 0; j < h; ++j) {
        for (std::int32_t i = 0; i < w; ++i) {
            writer.WriteInt32(CellLayerA->At(i, j));
            writer.WriteInt32(CellLayerB->At(i, j));
            writer.WriteBoolean(CellFlags->At(i, j));
            writer.WriteInt32(CellLayerC->At(i, j));
            const auto& contents = CellContents->At(i, j);
            writer.WriteBoolean(contents.has_value());
            if (contents) {
                contents->Write(writer);
            }
        }
    }
}

void RunSnapshot::Read(fw::BinaryReader& reader, std::int32_t version) {
    // Everything is read into this fresh record, so an exception on the way leaves the current one
    // untouched.
    RunSnapshot read;
    read.StartX = reader.ReadSingle();
    read.StartY = reader.ReadSingle();
    read.RoomX = reader.ReadInt32();
    read.RoomY = reader.ReadInt32();
    read.ReadGrids(reader, version);
    // The pointers are listed in the order Write puts the values out; swapping two would swap the
    // fields without any error.
    for (std::int32_t* value : {&read.FloorValue0, &read.FloorValue1, &read.FloorValue2, &read.FloorValue3,
                                &read.FloorValue4, &read.FloorValue5, &read.FloorValue6, &read.FloorValue7}) {
        *value = reader.ReadInt32();
    }
    read.FloorFlag = reader.ReadBoolean();
    for (std::int32_t* value : {&read.FloorValue8, &read.FloorValue9, &read.FloorValue10, &read.FloorValue11}) {
        *value = reader.ReadInt32();
    }
#define STONEWAKE_READ_RUN_FIELD(type, name) ReadRunField(reader, read.name, #name);
    STONEWAKE_RUN_FIELDS(STONEWAKE_READ_RUN_FIELD)
#undef STONEWAKE_READ_RUN_FIELD
    *this = std::move(read);
}

void RunSnapshot::ReadGrids(fw::BinaryReader& reader, std::int32_t version) {
    const std::int32_t w = reader.ReadInt32();
    const std::int32_t h = reader.ReadInt32();
    // A dimension below 1 means no grids: no cell bytes follow, and the grids stay absent as in
    // the fresh record Read passes in.
    if (w < 1 || h < 1) {
        return;
    }
    // The cells are gathered as they arrive and the grids made at the end, so that dimensions the
    // bytes do not back cost nothing before the data runs out.
    const std::int64_t cells = static_cast<std::int64_t>(w) * h;
    std::vector<std::int32_t> layerA;
    std::vector<std::int32_t> layerB;
    std::vector<bool> flags;
    std::vector<std::int32_t> layerC;
    std::vector<std::optional<RoomContentsRecord>> contents;
    // With 1400 bytes left, room is made for at most 100 cells, whatever the dimensions claim. The
    // next three vectors reuse that bound through layerA's capacity.
    ReserveBacked(layerA, cells, reader, MinimumCellBytes);
    layerB.reserve(layerA.capacity());
    layerC.reserve(layerA.capacity());
    contents.reserve(layerA.capacity());
    for (std::int64_t k = 0; k < cells; ++k) {
        layerA.push_back(reader.ReadInt32());
        layerB.push_back(reader.ReadInt32());
        flags.push_back(reader.ReadBoolean());
        layerC.push_back(reader.ReadInt32());
        // Each cell gets an empty entry first, so contents stays in step with the other layers
        // when a cell has none.
        contents.emplace_back();
        if (reader.ReadBoolean()) {
            contents.back().emplace().Read(reader, version);
        }
    }
    // Element k of each vector is cell (k % w, k / w), as WriteGrids wrote them: with w = 3,
    // element 4 is cell (1, 1).
    CellLayerA.emplace(w, h, std::move(layerA));
    CellLayerB.emplace(w, h, std::move(layerB));
    CellFlags.emplace(w, h, std::move(flags));
    CellLayerC.emplace(w, h, std::move(layerC));
    CellContents.emplace(w, h, std::move(contents));
}

}  // namespace game
