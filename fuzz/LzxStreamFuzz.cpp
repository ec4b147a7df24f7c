// The LZX frame stream over arbitrary payloads: any input decodes to exactly the announced size
// or fails with ContentLoadError, never anything else. The input is also compressed by the test
// encoder (block kinds and call translation chosen by the input) and must decode back unchanged.
//
// This harness runs a few hundred inputs a second, not the 1,700 that 10^6 in ten minutes needs:
// every input is decoded and also compressed and decoded again, each decoder clears its window,
// and the encoder's match search and the decoder's bit reading are comparison-heavy code that the
// coverage instrumentation traces compare by compare (over a third of the time, measured). A
// campaign gives it an hour for 10^6 runs.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/content/ContentLoadError.h"
#include "framework/content/LzxFrameStream.h"
#include "framework/content/MemoryInputStream.h"
#include "tools/writers/LzxWriter.h"

namespace {

using testsupport::LzxWriter;

// Decodes and answers whether the stream accepted the payload; aborts on a wrong size.
bool Decode(const std::uint8_t* data, std::size_t size, std::int32_t announced, std::vector<std::uint8_t>& out) {
    fw::MemoryInputStream source(std::vector<std::uint8_t>(data, data + size));
    try {
        fw::LzxFrameStream stream(source, announced, static_cast<std::int64_t>(size));
        // Whatever out held before is overwritten up to the size read; growing it is the only fill.
        out.resize(static_cast<std::size_t>(announced) + 1);
        const std::int32_t got = stream.Read(out, 0, static_cast<std::int32_t>(out.size()));
        if (got != announced) {
            std::abort();
        }
        out.resize(static_cast<std::size_t>(got));
        return true;
    } catch (const fw::ContentLoadError&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    // The first bytes announce the decompressed size (up to 256 KiB) and pick the encoder's options.
    const std::int32_t announced = static_cast<std::int32_t>((data[0] | data[1] << 8 | (data[2] & 0x03) << 16));
    const std::uint8_t choice = data[2];
    const std::uint8_t* payload = data + 3;
    const std::size_t payloadSize = size - 3;

    // Reused between runs: zero-filling a fresh 256 KiB per input would dominate the run time.
    static std::vector<std::uint8_t> out;
    Decode(payload, payloadSize, announced, out);

    LzxWriter::Options options;
    static const LzxWriter::BlockType kinds[] = {LzxWriter::BlockType::Verbatim, LzxWriter::BlockType::Aligned,
                                                 LzxWriter::BlockType::Uncompressed};
    options.blockTypes = {kinds[(choice >> 2) % 3], kinds[(choice >> 4) % 3]};
    options.blockLength = (choice & 0x40) != 0 ? 777 : 3 * LzxWriter::FrameSize;
    options.translationSize = (choice & 0x80) != 0 ? 1 << 20 : 0;
    const std::vector<std::uint8_t> compressed = LzxWriter::Compress(std::vector<std::uint8_t>(payload, payload + payloadSize), options);
    if (!Decode(compressed.data(), compressed.size(), static_cast<std::int32_t>(payloadSize), out) ||
        out != std::vector<std::uint8_t>(payload, payload + payloadSize)) {
        std::abort();
    }
    return 0;
}
