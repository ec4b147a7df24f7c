/*
 * Checks evaluation of a curve through sorted keyframes. Between two keys the value comes from a
 * cubic Hermite blend of their values and tangents, or is held when the earlier key is a step.
 * Outside the keys a separate loop mode for each side clamps, extrapolates, repeats or mirrors the
 * span. Tangents can be computed from neighbouring keys, which changes the shared key objects in
 * place, so clones of the curve see those changes too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/math/KeyframeCurve.h"

namespace {

using fw::CurveKeyframe;
using fw::CurveLoopMode;
using fw::KeyContinuity;
using fw::KeyframeCurve;
using fw::TangentMode;

constexpr float Nan = std::numeric_limits<float>::quiet_NaN();

std::shared_ptr<CurveKeyframe> Key(float position, float value, float tangentIn = 0.0f, float tangentOut = 0.0f,
                                   KeyContinuity continuity = KeyContinuity::Smooth) {
    return std::make_shared<CurveKeyframe>(position, value, tangentIn, tangentOut, continuity);
}

// Keys (0, 0) and (1, 1) with flat tangents.
KeyframeCurve UnitRamp() {
    KeyframeCurve curve;
    curve.Keys().Add(Key(0.0f, 0.0f));
    curve.Keys().Add(Key(1.0f, 1.0f));
    return curve;
}

std::vector<float> Positions(const KeyframeCurve& curve) {
    std::vector<float> positions;
    for (const auto& key : curve.Keys()) {
        positions.push_back(key->Position());
    }
    return positions;
}

TEST(KeyframeCurve, EmptyAndSingleKeyCurvesAreConstant) {
    KeyframeCurve empty;
    EXPECT_TRUE(empty.IsConstant());
    EXPECT_EQ(empty.Evaluate(-5.0f), 0.0f);
    EXPECT_EQ(empty.Evaluate(3.0f), 0.0f);

    for (const CurveLoopMode mode : {CurveLoopMode::Constant, CurveLoopMode::Cycle, CurveLoopMode::CycleWithOffset,
                                     CurveLoopMode::Oscillate, CurveLoopMode::Linear}) {
        KeyframeCurve single;
        // The steep tangents are there on purpose: Linear looping would follow them, but a single
        // key must give its value everywhere.
        single.Keys().Add(Key(2.0f, 7.0f, 5.0f, 5.0f));
        single.SetPreLoop(mode);
        single.SetPostLoop(mode);
        EXPECT_TRUE(single.IsConstant());
        for (const float x : {-100.0f, 2.0f, 2.5f, 100.0f}) {
            EXPECT_EQ(single.Evaluate(x), 7.0f) << static_cast<int>(mode) << " at " << x;
        }
    }
    EXPECT_FALSE(UnitRamp().IsConstant());
}

TEST(KeyframeCurve, HermiteBetweenKeysAndLinearTangents) {
    KeyframeCurve curve = UnitRamp();
    EXPECT_EQ(curve.Evaluate(0.5f), 0.5f);
    // With flat tangents the blend is 3t^2 - 2t^3, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    EXPECT_EQ(curve.Evaluate(0.25f), 0.15625f);  // flat tangents ease in
    EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 1.0f);

    curve.ComputeTangents(TangentMode::Linear);
    const auto& first = *curve.Keys().Get(0);
    const auto& last = *curve.Keys().Get(1);
    // The first key has nothing before it and the last has nothing after it, so their outer
    // tangents become 0.
    EXPECT_EQ(first.TangentIn(), 0.0f);
    EXPECT_EQ(first.TangentOut(), 1.0f);
    EXPECT_EQ(last.TangentIn(), 1.0f);
    EXPECT_EQ(last.TangentOut(), 0.0f);
    // Both tangents facing the segment now equal its slope of 1, which turns the cubic into a
    // straight line.
    EXPECT_EQ(curve.Evaluate(0.25f), 0.25f);
}

TEST(KeyframeCurve, LoopModesBeforeAndAfterTheKeys) {
    struct Case {
        CurveLoopMode mode;
        bool pre;
        float x;
        float expected;  // evaluated inside the span unless offset says otherwise
        float sameAs;
        float offset;
    };
    // The span is 1 long, so 3.75 lies in cycle 3 at 0.75, and the offset is 3 times the value
    // gained per cycle, 1. Oscillate mirrors odd cycles: 1.25 reads 0.75, while 2.25 in cycle 2
    // reads 0.25.
    const Case cases[] = {
        {CurveLoopMode::Constant, true, -3.0f, 0.0f, Nan, 0.0f},
        {CurveLoopMode::Constant, false, 7.0f, 1.0f, Nan, 0.0f},
        {CurveLoopMode::Cycle, false, 1.25f, Nan, 0.25f, 0.0f},
        {CurveLoopMode::Cycle, true, -0.25f, Nan, 0.75f, 0.0f},
        {CurveLoopMode::Cycle, true, -1.0f, Nan, 1.0f, 0.0f},  // exactly one span before: cycle -2
        {CurveLoopMode::CycleWithOffset, false, 1.25f, Nan, 0.25f, 1.0f},
        {CurveLoopMode::CycleWithOffset, false, 3.75f, Nan, 0.75f, 3.0f},
        {CurveLoopMode::CycleWithOffset, true, -0.75f, Nan, 0.25f, -1.0f},
        {CurveLoopMode::Oscillate, false, 1.25f, Nan, 0.75f, 0.0f},
        {CurveLoopMode::Oscillate, false, 2.25f, Nan, 0.25f, 0.0f},
        {CurveLoopMode::Oscillate, true, -0.25f, Nan, 0.25f, 0.0f},
        {CurveLoopMode::Oscillate, true, -1.25f, Nan, 0.75f, 0.0f},
    };
    for (const Case& c : cases) {
        KeyframeCurve curve = UnitRamp();
        // The other side gets Linear, which with these flat tangents yields an end value. Reading
        // the wrong side's mode would therefore miss the expected value in the cycling and
        // mirrored rows.
        if (c.pre) {
            curve.SetPreLoop(c.mode);
            curve.SetPostLoop(CurveLoopMode::Linear);
        } else {
            curve.SetPostLoop(c.mode);
            curve.SetPreLoop(CurveLoopMode::Linear);
        }
        // A NaN sameAs marks a row with a literal result. Otherwise the expectation is read from
        // inside the span, where loop modes play no part.
        const float expected = std::isnan(c.sameAs) ? c.expected : curve.Evaluate(c.sameAs) + c.offset;
        EXPECT_EQ(curve.Evaluate(c.x), expected) << static_cast<int>(c.mode) << " at " << c.x;
    }
}

TEST(KeyframeCurve, LinearLoopsFollowTheEndTangents) {
    KeyframeCurve curve;
    curve.Keys().Add(Key(0.0f, 0.0f, 2.0f, 3.0f));
    curve.Keys().Add(Key(1.0f, 1.0f, 4.0f, 5.0f));
    curve.SetPreLoop(CurveLoopMode::Linear);
    curve.SetPostLoop(CurveLoopMode::Linear);
    // Before the span the first key's incoming tangent applies, 0 - 2 * 1 = -2. After it the last
    // key's outgoing tangent applies, 1 + 5 * 1 = 6. The inner tangents 3 and 4 have no influence.
    EXPECT_EQ(curve.Evaluate(-1.0f), -2.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 6.0f);
}

TEST(KeyframeCurve, UnknownLoopModeInterpolatesAtThePositionItself) {
    KeyframeCurve curve = UnitRamp();
    curve.SetPostLoop(static_cast<CurveLoopMode>(42));
    EXPECT_EQ(curve.PostLoop(), static_cast<CurveLoopMode>(42));
    // The result is 0 and not the last key's value 1, so an unknown mode does not fall back to
    // Constant.
    EXPECT_EQ(curve.Evaluate(2.0f), 0.0f);  // no key lies at or beyond 2
}

TEST(KeyframeCurve, StepHoldsUntilTheNextKeyWhereverTheKeysLie) {
    struct Case {
        float x;
        float expected;
    };
    // Keys away from [0, 1]: the position itself says nothing about where the segment ends.
    KeyframeCurve curve;
    curve.Keys().Add(Key(2.0f, 10.0f, 0.0f, 0.0f, KeyContinuity::Step));
    curve.Keys().Add(Key(4.0f, 20.0f, 0.0f, 0.0f, KeyContinuity::Step));
    curve.Keys().Add(Key(6.0f, 30.0f));
    // 3.99 still reads the key at 2, and 4.0 already reads the key at 4: a step gives way exactly
    // at the next key's position.
    for (const Case& c : {Case{2.0f, 10.0f}, Case{3.0f, 10.0f}, Case{3.99f, 10.0f}, Case{4.0f, 20.0f},
                          Case{5.5f, 20.0f}, Case{6.0f, 30.0f}}) {
        EXPECT_EQ(curve.Evaluate(c.x), c.expected) << c.x;
    }

    KeyframeCurve negative;
    negative.Keys().Add(Key(-3.0f, 1.0f, 0.0f, 0.0f, KeyContinuity::Step));
    negative.Keys().Add(Key(-1.0f, 5.0f));
    EXPECT_EQ(negative.Evaluate(-2.0f), 1.0f);
    EXPECT_EQ(negative.Evaluate(-1.0f), 5.0f);
}

TEST(KeyframeCurve, NanKeySortsLastAndLeavesTheSpanBeforeItIntact) {
    KeyframeCurve curve;
    // The NaN key is added first but must end up at index 2, leaving 0 and 1 as neighbours for the
    // interpolation.
    curve.Keys().Add(Key(Nan, 9.0f));
    curve.Keys().Add(Key(1.0f, 1.0f));
    curve.Keys().Add(Key(0.0f, 0.0f));
    EXPECT_EQ(curve.Keys().Get(0)->Position(), 0.0f);
    EXPECT_EQ(curve.Keys().Get(1)->Position(), 1.0f);
    EXPECT_EQ(curve.Evaluate(0.5f), 0.5f);
    EXPECT_EQ(curve.Evaluate(1.0f), 1.0f);
}

TEST(KeyframeCurve, ComputeTangentSmoothSplitsByNeighbourDistances) {
    KeyframeCurve curve;
    curve.Keys().Add(Key(0.0f, 0.0f));
    curve.Keys().Add(Key(1.0f, 2.0f));
    curve.Keys().Add(Key(3.0f, 4.0f));
    curve.ComputeTangents(TangentMode::Smooth);

    const auto& first = *curve.Keys().Get(0);
    EXPECT_EQ(first.TangentIn(), 0.0f);
    EXPECT_EQ(first.TangentOut(), 2.0f);
    const auto& middle = *curve.Keys().Get(1);
    // The neighbours differ by 4 in value and 3 in position. The incoming side spans 1 of those 3
    // and the outgoing side 2, so the tangents are 4/3 and 8/3, computed in double and rounded to
    // float once.
    EXPECT_EQ(middle.TangentIn(), static_cast<float>(4.0 * (1.0 / 3.0)));
    EXPECT_EQ(middle.TangentOut(), static_cast<float>(4.0 * (2.0 / 3.0)));
    const auto& last = *curve.Keys().Get(2);
    // The last key stands in for its missing neighbour: the value difference is 4 - 2 = 2, all of
    // it on the incoming side.
    EXPECT_EQ(last.TangentIn(), 2.0f);
    EXPECT_EQ(last.TangentOut(), 0.0f);

    curve.ComputeTangentInOut(1, TangentMode::Flat, static_cast<TangentMode>(9));
    // This reference still names the key held by the list, so it shows the tangents just written.
    EXPECT_EQ(middle.TangentIn(), 0.0f);
    EXPECT_EQ(middle.TangentOut(), static_cast<float>(4.0 * (2.0 / 3.0)));  // unknown mode: unchanged

    // Neighbours at the same position: the smooth tangents fall back to 0 instead of dividing by 0.
    KeyframeCurve stacked;
    // The tangents start at 9, so reading 0 afterwards proves that they were written and not
    // merely skipped.
    stacked.Keys().Add(Key(1.0f, 0.0f, 9.0f, 9.0f));
    stacked.Keys().Add(Key(1.0f, 5.0f, 9.0f, 9.0f));
    stacked.ComputeTangent(0, TangentMode::Smooth);
    EXPECT_EQ(stacked.Keys().Get(0)->TangentIn(), 0.0f);
    EXPECT_EQ(stacked.Keys().Get(0)->TangentOut(), 0.0f);

    for (const std::int32_t index : {-1, 3}) {
        EXPECT_THROW(curve.ComputeTangent(index, TangentMode::Flat), fw::IndexOutOfRangeError);
        EXPECT_THROW(curve.ComputeTangentInOut(index, TangentMode::Flat, TangentMode::Flat), fw::IndexOutOfRangeError);
    }
}

TEST(KeyframeCurve, CloneSharesKeysButNotTheList) {
    KeyframeCurve source = UnitRamp();
    source.SetPreLoop(CurveLoopMode::Cycle);
    source.SetPostLoop(CurveLoopMode::Oscillate);

    KeyframeCurve clone = source.Clone();
    EXPECT_EQ(clone.PreLoop(), CurveLoopMode::Cycle);
    EXPECT_EQ(clone.PostLoop(), CurveLoopMode::Oscillate);
    // Comparing the shared pointers checks that both curves hold the same key object, not an equal
    // copy.
    EXPECT_EQ(clone.Keys().Get(1), source.Keys().Get(1));

    clone.Keys().Get(1)->SetValue(3.0f);
    EXPECT_EQ(source.Evaluate(1.0f), 3.0f);

    // These edits touch only the clone's list: it gains the key at 0.5 and loses the one at 0,
    // while the source keeps both of its keys.
    clone.Keys().Add(Key(0.5f, 9.0f));
    clone.Keys().RemoveAt(0);
    EXPECT_EQ(source.Keys().Count(), 2);
    EXPECT_EQ(Positions(source), (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(Positions(clone), (std::vector<float>{0.5f, 1.0f}));
}

}  // namespace
