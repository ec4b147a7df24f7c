#pragma once

#include <memory>

#include "framework/content/TypedReader.h"
#include "framework/graphics/StockEffectD.h"

namespace fw {

// The environment-map effect: texture link, cube-texture link, environment amount, environment
// specular colour, fresnel factor, diffuse and emissive colours and alpha. A fresh effect every time.
class StockEffectDReader final : public TypedReader<std::shared_ptr<StockEffectD>> {
public:
    using TypedReader::Read;
    std::shared_ptr<StockEffectD> Read(AssetReader& input, std::shared_ptr<StockEffectD> existing) override;
};

}  // namespace fw
