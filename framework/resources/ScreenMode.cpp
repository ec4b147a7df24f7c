/*
 * Gives a display mode its derived values: aspect ratio, inset area, equality, text and sort
 * order. Nothing here changes a mode. Equality and ordering read the same three fields, so Compare
 * returns 0 exactly for modes that Equals accepts, and sorted lists can rely on that.
 */
#include "framework/resources/ScreenMode.h"

#include "framework/base/Errors.h"
#include "framework/math/FloatText.h"

namespace fw {
namespace {

std::string FormatName(std::int32_t format) {
    switch (format) {
        case 0: return "Rgba8";
        case 1: return "Rgb565";
        case 2: return "Rgba5551";
        case 3: return "Rgba4444";
        case 30: return "Srgba8";
        // A format without a name here still prints, with its number: 7 gives "Format7".
        default: return "Format" + std::to_string(format);
    }
}

}  // namespace

float ScreenMode::GetAspectRatio() const noexcept {
    return static_cast<float>(width_) / static_cast<float>(height_);
}

IntRect ScreenMode::GetInsetSafeArea() const noexcept { return IntRect{0, 0, width_, height_}; }

bool ScreenMode::Equals(const ScreenMode& other) const noexcept {
    return this == &other || (format_ == other.format_ && height_ == other.height_ && width_ == other.width_);
}

bool ScreenMode::Equal(const ScreenMode* a, const ScreenMode* b) noexcept {
    // Settles two nulls as equal, so past the next test both pointers can be dereferenced.
    if (a == b) {
        return true;
    }
    if (a == nullptr || b == nullptr) {
        return false;
    }
    return a->Equals(*b);
}

std::string ScreenMode::ToText() const {
    return "{Width:" + std::to_string(width_) + " Height:" + std::to_string(height_) + " Format:" +
           FormatName(format_) + " AspectRatio:" + FloatText(GetAspectRatio()) + "}";
}

int ScreenMode::Compare(const ScreenMode* a, const ScreenMode* b) {
    // Identity comes before the null test, so two nulls compare as 0 and only a single null
    // throws.
    if (a == b) {
        return 0;
    }
    if (a == nullptr || b == nullptr) {
        throw ArgumentNullError("cannot compare a missing screen mode");
    }
    // A total order (format, width, height) that agrees with the original rule wherever that rule
    // was consistent; the original placed some pairs after each other in both directions.
    if (a->format_ != b->format_) {
        // Comparing instead of subtracting keeps the sign right for extreme values, where a 32-bit
        // difference could overflow.
        return a->format_ > b->format_ ? 1 : -1;
    }
    if (a->width_ != b->width_) {
        return a->width_ > b->width_ ? 1 : -1;
    }
    if (a->height_ != b->height_) {
        return a->height_ > b->height_ ? 1 : -1;
    }
    return 0;
}

}  // namespace fw
