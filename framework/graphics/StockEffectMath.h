#pragma once

#include <cstdint>
#include <memory>

#include "framework/math/Matrix4.h"
#include "framework/math/Vec3f.h"

namespace fw {

class EffectDirLight;
class EffectParam;
class ShaderEffect;

// The computations the built-in effects share in their pre-apply step: they keep matrices, fog range
// and colours in fields, mark changes in dirty bits, and these routines turn what is marked into
// parameter values, returning the bits with the handled ones cleared. Stateless.
class StockEffectMath {
public:
    // The dirty bits with one meaning in every built-in effect.
    static constexpr std::int32_t DirtyWorldViewProj = 0x01;
    static constexpr std::int32_t DirtyWorld = 0x02;
    static constexpr std::int32_t DirtyEyePosition = 0x04;
    static constexpr std::int32_t DirtyMaterialColor = 0x08;
    static constexpr std::int32_t DirtyFogVector = 0x10;
    static constexpr std::int32_t DirtyFogEnable = 0x20;
    static constexpr std::int32_t DirtyAlphaTest = 0x40;
    static constexpr std::int32_t DirtyTechnique = 0x80;
    static constexpr std::int32_t DirtyAll = -1;

    StockEffectMath() = delete;

    // worldView keeps its earlier value unless 0x01 is set. With fog off, only the switch (0x20) is
    // handled, so the vector is computed again when fog comes back on.
    static std::int32_t UpdateWorldViewProjAndFog(std::int32_t dirtyBits, const Matrix4& world, const Matrix4& view,
                                                  const Matrix4& projection, Matrix4& worldView, bool fogEnabled,
                                                  float fogStart, float fogEnd, EffectParam& worldViewProjParam,
                                                  EffectParam& fogVectorParam);
    // The vector whose dot product with an object-space position is 0 at fog start and 1 at fog end;
    // (0, 0, 0, 1), fully fogged, when the two are equal.
    static void UpdateFogVector(const Matrix4& worldView, float fogStart, float fogEnd, EffectParam& fogVectorParam);
    // A singular world gives non-finite values, not an error.
    static std::int32_t UpdateLightingMatrices(std::int32_t dirtyBits, const Matrix4& world, const Matrix4& view,
                                               EffectParam& worldParam, EffectParam& worldInverseTransposeParam,
                                               EffectParam& eyePositionParam);
    // The colours premultiplied by alpha; with lighting the ambient light is folded into emissive.
    static void UpdateMaterialColor(bool lightingEnabled, float alpha, const Vec3f& diffuse, const Vec3f& emissive,
                                    const Vec3f& ambient, EffectParam& diffuseParam, EffectParam& emissiveParam);
    // The effect's parameter of that name; InvalidOperationError when its binary lacks it, so a
    // built-in effect never holds a missing parameter.
    static std::shared_ptr<EffectParam> RequireParameter(const ShaderEffect& effect, const char* name);

    // Sets up and switches on the standard key, fill and back lights; returns their ambient colour.
    static Vec3f ApplyThreeLightRig(EffectDirLight& light0, EffectDirLight& light1, EffectDirLight& light2);
};

}  // namespace fw
