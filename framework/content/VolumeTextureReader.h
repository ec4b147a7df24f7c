#pragma once

#include <memory>

#include "framework/content/TypedReader.h"
#include "framework/resources/VolumeTextureObject.h"

namespace fw {

// Volume texture assets: surface format, width, height, depth, level count, then each level's byte
// count and bytes. Volume textures cannot be created here (their construction is refused), so only
// the header checks and the creation's refusal are reached.
class VolumeTextureReader final : public TypedReader<std::shared_ptr<VolumeTextureObject>> {
public:
    using TypedReader::Read;
    std::shared_ptr<VolumeTextureObject> Read(AssetReader& input,
                                              std::shared_ptr<VolumeTextureObject> existing) override;
};

}  // namespace fw
