#pragma once

#include <memory>

#include "framework/content/TypedReader.h"
#include "framework/resources/TextureObject.h"

namespace fw {

// Reads nothing: answers the texture it was asked to fill, or nothing. Files name it for textures
// that the program supplies itself.
class PassThroughReader final : public TypedReader<std::shared_ptr<TextureObject>> {
public:
    using TypedReader::Read;
    std::shared_ptr<TextureObject> Read(AssetReader&, std::shared_ptr<TextureObject> existing) override {
        return existing;
    }
};

}  // namespace fw
