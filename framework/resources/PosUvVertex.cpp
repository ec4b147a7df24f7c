/*
 * Gives the position and texture coordinate vertex its layout, a hash that combines both fields
 * and a braced text form.
 */
#include "framework/resources/PosUvVertex.h"

#include <array>

#include "framework/math/FloatHash.h"
#include "framework/resources/VertexElementValue.h"
#include "framework/resources/VertexLayout.h"

namespace fw {

const std::shared_ptr<VertexLayout>& PosUvVertex::Layout() {
    // Initialising a local static is thread-safe and happens once; if the lambda throws, the next
    // call tries again.
    static const std::shared_ptr<VertexLayout> layout = [] {
        const std::array elements{VertexElementValue(0, 2, 0, 0), VertexElementValue(12, 1, 2, 0)};
        return VertexLayout::FindOrAddShared(VertexLayout::ComputeStride(elements), elements);
    }();
    return layout;
}

std::int32_t PosUvVertex::GetHash() const noexcept { return HashCombine397(Position.GetHashCode(), TextureCoordinate.GetHashCode()); }

std::string PosUvVertex::ToText() const {
    std::string text("{");
    text += Position.ToString();
    text += ", ";
    text += TextureCoordinate.ToString();
    text += "}";
    return text;
}

}  // namespace fw
