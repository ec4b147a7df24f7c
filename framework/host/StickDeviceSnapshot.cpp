/*
 * Compares, hashes and prints joystick readings whose arrays are shared and may be null. Each
 * array is read through View, which turns a null pointer into an empty span, so the loops need no
 * null checks. Equality goes by content, not by pointer, and calls on the hat type for its
 * elements.
 */
#include "framework/host/StickDeviceSnapshot.h"

#include <span>

#include "framework/host/InputTextParts.h"
#include "framework/math/FloatHash.h"

namespace fw {
namespace {

// The span does not own its elements; it stays valid only while some shared_ptr keeps the vector
// alive.
template <class T>
std::span<const T> View(const std::shared_ptr<const std::vector<T>>& array) {
    return array ? std::span<const T>(*array) : std::span<const T>();
}

template <class T, class Equal>
bool SameElements(std::span<const T> a, std::span<const T> b, Equal equal) {
    // Sizes are checked first because the loop indexes b by the length of a.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!equal(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool StickDeviceSnapshot::OperatorEqual(const StickDeviceSnapshot& a, const StickDeviceSnapshot& b) noexcept {
    const auto plain = [](const auto& x, const auto& y) { return x == y; };
    return a.Connected == b.Connected && SameElements(View(a.Axes), View(b.Axes), plain) &&
           SameElements(View(a.Buttons), View(b.Buttons), plain) &&
           SameElements(View(a.Hats), View(b.Hats), [](const StickDeviceHat& x, const StickDeviceHat& y) {
               return StickDeviceHat::OperatorEqual(x, y);
           });
}

bool StickDeviceSnapshot::EqualsObject(const std::any& other) const noexcept {
    const auto* snapshot = std::any_cast<StickDeviceSnapshot>(&other);
    return snapshot != nullptr && OperatorEqual(*this, *snapshot);
}

// Disconnected snapshots all hash to 0, even when their arrays differ and they compare unequal;
// that is a collision, not a broken rule.
std::int32_t StickDeviceSnapshot::GetHashCode() const noexcept {
    if (!Connected) {
        return 0;
    }
    std::int32_t h = 0;
    for (std::int32_t axis : View(Axes)) {
        h = HashCombine397(h, axis);
    }
    const auto buttons = View(Buttons);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto value = static_cast<std::uint32_t>(buttons[i]);
        // The shift wraps at 32 because shifting a 32-bit value by its full width is undefined, so
        // button 33 lands on the same shift as button 1. The work is done unsigned to keep the
        // sign bit out of the shift.
        h = static_cast<std::int32_t>(static_cast<std::uint32_t>(h) ^ (value << (i % 32)));
    }
    for (const StickDeviceHat& hat : View(Hats)) {
        h = HashCombine397(h, hat.GetHashCode());
    }
    return h;
}

std::string StickDeviceSnapshot::ToString() const {
    const auto axes = View(Axes);
    const auto buttons = View(Buttons);
    const auto hats = View(Hats);
    std::string text;
    // Only a size estimate to limit reallocations; a hat takes 5 for its four digits and a comma.
    // Longer text still grows as needed.
    text.reserve(7 * axes.size() + buttons.size() + 5 * hats.size() + 52);
    text += "{Connected:";
    text += Connected ? "1" : "0";
    // A disconnected snapshot prints just the flag, even if it holds arrays.
    if (Connected) {
        constexpr const char* separator = ",";
        text += " Axes:";
        for (std::size_t i = 0; i < axes.size(); ++i) {
            // Only positive values get an explicit plus; zero gets no sign here.
            text += axes[i] > 0 ? "+" : "";
            text += InputTextParts::Number(axes[i]);
            // The separator goes between elements and not after the last, so a single axis has no
            // comma.
            text += i + 1 < axes.size() ? separator : "";
        }
        text += " Buttons:";
        for (ButtonPressState button : buttons) {
            text += std::to_string(static_cast<std::int32_t>(button));
        }
        text += " Hats:";
        for (std::size_t i = 0; i < hats.size(); ++i) {
            text += hats[i].ToString();
            text += i + 1 < hats.size() ? separator : "";
        }
    }
    text += InputTextParts::Close;
    return text;
}

}  // namespace fw
