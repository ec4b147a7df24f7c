#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/base/Errors.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/GeneralTypes.h"
#include "framework/content/ReaderRegistry.h"
#include "framework/content/TypeCatalog.h"
#include "framework/content/TypeReader.h"

namespace fw {

// The element rule shared by the collection, grid and optional readers, and the guards that keep
// counts read from a file from driving allocation ahead of the data.
class ElementReading {
public:
    // Room reserved up front for a counted collection; beyond it the collection grows as elements
    // arrive, so a hostile count costs no more memory than the bytes that back it.
    static constexpr std::size_t ReserveLimit = 1024;
    // Elements that take no bytes at all (empty value records) cannot be bounded by the data; a
    // collection of more of them than this is refused.
    static constexpr std::uint64_t WeightlessLimit = 1u << 20;

    // The reader of the file being read that produces the type (the first one listed; grids are
    // filed under the general array), or null. Readers are shared between files, so element readers
    // are looked up in the current file on every read rather than kept from the file that first
    // initialised the collection reader: that file may have lacked the element reader, and a reader
    // it made through a creator dies with it.
    static TypeReader* FileReaderFor(const AssetReader& input, const TypeDescription* type) {
        const TypeDescription* key = GeneralTypes::ReaderKey(type);
        for (const auto& reader : input.FileReaders()) {
            if (reader->HandledType() == key) {
                return reader.get();
            }
        }
        return nullptr;
    }
    template <typename E>
    static TypeReader* FileReaderFor(const AssetReader& input) {
        return FileReaderFor(input, &TypeCatalog::Instance().ForHandle<E>());
    }

    // Whether elements of E are stored inline (value kind) or behind a reader index.
    template <typename E>
    static bool IsValueKind() {
        return TypeCatalog::Instance().ForHandle<E>().kind == TypeKind::Value;
    }

    // One element: a value kind through the resolved reader with nothing before it; a reference
    // kind behind a reader index (0 or less: nothing) naming the file's reader that reads it.
    template <typename E>
    static E Read(AssetReader& input, TypeReader* resolved, bool valueKind) {
        if (valueKind) {
            if (resolved == nullptr) {
                throw ContentLoadError("no type reader for the element type " + TypeCatalog::Instance().ForHandle<E>().name);
            }
            return input.ReadWith<E>(*resolved);
        }
        const std::int32_t index = input.ReadVarInt();
        if (index <= 0) {
            return E{};
        }
        const auto& readers = input.FileReaders();
        if (static_cast<std::size_t>(index) > readers.size()) {
            throw IndexOutOfRangeError("element reader index " + std::to_string(index) + " past the " +
                                       std::to_string(readers.size()) + " readers of the file");
        }
        AssetReader::NestingScope nesting(input);
        return input.ReadWith<E>(*readers[static_cast<std::size_t>(index) - 1]);
    }

    // Called after the first element of a collection of `count` elements: refuses a large count
    // of elements that consumed no bytes.
    static void CheckWeight(std::uint64_t count, std::uint64_t positionBefore, const AssetReader& input) {
        if (count > WeightlessLimit && input.Position() == positionBefore) {
            throw ContentLoadError("a collection of " + std::to_string(count) + " elements that take no bytes");
        }
    }

    static std::size_t InitialReserve(std::uint64_t count) noexcept {
        return count < ReserveLimit ? static_cast<std::size_t>(count) : ReserveLimit;
    }
};

}  // namespace fw
