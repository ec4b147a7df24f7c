#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "framework/math/Vec3f.h"

namespace fw {

class VertexLayout;

// A vertex of position, texture coordinate, 20 bytes, with its fixed layout.
struct PosUvVertex {
    Vec3f Position;
    Vec2f TextureCoordinate;

    PosUvVertex() noexcept = default;
    PosUvVertex(const Vec3f& position, const Vec2f& textureCoordinate) noexcept : Position(position), TextureCoordinate(textureCoordinate) {}

    // The type's layout, built once and shared through the layout cache.
    static const std::shared_ptr<VertexLayout>& Layout();
    std::shared_ptr<VertexLayout> GetLayout() const { return Layout(); }

    std::int32_t GetHash() const noexcept;
    std::string ToText() const;
    static bool AreEqual(const PosUvVertex& a, const PosUvVertex& b) noexcept { return a.Position == b.Position && a.TextureCoordinate == b.TextureCoordinate; }
    static bool NotEqual(const PosUvVertex& a, const PosUvVertex& b) noexcept { return !AreEqual(a, b); }
    bool Equals(const PosUvVertex& other) const noexcept { return AreEqual(*this, other); }
    friend bool operator==(const PosUvVertex& a, const PosUvVertex& b) noexcept { return AreEqual(a, b); }
};

static_assert(sizeof(PosUvVertex) == 20);

}  // namespace fw
