// Floor-layout parameters from arbitrary bytes taken as the inflated parameter file, read into the
// generator's own parameters. A short input must fail with the reader's error and leave every value
// as it was; an input that reads must write back to its first 296 bytes (bool bytes as 0 or 1).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/floors/FloorLayoutGenerator.h"
#include "tools/writers/FloorLayoutWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::FloorLayoutGenerator& generator = game::FloorLayoutGenerator::Instance();
    // Compared as bytes: a NaN read earlier never equals itself.
    const std::vector<std::uint8_t> before = testsupport::FloorLayoutWriter::Payload(generator.Parameters());
    const std::span<const std::uint8_t> input(data, size);
    try {
        fw::BinaryReader reader(input);
        generator.ReadParameters(reader);
    } catch (const fw::Error&) {
        if (size >= static_cast<std::size_t>(game::FloorLayoutParameters::FileSize) ||
            testsupport::FloorLayoutWriter::Payload(generator.Parameters()) != before) {
            std::abort();
        }
        return 0;
    }
    std::vector<std::uint8_t> expected(input.begin(), input.begin() + game::FloorLayoutParameters::FileSize);
    for (std::size_t b = game::FloorLayoutParameters::RecordSize - 1; b < expected.size();
         b += game::FloorLayoutParameters::RecordSize) {
        expected[b] = expected[b] != 0 ? 1 : 0;
    }
    const std::vector<std::uint8_t> written = testsupport::FloorLayoutWriter::Payload(generator.Parameters());
    // NaN payloads are kept bit for bit by the reader and the writer alike.
    if (!std::equal(written.begin(), written.end(), expected.begin(), expected.end())) {
        std::abort();
    }
    return 0;
}
