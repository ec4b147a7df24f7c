/*
 * Reads a value that may be absent: a false flag ends the read at once, and a true one passes the
 * stream to the file's reader for T.
 */
#pragma once

#include <optional>

#include "framework/content/ContentLoadError.h"
#include "framework/content/ElementReading.h"
#include "framework/content/ReaderRegistry.h"
#include "framework/content/TypedReader.h"

namespace fw {

// A presence byte, then the value when it is present.
template <typename T>
class OptionalValueReader final : public TypedReader<std::optional<T>> {
public:
    using TypedReader<std::optional<T>>::Read;


    std::optional<T> Read(AssetReader& input, std::optional<T>) override {
        if (!input.ReadBoolean()) {
            return std::nullopt;
        }
        // Looked up after the flag, so a file whose values are all absent loads without a reader
        // for T.
        TypeReader* elementReader = ElementReading::FileReaderFor<T>(input);
        if (elementReader == nullptr) {
            throw ContentLoadError("no type reader for the value type of " + this->HandledType()->name);
        }
        return input.ReadWith<T>(*elementReader);
    }
};

}  // namespace fw
