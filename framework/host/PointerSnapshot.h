/*
 * Holds the mouse state as a small copyable value whose five buttons are packed into one byte. The
 * public button accessors pass a mask constant to the private Get and Set, which are the ones that
 * test or change the byte. Equality compares the whole byte together with position and both scroll
 * values, and the operators and EqualsObject all rest on OperatorEqual.
 */
#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "framework/host/ButtonPressState.h"
#include "framework/math/IntPoint2.h"

namespace fw {

// The mouse as a value: position, scroll values and five button bits. Button1 is bit 0, Button2 bit
// 2, Button3 bit 1, Button4 bit 3, Button5 bit 4.
struct PointerSnapshot {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t ScrollValue = 0;
    std::int32_t HorizontalScrollValue = 0;
    // Set touches one mask at a time, so the setters use bits 0 to 4. Equality and hash take the
    // byte whole, so a direct write to a higher bit counts there too.
    std::uint8_t Buttons = 0;

    // The member initializers make a default snapshot all zero, with every button Released.
    constexpr PointerSnapshot() noexcept = default;
    // A button bit is set exactly when its argument is Pressed.
    PointerSnapshot(std::int32_t x, std::int32_t y, std::int32_t scrollValue, ButtonPressState button1,
                    ButtonPressState button2, ButtonPressState button3, ButtonPressState button4,
                    ButtonPressState button5, std::int32_t horizontalScrollValue = 0) noexcept;

    ButtonPressState Button1() const noexcept { return Get(Bit1); }
    ButtonPressState Button2() const noexcept { return Get(Bit2); }
    ButtonPressState Button3() const noexcept { return Get(Bit3); }
    ButtonPressState Button4() const noexcept { return Get(Bit4); }
    ButtonPressState Button5() const noexcept { return Get(Bit5); }
    // Pressed sets the bit; any other value clears it.
    void SetButton1(ButtonPressState state) noexcept { Set(Bit1, state); }
    void SetButton2(ButtonPressState state) noexcept { Set(Bit2, state); }
    void SetButton3(ButtonPressState state) noexcept { Set(Bit3, state); }
    void SetButton4(ButtonPressState state) noexcept { Set(Bit4, state); }
    void SetButton5(ButtonPressState state) noexcept { Set(Bit5, state); }

    IntPoint2 Position() const noexcept;

    static bool OperatorEqual(const PointerSnapshot& a, const PointerSnapshot& b) noexcept {
        return a.X == b.X && a.Y == b.Y && a.Buttons == b.Buttons && a.ScrollValue == b.ScrollValue &&
               a.HorizontalScrollValue == b.HorizontalScrollValue;
    }
    static bool OperatorNotEqual(const PointerSnapshot& a, const PointerSnapshot& b) noexcept {
        return !OperatorEqual(a, b);
    }
    bool EqualsObject(const std::any& other) const noexcept;
    std::int32_t HashCode() const noexcept;
    std::string ToString() const;

    friend bool operator==(const PointerSnapshot& a, const PointerSnapshot& b) noexcept { return OperatorEqual(a, b); }

    static constexpr std::uint8_t Bit1 = 1;
    // Bit2 and Bit3 are not in numeric order: button 2 is 4 and button 3 is 2. The name table in
    // ToString relies on this order, so change both together.
    static constexpr std::uint8_t Bit2 = 4;
    static constexpr std::uint8_t Bit3 = 2;
    static constexpr std::uint8_t Bit4 = 8;
    static constexpr std::uint8_t Bit5 = 16;

private:
    // With Buttons at 5 (1 + 4), Bit1 and Bit2 read as Pressed, while Bit3 gives 5 & 2 = 0 and
    // reads as Released.
    ButtonPressState Get(std::uint8_t bit) const noexcept {
        return (Buttons & bit) != 0 ? ButtonPressState::Pressed : ButtonPressState::Released;
    }
    void Set(std::uint8_t bit, ButtonPressState state) noexcept;
};

}  // namespace fw
