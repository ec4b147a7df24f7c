#pragma once

#include <memory>

#include "framework/content/TypedReader.h"
#include "framework/graphics/ShaderEffect.h"

namespace fw {

// Effects stored as compiled effect code: a signed 32-bit byte count, then the code. The effect is
// built on the reader's graphics device and carries the name of its asset.
class ShaderEffectReader final : public TypedReader<std::shared_ptr<ShaderEffect>> {
public:
    using TypedReader::Read;
    std::shared_ptr<ShaderEffect> Read(AssetReader& input, std::shared_ptr<ShaderEffect> existing) override;
};

}  // namespace fw
