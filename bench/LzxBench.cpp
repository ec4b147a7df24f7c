// LZX payload decoding (the asset frame stream) against zlib's inflate of the same 16 MiB payload
// compressed by zlib, both in every iteration; the ratio is LZX's throughput as a share of zlib's.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "framework/content/LzxFrameStream.h"
#include "framework/content/MemoryInputStream.h"
#include "bench/AssetLikePayload.h"
#include "bench/PairedRatio.h"
#include "tools/writers/LzxWriter.h"

namespace {

// 16,777,216 bytes, which fits the 32-bit sizes that the stream constructor and Read are given
// below.
constexpr std::size_t PayloadSize = 16u << 20;

// Built on the first call and kept, so both compressors and the final comparison work from the
// same bytes.
const std::vector<std::uint8_t>& Payload() {
    static const std::vector<std::uint8_t> payload = benchsupport::MakeAssetLikePayload(PayloadSize, true);
    return payload;
}

testsupport::LzxWriter::Options LzxOptions() {
    testsupport::LzxWriter::Options options;
    options.translationSize = 12000000;
    // LZX codes match offsets differently in these two block types, aligned blocks having an extra
    // tree for the lowest offset bits.
    options.blockTypes = {testsupport::LzxWriter::BlockType::Verbatim, testsupport::LzxWriter::BlockType::Aligned};
    return options;
}

const std::vector<std::uint8_t>& LzxCompressed() {
    static const std::vector<std::uint8_t> compressed = testsupport::LzxWriter::Compress(Payload(), LzxOptions());
    return compressed;
}

const std::vector<std::uint8_t>& ZlibCompressed() {
    static const std::vector<std::uint8_t> compressed = [] {
        const auto& payload = Payload();
        // compressBound gives the worst-case size. compress2 reads size as the capacity and
        // overwrites it with the length it wrote, which the resize below uses to cut the buffer.
        uLongf size = compressBound(static_cast<uLong>(payload.size()));
        std::vector<std::uint8_t> out(size);
        if (compress2(out.data(), &size, payload.data(), static_cast<uLong>(payload.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
            // An empty result makes uncompress fail in the benchmark, which then stops with an
            // error instead of reporting a ratio.
            out.clear();
            return out;
        }
        out.resize(size);
        return out;
    }();
    return compressed;
}

// The whole payload as an asset load decodes it (the frame stream decompresses at construction),
// against zlib's uncompress of the same payload, alternately in each iteration.
void LzxFrameStreamVersusZlib(benchmark::State& state) {
    const auto& compressed = LzxCompressed();
    const auto& zlibCompressed = ZlibCompressed();
    fw::MemoryInputStream source(compressed);
    std::vector<std::uint8_t> out(PayloadSize);
    std::vector<std::uint8_t> anchorOut(PayloadSize);
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    for (auto _ : state) {
        bool anchorOk = false;
        timer.Anchor([&] {
            // Set again in every iteration because uncompress replaces the capacity with the
            // number of bytes it produced.
            uLongf size = static_cast<uLongf>(anchorOut.size());
            anchorOk = uncompress(anchorOut.data(), &size, zlibCompressed.data(), static_cast<uLong>(zlibCompressed.size())) == Z_OK &&
                       size == PayloadSize;
            benchmark::DoNotOptimize(anchorOut.data());
        });
        std::int32_t got = 0;
        timer.Ours([&] {
            // The state flags are cleared before seeking, since a stream left in a failed state by
            // the previous pass would not move.
            source.clear();
            source.seekg(0);
            // Construction stays inside the timed part because the decoding happens there; timing
            // Read alone would leave it out.
            fw::LzxFrameStream stream(source, static_cast<std::int32_t>(PayloadSize), static_cast<std::int64_t>(compressed.size()));
            got = stream.Read(out, 0, static_cast<std::int32_t>(out.size()));
            benchmark::DoNotOptimize(out.data());
        });
        if (!anchorOk || got != static_cast<std::int32_t>(PayloadSize)) {
            state.SkipWithError("a decoder failed or ended early");
            break;
        }
    }
    // Compared once, outside the timing, so this checks the bytes of the last iteration; earlier
    // ones had only their status and sizes checked.
    if (out != Payload() || anchorOut != Payload()) {
        state.SkipWithError("a decoder decoded different bytes");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(PayloadSize));
    // A goal of 0.0 sets no real minimum, so the row serves to show the ratio.
    timer.Report(state, benchsupport::GoalKind::ThroughputAtLeast, 0.0);
}

BENCHMARK(LzxFrameStreamVersusZlib)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // These calls also build the payload and both compressed forms, so that work is done before
    // any benchmark starts.
    std::printf("payload %zu bytes, LZX %zu bytes, zlib %zu bytes\n", Payload().size(), LzxCompressed().size(),
                ZlibCompressed().size());
    benchsupport::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
