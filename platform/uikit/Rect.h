#pragma once

namespace platform {

// A size and a rectangle in points, as the windowing stand-ins measure views.
struct Size {
    double Width = 0.0;
    double Height = 0.0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    double X = 0.0;
    double Y = 0.0;
    double Width = 0.0;
    double Height = 0.0;
    Size GetSize() const noexcept { return Size{Width, Height}; }
    bool operator==(const Rect&) const = default;
};

}  // namespace platform
