/*
 * Checks that the parts of a featured actor's record agree with each other and with the weapon and
 * effect counts passed in. For each record it tests the keys of its own clips and of its parts'
 * clips, then the shape of the track tables, then the numbers of mounted weapons and emitters. The
 * track tables are measured against the record's own clips alone. Problems are appended to one
 * list and nothing stops at the first, so a record can add several lines.
 */
#include <string>

#include "tools/contentgen/DataValidator.h"

namespace contentgen {
namespace {

// Works for any key type with a Frame. In a clip of 30 frames, keys at 0, 10 and 29 pass; a key at
// 30, or two keys at 10, fail. An empty list passes for any length, while a clip of length 0 can't
// hold a single key.
template <typename Key>
bool KeysRiseBelowTheEnd(const std::vector<Key>& keys, std::int32_t lengthFrames) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].Frame < 0 || keys[k].Frame >= lengthFrames || (k > 0 && keys[k].Frame <= keys[k - 1].Frame)) {
            return false;
        }
    }
    return true;
}

void CheckClips(const std::vector<game::SubRecordA>& clips, const std::string& owner,
                std::vector<std::string>& problems) {
    for (std::size_t c = 0; c < clips.size(); ++c) {
        const game::SubRecordA& clip = clips[c];
        // The three key lists share one message, so a clip adds at most one line however many of
        // its lists fail.
        if (!KeysRiseBelowTheEnd(clip.PositionKeys, clip.LengthFrames) ||
            !KeysRiseBelowTheEnd(clip.AngleKeys, clip.LengthFrames) ||
            !KeysRiseBelowTheEnd(clip.FrameKeys, clip.LengthFrames)) {
            problems.push_back(owner + " clip " + std::to_string(c) + " has keys that do not rise below its length of " +
                               std::to_string(clip.LengthFrames) + " frames");
        }
    }
}

// The outer size is the clip and the inner size the element, so a table for 4 clips and 2 weapons
// needs 4 rows of 2 tracks.
void CheckRows(const std::vector<std::vector<game::EventTrack>>& table, std::size_t clips, std::size_t tracks,
               const std::string& what, std::vector<std::string>& problems) {
    if (table.size() != clips) {
        problems.push_back(what + " has " + std::to_string(table.size()) + " rows for " + std::to_string(clips) +
                           " clips");
        // With the wrong number of rows, a row can't be matched to a clip, so the widths aren't
        // looked at.
        return;
    }
    for (std::size_t c = 0; c < table.size(); ++c) {
        if (table[c].size() != tracks) {
            problems.push_back(what + " row " + std::to_string(c) + " has " + std::to_string(table[c].size()) +
                               " tracks for " + std::to_string(tracks) + " elements");
        }
    }
}

}  // namespace

std::vector<std::string> DataValidator::CheckFeatured(const game::TemplateADatabase& templatesA,
                                                      std::int32_t weaponCount, std::int32_t effectCount) {
    std::vector<std::string> problems;
    for (std::int32_t i = 0; i < templatesA.Count(); ++i) {
        const game::TemplateA& record = templatesA.Get(i);
        const std::string name = "featured actor template " + std::to_string(i);
        // This list is separate from Clips, so a record may have clips and still fail here.
        if (record.RegularClips.empty()) {
            problems.push_back(name + " has no regular clip");
        }
        CheckClips(record.Clips, name, problems);
        for (const game::TemplateTreeNode* part : record.AllParts) {
            CheckClips(part->Clips, name + " part \"" + part->Name + "\"", problems);
        }
        const std::size_t clips = record.Clips.size();
        // Each table is paired with the list whose elements its tracks switch; a new element in
        // one of these lists needs a new track in every row of its table.
        CheckRows(record.WeaponTracks, clips, record.AllWeapons.size(), name + " weapon track table", problems);
        CheckRows(record.BurstTracks, clips, record.AllBursts.size(), name + " emitter track table", problems);
        CheckRows(record.SightTracks, clips, record.AllSightPoints.size(), name + " sight track table", problems);
        CheckRows(record.CueTracks, clips, record.Cues.size(), name + " cue track table", problems);
        // Telegraphs have one track per clip rather than a row of tracks, so only the outer size
        // is compared.
        if (record.TelegraphTracks.size() != clips) {
            problems.push_back(name + " has " + std::to_string(record.TelegraphTracks.size()) +
                               " telegraph tracks for " + std::to_string(clips) + " clips");
        }
        for (const game::Weapon* weapon : record.AllWeapons) {
            if (weapon->TemplateId() >= weaponCount) {
                problems.push_back(name + " mounts weapon template " + std::to_string(weapon->TemplateId()) + " of " +
                                   std::to_string(weaponCount));
            }
        }
        for (const game::EffectEmitter* burst : record.AllBursts) {
            // An emitter has no value for "none": a negative type is reported too, where
            // CheckRegular lets a negative effect id pass.
            if (burst->type < 0 || burst->type >= effectCount) {
                problems.push_back(name + " emits effect " + std::to_string(burst->type) + " of " +
                                   std::to_string(effectCount));
            }
        }
    }
    return problems;
}

}  // namespace contentgen
