#pragma once

#include <memory>
#include <string>

#include "framework/content/AssetDictionary.h"
#include "framework/content/AssetObject.h"
#include "framework/content/TypedReader.h"

namespace fw {

// Text keys mapped to objects of any type.
using ObjectDictionary = AssetDictionary<std::string, AssetObject>;

// A dictionary from texts to objects of any type, in the dictionary layout: a signed 32-bit count,
// then each key and each value, the value behind the reader index of its own type's reader (0 for
// none). Values keep their own types, so whoever reads the dictionary decides what each one is.
class ObjectDictionaryReader final : public TypedReader<std::shared_ptr<ObjectDictionary>> {
public:
    using Handle = std::shared_ptr<ObjectDictionary>;
    using TypedReader::Read;

    // Describes the dictionary type and returns the name its reader is listed under.
    static std::string Describe();

    bool CanReadIntoExisting() const override { return true; }
    Handle Read(AssetReader& input, Handle existing) override;
};

}  // namespace fw
