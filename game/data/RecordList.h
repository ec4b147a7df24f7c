#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/data/DataFileError.h"
#include "game/data/RecordReader.h"

namespace game {

// The records of one list of a database, each owned once and never moved, so references handed out
// stay valid for the process. A load reads into a new list and publishes it only when the whole file
// was read: a failed load leaves the list as it was.
template <typename Record>
class RecordList {
public:
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(records_.size()); }

    // what names the list in the error ("featured actor template").
    const Record& Get(std::int32_t index, const char* what) const {
        if (index < 0 || index >= Count()) {
            throw fw::IndexOutOfRangeError(std::string(what) + " " + std::to_string(index) + " is not below the " +
                                           std::to_string(Count()) + " records");
        }
        return *records_[static_cast<std::size_t>(index)];
    }
    // The same record for a caller that advances its display state.
    Record& Get(std::int32_t index, const char* what) {
        return const_cast<Record&>(static_cast<const RecordList&>(*this).Get(index, what));
    }

    void Publish(std::vector<std::unique_ptr<Record>> records) noexcept { records_ = std::move(records); }

    // The int32 count that leads a list in its file; a negative one is refused.
    static std::int32_t ReadCount(fw::BinaryReader& reader, const char* what) {
        const std::int32_t count = reader.ReadInt32();
        if (count < 0) {
            throw DataFileError(std::string("the ") + what + " file gives a negative record count (" +
                                std::to_string(count) + ")");
        }
        return count;
    }

    // count records, each made by its value-initialising constructor and then read with its position.
    // Nothing is allocated ahead of the bytes: the list grows record by record, so a count larger than
    // the file ends in the reader's end-of-data error having held only what the file held. after runs
    // on each record once it is read.
    template <typename After>
    static std::vector<std::unique_ptr<Record>> ReadRecords(fw::BinaryReader& reader, std::int32_t count,
                                                            const RecordReader<Record>& readRecord, After&& after) {
        std::vector<std::unique_ptr<Record>> records;
        for (std::int32_t i = 0; i < count; ++i) {
            auto record = std::make_unique<Record>();
            readRecord(*record, reader, i);
            after(*record);
            records.push_back(std::move(record));
        }
        return records;
    }
    static std::vector<std::unique_ptr<Record>> ReadRecords(fw::BinaryReader& reader, std::int32_t count,
                                                            const RecordReader<Record>& readRecord) {
        return ReadRecords(reader, count, readRecord, [](const Record&) {});
    }

private:
    std::vector<std::unique_ptr<Record>> records_;
};

}  // namespace game
