#pragma once

namespace platform {

// The main screen's scale factor (points to pixels). A desktop window has scale 1 unless
// something sets it; the bundle opener reads it once to choose screen-scale file variants.
class MainScreenScale {
public:
    static double Get();
    static void Set(double scale);
};

}  // namespace platform
