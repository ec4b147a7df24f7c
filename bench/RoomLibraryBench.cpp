// The room library's load (open the bundle's room file, inflate, read every template straight from
// the stream, check the trailer) against its anchors on the same file in the same iteration: zlib's
// gunzip of the file's bytes, and memcpy of the inflated bytes as the floor. Each row prints the
// load's throughput as a share of the anchor's (ratio), its goal and the load's own MB/s.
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
#include "framework/content/BundleStreamOpener.h"
#include "game/core/ContentNames.h"
#include "game/floors/RoomLibrary.h"
#include "tools/writers/RoomFileWriter.h"

namespace {

namespace names = game::ContentNames;
using testsupport::RoomFileWriter;
using testsupport::RoomRecordBuilder;

// Goals: the load within 5x zlib's bare gunzip of the file (3.4x measured) and at least a seventieth
// of memcpy's bandwidth (a fiftieth measured). Inflating and its CRC are half the load; the rest is
// building the templates: each room's grids, its eight doors (four at construction, four from the
// record, each with its random draw) and its room objects with their cells.
constexpr double InflateGoal = 1.0 / 5.0;
constexpr double MemcpyGoal = 1.0 / 70.0;
// A full set of levels: 40 templates in each bucket.
constexpr std::int32_t TemplatesPerBucket = 40;

game::SpriteAnimationDefinition Decoration(std::int32_t id, std::int32_t width) {
    game::SpriteAnimationDefinition d;
    d.id = id;
    d.frameCount = 4;
    d.width = width;
    d.height = 1;
    d.frameTime = 0.1f;
    d.cycleDelayMax = 0.5f;
    if (id % 3 == 0) {
        d.weaponTemplateId = 1;
        d.fireFrames = 2;
    }
    return d;
}

// Walls, doors by index, eight spawns, three room objects and a ledge: a template of the usual size.
RoomRecordBuilder Template(std::int32_t level, std::int32_t index) {
    RoomRecordBuilder room(level, index % 48);
    room.Walls().Doors(1 + index % 15).TileRow(18, 4, 37, RoomRecordBuilder::PlatformTile);
    for (std::int32_t s = 0; s < 8; ++s) {
        room.Spawn(s % 2 == 0 ? RoomRecordBuilder::Group::SlotsA : RoomRecordBuilder::Group::C,
                   {s % 3, s, 40.0f + 16.0f * static_cast<float>(s), 200.0f, s / 2, 0.0f});
    }
    room.Object(Decoration(3 * index, 1), {3, 3}, 0)
        .Object(Decoration(3 * index + 1, 2), {8, 5}, 16)
        .Object(Decoration(3 * index + 2, 3), {14, 9}, 32);
    return room;
}

struct RoomFile {
    std::string folder;
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> inflated;
};

const RoomFile& TheFile() {
    static const RoomFile rooms = [] {
        RoomFile r;
        RoomFileWriter::Buckets buckets;
        for (std::int32_t level = 0; level < game::RoomLibrary::BucketCount; ++level) {
            for (std::int32_t i = 0; i < TemplatesPerBucket; ++i) {
                buckets[static_cast<std::size_t>(level)].push_back(Template(level, i));
            }
        }
        r.inflated = RoomFileWriter::Payload(buckets);
        r.file = RoomFileWriter::Build(buckets);
        r.folder =
            (std::filesystem::temp_directory_path() / ("stonewake-rooms-bench-" + std::to_string(getpid()))).string();
        const std::filesystem::path path = std::filesystem::path(r.folder) / names::RoomLibraryFile;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(r.file.data()), static_cast<std::streamsize>(r.file.size()));
        return r;
    }();
    return rooms;
}

template <typename Anchor>
void LoadAgainst(benchmark::State& state, double goal, Anchor anchor) {
    const RoomFile& rooms = TheFile();
    fw::BundleStreamOpener::SetRootPath(rooms.folder);
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    for (auto _ : state) {
        std::int32_t count = 0;
        timer.Ours([&] {
            game::RoomLibrary library;
            library.Load();
            count = library.Count(7);
        });
        if (count != TemplatesPerBucket || !anchor(timer)) {
            state.SkipWithError("a path read something other than the room file");
            break;
        }
    }
    const auto bytes = static_cast<double>(rooms.inflated.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
    if (timer.OursSeconds() > 0) {
        state.counters["ours_MBps"] = bytes * static_cast<double>(state.iterations()) / timer.OursSeconds() / 1e6;
    }
    timer.Report(state, benchsupport::GoalKind::ThroughputAtLeast, goal);
}

void LoadVersusGunzip(benchmark::State& state) {
    const RoomFile& rooms = TheFile();
    std::vector<std::uint8_t> out(rooms.inflated.size());
    LoadAgainst(state, InflateGoal, [&](benchsupport::PairedTimer& timer) {
        std::size_t produced = 0;
        timer.Anchor([&] {
            std::ifstream in(rooms.folder + "/" + names::RoomLibraryFile, std::ios::binary);
            const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                                 std::istreambuf_iterator<char>());
            produced = benchsupport::Gunzip(file, out);
            benchmark::DoNotOptimize(out.data());
        });
        return produced == rooms.inflated.size();
    });
}

void LoadVersusMemcpy(benchmark::State& state) {
    const RoomFile& rooms = TheFile();
    std::vector<std::uint8_t> out(rooms.inflated.size());
    LoadAgainst(state, MemcpyGoal, [&](benchsupport::PairedTimer& timer) {
        timer.Anchor([&] {
            std::memcpy(out.data(), rooms.inflated.data(), out.size());
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        });
        return true;
    });
}

BENCHMARK(LoadVersusGunzip)->Name("RoomLibraryLoad/vs-zlib-gunzip")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadVersusMemcpy)->Name("RoomLibraryLoad/vs-memcpy")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("room file %d templates, %zu bytes inflated, %zu bytes in the file\n",
                TemplatesPerBucket * game::RoomLibrary::BucketCount, TheFile().inflated.size(), TheFile().file.size());
    benchsupport::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(TheFile().folder, error);
    return 0;
}
