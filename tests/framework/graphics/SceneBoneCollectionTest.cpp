/*
 * Checks lookup by name, lookup by index and enumeration for the bone and mesh collections of a
 * scene model. GetByName throws when nothing matches, while TryGetByName reports the miss through
 * its result and the out parameter. Enumerators are driven by hand with MoveNext, Current and
 * Reset. One test also follows how a bone's view of its children relates to children added later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/graphics/SceneBone.h"
#include "framework/graphics/SceneBoneCollection.h"
#include "framework/graphics/SceneMesh.h"
#include "framework/graphics/SceneMeshCollection.h"
#include "framework/graphics/SceneMeshPart.h"

using namespace fw;

namespace {

std::shared_ptr<SceneBone> Named(const std::string& name, std::int32_t index = 0) {
    auto bone = std::make_shared<SceneBone>();
    bone->SetName(name);
    bone->SetIndex(index);
    return bone;
}

TEST(SceneBoneCollection, LooksUpTheFirstExactMatch) {
    auto arm = Named("Arm", 0);
    auto twin = Named("Arm", 1);
    auto leg = Named("leg", 2);
    // The null entry in front must be stepped over during the search, and of the two bones named
    // "Arm" the earlier one wins.
    SceneBoneCollection bones(std::vector<std::shared_ptr<SceneBone>>{nullptr, arm, twin, leg});
    EXPECT_EQ(bones.GetByName("Arm"), arm);
    std::shared_ptr<SceneBone> found;
    EXPECT_TRUE(bones.TryGetByName("leg", found));
    EXPECT_EQ(found, leg);
    // Names compare case-sensitively, as whole names.
    EXPECT_FALSE(bones.TryGetByName("arm", found));
    // A miss also clears the out parameter, which still held the leg bone from the lookup above.
    EXPECT_EQ(found, nullptr);
    // "Ar" is a prefix of an existing name and still does not match.
    EXPECT_THROW(bones.GetByName("Ar"), KeyNotFoundError);
    EXPECT_THROW(bones.GetByName(""), ArgumentNullError);
    EXPECT_THROW(bones.TryGetByName("", found), ArgumentNullError);
    // The null entry counts as an element, so the valid indices are 0 to 3 and 4 is the first one
    // past the end.
    EXPECT_THROW(bones.At(4), IndexOutOfRangeError);
    EXPECT_THROW(bones.At(-1), IndexOutOfRangeError);
    EXPECT_THROW(SceneBoneCollection(SceneBoneCollection::Items()), ArgumentNullError);
}

TEST(SceneBoneCollection, TheEnumeratorStartsBeforeTheFirstBoneAndStopsAtTheEnd) {
    auto a = Named("a");
    auto b = Named("b");
    SceneBoneCollection bones(std::vector<std::shared_ptr<SceneBone>>{a, b});
    SceneBoneEnumerator walk = bones.GetEnumerator();
    // Current is valid only between a successful MoveNext and the end, so it throws here and again
    // after the walk has run out.
    EXPECT_THROW(walk.Current(), IndexOutOfRangeError);
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current(), a);
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current(), b);
    EXPECT_FALSE(walk.MoveNext());
    // Moving on after the end stays false and does not wrap around to the first bone.
    EXPECT_FALSE(walk.MoveNext());
    EXPECT_THROW(walk.Current(), IndexOutOfRangeError);
    walk.Reset();
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current(), a);
}

TEST(SceneBoneCollection, ABonesChildrenViewIsEmptyUntilAChildArrivesThenLive) {
    auto parent = Named("parent");
    const SceneBoneCollection before = parent->GetChildren();
    EXPECT_EQ(before.Count(), 0);
    parent->AppendChildBone(Named("first"));
    // Taken once a child exists, this view shares the parent's list and also sees the second child
    // appended next.
    const SceneBoneCollection after = parent->GetChildren();
    parent->AppendChildBone(Named("second"));
    // The view taken before any child stays over its own empty list; later views are live.
    EXPECT_EQ(before.Count(), 0);
    EXPECT_EQ(after.Count(), 2);
    EXPECT_EQ(after.GetByName("second")->GetName(), "second");
    EXPECT_THROW(parent->AppendChildBone(nullptr), ArgumentNullError);
}

TEST(SceneMeshCollection, LooksUpMeshesByNameAndWalksThem) {
    auto make = [](const std::string& name) {
        // A null device and an empty part list are enough here, since the meshes are looked up and
        // never drawn.
        auto mesh = std::make_shared<SceneMesh>(nullptr, std::vector<std::shared_ptr<SceneMeshPart>>{});
        mesh->SetName(name);
        return mesh;
    };
    auto body = make("body");
    auto head = make("head");
    SceneMeshCollection meshes(std::vector<std::shared_ptr<SceneMesh>>{body, head});
    EXPECT_EQ(meshes.GetByName("head"), head);
    std::shared_ptr<SceneMesh> found;
    EXPECT_FALSE(meshes.TryGetByName("Head", found));
    EXPECT_THROW(meshes.GetByName("tail"), KeyNotFoundError);
    EXPECT_THROW(meshes.TryGetByName("", found), ArgumentNullError);
    SceneMeshEnumerator walk = meshes.GetEnumerator();
    std::vector<std::shared_ptr<SceneMesh>> seen;
    while (walk.MoveNext()) {
        seen.push_back(walk.Current());
    }
    EXPECT_EQ(seen, (std::vector<std::shared_ptr<SceneMesh>>{body, head}));
}

}  // namespace
