#pragma once

#include <string>

#include "platform/eagl/EAGLDrawable.h"
#include "platform/uikit/Rect.h"

namespace platform {

// Stand-in for a view's GL layer: the view's bounds in points and the scale to pixels, which give
// the pixel size of the colour storage a context allocates from it. The drawable properties are kept
// for whoever asks; nothing here reads them.
class Layer : public EAGLDrawable {
public:
    const Rect& Bounds() const noexcept { return bounds_; }
    void SetBounds(const Rect& bounds) noexcept { bounds_ = bounds; }
    double ContentsScale() const noexcept { return contentsScale_; }
    void SetContentsScale(double scale) noexcept { contentsScale_ = scale; }

    bool RetainedBacking() const noexcept { return retainedBacking_; }
    const std::string& ColorFormat() const noexcept { return colorFormat_; }
    void SetDrawableProperties(bool retainedBacking, const std::string& colorFormat) {
        retainedBacking_ = retainedBacking;
        colorFormat_ = colorFormat;
    }

    // Bounds times scale, rounded half to even; 0 for sizes that are not finite or do not fit.
    int DrawablePixelWidth() const override;
    int DrawablePixelHeight() const override;

private:
    Rect bounds_;
    double contentsScale_ = 1.0;
    bool retainedBacking_ = false;
    std::string colorFormat_ = "RGBA8";
};

}  // namespace platform
