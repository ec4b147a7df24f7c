#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/content/AssetArray.h"
#include "framework/content/ElementReading.h"
#include "framework/content/ReaderRegistry.h"
#include "framework/content/TypedReader.h"

namespace fw {

// An unsigned 32-bit count, then that many elements (value kinds inline, reference kinds behind a
// reader index). Reading into an existing array overwrites from index 0 and keeps the rest; an
// existing array too short for the count fails at the first element that does not fit.
template <typename T>
class ArrayElementsReader final : public TypedReader<std::shared_ptr<AssetArray<T>>> {
public:
    using Handle = std::shared_ptr<AssetArray<T>>;
    using TypedReader<Handle>::Read;


    Handle Read(AssetReader& input, Handle existing) override {
        const std::uint32_t count = input.ReadUInt32();
        const bool valueKind = ElementReading::IsValueKind<T>();
        TypeReader* elementReader = ElementReading::FileReaderFor<T>(input);
        if (existing) {
            for (std::uint32_t i = 0; i < count; ++i) {
                // The index is checked before the element is read, as a managed store would be.
                if (i >= existing->size()) {
                    throw IndexOutOfRangeError("array element " + std::to_string(i) + " past the length " +
                                               std::to_string(existing->size()) + " of the existing array");
                }
                (*existing)[i] = ElementReading::Read<T>(input, elementReader, valueKind);
            }
            return existing;
        }
        if (count > static_cast<std::uint32_t>(INT32_MAX)) {
            throw ArithmeticOverflowError("array length " + std::to_string(count) + " past the largest array");
        }
        std::vector<T> elements;
        elements.reserve(ElementReading::InitialReserve(count));
        const std::uint64_t start = input.Position();
        for (std::uint32_t i = 0; i < count; ++i) {
            elements.push_back(ElementReading::Read<T>(input, elementReader, valueKind));
            if (i == 0) {
                ElementReading::CheckWeight(count, start, input);
            }
        }
        return std::make_shared<AssetArray<T>>(std::move(elements));
    }
};

}  // namespace fw
