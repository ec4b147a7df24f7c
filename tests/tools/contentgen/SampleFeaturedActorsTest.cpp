/*
 * Takes the sample records through a round trip: Build makes them, Payload turns them into bytes,
 * TemplateADatabase reads those back and DataValidator::CheckFeatured lists the problems. One test
 * expects an empty list, and the next spoils a single record in one way per case and expects
 * exactly one message. A record with an unknown weapon does not reach the check, since reading it
 * throws. The last test compares the part rectangles with the painter's tables and samples the
 * painted sheet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "game/data/TemplateADatabase.h"
#include "tools/contentgen/DataValidator.h"
#include "tools/contentgen/SampleFeaturedActors.h"
#include "tools/contentgen/SheetPainter.h"

namespace contentgen {
namespace {

using Records = std::vector<std::unique_ptr<game::TemplateA>>;

// Goes through the serialised form, so the writer and the reader are tested against each other. An
// exception from the read passes to the caller.
void ReadInto(game::TemplateADatabase& database, const Records& records) {
    const std::vector<std::uint8_t> payload = SampleFeaturedActors::Payload(records);
    fw::BinaryReader reader(payload);
    database.Read(reader);
}

// An empty result means that the records passed. If the read throws, the check never runs, and the
// weapon test relies on that.
std::vector<std::string> Problems(const Records& records) {
    game::TemplateADatabase database;
    ReadInto(database, records);
    return DataValidator::CheckFeatured(database, 0, 0);
}

TEST(SampleFeaturedActors, TheRecordsLoadAndPassTheChecks) {
    game::TemplateADatabase database;
    ReadInto(database, SampleFeaturedActors::Build());
    ASSERT_EQ(database.Count(), SampleFeaturedActors::Count);
    std::vector<std::int32_t> categories;
    for (std::int32_t i = 0; i < database.Count(); ++i) {
        const game::TemplateA& record = database.Get(i);
        categories.push_back(record.CategoryValue);
        EXPECT_EQ(record.RecordId, i);
        EXPECT_FALSE(record.RegularClips.empty());
        // Must stop the test on failure, because the next line indexes the second part.
        ASSERT_EQ(record.AllParts.size(), 2u);
        EXPECT_EQ(record.AllParts[1]->Depth, 1) << "a root part with a child";
        for (const game::TemplateTreeNode* part : record.AllParts) {
            EXPECT_EQ(part->SheetIndex, record.SpriteSheet);
        }
    }
    // Sorting makes the record order irrelevant: each category from 0 to 6 has to occur exactly
    // once.
    std::sort(categories.begin(), categories.end());
    EXPECT_EQ(categories, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(DataValidator::CheckFeatured(database, 0, 0), std::vector<std::string>{});
}

TEST(SampleFeaturedActors, TheCheckRefusesWhatTheBehaviourCannotPlay) {
    struct Case {
        const char* problem;
        void (*spoil)(game::TemplateA&);
    };
    // Each case makes one change and gives the full message it must cause. For example, a key
    // moved to frame 20 of a 20-frame clip is refused because 19 is the last frame below the
    // length, and a fifth telegraph track no longer matches four clips.
    const std::vector<Case> cases = {
        {"featured actor template 0 has no regular clip", [](game::TemplateA& r) { r.Clips[1].LinkValue = -1; }},
        {"featured actor template 0 clip 1 has keys that do not rise below its length of 40 frames",
         [](game::TemplateA& r) { std::swap(r.Clips[1].AngleKeys[0].Frame, r.Clips[1].AngleKeys[1].Frame); }},
        {"featured actor template 0 part \"arm\" clip 0 has keys that do not rise below its length of 20 frames",
         [](game::TemplateA& r) { r.Parts[0]->Children[0]->Clips[0].FrameKeys[0].Frame = 20; }},
        {"featured actor template 0 sight track table row 2 has 1 tracks for 2 elements",
         [](game::TemplateA& r) { r.SightTracks[2].pop_back(); }},
        {"featured actor template 0 cue track table has 3 rows for 4 clips", [](game::TemplateA& r) { r.CueTracks.pop_back(); }},
        {"featured actor template 0 has 5 telegraph tracks for 4 clips",
         [](game::TemplateA& r) { r.TelegraphTracks.emplace_back(); }},
    };
    for (const Case& c : cases) {
        Records records = SampleFeaturedActors::Build();
        // Fresh records for every case keep one case's damage out of the next. Only the first is
        // kept, which is why the messages name template 0.
        records.resize(1);
        c.spoil(*records[0]);
        // Comparing the whole list also fails a case whose damage sets off a second message.
        EXPECT_EQ(Problems(records), std::vector<std::string>{c.problem});
    }
}

TEST(SampleFeaturedActors, ARecordMountingAWeaponTheTableLacksDoesNotRead) {
    Records records = SampleFeaturedActors::Build();
    records.resize(1);
    records[0]->Weapons.push_back(game::WeaponMount{0, "gun", {}, 0.0f, nullptr});
    // Every row gets an entry to go with the new mount, so the track rows do not fall short of the
    // weapon count.
    for (auto& row : records[0]->WeaponTracks) {
        row.emplace_back();
    }
    EXPECT_THROW(Problems(records), fw::IndexOutOfRangeError) << "the weapon table is empty";
}

TEST(SampleFeaturedActors, ThePainterOutlinesEachPartOnItsSheet) {
    for (std::int32_t sheet = 0; sheet < 7; ++sheet) {
        const std::vector<SheetPainter::Table> tables = SheetPainter::TablesFor(4, sheet);
        const auto parts = std::find_if(tables.begin(), tables.end(),
                                        [](const SheetPainter::Table& t) { return t.name == "featured parts"; });
        ASSERT_NE(parts, tables.end()) << sheet;
        EXPECT_EQ(parts->rects, SampleFeaturedActors::PartRects(sheet));
        EXPECT_EQ(parts->rects.size(), 2u) << "one record per sheet: its body and arm";
    }
    const std::vector<std::uint8_t> pixels = SheetPainter::Paint(4, 0);
    const fw::IntRect body = SampleFeaturedActors::PartRects(0)[0];
    // The body's top left pixel lies on the outline, so its alpha byte, three past this offset,
    // must not be zero.
    const std::size_t corner = (static_cast<std::size_t>(body.Y) * SheetPainter::SheetSize + body.X) * 4;
    EXPECT_NE(pixels[corner + 3], 0) << "the outline is painted";
}

}  // namespace
}  // namespace contentgen
