// LZ4 block stream decoding against liblz4's LZ4_decompress_safe on the same 16 MiB payload, in
// the same run; prints the stream's throughput as a ratio of liblz4's.
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/content/Lz4BlockReadStream.h"
#include "framework/content/MemoryInputStream.h"
#include "bench/AssetLikePayload.h"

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

void Liblz4DecompressSafe(benchmark::State& state) {
    const auto& compressed = Compressed();
    std::vector<std::uint8_t> out(PayloadSize);
    for (auto _ : state) {
        const int size = LZ4_decompress_safe(reinterpret_cast<const char*>(compressed.data()), reinterpret_cast<char*>(out.data()),
                                             static_cast<int>(compressed.size()), static_cast<int>(out.size()));
        if (size != static_cast<int>(PayloadSize)) {
            state.SkipWithError("liblz4 failed to decode");
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(PayloadSize));
}

// Reads of the size given as the argument, as an asset reader would make them.
void Lz4BlockReadStreamDecode(benchmark::State& state) {
    const auto readSize = static_cast<std::int32_t>(state.range(0));
    fw::MemoryInputStream source(Compressed());
    fw::Lz4BlockReadStream stream;
    std::vector<std::uint8_t> out(PayloadSize);
    for (auto _ : state) {
        source.clear();
        source.seekg(0);
        stream.Reset(source, INT64_MAX);
        std::size_t total = 0;
        while (total < out.size()) {
            const auto room = static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(readSize), out.size() - total));
            const std::int32_t got = stream.Read(out, static_cast<std::int32_t>(total), room);
            if (got == 0) {
                break;
            }
            total += static_cast<std::size_t>(got);
        }
        if (total != PayloadSize) {
            state.SkipWithError("the stream ended early");
        }
        benchmark::DoNotOptimize(out.data());
    }
    if (out != Payload()) {
        state.SkipWithError("the stream decoded different bytes");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(PayloadSize));
}

BENCHMARK(Liblz4DecompressSafe)->Unit(benchmark::kMillisecond);
// 16 KiB is what the payload istream asks for; 64 KiB and 1 MiB are larger reads of a reader.
BENCHMARK(Lz4BlockReadStreamDecode)->Arg(16 << 10)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's best time per iteration (over --benchmark_repetitions, if given: on a
// shared machine the best run is the one least disturbed) so that the ratio can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
                const auto [entry, added] = seconds_.emplace(run.benchmark_name(), seconds);
                if (!added && seconds < entry->second) {
                    entry->second = seconds;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto anchor = seconds_.find("Liblz4DecompressSafe");
        if (anchor == seconds_.end()) {
            return;
        }
        for (const auto& [name, seconds] : seconds_) {
            if (name.rfind("Lz4BlockReadStreamDecode", 0) == 0 && seconds > 0) {
                std::printf("%s throughput / liblz4 throughput: %.2fx (goal: at least 0.80x)\n", name.c_str(),
                            anchor->second / seconds);
            }
        }
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("payload %zu bytes, compressed %zu bytes\n", Payload().size(), Compressed().size());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
