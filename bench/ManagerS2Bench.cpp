// One fixed step of the actor manager with a featured actor of a deep part tree (48 parts, each
// evaluating its clip's position, angle and frame tracks and its transform, four sight points testing
// their lines to the player through a walled room) and all 30 spawn markers in use, against the
// 1/60 s frame budget: ratio = how many such steps fit in one frame. The actor keeps playing, choosing
// and travelling to its clips from step to step; the markers that ran out (their actors join the list
// and leave it again) are re-armed untimed before each step. Goal: at least 20 steps in a frame, so
// that the actors of a worst-case room stay well inside its quarter of the frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/PairedRatio.h"
#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "game/data/ManagerS2.h"
#include "game/data/TemplateA.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/world/Player.h"
#include "tools/harness/TestRoomActor.h"
#include "tools/writers/TemplateAWriter.h"

namespace {

constexpr float Step = 1.0f / 60.0f;
constexpr double GoalStepsPerFrame = 20.0;
constexpr std::int32_t ClipCount = 4;
constexpr std::int32_t ChainDepth = 12;

game::SubRecordA Clip(std::int32_t length, float phase) {
    game::SubRecordA clip;
    clip.LengthFrames = length;
    for (std::int32_t k = 0; k < 3; ++k) {
        const std::int32_t frame = k * length / 3;
        game::SubRecordD& position = clip.PositionKeys.emplace_back();
        position.Frame = frame;
        position.Position = {static_cast<float>(k) * 6.0f + phase, static_cast<float>(k % 2) * 4.0f};
        position.OutHandle = k == 1 ? fw::Vec2f(3.0f, -5.0f) : fw::Vec2f::Zero;
        position.EaseFamily = 1 + (k + static_cast<std::int32_t>(phase)) % 11;
        position.EaseDirection = k % 3;
        game::SubRecordB& angle = clip.AngleKeys.emplace_back();
        angle.Frame = frame;
        angle.Value = 0.2f * static_cast<float>(k) - phase * 0.01f;
        angle.EaseFamily = 5;
        angle.EaseDirection = 2;
        game::SubRecordC& sprite = clip.FrameKeys.emplace_back();
        sprite.Frame = frame;
        sprite.Value = k * 2;
        sprite.EaseFamily = 1;
    }
    return clip;
}

std::unique_ptr<game::TemplateTreeNode> Part(float phase) {
    auto part = std::make_unique<game::TemplateTreeNode>();
    part->Name = "segment";
    part->SourceRect = {0, 0, 16, 16};
    part->LocalOffset = {10.0f, 0.0f};
    part->DrawOrder = static_cast<std::int32_t>(phase) % 5;
    for (std::int32_t c = 0; c < ClipCount; ++c) {
        part->Clips.push_back(Clip(24 + 6 * c, phase));
    }
    return part;
}

// A chain of depth nodes, each with one leaf beside the next link.
std::unique_ptr<game::TemplateTreeNode> Chain(std::int32_t depth, float phase) {
    auto node = Part(phase);
    if (depth > 1) {
        node->Children.push_back(Part(phase + 0.5f));
        node->Children.push_back(Chain(depth - 1, phase + 1.0f));
    } else {
        node->Children.push_back(Part(phase + 0.5f));
    }
    return node;
}

// Two roots of 24 parts each; clip 0 starts, clips 1 to 3 are regular and travel with clip 0, and
// four sight points stay on through every clip.
std::shared_ptr<game::TemplateA> DeepActor() {
    game::TemplateA record;
    record.Name = "colossus";
    record.MaxHealth1 = 500;
    record.StartClip = 0;
    record.BodyBox = game::CollisionBox(-12.0f, -12.0f, 24.0f, 24.0f);
    record.Parts.push_back(Chain(ChainDepth, 0.0f));
    record.Parts.push_back(Chain(ChainDepth, 3.0f));
    for (std::int32_t c = 0; c < ClipCount; ++c) {
        game::SubRecordA clip = Clip(30 + 10 * c, static_cast<float>(c));
        clip.ApproachMode = c == 2 ? 5 : 0;
        clip.ApproachSpeed = 120;
        clip.FollowAxes = 3;
        clip.FollowTime = 0.5f;
        record.Clips.push_back(std::move(clip));
        record.TargetAreas.push_back({fw::IntRect{40, 40, 60, 60}, fw::IntRect{220, 120, 60, 60}});
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        record.SightPointsA.emplace_back("eye", static_cast<float>(i * 4 - 6), -4.0f, 6.0f, 0, true);
    }
    for (std::int32_t c = 0; c < ClipCount; ++c) {
        std::vector<game::EventTrack>& row = record.SightTracks.emplace_back();
        for (std::int32_t i = 0; i < 4; ++i) {
            game::EventTrack& track = row.emplace_back();
            track.KeyFrames = {0};
            track.KeyValues = {game::EventTrack::On};
        }
    }
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    testsupport::TemplateAWriter::Write(writer, record);
    fw::BinaryReader reader(bytes);
    game::TemplateA prototype;
    prototype.Read(reader, 0);
    return prototype.Clone();
}

game::Room WalledRoom() {
    game::Room room(2, 0, 0);
    for (std::int32_t y = 0; y < game::Room::TileRows; ++y) {
        for (std::int32_t x = 0; x < game::Room::TileColumns; ++x) {
            const bool wall = x < 1 || y < 1 || x >= game::Room::TileColumns - 1 || y >= game::Room::TileRows - 1;
            const bool pillar = (x % 12 == 6) && (y % 10 < 4);
            room.SetTile(x, y, wall || pillar ? 32 : 0);
        }
    }
    return room;
}

void BM_ManagerStepWithDeepFeaturedActor(benchmark::State& state) {
    game::PlayerProfile& profile = game::PlayerProfile::Instance();
    profile.ResetToDefaults();
    profile.GameMode = 2;
    game::RandomSource::Instance().Generator() = game::TinyMt32Generator(35);
    game::Room room = WalledRoom();
    game::Player player(168.0f, 200.0f);
    game::ManagerS2& manager = game::ManagerS2::Instance();
    manager.BeginRoom(room, false);
    const std::shared_ptr<game::TemplateA> actor = DeepActor();
    if (!manager.AddActor(actor, &room, 0)) {
        state.SkipWithError("the manager refused the featured actor");
        return;
    }
    std::int32_t markerIndex = 0;
    benchsupport::PairedTimer timer(benchsupport::ClockKind::ThreadCpu);
    for (auto _ : state) {
        while (manager.MarkerCount() < game::ManagerS2::MaxMarkers) {
            const float x = 24.0f + static_cast<float>((markerIndex * 37) % 280);
            const float y = 24.0f + static_cast<float>((markerIndex * 53) % 180);
            auto arriving = std::make_shared<game::TestRoomActor>(false);
            arriving->SetPosition({x, y});
            manager.SpawnMarker(arriving, {x, y});
            ++markerIndex;
        }
        timer.Ours([&] { manager.Update(room, player, Step); });
        benchmark::DoNotOptimize(actor->Position);
    }
    manager.ClearActors();
    manager.ClearMarkers();
    timer.ReportOfFrameBudget(state, GoalStepsPerFrame);
    state.counters["parts"] = static_cast<double>(actor->AllParts.size());
}
BENCHMARK(BM_ManagerStepWithDeepFeaturedActor);

}  // namespace
