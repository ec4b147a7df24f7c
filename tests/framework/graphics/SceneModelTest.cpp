/*
 * Tests how a scene model turns its bones' local transforms into absolute ones and draws meshes
 * with them. ApplyRootTransform walks the child lists down from the root and stores its results in
 * the bones, while CollectAbsoluteTransforms goes by index and parent pointer and fills the
 * caller's array. Many tests damage a link, an index or an array and then look at a sentinel
 * matrix or an unchanged pose, to show that a refused call wrote nothing. For Draw, meshes carry
 * an effect that records its matrices, so the results can be read back without triangles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/graphics/EffectMatrices.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/SceneBone.h"
#include "framework/graphics/SceneMesh.h"
#include "framework/graphics/SceneMeshPart.h"
#include "framework/graphics/SceneModel.h"
#include "framework/graphics/ShaderEffect.h"
#include "tests/support/TestDevice.h"

using namespace fw;

namespace {

using Bones = std::vector<std::shared_ptr<SceneBone>>;
using Meshes = std::vector<std::shared_ptr<SceneMesh>>;

// Sets the parent pointer and the parent's child list separately, since collecting by index
// follows the first and the walk from the root follows the second. With only one of them set, the
// two ways of computing absolute transforms would see different trees.
std::shared_ptr<SceneBone> MakeBone(std::string name, std::int32_t index, const Matrix4& transform,
                                    const std::shared_ptr<SceneBone>& parent = nullptr) {
    auto bone = std::make_shared<SceneBone>();
    bone->SetName(std::move(name));
    bone->SetIndex(index);
    bone->SetTransform(transform);
    if (parent) {
        bone->SetParent(parent);
        parent->AppendChildBone(bone);
    }
    return bone;
}

// Matrices whose products show which factor came first.
const Matrix4 RootPose = Matrix4::FromTranslation(1.0f, 2.0f, 3.0f) * Matrix4::ScaleUniform(2.0f);
// Each of the three poses joins a translation with a rotation or a scale, so A * B differs from B
// * A and a swapped product fails the comparison. Pure translations would commute and hide the
// mistake.
const Matrix4 ChildPose = Matrix4::RotationZ(0.5f) * Matrix4::FromTranslation(4.0f, 0.0f, 0.0f);
const Matrix4 GrandchildPose = Matrix4::FromTranslation(0.0f, 5.0f, -1.0f) * Matrix4::RotationX(0.25f);

// A root, one child and one grandchild, plus a second child of the root.
struct Skeleton {
    // Members are initialised in declaration order and a parent must exist before its child is
    // made, so these lines cannot be reordered. The index given to each of these four bones is its
    // position in All().
    std::shared_ptr<SceneBone> root = MakeBone("root", 0, RootPose);
    std::shared_ptr<SceneBone> child = MakeBone("child", 1, ChildPose, root);
    std::shared_ptr<SceneBone> grandchild = MakeBone("grandchild", 2, GrandchildPose, child);
    std::shared_ptr<SceneBone> sibling = MakeBone("sibling", 3, Matrix4::FromTranslation(7.0f, 0.0f, 0.0f), root);
    // A bone of no model, index 0 like the root.
    std::shared_ptr<SceneBone> outsider = MakeBone("outsider", 0, Matrix4::Identity());
    // Parents come before their children, which the model's constructor insists on: the grandchild
    // at 2 hangs under 1, the sibling at 3 under 0. The outsider is left out so that a test can
    // use it as a foreign parent.
    Bones All() const { return {root, child, grandchild, sibling}; }
};

class SceneModels : public ::testing::Test {
protected:
    std::shared_ptr<RenderDevice> device_ = testsupport::MakeTestDevice();
};

TEST_F(SceneModels, ApplyRootTransformScalesTheRootAndChainsDownTheTree) {
    Skeleton s;
    // With an identity root the child's expected value is its own pose times the 0.01 scale, with
    // no root factor mixed in.
    s.root->SetTransform(Matrix4::Identity());
    const Matrix4 sentinel = Matrix4::ScaleUniform(9.0f);
    // The root's stored absolute transform is marked so that the check at the end can show that
    // the walk writes to the descendants and leaves the root's own entry alone.
    s.root->SetAbsoluteTransform(sentinel);
    SceneModel model(device_, s.All(), {});
    model.SetRoot(s.root);
    model.ApplyRootTransform();

    const Matrix4 scale = Matrix4::ScaleUniform(0.01f);
    EXPECT_EQ(s.child->GetAbsoluteTransform(), ChildPose * scale);
    EXPECT_EQ(s.grandchild->GetAbsoluteTransform(), GrandchildPose * s.child->GetAbsoluteTransform());
    EXPECT_EQ(s.sibling->GetAbsoluteTransform(), s.sibling->GetTransform() * scale);
    EXPECT_EQ(s.root->GetAbsoluteTransform(), sentinel);

    // The root's own transform comes before the scale.
    s.root->SetTransform(RootPose);
    // The second call recomputes from the current local poses. The root's scale of 2 and the fixed
    // 0.01 join into a factor of 0.02 for everything below the root.
    model.ApplyRootTransform();
    EXPECT_EQ(s.child->GetAbsoluteTransform(), ChildPose * (RootPose * scale));
}

TEST_F(SceneModels, ApplyRootTransformRefusesABoneGraphThatIsNotATree) {
    SceneModel model(device_, {}, {});
    // No root has been set yet, and that is refused in the same way as a malformed graph.
    EXPECT_THROW(model.ApplyRootTransform(), InvalidOperationError);

    // A child that leads back to the root, and a bone hanging under two parents: both would be
    // walked forever or twice. Nothing is written before the graph is refused.
    Skeleton cyclic;
    // Changes just the child list of the grandchild, which closes the loop root, child,
    // grandchild, root.
    cyclic.grandchild->SetChildren(SceneBoneCollection(Bones{cyclic.root}));
    Skeleton shared;
    // The grandchild is now in the child lists of both child and sibling, so a walk from the root
    // would reach it by two paths.
    shared.sibling->AppendChildBone(shared.grandchild);
    for (Skeleton* s : {&cyclic, &shared}) {
        const Matrix4 sentinel = Matrix4::ScaleUniform(3.0f);
        // The child is the first bone below the root. A walk that wrote while still checking would
        // have replaced this value before it met the fault deeper down.
        s->child->SetAbsoluteTransform(sentinel);
        model.SetRoot(s->root);
        EXPECT_THROW(model.ApplyRootTransform(), InvalidOperationError);
        EXPECT_EQ(s->child->GetAbsoluteTransform(), sentinel);
    }
    // Child lists own their bones through shared pointers, so the loop must be opened by hand or
    // its bones would keep each other alive after the test.
    cyclic.grandchild->SetChildren(SceneBoneCollection());
}

TEST_F(SceneModels, ADeepChainIsWalkedAndFreedWithoutRecursion) {
    // Deep enough that one nested call per bone would be likely to exhaust an ordinary thread
    // stack.
    constexpr std::int32_t depth = 200000;
    Bones bones{MakeBone("b0", 0, Matrix4::Identity())};
    for (std::int32_t i = 1; i < depth; ++i) {
        // Each new bone takes the previous one as parent, which gives a single line of bones with
        // no branches.
        bones.push_back(MakeBone("b" + std::to_string(i), i, Matrix4::Identity(), bones.back()));
    }
    // The tip is the one bone with a pose of its own. The identities above it change nothing, so
    // its absolute transform must be the tip times 0.01, whatever the depth.
    const Matrix4 tip = Matrix4::FromTranslation(5.0f, 0.0f, 0.0f);
    bones.back()->SetTransform(tip);
    {
        // The model lives in an inner scope because it holds the bones too. It has to be gone
        // before the lifetime checks below can mean anything.
        SceneModel model(device_, bones, {});
        model.SetRoot(bones.front());
        model.ApplyRootTransform();
    }
    EXPECT_EQ(bones.back()->GetAbsoluteTransform(), tip * Matrix4::ScaleUniform(0.01f));

    // Left held by the root alone, the chain is taken apart without recursion too.
    std::weak_ptr<SceneBone> deepest = bones.back();
    // Drops the vector's handles to all bones except the first. The other 199999 stay alive
    // through the child lists alone.
    bones.resize(1);
    EXPECT_FALSE(deepest.expired());
    // Releases the last handle to the root. Plain nested destruction would go one level deeper for
    // each bone, and the expired weak pointer shows that the far end was reached. It also shows
    // that parent pointers do not own, since otherwise the chain would hold itself.
    bones.clear();
    EXPECT_TRUE(deepest.expired());
}

TEST_F(SceneModels, CollectAbsoluteTransformsComposesFromCurrentTransformsWithoutTheScale) {
    Skeleton s;
    SceneModel model(device_, s.All(), {});
    // One slot for each bone, addressed by bone index. The root's slot gets its pose unscaled,
    // unlike the values stored by ApplyRootTransform.
    std::vector<Matrix4> out(4);
    model.CollectAbsoluteTransforms(std::span<Matrix4>(out));
    EXPECT_EQ(out[0], RootPose);
    EXPECT_EQ(out[1], ChildPose * RootPose);
    EXPECT_EQ(out[2], GrandchildPose * out[1]);
    EXPECT_EQ(out[3], s.sibling->GetTransform() * RootPose);

    // A later pose is picked up; the stored absolute transforms are not consulted.
    s.child->SetTransform(Matrix4::Identity());
    // With the child at identity, slot 1 becomes RootPose and slot 2 becomes GrandchildPose *
    // RootPose, so the change reaches the bone below as well.
    model.CollectAbsoluteTransforms(std::span<Matrix4>(out));
    EXPECT_EQ(out[2], GrandchildPose * RootPose);
}

TEST_F(SceneModels, BoneArrayOperationsCheckTheirArrays) {
    Skeleton s;
    SceneModel model(device_, s.All(), {});
    // Three elements for four bones, one short.
    std::vector<Matrix4> shortArray(3);
    // An absent array is told apart from one that is too short, and each has its own error type.
    EXPECT_THROW(model.CollectAbsoluteTransforms(std::nullopt), ArgumentNullError);
    EXPECT_THROW(model.CollectBoneTransforms(std::nullopt), ArgumentNullError);
    EXPECT_THROW(model.AssignBoneTransforms(std::nullopt), ArgumentNullError);
    EXPECT_THROW(model.CollectAbsoluteTransforms(std::span<Matrix4>(shortArray)), ArgumentOutOfRangeError);
    EXPECT_THROW(model.CollectBoneTransforms(std::span<Matrix4>(shortArray)), ArgumentOutOfRangeError);
    EXPECT_THROW(model.AssignBoneTransforms(std::span<const Matrix4>(shortArray)), ArgumentOutOfRangeError);
    // Elements 0 to 2 would have fitted, yet the root keeps its pose: the length is checked before
    // the first bone is assigned.
    EXPECT_EQ(s.root->GetTransform(), RootPose);

    // Exactly the bone count is enough; a longer array keeps its extra elements.
    std::vector<Matrix4> exact(4);
    model.CollectBoneTransforms(std::span<Matrix4>(exact));
    EXPECT_EQ(exact[2], GrandchildPose);
    const Matrix4 extra = Matrix4::ScaleUniform(5.0f);
    // Six elements for four bones, so slots 0 to 3 are overwritten and slots 4 and 5 must keep
    // their fill value.
    std::vector<Matrix4> longer(6, extra);
    model.CollectAbsoluteTransforms(std::span<Matrix4>(longer));
    EXPECT_EQ(longer[0], RootPose);
    EXPECT_EQ(longer[4], extra);
    EXPECT_EQ(longer[5], extra);

    // Five matrices for four bones. Slots 1 and 3 go to the child and the sibling, and the fifth
    // has no bone to go to and is ignored.
    std::vector<Matrix4> pose{Matrix4::Identity(), extra, extra, Matrix4::Identity(), RootPose};
    model.AssignBoneTransforms(std::span<const Matrix4>(pose));
    EXPECT_EQ(s.child->GetTransform(), extra);
    EXPECT_EQ(s.sibling->GetTransform(), Matrix4::Identity());
}

TEST_F(SceneModels, CollectAbsoluteTransformsRefusesParentsRelinkedOutOfOrder) {
    Skeleton s;
    SceneModel model(device_, s.All(), {});
    const Matrix4 sentinel = Matrix4::ScaleUniform(4.0f);
    // Slots are filled with a sentinel because both refusals below must come before the first
    // write, even that of the valid root entry.
    std::vector<Matrix4> out(4, sentinel);

    // The parent carries an index past the array.
    auto stray = MakeBone("stray", 9, Matrix4::Identity());
    // The sibling's parent now claims index 9 in an array of four. Construction would have refused
    // this, but bones can be relinked afterwards, so collecting checks again.
    s.sibling->SetParent(stray);
    EXPECT_THROW(model.CollectAbsoluteTransforms(std::span<Matrix4>(out)), IndexOutOfRangeError);
    // The parent comes after its child: its entry would not be computed yet.
    s.child->SetParent(s.sibling);
    // The sibling's parent is repaired, which leaves the child at 1 under the sibling at 3 as the
    // remaining fault and changes the error type expected.
    s.sibling->SetParent(s.root);
    EXPECT_THROW(model.CollectAbsoluteTransforms(std::span<Matrix4>(out)), InvalidOperationError);
    EXPECT_EQ(out[0], sentinel);

    // The bone list is shared with its maker, who may empty an entry later.
    Skeleton fresh;
    auto list = std::make_shared<Bones>(fresh.All());
    // The collection wraps the shared list itself, so the null written on the next line shows up
    // inside the model.
    model.SetBones(SceneBoneCollection(SceneBoneCollection::Items(list)));
    (*list)[3] = nullptr;
    EXPECT_THROW(model.CollectBoneTransforms(std::span<Matrix4>(out)), InvalidOperationError);
    // Entries 0 to 2 are valid and the array holds sentinels, so an assignment that stopped at the
    // null entry would already have altered the root.
    EXPECT_THROW(model.AssignBoneTransforms(std::span<const Matrix4>(out)), InvalidOperationError);
    EXPECT_EQ(fresh.root->GetTransform(), RootPose);
}

TEST_F(SceneModels, ConstructionRequiresIndexedBonesWithEarlierParents) {
    EXPECT_THROW(SceneModel(nullptr, {}, {}), ArgumentNullError);
    {
        Skeleton s;
        EXPECT_THROW(SceneModel(device_, {s.root, nullptr}, {}), ArgumentNullError);
        // The bones here are valid, which leaves the null mesh as the reason for the error.
        EXPECT_THROW(SceneModel(device_, {s.root, s.child}, {nullptr}), ArgumentNullError);
    }
    struct Case {
        const char* what;
        void (*mangle)(Skeleton&);
    };
    // Captureless lambdas convert to the function pointer above. In the last case the outsider has
    // index 0, lower than the child's 1, so comparing indices would accept it. The parent has to
    // be the very bone stored at that position.
    const Case cases[] = {
        {"index differs from position", [](Skeleton& s) { s.grandchild->SetIndex(5); }},
        {"negative index", [](Skeleton& s) { s.root->SetIndex(-1); }},
        {"parent after child", [](Skeleton& s) { s.child->SetParent(s.sibling); }},
        {"own parent", [](Skeleton& s) { s.child->SetParent(s.child); }},
        {"parent outside the model", [](Skeleton& s) { s.child->SetParent(s.outsider); }},
    };
    for (const Case& c : cases) {
        // Each case damages a new skeleton, so faults do not add up.
        Skeleton s;
        c.mangle(s);
        EXPECT_THROW(SceneModel(device_, s.All(), {}), ArgumentError) << c.what;
        SceneModel model(device_, {}, {});
        EXPECT_THROW(model.SetBones(SceneBoneCollection(s.All())), ArgumentError) << c.what;
        // A refused SetBones leaves the model with the empty list it had before.
        EXPECT_EQ(model.GetBones().Count(), 0) << c.what;
    }
}

// An effect with the matrix setters that records what it was given and applies nothing.
class RecordingEffect : public ShaderEffect, public EffectMatrices {
public:
    explicit RecordingEffect(const std::shared_ptr<RenderDevice>& device) : ShaderEffect(device) {}
    const Matrix4& GetWorld() const noexcept override { return world_; }
    void SetWorld(const Matrix4& value) noexcept override { world_ = value; }
    const Matrix4& GetView() const noexcept override { return view_; }
    void SetView(const Matrix4& value) noexcept override { view_ = value; }
    const Matrix4& GetProjection() const noexcept override { return projection_; }
    void SetProjection(const Matrix4& value) noexcept override { projection_ = value; }

private:
    // These start as default matrices, so comparing with Matrix4() tells whether a setter has
    // stored anything else.
    Matrix4 world_, view_, projection_;
};

// Links the mesh and the bone in both directions. The bone must not be null, as its name is read
// and the mesh is added to it. Draw takes a mesh's world matrix from its owner bone.
std::shared_ptr<SceneMesh> MakeMesh(const std::shared_ptr<RenderDevice>& device, const std::shared_ptr<SceneBone>& bone,
                                    const std::shared_ptr<ShaderEffect>& effect) {
    auto part = std::make_shared<SceneMeshPart>();
    part->ReplaceEffect(effect);
    auto mesh = std::make_shared<SceneMesh>(device, std::vector<std::shared_ptr<SceneMeshPart>>{part});
    mesh->SetName("mesh on " + bone->GetName());
    mesh->SetOwnerBone(bone);
    bone->AddMesh(mesh);
    return mesh;
}

TEST_F(SceneModels, DrawGivesEachEffectItsBonesWorldAndSkipsPartsWithoutTriangles) {
    Skeleton s;
    auto first = std::make_shared<RecordingEffect>(device_);
    auto second = std::make_shared<RecordingEffect>(device_);
    // The parts have no triangles, so nothing reaches the device; the matrices are still set.
    SceneModel model(device_, s.All(), {MakeMesh(device_, s.grandchild, first), MakeMesh(device_, s.root, second)});
    const Matrix4 world = Matrix4::FromTranslation(0.0f, 0.0f, -10.0f);
    const Matrix4 view = Matrix4::RotationY(1.0f);
    const Matrix4 projection = Matrix4::ScaleUniform(0.5f);
    model.Draw(world, view, projection);
    // The bone's absolute transform comes first and the caller's world last. The 0.01 of
    // ApplyRootTransform plays no part here.
    EXPECT_EQ(first->GetWorld(), GrandchildPose * ChildPose * RootPose * world);
    EXPECT_EQ(second->GetWorld(), RootPose * world);
    EXPECT_EQ(first->GetView(), view);
    EXPECT_EQ(second->GetProjection(), projection);
    EXPECT_EQ(device_->Counters().Draws, 0);
}

TEST_F(SceneModels, DrawChecksEveryMeshBeforeDrawingAny) {
    Skeleton s;
    auto matrices = std::make_shared<RecordingEffect>(device_);
    auto plain = std::make_shared<ShaderEffect>(device_);
    // The good mesh comes first in the list. If Draw checked and drew mesh by mesh, this effect
    // would hold ChildPose * RootPose by the time the plain effect was refused.
    auto good = MakeMesh(device_, s.child, matrices);
    SceneModel model(device_, s.All(), {good, MakeMesh(device_, s.root, plain)});
    EXPECT_THROW(model.Draw(Matrix4::Identity(), Matrix4::Identity(), Matrix4::Identity()), InvalidOperationError);
    EXPECT_EQ(matrices->GetWorld(), Matrix4());

    // A mesh on a bone whose index lies outside the model's bones, and a mesh on no bone.
    auto outsideBone = MakeBone("outside", 4, Matrix4::Identity());
    auto outside = MakeMesh(device_, outsideBone, matrices);
    // Building the model succeeds: a mesh's owner bone is checked when drawing and not at
    // construction.
    SceneModel far(device_, s.All(), {good, outside});
    EXPECT_THROW(far.Draw(Matrix4::Identity(), Matrix4::Identity(), Matrix4::Identity()), IndexOutOfRangeError);
    outside->SetOwnerBone(nullptr);
    EXPECT_THROW(far.Draw(Matrix4::Identity(), Matrix4::Identity(), Matrix4::Identity()), InvalidOperationError);
    EXPECT_EQ(matrices->GetWorld(), Matrix4());
}

TEST_F(SceneModels, TheSharedBoneArrayGrowsToTheBiggestModelDrawn) {
    // The scratch array is static and outlives each model, so draws in earlier tests would
    // otherwise decide the first length seen here.
    SceneModel::ResetSharedBoneScratchForTests();
    Skeleton s;
    SceneModel big(device_, s.All(), {});
    SceneModel small(device_, {s.root, s.child}, {});
    // Drawing a model without meshes still sizes the array for its bones.
    small.Draw(Matrix4::Identity(), Matrix4::Identity(), Matrix4::Identity());
    EXPECT_EQ(SceneModel::SharedBoneScratchLength(), 2u);
    big.Draw(Matrix4::Identity(), Matrix4::Identity(), Matrix4::Identity());
    EXPECT_EQ(SceneModel::SharedBoneScratchLength(), 4u);
    // The smaller model reuses the longer array, and the length stays at 4 instead of shrinking to
    // 2.
    small.Draw(Matrix4::Identity(), Matrix4::Identity(), Matrix4::Identity());
    EXPECT_EQ(SceneModel::SharedBoneScratchLength(), 4u);
}

}  // namespace
