/*
 * Reads all room templates from the room file into a fixed number of buckets and hands them out by
 * bucket and index. Load takes the data from the named content file and Read from a given reader,
 * but both go through ReadBuckets and replace the stored buckets only once everything has been
 * read. The lookups share BucketAt for their range check.
 */
#include "game/floors/RoomLibrary.h"

#include <string>
#include <utility>

#include "framework/base/Errors.h"
#include "game/core/ContentNames.h"
#include "game/data/DataFileError.h"
#include "game/data/DataFileLoader.h"
#include "game/floors/RoomTemplateReader.h"

namespace game {

namespace {

RoomLibrary::Buckets ReadBuckets(fw::BinaryReader& reader) {
    RoomLibrary::Buckets buckets;
    for (std::int32_t b = 0; b < RoomLibrary::BucketCount; ++b) {
        const std::int32_t count = reader.ReadInt32();
        if (count < 0) {
            throw DataFileError("level bucket " + std::to_string(b) + " of the room file has count " +
                                std::to_string(count));
        }
        // Grown as the templates are read, never sized from the count.
        RoomLibrary::Bucket& bucket = buckets[static_cast<std::size_t>(b)];
        for (std::int32_t i = 0; i < count; ++i) {
            // RoomTemplateReader fills this blank room; the bucket and index go along with it.
            auto room = std::make_shared<Room>(0, 0, 0);
            RoomTemplateReader::Read(reader, *room, b, i);
            bucket.push_back(std::move(room));
        }
    }
    return buckets;
}

}  // namespace

RoomLibrary& RoomLibrary::Instance() {
    static RoomLibrary instance;
    return instance;
}

void RoomLibrary::Load() {
    Buckets loaded;
    DataFileLoader::Load(ContentNames::RoomLibraryFile,
                         [&loaded](fw::BinaryReader& reader) { loaded = ReadBuckets(reader); });
    // An exception while reading leaves the previous templates and loaded_ untouched.
    buckets_ = std::move(loaded);
    loaded_ = true;
}

void RoomLibrary::Read(fw::BinaryReader& reader) {
    Buckets loaded = ReadBuckets(reader);
    buckets_ = std::move(loaded);
    loaded_ = true;
}

const RoomLibrary::Bucket& RoomLibrary::BucketAt(std::int32_t bucket) const {
    if (bucket < 0 || bucket >= BucketCount) {
        throw fw::IndexOutOfRangeError("room library bucket " + std::to_string(bucket) + " lies outside 0-7");
    }
    return buckets_[static_cast<std::size_t>(bucket)];
}

std::int32_t RoomLibrary::Count(std::int32_t bucket) const {
    return static_cast<std::int32_t>(BucketAt(bucket).size());
}

// An index past the end returns null, while a negative index or a bucket out of range throws. The
// returned room is the shared template itself, not a copy.
std::shared_ptr<Room> RoomLibrary::GetTemplate(std::int32_t bucket, std::int32_t index) const {
    const Bucket& templates = BucketAt(bucket);
    if (index < 0) {
        throw fw::IndexOutOfRangeError("room template index " + std::to_string(index) + " is negative");
    }
    return static_cast<std::size_t>(index) < templates.size() ? templates[static_cast<std::size_t>(index)] : nullptr;
}

const RoomLibrary::Bucket& RoomLibrary::GetBucket(std::int32_t bucket) const { return BucketAt(bucket); }

}  // namespace game
