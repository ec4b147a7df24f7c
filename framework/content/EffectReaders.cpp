/*
 * Registers the effect types in the type catalog and adds their readers to the given list. The
 * general effect type is described first, then each stock effect is described, linked to it as its
 * base and paired with a reader through Offer. The readers for parameter values come last. Readers
 * are added as creator functions, so registration itself constructs none of them.
 */
#include "framework/content/EffectReaders.h"

#include <memory>
#include <string>

#include "framework/content/EffectParamSetReader.h"
#include "framework/content/ObjectDictionaryReader.h"
#include "framework/content/ReaderInstances.h"
#include "framework/content/ReaderList.h"
#include "framework/content/ShaderEffectReader.h"
#include "framework/content/StockEffectAReader.h"
#include "framework/content/StockEffectBReader.h"
#include "framework/content/StockEffectCReader.h"
#include "framework/content/StockEffectDReader.h"
#include "framework/content/StockEffectEReader.h"
#include "framework/content/TypeCatalog.h"
#include "framework/graphics/ShaderEffect.h"

namespace fw {

namespace {

// The reader's name is derived from the effect's name: "StockEffectA" gives "StockEffectAReader".
// Changing the name passed in therefore changes both the catalog entry and the name the reader is
// listed under.
template <typename Effect, typename Reader>
void Offer(ReaderList& list, const std::string& name) {
    TypeCatalog& catalog = TypeCatalog::Instance();
    catalog.DescribeReference<Effect>(name, "framework");
    catalog.SetBase<Effect, ShaderEffect>();
    list.Add(name + "Reader", [] { return std::make_shared<Reader>(); });
}

}  // namespace

void EffectReaders::AddTo(ReaderList& list) {
    TypeCatalog& catalog = TypeCatalog::Instance();
    catalog.DescribeReference<ShaderEffect>("ShaderEffect", "framework");
    list.Add("ShaderEffectReader", [] { return std::make_shared<ShaderEffectReader>(); });
    list.Add("EffectParamSetReader", [] { return std::make_shared<EffectParamSetReader>(); });
    Offer<StockEffectA, StockEffectAReader>(list, "StockEffectA");
    Offer<StockEffectB, StockEffectBReader>(list, "StockEffectB");
    Offer<StockEffectC, StockEffectCReader>(list, "StockEffectC");
    Offer<StockEffectD, StockEffectDReader>(list, "StockEffectD");
    Offer<StockEffectE, StockEffectEReader>(list, "StockEffectE");

    // Parameter sets hold values of any type, arrays of vectors among them.
    list.Add(ObjectDictionaryReader::Describe(), [] { return std::make_shared<ObjectDictionaryReader>(); });
    // EffectParamSetReader has setters for arrays of both vector types, so a parameter dictionary
    // can make use of such values.
    ReaderInstances::OfferArray<Vec3f>(list);
    ReaderInstances::OfferArray<Vec4f>(list);
}

}  // namespace fw
