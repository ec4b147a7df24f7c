/*
 * Builds an effect through StockEffectReading and fills it in file order, taking one flat and one
 * cube texture link before the numeric values.
 */
#include "framework/content/StockEffectDReader.h"

#include "framework/content/AssetReader.h"
#include "framework/content/StockEffectReading.h"

namespace fw {

std::shared_ptr<StockEffectD> StockEffectDReader::Read(AssetReader& input, std::shared_ptr<StockEffectD> /*existing*/) {
    auto effect = StockEffectReading::Create<StockEffectD>(input);
    effect->SetTexture(StockEffectReading::ReadTexture2D(input));
    // A link to an asset of another kind, such as a 2-D texture, gives null here, and the setter
    // receives that null.
    effect->SetReflectionCube(StockEffectReading::ReadCubeTexture(input));
    effect->SetReflectionAmount(input.ReadSingle());
    effect->SetReflectionSpecular(StockEffectReading::ReadColor(input));
    effect->SetFresnelTerm(input.ReadSingle());
    effect->SetDiffuse(StockEffectReading::ReadColor(input));
    effect->SetEmissive(StockEffectReading::ReadColor(input));
    effect->SetAlpha(input.ReadSingle());
    return effect;
}

}  // namespace fw
