#include "framework/resources/ViewportValue.h"

#include "framework/math/FloatText.h"
#include "framework/math/Precision.h"
#include "framework/math/Vec4f.h"

namespace fw {
namespace {

using precision::Narrow;
using precision::Wide;

// h is the point transformed as (x, y, z, 1): its X, Y and Z are Vec3f::Transform's, its W the
// fourth column sum. Each component is divided by W itself: the vector's scalar division goes
// through the reciprocal and can differ in the last bit.
Vec3f DivideUnlessOne(const Vec4f& h) noexcept {
    const Vec3f v{h.X, h.Y, h.Z};
    return ViewportValue::WithinEpsilon(h.W, 1.0f) ? v : Vec3f::Divide(v, Vec3f(h.W));
}

}  // namespace

float ViewportValue::GetAspectRatio() const noexcept {
    if (width_ == 0 || height_ == 0) {
        return 0.0f;
    }
    return static_cast<float>(width_) / static_cast<float>(height_);
}

void ViewportValue::SetBounds(const IntRect& bounds) noexcept {
    x_ = bounds.X;
    y_ = bounds.Y;
    width_ = bounds.Width;
    height_ = bounds.Height;
}

bool ViewportValue::WithinEpsilon(float a, float b) noexcept {
    const float d = a - b;
    constexpr double kEpsilon = 1.401298464324817e-45;
    return Wide(d) >= -kEpsilon && Wide(d) <= kEpsilon;
}

Vec3f ViewportValue::Project(const Vec3f& source, const Matrix4& projection, const Matrix4& view,
                             const Matrix4& world) const {
    const Matrix4 m = Matrix4::Multiply(Matrix4::Multiply(world, view), projection);
    const Vec3f v = DivideUnlessOne(Vec4f::TransformVec3f(source, m));
    return Vec3f{Narrow((Wide(v.X) + 1.0) * 0.5 * width_ + x_), Narrow((1.0 - Wide(v.Y)) * 0.5 * height_ + y_),
                 Narrow(Wide(v.Z) * (Wide(maxDepth_) - minDepth_) + minDepth_)};
}

Vec3f ViewportValue::Unproject(const Vec3f& source, const Matrix4& projection, const Matrix4& view,
                               const Matrix4& world) const {
    const Matrix4 m = Matrix4::Invert(Matrix4::Multiply(Matrix4::Multiply(world, view), projection));
    const Vec3f s{Narrow(((Wide(source.X) - x_) / width_) * 2.0 - 1.0),
                  Narrow(-(((Wide(source.Y) - y_) / height_) * 2.0 - 1.0)),
                  Narrow((Wide(source.Z) - minDepth_) / (Wide(maxDepth_) - minDepth_))};
    return DivideUnlessOne(Vec4f::TransformVec3f(s, m));
}

std::string ViewportValue::ToText() const {
    return "{X:" + std::to_string(x_) + " Y:" + std::to_string(y_) + " Width:" + std::to_string(width_) +
           " Height:" + std::to_string(height_) + " MinDepth:" + FloatText(minDepth_) +
           " MaxDepth:" + FloatText(maxDepth_) + "}";
}

}  // namespace fw
