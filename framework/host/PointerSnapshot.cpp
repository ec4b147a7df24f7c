/*
 * Implements the out-of-line part of the mouse value: building it from separate button states,
 * then comparing, hashing and printing it. The constructor sends each button through its setter
 * into Set, so the choice between setting and clearing a bit is made in one place. Equality and
 * hash read the same five fields, which lets equal snapshots share a hash.
 */
#include "framework/host/PointerSnapshot.h"

#include "framework/math/FloatHash.h"

namespace fw {

PointerSnapshot::PointerSnapshot(std::int32_t x, std::int32_t y, std::int32_t scrollValue, ButtonPressState button1,
                                 ButtonPressState button2, ButtonPressState button3, ButtonPressState button4,
                                 ButtonPressState button5, std::int32_t horizontalScrollValue) noexcept
    : X(x), Y(y), ScrollValue(scrollValue), HorizontalScrollValue(horizontalScrollValue) {
    // Buttons is not in the initializer list, so it starts from its default of 0 before the
    // setters change one bit each.
    SetButton1(button1);
    SetButton2(button2);
    SetButton3(button3);
    SetButton4(button4);
    SetButton5(button5);
}

void PointerSnapshot::Set(std::uint8_t bit, ButtonPressState state) noexcept {
    if (state == ButtonPressState::Pressed) {
        Buttons = static_cast<std::uint8_t>(Buttons | bit);
    } else {
        // The complement is computed as int, so the result is narrowed back to eight bits.
        // Clearing bit value 4 in 7 leaves 3; the other buttons keep their state.
        Buttons = static_cast<std::uint8_t>(Buttons & ~bit);
    }
}

IntPoint2 PointerSnapshot::Position() const noexcept { return IntPoint2(X, Y); }

// The pointer form of any_cast gives null for an empty any or another stored type, so those
// compare unequal instead of throwing.
bool PointerSnapshot::EqualsObject(const std::any& other) const noexcept {
    const auto* snapshot = std::any_cast<PointerSnapshot>(&other);
    return snapshot != nullptr && OperatorEqual(*this, *snapshot);
}

std::int32_t PointerSnapshot::HashCode() const noexcept {
    std::int32_t h = X;
    h = HashCombine397(h, Y);
    h = HashCombine397(h, ScrollValue);
    h = HashCombine397(h, HorizontalScrollValue);
    return HashCombine397(h, Buttons);
}

std::string PointerSnapshot::ToString() const {
    std::string buttons;
    if (Buttons == 0) {
        buttons = "None";
    } else {
        // Bit order: Button3 (bit 1) comes before Button2 (bit 2).
        const char* names[] = {"Button1", "Button3", "Button2", "Button4", "Button5"};
        // Names follow bit order, not button number: a mask of 6 prints as Button3|Button2.
        for (unsigned bit = 0; bit < 5; ++bit) {
            if ((Buttons & (1u << bit)) != 0) {
                if (!buttons.empty()) {
                    buttons += "|";
                }
                buttons += names[bit];
            }
        }
    }
    return "{X:" + std::to_string(X) + " Y:" + std::to_string(Y) + " Buttons:" + buttons +
           " Scroll:" + std::to_string(ScrollValue) + " HorizontalScroll:" + std::to_string(HorizontalScrollValue) +
           "}";
}

}  // namespace fw
