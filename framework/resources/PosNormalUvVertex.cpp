/*
 * Supplies the layout, hash and text of the position, normal and texture coordinate vertex; the
 * layout is created on first use and then kept in a static.
 */
#include "framework/resources/PosNormalUvVertex.h"

#include <array>

#include "framework/math/FloatHash.h"
#include "framework/resources/VertexElementValue.h"
#include "framework/resources/VertexLayout.h"

namespace fw {

const std::shared_ptr<VertexLayout>& PosNormalUvVertex::Layout() {
    static const std::shared_ptr<VertexLayout> layout = [] {
        // Offsets 0, 12 and 24 follow from two 12-byte vectors, and the last field adds 8 bytes
        // for 32 in all; moving a field in the struct means changing them here.
        const std::array elements{VertexElementValue(0, 2, 0, 0), VertexElementValue(12, 2, 3, 0), VertexElementValue(24, 1, 2, 0)};
        return VertexLayout::FindOrAddShared(VertexLayout::ComputeStride(elements), elements);
    }();
    return layout;
}

std::int32_t PosNormalUvVertex::GetHash() const noexcept { return HashCombine397(HashCombine397(Position.GetHashCode(), Normal.GetHashCode()), TextureCoordinate.GetHashCode()); }

std::string PosNormalUvVertex::ToText() const {
    std::string text("{");
    text += Position.ToString();
    text += ", ";
    text += Normal.ToString();
    text += ", ";
    text += TextureCoordinate.ToString();
    text += "}";
    return text;
}

}  // namespace fw
