#pragma once

#include <memory>

#include "framework/content/TypedReader.h"
#include "framework/resources/IndexBufferObject.h"

namespace fw {

// Index buffer assets: whether the indices are 16-bit, the byte count, then the index bytes. Reading
// into an existing buffer uploads into it; otherwise a buffer of byte count / index size indices is
// made on the asset reader's graphics device.
class IndexBufferObjectReader final : public TypedReader<std::shared_ptr<IndexBufferObject>> {
public:
    using TypedReader::Read;
    std::shared_ptr<IndexBufferObject> Read(AssetReader& input, std::shared_ptr<IndexBufferObject> existing) override;
};

}  // namespace fw
