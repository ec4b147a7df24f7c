/*
 * Evaluates a keyed curve at a position and derives key tangents from neighbouring keys. Evaluate
 * sends positions inside the key range straight to InterpolateWithin, while positions outside go
 * through EvaluateLoop, which either answers from an end key or folds the position back into the
 * range first. The search takes the keys in list order, so they must be in ascending position.
 * Arithmetic is widened to double and narrowed to float at chosen points, and moving those points
 * can change the last bits of a result.
 */
#include "framework/math/KeyframeCurve.h"

#include <cmath>
#include <limits>

#include "framework/base/FloatConvert.h"
#include "framework/math/Precision.h"

namespace fw {

using precision::Wide;
using precision::Narrow;

float KeyframeCurve::Evaluate(float position) const {
    const std::int32_t count = keys_.Count();
    if (count == 0) {
        return 0.0f;
    }
    const CurveKeyframe& first = *keys_.Get(0);
    if (count == 1) {
        return first.Value();
    }
    const CurveKeyframe& last = *keys_.Get(count - 1);
    // Both comparisons are strict, so a position exactly on an end key is interpolated and ignores
    // the loop modes. A NaN position fails both and ends in InterpolateWithin, which returns 0.
    if (position < first.Position()) {
        return EvaluateLoop(preLoop_, position, true);
    }
    if (position > last.Position()) {
        return EvaluateLoop(postLoop_, position, false);
    }
    return InterpolateWithin(position);
}

float KeyframeCurve::EvaluateLoop(CurveLoopMode mode, float position, bool beforeFirst) const {
    const CurveKeyframe& first = *keys_.Get(0);
    const CurveKeyframe& last = *keys_.Get(keys_.Count() - 1);
    const double span = Wide(last.Position()) - Wide(first.Position());
    const double x = Wide(position);
    switch (mode) {
        case CurveLoopMode::Constant:
            return beforeFirst ? first.Value() : last.Value();
        case CurveLoopMode::Cycle: {
            const double cycle = CycleNumber(position);
            // Keys from 2 to 6 have a span of 4: position 13 is in cycle 2 and folds to 5, and
            // position 1 is in cycle -1 and also folds to 5.
            return InterpolateWithin(Narrow(x - span * cycle));
        }
        case CurveLoopMode::CycleWithOffset: {
            const double cycle = CycleNumber(position);
            const float within = InterpolateWithin(Narrow(x - span * cycle));
            // Each repetition continues from where the last one ended: with end values 1 and 5,
            // cycle 2 adds 8 and cycle -1 subtracts 4.
            return Narrow((Wide(last.Value()) - Wide(first.Value())) * cycle + Wide(within));
        }
        case CurveLoopMode::Oscillate: {
            const std::int32_t cycle = CycleNumber(position);
            const double c = cycle;
            // Comparing with 0 also works for negative cycles, where an odd number leaves the
            // remainder -1.
            if (cycle % 2 == 0) {
                return InterpolateWithin(Narrow(x - span * c));
            }
            // Odd repetitions run backwards through the key span.
            return InterpolateWithin(Narrow(((Wide(last.Position()) - x) + Wide(first.Position())) + span * c));
        }
        case CurveLoopMode::Linear:
            // The end key's tangent serves as a slope per unit of position: a first key at 2 with
            // value 10 and in-tangent 3 gives 4 at position 0.
            if (beforeFirst) {
                return Narrow(Wide(first.Value()) - Wide(first.TangentIn()) * (Wide(first.Position()) - x));
            }
            return Narrow(Wide(last.Value()) + Wide(last.TangentOut()) * (x - Wide(last.Position())));
    }
    return InterpolateWithin(position);
}

// Counts how many whole key spans the position lies from the first key. Conversion truncates
// toward zero, so negative quotients are lowered by 1 first: -0.25 becomes -1.25 and then -1. An
// exact -1 becomes -2, which folds the position onto the last key rather than the first.
std::int32_t KeyframeCurve::CycleNumber(float position) const noexcept {
    const float firstPosition = keys_.Enumerate().front()->Position();
    const float lastPosition = keys_.Enumerate().back()->Position();
    float cycle = Narrow((Wide(position) - Wide(firstPosition)) / (Wide(lastPosition) - Wide(firstPosition)));
    if (cycle < 0.0f) {
        cycle = cycle - 1.0f;
    }
    return TruncateTo<std::int32_t>(cycle);
}

float KeyframeCurve::InterpolateWithin(float position) const {
    const auto keys = keys_.Enumerate();
    const CurveKeyframe* previous = keys.front().get();
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const CurveKeyframe& next = *keys[i];
        // The negated test makes a NaN position skip every key and reach the final return of 0; a
        // plain less-than would stop at the second key with a NaN parameter.
        if (!(next.Position() >= position)) {
            previous = &next;
            continue;
        }
        const float t = Narrow((Wide(position) - Wide(previous->Position())) /
                               (Wide(next.Position()) - Wide(previous->Position())));
        if (previous->Continuity() == KeyContinuity::Step) {
            // The segment parameter decides, so keys anywhere on the axis hold their value until
            // the next key is reached.
            return t >= 1.0f ? next.Value() : previous->Value();
        }
        // Cubic Hermite weights. At t = 0.5 they are 0.5, 0.125, 0.5 and -0.125. Tangents are not
        // scaled by the distance between the keys, so they mean value change per segment: values 0
        // and 10 with both tangents 10 give 5 halfway, a straight line.
        const float ts = t * t;
        const float tss = ts * t;
        const double h00 = (2.0 * tss - 3.0 * ts) + 1.0;
        const double h10 = (Wide(tss) - 2.0 * ts) + t;
        const double h01 = 3.0 * ts - 2.0 * tss;
        const double h11 = Wide(tss) - Wide(ts);
        return Narrow(((h00 * previous->Value() + h10 * previous->TangentOut()) + h01 * next.Value()) +
                      h11 * next.TangentIn());
    }
    return 0.0f;
}

void KeyframeCurve::ComputeTangent(std::int32_t keyIndex, TangentMode mode) {
    ComputeTangentInOut(keyIndex, mode, mode);
}

void KeyframeCurve::ComputeTangentInOut(std::int32_t keyIndex, TangentMode modeIn, TangentMode modeOut) {
    // The lookup comes first, so a bad index raises its error before any tangent is written.
    CurveKeyframe& key = *keys_.Get(keyIndex);
    const double p = key.Position();
    const double v = key.Value();
    // A missing neighbour is replaced by the key itself, so the outer tangent of an end key comes
    // out as 0 in the Linear and Smooth modes.
    double pPrev = p;
    double vPrev = v;
    double pNext = p;
    double vNext = v;
    if (keyIndex > 0) {
        const CurveKeyframe& previous = *keys_.Get(keyIndex - 1);
        pPrev = previous.Position();
        vPrev = previous.Value();
    }
    if (keyIndex < keys_.Count() - 1) {
        const CurveKeyframe& next = *keys_.Get(keyIndex + 1);
        pNext = next.Position();
        vNext = next.Value();
    }
    const float span = Narrow(pNext - pPrev);
    // Below the smallest positive float means exactly zero.
    const bool zeroSpan = std::fabs(span) < std::numeric_limits<float>::denorm_min();

    switch (modeIn) {
        case TangentMode::Flat:
            key.SetTangentIn(0.0f);
            break;
        case TangentMode::Linear:
            key.SetTangentIn(Narrow(v - vPrev));
            break;
        case TangentMode::Smooth:
            // The value change across both neighbours is shared out by distance. For keys (0, 0),
            // (1, 10) and (4, 40) the middle key gets 40 * 1/4 = 10 coming in and 40 * 3/4 = 30
            // going out.
            key.SetTangentIn(zeroSpan ? 0.0f : Narrow((vNext - vPrev) * ((p - pPrev) / Wide(span))));
            break;
    }
    switch (modeOut) {
        case TangentMode::Flat:
            key.SetTangentOut(0.0f);
            break;
        case TangentMode::Linear:
            key.SetTangentOut(Narrow(vNext - v));
            break;
        case TangentMode::Smooth:
            key.SetTangentOut(zeroSpan ? 0.0f : Narrow((vNext - vPrev) * ((pNext - p) / Wide(span))));
            break;
    }
}

void KeyframeCurve::ComputeTangents(TangentMode mode) {
    ComputeTangentsInOut(mode, mode);
}

void KeyframeCurve::ComputeTangentsInOut(TangentMode modeIn, TangentMode modeOut) {
    // Tangents depend only on positions and values, which this loop leaves alone, so the order of
    // the keys visited does not matter.
    for (std::int32_t i = 0; i < keys_.Count(); ++i) {
        ComputeTangentInOut(i, modeIn, modeOut);
    }
}

KeyframeCurve KeyframeCurve::Clone() const {
    KeyframeCurve copy;
    copy.keys_ = keys_.Clone();
    copy.preLoop_ = preLoop_;
    copy.postLoop_ = postLoop_;
    return copy;
}

}  // namespace fw
