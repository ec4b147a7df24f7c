#pragma once

#include <cstdint>

#include "framework/base/BinaryReader.h"
#include "game/floors/Room.h"

namespace game {

// Reads one room record of the room file into a template room: level, backdrop, cell and tile grids,
// the four door cells (top, bottom, right, left), the spawn lists of groups A, D, C and B, the template
// flag, kind, sub-kind, chest cell and the room objects with the cells that show them.
//
// Every cell the record places is checked against the 21x15 cell grid before anything uses it: door
// spans, the chest of a chest room (kind 8) and the cells of room objects; a level outside 0-7, a
// negative count or a room object whose frame step would divide by zero is refused as well. Counts
// never allocate ahead of the bytes they announce: lists grow as their entries are read.
class RoomTemplateReader {
public:
    RoomTemplateReader() = delete;

    // Stores the template index, then reads the record. Each door is built afresh at the cell read
    // (one draw from the shared random source each, in file order); a template of kind 6 starts both
    // device states at 0 (idle), any other kind at 6 (no device). Raises DataFileError for a record
    // that breaks the format (naming the bucket and index), fw::EndOfDataError for one cut short; the
    // room is then left part-filled.
    static void Read(fw::BinaryReader& reader, Room& room, std::int32_t bucket, std::int32_t templateIndex);
};

}  // namespace game
