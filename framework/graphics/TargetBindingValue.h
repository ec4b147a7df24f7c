#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/OffscreenTargetAccess.h"

namespace fw {

class OffscreenTarget2D;
class OffscreenTargetCube;

// A render target as the device binds it: the target, its array slice or cube face, and the depth
// format it had when the binding was made.
class TargetBindingValue {
public:
    TargetBindingValue() = default;
    // A 2-D target converts implicitly, as FromTarget2D.
    TargetBindingValue(const std::shared_ptr<OffscreenTarget2D>& target);

    // ArgumentNullError for a missing target.
    static TargetBindingValue FromTarget2D(const std::shared_ptr<OffscreenTarget2D>& target);
    static TargetBindingValue Convert2D(const std::shared_ptr<OffscreenTarget2D>& target) { return FromTarget2D(target); }
    // One face (0 to 5) of a cube target; ArgumentNullError for a missing target, ArgumentOutOfRangeError
    // for another face.
    static TargetBindingValue FromCubeFace(const std::shared_ptr<OffscreenTargetCube>& target, std::int32_t face);
    // Any target through its access interface; ArgumentNullError for none, ArgumentOutOfRangeError for
    // a slice the target does not have.
    static TargetBindingValue FromAccess(std::shared_ptr<OffscreenTargetAccess> target, std::int32_t slice);

    const std::shared_ptr<OffscreenTargetAccess>& GetTarget() const noexcept { return target_; }
    std::int32_t GetSlice() const noexcept { return slice_; }
    std::int32_t GetDepthFormat() const noexcept { return depthFormat_; }

private:
    std::shared_ptr<OffscreenTargetAccess> target_;
    std::int32_t slice_ = 0;
    std::int32_t depthFormat_ = 0;
};

}  // namespace fw
