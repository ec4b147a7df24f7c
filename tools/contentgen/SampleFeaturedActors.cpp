/*
 * Builds the sample featured actors in memory, serialises them and reports which sheet rectangles
 * they use. Each record refers to its clips by number, so the clip constants, the order in
 * AddClips and the per-clip track rows have to agree. PartRects builds the records afresh and
 * walks their part trees, so the painted art follows the same rectangles as the written data.
 */
#include "tools/contentgen/SampleFeaturedActors.h"

#include <string>

#include "tools/writers/TemplateAWriter.h"

namespace contentgen {
namespace {

// Positions in the list that AddClips fills: reordering the clips there without changing these
// would make a record start, die or be stunned with the wrong clip.
constexpr std::int32_t StartClip = 0;
constexpr std::int32_t RegularClip = 1;
constexpr std::int32_t DyingClip = 2;
constexpr std::int32_t StunClip = 3;
constexpr std::int32_t ClipCount = 4;
constexpr std::int32_t LinearEase = 1;
constexpr std::int32_t SineEase = 11;
constexpr std::int32_t InOut = 2;

constexpr fw::IntRect BodyRect{32, 32, 48, 48};
constexpr fw::IntRect ArmRect{96, 32, 16, 32};

// Keys at rising frames below the clip's length: a sway of the angle, a drift of the position and
// frame 0 throughout.
game::SubRecordA Clip(const std::string& name, std::int32_t lengthFrames, std::int32_t linkValue, float sway,
                      fw::Vec2f drift) {
    game::SubRecordA clip;
    clip.Name = name;
    clip.LengthFrames = lengthFrames;
    clip.LinkValue = linkValue;
    clip.ApproachSpeed = 48;
    // The second key sits at half the length and carries the full amount. A 40-frame clip with
    // sway 0.1 and drift 24 has angle 0 and offset 0 at frame 0, then 0.1 and 24 at frame 20.
    for (const auto& [frame, share] : {std::pair{0, 0.0f}, std::pair{lengthFrames / 2, 1.0f}}) {
        game::SubRecordB& angle = clip.AngleKeys.emplace_back();
        angle.Frame = frame;
        angle.Value = sway * share;
        angle.EaseFamily = SineEase;
        angle.EaseDirection = InOut;
        game::SubRecordD& position = clip.PositionKeys.emplace_back();
        position.Frame = frame;
        position.Position = drift * share;
        position.EaseFamily = LinearEase;
    }
    game::SubRecordC& frame = clip.FrameKeys.emplace_back();
    frame.EaseFamily = LinearEase;
    return clip;
}

// The record and both its parts get the same four clips with the same lengths, so one clip number
// fits all three lists. Only the sway differs: 0.1 for the body gives 0.2 when dying, 0.6 for the
// arm gives 1.2.
void AddClips(std::vector<game::SubRecordA>& clips, float sway) {
    clips.push_back(Clip("intro", 20, 0, 0.0f, {0.0f, 0.0f}));
    clips.push_back(Clip("sway", 40, 0, sway, {24.0f, 0.0f}));
    clips.push_back(Clip("dying", 30, -1, sway * 2.0f, {0.0f, 8.0f}));
    clips.push_back(Clip("stunned", 20, -1, 0.0f, {0.0f, 0.0f}));
}

// Frames and values pair up by position, so both lists need the same length; two empty lists make
// a track without keys.
game::EventTrack Track(std::vector<std::int32_t> frames, std::vector<std::int32_t> values) {
    game::EventTrack track;
    track.KeyFrames = std::move(frames);
    track.KeyValues = std::move(values);
    return track;
}

std::unique_ptr<game::TemplateA> Record(std::int32_t i) {
    auto r = std::make_unique<game::TemplateA>();
    r->Name = "featured " + std::to_string(i);
    // The remainder keeps the sheet number in range even if there are more records than sheets.
    r->SpriteSheet = i % game::TemplateTreeNode::SheetCount;
    r->CategoryValue = i;
    // Icons lie side by side in the top 16 rows: record 6 takes x 96 to 112, clear of the body and
    // arm art that starts at y 32.
    r->IconRect = {i * 16, 0, 16, 16};
    r->Extent1 = {24.0f, 24.0f};
    r->Extent2 = {28.0f, 24.0f};
    r->DeathDropFrames = 10;
    r->MaxHealth1 = 40 + 10 * i;
    r->MaxHealth2 = 30;
    r->DropAmount = 20;
    r->Material = i % 3;
    r->StunMarkOffset = {0.0f, -28.0f};
    r->GlowOffset = {0.0f, -4.0f};
    r->SightPointsA.emplace_back("core", 0.0f, 0.0f, 12.0f, 0, true);
    r->BodyBox = game::CollisionBox(-16.0f, -16.0f, 32.0f, 32.0f);

    auto body = std::make_unique<game::TemplateTreeNode>();
    body->Name = "body";
    body->SheetIndex = r->SpriteSheet;
    body->SourceRect = BodyRect;
    body->Origin = {24.0f, 24.0f};
    body->DrawOrder = 1;
    AddClips(body->Clips, 0.1f);
    auto arm = std::make_unique<game::TemplateTreeNode>();
    arm->Name = "arm";
    arm->SheetIndex = r->SpriteSheet;
    arm->SourceRect = ArmRect;
    arm->Origin = {8.0f, 0.0f};
    arm->LocalOffset = {20.0f, 0.0f};
    arm->SightPointsB.emplace_back("hand", 0.0f, 24.0f, 6.0f, 1, false);
    AddClips(arm->Clips, 0.6f);
    // The arm goes into the body before the body goes into the record, since each move leaves the
    // local pointer null.
    body->Children.push_back(std::move(arm));
    r->Parts.push_back(std::move(body));

    AddClips(r->Clips, 0.0f);
    r->StartClip = StartClip;
    r->DyingClip = DyingClip;
    r->StunClip1 = StunClip;
    r->StunClip2 = StunClip;
    r->Cues.emplace_back(22 + i, "presence");
    r->HitSound = 23;
    // Every per-clip list gets one row per pass, so row c belongs to clip c. Weapon and burst rows
    // stay empty, and only the regular clip has keys in its cue and telegraph tracks, at frames 0,
    // 8 and 30, all within its 40 frames.
    for (std::int32_t c = 0; c < ClipCount; ++c) {
        r->WeaponTracks.emplace_back();
        r->BurstTracks.emplace_back();
        // The body's point and the arm's.
        r->SightTracks.push_back({Track({0}, {game::EventTrack::On}), Track({0, 10}, {game::EventTrack::Off, game::EventTrack::On})});
        r->CueTracks.push_back({c == RegularClip ? Track({0, 30}, {game::EventTrack::On, game::EventTrack::Off})
                                                 : Track({}, {})});
        r->TelegraphTracks.push_back(c == RegularClip ? Track({0, 8}, {game::EventTrack::On, game::EventTrack::Off})
                                                      : Track({}, {}));
        r->TargetAreas.push_back({fw::IntRect{48, 48, 240, 144}});
    }
    game::TemplateValueTable full;
    full.HealthThreshold = 100.0f;
    full.ClipNumbers = {RegularClip};
    full.Weights = {1.0f};
    full.ChainLengths = {0};
    full.RepeatValues = {1};
    // Copied from the full table, so only the threshold and the repeat value differ; the clip,
    // weight and chain lists stay one entry long in both.
    game::TemplateValueTable half = full;
    half.HealthThreshold = 50.0f;
    half.RepeatValues = {2};
    r->ThresholdTable1 = {full, half};
    r->ThresholdTable2 = {full};
    return r;
}

}  // namespace

std::vector<std::unique_ptr<game::TemplateA>> SampleFeaturedActors::Build() {
    std::vector<std::unique_ptr<game::TemplateA>> records;
    for (std::int32_t i = 0; i < Count; ++i) {
        records.push_back(Record(i));
    }
    return records;
}

// The pointer list only borrows the records, which the caller keeps alive during the call.
std::vector<std::uint8_t> SampleFeaturedActors::Payload(const std::vector<std::unique_ptr<game::TemplateA>>& records) {
    std::vector<const game::TemplateA*> list;
    for (const auto& record : records) {
        list.push_back(record.get());
    }
    return testsupport::TemplateAWriter::Table(list);
}

std::vector<fw::IntRect> SampleFeaturedActors::PartRects(std::int32_t index) {
    std::vector<fw::IntRect> rects;
    // A lambda cannot name itself, so it receives itself as the first argument to descend into the
    // children. A part's own rectangle comes before those of its children.
    const auto collect = [&](const auto& self, const game::TemplateTreeNode& part) -> void {
        if (part.SheetIndex == index) {
            rects.push_back(part.SourceRect);
        }
        for (const auto& child : part.Children) {
            self(self, *child);
        }
    };
    // The temporary list that Build returns lives until the loop ends, and the rectangles are
    // copied out of it before then.
    for (const auto& record : Build()) {
        for (const auto& part : record->Parts) {
            collect(collect, *part);
        }
    }
    return rects;
}

}  // namespace contentgen
