/*
 * Checks that an actor record survives its writer and reader, and that reading builds the derived
 * lists, refuses damaged data and yields clones with no shared state. FullRecord fills a prototype
 * by hand; the tests turn it into bytes, read it back and compare bytes or fields. Clone tests
 * start from a record that was read, since FullRecord leaves lists such as AllWeapons and
 * RegularClips unfilled. The last test does the same for a whole table and its failure halfway
 * through.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "game/data/DataFileError.h"
#include "game/data/TemplateA.h"
#include "game/data/TemplateADatabase.h"
#include "tests/support/game/ItemWeapons.h"
#include "tests/game/data/FeaturedActorRecords.h"
#include "tools/writers/TemplateAWriter.h"

namespace game {
namespace {

using records::Add;
using records::Part;
using Bytes = std::vector<std::uint8_t>;

// A record that uses every field: a body with weapons, emitters and sight points, two root parts
// (the first with a child) carrying their own, four clips of which two are special, full track
// tables, target areas with an absent entry, both threshold tables and two cues.
std::unique_ptr<TemplateA> FullRecord() {
    auto r = std::make_unique<TemplateA>();
    r->Name = "warden";
    r->SpriteSheet = 3;
    r->CategoryValue = 2;
    r->IconRect = {10, 20, 30, 40};
    r->Extent1 = {12.0f, 14.0f};
    r->DeathDropFrames = 25;
    r->MaxHealth1 = 120;
    r->MaxHealth2 = 80;
    r->DropAmount = 40;
    r->Material = 1;
    r->KnockbackProof1 = true;
    r->KnockbackDuration = 0.6f;
    r->KnockbackSpeed = 500.0f;
    r->KnockbackEaseFamily = 5;
    r->KnockbackEaseDirection = 2;
    r->BounceFactor = 0.25f;
    r->StunMarkOffset = {1.0f, -20.0f};
    r->StunTime1 = 2.0f;
    r->StunTime2 = 1.5f;
    r->GlowOffset = {0.0f, -8.0f};
    // Weapon ids 0, 1 and 2 follow body, left part and right part, the order in which AllWeapons
    // must list them.
    r->Weapons.push_back(records::Weapon(0, "maw", {0.0f, 6.0f}, 1.5f));
    r->Bursts.push_back(records::Burst(1, "steam"));
    r->SightPointsA.emplace_back("core", 0.0f, 0.0f, 9.0f, 0, true);
    r->SightPointsB.emplace_back("back", 0.0f, -4.0f, 5.0f, 1, false);
    r->BodyBox = CollisionBox(-10.0f, -12.0f, 20.0f, 30.0f);
    auto left = Part("left", 2, {-8.0f, 0.0f});
    left->Weapons.push_back(records::Weapon(1, "left gun"));
    TemplateTreeNode& hand = Add(*left, Part("hand", 0));
    hand.SightPointsA.emplace_back("palm", 0.0f, 2.0f, 3.0f, 0, false);
    hand.Bursts.push_back(records::Burst(2, "sparks"));
    r->Parts.push_back(std::move(left));
    auto right = Part("right", 2, {8.0f, 0.0f});
    right->Weapons.push_back(records::Weapon(2, "right gun"));
    r->Parts.push_back(std::move(right));
    r->Clips.push_back(records::Clip(20, 0, "intro"));
    r->Clips.push_back(records::Clip(30, 0, "sweep"));
    // The link of -1 keeps this clip out of RegularClips. With clip 0 as the start and clip 3 as
    // the dying clip, only clip 1 is left as regular.
    r->Clips.push_back(records::Clip(30, -1, "linked"));
    r->Clips.push_back(records::Clip(40, 1, "dying"));
    r->StartClip = 0;
    r->DyingClip = 3;
    r->StunClip1 = -1;
    // This lies past the four clips; the reader keeps such a number as it is instead of refusing
    // it.
    r->StunClip2 = 7;
    r->TransformClip = -1;
    // The track tables have one row per clip. Three weapon tracks and two burst tracks in a row
    // match the weapons and bursts of body and parts together, so adding one above calls for
    // another track here.
    for (std::size_t c = 0; c < r->Clips.size(); ++c) {
        std::vector<EventTrack>& weapons = r->WeaponTracks.emplace_back();
        for (int w = 0; w < 3; ++w) {
            weapons.push_back(records::Track({0, 5}, {EventTrack::On, EventTrack::Off}));
        }
        r->BurstTracks.emplace_back().push_back(records::Track({0}, {EventTrack::Pulse}));
        r->BurstTracks.back().push_back(records::Track({}, {}));
        r->SightTracks.emplace_back();
        r->CueTracks.emplace_back().push_back(records::Track({2}, {EventTrack::On}));
        r->TelegraphTracks.push_back(c == 1 ? records::Track({0, 10}, {EventTrack::On, EventTrack::Off})
                                            : records::Track({}, {}));
        r->TargetAreas.push_back({fw::IntRect{20, 20, 100, 60}, fw::IntRect{}, fw::IntRect{200, 20, 100, 60}});
    }
    TemplateValueTable table;
    table.HealthThreshold = 50.0f;
    table.ClipNumbers = {1, 2};
    table.Weights = {2.0f, 1.0f};
    table.ChainLengths = {0, 2};
    table.RepeatValues = {1, 0};
    // The table is copied in, so the change to 25 below leaves this list at 50.
    r->ThresholdTable1 = {table, TemplateValueTable{}};
    table.HealthThreshold = 25.0f;
    r->ThresholdTable2 = {table};
    r->Extent2 = {20.0f, 10.0f};
    r->Cues.emplace_back(30, "hum");
    // 757 is the highest sound number the reader takes; the error test shows 758 refused.
    r->Cues.emplace_back(757, "roar");
    r->HitSound = 44;
    r->SpareValue = -3;
    r->IconOffset = {2, -1};
    return r;
}

TEST(TemplateA, ARecordRoundTripsThroughItsWriterWithEveryField) {
    const testsupport::ItemWeaponsScope weaponTable;
    const auto prototype = FullRecord();
    const Bytes bytes = records::Bytes(*prototype);
    // The id 4 comes from the caller, not from the bytes. Writing the result again and getting
    // equal bytes shows that nothing was lost; the field checks then show where the values landed.
    const auto read = records::Read(bytes, 4);
    EXPECT_EQ(records::Bytes(*read), bytes);

    EXPECT_EQ(read->RecordId, 4);
    EXPECT_EQ(read->Name, "warden");
    EXPECT_EQ(read->SpriteSheet, 3);
    EXPECT_EQ(read->CategoryValue, 2);
    EXPECT_EQ(read->IconRect, (fw::IntRect{10, 20, 30, 40}));
    EXPECT_EQ(read->Extent1, (fw::Vec2f{12.0f, 14.0f}));
    EXPECT_EQ(read->Extent2, (fw::Vec2f{20.0f, 10.0f}));
    EXPECT_EQ(read->DeathDropFrames, 25);
    EXPECT_EQ(read->MaxHealth1, 120);
    EXPECT_EQ(read->MaxHealth2, 80);
    EXPECT_EQ(read->DropAmount, 40);
    EXPECT_EQ(read->Material, 1);
    EXPECT_TRUE(read->KnockbackProof1);
    EXPECT_FALSE(read->KnockbackProof2);
    EXPECT_EQ(read->KnockbackEaseFamily, 5);
    EXPECT_EQ(read->BounceFactor, 0.25f);
    EXPECT_EQ(read->StunTime2, 1.5f);
    EXPECT_EQ(read->BodyBox.radius, 10.0f) << "half the smaller side";
    EXPECT_EQ(read->StartClip, 0);
    EXPECT_EQ(read->DyingClip, 3);
    EXPECT_EQ(read->StunClip1, -1);
    EXPECT_EQ(read->StunClip2, 7);
    EXPECT_EQ(read->TransformClip, -1);
    ASSERT_EQ(read->Cues.size(), 2u);
    EXPECT_EQ(read->Cues[1].Name, "roar");
    EXPECT_EQ(read->Cues[1].SoundNumber, 757);
    EXPECT_FALSE(read->Cues[1].Playing);
    EXPECT_EQ(read->HitSound, 44);
    EXPECT_EQ(read->SpareValue, -3);
    EXPECT_EQ(read->IconOffset, (fw::IntPoint2{2, -1}));
    EXPECT_EQ(read->ThresholdTable1[0].ClipNumbers, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(read->ThresholdTable2[0].HealthThreshold, 25.0f);
    EXPECT_EQ(read->TargetAreas[2][1], fw::IntRect::Empty) << "an absent area is the zero rectangle";
    EXPECT_TRUE(read->TelegraphTracks[1].HasKeys());
    EXPECT_EQ(read->WeaponTracks[3][2].KeyFrames, (std::vector<std::int32_t>{0, 5}));
    EXPECT_EQ(read->Bursts[0].Emitter.owner, read.get());
}

// Body elements come first, SightPointsA before SightPointsB, then each part followed by its
// children: left, hand, right. The lists point to the live elements and hold no copies, so a
// change made through AllWeapons reaches the body's own weapon.
TEST(TemplateA, DerivedListsGatherTheBodyThenThePartsInPreOrder) {
    const testsupport::ItemWeaponsScope weaponTable;
    const auto read = records::ReadBack(*FullRecord());
    ASSERT_EQ(read->AllWeapons.size(), 3u);
    EXPECT_EQ(read->AllWeapons[0], read->Weapons[0].Live.get());
    EXPECT_EQ(read->AllWeapons[1]->TemplateId(), 1);
    EXPECT_EQ(read->AllWeapons[2]->TemplateId(), 2);
    ASSERT_EQ(read->AllBursts.size(), 2u);
    EXPECT_EQ(read->AllBursts[1]->type, 2);
    ASSERT_EQ(read->AllSightPoints.size(), 3u);
    EXPECT_EQ(read->AllSightPoints[0]->Name, "core");
    EXPECT_EQ(read->AllSightPoints[1]->Name, "back");
    EXPECT_EQ(read->AllSightPoints[2]->Name, "palm");
    EXPECT_EQ(read->GetSightPoints().data(), read->AllSightPoints.data());
    ASSERT_EQ(read->AllParts.size(), 3u);
    EXPECT_EQ(read->AllParts[0]->Name, "left");
    EXPECT_EQ(read->AllParts[1]->Name, "hand");
    EXPECT_EQ(read->AllParts[2]->Name, "right");
    EXPECT_EQ(read->AllParts[0]->Depth, 0);
    EXPECT_EQ(read->AllParts[1]->Depth, 1);
    EXPECT_EQ(read->AllParts[2]->Depth, 0);
    // Draw orders 2, 0, 2: the two parts of order 2 keep their pre-order.
    ASSERT_EQ(read->PartsInDrawOrder.size(), 3u);
    EXPECT_EQ(read->PartsInDrawOrder[0]->Name, "hand");
    EXPECT_EQ(read->PartsInDrawOrder[1]->Name, "left");
    EXPECT_EQ(read->PartsInDrawOrder[2]->Name, "right");
}

// Clip 2 falls out for its link of -1, and clips 0, 4, 5 and 6 as start, stun and dying clips,
// which leaves 1, 3 and 7. Clip 3 stays, as a link of 2 does not exclude it. The second round
// makes 7 special and frees 0, giving 0, 1 and 3.
TEST(TemplateA, RegularClipsLeaveOutSpecialAndUnlinkedClips) {
    const testsupport::ItemWeaponsScope weaponTable;
    auto record = std::make_unique<TemplateA>();
    for (const std::int32_t link : {0, 0, -1, 2, 0, 0, 0, 0}) {
        record->Clips.push_back(records::Clip(10, link));
    }
    record->StartClip = 0;
    record->StunClip1 = 4;
    record->StunClip2 = 5;
    record->DyingClip = 6;
    record->TransformClip = -1;
    EXPECT_EQ(records::ReadBack(*record)->RegularClips, (std::vector<std::int32_t>{1, 3, 7}));
    record->TransformClip = 7;
    record->StartClip = -1;
    EXPECT_EQ(records::ReadBack(*record)->RegularClips, (std::vector<std::int32_t>{0, 1, 3}));
}

TEST(TemplateA, AnEmptyRecordReadsAndClonesWithEmptyLists) {
    const testsupport::ItemWeaponsScope weaponTable;
    TemplateA empty;
    const auto read = records::ReadBack(empty, 0);
    EXPECT_TRUE(read->Parts.empty());
    EXPECT_TRUE(read->Clips.empty());
    EXPECT_TRUE(read->AllWeapons.empty());
    EXPECT_TRUE(read->AllParts.empty());
    EXPECT_TRUE(read->RegularClips.empty());
    const std::shared_ptr<TemplateA> clone = read->Clone();
    EXPECT_TRUE(clone->AllParts.empty());
    EXPECT_TRUE(clone->AllSightPoints.empty());
    EXPECT_TRUE(clone->RegularClips.empty());
    // Nothing here sets a maximum health, so the 9 comes from the record's defaults.
    EXPECT_EQ(clone->Health, 9.0f);
}

// A round trip cannot prove the stored order, because a writer and a reader that both swapped the
// pair would cancel out. So raw bytes are patched: 10 in the first float and 20 in the second must
// read as x 20, y 10.
TEST(TemplateA, TheSecondExtentIsStoredYFirst) {
    const testsupport::ItemWeaponsScope weaponTable;
    TemplateA record;
    Bytes bytes = records::Bytes(record);
    // Counted back from the end: five int32 after the cue count, then the cue count, then x, then y.
    const std::size_t y = bytes.size() - 4 * 4 - 4 - 8;
    std::vector<std::uint8_t> ten;
    fw::BinaryWriter(ten).WriteSingle(10.0f);
    std::vector<std::uint8_t> twenty;
    fw::BinaryWriter(twenty).WriteSingle(20.0f);
    std::copy(ten.begin(), ten.end(), bytes.begin() + static_cast<std::ptrdiff_t>(y));
    std::copy(twenty.begin(), twenty.end(), bytes.begin() + static_cast<std::ptrdiff_t>(y + 4));
    EXPECT_EQ(records::Read(bytes)->Extent2, (fw::Vec2f{20.0f, 10.0f}));
}

TEST(TemplateA, AClonesHealthWeaponsAndElementsAreItsOwn) {
    const testsupport::ItemWeaponsScope weaponTable;
    const auto prototype = records::ReadBack(*FullRecord(), 2);
    // The prototype is put into a used state first, so the checks below show whether Clone resets
    // it: health to MaxHealth1, flags to false, tracks to before their first key.
    prototype->Health = 3.0f;
    prototype->Dead = true;
    prototype->Cues[0].Playing = true;
    prototype->TelegraphTracks[1].Evaluate(0.2f, 30, false);
    prototype->SightPointsA[0].Active = true;
    const std::shared_ptr<TemplateA> clone = prototype->Clone();

    EXPECT_EQ(clone->Health, 120.0f);
    EXPECT_FALSE(clone->Dead);
    EXPECT_EQ(clone->RecordId, 2);
    // The bytes agree although Health, Dead and Playing differ, so this running state is not part
    // of the written record.
    EXPECT_EQ(records::Bytes(*clone), records::Bytes(*prototype)) << "the same definition";
    ASSERT_EQ(clone->AllWeapons.size(), 3u);
    for (std::size_t w = 0; w < 3; ++w) {
        EXPECT_NE(clone->AllWeapons[w], prototype->AllWeapons[w]);
        // The shooter must name the clone itself; a weapon still bound to the prototype would fire
        // for the wrong actor.
        EXPECT_EQ(clone->AllWeapons[w]->Shooter(), (OwnerRef{TemplateA::OwnerKind, 2, clone})) << w;
        EXPECT_EQ(clone->AllWeapons[w]->Shooter().Reference(), clone) << "the live actor fires its own weapons";
    }
    // These lists hold pointers, so copying them as they stand would leave the clone working on
    // the prototype's parts.
    for (std::size_t p = 0; p < clone->AllParts.size(); ++p) {
        EXPECT_NE(clone->AllParts[p], prototype->AllParts[p]);
    }
    for (std::size_t s = 0; s < clone->AllSightPoints.size(); ++s) {
        EXPECT_NE(clone->AllSightPoints[s], prototype->AllSightPoints[s]);
    }
    EXPECT_FALSE(clone->SightPointsA[0].Active);
    EXPECT_NE(clone->AllBursts[0], prototype->AllBursts[0]);
    EXPECT_EQ(clone->Bursts[0].Emitter.owner, clone.get());
    EXPECT_FALSE(clone->Cues[0].Playing);
    EXPECT_EQ(clone->TelegraphTracks[1].KeyIndex, -1);
    EXPECT_EQ(clone->TelegraphTracks[1].Time, 0.0f);
    EXPECT_EQ(clone->TargetAreas[0][1], fw::IntRect::Empty);
    EXPECT_EQ(clone->RegularClips, (std::vector<std::int32_t>{1}));
}

// The default RecordId counts as unset and gives kind none with id -1, so a record that has no id
// is not mistaken for a real owner.
TEST(TemplateA, AnOwnerReferenceWithoutARecordIdNamesNoOwner) {
    const testsupport::ItemWeaponsScope weaponTable;
    TemplateA record;
    EXPECT_EQ(record.GetOwnerRef(), (OwnerRef{OwnerRef::KindNone, -1}));
    record.RecordId = 5;
    EXPECT_EQ(record.GetOwnerRef(), (OwnerRef{TemplateA::OwnerKind, 5}));
}

// Each case spoils one field of an otherwise good record and names the error it must give.
TEST(TemplateA, BadRecordsAreRefusedWithAClearError) {
    const testsupport::ItemWeaponsScope weaponTable;
    struct Case {
        const char* what;
        void (*spoil)(TemplateA&);
    };
    // FullRecord reads well as it is, so the one spoiled field must cause the error. A track needs
    // as many values as key frames, and the last two cases break this from either side: a frame
    // with no value, then a value with no frame.
    const std::vector<Case> dataErrors = {
        {"a sheet outside set 4", [](TemplateA& r) { r.SpriteSheet = 7; }},
        {"a part's sheet outside set 4", [](TemplateA& r) { r.Parts[0]->SheetIndex = -2; }},
        {"a cue's sound past the sound table", [](TemplateA& r) { r.Cues[0].SoundNumber = 758; }},
        {"a negative hit sound", [](TemplateA& r) { r.HitSound = -1; }},
        {"key frames without values", [](TemplateA& r) { r.CueTracks[0][0].KeyValues.clear(); }},
        {"values without key frames", [](TemplateA& r) { r.TelegraphTracks[0].KeyValues.push_back(1); }},
    };
    for (const Case& c : dataErrors) {
        auto record = FullRecord();
        c.spoil(*record);
        EXPECT_THROW(records::ReadBack(*record), DataFileError) << c.what;
    }

    const Bytes good = records::Bytes(*FullRecord());
    // The last cut drops a single byte, so even the final field has to be read in full. Running
    // out of data must give its own error type, not DataFileError.
    for (std::size_t cut : {std::size_t{1}, good.size() / 3, good.size() / 2, good.size() - 1}) {
        const Bytes shorter(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(records::Read(shorter), fw::EndOfDataError) << cut;
    }
    // The body's weapon count follows the empty name and the 98 bytes of the fixed fields.
    Bytes negative = records::Bytes(TemplateA{});
    // The 1 is the length byte of the empty name.
    const std::size_t weaponCount = 1 + 98;
    // Integers are stored low byte first, so offset 3 is the top byte of the count, and 0x80 there
    // turns 0 into -2147483648. Such a count must be refused before it sizes a list.
    negative[weaponCount + 3] = 0x80;
    EXPECT_THROW(records::Read(negative), DataFileError);
}

TEST(TemplateADatabase, ReadsRecordsWithTheirIndexAndKeepsTheOldListOnABadFile) {
    const testsupport::ItemWeaponsScope weaponTable;
    const auto first = FullRecord();
    TemplateA second;
    second.Name = "second";
    TemplateADatabase database;
    const Bytes table = testsupport::TemplateAWriter::Table({first.get(), &second});
    fw::BinaryReader reader(table);
    database.Read(reader);
    ASSERT_EQ(database.Count(), 2);
    EXPECT_EQ(database.Get(0).Name, "warden");
    EXPECT_EQ(database.Get(1).RecordId, 1);
    EXPECT_EQ(database.Get(1).GetOwnerRef().Id(), 1);

    // The order is reversed and the last 2 bytes are cut, so the first record reads well and the
    // failure comes in the second. Finding warden still at index 0 shows that the old list stays
    // until the whole table has been read; filling it in place would leave "second" there.
    Bytes bad = testsupport::TemplateAWriter::Table({&second, first.get()});
    bad.resize(bad.size() - 2);
    fw::BinaryReader badReader(bad);
    EXPECT_THROW(database.Read(badReader), fw::EndOfDataError);
    EXPECT_EQ(database.Count(), 2);
    EXPECT_EQ(database.Get(0).Name, "warden");
}

}  // namespace
}  // namespace game
