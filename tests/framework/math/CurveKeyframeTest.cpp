/*
 * Checks a single curve key as a value: construction, cloning, equality and hashing. Equality is
 * tried through typed pointers, static operators that accept null on either side, and a
 * type-erased std::any, and these have to agree. Hashing is tied to equality, since equal keys
 * must give equal hashes.
 */
#include <gtest/gtest.h>

#include <any>
#include <limits>
#include <memory>

#include "framework/math/CurveKeyframe.h"

namespace {

using fw::CurveKeyframe;
using fw::KeyContinuity;
using KeyRef = std::shared_ptr<CurveKeyframe>;

constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

TEST(CurveKeyframe, ConstructorsCloneAndAccessors) {
    const CurveKeyframe blank;
    EXPECT_EQ(blank.Position(), 0.0f);
    EXPECT_EQ(blank.Value(), 0.0f);
    EXPECT_EQ(blank.Continuity(), KeyContinuity::Smooth);

    // The four floats differ from each other, so two swapped constructor arguments would show up
    // in the accessors.
    const CurveKeyframe full(1.0f, 2.0f, 3.0f, 4.0f, KeyContinuity::Step);
    EXPECT_EQ(full.Position(), 1.0f);
    EXPECT_EQ(full.Value(), 2.0f);
    EXPECT_EQ(full.TangentIn(), 3.0f);
    EXPECT_EQ(full.TangentOut(), 4.0f);
    EXPECT_EQ(full.Continuity(), KeyContinuity::Step);

    const KeyRef copy = full.Clone();
    EXPECT_NE(copy.get(), &full);
    EXPECT_TRUE(full.Equals(copy.get()));
    copy->SetTangentOut(5.0f);
    EXPECT_EQ(full.TangentOut(), 4.0f);
}

TEST(CurveKeyframe, EqualityComparesEveryFieldAndHandlesNull) {
    const CurveKeyframe base(1.0f, 2.0f, 3.0f, 4.0f, KeyContinuity::Smooth);
    // Each entry changes exactly one field of base, so a comparison that skipped a field would
    // fail on its entry.
    const CurveKeyframe differing[] = {
        {9.0f, 2.0f, 3.0f, 4.0f, KeyContinuity::Smooth}, {1.0f, 9.0f, 3.0f, 4.0f, KeyContinuity::Smooth},
        {1.0f, 2.0f, 9.0f, 4.0f, KeyContinuity::Smooth}, {1.0f, 2.0f, 3.0f, 9.0f, KeyContinuity::Smooth},
        {1.0f, 2.0f, 3.0f, 4.0f, KeyContinuity::Step},
    };
    for (const CurveKeyframe& other : differing) {
        EXPECT_FALSE(CurveKeyframe::OperatorEqual(&base, &other));
        EXPECT_TRUE(CurveKeyframe::OperatorNotEqual(&base, &other));
    }
    EXPECT_TRUE(CurveKeyframe::OperatorEqual(nullptr, nullptr));
    EXPECT_FALSE(CurveKeyframe::OperatorEqual(&base, nullptr));
    EXPECT_FALSE(base.Equals(nullptr));

    // The continuity is left out here; the key still equals base, so the default must be Smooth.
    const CurveKeyframe same(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_TRUE(base.Equals(&same));
    EXPECT_EQ(base.GetHashCode(), same.GetHashCode());
    EXPECT_TRUE(base.EqualsObject(std::any(same.Clone())));
    // The any holds the right pointer type but no key, which counts as unequal instead of being
    // dereferenced.
    EXPECT_FALSE(base.EqualsObject(std::any(std::shared_ptr<CurveKeyframe>())));
    EXPECT_FALSE(base.EqualsObject(std::any(1.0f)));
    EXPECT_FALSE(base.EqualsObject(std::any()));

    const CurveKeyframe nanKey(Nan, 0.0f);
    // NaN is unequal to itself, so even a key compared with its own address is unequal. An
    // identity shortcut in Equals would break this.
    EXPECT_FALSE(nanKey.Equals(&nanKey));

    // Hash: the fields' float hashes and the continuity XORed together.
    const CurveKeyframe hashed(1.0f, 0.0f, -0.0f, 2.0f, KeyContinuity::Step);
    // 1.0f has the bits 0x3F800000 and 2.0f has 0x40000000, and Step adds the 1. The expected
    // value has no sign bit, so -0.0f must hash like 0.0f.
    EXPECT_EQ(hashed.GetHashCode(), 0x3F800000 ^ 0x40000000 ^ 1);
}

}  // namespace
