// LZ4 block stream decoding against liblz4's LZ4_decompress_safe on the same 16 MiB payload, both
// in every iteration (CPU time of the thread); the ratio is the stream's throughput as a share of liblz4's.
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "framework/content/Lz4BlockReadStream.h"
#include "framework/content/MemoryInputStream.h"
#include "bench/AssetLikePayload.h"
#include "bench/PairedRatio.h"

namespace {

constexpr std::size_t PayloadSize = 16u << 20;

const std::vector<std::uint8_t>& Payload() {
    static const std::vector<std::uint8_t> payload = benchsupport::MakeAssetLikePayload(PayloadSize, false);
    return payload;
}

const std::vector<std::uint8_t>& Compressed() {
    static const std::vector<std::uint8_t> compressed = [] {
        const auto& payload = Payload();
        std::vector<std::uint8_t> out(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(payload.size()))));
        const int size = LZ4_compress_default(reinterpret_cast<const char*>(payload.data()), reinterpret_cast<char*>(out.data()),
                                              static_cast<int>(payload.size()), static_cast<int>(out.size()));
        out.resize(static_cast<std::size_t>(size));
        return out;
    }();
    return compressed;
}

// The stream at a reader's read size against LZ4_decompress_safe of the whole block, alternately
// in each iteration on the same compressed bytes; both outputs are checked.
void Lz4BlockReadStreamVersusLiblz4(benchmark::State& state, double goal) {
    const auto readSize = static_cast<std::int32_t>(state.range(0));
    const auto& compressed = Compressed();
    fw::MemoryInputStream source(compressed);
    fw::Lz4BlockReadStream stream;
    std::vector<std::uint8_t> out(PayloadSize);
    std::vector<std::uint8_t> anchorOut(PayloadSize);
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    for (auto _ : state) {
        int anchorSize = 0;
        timer.Anchor([&] {
            anchorSize = LZ4_decompress_safe(reinterpret_cast<const char*>(compressed.data()),
                                             reinterpret_cast<char*>(anchorOut.data()), static_cast<int>(compressed.size()),
                                             static_cast<int>(anchorOut.size()));
            benchmark::DoNotOptimize(anchorOut.data());
        });
        std::size_t total = 0;
        timer.Ours([&] {
            source.clear();
            source.seekg(0);
            stream.Reset(source, INT64_MAX);
            while (total < out.size()) {
                const auto room = static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(readSize), out.size() - total));
                const std::int32_t got = stream.Read(out, static_cast<std::int32_t>(total), room);
                if (got == 0) {
                    break;
                }
                total += static_cast<std::size_t>(got);
            }
            benchmark::DoNotOptimize(out.data());
        });
        if (anchorSize != static_cast<int>(PayloadSize) || total != PayloadSize) {
            state.SkipWithError("a decoder ended early");
            break;
        }
    }
    if (out != Payload() || anchorOut != Payload()) {
        state.SkipWithError("a decoder decoded different bytes");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(PayloadSize));
    timer.Report(state, benchsupport::GoalKind::ThroughputAtLeast, goal);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("payload %zu bytes, compressed %zu bytes\n", Payload().size(), Compressed().size());
    // 16 KiB is what the asset payload stream asks for; 64 KiB and 1 MiB are larger reads of a reader.
    for (const auto& [readSize, goal] : {std::pair{16 << 10, 0.85}, std::pair{64 << 10, 0.85}, std::pair{1 << 20, 0.9}}) {
        benchmark::RegisterBenchmark("Lz4BlockReadStreamVersusLiblz4", Lz4BlockReadStreamVersusLiblz4, goal)
            ->Arg(readSize)
            ->Unit(benchmark::kMillisecond);
    }
    benchsupport::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
