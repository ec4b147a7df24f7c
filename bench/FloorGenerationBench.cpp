// A new floor per generated level: the layout grid grown (BuildGrid) and the floor's rooms created
// from a full room library (GenerateFloor), as a floor start runs them, against the 1/60 s frame
// budget. The floor is made while the loading transition covers the screen, so it must vanish inside
// one frame; each row prints how many floors fit in a frame (ratio) and its goal.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/base/BinaryReader.h"
#include "game/data/TemplateBDatabase.h"
#include "game/floors/FloorLayoutGenerator.h"
#include "game/floors/Room.h"
#include "game/floors/RoomLibrary.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "tools/writers/DataFileWriter.h"
#include "tools/writers/RoomFileWriter.h"

namespace {

using testsupport::RoomFileWriter;
using testsupport::RoomRecordBuilder;

// Goal: at least ten floors per frame (the Debug build with sanitizers makes four to five; the largest
// floors, levels 3, 6 and 7, are the slowest).
constexpr double FloorsPerFrameGoal = 10.0;
constexpr std::int32_t RoomCount = 14;
constexpr std::int32_t OrdinaryTemplates = 24;
constexpr std::int32_t TargetCounts[] = {1, 1, 1, 2, 1, 2, 3, 1};

game::SpriteAnimationDefinition Decoration(std::int32_t id, std::int32_t width) {
    game::SpriteAnimationDefinition d;
    d.id = id;
    d.frameCount = 4;
    d.width = width;
    d.height = 1;
    d.frameTime = 0.1f;
    return d;
}

// A template of the usual size: walls, doors, a ledge, nine encounter slots over waves 0-8, two
// waiting actors and three room objects.
RoomRecordBuilder Template(std::int32_t level, std::int32_t index, std::int32_t kind, std::int32_t doors) {
    RoomRecordBuilder room(level, index % 24);
    room.Walls().Doors(doors).Kind(kind).TileRow(18, 4, 37, RoomRecordBuilder::PlatformTile);
    if (kind == 8) {
        room.Chest({9, 12});
    }
    for (std::int32_t wave = 0; wave <= 8; ++wave) {
        room.Spawn(RoomRecordBuilder::Group::SlotsA, {kind == 2 && wave == 0 ? 2 : wave % 2, wave % 4,
                                                      40.0f + 24.0f * static_cast<float>(wave), 200.0f, wave, 0.0f});
    }
    room.Spawn(RoomRecordBuilder::Group::C, {0, 1, 100.0f, 60.0f, 0, 0.0f});
    room.Spawn(RoomRecordBuilder::Group::C, {1, 2, 220.0f, 60.0f, 1, 0.0f});
    room.Object(Decoration(3 * index, 1), {3, 3}, 0)
        .Object(Decoration(3 * index + 1, 2), {8, 5}, 16)
        .Object(Decoration(3 * index + 2, 3), {14, 9}, 32);
    return room;
}

void LoadTables() {
    RoomFileWriter::Buckets buckets;
    for (std::int32_t level = 0; level < 8; ++level) {
        auto& bucket = buckets[static_cast<std::size_t>(level)];
        if (level == 1 || level == 4) {
            for (const std::int32_t doors : {2, 3, 5, 10, 5, 12, 9, 3, 2}) {
                bucket.push_back(Template(level, static_cast<std::int32_t>(bucket.size()), 0, doors));
            }
            continue;
        }
        for (std::int32_t i = 0; i < OrdinaryTemplates; ++i) {
            bucket.push_back(Template(level, i, 0, i == 0 ? 15 : 1 + i % 15));
        }
        for (const std::int32_t kind : {1, 2, 2, 2, 3, 3, 4, 5, 5, 5, 6, 8, 10}) {
            bucket.push_back(Template(level, static_cast<std::int32_t>(bucket.size()), kind, 15));
        }
    }
    const std::vector<std::uint8_t> rooms = RoomFileWriter::Payload(buckets);
    fw::BinaryReader roomReader(rooms);
    game::RoomLibrary::Instance().Read(roomReader);

    testsupport::DataFileWriter actors;
    for (std::int32_t group = 0; group < 3; ++group) {
        actors.List(4);
        for (std::int32_t i = 0; i < 4; ++i) {
            actors.Fields().WriteBoolean(false);
        }
    }
    game::TemplateBDatabase& database = game::TemplateBDatabase::Instance();
    database.SetRecordReader([](game::TemplateB& record, fw::BinaryReader& reader, std::int32_t index) {
        record.RecordId = index;
        record.InterfaceFlag = reader.ReadBoolean();
    });
    fw::BinaryReader actorReader(actors.Payload());
    database.Read(actorReader);
    // Actors are made by their classes once those are room actors; the floor's own work is measured.
    game::Room::SetActorMakers([](const game::TemplateB&, float, float) { return nullptr; },
                               [](const game::TemplateA&) { return nullptr; });
}

void BM_NewFloor(benchmark::State& state) {
    static const bool loaded = (LoadTables(), true);
    (void)loaded;
    const auto level = static_cast<std::int32_t>(state.range(0));
    game::PlayerProfile& profile = game::PlayerProfile::Instance();
    profile.ResetToDefaults();
    profile.GameMode = level;
    game::FloorLayoutGenerator& generator = game::FloorLayoutGenerator::Instance();
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    std::int32_t rooms = 0;
    for (auto _ : state) {
        profile.RunMarkers.assign(4, false);
        timer.Ours([&] {
            const auto grid = generator.BuildGrid(level, RoomCount, TargetCounts[level], true, true);
            benchmark::DoNotOptimize(grid.Width());
            const auto floor = generator.GenerateFloor(level, RoomCount, TargetCounts[level]);
            rooms = floor.Width() * floor.Height();
            benchmark::DoNotOptimize(rooms);
        });
    }
    timer.ReportOfFrameBudget(state, FloorsPerFrameGoal);
}
BENCHMARK(BM_NewFloor)->Name("NewFloor/vs-frame-budget")->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchsupport::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
