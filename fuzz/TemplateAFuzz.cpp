// Featured actor tables from arbitrary bytes taken as the inflated featured actor file, read into the
// game's own database: parts nested up to the depth limit, clips with their three key rings, event
// tracks, target areas, threshold tables and cues. Every failure must be one of the framework's
// errors and nothing may allocate by a count the bytes do not back. A table that reads must write
// back to bytes that read to the same bytes again; each record then clones, and the clone plays
// each of its clips a few steps through its part tree, with its event tracks and part frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/data/TemplateA.h"
#include "game/data/TemplateADatabase.h"
#include "tools/writers/TemplateAWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Written(const game::TemplateADatabase& database) {
    std::vector<const game::TemplateA*> records;
    for (std::int32_t i = 0; i < database.Count(); ++i) {
        records.push_back(&database.Get(i));
    }
    return testsupport::TemplateAWriter::Table(records);
}

void Play(game::TemplateA& actor) {
    const auto clipCount = static_cast<std::int32_t>(actor.Clips.size());
    for (std::int32_t c = -1; c <= clipCount; ++c) {
        for (const auto& part : actor.Parts) {
            part->PlayClip(c);
        }
        if (c >= 0 && c < clipCount) {
            game::SubRecordA& clip = actor.Clips[static_cast<std::size_t>(c)];
            clip.Begin(0);
            for (int step = 0; step < 4; ++step) {
                clip.Update(0.3f);
                clip.CurrentFrame();
            }
            clip.StartPosition();
            clip.EndPosition();
        }
        for (const auto& part : actor.Parts) {
            for (int step = 0; step < 3; ++step) {
                part->UpdateClips(0.3f);
                part->UpdateTransform({168.0f, 120.0f}, 0.5f);
            }
        }
        for (game::TemplateTreeNode* part : actor.AllParts) {
            part->FrameSource(64, part->Frame, 2);
        }
        for (auto* table : {&actor.WeaponTracks, &actor.BurstTracks, &actor.SightTracks, &actor.CueTracks}) {
            for (std::vector<game::EventTrack>& row : *table) {
                for (game::EventTrack& track : row) {
                    track.Reset(c);
                    track.Evaluate(0.3f, 20, false);
                    track.Evaluate(0.3f, 20, true);
                    track.FirstValue();
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::TemplateADatabase database;
    try {
        fw::BinaryReader reader(std::span<const std::uint8_t>(data, size));
        database.Read(reader);
    } catch (const fw::Error&) {
        return 0;
    }

    const Bytes once = Written(database);
    {
        game::TemplateADatabase again;
        fw::BinaryReader reader(once);
        again.Read(reader);
        if (Written(again) != once) {
            std::abort();
        }
    }

    for (std::int32_t i = 0; i < database.Count(); ++i) {
        const std::shared_ptr<game::TemplateA> actor = database.Get(i).Clone();
        Play(*actor);
    }
    return 0;
}
