/*
 * Hands out one shared holder per built-in effect and fills it from the embedded resources when
 * its bytes are first asked for. The holders are function-local statics, which C++ constructs once
 * even when threads race; GetBytes then loads under the holder's own lock.
 */
#include "framework/graphics/BuiltinEffectCode.h"

#include "framework/base/Errors.h"
#include "framework/graphics/BuiltinEffectResources.h"

namespace fw {

BuiltinEffectCode& BuiltinEffectCode::AlphaTest() {
    static BuiltinEffectCode code("StockEffectA");
    return code;
}

BuiltinEffectCode& BuiltinEffectCode::Lit() {
    static BuiltinEffectCode code("StockEffectB");
    return code;
}

BuiltinEffectCode& BuiltinEffectCode::TwoTexture() {
    static BuiltinEffectCode code("StockEffectC");
    return code;
}

BuiltinEffectCode& BuiltinEffectCode::EnvironmentMap() {
    static BuiltinEffectCode code("StockEffectD");
    return code;
}

BuiltinEffectCode& BuiltinEffectCode::Skinned() {
    static BuiltinEffectCode code("StockEffectE");
    return code;
}

BuiltinEffectCode& BuiltinEffectCode::Sprite() {
    static BuiltinEffectCode code("QuadBatchEffect");
    return code;
}

std::span<const std::uint8_t> BuiltinEffectCode::GetBytes() {
    std::lock_guard guard(lock_);
    if (!loaded_) {
        const std::span<const std::uint8_t> resource = FindBuiltinEffectResource(resourceName_);
        // Thrown before loaded_ is set, so a later call looks the resource up again.
        if (resource.empty()) {
            throw InvalidOperationError("the program carries no effect named '" + resourceName_ + "'");
        }
        bytes_.assign(resource.begin(), resource.end());
        loaded_ = true;
    }
    // The span views bytes_, which does not change after loading, so it stays valid outside the
    // lock for as long as the holder lives.
    return bytes_;
}

}  // namespace fw
