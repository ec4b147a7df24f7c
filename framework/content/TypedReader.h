#pragma once

#include "framework/content/AssetObject.h"
#include "framework/content/TypeReader.h"

namespace fw {

// Base of a concrete reader producing handles of type T: std::shared_ptr<C> for a reference kind
// C, or a value type itself. It bridges the untyped read to the typed one.
template <typename T>
class TypedReader : public TypeReader {
public:
    TypedReader() : TypeReader(&TypeCatalog::Instance().ForHandle<T>()) {}

    using TypeReader::Read;
    // The typed read: existing is T's default value (null, or zero) when nothing is to be filled.
    virtual T Read(AssetReader& input, T existing) = 0;

    AssetObject Read(AssetReader& input, const AssetObject& existing) final {
        // To<T> raises InvalidCastError for an existing object of another type, before any read.
        T typed = existing.IsEmpty() ? T{} : existing.template To<T>();
        return AssetObject::From<T>(Read(input, std::move(typed)));
    }
};

}  // namespace fw
