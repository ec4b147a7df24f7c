#pragma once

#include <memory>

#include "framework/content/AssetObject.h"
#include "framework/content/TypedReader.h"
#include "framework/graphics/ShaderEffect.h"

namespace fw {

class EffectParam;

// An effect made from another effect asset with some parameters set: a link to the effect asset,
// then a dictionary from parameter names to values. The result is a clone of the linked effect;
// entries naming no parameter of it are skipped.
class EffectParamSetReader final : public TypedReader<std::shared_ptr<ShaderEffect>> {
public:
    using TypedReader::Read;
    std::shared_ptr<ShaderEffect> Read(AssetReader& input, std::shared_ptr<ShaderEffect> existing) override;

    // Sets the parameter through the setter of the first value kind that accepts the value's type:
    // texture, integer, integer array, boolean, float, float array, then 2-, 3- and 4-vectors and
    // their arrays, matrix, matrix array, quaternion. NotSupportedError for any other type,
    // ContentLoadError for an absent value.
    static void Assign(EffectParam& parameter, const AssetObject& value);
};

}  // namespace fw
