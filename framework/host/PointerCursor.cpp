/*
 * Keeps twelve shared cursors that can be replaced and makes new ones on request. Every public
 * getter and setter reaches the same array through Standard, so a replacement is seen by all later
 * getter calls.
 */
#include "framework/host/PointerCursor.h"

#include <array>

#include "framework/base/Errors.h"

namespace fw {

// Returns a reference to the slot so the setters can assign through it. The number must be 1 to
// 12, as 1 maps to index 0 and there is no range check.
std::shared_ptr<PointerCursor>& PointerCursor::Standard(int number) {
    static std::array<std::shared_ptr<PointerCursor>, 12> cursors = [] {
        std::array<std::shared_ptr<PointerCursor>, 12> made;
        for (auto& cursor : made) {
            // Each slot gets its own object, so disposing one cursor leaves the others undisposed.
            cursor = std::make_shared<PointerCursor>(0);
        }
        return made;
    }();
    return cursors[static_cast<std::size_t>(number - 1)];
}

std::shared_ptr<PointerCursor> PointerCursor::FromTexture(std::int32_t surfaceFormatCode) {
    if (surfaceFormatCode != 0 && surfaceFormatCode != 30) {
        throw ArgumentError("a cursor texture must be of surface format 0 or 30");
    }
    return std::make_shared<PointerCursor>(0);
}

// The argument serves both as the name suffix and as the slot number, which keeps the two in step.
#define STONEWAKE_STANDARD_CURSOR(n)                                                                      \
    std::shared_ptr<PointerCursor> PointerCursor::Standard##n() { return Standard(n); }                 \
    void PointerCursor::SetStandard##n(std::shared_ptr<PointerCursor> cursor) { Standard(n) = std::move(cursor); }
STONEWAKE_STANDARD_CURSOR(1)
STONEWAKE_STANDARD_CURSOR(2)
STONEWAKE_STANDARD_CURSOR(3)
STONEWAKE_STANDARD_CURSOR(4)
STONEWAKE_STANDARD_CURSOR(5)
STONEWAKE_STANDARD_CURSOR(6)
STONEWAKE_STANDARD_CURSOR(7)
STONEWAKE_STANDARD_CURSOR(8)
STONEWAKE_STANDARD_CURSOR(9)
STONEWAKE_STANDARD_CURSOR(10)
STONEWAKE_STANDARD_CURSOR(11)
STONEWAKE_STANDARD_CURSOR(12)
#undef STONEWAKE_STANDARD_CURSOR

}  // namespace fw
