// A content database load (open the bundle file, inflate, read the records straight from the
// stream, check the trailer) against its anchors on the same file in the same iteration: zlib's
// gunzip of the file's bytes, and memcpy of the inflated bytes. Each row prints the load's throughput
// as a share of the anchor's (ratio), its goal and the load's own MB/s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/GunzipAnchor.h"
#include "bench/PairedRatio.h"
#include "framework/base/BinaryReader.h"
#include "framework/content/BundleStreamOpener.h"
#include "game/core/ContentNames.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "tools/writers/DataFileWriter.h"

namespace {

namespace names = game::ContentNames;

// Goals: the load within 6x zlib's bare gunzip of the file, and at least a seventieth of memcpy's
// bandwidth. Inflating and checking the CRC is a fifth of the load; the rest is the records' field
// reads through the stream (about 5 ns a field), which a table of small fields is made of.
constexpr double InflateGoal = 1.0 / 6.0;
constexpr double MemcpyGoal = 1.0 / 70.0;
constexpr std::int32_t RecordCount = 40000;

// A stand-in record layout of the usual field mix: a name, twelve floats, six ints, two flags and a
// vector; the interval is the first float.
void WriteRecord(fw::BinaryWriter& out, std::int32_t i) {
    out.WriteString("weapon" + std::to_string(i % 100));
    for (std::int32_t f = 0; f < 12; ++f) {
        out.WriteSingle(0.05f * static_cast<float>((i + f) % 40));
    }
    for (std::int32_t n = 0; n < 6; ++n) {
        out.WriteInt32((i * 7 + n) % 300);
    }
    out.WriteBoolean(i % 3 == 0);
    out.WriteBoolean(i % 5 == 0);
    out.WriteSingle(static_cast<float>(i % 16));
    out.WriteSingle(-static_cast<float>(i % 9));
}

void ReadRecord(game::WeaponTemplate& record, fw::BinaryReader& in, std::int32_t) {
    std::int64_t sum = static_cast<std::int64_t>(in.ReadString().size());
    record.Interval = in.ReadSingle();
    float floats = 0.0f;
    for (std::int32_t f = 1; f < 12; ++f) {
        floats += in.ReadSingle();
    }
    for (std::int32_t n = 0; n < 6; ++n) {
        sum += in.ReadInt32();
    }
    sum += in.ReadBoolean() ? 1 : 0;
    sum += in.ReadBoolean() ? 1 : 0;
    floats += in.ReadSingle() + in.ReadSingle();
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(floats);
}

struct Table {
    std::string folder;
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> inflated;
};

const Table& TheTable() {
    static const Table table = [] {
        Table t;
        testsupport::DataFileWriter writer;
        writer.List(RecordCount);
        for (std::int32_t i = 0; i < RecordCount; ++i) {
            WriteRecord(writer.Fields(), i);
        }
        t.inflated = writer.Payload();
        t.file = writer.Build();
        t.folder = (std::filesystem::temp_directory_path() / ("stonewake-data-bench-" + std::to_string(getpid()))).string();
        const std::filesystem::path path = std::filesystem::path(t.folder) / names::WeaponDataFile;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(t.file.data()),
                                                    static_cast<std::streamsize>(t.file.size()));
        return t;
    }();
    return table;
}

template <typename Anchor>
void LoadAgainst(benchmark::State& state, double goal, Anchor anchor) {
    const Table& table = TheTable();
    fw::BundleStreamOpener::SetRootPath(table.folder);
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    for (auto _ : state) {
        std::int32_t count = 0;
        timer.Ours([&] {
            game::WeaponTemplateDatabase weapons(ReadRecord);
            weapons.Load();
            count = weapons.Count();
        });
        if (count != RecordCount || !anchor(timer)) {
            state.SkipWithError("a path read something other than the table");
            break;
        }
    }
    const auto bytes = static_cast<double>(table.inflated.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    if (timer.OursSeconds() > 0) {
        state.counters["ours_MBps"] = bytes * static_cast<double>(state.iterations()) / timer.OursSeconds() / 1e6;
    }
    timer.Report(state, benchsupport::GoalKind::ThroughputAtLeast, goal);
}

void LoadVersusGunzip(benchmark::State& state) {
    const Table& table = TheTable();
    std::vector<std::uint8_t> out(table.inflated.size());
    LoadAgainst(state, InflateGoal, [&](benchsupport::PairedTimer& timer) {
        std::size_t produced = 0;
        timer.Anchor([&] {
            std::ifstream in(table.folder + "/" + names::WeaponDataFile, std::ios::binary);
            const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            produced = benchsupport::Gunzip(file, out);
            benchmark::DoNotOptimize(out.data());
        });
        return produced == table.inflated.size();
    });
}

void LoadVersusMemcpy(benchmark::State& state) {
    const Table& table = TheTable();
    std::vector<std::uint8_t> out(table.inflated.size());
    LoadAgainst(state, MemcpyGoal, [&](benchsupport::PairedTimer& timer) {
        timer.Anchor([&] {
            std::memcpy(out.data(), table.inflated.data(), out.size());
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        });
        return true;
    });
}

BENCHMARK(LoadVersusGunzip)->Name("DataTableLoad/vs-zlib-gunzip")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadVersusMemcpy)->Name("DataTableLoad/vs-memcpy")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("table %d records, %zu bytes inflated, %zu bytes in the file\n", RecordCount,
                TheTable().inflated.size(), TheTable().file.size());
    benchsupport::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(TheTable().folder, error);
    return 0;
}
