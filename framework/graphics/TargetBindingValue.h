#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/OffscreenTargetAccess.h"

namespace fw {

class OffscreenTarget2D;

// A render target as the device binds it: the target, its array slice or cube face, and the depth
// format it had when the binding was made.
class TargetBindingValue {
public:
    TargetBindingValue() = default;
    // ArgumentNullError for a missing target.
    static TargetBindingValue FromTarget2D(const std::shared_ptr<OffscreenTarget2D>& target);
    // Any target through its access interface; ArgumentNullError for none.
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
