#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/math/Vec2f.h"

namespace game {

// The saved objects of one room of a stored run: n entries held as parallel arrays (entry i is
// element i of every array). The optional lists are absent (not merely empty) where a room object
// had none; the three triple lists of one entry are present together and have equal lengths.
class RoomContentsRecord {
public:
    // The first file version whose entries carry the four parameters.
    static constexpr std::int32_t FirstVersionWithParams = 28;

    RoomContentsRecord() = default;
    // n entries, every value 0 and every list absent.
    explicit RoomContentsRecord(std::int32_t n);

    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(EntryKinds.size()); }

    // Throws InvalidOperationError unless every array has Count() entries and each entry's triple
    // lists are all absent or all present with one length. Write checks this before writing a byte.
    void Validate() const;
    void Write(fw::BinaryWriter& writer) const;
    // Replaces the record with the one stored; on an error the record is left as it was. Files
    // before version 28 hold no parameters (they read as 0).
    void Read(fw::BinaryReader& reader, std::int32_t version);

    bool operator==(const RoomContentsRecord&) const = default;

    std::vector<std::int32_t> EntryKinds;
    std::vector<std::int32_t> EntryValues;
    std::vector<fw::Vec2f> EntryPositions;
    std::vector<std::optional<std::vector<std::int32_t>>> EntryLists;
    std::vector<std::int32_t> EntryParamA;
    std::vector<std::int32_t> EntryParamB;
    std::vector<std::int32_t> EntryParamC;
    std::vector<std::int32_t> EntryParamD;
    std::vector<std::optional<std::vector<std::int32_t>>> EntryTriplesA;
    std::vector<std::optional<std::vector<std::int32_t>>> EntryTriplesB;
    std::vector<std::optional<std::vector<std::int32_t>>> EntryTriplesC;
};

}  // namespace game
