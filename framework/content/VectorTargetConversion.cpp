/*
 * Turns four floats into a value of a requested type through a table from type identity to a
 * function that builds the value. The table is filled on first use and only read afterwards. Both
 * public operations look in this same table, so a target is accepted exactly when a maker exists
 * for it.
 */
#include "framework/content/VectorTargetConversion.h"

#include <functional>
#include <map>

#include "framework/math/Vec2f.h"
#include "framework/math/Vec3f.h"
#include "framework/resources/PackedAlphaUnorm8.h"
#include "framework/resources/PackedHalf1.h"
#include "framework/resources/PackedHalf2.h"
#include "framework/resources/PackedHalf4.h"
#include "framework/resources/PackedSInt16x2.h"
#include "framework/resources/PackedSInt16x4.h"
#include "framework/resources/PackedSnorm16x2.h"
#include "framework/resources/PackedSnorm16x4.h"
#include "framework/resources/PackedSnorm8x2.h"
#include "framework/resources/PackedSnorm8x4.h"
#include "framework/resources/PackedUInt8x4.h"
#include "framework/resources/PackedUnorm1010102.h"
#include "framework/resources/PackedUnorm16x2.h"
#include "framework/resources/PackedUnorm16x4.h"
#include "framework/resources/PackedUnorm4444.h"
#include "framework/resources/PackedUnorm5551.h"
#include "framework/resources/PackedUnorm565.h"

namespace fw {

namespace {

using Maker = std::function<std::any(const Vec4f&)>;

// Adds a maker for a type that packs itself: it value-initializes a Packed, lets PackVec4 fill it
// and wraps a copy. Packed must therefore be default-constructible, and copyable because std::any
// requires it.
template <typename Packed>
void AddPacked(std::map<std::type_index, Maker>& table) {
    table.emplace(typeid(Packed), [](const Vec4f& v) {
        Packed packed{};
        packed.PackVec4(v);
        return std::any(packed);
    });
}

// Tested in this order: float, the vectors, then the packed formats.
const std::map<std::type_index, Maker>& Targets() {
    // The language runs this initializer once, even when several threads arrive together, and the
    // const table then needs no lock. The map sorts by type_index, so the order of the insertions
    // does not affect a lookup.
    static const std::map<std::type_index, Maker> table = [] {
        std::map<std::type_index, Maker> t;
        t.emplace(typeid(float), [](const Vec4f& v) { return std::any(v.X); });
        // Smaller targets drop the trailing components: (1, 2, 3, 4) becomes (1, 2) here, 1 as a
        // float and (1, 2, 3) as a Vec3f.
        t.emplace(typeid(Vec2f), [](const Vec4f& v) { return std::any(Vec2f(v.X, v.Y)); });
        t.emplace(typeid(Vec3f), [](const Vec4f& v) { return std::any(Vec3f(v.X, v.Y, v.Z)); });
        t.emplace(typeid(Vec4f), [](const Vec4f& v) { return std::any(Vec4f(v.X, v.Y, v.Z, v.W)); });
        AddPacked<PackedAlphaUnorm8>(t);
        AddPacked<PackedHalf1>(t);
        AddPacked<PackedHalf2>(t);
        AddPacked<PackedHalf4>(t);
        AddPacked<PackedSInt16x2>(t);
        AddPacked<PackedSInt16x4>(t);
        AddPacked<PackedSnorm16x2>(t);
        AddPacked<PackedSnorm16x4>(t);
        AddPacked<PackedSnorm8x2>(t);
        AddPacked<PackedSnorm8x4>(t);
        AddPacked<PackedUInt8x4>(t);
        AddPacked<PackedUnorm1010102>(t);
        AddPacked<PackedUnorm16x2>(t);
        AddPacked<PackedUnorm16x4>(t);
        AddPacked<PackedUnorm4444>(t);
        AddPacked<PackedUnorm5551>(t);
        AddPacked<PackedUnorm565>(t);
        return t;
    }();
    return table;
}

}  // namespace

bool VectorTargetConversion::AcceptsTarget(const ConversionContext*, std::type_index target) {
    return Targets().count(target) != 0;
}

std::any VectorTargetConversion::ConvertVec4fToTarget(const ConversionContext*, const Vec4f& value,
                                                      std::type_index target) {
    auto found = Targets().find(target);
    // An unserved target gives an empty std::any, not an exception; VectorTextConverter asks
    // AcceptsTarget first and raises its own error.
    return found == Targets().end() ? std::any() : found->second(value);
}

}  // namespace fw
