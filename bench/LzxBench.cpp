// LZX payload decoding (the asset frame stream) against zlib's inflate of the same 16 MiB payload
// compressed by zlib, in the same run; prints the LZX throughput as a ratio of zlib's.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "framework/content/LzxFrameStream.h"
#include "framework/content/MemoryInputStream.h"
#include "bench/AssetLikePayload.h"
#include "tools/writers/LzxWriter.h"

namespace {

constexpr std::size_t PayloadSize = 16u << 20;

const std::vector<std::uint8_t>& Payload() {
    static const std::vector<std::uint8_t> payload = benchsupport::MakeAssetLikePayload(PayloadSize, true);
    return payload;
}

testsupport::LzxWriter::Options LzxOptions() {
    testsupport::LzxWriter::Options options;
    options.translationSize = 12000000;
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
        uLongf size = compressBound(static_cast<uLong>(payload.size()));
        std::vector<std::uint8_t> out(size);
        if (compress2(out.data(), &size, payload.data(), static_cast<uLong>(payload.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
            out.clear();
            return out;
        }
        out.resize(size);
        return out;
    }();
    return compressed;
}

void ZlibInflate(benchmark::State& state) {
    const auto& compressed = ZlibCompressed();
    std::vector<std::uint8_t> out(PayloadSize);
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK || size != PayloadSize) {
            state.SkipWithError("zlib failed to inflate");
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(PayloadSize));
}

// The whole payload as an asset load decodes it: the frame stream decompresses at construction.
void LzxFrameStreamDecode(benchmark::State& state) {
    const auto& compressed = LzxCompressed();
    fw::MemoryInputStream source(compressed);
    std::vector<std::uint8_t> out(PayloadSize);
    for (auto _ : state) {
        source.clear();
        source.seekg(0);
        fw::LzxFrameStream stream(source, static_cast<std::int32_t>(PayloadSize), static_cast<std::int64_t>(compressed.size()));
        if (stream.Read(out, 0, static_cast<std::int32_t>(out.size())) != static_cast<std::int32_t>(PayloadSize)) {
            state.SkipWithError("the stream ended early");
        }
        benchmark::DoNotOptimize(out.data());
    }
    if (out != Payload()) {
        state.SkipWithError("the stream decoded different bytes");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(PayloadSize));
}

BENCHMARK(ZlibInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(LzxFrameStreamDecode)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                seconds_[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto anchor = seconds_.find("ZlibInflate");
        const auto lzx = seconds_.find("LzxFrameStreamDecode");
        if (anchor == seconds_.end() || lzx == seconds_.end() || lzx->second <= 0 || anchor->second <= 0) {
            return;
        }
        const double megabytes = static_cast<double>(PayloadSize) / 1e6;
        std::printf("LZX %.0f MB/s, zlib inflate %.0f MB/s; LZX throughput / zlib throughput: %.2fx\n", megabytes / lzx->second,
                    megabytes / anchor->second, anchor->second / lzx->second);
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("payload %zu bytes, LZX %zu bytes, zlib %zu bytes\n", Payload().size(), LzxCompressed().size(),
                ZlibCompressed().size());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
