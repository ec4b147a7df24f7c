/*
 * Builds an effect through StockEffectReading and fills it from two texture links followed by its
 * plain values, in file order.
 */
#include "framework/content/StockEffectCReader.h"

#include "framework/content/AssetReader.h"
#include "framework/content/StockEffectReading.h"

namespace fw {

std::shared_ptr<StockEffectC> StockEffectCReader::Read(AssetReader& input, std::shared_ptr<StockEffectC> /*existing*/) {
    auto effect = StockEffectReading::Create<StockEffectC>(input);
    effect->SetTexture(StockEffectReading::ReadTexture2D(input));
    // The two links look alike in the input, so only the call order tells them apart.
    effect->SetSecondTexture(StockEffectReading::ReadTexture2D(input));
    effect->SetDiffuse(StockEffectReading::ReadColor(input));
    effect->SetAlpha(input.ReadSingle());
    effect->SetUseVertexColor(input.ReadBoolean());
    return effect;
}

}  // namespace fw
