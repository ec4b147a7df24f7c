// Seeds of the featured actor harness: tables written by the content tools' writer, from an empty
// record to one with a nested part tree, clips on every track, track tables and threshold tables.
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/seeds/SeedSet.h"
#include "game/data/TemplateA.h"
#include "tools/writers/TemplateAWriter.h"

namespace {

// Builds three tables of increasing depth: no records, one default record, and a filled record
// followed by a default one. Clip, Part and Track make the repeated pieces, and the harness body
// joins them into the filled record, whose track rows and threshold tables refer to its clips by
// position. The records stay alive in the body because the table writer is given their addresses.
game::SubRecordA Clip(std::int32_t length) {
    game::SubRecordA clip;
    clip.LengthFrames = length;
    // Integer division puts the second key halfway: frames 0 and 10 for length 20, 0 and 5 for
    // length 10. A length of 0 or 1 would give two keys on frame 0.
    for (std::int32_t frame : {0, length / 2}) {
        game::SubRecordB& angle = clip.AngleKeys.emplace_back();
        angle.Frame = frame;
        angle.Value = 0.5f;
        angle.EaseFamily = 4;
        angle.EaseDirection = 2;
        game::SubRecordD& position = clip.PositionKeys.emplace_back();
        position.Frame = frame;
        position.Position = {static_cast<float>(frame), 4.0f};
        position.OutHandle = {0.0f, static_cast<float>(frame)};
        position.EaseFamily = 1;
        game::SubRecordC& key = clip.FrameKeys.emplace_back();
        key.Frame = frame;
        key.Value = frame;
        key.EaseFamily = 1;
    }
    return clip;
}

std::unique_ptr<game::TemplateTreeNode> Part(std::int32_t depth) {
    auto part = std::make_unique<game::TemplateTreeNode>();
    part->SheetIndex = depth % 7;
    part->SourceRect = {0, 0, 16, 16};
    part->LocalOffset = {4.0f, 0.0f};
    part->DrawOrder = -depth;
    part->SightPointsA.emplace_back("eye", 1.0f, 0.0f, 4.0f, 0, true);
    part->Clips.push_back(Clip(20));
    part->Clips.push_back(Clip(10));
    // Ends the recursion. Starting from depth 0 the parts form a single chain of five, depths 0 to
    // 4, each owned by its parent.
    if (depth < 4) {
        part->Children.push_back(Part(depth + 1));
    }
    return part;
}

game::EventTrack Track() {
    game::EventTrack track;
    // Frames and values are parallel lists: frame 5 has value 0, frame 10 has value 2.
    track.KeyFrames = {0, 5, 10};
    track.KeyValues = {1, 0, 2};
    return track;
}

}  // namespace

FUZZ_SEEDS(TemplateAFuzz) {
    game::TemplateA empty;
    game::TemplateA deep;
    deep.Name = "deep";
    deep.Weapons.push_back(game::WeaponMount{0, "gun", {2.0f, 0.0f}, 0.0f, nullptr});
    deep.Bursts.push_back(game::BurstMount{"smoke", game::EffectEmitter(0, 0.5f, 1, {}, 2.0f, 0.0f, {}, 1, 1, nullptr)});
    deep.SightPointsB.emplace_back("back", 0.0f, 0.0f, 3.0f, 1, false);
    deep.Parts.push_back(Part(0));
    deep.Clips.push_back(Clip(20));
    deep.Clips.push_back(Clip(10));
    deep.StartClip = 0;
    // One row for each of the two clips pushed above; a third clip would need a third pass.
    for (int c = 0; c < 2; ++c) {
        deep.WeaponTracks.push_back({Track()});
        deep.BurstTracks.push_back({Track()});
        deep.SightTracks.push_back({Track(), Track()});
        deep.CueTracks.push_back({Track()});
        deep.TelegraphTracks.push_back(Track());
        deep.TargetAreas.push_back({fw::IntRect{10, 10, 50, 50}, fw::IntRect{}});
    }
    game::TemplateValueTable table;
    table.HealthThreshold = 50.0f;
    // The four lists run in parallel, and these numbers index deep.Clips, so they must stay below
    // 2.
    table.ClipNumbers = {0, 1};
    table.Weights = {1.0f, 1.0f};
    table.ChainLengths = {1, 0};
    table.RepeatValues = {0, 2};
    deep.ThresholdTable1 = {table};
    deep.ThresholdTable2 = {table};
    deep.Cues.emplace_back(30, "hum");

    seeds.Add("empty", testsupport::TemplateAWriter::Table({}));
    seeds.Add("bare", testsupport::TemplateAWriter::Table({&empty}));
    // The default record comes second, so a reader that stops too early or too late in the deep
    // one misreads what follows.
    seeds.Add("deep", testsupport::TemplateAWriter::Table({&deep, &empty}));
}
