#pragma once

#include <type_traits>

#include "framework/content/ContentLoadError.h"
#include "framework/content/ElementReading.h"
#include "framework/content/ReaderRegistry.h"
#include "framework/content/TypedReader.h"

namespace fw {

// An enumeration stored as its underlying integer, through that integer's reader, with no index.
// Any integer is accepted, also one that names no member.
template <typename E>
class EnumValueReader final : public TypedReader<E> {
    static_assert(std::is_enum_v<E>);

public:
    using Underlying = std::underlying_type_t<E>;
    using TypedReader<E>::Read;


    E Read(AssetReader& input, E) override {
        TypeReader* elementReader = ElementReading::FileReaderFor<Underlying>(input);
        if (elementReader == nullptr) {
            throw ContentLoadError("no type reader for the integer type under " + this->HandledType()->name);
        }
        return static_cast<E>(input.ReadRawWith<Underlying>(*elementReader));
    }
};

}  // namespace fw
