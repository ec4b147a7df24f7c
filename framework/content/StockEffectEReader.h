#pragma once

#include <memory>

#include "framework/content/TypedReader.h"
#include "framework/graphics/StockEffectE.h"

namespace fw {

// The skinned effect: texture link, bone weights per vertex (1, 2 or 4), diffuse, emissive and
// specular colours, specular power and alpha. A fresh effect every time.
class StockEffectEReader final : public TypedReader<std::shared_ptr<StockEffectE>> {
public:
    using TypedReader::Read;
    std::shared_ptr<StockEffectE> Read(AssetReader& input, std::shared_ptr<StockEffectE> existing) override;
};

}  // namespace fw
