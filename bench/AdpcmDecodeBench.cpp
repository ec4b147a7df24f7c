// IMA and MS-ADPCM decoding speed in bytes of 16-bit output per second, against memcpy of the same
// number of bytes and against the sound library decoding the same blocks when they are bound.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "framework/audio/AudioController.h"
#include "framework/audio/SampleBuffer.h"
#include "framework/audio/SoundClip.h"
#include "framework/audio/WaveLoader.h"

namespace {

constexpr int Blocks = 512;
constexpr int MonoBlock = 256;

std::vector<std::uint8_t> MakeBlocks(int headerBytes, int blockAlign) {
    std::vector<std::uint8_t> out;
    std::uint32_t state = 12345;
    for (int b = 0; b < Blocks; ++b) {
        for (int i = 0; i < blockAlign; ++i) {
            state = state * 1664525u + 1013904223u;
            std::uint8_t value = static_cast<std::uint8_t>(state >> 24);
            if (i < headerBytes) value = i == 0 ? 0 : (i == 2 ? 10 : static_cast<std::uint8_t>(value & 0x3));
            out.push_back(value);
        }
    }
    return out;
}

const std::vector<std::uint8_t>& ImaData() {
    static const auto data = MakeBlocks(4, MonoBlock);
    return data;
}

const std::vector<std::uint8_t>& MsData() {
    static const auto data = MakeBlocks(7, MonoBlock);
    return data;
}

std::int64_t OutputBytes(std::int32_t format) {
    return fw::WaveLoader::AdpcmFrameCount(format, Blocks * MonoBlock, MonoBlock) * 2;
}

void ImaDecode(benchmark::State& state) {
    const auto& data = ImaData();
    for (auto _ : state) {
        auto pcm = fw::WaveLoader::ConvertIma4ToPcm(data, 0, static_cast<std::int32_t>(data.size()), 1, MonoBlock);
        benchmark::DoNotOptimize(pcm.data());
    }
    state.SetBytesProcessed(state.iterations() * OutputBytes(0x1300));
}

void MsDecode(benchmark::State& state) {
    const auto& data = MsData();
    for (auto _ : state) {
        auto pcm = fw::WaveLoader::ConvertMsAdpcmToPcm(data, 0, static_cast<std::int32_t>(data.size()), 1, MonoBlock);
        benchmark::DoNotOptimize(pcm.data());
    }
    state.SetBytesProcessed(state.iterations() * OutputBytes(0x1302));
}

void MemcpyAnchor(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(OutputBytes(0x1300));
    std::vector<std::uint8_t> from(size, 1);
    std::vector<std::uint8_t> to(size, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

void LibraryDecode(benchmark::State& state, std::int32_t format, const std::vector<std::uint8_t>& data) {
    try {
        fw::AudioController::SetOutput(fw::AudioController::Output::Loopback);
        fw::SoundClip::Initialize();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const bool native = format == 0x1300 ? fw::AudioController::Instance().SupportsIma4()
                                         : fw::AudioController::Instance().SupportsMsAdpcm();
    if (!native) {
        state.SkipWithError("the sound library does not take this format");
        return;
    }
    fw::SampleBuffer buffer;
    const std::int32_t alignment = fw::WaveLoader::GetSampleAlignment(format, MonoBlock);
    for (auto _ : state) {
        buffer.BindDataBuffer(data, format, static_cast<std::int32_t>(data.size()), 44100, alignment);
    }
    state.SetBytesProcessed(state.iterations() * OutputBytes(format));
}

void LibraryImaDecode(benchmark::State& state) { LibraryDecode(state, 0x1300, ImaData()); }
void LibraryMsDecode(benchmark::State& state) { LibraryDecode(state, 0x1302, MsData()); }

BENCHMARK(MemcpyAnchor);
BENCHMARK(ImaDecode);
BENCHMARK(LibraryImaDecode);
BENCHMARK(MsDecode);
BENCHMARK(LibraryMsDecode);

// Keeps each run's throughput so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end() && !run.error_occurred) {
                rates[run.benchmark_name()] = it->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> rates;
};

void PrintRatio(const RatioReporter& reporter, const char* name, const char* anchor) {
    const auto a = reporter.rates.find(name);
    const auto b = reporter.rates.find(anchor);
    if (a == reporter.rates.end() || b == reporter.rates.end() || b->second <= 0.0) {
        std::printf("%-18s vs %-18s: n/a\n", name, anchor);
        return;
    }
    std::printf("%-18s vs %-18s: %.3f (%.1f MB/s vs %.1f MB/s)\n", name, anchor, a->second / b->second,
                a->second / 1e6, b->second / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio(reporter, "ImaDecode", "MemcpyAnchor");
    PrintRatio(reporter, "ImaDecode", "LibraryImaDecode");
    PrintRatio(reporter, "MsDecode", "MemcpyAnchor");
    PrintRatio(reporter, "MsDecode", "LibraryMsDecode");
    fw::SoundClip::ShutdownAudio();
    benchmark::Shutdown();
    return 0;
}
