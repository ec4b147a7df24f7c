/*
 * The 2-D and cube factories both end in FromAccess, which checks the slice against the target and
 * reads its depth format. The resulting binding shares ownership of the target but keeps the
 * format as a plain copy, so it does not follow later changes.
 */
#include "framework/graphics/TargetBindingValue.h"

#include <string>

#include "framework/base/Errors.h"
#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/OffscreenTargetCube.h"

namespace fw {

TargetBindingValue TargetBindingValue::FromTarget2D(const std::shared_ptr<OffscreenTarget2D>& target) {
    if (!target) {
        throw ArgumentNullError("renderTarget");
    }
    return FromAccess(target, 0);
}

TargetBindingValue::TargetBindingValue(const std::shared_ptr<OffscreenTarget2D>& target)
    : TargetBindingValue(FromTarget2D(target)) {}

TargetBindingValue TargetBindingValue::FromCubeFace(const std::shared_ptr<OffscreenTargetCube>& target,
                                                    std::int32_t face) {
    if (!target) {
        throw ArgumentNullError("renderTarget");
    }
    // The unsigned cast turns -1 into 4294967295, so one comparison rejects negative faces as well
    // as those above 5.
    if (static_cast<std::uint32_t>(face) >= 6u) {
        throw ArgumentOutOfRangeError("cubeMapFace: faces are 0 to 5, not " + std::to_string(face));
    }
    return FromAccess(target, face);
}

TargetBindingValue TargetBindingValue::FromAccess(std::shared_ptr<OffscreenTargetAccess> target, std::int32_t slice) {
    if (!target) {
        throw ArgumentNullError("renderTarget");
    }
    // Compared unsigned, so a negative slice fails too.
    if (static_cast<std::uint32_t>(slice) >= static_cast<std::uint32_t>(target->GetSliceCount())) {
        throw ArgumentOutOfRangeError("slice " + std::to_string(slice) + " of a target with " +
                                      std::to_string(target->GetSliceCount()));
    }
    TargetBindingValue binding;
    // The format has to be read before the move below, which leaves the target parameter null.
    binding.depthFormat_ = target->GetTargetDepthFormat();
    binding.target_ = std::move(target);
    binding.slice_ = slice;
    return binding;
}

}  // namespace fw
