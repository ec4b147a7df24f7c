#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/InvalidCastError.h"
#include "framework/content/ArrayBase.h"
#include "framework/content/AssetArray.h"
#include "framework/content/AssetGrid.h"
#include "framework/content/ElementReading.h"
#include "framework/content/ReaderRegistry.h"
#include "framework/content/TypedReader.h"

namespace fw {

// Where the flat element number n of a grid stream lands in a target array: the first dimension
// varies fastest, by the target's own lengths.
class GridIndexing {
public:
    // Fills indices (one per dimension of the target); raises IndexOutOfRangeError when the count
    // of indices differs from the target's rank or n lies beyond the target.
    static void ComputeIndices(const ArrayBase& target, std::uint64_t n, std::vector<std::int32_t>& indices);
    // The product of the lengths, or ArithmeticOverflowError past the largest array. A negative
    // length makes the product negative or zero, as a signed product would.
    static std::int64_t ElementCount(const std::vector<std::int32_t>& lengths);
};

// A dimension count, the lengths (first dimension first), then the elements in the order that
// GridIndexing gives. Its handled type is the general array type, under which every array of two
// or more dimensions is looked up. A new array of one dimension is an AssetArray<T>, of more an
// AssetGrid<T>; an existing array of the same rank is filled at its own positions.
template <typename T>
class GridArrayReader final : public TypedReader<std::shared_ptr<ArrayBase>> {
public:
    using Handle = std::shared_ptr<ArrayBase>;
    using TypedReader<Handle>::Read;


    Handle Read(AssetReader& input, Handle existing) override {
        const std::int32_t rank = input.ReadInt32();
        if (rank < 1) {
            throw ContentLoadError("grid dimension count " + std::to_string(rank));
        }
        // Each length is four bytes of data, so the list grows with the stream.
        std::vector<std::int32_t> lengths;
        for (std::int32_t d = 0; d < rank; ++d) {
            lengths.push_back(input.ReadInt32());
        }
        if (existing && existing->Rank() != rank) {
            throw ContentLoadError("a grid of " + std::to_string(rank) + " dimensions read into an array of " +
                                   std::to_string(existing->Rank()));
        }
        if (!existing) {
            for (const std::int32_t length : lengths) {
                if (length < 0) {
                    throw ArgumentError("negative grid dimension length " + std::to_string(length));
                }
            }
        }
        const std::int64_t count = GridIndexing::ElementCount(lengths);
        const bool valueKind = ElementReading::IsValueKind<T>();
        TypeReader* elementReader = ElementReading::FileReaderFor<T>(input);
        if (existing) {
            AssetArray<T>* array = dynamic_cast<AssetArray<T>*>(existing.get());
            AssetGrid<T>* grid = dynamic_cast<AssetGrid<T>*>(existing.get());
            if (array == nullptr && grid == nullptr) {
                throw InvalidCastError("the existing array does not hold " + TypeCatalog::Instance().ForHandle<T>().name);
            }
            std::vector<std::int32_t> indices(lengths.size());
            for (std::int64_t k = 0; k < count; ++k) {
                T element = ElementReading::Read<T>(input, elementReader, valueKind);
                GridIndexing::ComputeIndices(*existing, static_cast<std::uint64_t>(k), indices);
                if (array != nullptr) {
                    array->At(static_cast<std::size_t>(indices[0])) = std::move(element);
                } else {
                    grid->At(indices) = std::move(element);
                }
            }
            return existing;
        }
        std::vector<T> elements;
        elements.reserve(ElementReading::InitialReserve(static_cast<std::uint64_t>(count > 0 ? count : 0)));
        const std::uint64_t start = input.Position();
        for (std::int64_t k = 0; k < count; ++k) {
            elements.push_back(ElementReading::Read<T>(input, elementReader, valueKind));
            if (k == 0) {
                ElementReading::CheckWeight(static_cast<std::uint64_t>(count), start, input);
            }
        }
        if (rank == 1) {
            return std::make_shared<AssetArray<T>>(std::move(elements));
        }
        // Made only now, once the data has backed every element.
        auto grid = std::make_shared<AssetGrid<T>>(lengths);
        std::vector<std::int32_t> indices(lengths.size());
        for (std::size_t k = 0; k < elements.size(); ++k) {
            GridIndexing::ComputeIndices(*grid, k, indices);
            grid->At(indices) = std::move(elements[k]);
        }
        return grid;
    }
};

}  // namespace fw
