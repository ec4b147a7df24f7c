#pragma once

#include <memory>

#include "framework/content/TypedReader.h"
#include "framework/graphics/StockEffectA.h"

namespace fw {

// The alpha-test effect: texture link, compare code, reference alpha (unsigned 32-bit), diffuse
// colour, alpha and the vertex-colour flag. A fresh effect every time.
class StockEffectAReader final : public TypedReader<std::shared_ptr<StockEffectA>> {
public:
    using TypedReader::Read;
    std::shared_ptr<StockEffectA> Read(AssetReader& input, std::shared_ptr<StockEffectA> existing) override;
};

}  // namespace fw
