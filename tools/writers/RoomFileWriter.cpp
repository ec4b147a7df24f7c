/*
 * Serialises the buckets into one flat byte vector, then compresses it whole, so Payload gives
 * what a reader sees after inflating Build's result.
 */
#include "tools/writers/RoomFileWriter.h"

#include "framework/base/BinaryWriter.h"
#include "game/core/GzipInputStream.h"

namespace testsupport {

std::vector<std::uint8_t> RoomFileWriter::Payload(const Buckets& buckets) {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    for (const std::vector<RoomRecordBuilder>& bucket : buckets) {
        // An empty bucket still stores its count of 0.
        writer.WriteInt32(static_cast<std::int32_t>(bucket.size()));
        for (const RoomRecordBuilder& record : bucket) {
            record.Write(writer);
        }
    }
    return bytes;
}

std::vector<std::uint8_t> RoomFileWriter::Build(const Buckets& buckets) {
    return game::GzipInputStream::Compress(Payload(buckets));
}

}  // namespace testsupport
