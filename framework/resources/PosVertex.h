#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "framework/math/Vec3f.h"

namespace fw {

class VertexLayout;

// A vertex of position, 12 bytes, with its fixed layout.
struct PosVertex {
    Vec3f Position;

    PosVertex() noexcept = default;
    PosVertex(const Vec3f& position) noexcept : Position(position) {}

    // The type's layout, built once and shared through the layout cache.
    static const std::shared_ptr<VertexLayout>& Layout();
    std::shared_ptr<VertexLayout> GetLayout() const { return Layout(); }

    std::int32_t GetHash() const noexcept;
    std::string ToText() const;
    static bool AreEqual(const PosVertex& a, const PosVertex& b) noexcept { return a.Position == b.Position; }
    static bool NotEqual(const PosVertex& a, const PosVertex& b) noexcept { return !AreEqual(a, b); }
    bool Equals(const PosVertex& other) const noexcept { return AreEqual(*this, other); }
    friend bool operator==(const PosVertex& a, const PosVertex& b) noexcept { return AreEqual(a, b); }
};

static_assert(sizeof(PosVertex) == 12);

}  // namespace fw
