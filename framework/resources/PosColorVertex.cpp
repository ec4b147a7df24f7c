/*
 * Builds the layout, hash and text of a position and colour vertex, each taking the fields in
 * declaration order.
 */
#include "framework/resources/PosColorVertex.h"

#include <array>

#include "framework/math/FloatHash.h"
#include "framework/resources/VertexElementValue.h"
#include "framework/resources/VertexLayout.h"

namespace fw {

const std::shared_ptr<VertexLayout>& PosColorVertex::Layout() {
    static const std::shared_ptr<VertexLayout> layout = [] {
        // The leading 0 and 12 are byte offsets: Color starts right after the three floats of
        // Position, and the two fields end at 16.
        const std::array elements{VertexElementValue(0, 2, 0, 0), VertexElementValue(12, 4, 1, 0)};
        return VertexLayout::FindOrAddShared(VertexLayout::ComputeStride(elements), elements);
    }();
    return layout;
}

std::int32_t PosColorVertex::GetHash() const noexcept { return HashCombine397(Position.GetHashCode(), Color.GetHashCode()); }

std::string PosColorVertex::ToText() const {
    std::string text("{");
    text += Position.ToString();
    text += ", ";
    text += Color.ToString();
    text += "}";
    return text;
}

}  // namespace fw
