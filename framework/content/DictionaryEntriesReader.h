#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "framework/content/AssetDictionary.h"
#include "framework/content/ElementReading.h"
#include "framework/content/ReaderRegistry.h"
#include "framework/content/TypedReader.h"

namespace fw {

// A signed 32-bit count, then that many entries of a key element and a value element. Reading
// into an existing dictionary empties it first. A key that comes twice fails the load: keeping
// either value would silently drop the other.
template <typename K, typename V>
class DictionaryEntriesReader final : public TypedReader<std::shared_ptr<AssetDictionary<K, V>>> {
public:
    using Handle = std::shared_ptr<AssetDictionary<K, V>>;
    using TypedReader<Handle>::Read;

    DictionaryEntriesReader()
        : keyType_(&TypeCatalog::Instance().ForHandle<K>()), valueType_(&TypeCatalog::Instance().ForHandle<V>()) {}

    bool CanReadIntoExisting() const override { return true; }

    Handle Read(AssetReader& input, Handle existing) override {
        const std::int32_t count = input.ReadInt32();
        if (existing) {
            existing->clear();
        } else {
            if (count < 0) {
                throw ArgumentOutOfRangeError("capacity: negative dictionary count " + std::to_string(count));
            }
            existing = std::make_shared<AssetDictionary<K, V>>();
        }
        TypeReader* keyReader = ElementReading::FileReaderFor(input, keyType_);
        TypeReader* valueReader = ElementReading::FileReaderFor(input, valueType_);
        const std::uint64_t start = input.Position();
        for (std::int32_t i = 0; i < count; ++i) {
            K key = ElementReading::Read<K>(input, keyReader, keyType_->kind == TypeKind::Value);
            V value = ElementReading::Read<V>(input, valueReader, valueType_->kind == TypeKind::Value);
            if (!existing->emplace(std::move(key), std::move(value)).second) {
                throw ContentLoadError("a dictionary holds the same key twice");
            }
            if (i == 0) {
                ElementReading::CheckWeight(static_cast<std::uint64_t>(count), start, input);
            }
        }
        return existing;
    }

private:
    const TypeDescription* keyType_;
    const TypeDescription* valueType_;
};

}  // namespace fw
