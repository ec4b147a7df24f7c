#pragma once

#include <memory>
#include <type_traits>

#include "framework/base/Errors.h"
#include "framework/resources/VertexLayout.h"

namespace fw {

// The layout a vertex value type declares through GetLayout(), read once and kept. A type whose
// getter gives no layout raises GeneralError.
template <typename Vertex>
struct VertexTypeLayoutCache {
    static_assert(std::is_trivially_copyable_v<Vertex>, "vertex types are plain values");

    static const std::shared_ptr<VertexLayout>& Get() {
        static const std::shared_ptr<VertexLayout> layout = FromVertexType();
        return layout;
    }

    static std::shared_ptr<VertexLayout> FromVertexType() {
        std::shared_ptr<VertexLayout> layout = Vertex{}.GetLayout();
        if (!layout) {
            throw GeneralError("the vertex type declares no layout");
        }
        return layout;
    }
};

}  // namespace fw
