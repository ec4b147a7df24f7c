// Seeds of the LZ4 and LZX stream harnesses: text and binary payloads compressed by the writers'
// encoders, each behind the harness's leading option bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/seeds/SeedSet.h"
#include "tools/writers/AssetWriter.h"
#include "tools/writers/LzxWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns four payloads of different character: 78 bytes of text, the same text 40 times over
// (3120 bytes), 5000 bytes of a quadratic sequence and 3600 bytes of call instructions. Both
// harness blocks walk them in this order, so the numbers in the seed names depend on it.
std::vector<Bytes> Payloads() {
    const std::string text = "the quick brown fox jumps over the lazy dog; the quick brown fox jumps again. ";
    Bytes repeated;
    for (int i = 0; i < 40; ++i) {
        repeated.insert(repeated.end(), text.begin(), text.end());
    }
    Bytes ramp;
    for (int i = 0; i < 5000; ++i) {
        // The product is shifted first and then cut to its low eight bits: i = 100 gives 10000 >>
        // 3 = 1250, stored as 226.
        ramp.push_back(static_cast<std::uint8_t>(i * i >> 3));
    }
    // Call instructions (E8) with targets, as the LZX translation rewrites them.
    Bytes calls;
    for (int i = 0; i < 600; ++i) {
        // The four bytes after E8 are a little-endian target, so i = 5 gives 0x1005; the low byte
        // wraps every 256 calls.
        calls.insert(calls.end(), {0xE8, static_cast<std::uint8_t>(i), 0x10, 0x00, 0x00, 0x90});
    }
    return {Bytes(text.begin(), text.end()), repeated, ramp, calls};
}

}  // namespace

FUZZ_SEEDS(Lz4StreamFuzz) {
    int n = 0;
    for (const Bytes& payload : Payloads()) {
        // Each payload is stored once per option byte, which makes twelve seeds, block0 to
        // block11.
        for (std::uint8_t piece : {0, 4, 9}) {
            Bytes seed{piece};
            const Bytes block = testsupport::CompressLz4Block(payload);
            seed.insert(seed.end(), block.begin(), block.end());
            seeds.Add("block" + std::to_string(n++), seed);
        }
    }
}

FUZZ_SEEDS(LzxStreamFuzz) {
    using testsupport::LzxWriter;
    int n = 0;
    for (const Bytes& payload : Payloads()) {
        // Each choice picks the encoder options and also travels in the seed's third byte. 0x14
        // gives an uncompressed then an aligned block type (5 % 3 = 2, 1 % 3 = 1); 0xC4 gives
        // aligned then verbatim, with 777-byte blocks and translation on.
        for (std::uint8_t choice : {0x00, 0x14, 0x28, 0xC4}) {
            LzxWriter::Options options;
            static const LzxWriter::BlockType kinds[] = {LzxWriter::BlockType::Verbatim, LzxWriter::BlockType::Aligned,
                                                         LzxWriter::BlockType::Uncompressed};
            options.blockTypes = {kinds[(choice >> 2) % 3], kinds[(choice >> 4) % 3]};
            options.blockLength = (choice & 0x40) != 0 ? 777 : 3 * LzxWriter::FrameSize;
            options.translationSize = (choice & 0x80) != 0 ? 1 << 20 : 0;
            const Bytes compressed = LzxWriter::Compress(payload, options);
            const auto size = static_cast<std::uint32_t>(payload.size());
            // The payload size takes 18 bits, low byte first, with its top two bits sharing the
            // third byte with the choice. 3120 bytes with choice 0x14 gives 30 0C 14 in hex. A
            // payload of 262144 bytes or more would not fit.
            Bytes seed{static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                       static_cast<std::uint8_t>((choice & 0xFC) | ((size >> 16) & 0x03))};
            seed.insert(seed.end(), compressed.begin(), compressed.end());
            seeds.Add("frames" + std::to_string(n++), seed);
        }
    }
}
