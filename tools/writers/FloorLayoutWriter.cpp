/*
 * Serializes floor-layout parameters into flat level records and gzips them into the finished
 * file.
 */
#include "tools/writers/FloorLayoutWriter.h"

#include "framework/base/BinaryWriter.h"
#include "game/core/GzipInputStream.h"

namespace testsupport {

std::vector<std::uint8_t> FloorLayoutWriter::Payload(const game::FloorLayoutParameters& parameters) {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    const auto fields = parameters.FloatFields();
    // Levels are the outer loop, so a record holds one level's value from each float field, in
    // FloatFields() order, closed by its bool.
    for (std::size_t level = 0; level < game::FloorLayoutParameters::LevelCount; ++level) {
        for (const game::FloorLayoutParameters::Chances* field : fields) {
            writer.WriteSingle((*field)[level]);
        }
        writer.WriteBoolean(parameters.randomFrontier[level]);
    }
    return bytes;
}

std::vector<std::uint8_t> FloorLayoutWriter::Build(const game::FloorLayoutParameters& parameters) {
    return game::GzipInputStream::Compress(Payload(parameters));
}

}  // namespace testsupport
