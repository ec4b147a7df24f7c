#pragma once

#include <memory>

#include "framework/content/TypedReader.h"
#include "framework/graphics/StockEffectC.h"

namespace fw {

// The two-texture effect: two texture links, diffuse colour, alpha and the vertex-colour flag. A
// fresh effect every time.
class StockEffectCReader final : public TypedReader<std::shared_ptr<StockEffectC>> {
public:
    using TypedReader::Read;
    std::shared_ptr<StockEffectC> Read(AssetReader& input, std::shared_ptr<StockEffectC> existing) override;
};

}  // namespace fw
