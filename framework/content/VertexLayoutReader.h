#pragma once

#include <memory>

#include "framework/content/TypedReader.h"
#include "framework/resources/VertexLayout.h"

namespace fw {

// Vertex layout assets: the stride, the element count, then per element its offset, format, usage
// and usage index. Equal layouts are one shared object (VertexLayout::FindOrAddShared); the existing
// object is not used.
class VertexLayoutReader final : public TypedReader<std::shared_ptr<VertexLayout>> {
public:
    using TypedReader::Read;
    std::shared_ptr<VertexLayout> Read(AssetReader& input, std::shared_ptr<VertexLayout> existing) override;
};

}  // namespace fw
