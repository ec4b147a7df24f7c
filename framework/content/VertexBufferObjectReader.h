#pragma once

#include <memory>

#include "framework/content/TypedReader.h"
#include "framework/resources/VertexBufferObject.h"

namespace fw {

// Vertex buffer assets: the vertex layout stored in place (through the file's vertex layout reader,
// without a reader index), the vertex count, then count x stride bytes of vertices. Always makes a
// new buffer on the asset reader's graphics device.
class VertexBufferObjectReader final : public TypedReader<std::shared_ptr<VertexBufferObject>> {
public:
    using TypedReader::Read;
    std::shared_ptr<VertexBufferObject> Read(AssetReader& input, std::shared_ptr<VertexBufferObject> existing) override;
};

}  // namespace fw
