/*
 * Serves the vertex that has nothing but a position, so its layout has a single element at offset
 * 0.
 */
#include "framework/resources/PosVertex.h"

#include <array>

#include "framework/math/FloatHash.h"
#include "framework/resources/VertexElementValue.h"
#include "framework/resources/VertexLayout.h"

namespace fw {

const std::shared_ptr<VertexLayout>& PosVertex::Layout() {
    static const std::shared_ptr<VertexLayout> layout = [] {
        const std::array elements{VertexElementValue(0, 2, 0, 0)};
        return VertexLayout::FindOrAddShared(VertexLayout::ComputeStride(elements), elements);
    }();
    return layout;
}

// With one field there is nothing to combine, so the vertex hashes exactly like its Position.
std::int32_t PosVertex::GetHash() const noexcept { return Position.GetHashCode(); }

std::string PosVertex::ToText() const {
    std::string text("{");
    text += Position.ToString();
    text += "}";
    return text;
}

}  // namespace fw
