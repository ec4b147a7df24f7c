#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/floors/Room.h"

namespace game {

// The hand-made room templates every room of a floor is copied from, in eight buckets, one per level
// (0-7). A template's position in its bucket is its template index. Templates are read once at
// start-up from the bundle's room file and never updated or drawn.
//
// A load is all or nothing: the buckets are read aside and take the place of the old ones only once
// the whole file has read, so a failed load keeps the previous library (empty before the first).
// Game thread, or the start-up task while the game thread leaves rooms alone.
class RoomLibrary {
public:
    static constexpr std::int32_t BucketCount = 8;
    using Bucket = std::vector<std::shared_ptr<Room>>;
    using Buckets = std::array<Bucket, BucketCount>;

    static RoomLibrary& Instance();

    // Opens the room file of the bundle, inflates it (its gzip trailer is checked, and bytes after the
    // last bucket fail the load) and reads it. Errors: a missing file, damaged gzip data, a file that
    // ends early (fw::EndOfDataError) or a record that breaks the format (DataFileError).
    void Load();
    // Reads the eight buckets from inflated bytes. Every template takes draws from the shared random
    // source while it is built (one per door constructed).
    void Read(fw::BinaryReader& reader);

    // Bucket indexes outside 0-7 are index errors (fw::IndexOutOfRangeError).
    std::int32_t Count(std::int32_t bucket) const;
    // Null at or past the end of the bucket; a negative index is an index error.
    std::shared_ptr<Room> GetTemplate(std::int32_t bucket, std::int32_t index) const;
    const Bucket& GetBucket(std::int32_t bucket) const;

    // True once a load or read has succeeded.
    bool IsLoaded() const noexcept { return loaded_; }

private:
    const Bucket& BucketAt(std::int32_t bucket) const;

    Buckets buckets_;
    bool loaded_ = false;
};

}  // namespace game
