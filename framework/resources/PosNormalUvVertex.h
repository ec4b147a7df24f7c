/*
 * Groups position, normal and texture coordinate as a value type that is compared field by field
 * and reports one layout for the whole type.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "framework/math/Vec3f.h"

namespace fw {

class VertexLayout;

// A vertex of position, normal, texture coordinate, 32 bytes, with its fixed layout.
struct PosNormalUvVertex {
    Vec3f Position;
    // Stored exactly as given; the constructor does not normalise it.
    Vec3f Normal;
    Vec2f TextureCoordinate;

    PosNormalUvVertex() noexcept = default;
    PosNormalUvVertex(const Vec3f& position, const Vec3f& normal, const Vec2f& textureCoordinate) noexcept : Position(position), Normal(normal), TextureCoordinate(textureCoordinate) {}

    // The type's layout, built once and shared through the layout cache.
    static const std::shared_ptr<VertexLayout>& Layout();
    std::shared_ptr<VertexLayout> GetLayout() const { return Layout(); }

    std::int32_t GetHash() const noexcept;
    std::string ToText() const;
    // Uses the fields' own equality and stops at the first difference; GetHash combines the same
    // three fields, so equal vertices hash alike if their fields do.
    static bool AreEqual(const PosNormalUvVertex& a, const PosNormalUvVertex& b) noexcept { return a.Position == b.Position && a.Normal == b.Normal && a.TextureCoordinate == b.TextureCoordinate; }
    static bool NotEqual(const PosNormalUvVertex& a, const PosNormalUvVertex& b) noexcept { return !AreEqual(a, b); }
    bool Equals(const PosNormalUvVertex& other) const noexcept { return AreEqual(*this, other); }
    friend bool operator==(const PosNormalUvVertex& a, const PosNormalUvVertex& b) noexcept { return AreEqual(a, b); }
};

// 12 + 12 + 8 bytes, with no room for padding or a virtual table pointer.
static_assert(sizeof(PosNormalUvVertex) == 32);

}  // namespace fw
