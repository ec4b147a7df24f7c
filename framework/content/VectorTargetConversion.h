#pragma once

#include <any>
#include <typeindex>

#include "framework/math/Vec4f.h"

namespace fw {

// What a caller passes through the converters about where a value sits; the converters do not
// look at it.
struct ConversionContext {
    const void* owner = nullptr;
};

// The shared targets of the vector text converters: the float, the three vectors and every packed
// vector format (a type that packs itself from four floats).
class VectorTargetConversion {
public:
    static bool AcceptsTarget(const ConversionContext* context, std::type_index target);
    // A new value of the target type from the four components, or an empty value when the target
    // is not served.
    static std::any ConvertVec4fToTarget(const ConversionContext* context, const Vec4f& value, std::type_index target);
};

}  // namespace fw
