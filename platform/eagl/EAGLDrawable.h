#pragma once

namespace platform {

// What a view's GL layer offers a context: the pixel size of the colour storage to allocate.
class EAGLDrawable {
public:
    virtual ~EAGLDrawable() = default;
    virtual int DrawablePixelWidth() const = 0;
    virtual int DrawablePixelHeight() const = 0;
};

}  // namespace platform
