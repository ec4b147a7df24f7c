#include "framework/graphics/QuadBatchEffect.h"

#include <cstring>

#include "framework/base/Errors.h"
#include "framework/graphics/BuiltinEffectCode.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/RenderDevice.h"

namespace fw {

QuadBatchEffect::QuadBatchEffect(const std::shared_ptr<RenderDevice>& device)
    : ShaderEffect(device, BuiltinEffectCode::Sprite().GetBytes()) {
    LookUpParameters();
}

QuadBatchEffect::QuadBatchEffect(const QuadBatchEffect* source) : ShaderEffect(source) { LookUpParameters(); }

std::shared_ptr<ShaderEffect> QuadBatchEffect::Clone() const { return std::make_shared<QuadBatchEffect>(this); }

void QuadBatchEffect::LookUpParameters() {
    transformParam_ = GetParameters()->FindByName(TransformParameterName);
    if (!transformParam_) {
        throw InvalidOperationError("the sprite effect has no matrix parameter");
    }
}

void QuadBatchEffect::PreApply() {
    const std::shared_ptr<RenderDevice> device = RenderDevice::From(GetDevice());
    if (!device) {
        throw ObjectDisposedError("QuadBatchEffect");
    }
    const ViewportValue& viewport = device->Viewport();
    if (viewport.GetWidth() != cachedViewport_.GetWidth() || viewport.GetHeight() != cachedViewport_.GetHeight()) {
        Matrix4::OrthographicBoundsRef(0.0f, static_cast<float>(viewport.GetWidth()),
                                       static_cast<float>(viewport.GetHeight()), 0.0f, 0.0f, -1.0f, projection_);
        if (device->HalfPixelOffset()) {
            projection_.M41 = static_cast<float>(static_cast<double>(projection_.M41) -
                                                 static_cast<double>(projection_.M11) * 0.5);
            projection_.M42 = static_cast<float>(static_cast<double>(projection_.M42) -
                                                 static_cast<double>(projection_.M22) * 0.5);
        }
        cachedViewport_ = viewport;
    }
    const Matrix4 wanted = transform_ ? Matrix4::Multiply(*transform_, projection_) : projection_;
    // Assigning marks the parameter changed and uploads it with the next draw: a batch after batch
    // with the same matrix (the usual frame) leaves it alone. Compared bit for bit, so a change of
    // a zero's sign or a NaN is still assigned.
    const Matrix4 current = transformParam_->GetMatrix();
    if (std::memcmp(&wanted, &current, sizeof wanted) != 0) {
        transformParam_->AssignMatrix(wanted);
    }
}

}  // namespace fw
