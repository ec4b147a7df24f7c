#pragma once

#include <memory>

#include "framework/content/TypedReader.h"
#include "framework/resources/CubeTextureObject.h"

namespace fw {

// Cube texture assets: surface format, face size, level count, then for each of the six faces in
// turn every level's byte count and bytes.
class CubeTextureReader final : public TypedReader<std::shared_ptr<CubeTextureObject>> {
public:
    using TypedReader::Read;
    std::shared_ptr<CubeTextureObject> Read(AssetReader& input, std::shared_ptr<CubeTextureObject> existing) override;
};

}  // namespace fw
