/*
 * Builds an effect through StockEffectReading and fills it by reading the asset's values strictly
 * in stored order, one setter per statement.
 */
#include "framework/content/StockEffectAReader.h"

#include "framework/content/AssetReader.h"
#include "framework/content/StockEffectReading.h"

namespace fw {

std::shared_ptr<StockEffectA> StockEffectAReader::Read(AssetReader& input, std::shared_ptr<StockEffectA> /*existing*/) {
    auto effect = StockEffectReading::Create<StockEffectA>(input);
    effect->SetTexture(StockEffectReading::ReadTexture2D(input));
    effect->SetAlphaCompare(input.ReadInt32());
    // Values above 2147483647 turn negative in the cast: 4294967295 becomes -1.
    effect->SetAlphaReference(static_cast<std::int32_t>(input.ReadUInt32()));
    effect->SetDiffuse(StockEffectReading::ReadColor(input));
    effect->SetAlpha(input.ReadSingle());
    effect->SetUseVertexColor(input.ReadBoolean());
    return effect;
}

}  // namespace fw
