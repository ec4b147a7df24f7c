#pragma once

#include <cstdint>

#include "framework/math/CurveKeyList.h"
#include "framework/math/CurveLoopMode.h"
#include "framework/math/TangentMode.h"

namespace fw {

// A one-dimensional curve through its keys: cubic Hermite interpolation between neighbouring keys,
// with a loop mode for positions before the first key and one for positions after the last.
// Evaluation changes nothing; computing tangents writes into the key objects, which a clone shares.
class KeyframeCurve {
public:
    KeyframeCurve() = default;
    KeyframeCurve(KeyframeCurve&&) noexcept = default;
    KeyframeCurve& operator=(KeyframeCurve&&) noexcept = default;
    KeyframeCurve(const KeyframeCurve&) = delete;
    KeyframeCurve& operator=(const KeyframeCurve&) = delete;

    // The curve's own list: changes made through it change the curve.
    CurveKeyList& Keys() noexcept { return keys_; }
    const CurveKeyList& Keys() const noexcept { return keys_; }

    CurveLoopMode PreLoop() const noexcept { return preLoop_; }
    void SetPreLoop(CurveLoopMode mode) noexcept { preLoop_ = mode; }
    CurveLoopMode PostLoop() const noexcept { return postLoop_; }
    void SetPostLoop(CurveLoopMode mode) noexcept { postLoop_ = mode; }

    // Fewer than two keys: the curve has one value everywhere.
    bool IsConstant() const noexcept { return keys_.Count() < 2; }

    // 0 without keys; the single key's value with one key, whatever the loop modes.
    float Evaluate(float position) const;

    // Set the tangents of the key at the index from its neighbours' positions and values. An index
    // outside the keys raises IndexOutOfRangeError.
    void ComputeTangent(std::int32_t keyIndex, TangentMode mode);
    void ComputeTangentInOut(std::int32_t keyIndex, TangentMode modeIn, TangentMode modeOut);
    void ComputeTangents(TangentMode mode);
    void ComputeTangentsInOut(TangentMode modeIn, TangentMode modeOut);

    // A new curve with the same loop modes and a new key list holding the same key objects.
    KeyframeCurve Clone() const;

private:
    float EvaluateLoop(CurveLoopMode mode, float position, bool beforeFirst) const;
    std::int32_t CycleNumber(float position) const noexcept;
    float InterpolateWithin(float position) const;

    CurveKeyList keys_;
    CurveLoopMode preLoop_ = CurveLoopMode::Constant;
    CurveLoopMode postLoop_ = CurveLoopMode::Constant;
};

}  // namespace fw
