/*
 * Builds an effect through StockEffectReading and passes it the stored values in file order, with
 * the texture as the one optional part.
 */
#include "framework/content/StockEffectBReader.h"

#include "framework/content/AssetReader.h"
#include "framework/content/StockEffectReading.h"

namespace fw {

std::shared_ptr<StockEffectB> StockEffectBReader::Read(AssetReader& input, std::shared_ptr<StockEffectB> /*existing*/) {
    auto effect = StockEffectReading::Create<StockEffectB>(input);
    // The link is consumed from the input even when it yields no 2-D texture; the effect then
    // keeps the texture state it was constructed with.
    if (std::shared_ptr<Texture2DObject> texture = StockEffectReading::ReadTexture2D(input)) {
        effect->SetTexture(std::move(texture));
        effect->SetUseTexture(true);
    }
    effect->SetDiffuse(StockEffectReading::ReadColor(input));
    effect->SetEmissive(StockEffectReading::ReadColor(input));
    effect->SetSpecular(StockEffectReading::ReadColor(input));
    effect->SetShininess(input.ReadSingle());
    effect->SetAlpha(input.ReadSingle());
    effect->SetUseVertexColor(input.ReadBoolean());
    return effect;
}

}  // namespace fw
