/*
 * Reads a counted list by making or reusing the target, finding the element reader once, then
 * appending element by element. An exception midway leaves the elements already appended in an
 * existing list.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/content/AssetList.h"
#include "framework/content/ElementReading.h"
#include "framework/content/ReaderRegistry.h"
#include "framework/content/TypedReader.h"

namespace fw {

// A signed 32-bit count, then that many elements. Reading into an existing list appends.
template <typename T>
class ListElementsReader final : public TypedReader<std::shared_ptr<AssetList<T>>> {
public:
    using Handle = std::shared_ptr<AssetList<T>>;
    using TypedReader<Handle>::Read;

    bool CanReadIntoExisting() const override { return true; }

    Handle Read(AssetReader& input, Handle existing) override {
        const std::int32_t count = input.ReadInt32();
        // Only a new list refuses a negative count; with an existing one the loop does not run and
        // the list comes back unchanged.
        if (!existing) {
            if (count < 0) {
                throw ArgumentOutOfRangeError("capacity: negative list count " + std::to_string(count));
            }
            existing = std::make_shared<AssetList<T>>();
            existing->reserve(ElementReading::InitialReserve(static_cast<std::uint64_t>(count)));
        }
        TypeReader* elementReader = ElementReading::FileReaderFor<T>(input);
        // Taken after the element reader is found, so the distance from start covers element data
        // alone.
        const std::uint64_t start = input.Position();
        for (std::int32_t i = 0; i < count; ++i) {
            existing->push_back(ElementReading::Read<T>(input, elementReader, ElementReading::IsValueKind<T>()));
            // One element has now been read, so the check can set its size against the count
            // before the loop goes on.
            if (i == 0) {
                ElementReading::CheckWeight(static_cast<std::uint64_t>(count), start, input);
            }
        }
        return existing;
    }
};

}  // namespace fw
