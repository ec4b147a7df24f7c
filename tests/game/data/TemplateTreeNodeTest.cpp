/*
 * Tests the tree of parts that makes up an actor template: flattening, clip playback, world
 * transforms, frame rectangles, reading, cloning and drawing. Trees are built in memory with the
 * records helpers; tests that need live weapons or a refusal by the reader send them through
 * ReadBack, which gives a new tree bound to a TemplateA. At run time PlayClip picks a clip,
 * UpdateClips advances it, UpdateTransform sets the world position, angle and Frame, and Draw
 * places the sprite from these. The drawing tests share the singleton atlas catalog, so their
 * fixture fills it before each test and unloads it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/DataFileError.h"
#include "game/data/TemplateA.h"
#include "game/data/TemplateTreeNode.h"
#include "tests/support/game/ItemWeapons.h"
#include "tests/game/data/FeaturedActorRecords.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/QueuedQuads.h"
#include "tools/writers/AssetWriter.h"

namespace game {
namespace {

using records::Add;
using records::Part;

// A root with children B (with child C) and D.
struct SmallTree {
    // The initialisers run in declaration order, so root must come before the references and b
    // before c, which is added to it. The references stay valid as siblings are added, because a
    // parent holds its children by pointer.
    std::unique_ptr<TemplateTreeNode> root = Part("root");
    TemplateTreeNode& b = Add(*root, Part("B"));
    TemplateTreeNode& c = Add(b, Part("C"));
    TemplateTreeNode& d = Add(*root, Part("D"));
};

TEST(TemplateTreeNode, FlattenStoresTheSubtreeInPreOrderWithDepths) {
    // Declared first so that it is destroyed last, after the parts built while it was in place.
    const testsupport::ItemWeaponsScope weaponTable;
    SmallTree tree;
    std::vector<TemplateTreeNode*> all(3, nullptr);
    EXPECT_EQ(tree.root->CountDescendants(), 3);
    // The second argument is the first slot to fill and the third the depth given to direct
    // children. The root does not store itself, and the result is the next free slot: 0 + 3
    // descendants = 3.
    EXPECT_EQ(tree.root->FlattenInto(all, 0, 1), 3);
    EXPECT_EQ(all, (std::vector<TemplateTreeNode*>{&tree.b, &tree.c, &tree.d}));
    EXPECT_EQ(tree.b.Depth, 1);
    EXPECT_EQ(tree.c.Depth, 2);
    EXPECT_EQ(tree.d.Depth, 1);
    // One slot too few for three descendants: the call must throw rather than write past the end
    // or drop D silently.
    std::vector<TemplateTreeNode*> small(2, nullptr);
    EXPECT_THROW(tree.root->FlattenInto(small, 0, 1), fw::IndexOutOfRangeError);
}

TEST(TemplateTreeNode, PlayClipSelectsTheClipWhereverAPartHasIt) {
    const testsupport::ItemWeaponsScope weaponTable;
    SmallTree tree;
    // The root gets clips 0 to 2, while B and C below get 0 to 5 and D none, so index 5 exists in
    // just two of the four parts.
    for (int n = 0; n < 3; ++n) {
        tree.root->Clips.push_back(records::Clip(20));
    }
    for (int n = 0; n < 6; ++n) {
        tree.b.Clips.push_back(records::Clip(20));
        tree.c.Clips.push_back(records::Clip(20));
    }
    // Leftovers of an earlier clip. A part that lacks the requested clip must drop them, or it
    // would stay frozen in the old pose while its children move on.
    tree.root->ClipAngle = 1.0f;
    tree.root->ClipOffset = {1.0f, 1.0f};
    tree.root->ClipFrame = 4;
    // The root has no clip 5 and falls back to -1, yet the call still goes on to its children; a
    // missing clip does not end the descent.
    tree.root->PlayClip(5);
    EXPECT_EQ(tree.root->CurrentClip, -1);
    EXPECT_EQ(tree.root->ClipAngle, 0.0f);
    EXPECT_EQ(tree.root->ClipOffset, fw::Vec2f::Zero);
    EXPECT_EQ(tree.root->ClipFrame, 0);
    EXPECT_EQ(tree.b.CurrentClip, 5);
    EXPECT_EQ(tree.c.CurrentClip, 5);
    EXPECT_EQ(tree.d.CurrentClip, -1);
    // -1 deselects the clip in the whole subtree, down to the grandchild.
    tree.root->PlayClip(-1);
    EXPECT_EQ(tree.c.CurrentClip, -1);
}

TEST(TemplateTreeNode, UpdateClipsReportsAnEndAnywhereInTheSubtree) {
    const testsupport::ItemWeaponsScope weaponTable;
    SmallTree tree;
    tree.root->Clips.push_back(records::Clip(40));
    tree.b.Clips.push_back(records::Clip(40));
    // A quarter of the length of the other clips, so its angle runs four times as fast: 1.0 after
    // the first step of 0.25, where B has reached 0.25.
    tree.c.Clips.push_back(records::Clip(10));
    tree.root->PlayClip(0);
    EXPECT_FALSE(tree.root->UpdateClips(0.25f));
    EXPECT_FLOAT_EQ(tree.b.ClipAngle, 0.25f);
    EXPECT_FLOAT_EQ(tree.c.ClipAngle, 1.0f);
    EXPECT_TRUE(tree.root->UpdateClips(0.25f)) << "only the grandchild's clip ended";
    // B still advances in the very call that reports the end, so one finished clip must not cut
    // the update of the other parts short.
    EXPECT_FLOAT_EQ(tree.b.ClipAngle, 0.5f);
}

TEST(TemplateTreeNode, TransformsFollowTheParentsTurn) {
    const testsupport::ItemWeaponsScope weaponTable;
    SmallTree tree;
    tree.b.LocalOffset = {10.0f, 0.0f};
    tree.c.LocalOffset = {0.0f, 5.0f};
    // C's own rotation adds to its world angle and turns its sight points, but not its position,
    // which depends on the parent's angle alone.
    tree.c.BaseRotation = 0.25f;
    tree.c.ClipFrame = 3;
    tree.c.SightPointsA.emplace_back("tip", 2.0f, 0.0f, 4.0f, 0, true);
    tree.c.SightPointsB.emplace_back("base", 0.0f, 1.0f, 4.0f, 1, false);
    const float quarter = std::numbers::pi_v<float> / 2.0f;
    // The quarter turn takes B's offset (10, 0) to (0, 10), so B lands at (100, 50) + (0, 10) =
    // (100, 60).
    tree.root->UpdateTransform({100.0f, 50.0f}, quarter);
    EXPECT_NEAR(tree.b.WorldPosition.X, 100.0f, 1e-4f);
    EXPECT_NEAR(tree.b.WorldPosition.Y, 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(tree.b.WorldAngle, quarter);
    // C sits 5 below B in B's frame, which a quarter turn points along -x.
    EXPECT_NEAR(tree.c.WorldPosition.X, 95.0f, 1e-4f);
    EXPECT_NEAR(tree.c.WorldPosition.Y, 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(tree.c.WorldAngle, quarter + 0.25f);
    // UpdateTransform also copies the clip's frame into Frame, the value Draw uses, so a clip
    // change shows up only after the next transform.
    EXPECT_EQ(tree.c.Frame, 3);
    const SightPoint& tip = tree.c.SightPointsA[0];
    EXPECT_NEAR(tip.WorldPosition.X, 95.0f + 2.0f * std::cos(quarter + 0.25f), 1e-4f);
    EXPECT_NEAR(tip.WorldPosition.Y, 60.0f + 2.0f * std::sin(quarter + 0.25f), 1e-4f);
    EXPECT_EQ(tip.PreviousWorldPosition, fw::Vec2f::Zero);
    // Must be a copy: tip refers into the tree, and the next update overwrites its WorldPosition.
    const fw::Vec2f before = tip.WorldPosition;
    tree.root->UpdateTransform({0.0f, 0.0f}, 0.0f);
    EXPECT_EQ(tree.c.SightPointsA[0].PreviousWorldPosition, before);
    // With the root at the origin and unturned, C is at (10, 5) with angle 0.25. The point (0, 1)
    // turned by that angle has x = -sin(0.25), which is added to C's 10.
    EXPECT_NEAR(tree.c.SightPointsB[0].WorldPosition.X, 10.0f - std::sin(0.25f), 1e-5f);
}

TEST(TemplateTreeNode, FramesRunAlongTheSheetWithTwoVariantRowsAfterEachRow) {
    const testsupport::ItemWeaponsScope weaponTable;
    TemplateTreeNode part;
    part.SourceRect = {16, 32, 8, 8};
    struct Case {
        std::int32_t textureWidth, frame, variant;
        fw::IntRect expected;
    };
    // With columns = texture width / sprite width, x moves by (frame % columns) sprites and y by 3
    // * (frame / columns) + variant sprites. Frame 10, variant 1 on 8 columns gives x = 16 + 2 * 8
    // = 32 and y = 32 + (3 * 1 + 1) * 8 = 64. In the last case y = 32 + (3 * 2147483647 + 1) * 8,
    // which wraps to 16 in 32 bits.
    for (const Case& c : std::vector<Case>{
             {64, 10, 1, {32, 64, 8, 8}},   // 8 columns: column 2 of frame row 1, variant row 1
             {64, 0, 2, {16, 48, 8, 8}},    // frame 0 is the rectangle itself
             {64, 7, 0, {72, 32, 8, 8}},    // the row runs on from the rectangle's own x
             {4, 10, 1, {16, 40, 8, 8}},    // a sheet narrower than the sprite has no frame columns
             {8, 0x7fffffff, 1, {16, 16, 8, 8}},  // one column: rows far down wrap as 32-bit values
         }) {
        EXPECT_EQ(part.FrameSource(c.textureWidth, c.frame, c.variant), c.expected) << c.frame << " on " << c.textureWidth;
    }
    // A width of zero would make the column count a division by zero, so the rectangle comes back
    // as stored.
    part.SourceRect = {16, 32, 0, 8};
    EXPECT_EQ(part.FrameSource(64, 10, 0), (fw::IntRect{16, 32, 0, 8})) << "a sprite without width";
    // The row offset is about 4 * 2147483647 * 2147483647, more than a signed 64-bit value can
    // hold. Only X is checked: with one column it stays at 0 whatever the row.
    part.SourceRect = {0, 0, 1, 0x7fffffff};
    EXPECT_EQ(part.FrameSource(1, 0x7fffffff, 0x7fffffff).X, 0) << "no overflow on the largest rows";
}

TEST(TemplateTreeNode, CountsAndCollectsItsMountedElementsInPreOrder) {
    const testsupport::ItemWeaponsScope weaponTable;
    TemplateA owner;
    SmallTree tree;
    tree.b.Weapons.push_back(records::Weapon(0, "b-gun"));
    tree.d.Weapons.push_back(records::Weapon(1, "d-gun"));
    tree.c.Bursts.push_back(records::Burst(2, "c-smoke"));
    // D's point is added before those of B and C and goes into the other list, so the order
    // expected below can come only from the walk through the tree.
    tree.d.SightPointsB.emplace_back("d-eye", 0.0f, 0.0f, 1.0f, 1, false);
    tree.b.SightPointsA.emplace_back("b-eye", 0.0f, 0.0f, 1.0f, 0, false);
    tree.c.SightPointsA.emplace_back("c-eye", 0.0f, 0.0f, 1.0f, 0, false);
    const auto read = records::ReadBack(*tree.root, owner);
    EXPECT_EQ(read->CountWeapons(), 2);
    EXPECT_EQ(read->CountBursts(), 1);
    EXPECT_EQ(read->CountSightPoints(), 3);
    std::vector<Weapon*> weapons(3, nullptr);
    // Collecting starts at slot 1, leaves slot 0 alone and returns the next free slot, 1 + 2 = 3,
    // so several trees can fill one array in turn.
    EXPECT_EQ(read->CollectWeapons(weapons, 1), 3);
    EXPECT_EQ(weapons[1], read->Children[0]->Weapons[0].Live.get());
    EXPECT_EQ(weapons[2]->TemplateId(), 1);
    std::vector<SightPoint*> points(3, nullptr);
    EXPECT_EQ(read->CollectSightPoints(points, 0), 3);
    EXPECT_EQ(points[0]->Name, "b-eye");
    EXPECT_EQ(points[1]->Name, "c-eye");
    EXPECT_EQ(points[2]->Name, "d-eye");
    std::vector<EffectEmitter*> bursts(1, nullptr);
    EXPECT_EQ(read->CollectBursts(bursts, 0), 1);
    EXPECT_EQ(bursts[0]->type, 2);
}

TEST(TemplateTreeNode, ReadsEveryFieldAndRefusesBadParts) {
    const testsupport::ItemWeaponsScope weaponTable;
    TemplateA owner;
    // Set before reading, because the weapons read for this owner carry its record id in their
    // Shooter.
    owner.RecordId = 3;
    auto part = Part("arm", 7, {3.0f, -2.0f});
    part->SheetIndex = 6;
    part->SourceRect = {1, 2, 3, 4};
    part->Origin = {1.5f, 2.5f};
    part->BaseRotation = 0.5f;
    part->Fixed = true;
    part->Weapons.push_back(records::Weapon(4, "claw", {1.0f, 2.0f}, 0.75f));
    part->Bursts.push_back(records::Burst(5, "dust"));
    part->SightPointsA.emplace_back("a", 1.0f, 2.0f, 3.0f, 0, true);
    part->SightPointsB.emplace_back("b", 4.0f, 5.0f, 6.0f, 1, false);
    part->Clips.push_back(records::Clip(12));
    Add(*part, Part("hand"));
    const auto read = records::ReadBack(*part, owner);
    EXPECT_EQ(read->Name, "arm");
    EXPECT_EQ(read->SheetIndex, 6);
    EXPECT_EQ(read->SourceRect, (fw::IntRect{1, 2, 3, 4}));
    EXPECT_EQ(read->Origin, (fw::Vec2f{1.5f, 2.5f}));
    EXPECT_EQ(read->LocalOffset, (fw::Vec2f{3.0f, -2.0f}));
    EXPECT_EQ(read->BaseRotation, 0.5f);
    EXPECT_EQ(read->DrawOrder, 7);
    EXPECT_TRUE(read->Fixed);
    // ASSERT rather than EXPECT, since indexing an empty vector in the lines below would be
    // undefined behaviour.
    ASSERT_EQ(read->Weapons.size(), 1u);
    EXPECT_EQ(read->Weapons[0].Name, "claw");
    EXPECT_EQ(read->Weapons[0].Offset, (fw::Vec2f{1.0f, 2.0f}));
    EXPECT_EQ(read->Weapons[0].Angle, 0.75f);
    EXPECT_EQ(read->Weapons[0].Live->TemplateId(), 4);
    EXPECT_EQ(read->Weapons[0].Live->Shooter(), (OwnerRef{TemplateA::OwnerKind, 3}));
    ASSERT_EQ(read->Bursts.size(), 1u);
    EXPECT_EQ(read->Bursts[0].Name, "dust");
    EXPECT_EQ(read->Bursts[0].Emitter.shakeStrengthB, 3);
    // The emitter's anchor is the part's current world position plus the burst's offset: (50, 60)
    // + (1, 2) = (51, 62). It is worked out at the call, so moving the part after reading is
    // enough.
    read->WorldPosition = {50.0f, 60.0f};
    EXPECT_EQ(read->Bursts[0].Emitter.AnchorPoint({}), (fw::Vec2f{51.0f, 62.0f})) << "the emitter follows its part";
    EXPECT_TRUE(read->SightPointsA[0].Flag);
    EXPECT_EQ(read->SightPointsA[0].Radius, 3.0f);
    EXPECT_EQ(read->SightPointsB[0].Kind, 1);
    EXPECT_FALSE(read->SightPointsB[0].Flag);
    ASSERT_EQ(read->Children.size(), 1u);
    EXPECT_EQ(read->Children[0]->Name, "hand");
    ASSERT_EQ(read->Clips.size(), 1u);
    EXPECT_EQ(read->Clips[0].LengthFrames, 12);

    // The record that was just read without error changes in this field alone, so the refusal is
    // due to the sheet index. 6 is the highest index accepted.
    part->SheetIndex = 7;
    EXPECT_THROW(records::ReadBack(*part, owner), DataFileError);
    part->SheetIndex = -1;
    EXPECT_THROW(records::ReadBack(*part, owner), DataFileError);
}

TEST(TemplateTreeNode, ATreeDeeperThanSixteenLevelsIsRefused) {
    const testsupport::ItemWeaponsScope weaponTable;
    TemplateA owner;
    // The root counts as a level, so the loop adds levels - 1 parts, each one below the last.
    const auto chain = [](std::int32_t levels) {
        auto root = Part("level 0");
        TemplateTreeNode* tip = root.get();
        for (std::int32_t n = 1; n < levels; ++n) {
            tip = &Add(*tip, Part("level " + std::to_string(n)));
        }
        return root;
    };
    // The temporary root lives until the end of the full expression, so the tree outlasts the
    // read. MaxDepth itself is still accepted; one level more is refused.
    EXPECT_NO_THROW(records::ReadBack(*chain(TemplateTreeNode::MaxDepth), owner));
    EXPECT_THROW(records::ReadBack(*chain(TemplateTreeNode::MaxDepth + 1), owner), DataFileError);
}

TEST(TemplateTreeNode, ACloneSharesNoPartWeaponEmitterOrClipState) {
    const testsupport::ItemWeaponsScope weaponTable;
    TemplateA owner;
    TemplateA other;
    other.RecordId = 9;
    SmallTree tree;
    tree.b.Weapons.push_back(records::Weapon(1, "gun"));
    tree.b.Bursts.push_back(records::Burst(2, "smoke"));
    tree.b.SightPointsA.emplace_back("eye", 1.0f, 0.0f, 2.0f, 0, true);
    tree.b.Clips.push_back(records::Clip(20));
    const auto prototype = records::ReadBack(*tree.root, owner);
    TemplateTreeNode& b = *prototype->Children[0];
    // Gives the prototype run-time state (an active point and a clip advanced to 0.3) that a clone
    // must not take over.
    b.SightPointsA[0].Active = true;
    prototype->PlayClip(0);
    prototype->UpdateClips(0.3f);

    // The clone is bound to the actor passed in, so its weapons name record 9 as shooter and not
    // the prototype's owner.
    const auto copy = prototype->Clone(other);
    TemplateTreeNode& copyB = *copy->Children[0];
    EXPECT_NE(&copyB, &b);
    EXPECT_EQ(copyB.Children[0]->Name, "C");
    EXPECT_NE(copyB.Weapons[0].Live.get(), b.Weapons[0].Live.get());
    EXPECT_EQ(copyB.Weapons[0].Live->Shooter(), (OwnerRef{TemplateA::OwnerKind, 9}));
    EXPECT_EQ(copyB.Weapons[0].Name, "gun");
    copyB.WorldPosition = {10.0f, 0.0f};
    EXPECT_EQ(copyB.Bursts[0].Emitter.AnchorPoint({}), (fw::Vec2f{11.0f, 2.0f})) << "follows the copy, not the prototype";
    EXPECT_EQ(copyB.Bursts[0].Emitter.emitTimer, 0.0f);
    EXPECT_FALSE(copyB.SightPointsA[0].Active);
    EXPECT_EQ(copyB.CurrentClip, -1);
    EXPECT_EQ(copyB.Clips[0].AngleTime, 0.0f);
    // The keys are linked by raw pointers into their own vector. A plain copy would leave Next
    // pointing at the prototype's keys, which dangles once the prototype is gone.
    EXPECT_EQ(copyB.Clips[0].AngleKeys[0].Next, &copyB.Clips[0].AngleKeys[1]);
    // Advancing the copy by 0.1 must leave the prototype's clip time at 0.3, which shared clips
    // would not.
    copy->PlayClip(0);
    copy->UpdateClips(0.1f);
    EXPECT_FLOAT_EQ(b.Clips[0].AngleTime, 0.3f) << "the prototype's clip runs on its own";
}

// Parts drawn through the game's own atlas catalog (one sheet of set 4) into a real sprite batch on
// headless GL.
class TemplateTreeNodeDrawTest : public testsupport::ContentDeviceFixture {
protected:
    static constexpr std::int32_t Sheet = 5;
    static constexpr std::int32_t OtherSheet = 2;

    void SetUp() override {
        ContentDeviceFixture::SetUp();
        for (const std::int32_t sheet : {Sheet, OtherSheet}) {
            // The sheets are 64x64 and four bytes a pixel, so a part 8 wide has 8 frame columns.
            bundle_.Write(std::string(ContentNames::ContentRoot) + "/" +
                              ContentNames::AtlasSheetName(TemplateTreeNode::SpriteSet, sheet) + ".asset",
                          testsupport::AssetWriter::BuildTexture2DAsset(
                              0, 64, 64, {std::vector<std::uint8_t>(64 * 64 * 4, 255)}, {}));
        }
        SpriteAtlasCatalog::Instance().SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        batch = std::make_unique<fw::QuadBatch>(device_, 16);
        // Parts draw into the 480x270 world layer.
        layer = std::make_shared<fw::OffscreenTarget2D>(device_, 480, 270);
        device_->BindTarget(layer);
    }
    void TearDown() override {
        // Undoes SetUp: the target is unbound before the layer is released, and the catalog, which
        // was given the fixture's services and device, is unloaded before the base class tears
        // down.
        batch.reset();
        device_->BindTarget(std::shared_ptr<fw::OffscreenTarget2D>());
        layer.reset();
        // The catalog is a singleton, so a sheet left loaded here could break the checks in the
        // next test that nothing is loaded yet.
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        ContentDeviceFixture::TearDown();
    }
    std::vector<testsupport::QueuedQuad> Draw(const TemplateTreeNode& part, std::int32_t variant) {
        // The quads are read between Begin and End, while they are still queued in the batch.
        batch->Begin();
        part.Draw(*batch, variant, {10.0f, 20.0f}, {100.0f, 0.0f});
        std::vector<testsupport::QueuedQuad> quads = testsupport::ReadQueuedQuads(*batch);
        batch->End();
        return quads;
    }

    std::unique_ptr<fw::QuadBatch> batch;
    std::shared_ptr<fw::OffscreenTarget2D> layer;
};

TEST_F(TemplateTreeNodeDrawTest, APartDrawsItsFrameAtItsTruncatedPositionOnceItsSheetIsLoaded) {
    TemplateTreeNode part;
    part.SheetIndex = Sheet;
    part.SourceRect = {16, 0, 8, 8};
    part.WorldPosition = {5.7f, 6.9f};
    part.Frame = 2;
    EXPECT_TRUE(Draw(part, 0).empty()) << "nothing before the sheet is loaded";

    // Draw never loads a sheet itself; this call must come first, or the part stays invisible
    // without an error.
    part.EnsureTextures();
    std::vector<testsupport::QueuedQuad> quads = Draw(part, 1);
    ASSERT_EQ(quads.size(), 1u);
    // 5.7 + 10 + 100 = 115.7 and 6.9 + 20 = 26.9 are cut to 115 and 26, where rounding would give
    // 116 and 27. In the source, frame 2 moves x by 2 * 8 and variant 1 moves y by 8.
    EXPECT_EQ(quads[0].Destination(), (fw::IntRect{115, 26, 8, 8}));
    EXPECT_EQ(quads[0].Source(), (fw::IntRect{32, 8, 8, 8}));
    EXPECT_EQ(quads[0].Colour, fw::PackedColor::White);

    part.Fixed = true;
    quads = Draw(part, 0);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Destination(), (fw::IntRect{15, 26, 8, 8})) << "a fixed part ignores the second offset";
}

TEST_F(TemplateTreeNodeDrawTest, AnActorLoadsItsOwnSheetAndEveryPartsSheet) {
    TemplateA actor;
    actor.SpriteSheet = OtherSheet;
    actor.Parts.push_back(Part("root"));
    actor.Parts[0]->SheetIndex = OtherSheet;
    TemplateTreeNode& arm = Add(*actor.Parts[0], Part("arm"));
    arm.SheetIndex = OtherSheet;
    // Only this grandchild uses Sheet, so it can be loaded only if EnsureSprites walks the whole
    // tree and not just the top parts.
    Add(arm, Part("hand")).SheetIndex = Sheet;
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    // Confirms that the sheet is absent beforehand, so that the check after EnsureSprites proves
    // something.
    EXPECT_EQ(catalog.GetTexture(Sheet, TemplateTreeNode::SpriteSet), nullptr);
    actor.EnsureSprites();
    EXPECT_NE(catalog.GetTexture(Sheet, TemplateTreeNode::SpriteSet), nullptr) << "the grandchild's sheet";
    EXPECT_NE(catalog.GetTexture(OtherSheet, TemplateTreeNode::SpriteSet), nullptr) << "the actor's own sheet";
}

}  // namespace
}  // namespace game
