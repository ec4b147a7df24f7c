/*
 * Pairs a position with a packed colour as plain value data; the comparison forms all reduce to
 * AreEqual, and the layout belongs to the type, not to an instance.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "framework/math/Vec3f.h"

namespace fw {

// A declaration is enough here, because the header only passes shared pointers to the layout and
// never looks inside it.
class VertexLayout;

// A vertex of position, colour, 16 bytes, with its fixed layout.
struct PosColorVertex {
    Vec3f Position;
    PackedColor Color;

    PosColorVertex() noexcept = default;
    PosColorVertex(const Vec3f& position, const PackedColor& color) noexcept : Position(position), Color(color) {}

    // The type's layout, built once and shared through the layout cache.
    static const std::shared_ptr<VertexLayout>& Layout();
    // Returns a copy that shares ownership, whereas Layout returns a reference to the static
    // pointer itself.
    std::shared_ptr<VertexLayout> GetLayout() const { return Layout(); }

    std::int32_t GetHash() const noexcept;
    std::string ToText() const;
    static bool AreEqual(const PosColorVertex& a, const PosColorVertex& b) noexcept { return a.Position == b.Position && a.Color == b.Color; }
    static bool NotEqual(const PosColorVertex& a, const PosColorVertex& b) noexcept { return !AreEqual(a, b); }
    bool Equals(const PosColorVertex& other) const noexcept { return AreEqual(*this, other); }
    friend bool operator==(const PosColorVertex& a, const PosColorVertex& b) noexcept { return AreEqual(a, b); }
};

static_assert(sizeof(PosColorVertex) == 16);

}  // namespace fw
