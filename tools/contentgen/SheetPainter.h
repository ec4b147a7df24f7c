#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"

namespace contentgen {

// Paints the sample sprite sheets from the catalog's and the screen transition's tables: every
// rectangle of a table is filled with the table's tint and outlined, cover strips are opaque dark,
// and one-texel rectangles (the fill texels) are opaque white, painted last so nothing covers
// them. Pixels are premultiplied RGBA.
class SheetPainter {
public:
    static constexpr std::int32_t SheetSize = 2048;

    struct Table {
        std::string name;
        std::vector<fw::IntRect> rects;
        // Cover strips are painted solid in the dark colour instead of tinted.
        bool cover = false;
        // A cover that fades out towards one side (1 left, 2 right, 4 top, 8 bottom): opaque at the
        // opposite edge, clear at this one. 0 for none.
        std::int32_t fadeTowards = 0;
        // Painted after the other tables, and only where they left the sheet clear.
        bool underlay = false;
    };

    // The tables drawn from sheet (set, index).
    static std::vector<Table> TablesFor(std::int32_t set, std::int32_t index);
    // The sheet's pixels, SheetSize x SheetSize RGBA.
    static std::vector<std::uint8_t> Paint(std::int32_t set, std::int32_t index);
    // A table's tint (opaque; the fill is drawn at part alpha).
    static fw::PackedColor TintOf(const std::string& tableName);
    static fw::PackedColor CoverColour();

    static constexpr std::uint8_t FillAlpha = 160;
};

}  // namespace contentgen
