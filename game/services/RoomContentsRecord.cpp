/*
 * Builds, checks and serialises the parallel arrays that hold one room's saved objects. Write and
 * Read share one field order, so a change to either needs the same change in the other, and a
 * changed layout needs a version test in Read like the one for the parameters. Write runs Validate
 * first, because its loop indexes all the arrays by the length of EntryKinds. Read fills a
 * separate record and moves it into place once the last entry has been read.
 */
#include "game/services/RoomContentsRecord.h"

#include <cstddef>
#include <string>

#include "framework/base/Errors.h"
#include "game/services/SaveRecordReading.h"

namespace game {

namespace {

using save_reading::ReadCount;
using save_reading::ReadInt32Array;
using save_reading::ReserveBacked;

// Kind, value, position, list flag and triple flag: the least an entry takes on file.
constexpr std::size_t MinimumEntryBytes = 4 + 4 + 8 + 1 + 1;
// Four 32-bit parameters, so the least size of an entry grows from 18 bytes to 34 when they are
// present.
constexpr std::size_t ParamBytes = 4 * 4;

}  // namespace

RoomContentsRecord::RoomContentsRecord(std::int32_t n) {
    // Tested before the cast below, which would turn -1 into an enormous unsigned size.
    if (n < 0) {
        throw fw::ArgumentOutOfRangeError("room contents of " + std::to_string(n) + " entries");
    }
    const auto size = static_cast<std::size_t>(n);
    EntryKinds.resize(size);
    EntryValues.resize(size);
    EntryPositions.resize(size);
    EntryLists.resize(size);
    EntryParamA.resize(size);
    EntryParamB.resize(size);
    EntryParamC.resize(size);
    EntryParamD.resize(size);
    EntryTriplesA.resize(size);
    EntryTriplesB.resize(size);
    EntryTriplesC.resize(size);
}

void RoomContentsRecord::Validate() const {
    const std::size_t n = EntryKinds.size();
    // The count is stored as a signed 32-bit number, so a greater length would not survive the
    // cast in Count.
    if (n > static_cast<std::size_t>(INT32_MAX) || EntryValues.size() != n || EntryPositions.size() != n ||
        EntryLists.size() != n || EntryParamA.size() != n || EntryParamB.size() != n || EntryParamC.size() != n ||
        EntryParamD.size() != n || EntryTriplesA.size() != n || EntryTriplesB.size() != n ||
        EntryTriplesC.size() != n) {
        throw fw::InvalidOperationError("room contents arrays differ in length");
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = EntryTriplesA[i];
        const auto& b = EntryTriplesB[i];
        const auto& c = EntryTriplesC[i];
        // Lengths are compared only when all three lists are present; Write stores a partial set
        // as absent, so its lengths never matter.
        if (a && b && c && (b->size() != a->size() || c->size() != a->size())) {
            throw fw::InvalidOperationError("room contents entry " + std::to_string(i) +
                                            " has triple lists of different lengths");
        }
        // Measuring list A is enough for a full set, since B and C were just found to have the
        // same length.
        if ((a && a->size() > static_cast<std::size_t>(INT32_MAX)) ||
            (EntryLists[i] && EntryLists[i]->size() > static_cast<std::size_t>(INT32_MAX))) {
            throw fw::InvalidOperationError("room contents entry " + std::to_string(i) + " has too long a list");
        }
    }
}

void RoomContentsRecord::Write(fw::BinaryWriter& writer) const {
    Validate();
    writer.WriteInt32(Count());
    for (std::size_t i = 0; i < EntryKinds.size(); ++i) {
        writer.WriteInt32(EntryKinds[i]);
        writer.WriteInt32(EntryValues[i]);
        writer.WriteSingle(EntryPositions[i].X);
        writer.WriteSingle(EntryPositions[i].Y);
        // The flag keeps an absent list distinct from an empty one: absent is the flag alone,
        // empty is the flag followed by a count of 0.
        writer.WriteBoolean(EntryLists[i].has_value());
        if (EntryLists[i]) {
            writer.WriteInt32(static_cast<std::int32_t>(EntryLists[i]->size()));
            for (const std::int32_t value : *EntryLists[i]) {
                writer.WriteInt32(value);
            }
        }
        // Written unconditionally, so the output has the layout Read expects for version 28 or
        // later.
        writer.WriteInt32(EntryParamA[i]);
        writer.WriteInt32(EntryParamB[i]);
        writer.WriteInt32(EntryParamC[i]);
        writer.WriteInt32(EntryParamD[i]);
        // A triple needs all three lists; an entry missing any of them stores none.
        const bool triples = EntryTriplesA[i] && EntryTriplesB[i] && EntryTriplesC[i];
        writer.WriteBoolean(triples);
        if (triples) {
            const std::size_t k = EntryTriplesA[i]->size();
            writer.WriteInt32(static_cast<std::int32_t>(k));
            // Stored triple by triple, not list by list: A {1, 2}, B {3, 4} and C {5, 6} give 2,
            // 1, 3, 5, 2, 4, 6, the first number being the count.
            for (std::size_t j = 0; j < k; ++j) {
                writer.WriteInt32((*EntryTriplesA[i])[j]);
                writer.WriteInt32((*EntryTriplesB[i])[j]);
                writer.WriteInt32((*EntryTriplesC[i])[j]);
            }
        }
    }
}

void RoomContentsRecord::Read(fw::BinaryReader& reader, std::int32_t version) {
    const bool hasParams = version >= FirstVersionWithParams;
    const std::int32_t n = ReadCount(reader, "room contents entries");
    // Filled in place of this record, so an exception from any read below leaves the current
    // contents untouched.
    RoomContentsRecord read;
    ReserveBacked(read.EntryKinds, n, reader, MinimumEntryBytes + (hasParams ? ParamBytes : 0));
    // The other arrays take their reservation from the capacity obtained here, not from the count
    // in the file.
    const std::size_t reserved = read.EntryKinds.capacity();
    for (auto* values :
         {&read.EntryValues, &read.EntryParamA, &read.EntryParamB, &read.EntryParamC, &read.EntryParamD}) {
        values->reserve(reserved);
    }
    for (std::int32_t i = 0; i < n; ++i) {
        read.EntryKinds.push_back(reader.ReadInt32());
        read.EntryValues.push_back(reader.ReadInt32());
        // Two separate statements fix the order, X then Y; as arguments of one call the reads
        // could be evaluated in either order.
        const float x = reader.ReadSingle();
        const float y = reader.ReadSingle();
        read.EntryPositions.emplace_back(x, y);
        // An absent list is appended first and filled only if the flag is set, which keeps this
        // array level with the others.
        read.EntryLists.emplace_back();
        if (reader.ReadBoolean()) {
            read.EntryLists.back() = ReadInt32Array(reader, "a room contents list");
        }
        // The zeros stand when the file version is below 28, where the triple flag directly
        // follows the list.
        std::int32_t params[4] = {0, 0, 0, 0};
        if (hasParams) {
            for (std::int32_t& param : params) {
                param = reader.ReadInt32();
            }
        }
        read.EntryParamA.push_back(params[0]);
        read.EntryParamB.push_back(params[1]);
        read.EntryParamC.push_back(params[2]);
        read.EntryParamD.push_back(params[3]);
        read.EntryTriplesA.emplace_back();
        read.EntryTriplesB.emplace_back();
        read.EntryTriplesC.emplace_back();
        if (reader.ReadBoolean()) {
            const std::int32_t k = ReadCount(reader, "room contents triples");
            std::vector<std::int32_t> a;
            std::vector<std::int32_t> b;
            std::vector<std::int32_t> c;
            // Each triple takes 12 bytes on file, three 32-bit numbers.
            ReserveBacked(a, k, reader, 12);
            b.reserve(a.capacity());
            c.reserve(a.capacity());
            for (std::int32_t j = 0; j < k; ++j) {
                a.push_back(reader.ReadInt32());
                b.push_back(reader.ReadInt32());
                c.push_back(reader.ReadInt32());
            }
            read.EntryTriplesA.back() = std::move(a);
            read.EntryTriplesB.back() = std::move(b);
            read.EntryTriplesC.back() = std::move(c);
        }
    }
    *this = std::move(read);
}

}  // namespace game
