#pragma once

#include <cstdint>

#include "framework/content/AssetObject.h"
#include "framework/content/TypeDescription.h"

namespace fw {

class AssetReader;
class ReaderRegistry;

// The untyped face of every type reader: the asset reader and the registry handle readers through
// it without knowing what they produce. A reader keeps no state between reads beyond what
// Initialize set up, so one instance serves every file that lists it.
class TypeReader {
public:
    // The handled type may be null (a reader that produces no single type); the registry then
    // leaves it out of its map from types to readers.
    explicit TypeReader(const TypeDescription* handledType) noexcept : handledType_(handledType) {}
    TypeReader(const TypeReader&) = delete;
    TypeReader& operator=(const TypeReader&) = delete;
    virtual ~TypeReader() = default;

    const TypeDescription* HandledType() const noexcept { return handledType_; }

    // Reads one object; existing, when not empty, is an object to fill instead of making one.
    virtual AssetObject Read(AssetReader& input, const AssetObject& existing) = 0;
    // Called once, after every reader of the file that created this one exists.
    virtual void Initialize(ReaderRegistry& registry);
    virtual std::int32_t FormatVersion() const;
    virtual bool CanReadIntoExisting() const;

private:
    const TypeDescription* handledType_;
};

}  // namespace fw
