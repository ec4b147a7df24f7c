#pragma once

#include <cstdint>
#include <memory>

#include "framework/content/TypedReader.h"
#include "framework/graphics/SceneModel.h"

namespace fw {

// Models: the bones (name and transform), their hierarchy, the meshes with their parts, the root
// bone and the model's tag. A part's vertex buffer, index buffer and effect are shared resources
// of the file, set on each mesh part once the file's shared resources have been read. Reading into an
// existing model refills its parts in place and keeps its bones and meshes.
class SceneModelReader final : public TypedReader<std::shared_ptr<SceneModel>> {
public:
    using TypedReader::Read;

    bool CanReadIntoExisting() const override { return true; }
    std::shared_ptr<SceneModel> Read(AssetReader& input, std::shared_ptr<SceneModel> existing) override;

    // A bone reference: one byte below 255 bones, else four; the stored value minus 1 is the bone
    // index, so -1 means none. IndexOutOfRangeError for an index at or past the bone count.
    static std::int32_t ReadBoneReference(AssetReader& input, std::uint32_t boneCount);
};

}  // namespace fw
