#pragma once

#include <cstdint>
#include <string>

#include "framework/math/IntRect.h"

namespace fw {

// One display mode: a pixel size and a surface format. Shared by reference (std::shared_ptr).
class ScreenMode {
public:
    ScreenMode(std::int32_t width, std::int32_t height, std::int32_t format) noexcept
        : format_(format), height_(height), width_(width) {}

    std::int32_t GetFormat() const noexcept { return format_; }
    std::int32_t GetHeight() const noexcept { return height_; }
    std::int32_t GetWidth() const noexcept { return width_; }

    // width / height in single precision; a zero height gives an infinity or NaN, no error.
    float GetAspectRatio() const noexcept;
    // The whole mode: the screen has no insets on this platform.
    IntRect GetInsetSafeArea() const noexcept;

    bool Equals(const ScreenMode& other) const noexcept;
    // Equal when both are missing or both have the same format, height and width.
    static bool Equal(const ScreenMode* a, const ScreenMode* b) noexcept;
    std::int32_t GetHashCode() const noexcept { return height_ ^ width_ ^ format_; }
    std::string ToText() const;

    // Orders by format, then width, then height: negative when a comes first. A missing mode raises
    // ArgumentNullError.
    static int Compare(const ScreenMode* a, const ScreenMode* b);

private:
    std::int32_t format_;
    std::int32_t height_;
    std::int32_t width_;
};

inline bool operator==(const ScreenMode& a, const ScreenMode& b) noexcept { return a.Equals(b); }

}  // namespace fw
