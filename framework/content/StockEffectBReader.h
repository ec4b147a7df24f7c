#pragma once

#include <memory>

#include "framework/content/TypedReader.h"
#include "framework/graphics/StockEffectB.h"

namespace fw {

// The lit effect: texture link, diffuse, emissive and specular colours, specular power, alpha and
// the vertex-colour flag. A linked 2-D texture also switches texturing on. A fresh effect every time.
class StockEffectBReader final : public TypedReader<std::shared_ptr<StockEffectB>> {
public:
    using TypedReader::Read;
    std::shared_ptr<StockEffectB> Read(AssetReader& input, std::shared_ptr<StockEffectB> existing) override;
};

}  // namespace fw
