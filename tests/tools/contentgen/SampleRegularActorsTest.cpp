/*
 * Builds the sample regular actors and checks them from three directions: field by field together
 * with the validator, with one record spoiled to see that the validator reports it, and against
 * the rectangles the sheet painter outlines. The first two tests pass the groups through their
 * byte form into the game's database, while the painter test works on the built records directly.
 * Weapon and effect counts given to the builder are given to the validator as well, because it
 * judges ids against those counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/data/TemplateBDatabase.h"
#include "tools/contentgen/DataValidator.h"
#include "tools/contentgen/SampleRegularActors.h"
#include "tools/contentgen/SheetPainter.h"

namespace contentgen {
namespace {

// Valid weapon ids are 0 to 20 under this count, so 21 is the first that the validator must
// refuse.
constexpr std::int32_t Weapons = 21;

void ReadInto(game::TemplateBDatabase& database, const SampleRegularActors::Groups& groups) {
    const std::vector<std::uint8_t> payload = SampleRegularActors::Payload(groups);
    fw::BinaryReader reader(payload);
    database.Read(reader);
}

TEST(SampleRegularActors, TheRecordsLoadInThreeGroupsAndPassTheChecks) {
    for (const std::int32_t effects : {0, 5}) {
        game::TemplateBDatabase database;
        ReadInto(database, SampleRegularActors::Build(Weapons, effects));
        for (std::int32_t g = 0; g < SampleRegularActors::GroupCount; ++g) {
            ASSERT_EQ(database.Count(g), SampleRegularActors::GroupCounts[static_cast<std::size_t>(g)]);
            std::vector<std::int32_t> categories;
            std::vector<std::int32_t> types;
            for (std::int32_t i = 0; i < database.Count(g); ++i) {
                const game::TemplateB& record = database.Get(g, i);
                EXPECT_EQ(record.GetSizeClass(), g);
                // Widths are 32, 48 and 64 for groups 0, 1 and 2; the spoiling test below relies
                // on 48 to recognise group 1.
                EXPECT_EQ(record.FrameWidth, 32 + 16 * g);
                EXPECT_EQ(record.SpriteSheet, SampleRegularActors::Sheets[static_cast<std::size_t>(i) % 4]);
                for (std::int32_t slot = 0; slot < game::TemplateB::SlotCount; ++slot) {
                    EXPECT_TRUE(record.HasAnimation(slot)) << g << "/" << i << " slot " << slot;
                }
                for (std::int32_t n = 1; n <= game::TemplateB::SoundCount; ++n) {
                    EXPECT_GT(record.Sound(n), 0);
                    EXPECT_LE(record.Sound(n), 757);
                }
                categories.push_back(record.CategoryValue);
                types.push_back(record.BehaviourType);
            }
            // Sorted and compared with 0, 1, 2 and so on, a repeat and a gap both show: 0, 2, 2
            // differs from 0, 1, 2. The order within the group does not matter.
            std::sort(categories.begin(), categories.end());
            std::vector<std::int32_t> expected(categories.size());
            std::iota(expected.begin(), expected.end(), 0);
            EXPECT_EQ(categories, expected) << "category values run 0 up to the group's count";
        }
        EXPECT_EQ(DataValidator::CheckRegular(database, Weapons, effects), std::vector<std::string>{}) << effects;
        // Without weapons the records name none.
        game::TemplateBDatabase unarmed;
        ReadInto(unarmed, SampleRegularActors::Build(0, effects));
        EXPECT_EQ(DataValidator::CheckRegular(unarmed, 0, effects), std::vector<std::string>{});
    }
}

TEST(SampleRegularActors, TheCheckRefusesEmptySlotsRepeatsAndDanglingIds) {
    struct Case {
        std::function<void(game::TemplateB&)> spoil;
        std::string problem;
    };
    // Each case changes one field and expects exactly one message, so a change that set off a
    // second complaint would fail too. The two easing messages also fix the untouched values:
    // family 9 and direction 1 in the built record. Effect 0 is already out of range because the
    // test builds and checks with no effects.
    const std::vector<Case> cases = {
        {[](game::TemplateB& r) { r.Animations->Frames[0].clear(); },
         "regular actor template 1/2 has no frame in animation slot 0"},
        {[](game::TemplateB& r) { r.CategoryValue = 0; }, "regular actor template 1/2 repeats category value 0"},
        {[](game::TemplateB& r) { r.WeaponIdB = Weapons; }, "regular actor template 1/2 names weapon 21 of 21"},
        {[](game::TemplateB& r) { r.AreaEffect = 0; }, "regular actor template 1/2 names effect 0 of 0"},
        {[](game::TemplateB& r) { r.KnockbackEasingFamily = 12; },
         "regular actor template 1/2 eases its knockback by family 12 direction 1, not a known curve"},
        {[](game::TemplateB& r) { r.KnockbackEasingDirection = 3; },
         "regular actor template 1/2 eases its knockback by family 9 direction 3, not a known curve"},
    };
    for (const Case& c : cases) {
        // Read as the game reads them, then spoiled: the game's read itself refuses an empty slot 0.
        game::TemplateBDatabase database([&c](game::TemplateB& r, fw::BinaryReader& reader, std::int32_t index) {
            // Reading comes first: it fills the fields the case then changes, and would overwrite
            // a change made earlier.
            r.Read(reader, index);
            // The index alone does not tell the group, so a width of 48 picks group 1; together
            // they select record 1/2.
            if (index == 2 && r.FrameWidth == 48) {
                c.spoil(r);
            }
        });
        ReadInto(database, SampleRegularActors::Build(Weapons, 0));
        EXPECT_EQ(DataValidator::CheckRegular(database, Weapons, 0), std::vector<std::string>{c.problem});
    }
}

// The pointer leads into the caller's vector and lasts only as long as that does; null means the
// sheet has no such table.
const SheetPainter::Table* RegularTable(const std::vector<SheetPainter::Table>& tables) {
    const auto found = std::find_if(tables.begin(), tables.end(),
                                    [](const SheetPainter::Table& t) { return t.name == "regular actors"; });
    return found == tables.end() ? nullptr : &*found;
}

// Looks for an equal rectangle; one that merely contains the given area does not count.
bool Covers(const std::vector<fw::IntRect>& rects, const fw::IntRect& rect) {
    return std::find(rects.begin(), rects.end(), rect) != rects.end();
}

// Every frame the records draw, with its two flash rows, is outlined on the record's sheet, the entry
// list's frames on the entry sheet, and none of them lies over another table of its sheet.
TEST(SampleRegularActors, ThePainterOutlinesEveryFrameInAFreeArea) {
    const SampleRegularActors::Groups groups = SampleRegularActors::Build(Weapons, 0);
    std::vector<std::int32_t> sheets(SampleRegularActors::Sheets.begin(), SampleRegularActors::Sheets.end());
    sheets.push_back(SampleRegularActors::EntrySheet);
    for (const std::int32_t sheet : sheets) {
        const std::vector<SheetPainter::Table> tables = SheetPainter::TablesFor(3, sheet);
        const SheetPainter::Table* regular = RegularTable(tables);
        ASSERT_NE(regular, nullptr) << sheet;
        for (const fw::IntRect& rect : regular->rects) {
            EXPECT_TRUE(rect.X >= 0 && rect.Y >= 0 && rect.X + rect.Width <= SheetPainter::SheetSize &&
                        rect.Y + rect.Height <= SheetPainter::SheetSize)
                << sheet;
            for (const SheetPainter::Table& other : tables) {
                // The regular table is itself in the list, and its rectangles would intersect
                // themselves; comparing addresses leaves it out.
                if (&other == regular) {
                    continue;
                }
                for (const fw::IntRect& taken : other.rects) {
                    EXPECT_FALSE(rect.Intersects(taken)) << "sheet " << sheet << " table " << other.name;
                }
            }
        }
        for (const auto& group : groups) {
            for (const auto& record : group) {
                for (std::int32_t slot = 0; slot < game::TemplateB::SlotCount && record->SpriteSheet == sheet; ++slot) {
                    for (const fw::IntRect& frame : record->FramesOf(slot)) {
                        for (std::int32_t flash = 0; flash < 3; ++flash) {
                            // The flash rows lie straight below the frame, one frame height apart:
                            // a frame at Y 0 and 32 high is looked up at 0, 32 and 64.
                            EXPECT_TRUE(Covers(regular->rects, {frame.X, frame.Y + flash * frame.Height, frame.Width,
                                                                frame.Height}))
                                << "sheet " << sheet << " slot " << slot << " flash " << flash;
                        }
                    }
                }
                // Asked of every record whatever its own sheet, as the entry frames are all looked
                // up on this one, shifted by the record's display offset.
                if (sheet == SampleRegularActors::EntrySheet) {
                    for (const fw::IntRect& frame : record->GetDisplayFrames()) {
                        EXPECT_TRUE(Covers(regular->rects, {frame.X + record->DisplayOffsetX,
                                                            frame.Y + record->DisplayOffsetY, frame.Width,
                                                            frame.Height}));
                    }
                }
            }
        }
    }
    // The temporary tables are gone after this statement, so the pointer is only compared with
    // null.
    EXPECT_EQ(RegularTable(SheetPainter::TablesFor(3, 6)), nullptr) << "a sheet no record draws from";
}

}  // namespace
}  // namespace contentgen
