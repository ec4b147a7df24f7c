/*
 * Reads a dictionary whose keys share one reader while each value names its own. Read takes the
 * count, finds the key reader once, then alternates keys and values until the count is reached.
 */
#include "framework/content/ObjectDictionaryReader.h"

#include <cstdint>
#include <string>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/ElementReading.h"
#include "framework/content/GeneralTypes.h"
#include "framework/content/TypeCatalog.h"

namespace fw {

// Both names are built from the same pair of catalog names, so the described type and its reader
// stay in step.
std::string ObjectDictionaryReader::Describe() {
    TypeCatalog& catalog = TypeCatalog::Instance();
    const std::string names = catalog.ForHandle<std::string>().name + "," + GeneralTypes::Object().name;
    catalog.DescribeReference<ObjectDictionary>("Dictionary<" + names + ">", "core");
    return "DictionaryEntriesReader<" + names + ">";
}

ObjectDictionaryReader::Handle ObjectDictionaryReader::Read(AssetReader& input, Handle existing) {
    const std::int32_t count = input.ReadInt32();
    if (existing) {
        // The caller's object is refilled in place; if a later entry throws, its old contents are
        // already gone.
        existing->clear();
    } else {
        if (count < 0) {
            throw ArgumentOutOfRangeError("capacity: negative dictionary count " + std::to_string(count));
        }
        existing = std::make_shared<ObjectDictionary>();
    }
    const TypeDescription* keyType = &TypeCatalog::Instance().ForHandle<std::string>();
    TypeReader* keyReader = ElementReading::FileReaderFor(input, keyType);
    const std::uint64_t start = input.Position();
    for (std::int32_t i = 0; i < count; ++i) {
        std::string key = ElementReading::Read<std::string>(input, keyReader, keyType->kind == TypeKind::Value);
        AssetObject value;
        // Indexes are one-based: with 3 readers, 3 picks readers[2] and 4 throws. Zero leaves the
        // value empty, and the entry is still stored under its key.
        const std::int32_t index = input.ReadVarInt();
        if (index > 0) {
            const auto& readers = input.FileReaders();
            if (static_cast<std::size_t>(index) > readers.size()) {
                throw IndexOutOfRangeError("value reader index " + std::to_string(index) + " past the " +
                                           std::to_string(readers.size()) + " readers of the file");
            }
            AssetReader::NestingScope nesting(input);
            value = readers[static_cast<std::size_t>(index) - 1]->Read(input, {});
            input.TrackDisposable(value);
        }
        if (!existing->emplace(std::move(key), std::move(value)).second) {
            throw ContentLoadError("a dictionary holds the same key twice");
        }
        // The check waits for the first entry, so the stream position has moved past start by what
        // that entry took.
        if (i == 0) {
            ElementReading::CheckWeight(static_cast<std::uint64_t>(count), start, input);
        }
    }
    return existing;
}

}  // namespace fw
