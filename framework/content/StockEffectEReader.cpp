/*
 * Builds an effect through StockEffectReading and fills it from one texture link, an integer and
 * the material values, in file order.
 */
#include "framework/content/StockEffectEReader.h"

#include "framework/content/AssetReader.h"
#include "framework/content/StockEffectReading.h"

namespace fw {

std::shared_ptr<StockEffectE> StockEffectEReader::Read(AssetReader& input, std::shared_ptr<StockEffectE> /*existing*/) {
    auto effect = StockEffectReading::Create<StockEffectE>(input);
    effect->SetTexture(StockEffectReading::ReadTexture2D(input));
    effect->SetBoneInfluences(input.ReadInt32());
    // Three colours of three floats each follow one another; swapping two calls would still read
    // cleanly but mix up the colours.
    effect->SetDiffuse(StockEffectReading::ReadColor(input));
    effect->SetEmissive(StockEffectReading::ReadColor(input));
    effect->SetSpecular(StockEffectReading::ReadColor(input));
    effect->SetShininess(input.ReadSingle());
    effect->SetAlpha(input.ReadSingle());
    return effect;
}

}  // namespace fw
