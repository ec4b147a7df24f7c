/*
 * Drives a lit effect whose vertices are moved by a bone palette held in a shader parameter.
 * LookUpBones checks that parameter's shape once at construction, and the palette methods rely on
 * this for their bounds. The palette is written and read directly, while weights per vertex and
 * per-pixel lighting are settings that take effect when PreApply works out the technique.
 */
#include "framework/graphics/StockEffectE.h"

#include <string>

#include "framework/base/Errors.h"
#include "framework/graphics/BuiltinEffectCode.h"
#include "framework/graphics/BuiltinEffectParamNames.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/StockEffectMath.h"

namespace fw {
namespace {

using Bits = StockEffectMath;

}  // namespace

StockEffectE::StockEffectE(const std::shared_ptr<RenderDevice>& device)
    : ShaderEffect(device, BuiltinEffectCode::Skinned().GetBytes()),
      StockEffectLitSettings(*this, Specular::On, nullptr) {
    // Has to precede SetBonePalette, which writes through the handle found here.
    LookUpBones();
    lights_[0]->SetEnabled(true);
    SetSpecular(Vec3f(1.0f, 1.0f, 1.0f));
    SetShininess(16.0f);
    // Identity matrices leave vertices where they are, given weights that add up to one, until
    // another palette is set.
    const std::vector<Matrix4> identities(static_cast<std::size_t>(MaxBones), Matrix4::Identity());
    SetBonePalette(identities);
}

StockEffectE::StockEffectE(const StockEffectE* source)
    : ShaderEffect(source), StockEffectLitSettings(*this, Specular::On, source) {
    LookUpBones();
    usePerPixelLighting_ = source->usePerPixelLighting_;
    boneInfluences_ = source->boneInfluences_;
}

std::shared_ptr<ShaderEffect> StockEffectE::Clone() const { return std::make_shared<StockEffectE>(this); }

void StockEffectE::LookUpBones() {
    bonesParam_ = StockEffectMath::RequireParameter(*this, BuiltinEffectParamNames::Bones);
    // The palette checks below rely on the binary holding the whole palette, as 4x4 matrices the
    // matrix reader accepts.
    if (bonesParam_->GetClass() != EffectParam::MatrixClass || bonesParam_->GetRowCount() != 4 ||
        bonesParam_->GetColumnCount() != 4 || bonesParam_->GetElements().Count() < MaxBones) {
        throw InvalidOperationError("the skinned effect's binary lacks a palette of " + std::to_string(MaxBones) +
                                    " 4x4 matrices");
    }
}

void StockEffectE::SetUsePerPixelLighting(bool value) noexcept { SwitchFlag(usePerPixelLighting_, value); }

void StockEffectE::SetBoneInfluences(std::int32_t value) {
    // PreApply would map any other value to offset 0, the one-weight technique, so it is refused
    // before anything is stored.
    if (value != 1 && value != 2 && value != 4) {
        throw ArgumentOutOfRangeError("bone weights per vertex must be 1, 2 or 4, not " + std::to_string(value));
    }
    boneInfluences_ = value;
    dirtyBits_ |= Bits::DirtyTechnique;
}

void StockEffectE::SetBonePalette(std::span<const Matrix4> matrices) {
    if (matrices.empty()) {
        throw ArgumentNullError("a bone palette needs at least one matrix");
    }
    if (matrices.size() > static_cast<std::size_t>(MaxBones)) {
        throw ArgumentError("a bone palette holds at most " + std::to_string(MaxBones) + " matrices, not " +
                            std::to_string(matrices.size()));
    }
    bonesParam_->AssignMatrixArray(matrices);
}

std::vector<Matrix4> StockEffectE::GetBonePalette(std::int32_t count) const {
    if (count < 1 || count > MaxBones) {
        throw ArgumentOutOfRangeError("a bone palette is read 1 to " + std::to_string(MaxBones) +
                                      " matrices at a time, not " + std::to_string(count));
    }
    std::vector<Matrix4> palette = bonesParam_->GetMatrixArray(count);
    // The 1 goes into this local copy only; the parameter is not written.
    for (Matrix4& bone : palette) {
        bone.M44 = 1.0f;
    }
    return palette;
}

void StockEffectE::SetUseLighting(bool value) {
    if (!value) {
        throw NotSupportedError("the skinned effect is always lit");
    }
}

void StockEffectE::PreApply() {
    UpdateWorldViewProjAndFog();
    UpdateLightingMatrices();
    UpdateMaterialColor(true);
    UpdateSingleLight();
    // One weight gives offset 0, two give 2 and four give 4, which leaves room for the fog choice
    // in between.
    const std::int32_t weights = boneInfluences_ == 2 ? 2 : boneInfluences_ == 4 ? 4 : 0;
    // Three weight choices times two fog states make blocks of six. Four weights, one light,
    // per-vertex lighting and no fog give 1 + 4 + 6 = 11; the highest sum is 1 + 4 + 12 = 17.
    const std::int32_t lighting = usePerPixelLighting_ ? 12 : singleLight_ ? 6 : 0;
    ChooseTechnique(*this, (useFog_ ? 0 : 1) + weights + lighting);
}

}  // namespace fw
