/*
 * Defines a plain vertex record whose bytes are described by one layout for the whole type;
 * equality compares the three fields, and every comparison form ends in AreEqual.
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

// A vertex of position, colour, texture coordinate, 24 bytes, with its fixed layout.
struct PosColorUvVertex {
    // Declaration order fixes the byte offsets, 0, 12 and 16, and a layout that describes the
    // fields by offset must change along with it.
    Vec3f Position;
    PackedColor Color;
    Vec2f TextureCoordinate;

    PosColorUvVertex() noexcept = default;
    PosColorUvVertex(const Vec3f& position, const PackedColor& color, const Vec2f& textureCoordinate) noexcept : Position(position), Color(color), TextureCoordinate(textureCoordinate) {}

    // The type's layout, built once and shared through the layout cache.
    static const std::shared_ptr<VertexLayout>& Layout();
    std::shared_ptr<VertexLayout> GetLayout() const { return Layout(); }

    // Equal vertices must hash alike, so this has to draw on no field that AreEqual ignores.
    std::int32_t GetHash() const noexcept;
    std::string ToText() const;
    static bool AreEqual(const PosColorUvVertex& a, const PosColorUvVertex& b) noexcept { return a.Position == b.Position && a.Color == b.Color && a.TextureCoordinate == b.TextureCoordinate; }
    static bool NotEqual(const PosColorUvVertex& a, const PosColorUvVertex& b) noexcept { return !AreEqual(a, b); }
    bool Equals(const PosColorUvVertex& other) const noexcept { return AreEqual(*this, other); }
    friend bool operator==(const PosColorUvVertex& a, const PosColorUvVertex& b) noexcept { return AreEqual(a, b); }
};

static_assert(sizeof(PosColorUvVertex) == 24);

}  // namespace fw
