#include "framework/graphics/TargetBindingValue.h"

#include "framework/base/Errors.h"
#include "framework/graphics/OffscreenTarget2D.h"

namespace fw {

TargetBindingValue TargetBindingValue::FromTarget2D(const std::shared_ptr<OffscreenTarget2D>& target) {
    if (!target) {
        throw ArgumentNullError("renderTarget");
    }
    return FromAccess(target, 0);
}

TargetBindingValue TargetBindingValue::FromAccess(std::shared_ptr<OffscreenTargetAccess> target, std::int32_t slice) {
    if (!target) {
        throw ArgumentNullError("renderTarget");
    }
    TargetBindingValue binding;
    binding.depthFormat_ = target->GetTargetDepthFormat();
    binding.target_ = std::move(target);
    binding.slice_ = slice;
    return binding;
}

}  // namespace fw
